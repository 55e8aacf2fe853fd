// The server-time manager against the sandbox's "/time" over real HTTP, on a machine whose own
// clock is far off: the estimate follows the server, not the local clock.
#include "core/persistence/QXFileManager.h"
#include "data/loop/QXServerTimeEngineSource.h"
#include "data/loop/QXTimeManager.h"
#include "net/http/QXDomains.h"
#include "platform/settings.h"
#include "quoteworks_test_support.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace {

// Only HTTP is needed: a sandbox without the broker.
class LoopServerTimeTest : public qx::test::SandboxDomainsTest {
protected:
    static void SetUpTestSuite() { startSandbox(false); }
};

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
