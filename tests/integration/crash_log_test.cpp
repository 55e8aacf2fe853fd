// Crash and log uploads against the sandbox: a process that crashes (a forked child with the
// crash reporter installed) leaves a report that the next start packs and uploads to the
// exception-log service, and a failed upload keeps it; the log collection checks, uploads a
// converted file that the sandbox decodes back to the log's lines, and says it is done.
#include "diagnostics/crash/QXBacktraceLogger.h"
#include "diagnostics/logging/QXLogan.h"
#include "diagnostics/logging/QXLoganManager.h"
#include "http_test_support.h"
#include "net/http/QXHTTPProviders.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <unzip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

namespace {

using qx::test::SignedInApplication;
using qx::test::waitUntil;

[[noreturn]] void crashLogCrashingChild(const QString &store) {
    QXCrashReporter::Configuration configuration;
    configuration.storeDirectory = store;
    configuration.appVersion = QStringLiteral("9.3.2");
    configuration.appName = QStringLiteral("QuarnTrade");
    if (!QXCrashReporter::install(configuration)) std::_Exit(3);
    *static_cast<volatile int *>(nullptr) = 7;
    std::_Exit(4);
}

// Entry name -> content of a zip archive.
QMap<QString, QByteArray> crashLogUnzip(const QByteArray &archive, const QString &scratch) {
    QMap<QString, QByteArray> entries;
    QFile file(scratch);
    if (!file.open(QIODevice::WriteOnly)) return entries;
    file.write(archive);
    file.close();
    unzFile zip = unzOpen64(QFile::encodeName(scratch).constData());
    if (!zip) return entries;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            continue;
        QByteArray content(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        if (unzOpenCurrentFile(zip) == UNZ_OK) {
            unzReadCurrentFile(zip, content.data(), unsigned(content.size()));
            unzCloseCurrentFile(zip);
        }
        entries.insert(QString::fromUtf8(name), content);
    }
    unzClose(zip);
    return entries;
}

class CrashLogTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        script({{"reset", true}});
    }
    void TearDown() override {
        script({{"reset", true}});
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }
    void script(const nlohmann::json &body) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Post("/_sandbox/diagnostics", body.dump(), "application/json");
        ASSERT_TRUE(answer && answer->status == 200);
    }
    nlohmann::json received() {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Get("/_sandbox/diagnostics");
        return answer ? nlohmann::json::parse(answer->body) : nlohmann::json();
    }
    QString logFile(const QString &name, const QByteArray &content) {
        QDir().mkpath(m_work.filePath(QStringLiteral("logs")));
        const QString path = m_work.filePath(QStringLiteral("logs/") + name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    QTemporaryDir m_work;
};

TEST_F(CrashLogTest, aCrashLeavesAReportThatTheNextStartUploadsOnceItIsTaken) {
    const QString store = m_work.filePath(QStringLiteral("store"));
    ASSERT_TRUE(QDir().mkpath(store));
    EXPECT_EXIT(crashLogCrashingChild(store), ::testing::KilledBySignal(SIGSEGV), "");
    ASSERT_EQ(QXCrashReportStore(store).reportIDs().size(), 1);

    const QString log =
        logFile(QStringLiteral("QuarnTrade 2024-05-06--01-02-03-004.log"), ">> [I] before the crash\n");
    QXBacktraceLogger::Options options;
    options.reportStore = store;
    options.crashFolder = m_work.filePath(QStringLiteral("CrashReport"));
    options.cacheDirectory = m_work.filePath(QStringLiteral("cache"));
    options.logFiles = [log] { return QStringList{log}; };
    options.storedUserID = [] { return QStringLiteral("10001"); };
    options.platformUUID = QStringLiteral("MACHINE-1");
    ASSERT_TRUE(QDir().mkpath(options.cacheDirectory));
    QXBacktraceLogger logger(options);

    // The service fails: the report stays for the next start, no archive is left.
    script({{"exceptionLog", "fail"}});
    logger.inspectLastCrash();
    ASSERT_TRUE(waitUntil([&] { return QDir(options.cacheDirectory).entryList(QDir::Files).isEmpty(); }));
    EXPECT_EQ(QXCrashReportStore(store).reportIDs().size(), 1);
    EXPECT_TRUE(received()["exceptionLogs"].empty());

    script({{"exceptionLog", "normal"}});
    logger.inspectLastCrash();
    ASSERT_TRUE(
        waitUntil([&] { return QXCrashReportStore(store).reportIDs().isEmpty(); }, std::chrono::seconds(15)));
    EXPECT_FALSE(QFileInfo::exists(options.crashFolder));
    EXPECT_TRUE(QDir(options.cacheDirectory).entryList(QDir::Files).isEmpty());

    const nlohmann::json uploads = received()["exceptionLogs"];
    ASSERT_EQ(uploads.size(), 1u);
    const std::string name = uploads[0]["fileName"];
    EXPECT_EQ(name.rfind("macOS_9.3.2_", 0), 0u) << name;
    EXPECT_NE(name.find("_10001_MACHINE-1_exceptionLog.zip"), std::string::npos) << name;
    EXPECT_EQ(uploads[0]["rename"], "false");
    EXPECT_EQ(uploads[0]["type"], "zip");
    const auto entries =
        crashLogUnzip(QByteArray::fromBase64(QByteArray::fromStdString(uploads[0]["base64"])),
                      m_work.filePath(QStringLiteral("received.zip")));
    EXPECT_EQ(entries.keys(),
              QStringList({"CrashLog_0.crash", "QuarnTrade 2024-05-06--01-02-03-004.log", "UserInfo.plist"}));
    const QString crashLog = QString::fromUtf8(entries.value(QStringLiteral("CrashLog_0.crash")));
    EXPECT_TRUE(crashLog.contains(QStringLiteral("Signal: 11 (SIGSEGV)"))) << crashLog.toStdString();
    EXPECT_TRUE(crashLog.contains(QStringLiteral("Backtrace:")));
    EXPECT_EQ(entries.value(QStringLiteral("QuarnTrade 2024-05-06--01-02-03-004.log")),
              ">> [I] before the crash\n");
}

TEST_F(CrashLogTest, theLogCollectionUploadsWhatTheSandboxDecodesBackAndThenSaysItIsDone) {
    const QByteArray lines = ">> [I] 2024/05/06 09:00:00.0001 QXLoop.start[1] first\n"
                             ">> [E] 2024/05/06 09:00:01.0002 QXLoop.stop[2] 第二行\n"
                             "  continued\n";
    const QString log = logFile(QStringLiteral("QuarnTrade 2024-05-06--01-00-00-000.log"), lines);
    script({{"logCheck", {{"upload", true}, {"dates", {"2024-05-06"}}}}});

    QXLogan::Options engineOptions;
    engineOptions.workDirectory = m_work.filePath(QStringLiteral("work"));
    QXLogan engine(engineOptions);
    QXLoganManager::Options managerOptions;
    managerOptions.engine = &engine;
    managerOptions.logFiles = [log] { return QStringList{log}; };
    managerOptions.uuid = [] { return QStringLiteral("10001"); };
    const auto manager = std::make_shared<QXLoganManager>(managerOptions);
    engine.setDelegate(manager);
    engine.start(manager->configuration());

    ASSERT_TRUE(waitUntil([&] { return received().value("logHandles", 0) == 1; }, std::chrono::seconds(15)));
    const nlohmann::json state = received();
    EXPECT_EQ(state["logChecks"], 1);
    ASSERT_EQ(state["loganUploads"].size(), 1u);
    const nlohmann::json upload = state["loganUploads"][0];
    EXPECT_TRUE(upload["decoded"].get<bool>());
    EXPECT_EQ(upload["fileDate"], "2024-05-06");
    EXPECT_EQ(upload["uuid"], "10001");
    EXPECT_EQ(upload["appId"], "QuarnTrade");
    EXPECT_EQ(upload["fileName"], "QuarnTrade 2024-05-06--01-00-00-000.log.logan");
    QStringList decoded;
    for (const auto &line : upload["lines"])
        decoded << QString::fromStdString(line.get<std::string>());
    EXPECT_EQ(decoded.join(QLatin1Char('\n')) + QLatin1Char('\n'), QString::fromUtf8(lines));
    ASSERT_TRUE(waitUntil([&] { return !engine.isProcessing(); }));

    // A failing upload: the server is not told.
    script({{"loganCode", 500}});
    engine.invokeQueryLoganInfos();
    ASSERT_TRUE(waitUntil([&] { return received()["loganUploads"].size() == 2u; }, std::chrono::seconds(15)));
    ASSERT_TRUE(waitUntil([&] { return !engine.isProcessing(); }));
    EXPECT_EQ(received()["logHandles"], 1);
}

} // namespace
