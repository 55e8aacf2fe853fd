// Collecting and uploading stored crash reports with a fake uploader: what the archive holds,
// what a success and a failure leave behind, and the archive's name.
#include "diagnostics/crash/QXBacktraceLogger.h"

#include "platform/zip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <unzip.h>

namespace {

QStringList zipEntries(const QString &archive) {
    QStringList names;
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip) return names;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
            names << name;
    }
    unzClose(zip);
    names.sort();
    return names;
}

void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray report(const char *version, const char *cause) {
    return QByteArray(R"({"system":{"CFBundleShortVersionString":")") + version +
           "\"}}\nKind: signal\nSignal: " + cause + "\nBacktrace:\n./quarntrade(+0x1) [0x1]\n";
}

class QXBacktraceLoggerTest : public ::testing::Test {
protected:
    QXBacktraceLogger::Options options() {
        QXBacktraceLogger::Options o;
        o.reportStore = m_dir.filePath(QStringLiteral("store"));
        o.crashFolder = m_dir.filePath(QStringLiteral("CrashReport"));
        o.cacheDirectory = m_dir.filePath(QStringLiteral("cache"));
        QDir().mkpath(o.reportStore);
        QDir().mkpath(o.cacheDirectory);
        QDir().mkpath(m_dir.filePath(QStringLiteral("logs")));
        writeFile(m_dir.filePath(QStringLiteral("logs/QuarnTrade 2024-05-06--01-02-03-004.log")),
                  ">> [I] line\n");
        o.logFiles = [this] {
            return QStringList{
                m_dir.filePath(QStringLiteral("logs/QuarnTrade 2024-05-06--01-02-03-004.log"))};
        };
        o.userInfo = [] { return qx::ValueMap{{QStringLiteral("uuid"), QStringLiteral("10001")}}; };
        o.storedUserID = [this] { return m_storedUserID; };
        o.signedInUuid = [this] { return m_uuid; };
        o.now = [] { return QDateTime(QDate(2024, 5, 6), QTime(1, 2, 3), Qt::UTC); };
        o.appVersion = QStringLiteral("9.4.0");
        o.platformUUID = QStringLiteral("MACHINE-1");
        o.uploader = [this](const QString &archive, std::function<void(bool)> done) {
            m_archives << QFileInfo(archive).fileName();
            m_entries = zipEntries(archive);
            m_crashLog0 = QFile(m_dir.filePath(QStringLiteral("CrashReport/CrashLog_0.crash"))).exists();
            done(m_uploadSucceeds);
        };
        return o;
    }

    QTemporaryDir m_dir;
    QString m_storedUserID = QStringLiteral("10001");
    QString m_uuid;
    bool m_uploadSucceeds = true;
    QStringList m_archives;
    QStringList m_entries;
    bool m_crashLog0 = false;
};

TEST_F(QXBacktraceLoggerTest, anEmptyStoreWritesNothingAndSendsNothing) {
    QXBacktraceLogger logger(options());
    writeFile(logger.store().directory() + QStringLiteral("/0001-1.crashreport"), QByteArray()); // no content
    logger.inspectLastCrash();
    EXPECT_TRUE(m_archives.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(logger.crashFolder()));
    EXPECT_TRUE(logger.store().reportIDs().isEmpty()) << "a report without content is deleted";
}

TEST_F(QXBacktraceLoggerTest, twoReportsGoUpInOneArchiveNamedAfterTheFirstReportsVersion) {
    QXBacktraceLogger logger(options());
    writeFile(logger.store().directory() + QStringLiteral("/0001-1.crashreport"),
              report("9.3.2", "11 (SIGSEGV)"));
    writeFile(logger.store().directory() + QStringLiteral("/0002-1.crashreport"),
              report("9.3.3", "6 (SIGABRT)"));
    logger.inspectLastCrash();

    ASSERT_EQ(m_archives.size(), 1);
    EXPECT_EQ(m_archives.first(), QStringLiteral("macOS_9.3.2_0506090203_10001_MACHINE-1_exceptionLog.zip"));
    EXPECT_EQ(m_entries, QStringList({"CrashLog_0.crash", "CrashLog_1.crash",
                                      "QuarnTrade 2024-05-06--01-02-03-004.log", "UserInfo.plist"}));
    // Success removes the reports, the folder and the archive.
    EXPECT_TRUE(logger.store().reportIDs().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(logger.crashFolder()));
    EXPECT_TRUE(QDir(logger.cacheDirectory()).entryList(QDir::Files).isEmpty());
}

TEST_F(QXBacktraceLoggerTest, aFailedUploadKeepsTheReportsButNeitherTheArchiveNorStaleCopies) {
    m_uploadSucceeds = false;
    QXBacktraceLogger logger(options());
    writeFile(logger.store().directory() + QStringLiteral("/0001-1.crashreport"),
              report("9.3.2", "11 (SIGSEGV)"));
    logger.inspectLastCrash();
    ASSERT_EQ(m_archives.size(), 1);
    EXPECT_EQ(logger.store().reportIDs().size(), 1);
    EXPECT_TRUE(QDir(logger.cacheDirectory()).entryList(QDir::Files).isEmpty()) << "no archive piles up";

    // A stale file of the last attempt does not go up with the next one.
    writeFile(logger.crashFolder() + QStringLiteral("/stale.log"), "old");
    m_uploadSucceeds = true;
    logger.inspectLastCrash();
    ASSERT_EQ(m_archives.size(), 2);
    EXPECT_FALSE(m_entries.contains(QStringLiteral("stale.log")));
    EXPECT_TRUE(m_entries.contains(QStringLiteral("CrashLog_0.crash")));
    EXPECT_TRUE(logger.store().reportIDs().isEmpty());
}

TEST_F(QXBacktraceLoggerTest, archiveNameTakesTheStoredIdThenTheSignedInUuidAndOnlyValidIds) {
    const struct {
        QString stored, uuid, version, expected;
    } cases[] = {
        {"10001", "20002", "9.3.2", "macOS_9.3.2_0506090203_10001_MACHINE-1_exceptionLog.zip"},
        {"", "20002", "9.3.2", "macOS_9.3.2_0506090203_20002_MACHINE-1_exceptionLog.zip"},
        {"", "", "", "macOS_9.4.0_0506090203__MACHINE-1_exceptionLog.zip"},
        {"../../etc", "", "9.3.2", "macOS_9.3.2_0506090203__MACHINE-1_exceptionLog.zip"},
    };
    for (const auto &c : cases) {
        m_storedUserID = c.stored;
        m_uuid = c.uuid;
        EXPECT_EQ(QXBacktraceLogger(options()).uploadFileNameOfVersion(c.version), c.expected);
    }
}

} // namespace
