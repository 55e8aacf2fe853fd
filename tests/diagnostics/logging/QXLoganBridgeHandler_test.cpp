// The log converter: a converted file decodes back to the lines it was made from, the line
// heads give Shanghai times with their fraction scaled, and the size cap drops records
// without failing.
#include "diagnostics/logging/QXLoganBridgeHandler.h"

#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

QByteArray loganKey() {
    return qx::Settings::shared().string(QStringLiteral("logan.key")).toLatin1();
}
QByteArray loganIV() {
    return qx::Settings::shared().string(QStringLiteral("logan.iv")).toLatin1();
}

QList<QJsonObject> records(const QByteArray &decoded) {
    QList<QJsonObject> out;
    for (const QByteArray &line : decoded.split('\n'))
        if (!line.isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}

qint64 shanghaiMs(int y, int mo, int d, int h, int mi, int s, int ms) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone("Asia/Shanghai")).toMSecsSinceEpoch();
}

TEST(QXLoganBridgeHandlerTest, aConvertedFileDecodesBackToItsLinesWithTheirTimes) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("QuarnTrade 2024-05-06--01-02-03-004.log"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(">> [I] 2024/05/06 09:08:07.1234 QXLoop.start[12] started\n"
               "  a continuation line\r\n"
               ">> [E] 2024/05/06 09:08:08.5 QXLoop.stop[20] 订单 stopped\n"
               "last line without break");
    file.close();

    const std::optional<QString> result = QXLoganBridgeHandler::convertLoganFile(source, dir.path());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, dir.filePath(QStringLiteral("QuarnTrade 2024-05-06--01-02-03-004.log.logan")));
    EXPECT_FALSE(QFileInfo::exists(source + QStringLiteral(".tmp")));
    EXPECT_FALSE(QFileInfo::exists(*result + QStringLiteral(".tmp")));

    QFile converted(*result);
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    const auto decoded = QXLoganCore::decodeRecords(converted.readAll(), loganKey(), loganIV());
    ASSERT_TRUE(decoded.has_value());
    const QList<QJsonObject> lines = records(*decoded);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].value(QStringLiteral("c")).toString(), QStringLiteral("  a continuation line\r"));
    EXPECT_EQ(lines[2].value(QStringLiteral("c")).toString(),
              QStringLiteral(">> [E] 2024/05/06 09:08:08.5 QXLoop.stop[20] 订单 stopped"));
    EXPECT_EQ(lines[3].value(QStringLiteral("c")).toString(), QStringLiteral("last line without break"));
    const qint64 first = shanghaiMs(2024, 5, 6, 9, 8, 7, 123);
    EXPECT_EQ(lines[0].value(QStringLiteral("l")).toInteger(), first);
    EXPECT_EQ(lines[1].value(QStringLiteral("l")).toInteger(), first)
        << "continuations keep the time before them";
    EXPECT_EQ(lines[2].value(QStringLiteral("l")).toInteger(), shanghaiMs(2024, 5, 6, 9, 8, 8, 500));
    EXPECT_EQ(lines[0].value(QStringLiteral("f")).toInt(), 2);

    // A wrong key reads nothing.
    converted.seek(0);
    EXPECT_FALSE(QXLoganCore::decodeRecords(converted.readAll(), "0000000000000000", loganIV()).has_value());

    QXLoganBridgeHandler::clear();
    EXPECT_FALSE(QFileInfo::exists(*result));
}

TEST(QXLoganBridgeHandlerTest, lineHeadsAndLogTypes) {
    const qint64 last = 42;
    const struct {
        const char *line;
        qint64 expected;
    } heads[] = {
        {">> [I] 2023/01/05 09:08:07.123", shanghaiMs(2023, 1, 5, 9, 8, 7, 123)},
        {">> [W] 2023/01/05 09:08:07.1230", shanghaiMs(2023, 1, 5, 9, 8, 7, 123)},
        {">> [D] 2023/01/05 09:08:07.9999 x", shanghaiMs(2023, 1, 5, 9, 8, 7, 999)},
        {">> [I] 2023/01/05 09:08", last},
        {"plain text", last},
        {"", last},
        {">> [I] 2023/13/45 09:08:07.1", last},
    };
    for (const auto &h : heads)
        EXPECT_EQ(QXLoganBridgeHandler::recordTimeOfLine(h.line, last), h.expected) << h.line;

    const struct {
        const char *text;
        int type;
    } types[] = {{"", 2}, {"0", 2}, {"1", 1}, {"7", 7}, {"8", 2}, {"abc", 2}};
    for (const auto &t : types)
        EXPECT_EQ(QXLoganBridgeHandler::logType(QString::fromLatin1(t.text)), t.type) << t.text;
}

