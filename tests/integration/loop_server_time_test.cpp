// The server-time manager against the sandbox's "/time" over real HTTP, on a machine whose own
// clock is far off: the estimate follows the server, not the local clock.
#include "core/persistence/QXFileManager.h"
#include "data/loop/QXServerTimeEngineSource.h"
#include "data/loop/QXTimeManager.h"
#include "net/http/QXDomains.h"
#include "platform/settings.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace {

// Only HTTP is needed: a sandbox without the broker.
class LoopServerTimeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_sandbox = std::make_unique<qx::test::SandboxProcess>(qx::test::SandboxProcess::Options{false, 42});
        QString error;
        if (!s_sandbox->start(&error)) ADD_FAILURE() << error.toStdString();
    }
    static void TearDownTestSuite() { s_sandbox.reset(); }

    void SetUp() override {
        ASSERT_TRUE(s_sandbox && s_sandbox->isRunning());
        ASSERT_TRUE(qx::Settings::shared().loadOverlay(s_sandbox->info().settingsFile));
        QXFileManager::setCacheRoot(m_dir.path());
        QXDomains::setShared(QXDomains::create());
        ASSERT_TRUE(qx::test::waitUntil([] { return QXDomains::shared()->isDomainsReady(); }));
    }
    void TearDown() override {
        QXDomains::setShared(nullptr);
        QXFileManager::setCacheRoot(QString());
        qx::Settings::shared().reset();
    }

    static std::unique_ptr<qx::test::SandboxProcess> s_sandbox;
    QTemporaryDir m_dir;
};

std::unique_ptr<qx::test::SandboxProcess> LoopServerTimeTest::s_sandbox;

// Counts the answers that reach the manager.
class CountingSource : public QXServerTimeSource {
public:
    void fetchSystemTime(std::function<void(std::optional<quint64>)> completion) override {
        m_inner.fetchSystemTime([this, completion](std::optional<quint64> serverMs) {
            answered = serverMs;
            ++answers;
            completion(serverMs);
        });
    }
    int answers = 0;
    std::optional<quint64> answered;

private:
    QXServerTimeEngineSource m_inner;
};

TEST_F(LoopServerTimeTest, SynchronisesToTheServerWhateverTheLocalClockSays) {
    qx::ManualClock skewed; // the local clock reads a day in 2024
    qx::PowerEvents power;
    QXTimeManager manager(skewed, qx::mainExecutor(), &qx::mainExecutor());
    auto source = std::make_shared<CountingSource>();
    manager.setServerTimeSource(source);
    manager.initlization(power);
    EXPECT_EQ(manager.currentTimeStamp(), quint64(skewed.wallMs()));

    ASSERT_TRUE(qx::test::waitUntil([&] { return source->answers == 1; }, std::chrono::seconds(15)));
    ASSERT_TRUE(source->answered);
    const qint64 realNow = QDateTime::currentMSecsSinceEpoch();
    EXPECT_LT(std::llabs(qint64(manager.currentTimeStamp()) - realNow), 5000);
    // The local clock moves on: so does the estimate, from the server's time.
    skewed.advance(std::chrono::seconds(2));
    EXPECT_EQ(manager.currentTimeStamp(), *source->answered + 2000);
}

} // namespace
