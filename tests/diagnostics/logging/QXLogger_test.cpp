// The logging facade: set-up, levels, feedback tail, files of days, export.
#include "diagnostics/logging/QXLogLevelHolder.h"
#include "diagnostics/logging/QXLogger.h"
#include "platform/clock.h"
#include "platform/log_capture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <syslog.h>

namespace {

constexpr qint64 kDayMs = 86'400'000;

class QXLoggerTest : public ::testing::Test {
protected:
    QXLoggerTest() { m_syslog = std::make_shared<std::vector<std::pair<int, QString>>>(); }
    ~QXLoggerTest() override {
        qx::log::setMask(qx::log::level::Info);
        QXLogLevelHolder::setupWithLogLevel(qx::log::level::Info);
    }

    QXLogger::Options options() {
        QXLogger::Options o;
        o.files.directory = m_tmp.path() + "/cache/Logs";
        o.files.applicationName = QStringLiteral("QuarnTrade");
        o.cacheDirectory = m_tmp.path() + "/cache";
        o.displayAppName = QStringLiteral("Quarn Trade");
        o.serverTimeMs = [] { return qint64(1735516800000); }; // 2024-12-30T00:00:00Z, ISO week 1 of 2025
        auto syslog = m_syslog;
        o.syslogWriter = [syslog](int priority, const QByteArray &line) {
            syslog->emplace_back(priority, QString::fromUtf8(line));
        };
        return o;
    }

    static QByteArray contents(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_tmp;
    qx::ManualClock m_clock; // 2024-01-02T03:04:05Z
    qx::ScopedClock m_scoped{m_clock};
    std::shared_ptr<std::vector<std::pair<int, QString>>> m_syslog;
};

TEST_F(QXLoggerTest, SetUpLoggerWritesPassingLinesToTheFileAndErrorsAndWarningsToTheSystemLog) {
    QXLogger logger(options());
    logger.setupLogger();
    QXLogInfo("info %1", 1);
    QXLogWarn("warn");
    QXLogDebug("not at info level");
    QXLogError("error password=p4ss");
    qx::log::flush();

    const QStringList lines =
        QString::fromUtf8(contents(logger.logFilePath())).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(">> [I] 2024/01/02 11:04:05.0000 QXLogger_test."))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("] info 1"));
    EXPECT_TRUE(lines[1].startsWith(">> [W] "));
    EXPECT_TRUE(lines[2].endsWith("] error password=<redacted>")) << lines[2].toStdString();

    ASSERT_EQ(m_syslog->size(), 2u);
    EXPECT_EQ((*m_syslog)[0].first, LOG_WARNING);
    EXPECT_EQ((*m_syslog)[1].first, LOG_ERR);
    EXPECT_EQ((*m_syslog)[1].second, lines[2]);
}

TEST_F(QXLoggerTest, LevelNamesAndOnlineDebugging) {
    QXLogger logger(options());
    EXPECT_EQ(logger.logLevel(), qx::log::level::Info);
    EXPECT_EQ(QXLogLevelHolder::currentLogLevel(), qx::log::level::Info);

    logger.startOnlineDebugging();
    EXPECT_EQ(logger.displayLogLevel(), "Debug");
    EXPECT_EQ(QXLogLevelHolder::currentLogLevel(), 15u);
    logger.stopOnlineDebugging();
    EXPECT_EQ(logger.displayLogLevel(), "Info");
    EXPECT_EQ(QXLogLevelHolder::currentLogLevel(), 7u);

    // Setting the level directly leaves the holder alone.
    logger.setLogLevel(3);
    EXPECT_EQ(QXLogLevelHolder::currentLogLevel(), 7u);

    const std::pair<qx::log::Mask, const char *> names[] = {
        {1, "Error"},   {3, "Warning"},  {7, "Info"},
        {15, "Debug"},  {31, "Verbose"}, {qx::log::level::All, "ALL"},
        {5, "Unknown"}, {0, "Unknown"},
    };
    for (const auto &[mask, name] : names)
        EXPECT_EQ(QXLogger::displayLogLevel(mask), QString::fromLatin1(name)) << mask;
}

