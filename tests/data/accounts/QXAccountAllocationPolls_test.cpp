// The account core's analytic and allocation kinds on fake feature works: their polls on the
// server-time tick, the requests filed in contexts and removed, and the error that answers a
// kind no work serves.
#include "QXAccountTestSupport.h"

#include "data/accounts/QXAccountFeatureWorks.h"

namespace qx_accounts_test {
namespace {

struct FeatureLog {
    QStringList calls; // "analytic:<n requests>", "history:<n>", "assetLoop", "subOrdersLoop", ...
};

class FakeAnalyticWork : public QXAccountAnalyticWork, public QXAccountTradeHistoryWork {
public:
    explicit FakeAnalyticWork(std::shared_ptr<FeatureLog> log)
        : m_log(std::move(log)) {}
    void fetchAnalyticAssetWith(const std::shared_ptr<QXAnalyticAssetRequest> &,
                                const std::shared_ptr<QXAccountContext> &) override {
        m_log->calls.append(QStringLiteral("analytic"));
    }
    void fetchAnalyticAssetOf(const QXAccountContexts &contexts) override {
        std::size_t n = 0;
        for (const auto &c : contexts)
            n += c->analyticAssetRequests.allObjects().size();
        m_log->calls.append(QStringLiteral("analyticOf:%1").arg(n));
    }
    void fetchTradeHistoryWith(const std::shared_ptr<QXTradeHistoryRequest> &,
                               const std::shared_ptr<QXAccountContext> &) override {
        m_log->calls.append(QStringLiteral("history"));
    }
    void fetchAnalyticTradeHistoryOf(const QXAccountContexts &contexts) override {
        std::size_t n = 0;
        for (const auto &c : contexts)
            n += c->tradeHistoryRequests.allObjects().size();
        m_log->calls.append(QStringLiteral("historyOf:%1").arg(n));
    }

private:
    std::shared_ptr<FeatureLog> m_log;
};

class FakeAllocationAssetWork : public QXAccountAllocationAssetWork {
public:
    explicit FakeAllocationAssetWork(std::shared_ptr<FeatureLog> log)
        : m_log(std::move(log)) {}
    void fetchAssetsWithIsLoop(bool isLoop) override {
        m_log->calls.append(isLoop ? QStringLiteral("assetLoop") : QStringLiteral("assetFetch"));
    }
    void fetchAssetWith(const std::shared_ptr<QXAllocationAssetRequest> &) override {
        m_log->calls.append(QStringLiteral("asset"));
    }
    std::optional<qx::Value> getCacheAssetWith(const std::shared_ptr<QXAllocationAssetRequest> &) override {
        return std::nullopt;
    }
    void remove(const std::shared_ptr<QXAllocationAssetRequest> &) override {
        m_log->calls.append(QStringLiteral("removeAsset"));
    }

private:
    std::shared_ptr<FeatureLog> m_log;
};

class FakeSubOrdersWork : public QXAccountAllocationSubOrdersWork {
public:
    explicit FakeSubOrdersWork(std::shared_ptr<FeatureLog> log)
        : m_log(std::move(log)) {}
    void loopAction() override { m_log->calls.append(QStringLiteral("subOrdersLoop")); }
    void fetch(const std::shared_ptr<QXAllocationSubOrdersRequest> &) override {
        m_log->calls.append(QStringLiteral("subOrders"));
    }
    void remove(const std::shared_ptr<QXAllocationSubOrdersRequest> &) override {
        m_log->calls.append(QStringLiteral("removeSubOrders"));
    }
    std::optional<qx::Value> subOrdersWithAllocationOrderID(const QString &, qint64) override { return {}; }
    void fetchSubOrdersOf(const QString &, Completion) override {}

private:
    std::shared_ptr<FeatureLog> m_log;
};

class FakeSubPositionsWork : public QXAccountAllocationSubPositionsWork {
public:
    explicit FakeSubPositionsWork(std::shared_ptr<FeatureLog> log)
        : m_log(std::move(log)) {}
    void fetch(const std::vector<std::shared_ptr<QXAllocationSubPositionsRequest>> &requests) override {
        m_log->calls.append(QStringLiteral("subPositions:%1").arg(requests.size()));
    }
    void remove(const std::shared_ptr<QXAllocationSubPositionsRequest> &) override {
        m_log->calls.append(QStringLiteral("removeSubPositions"));
    }
    std::optional<qx::Value> subPositionsOfGroupID(const QString &, const QString &) override { return {}; }

private:
    std::shared_ptr<FeatureLog> m_log;
};

struct FeatureRecorder : QXAccountFeatureResponse {
    QStringList errors;
    void accountFeatureRequest(const std::shared_ptr<QXAccountFeatureRequest> &, const qx::Value &,
                               const std::optional<qx::Error> &error) override {
        errors.append(error ? error->message : QString());
    }
};

class AllocationPollsTest : public AccountCoreTest {
protected:
    std::shared_ptr<FeatureLog> log = std::make_shared<FeatureLog>();
    std::shared_ptr<FeatureRecorder> recorder = std::make_shared<FeatureRecorder>();

