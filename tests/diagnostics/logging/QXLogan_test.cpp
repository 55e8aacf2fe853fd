// The log collection engine with a fake delegate and the real converter: what each query
// answer starts, which files of a run go up, when the server is told, that the work folders
// end empty, and that a run refuses a second one. The manager's judgement of upload answers
// and its choice of files per day.
#include "diagnostics/logging/QXLogan.h"
#include "diagnostics/logging/QXLoganManager.h"

#include "net/http/QXHTTPFailedInfoModel.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <mutex>
#include <vector>

namespace {

using qx::test::waitUntil;

class FakeLoganDelegate final : public QXLoganProtocol {
public:
    void queryServerLoganInfo(QueryCompletion completion) override {
        std::optional<QXLoganQueryModel> model;
        std::optional<qx::Error> error;
        {
            std::lock_guard lock(mutex);
            ++queries;
            model = answer;
            error = answerError;
        }
        completion(model, error);
    }
    void filterNeedUploadLogs(const QStringList &days, FilesCompletion completion) override {
        {
            std::lock_guard lock(mutex);
            ++filters;
        }
        completion(QXLoganManager::logFilesOfDays(days, files));
    }
    void uploadLoganFile(const QString &path, const QString &fileDate, ResultCompletion completion) override {
        bool succeed = false;
        {
            std::lock_guard lock(mutex);
            uploads << QFileInfo(path).fileName() + QStringLiteral("@") + fileDate;
            if (holdUploads) {
                held.push_back(std::move(completion));
                return;
            }
            succeed = uploadsSucceed;
        }
        completion(succeed, succeed ? std::nullopt : std::optional<qx::Error>(qx::Error{"t", 1, "no", {}}));
    }
    void notifyServerUploadFinished(ResultCompletion completion) override {
        {
            std::lock_guard lock(mutex);
            ++notifies;
        }
        completion(true, std::nullopt);
    }

