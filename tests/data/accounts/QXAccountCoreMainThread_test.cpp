// The account core's view entry points are main-thread only: a call from a worker is logged
// and refused, with nothing filed and nothing fetched; the same call on the main thread works.
#include "QXAccountTestSupport.h"

#include "platform/log_capture.h"

#include <functional>
#include <thread>

namespace qx_accounts_test {

struct MainThreadTarget : QXPositionResponseDelegate, QXAssetsResponse, QXAccountStateDelegate {
    int positionCalls = 0;
    void positionOfContext(const std::shared_ptr<QXAccountContext> &, const QXPositionList &,
                           const std::optional<qx::Error> &, const std::shared_ptr<QXPositionRequest> &,
                           bool) override {
        ++positionCalls;
    }
    void assetsDidUpdatedOf(const std::shared_ptr<QXAccountContext> &,
                            const std::optional<qx::Error> &) override {}
    void accountChanged(const std::shared_ptr<QXAccountCore> &, const std::shared_ptr<QXAccountContext> &,
                        const std::optional<QString> &, const std::optional<QString> &,
                        const std::optional<qx::Error> &) override {}
};

void runOnWorker(const std::function<void()> &call) {
    std::thread worker(call);
    worker.join();
}

TEST_F(AccountCoreTest, ViewEntryPointsRefuseCallsFromOtherThreads) {
    auto target = std::make_shared<MainThreadTarget>();
    auto positions = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
    auto assets = std::make_shared<QXAssetsRequest>(target);
    const auto context = core->defaultContext();

    qx::test::ScopedCapture log;
    const std::function<void()> calls[] = {
        [&] { core->fetchPositionWithRequest(positions); },
        [&] { core->fetchAssetsWithRequest(assets); },
        [&] { core->addAccountMonitor(target); },
    };
    for (const auto &call : calls)
        runOnWorker(call);
    const QStringList refused = log.messages();
    ASSERT_EQ(refused.size(), std::size(calls)) << qPrintable(refused.join('\n'));
    for (const QString &line : refused)
        EXPECT_TRUE(line.startsWith(
            QStringLiteral("Assertion failed: qx::dispatch::isMainThread() (QXAccountCore.cpp:")))
            << qPrintable(line);
    EXPECT_EQ(context->positionRequests.count(), 0u);
    EXPECT_EQ(context->assetsRequests.count(), 0u);
    EXPECT_EQ(context->stateMonitors.count(), 0u);
    EXPECT_TRUE(services->calls.empty());
    EXPECT_EQ(target->positionCalls, 0);

    // On the main thread the same request is filed and fetched, and a worker cannot withdraw it.
    core->fetchPositionWithRequest(positions);
    EXPECT_EQ(target->positionCalls, 1);
    EXPECT_EQ(services->count("positions", "SEC"), 1);
    runOnWorker([&] { core->remove(positions, context); });
    EXPECT_TRUE(context->positionRequests.contains(positions));
    core->remove(positions, context);
    EXPECT_FALSE(context->positionRequests.contains(positions));
    EXPECT_EQ(log.messages().size(), refused.size() + 1);
}

} // namespace qx_accounts_test