    void TearDown() override {
        QXAccountFeatureWorks::reset();
        AccountCoreTest::TearDown();
    }
    // Registers fakes for every kind; `serveBrokerRouted` NO leaves broker-routed accounts unserved.
    void registerFakes(bool serveBrokerRouted = true) {
        QXAccountFeatureWorks::registerAnalyticWork(
            [this, serveBrokerRouted](
                const std::shared_ptr<QXAccountWork> &work) -> std::shared_ptr<QXAccountAnalyticWork> {
                if (!serveBrokerRouted && work->accountType().startsWith(QStringLiteral("ib")))
                    return nullptr;
                return std::make_shared<FakeAnalyticWork>(log);
            });
        QXAccountFeatureWorks::registerTradeHistoryWork([this](const std::shared_ptr<QXAccountWork> &) {
            return std::make_shared<FakeAnalyticWork>(log);
        });
        QXAccountFeatureWorks::registerAllocationAssetWork(
            [this](const auto &) { return std::make_shared<FakeAllocationAssetWork>(log); });
        QXAccountFeatureWorks::registerAllocationSubOrdersWork(
            [this](const auto &) { return std::make_shared<FakeSubOrdersWork>(log); });
        QXAccountFeatureWorks::registerAllocationSubPositionsWork(
            [this](const auto &) { return std::make_shared<FakeSubPositionsWork>(log); });
    }
    QStringList takeCalls() {
        QStringList out = log->calls;
        log->calls.clear();
        return out;
    }
};

} // namespace

TEST_F(AllocationPollsTest, EachKindRunsAtItsIntervalAndTheFirstTickRunsThemAll) {
    registerFakes();
    core->fetchAnalyticAssetWithRequest(std::make_shared<QXAnalyticAssetRequest>(recorder));
    core->fetchTradeHistoryWithRequest(std::make_shared<QXTradeHistoryRequest>(recorder));
    EXPECT_EQ(takeCalls(), (QStringList{"analytic", "history"}));

    core->timestampUpdatedAction();
    EXPECT_EQ(takeCalls(), (QStringList{"assetLoop", "subOrdersLoop", "analyticOf:1", "historyOf:1"}));

    struct Step {
        double advanceMs;
        QStringList expected;
    };
    const std::vector<Step> steps{
        {1000, {}},
        {4000, {"subOrdersLoop"}}, // 5 s after the first tick
        {4999, {}},
        {1, {"subOrdersLoop"}},                                                   // 10 s
        {50000, {"assetLoop", "subOrdersLoop", "analyticOf:1", "historyOf:1"}},   // 60 s
        {-120000, {"assetLoop", "subOrdersLoop", "analyticOf:1", "historyOf:1"}}, // clock went back
    };
    for (const auto &step : steps) {
        serverTime += step.advanceMs;
        core->timestampUpdatedAction();
        EXPECT_EQ(takeCalls(), step.expected) << "after moving " << step.advanceMs << " ms";
    }
}

TEST_F(AllocationPollsTest, PerAccountKindsWaitForAnAvailableAccountWithContexts) {
    registerFakes();
    user->deposit = false; // not funded: no account-related request may be sent
    user->openType = 0;
    core->accountWorkForContext(core->defaultContext());
    core->timestampUpdatedAction();
    // The core-wide allocation polls have no availability test.
    EXPECT_EQ(takeCalls(), (QStringList{"assetLoop", "subOrdersLoop"}));
}

TEST_F(AllocationPollsTest, RequestsAreFiledInTheirContextAndRemovedByTheirRoute) {
    registerFakes();
    auto context = core->generateContext();
    auto analytic = std::make_shared<QXAnalyticAssetRequest>(recorder);
    auto history = std::make_shared<QXTradeHistoryRequest>(recorder);
    core->fetchAnalyticAssetWithRequest(analytic, context);
    core->fetchTradeHistoryWithRequest(history, context);
    EXPECT_TRUE(context->analyticAssetRequests.contains(analytic));
    EXPECT_TRUE(context->tradeHistoryRequests.contains(history));
    EXPECT_TRUE(analytic->contextID().isEmpty()); // found through the lists alone
    core->remove(analytic, context);
    core->remove(history, context);
    EXPECT_FALSE(context->analyticAssetRequests.contains(analytic));
    EXPECT_FALSE(context->tradeHistoryRequests.contains(history));

    auto subOrders = std::make_shared<QXAllocationSubOrdersRequest>(recorder);
    auto subPositions = std::make_shared<QXAllocationSubPositionsRequest>(recorder);
    auto asset = std::make_shared<QXAllocationAssetRequest>(recorder);
    core->fetchAllocationSubOrdersWithRequest(subOrders);
    core->fetchAllocationSubPositionsWithRequest(subPositions);
    core->fetchAllocationSubPositionsWithRequest(nullptr);
    core->fetchAllocationAssetWithRequest(asset);
    takeCalls();
    core->remove(subOrders, QVariantMap{});
    core->remove(subPositions, QVariantMap{});
    core->remove(asset, QVariantMap{});
    EXPECT_EQ(takeCalls(), (QStringList{"removeSubOrders", "removeSubPositions", "removeAsset"}));
    EXPECT_TRUE(recorder->errors.isEmpty());
}

TEST_F(AllocationPollsTest, KindsWithoutAWorkAnswerTheirRequestsWithAnError) {
    // No work registered at all: every entry point, and the polls, answer with an error.
    core->fetchAnalyticAssetWithRequest(std::make_shared<QXAnalyticAssetRequest>(recorder));
    core->fetchTradeHistoryWithRequest(std::make_shared<QXTradeHistoryRequest>(recorder));
    core->fetchAllocationAssetWithRequest(std::make_shared<QXAllocationAssetRequest>(recorder));
    core->fetchAllocationSubOrdersWithRequest(std::make_shared<QXAllocationSubOrdersRequest>(recorder));
    core->fetchAllocationSubPositionsWithRequest(std::make_shared<QXAllocationSubPositionsRequest>(recorder));
    std::optional<qx::Error> completionError;
    core->fetchAllocationSubOrdersOfAllocationOrderID(
        QStringLiteral("7"),
        [&](const qx::Value &, const std::optional<qx::Error> &e) { completionError = e; });
    EXPECT_EQ(recorder->errors.size(), 5);
    for (const QString &message : recorder->errors)
        EXPECT_TRUE(message.contains(QStringLiteral("not available"))) << message.toStdString();
    EXPECT_TRUE(completionError.has_value());
    EXPECT_FALSE(core->getAllocationSubOrdersOfAllocationOrderID(QStringLiteral("7"), 0).has_value());

    recorder->errors.clear();
    core->timestampUpdatedAction(); // the filed analytic and history requests hear it again
    EXPECT_EQ(recorder->errors.size(), 2);
}

TEST_F(AllocationPollsTest, AnAccountKindItsFactoryDoesNotServeGetsAnError) {
    registerFakes(/*serveBrokerRouted=*/false);
    user->tradeAccount = QStringLiteral("ib_margin");
    core = QXAccountCore::accountCoreOfUserCore(application->activateUserCoreWithUUID(QStringLiteral("ib")));
    core->fetchAnalyticAssetWithRequest(std::make_shared<QXAnalyticAssetRequest>(recorder));
    core->fetchTradeHistoryWithRequest(std::make_shared<QXTradeHistoryRequest>(recorder));
    EXPECT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(takeCalls(), (QStringList{"history"}));
}

} // namespace qx_accounts_test
