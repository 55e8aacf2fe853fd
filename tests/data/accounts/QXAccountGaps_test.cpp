// The account works' last routes: a warrant's contract waits for the warrant's terms, and an
// institution's allocation group fetches its assets and its pending orders from the group's
// own calls.
#include "QXAccountTestSupport.h"

#include "core/models/QXMLegOptionModel.h"
#include "data/accounts/QXAccountAssetWork.h"
#include "data/accounts/QXAccountWork.h"
#include "data/accounts/QXTradingContractWork.h"

namespace qx_account_gaps_test {

using qx_accounts_test::AccountCoreTest;

struct GapRecorder : QXPendingOrderResponseDelegate, QXAssetsResponse {
    int orderCalls = 0, assetCalls = 0;
    QXOrderList orders;
    std::optional<qx::Error> error;

    void pendingOrderOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                               const std::optional<qx::Error> &e,
                               const std::shared_ptr<QXPendingOrderRequest> &, bool) override {
        ++orderCalls, orders = o, error = e;
    }
    void assetsDidUpdatedOf(const std::shared_ptr<QXAccountContext> &,
                            const std::optional<qx::Error> &e) override {
        ++assetCalls, error = e;
    }
};

std::shared_ptr<QXStockModel> warrantStock(const QString &strike, const QString &right,
                                           const QString &expiry) {
    auto stock =
        std::make_shared<QXStockModel>(QStringLiteral("HK"), QStringLiteral("12345"), QStringLiteral("WAR"));
    stock->setStrike(strike);
    stock->setRight(right);
    stock->setExpiry(expiry);
    return stock;
}

TEST_F(AccountCoreTest, AWarrantsContractIsFetchedOnlyOnceItsTermsHaveArrived) {
    auto warrant =
        QXSecurity::securityWithStock(warrantStock(QStringLiteral("20"), QStringLiteral("CALL"), {}));
    ASSERT_TRUE(QXTradingContractWork::lacksContractTerms(*warrant));
    const auto contracts = core->activeWork()->contractWork();
    EXPECT_FALSE(contracts->contractOfSecurity(warrant));
    delays.advance(QXTradingContractWork::kCoalesceMs);
    EXPECT_EQ(services->count("contracts"), 0);
    EXPECT_FALSE(contracts->isRequesting(warrant->identifier()));

    // A change that still leaves a term missing keeps it waiting.
    warrant->setStock(warrantStock({}, QStringLiteral("CALL"), QStringLiteral("20271231")));
    warrant->informMonitorPropertyChanged();
    delays.advance(QXTradingContractWork::kCoalesceMs);
    EXPECT_EQ(services->count("contracts"), 0);

    warrant->setStock(warrantStock(QStringLiteral("20"), QStringLiteral("CALL"), QStringLiteral("20271231")));
    warrant->informMonitorPropertyChanged();
    delays.advance(QXTradingContractWork::kCoalesceMs);
    ASSERT_EQ(services->count("contracts", "1"), 1);
    EXPECT_EQ(services->calls.front().identifiers, QStringList{warrant->identifier()});

    // Watched no more: later changes fetch nothing further.
    services->calls.clear();
    warrant->informMonitorPropertyChanged();
    delays.advance(QXTradingContractWork::kCoalesceMs);
    EXPECT_EQ(services->count("contracts"), 0);
}

TEST_F(AccountCoreTest, ACombinationsContractWaitsForItsStrategy) {
    auto combo = QXSecurity::securityWithStock(std::make_shared<QXStockModel>(
        QStringLiteral("US"), QStringLiteral("AAPL 260320 VERT"), QStringLiteral("MLEG")));
    ASSERT_FALSE(combo->comboStrategy());
    core->activeWork()->contractWork()->fetchBSContractsWithSecurities({combo});
    delays.advance(QXTradingContractWork::kCoalesceMs);
    EXPECT_EQ(services->count("contracts"), 0);

    const auto mleg = std::dynamic_pointer_cast<QXMLegOptionModel>(combo->stockModel());
    ASSERT_TRUE(mleg);
    mleg->setStrategy(QStringLiteral("VERTICAL"));
    combo->informMonitorPropertyChanged();
    delays.advance(QXTradingContractWork::kCoalesceMs);
    EXPECT_EQ(services->count("contracts", "1"), 1);
}

class AllocationGroupTest : public AccountCoreTest {
protected:
    std::shared_ptr<QXInstitutionRecord> institution = std::make_shared<QXInstitutionRecord>();
    std::shared_ptr<GapRecorder> target = std::make_shared<GapRecorder>();
    // The core holds requests and contexts weakly.
    std::vector<std::shared_ptr<void>> kept;