    std::mutex mutex;
    std::optional<QXLoganQueryModel> answer;
    std::optional<qx::Error> answerError;
    QStringList files;
    bool uploadsSucceed = true;
    bool holdUploads = false;
    std::vector<ResultCompletion> held;
    int queries = 0, filters = 0, notifies = 0;
    QStringList uploads;
};

QXLoganQueryModel asking(QStringList days) {
    QXLoganQueryModel model;
    model.upload = true;
    model.dates = std::move(days);
    return model;
}

class QXLoganTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXLogan::Options options;
        options.workDirectory = m_dir.filePath(QStringLiteral("work"));
        m_logan = std::make_unique<QXLogan>(options);
        m_logan->setDelegate(m_delegate);
        m_configuration->uuid = QStringLiteral("10001");
        m_configuration->customLogBlock = [this](const QString &message) {
            std::lock_guard lock(m_delegate->mutex);
            m_messages << message;
        };
    }
    QString logFile(const QString &name, const QByteArray &content) {
        QDir().mkpath(m_dir.filePath(QStringLiteral("logs")));
        const QString path = m_dir.filePath(QStringLiteral("logs/") + name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    bool messageSeen(const QString &text) {
        std::lock_guard lock(m_delegate->mutex);
        return m_messages.contains(text);
    }
    bool runEnded() {
        return waitUntil([this] { return !m_logan->isProcessing(); });
    }
    QStringList folderEntries() {
        return QDir(m_logan->logDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) +
               QDir(m_logan->loganDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    std::shared_ptr<FakeLoganDelegate> m_delegate = std::make_shared<FakeLoganDelegate>();
    std::shared_ptr<QXLoganConfiguration> m_configuration = std::make_shared<QXLoganConfiguration>();
    std::unique_ptr<QXLogan> m_logan;
    QStringList m_messages;
};

TEST_F(QXLoganTest, aConfigurationWithoutUuidStartsNothing) {
    m_logan->start(nullptr);
    m_configuration->uuid.clear();
    m_logan->start(m_configuration);
    EXPECT_FALSE(m_logan->hasTimer());
    EXPECT_EQ(m_delegate->queries, 0);
}

TEST_F(QXLoganTest, queryAnswersThatAskForNothingStartNoRun) {
    m_logan->start(m_configuration); // the first query runs at once (asks for nothing yet)
    ASSERT_TRUE(
        waitUntil([this] { return messageSeen(QStringLiteral("queryServerLoganInfo fail: model is nil")); }));
    QXLoganQueryModel quiet;
    QXLoganQueryModel emptyDays = asking({});
    QXLoganQueryModel noDays;
    noDays.upload = true;
    const struct {
        std::optional<QXLoganQueryModel> answer;
        std::optional<qx::Error> error;
        QString message;
    } cases[] = {
        {std::nullopt, qx::Error{"d", 1, "offline", {}}, "queryServerLoganInfo error: offline"},
        {quiet, std::nullopt, "queryServerLoganInfo complete, no need upload."},
        {emptyDays, std::nullopt,
         "queryServerLoganInfo complete, 'upload' flag is true, but 'dates' is nil: ()"},
        {noDays, std::nullopt,
         "queryServerLoganInfo complete, 'upload' flag is true, but 'dates' is nil: (null)"},
    };
    for (const auto &c : cases) {
        m_delegate->answer = c.answer;
        m_delegate->answerError = c.error;
        m_logan->invokeQueryLoganInfos();
        EXPECT_TRUE(messageSeen(c.message)) << c.message.toStdString();
    }
    EXPECT_EQ(m_delegate->filters, 0);
    // Days that find no file end the run at once.
    m_delegate->answer = asking({"2024-05-0", "2024-05-07"});
    m_logan->invokeQueryLoganInfos();
    EXPECT_TRUE(messageSeen(QStringLiteral("filterNeedUploadLogs complete: no files")));
    EXPECT_FALSE(m_logan->isProcessing());
    EXPECT_TRUE(m_delegate->uploads.isEmpty());
}

TEST_F(QXLoganTest, aRunUploadsEveryNonEmptyFileOfTheDaysThenTellsTheServerOnce) {
    m_delegate->files = {
        logFile(QStringLiteral("QuarnTrade 2024-05-06--20-00-00-000.log"),
                ">> [I] 2024/05/07 04:00:00.0000 later\n"),
        logFile(QStringLiteral("QuarnTrade 2024-05-06--01-00-00-000.log"),
                ">> [I] 2024/05/06 09:00:00.0000 earlier\n"),
        logFile(QStringLiteral("QuarnTrade 2024-05-05--01-00-00-000.log"), QByteArray()),
        logFile(QStringLiteral("QuarnTrade 2024-05-04--01-00-00-000.log"),
                ">> [I] 2024/05/04 09:00:00.0000 other\n"),
    };
    m_delegate->answer = asking({"2024-05-06", "2024-05-05"});
    m_logan->start(m_configuration);
    ASSERT_TRUE(waitUntil([this] {
        std::lock_guard lock(m_delegate->mutex);
        return m_delegate->notifies == 1;
    }));
    ASSERT_TRUE(runEnded());
    m_delegate->uploads.sort();
    // Both files of a day that rolled over go up; the empty one is skipped.
    EXPECT_EQ(m_delegate->uploads, QStringList({"QuarnTrade 2024-05-06--01-00-00-000.log.logan@2024-05-06",
                                                "QuarnTrade 2024-05-06--20-00-00-000.log.logan@2024-05-06"}));
    EXPECT_TRUE(
        messageSeen(QStringLiteral("log file size check failed, the size needs to be greater than zero. ") +
                    m_delegate->files[2]));
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(m_delegate->files[0])) << "the originals stay";
}

TEST_F(QXLoganTest, whenEveryUploadFailsTheServerIsNotToldAndTheFoldersAreStillEmptied) {
    m_delegate->files = {logFile(QStringLiteral("QuarnTrade 2024-05-06--01-00-00-000.log"), "line\n")};
    m_delegate->uploadsSucceed = false;
    m_delegate->answer = asking({"2024-05-06"});
    m_logan->start(m_configuration);
    ASSERT_TRUE(
        waitUntil([this] { return messageSeen(QStringLiteral("uploadLoganFile failed, error: no")); }));
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(m_delegate->notifies, 0);
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(QXLoganTest, aQueryDuringARunOnlyReportsThatARunIsUnderWay) {
    m_delegate->files = {logFile(QStringLiteral("QuarnTrade 2024-05-06--01-00-00-000.log"), "line\n")};
    m_delegate->holdUploads = true;
    m_delegate->answer = asking({"2024-05-06"});
    m_logan->start(m_configuration);
    ASSERT_TRUE(waitUntil([this] {
        std::lock_guard lock(m_delegate->mutex);
        return m_delegate->held.size() == 1;
    }));
    m_logan->invokeQueryLoganInfos(); // a log-upload push
    EXPECT_TRUE(messageSeen(QStringLiteral("handleUploadLogs is processing!")));
    EXPECT_EQ(m_delegate->filters, 1);
    EXPECT_TRUE(m_logan->isProcessing());
    QXLoganProtocol::ResultCompletion release = std::move(m_delegate->held.front());
    release(true, std::nullopt);
    ASSERT_TRUE(runEnded());
    EXPECT_TRUE(waitUntil([this] {
        std::lock_guard lock(m_delegate->mutex);
        return m_delegate->notifies == 1;
    }));
}

TEST(QXLoganTimerTest, aSecondStartReplacesTheFirstTimer) {
    QTemporaryDir dir;
    qx::ManualClock clock;
    qx::ManualExecutor ticks;
    QXLogan::Options options;
    options.workDirectory = dir.filePath(QStringLiteral("work"));
    options.clock = &clock;
    options.timerTarget = &ticks;
    QXLogan logan(options);
    const auto delegate = std::make_shared<FakeLoganDelegate>();
    logan.setDelegate(delegate);
    auto configuration = std::make_shared<QXLoganConfiguration>();
    configuration->uuid = QStringLiteral("10001");
    configuration->logEnabled = false;

    // A manual clock hands out due ticks when it moves; the tick due at once after a start is
    // picked up by the timer thread, so it is waited for.
    const auto queriesReach = [&](int count) {
        return waitUntil([&] {
            ticks.runUntilIdle();
            std::lock_guard lock(delegate->mutex);
            return delegate->queries >= count;
        });
    };
    logan.start(configuration);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(queriesReach(1));
    EXPECT_EQ(delegate->queries, 1) << "the first query runs at once";
    logan.start(configuration); // a second sign-in
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(queriesReach(2));
    EXPECT_EQ(delegate->queries, 2);
    clock.advance(std::chrono::seconds(3600));
    ticks.runUntilIdle();
    EXPECT_EQ(delegate->queries, 3) << "one timer, one query per hour";
    clock.advance(std::chrono::seconds(3600));
    ticks.runUntilIdle();
    EXPECT_EQ(delegate->queries, 4);
}

TEST(QXLoganManagerTest, onlyAnAnswerObjectWithCode200IsASuccessfulUpload) {
    const struct {
        const char *name;
        qx::Value answer;
        std::optional<qx::Error> transport;
        bool ok;
        QString message;
    } cases[] = {
        {"code 200", qx::ValueMap{{"code", 200}, {"msg", "ok"}}, std::nullopt, true, {}},
        {"code 500", qx::ValueMap{{"code", 500}, {"msg", "disk full"}}, std::nullopt, false, "disk full"},
        {"no code", qx::ValueMap{{"msg", "?"}}, std::nullopt, false, "?"},
        {"code as text", qx::ValueMap{{"code", "200"}}, std::nullopt, false, {}},
        {"not an object", qx::ValueList{1, 2}, std::nullopt, false, "the upload answer is not an object"},
        {"no body", qx::Value(), std::nullopt, false, "the upload answer is not an object"},
        {"transport", qx::ValueMap{{"code", 200}}, qx::Error{"net", -1001, "timed out", {}}, false, {}},
    };
    for (const auto &c : cases) {
        const std::optional<qx::Error> error = QXLoganManager::uploadAnswerError(c.answer, c.transport);
        EXPECT_EQ(!error, c.ok) << c.name;
        if (error && !c.message.isEmpty()) {
            EXPECT_EQ(QXErrorConstructor::customizedErrorInfo(*error).toString(), c.message) << c.name;
        }
    }
}

} // namespace