TEST_F(QXLoggerTest, FeedbackLogsShortensLongFilesToBothEnds) {
    QXLogger logger(options());
    auto file = logger.fileLogger();
    // 204,799 characters and the line break: exactly 204,800 is returned whole.
    const QString head = QString(102'399, QLatin1Char('h'));
    file->write({}, head + QString(102'400, QLatin1Char('t')));
    file->flush();
    const QString whole = logger.feedbackLogs();
    EXPECT_EQ(whole.size(), 204'800);

    file->write({}, QStringLiteral("z")); // 204,802: too long
    file->flush();
    const QString tail = logger.feedbackLogs();
    EXPECT_EQ(tail.size(), 204'805);
    EXPECT_EQ(tail.left(102'400), head + "t");
    EXPECT_EQ(tail.mid(102'400, 5), "\n...\n");
    EXPECT_TRUE(tail.endsWith(QString(102'397, QLatin1Char('t')) + "\nz\n"));
}

TEST_F(QXLoggerTest, FeedbackLogsWithoutAFile) {
    // The log folder cannot be made: a file stands where it should be.
    QFile blocker(m_tmp.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QXLogger::Options o = options();
    o.files.directory = m_tmp.path() + "/blocked/Logs";
    QXLogger logger(o);
    EXPECT_EQ(logger.feedbackLogs(), "NO LOG FILE!");
}

TEST_F(QXLoggerTest, FilesOfDaysGiveTheNewestFileOfEachDay) {
    QXLogger::Options o = options();
    o.files.maximumFileSize = 4; // every line starts a new file
    QXLogger logger(o);
    auto file = logger.fileLogger();
    file->write({}, QStringLiteral("day1 a"));
    m_clock.advanceMs(60'000);
    file->write({}, QStringLiteral("day1 b"));
    m_clock.advanceMs(kDayMs);
    file->write({}, QStringLiteral("day2"));
    file->flush();

    const QMap<QString, QString> found =
        logger.logFilePathesOfDates({"2024-01-02", "2024-01-03", "2024-01-04", "2024-01-0", "2024-01-022"});
    ASSERT_EQ(found.keys(), QStringList({"2024-01-02", "2024-01-03"}));
    EXPECT_EQ(contents(found["2024-01-02"]), "day1 b\n");
    EXPECT_EQ(contents(found["2024-01-03"]), "day2\n");
}

TEST_F(QXLoggerTest, ExportWithoutFilesShowsNothing) {
    QXLogger logger(options());
    bool asked = false;
    logger.exportActiveLog([&](const QString &, const QString &) {
        asked = true;
        return QString();
    });
    EXPECT_FALSE(asked);
}

TEST_F(QXLoggerTest, ExportMovesTheArchiveNamedByCalendarYear) {
    QXLogger::Options o = options();
    QStringList zipped;
    o.archiver = [&](const QString &archive, const QStringList &files) {
        zipped = files;
        QFile f(archive);
        return f.open(QIODevice::WriteOnly) && f.write("zip") == 3;
    };
    QXLogger logger(o);
    logger.fileLogger()->write({}, QStringLiteral("a line"));
    const QString destination = m_tmp.path() + "/saved.zip";
    QFile existing(destination); // the panel has asked whether to replace it
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    QString offered, proposed;
    logger.exportActiveLog([&](const QString &file, const QString &name) {
        offered = file;
        proposed = name;
        return destination;
    });
    EXPECT_EQ(proposed, "Quarn Trade_2024-12-30--08-00-00.zip"); // not "2025-…"
    EXPECT_EQ(zipped, QStringList({logger.logFilePath()}));
    EXPECT_EQ(contents(destination), "zip");
    EXPECT_FALSE(QFileInfo::exists(offered)); // moved
}

TEST_F(QXLoggerTest, ExportOffersACopyOfTheCurrentFileWhenZippingFails) {
    QXLogger::Options o = options();
    o.archiver = [](const QString &, const QStringList &) { return false; };
    QXLogger logger(o);
    logger.fileLogger()->write({}, QStringLiteral("a line"));
    const QString destination = m_tmp.path() + "/saved.log";
    QString proposed;
    logger.exportActiveLog([&](const QString &, const QString &name) {
        proposed = name;
        return destination;
    });
    EXPECT_EQ(proposed, "QuarnTrade 2024-01-02--03-04-05-000.log");
    EXPECT_EQ(contents(destination), "a line\n");
    EXPECT_EQ(contents(logger.logFilePath()), "a line\n"); // copied, not moved
}

TEST_F(QXLoggerTest, CancelledExportLeavesTheArchiveInTheCache) {
    QXLogger::Options o = options();
    o.archiver = [](const QString &archive, const QStringList &) {
        QFile f(archive);
        return f.open(QIODevice::WriteOnly);
    };
    QXLogger logger(o);
    logger.fileLogger()->write({}, QStringLiteral("a line"));
    QString offered;
    logger.exportActiveLog([&](const QString &file, const QString &) {
        offered = file;
        return QString();
    });
    EXPECT_EQ(offered, m_tmp.path() + "/cache/Quarn Trade_2024-12-30--08-00-00.zip");
    EXPECT_TRUE(QFileInfo::exists(offered));
}

TEST_F(QXLoggerTest, ShowFatalErrorLogsTheStackAtTheGivenPlace) {
    qx::test::ScopedCapture capture;
    {
        qx::test::ScopedMask mask(0);
        QXLogger::showFatalError(QStringLiteral("never"), "/src/QXThing.cpp", "void QXThing::run()", 9);
    }
    QXLogger::showFatalError(QStringLiteral("broken"), "/src/QXThing.cpp", "void QXThing::run()", 12);
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].record.flag, qx::log::flag::Error);
    EXPECT_TRUE(entries[0].line.contains(" QXThing::run[12] Fatal: broken\n0 "))
        << entries[0].line.toStdString();
}

} // namespace