    void SetUp() override {
        AccountCoreTest::SetUp();
        institution->currentAccountId = QStringLiteral("3000000");
        institution->masterAccount = QStringLiteral("3000000");
        user->institutionLogin = true;
        user->institutionWork = institution;
    }
    std::shared_ptr<QXAccountContext> groupContext(const QString &groupId) {
        auto context = core->generateContext();
        context->setupAccountType(QStringLiteral("bs"), groupId, 100, true);
        kept.push_back(context);
        return context;
    }
    std::shared_ptr<QXAccountAssetWork> fetchAssets(const std::shared_ptr<QXAccountContext> &context) {
        auto request = std::make_shared<QXAssetsRequest>(target);
        kept.push_back(request);
        core->fetchAssetsWithRequest(request, context);
        drainMain();
        delays.advance(200);
        return core->accountWorkForContext(context)->assetWork();
    }
};

TEST_F(AllocationGroupTest, GroupAssetsComeFromTheGroupCallAndKeepTheCacheWithoutTheGroup) {
    const auto context = groupContext(QStringLiteral("8000002"));
    const auto work = fetchAssets(context);
    ASSERT_EQ(services->count("group-assets"), 1);
    EXPECT_EQ(services->count("assets"), 0);
    EXPECT_EQ(services->calls.front().identifiers, QStringList{QStringLiteral("8000002")});
    const QVariantMap other{{"groupId", "8000001"}, {"netLiquidation", 1.0}};
    const QVariantMap own{{"groupId", "8000002"},
                          {"netLiquidation", 250.5},
                          {"aggregated", QVariantMap{{"currency", "USD"}, {"netLiquidation", 250.5}}}};
    ASSERT_TRUE(services->answer("group-assets", QVariantList{other, own}));
    EXPECT_FALSE(target->error);
    ASSERT_TRUE(work->bsAsset());
    EXPECT_EQ(work->bsAsset()->value(QStringLiteral("netLiquidation")).toDouble(), 250.5);
    ASSERT_TRUE(work->aggregated());
    EXPECT_EQ(work->currency(), QStringLiteral("USD"));
    EXPECT_FALSE(work->isRequesting());

    // An answer without the group: no error, the records stay.
    const auto held = work->bsAsset();
    fetchAssets(context);
    const int calls = target->assetCalls;
    ASSERT_TRUE(services->answer("group-assets", QVariantList{other}));
    EXPECT_GT(target->assetCalls, calls); // answered (every request of the context)
    EXPECT_FALSE(target->error);
    EXPECT_EQ(work->bsAsset(), held);

    // A failure is reported and keeps them too.
    fetchAssets(context);
    ASSERT_TRUE(services->answer("group-assets", qx::Value(), qx_accounts_test::kServerErrorOf()));
    EXPECT_EQ(target->error, qx_accounts_test::kServerErrorOf());
    EXPECT_EQ(work->bsAsset(), held);
}

TEST_F(AllocationGroupTest, AGroupIdThatIsNoNumberIsRefusedWithoutACall) {
    for (const QString &id : {QStringLiteral("G2"), QStringLiteral("80000x2")}) {
        SCOPED_TRACE(id.toStdString());
        target->error.reset();
        const auto work = fetchAssets(groupContext(id));
        EXPECT_EQ(services->count("group-assets"), 0);
        EXPECT_EQ(services->count("assets"), 0);
        ASSERT_TRUE(target->error);
        EXPECT_EQ(target->error->message, QStringLiteral("groupId is invalid"));
        EXPECT_FALSE(work->isRequesting());
    }
}

TEST_F(AllocationGroupTest, GroupPendingOrdersAreAskedAsTheInstitutionsMaster) {
    const auto context = groupContext(QStringLiteral("8000002"));
    auto request = std::make_shared<QXPendingOrderRequest>(target);
    core->fetchPendingOrdersWithRequest(request, context);
    ASSERT_EQ(services->count("group-orders", "3000000"), 1);
    EXPECT_EQ(services->calls.front().accountId, QStringLiteral("8000002"));
    EXPECT_EQ(services->count("orders"), 0);
    ASSERT_TRUE(services->answer("group-orders", QVariantList{qx_accounts_test::orderJson("71", "AAPL")}));
    ASSERT_EQ(target->orders.size(), 1);
    EXPECT_FALSE(target->error);

    // An institution that names no master account: a clear error, nothing sent.
    institution->masterAccount.clear();
    services->calls.clear();
    auto second = std::make_shared<GapRecorder>();
    auto secondRequest = std::make_shared<QXPendingOrderRequest>(second);
    core->fetchPendingOrdersWithRequest(secondRequest, groupContext(QStringLiteral("8000001")));
    EXPECT_TRUE(services->calls.empty());
    ASSERT_TRUE(second->error);
    EXPECT_EQ(second->error->message, QStringLiteral("the institution names no master account"));
}

} // namespace qx_account_gaps_test