TEST(QXLoganBridgeHandlerTest, failuresGiveEmptyTextAndLeaveNoTemporaryFiles) {
    QTemporaryDir dir;
    EXPECT_EQ(loganConvert(QString(), dir.path(), QStringLiteral("2")), QString());
    EXPECT_EQ(loganConvert(dir.filePath(QStringLiteral("missing.log")), dir.path(), QStringLiteral("2")),
              QString());
    // The core refuses a bad key; the copy is removed.
    QFile source(dir.filePath(QStringLiteral("a.log")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("x\n");
    source.close();
    EXPECT_EQ(QXLoganCore::init(dir.path(), dir.path(), 100, "short", loganIV()),
              QXLoganCore::kInitFailBadArguments);
    EXPECT_EQ(QXLoganCore::open(QStringLiteral("b")), QXLoganCore::kOpenFailNotInitialised);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.log"});
}

TEST(QXLoganBridgeHandlerTest, recordsPastTheSizeCapAreDroppedAndCounted) {
    QTemporaryDir dir;
    ASSERT_EQ(QXLoganCore::init(dir.path(), dir.path(), 2000, loganKey(), loganIV()),
              QXLoganCore::kInitSuccessMemory);
    ASSERT_EQ(QXLoganCore::open(QStringLiteral("capped.logan")), QXLoganCore::kOpenSuccess);
    // Incompressible records, more than one block, far over 2000 bytes.
    QByteArray noise;
    quint32 seed = 7;
    for (int i = 0; i < 80'000; ++i) {
        seed = seed * 1103515245 + 12345;
        noise.append(char('a' + (seed >> 16) % 26));
    }
    QXLoganCore::write(2, "kept", 1, {}, 1, true);
    QXLoganCore::flush();
    QXLoganCore::write(2, noise, 2, {}, 1, true);
    QXLoganCore::flush();
    EXPECT_EQ(QXLoganCore::droppedRecords(), 1);
    QXLoganCore::close();
    QFile file(dir.filePath(QStringLiteral("capped.logan")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_LE(file.size(), 2000);
    const auto decoded = QXLoganCore::decodeRecords(file.readAll(), loganKey(), loganIV());
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(records(*decoded).size(), 1);
    EXPECT_EQ(records(*decoded).first().value(QStringLiteral("c")).toString(), QStringLiteral("kept"));
}

TEST(QXLoganBridgeHandlerTest, failedStepsLeaveNothingBehindAndTheNextConversionWorks) {
    QTemporaryDir dir;
    // A name after the last backslash as well as after the last slash.
    const QString source = dir.filePath(QStringLiteral("logs\\a.log"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(">> [I] 2024/05/06 09:08:07.1234 one\n");
    file.close();
    const QDir out(dir.path());
    const auto leftovers = [&] {
        return out.entryList({QStringLiteral("*.tmp")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    };

    // The core cannot open its working file (a folder stands in its place).
    ASSERT_TRUE(out.mkdir(QStringLiteral("a.log.logan.tmp")));
    EXPECT_EQ(loganConvert(source, dir.path(), QStringLiteral("2")), QString());
    EXPECT_EQ(leftovers(), QStringList{"a.log.logan.tmp"}) << "only the folder that was there";
    ASSERT_TRUE(out.rmdir(QStringLiteral("a.log.logan.tmp")));

    // The result cannot take its place (a folder with content stands there): the working file goes.
    ASSERT_TRUE(out.mkpath(QStringLiteral("a.log.logan/kept")));
    EXPECT_EQ(loganConvert(source, dir.path(), QStringLiteral("2")), QString());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    ASSERT_TRUE(QDir(out.filePath(QStringLiteral("a.log.logan"))).removeRecursively());

    // The core was closed after each failure, so the next conversions set it up again; a second
    // one replaces the first's result.
    const QString result = out.filePath(QStringLiteral("a.log.logan"));
    EXPECT_EQ(QXLoganBridgeHandler::convertLoganFile(source, dir.path()), result);
    EXPECT_EQ(QXLoganBridgeHandler::convertLoganFile(source, dir.path()), result);
    EXPECT_TRUE(leftovers().isEmpty());
    QFile converted(result);
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    const auto decoded = QXLoganCore::decodeRecords(converted.readAll(), loganKey(), loganIV());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(records(*decoded).size(), 1);
    converted.close();
    QXLoganBridgeHandler::clear();
    EXPECT_FALSE(QFileInfo::exists(result));
    EXPECT_TRUE(QFileInfo::exists(source));
}

} // namespace
