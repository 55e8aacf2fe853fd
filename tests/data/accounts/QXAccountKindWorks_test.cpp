// The position, order, asset and contract works of each account kind on fake services:
// broker-routed and paper accounts reach their own services and never the omnibus one, the
// broker-routed fetches and their failures, and the enrichment of received positions.
#include "QXAccountTestSupport.h"

#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXPortfolioPositionModel.h"
#include "core/trading/QXTradeContract.h"
#include "platform/notification_center.h"

namespace qx_account_kinds_test {

using qx_accounts_test::AccountCoreTest;
using qx_accounts_test::FakeServices;

// Records the calls of the other account kinds and of the enrichment as well.
class KindServices : public FakeServices {
public:
    void record(const char *kind, const QString &accountId, const QString &arg, Completion c) {
        calls.push_back({QString::fromLatin1(kind), accountId, arg, std::move(c), {}});
    }
    void fetchBrokerOrders(qint64 status, Completion c) override {
        record("broker-orders", {}, QString::number(status), std::move(c));
    }
    void fetchBrokerPositions(Completion c) override { record("broker-positions", {}, {}, std::move(c)); }
    void fetchBrokerMaxCash(Completion c) override { record("broker-cash", {}, {}, std::move(c)); }
    void fetchBrokerPortfolioAsset(Completion c) override { record("broker-assets", {}, {}, std::move(c)); }
    void fetchBrokerContract(const std::shared_ptr<QXSecurity> &s, Completion c) override {
        record("broker-contract", {}, s->identifier(), std::move(c));
    }
    void fetchPaperOrders(const QString &accountId, qint64 status, Completion c) override {
        record("paper-orders", accountId, QString::number(status), std::move(c));
    }
    void fetchPaperPositions(const QString &seg, const QString &accountId, bool, Completion c) override {
        record("paper-positions", accountId, seg, std::move(c));
    }
    void fetchPaperAssets(const QString &accountId, const QString &currency, Completion c) override {
        record("paper-assets", accountId, currency, std::move(c));
    }
    void fetchPaperContracts(const QList<std::shared_ptr<QXSecurity>> &securities, const QString &accountId,
                             bool, Completion c) override {
        record("paper-contracts", accountId, QString::number(securities.size()), std::move(c));
    }
    void fetchBaasOrders(const QString &accountId, qint64 status, Completion c) override {
        record("baas-orders", accountId, QString::number(status), std::move(c));
    }
    void fetchMOClientsOrders(const QString &accountId, qint64 status, Completion c) override {
        record("mo-client-orders", accountId, QString::number(status), std::move(c));
    }
    void fetchBaasContracts(const QList<std::shared_ptr<QXSecurity>> &securities, const QString &accountId,
                            bool, Completion c) override {
        record("baas-contracts", accountId, QString::number(securities.size()), std::move(c));
    }
    void fetchUSBriefs(const QStringList &symbols, Completion c) override {
        record("us-briefs", {}, symbols.join(QLatin1Char(',')), std::move(c));
    }
    void fetchFuturesContracts(const QStringList &codes, Completion c) override {
        record("futures-contracts", {}, codes.join(QLatin1Char(',')), std::move(c));
    }
    QStringList kinds() const {
        QStringList all;
        for (const auto &c : calls)
            all.append(c.kind);
        return all;
    }
};

struct KindRecorder : QXPositionResponseDelegate,
                      QXPendingOrderResponseDelegate,
                      QXCancelledOrdersResponseDelegate,
                      QXCompletedOrdersResponseDelegate,
                      QXAssetsResponse {
    int positionCalls = 0, orderCalls = 0, assetCalls = 0;
    QXPositionList positions;
    QXOrderList orders;
    std::optional<qx::Error> error;
    bool listChanged = false;

    void positionOfContext(const std::shared_ptr<QXAccountContext> &, const QXPositionList &p,
                           const std::optional<qx::Error> &e, const std::shared_ptr<QXPositionRequest> &,
                           bool changed) override {
        ++positionCalls, positions = p, error = e, listChanged = changed;
    }
    void pendingOrderOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                               const std::optional<qx::Error> &e,
                               const std::shared_ptr<QXPendingOrderRequest> &, bool changed) override {
        ++orderCalls, orders = o, error = e, listChanged = changed;
    }
    void cancelledOrdersOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                                  const std::optional<qx::Error> &e,
                                  const std::shared_ptr<QXCancelledOrderRequest> &, bool changed) override {
        ++orderCalls, orders = o, error = e, listChanged = changed;
    }
    void completedOrdersOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                                  const std::optional<qx::Error> &e,
                                  const std::shared_ptr<QXCompletedOrderRequest> &, bool changed) override {
        ++orderCalls, orders = o, error = e, listChanged = changed;
    }
    void assetsDidUpdatedOf(const std::shared_ptr<QXAccountContext> &,
                            const std::optional<qx::Error> &e) override {
        ++assetCalls, error = e;
    }
};

const qx::Error kKindsServerError{QStringLiteral("test"), 500, QStringLiteral("server down"), {}};

class AccountKindWorksTest : public AccountCoreTest {
protected:
    std::shared_ptr<KindServices> kindServices = std::make_shared<KindServices>();

    void SetUp() override {
        services = kindServices;
        AccountCoreTest::SetUp();
    }
    // Makes the signed-in user's current account one of that type and drops what was sent so far.
    void useAccountType(const QString &type) {
        user->tradeAccount = type;
        drainMain();
        delays.advance(1000);
        kindServices->calls.clear();
    }
    std::shared_ptr<QXAccountWork> work() { return core->activeWork(); }
    // A context of its own account of that type.
    std::shared_ptr<QXAccountContext> contextOfType(const QString &type) {
        auto context = core->generateContext();
        context->setupAccountType(type, QStringLiteral("A_") + type, 100);
        return context;
    }
};

TEST_F(AccountKindWorksTest, EachAccountKindFetchesFromItsOwnServiceOnly) {
    struct Case {
        QString accountType;
        QStringList expected; // after a SEC position, a pending, a cancelled order and an asset request
    };
    const Case cases[] = {
        {"bs_cash", {"positions", "orders", "orders", "assets"}},
        {"ibmargin", {"broker-positions", "broker-orders", "broker-orders", "broker-cash", "broker-assets"}},
        {"nd", {"broker-positions", "broker-orders", "broker-orders", "broker-cash", "broker-assets"}},
        {"VIRTUAL", {"paper-positions", "paper-orders", "paper-orders", "paper-assets"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.accountType.toStdString());
        useAccountType(QStringLiteral("bs_cash"));
        const auto context = contextOfType(c.accountType);
        auto target = std::make_shared<KindRecorder>();
        auto positions = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
        auto pending = std::make_shared<QXPendingOrderRequest>(target);
        auto cancelled = std::make_shared<QXCancelledOrderRequest>(target);
        auto assets = std::make_shared<QXAssetsRequest>(target);
        core->fetchPositionWithRequest(positions, context);
        core->fetchPendingOrdersWithRequest(pending, context);
        core->fetchCancelldOrdersWithRequest(cancelled, context);
        core->fetchAssetsWithRequest(assets, context);
        drainMain();
        delays.advance(200);
        EXPECT_EQ(kindServices->kinds(), c.expected);
    }
}

TEST_F(AccountKindWorksTest, BrokerPositionsComeInOneFetchReportedAsSecurities) {
    useAccountType(QStringLiteral("ibcash"));
    auto target = std::make_shared<KindRecorder>();
    auto all = std::make_shared<QXPositionRequest>(target, QStringLiteral("ALL"));
    user->segments = {1, 2};
    core->fetchPositionWithRequest(all);
    work()->positionWork()->requestWithSubTypes({QStringLiteral("FUT")}, false); // one fetch at a time
    EXPECT_EQ(kindServices->count("broker-positions"), 1);
    EXPECT_EQ(kindServices->count("positions"), 0);

    ASSERT_TRUE(
        kindServices->answer("broker-positions", QVariantList{qx_accounts_test::positionJson(1, "AAPL", 10),
                                                              qx_accounts_test::positionJson(2, "TSLA", 3)}));
    ASSERT_EQ(target->positions.size(), 2);
    EXPECT_TRUE(target->listChanged);
    EXPECT_FALSE(target->error);
    const auto held = target->positions[0];
    EXPECT_EQ(held->accountType(), QStringLiteral("ibcash"));
    // Never combination positions, even in combination mode.
    EXPECT_EQ(core->positionsOfMode(2, QXAccountSegmentSEC).size(), 2);

    // A failure keeps the positions; no items is an empty list; a non-list answer is a failure.
    core->reloadPositionsOfContext();
    ASSERT_TRUE(kindServices->answer("broker-positions", qx::Value(), kKindsServerError));
    EXPECT_EQ(target->error, kKindsServerError);
    EXPECT_EQ(core->positionsOfMode(1, QXAccountSegmentSEC).size(), 2);
    core->reloadPositionsOfContext();
    ASSERT_TRUE(kindServices->answer("broker-positions", QVariantMap{{"unexpected", true}}));
    EXPECT_TRUE(target->error.has_value());
    EXPECT_EQ(core->positionsOfMode(1, QXAccountSegmentSEC).size(), 2);
    core->reloadPositionsOfContext();
    ASSERT_TRUE(kindServices->answer("broker-positions", qx::Value()));
    EXPECT_FALSE(target->error);
    EXPECT_TRUE(target->listChanged);
    EXPECT_TRUE(core->positionsOfMode(1, QXAccountSegmentSEC).isEmpty());
}

TEST_F(AccountKindWorksTest, BrokerAssetFailuresAreReportedAndKeepWhatArrived) {
    useAccountType(QStringLiteral("ibmargin"));
    auto target = std::make_shared<KindRecorder>();
    auto request = std::make_shared<QXAssetsRequest>(target);
    const auto reload = [&] {
        core->reloadAccountAssetsOfContext();
        delays.advance(200);
    };
    core->fetchAssetsWithRequest(request);
    reload();
    ASSERT_TRUE(kindServices->answer(
        "broker-cash",
        QVariantMap{{"availableCashByCurrencies",
                     QVariantList{QVariantMap{{"currency", "USD"}, {"availableCash", "10"}}}}}));
    EXPECT_EQ(target->assetCalls, 0); // both calls answer first
    ASSERT_TRUE(kindServices->answer(
        "broker-assets", QVariantMap{{"items", QVariantList{QVariantMap{{"currency", "USD"},
                                                                        {"maintMarginReq", "100"},
                                                                        {"capability", "Cash"}}}}}));
    EXPECT_EQ(target->assetCalls, 1);
    EXPECT_FALSE(target->error);
    const auto assets = work()->assetWork();
    ASSERT_TRUE(assets->ibAsset());
    EXPECT_EQ(assets->ibAsset()->accountType(), QStringLiteral("CASH"));
    EXPECT_EQ(assets->ibAsset()->decimal(QStringLiteral("maintainMarginReq")),
              qx::Decimal::fromString("100"));
    EXPECT_FALSE(assets->ibAsset()->keyValues().contains(QStringLiteral("capability")));
    EXPECT_EQ(assets->ibAsset()->accountSubType(), 1);
    ASSERT_EQ(assets->ibAvailableCashs().size(), 1);
    EXPECT_EQ(assets->currency(), QStringLiteral("USD"));

    // A failure of either call, or an answer that is no dictionary, is an error; the rest stays.
    struct Case {
        const char *name;
        qx::Value cash;
        std::optional<qx::Error> cashError;
        qx::Value asset;
        std::optional<qx::Error> assetError;
    };
    const QVariantMap margin{
        {"items", QVariantList{QVariantMap{{"currency", "HKD"}, {"capability", "Reg T Margin"}}}}};
    const Case cases[] = {
        {"cash fails", qx::Value(), kKindsServerError, margin, std::nullopt},
        {"asset fails", QVariantMap{}, std::nullopt, qx::Value(), kKindsServerError},
        {"asset is a list", QVariantMap{}, std::nullopt, QVariantList{}, std::nullopt},
        {"cash is a text", QStringLiteral("x"), std::nullopt, margin, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        ASSERT_TRUE(kindServices->answer("broker-cash", c.cash, c.cashError));
        ASSERT_TRUE(kindServices->answer("broker-assets", c.asset, c.assetError));
        EXPECT_TRUE(target->error.has_value());
        EXPECT_EQ(assets->ibAvailableCashs().size(), 1);
        ASSERT_TRUE(assets->ibAsset());
    }
    EXPECT_EQ(assets->ibAsset()->accountType(), QStringLiteral("MARGIN")); // from the cases that answered
}

TEST_F(AccountKindWorksTest, UnfundedBrokerAccountRetriesAFailedFirstFetch) {
    user->deposit = false;
    useAccountType(QStringLiteral("ibcash"));
    auto target = std::make_shared<KindRecorder>();
    auto request = std::make_shared<QXAssetsRequest>(target);
    core->fetchAssetsWithRequest(request);
    core->reloadAccountAssetsOfContext();
    delays.advance(200);
    ASSERT_TRUE(kindServices->answer("broker-cash", qx::Value(), kKindsServerError));
    ASSERT_TRUE(kindServices->answer("broker-assets", QVariantMap{{"currency", "USD"}}));
    EXPECT_EQ(target->error, kKindsServerError);

    core->reloadAccountAssetsOfContext(); // not answered yet: fetched again, not "no error" from nothing
    delays.advance(200);
    EXPECT_EQ(kindServices->count("broker-cash"), 1);
    ASSERT_TRUE(kindServices->answer("broker-cash", QVariantMap{}));
    ASSERT_TRUE(kindServices->answer("broker-assets", QVariantMap{{"currency", "USD"}}));
    EXPECT_FALSE(target->error);
    core->reloadAccountAssetsOfContext(); // now served from the cache
    delays.advance(200);
    EXPECT_TRUE(kindServices->calls.empty());
    EXPECT_FALSE(target->error);
}

TEST_F(AccountKindWorksTest, BrokerOrderListsComeFromTheBrokerService) {
    useAccountType(QStringLiteral("fd"));
    auto target = std::make_shared<KindRecorder>();
    auto completed = std::make_shared<QXCompletedOrderRequest>(target);
    core->fetchCompletedOrdersWithRequest(completed);
    ASSERT_EQ(kindServices->count("broker-orders", "3"), 1);
    ASSERT_TRUE(kindServices->answer("broker-orders",
                                     QVariantList{qx_accounts_test::orderJson("7", "AAPL", "Filled")}));
    ASSERT_EQ(target->orders.size(), 1);

    auto pending = std::make_shared<QXPendingOrderRequest>(target);
    core->fetchPendingOrdersWithRequest(pending);
    ASSERT_TRUE(kindServices->answer("broker-orders", qx::Value(), std::nullopt, "1")); // no items: none open
    EXPECT_FALSE(target->error);
    EXPECT_TRUE(target->orders.isEmpty());
    work()->fetchPendingOrdersOfContexts({});
    ASSERT_TRUE(kindServices->answer("broker-orders", QStringLiteral("x"), std::nullopt, "1"));
    EXPECT_TRUE(target->error.has_value());
}

TEST_F(AccountKindWorksTest, ReceivedPositionsTakeUSBriefPricesAndFuturesContracts) {
    auto target = std::make_shared<KindRecorder>();
    auto sec = std::make_shared<QXPositionRequest>(target, QStringLiteral("SEC"));
    auto fut = std::make_shared<QXPositionRequest>(target, QStringLiteral("FUT"));
    core->fetchPositionWithRequest(sec);
    core->fetchPositionWithRequest(fut);
    QVariantMap hk = qx_accounts_test::positionJson(3, "00700", 1).toMap();
    hk.insert("market", "HK");
    ASSERT_TRUE(kindServices->answer(
        "positions",
        QVariantMap{{"positions", QVariantList{qx_accounts_test::positionJson(1, "AAPL", 10), hk}}},
        std::nullopt, "SEC"));
    EXPECT_EQ(target->positionCalls, 2);                    // waits for the briefs
    ASSERT_EQ(kindServices->count("us-briefs", "AAPL"), 1); // only US stocks
    ASSERT_TRUE(kindServices->answer(
        "us-briefs",
        QVariantList{
            QVariantMap{{"symbol", "AAPL"}, {"market", "US"}, {"secType", "STK"}, {"latestPrice", "12.5"}}}));
    ASSERT_EQ(target->positions.size(), 2);
    EXPECT_EQ(target->positions[0]->latestPrice(), qx::Decimal::fromString("12.5"));
    EXPECT_EQ(target->positions[1]->latestPrice(), qx::Decimal::fromString("11")); // not a US stock

    QVariantMap future = qx_accounts_test::positionJson(5, "CLmain", 2).toMap();
    future.insert("secType", "FUT");
    future.insert("market", "NYMEX");
    ASSERT_TRUE(kindServices->answer("positions", QVariantMap{{"positions", QVariantList{future}}},
                                     std::nullopt, "FUT"));
    ASSERT_EQ(kindServices->count("futures-contracts", "CLmain"), 1);
    ASSERT_TRUE(kindServices->answer(
        "futures-contracts", QVariantList{QVariantMap{{"contractCode", "CLmain"}, {"exchangeId", "NYMEX"}}}));
    ASSERT_EQ(target->positions.size(), 1);
    ASSERT_TRUE(target->positions[0]->contractModel());
    EXPECT_EQ(target->positions[0]->contractModel()->contractCode(), QStringLiteral("CLmain"));

    // A failed enrichment still stores the positions, without the prices.
    core->reloadPositionsOfContext();
    ASSERT_TRUE(kindServices->answer(
        "positions", QVariantMap{{"positions", QVariantList{qx_accounts_test::positionJson(9, "MSFT", 1)}}},
        std::nullopt, "SEC"));
    ASSERT_TRUE(kindServices->answer("us-briefs", qx::Value(), kKindsServerError));
    const auto stored = core->positionsOfMode(1, QXAccountSegmentSEC);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0]->symbol(), QStringLiteral("MSFT"));
}

TEST_F(AccountKindWorksTest, ContractsOfPaperAndBrokerAccountsNeverGoToTheOmnibusService) {
    struct Case {
        QString accountType;
        const char *expectedCall;
    };
    const Case cases[] = {{"virtual", "paper-contracts"}, {"ibcash", "broker-contract"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.accountType.toStdString());
        auto security = QXSecurity::securityWithStock(std::make_shared<QXStockModel>(
            QStringLiteral("US"), QStringLiteral("AAPL"), QStringLiteral("STK")));
        auto contracts = core->accountWorkForContext(contextOfType(c.accountType))->contractWork();
        contracts->fetchBSContractsWithSecurities({security});
        delays.advance(QXTradingContractWork::kCoalesceMs);
        EXPECT_EQ(kindServices->count("contracts"), 0);
        EXPECT_EQ(kindServices->count(c.expectedCall), 1);
        ASSERT_TRUE(kindServices->answer(c.expectedCall, QVariantMap{{"responses", QVariantList{}}}));
        EXPECT_FALSE(contracts->isRequesting(security->identifier()));
    }
}

struct KindContractTarget : QXContractResponseDelegate {
    int calls = 0;
    std::shared_ptr<QXTradeContractDelegate> contract;
    std::optional<qx::Error> error;
    void contractOfContext(const QString &, const std::shared_ptr<QXTradeContractDelegate> &c,
                           const std::optional<qx::Error> &e, const QXContractRequest &, bool) override {
        ++calls, contract = c, error = e;
    }
};

TEST_F(AccountKindWorksTest, BrokerContractRequestsAreAnsweredWithTheBrokerContract) {
    useAccountType(QStringLiteral("ib_margin"));
    auto target = std::make_shared<KindContractTarget>();
    auto request = std::make_shared<QXContractRequest>(target);
    request->setSecurity(QXSecurity::securityWithStock(
        std::make_shared<QXStockModel>(QStringLiteral("US"), QStringLiteral("MSFT"), QStringLiteral("STK"))));
    core->fetchContractWithRequest(request);
    delays.advance(QXTradingContractWork::kCoalesceMs);
    ASSERT_EQ(kindServices->count("broker-contract"), 1);
    EXPECT_EQ(kindServices->count("contracts"), 0);
    ASSERT_TRUE(
        kindServices->answer("broker-contract", QVariantMap{{"symbol", "MSFT"}, {"currency", "USD"}}));
    ASSERT_EQ(target->calls, 1);
    EXPECT_FALSE(target->error);
    ASSERT_TRUE(std::dynamic_pointer_cast<QXIBContractModel>(target->contract));
    EXPECT_EQ(target->contract->contractCurrency(), std::optional<QString>(QStringLiteral("USD")));

    // A failure keeps the cached contract and says why; an answer that is no dictionary is one.
    const auto cached = target->contract;
    work()->contractWork()->fetchIBContractsWithSecurity(request->security());
    ASSERT_TRUE(kindServices->answer("broker-contract", QVariantList{}));
    EXPECT_TRUE(target->error.has_value());
    EXPECT_EQ(target->contract, cached);
}

TEST_F(AccountKindWorksTest, AMainFuturesContractFindsThePositionOfTheContractItRefersTo) {
    auto target = std::make_shared<KindRecorder>();
    auto fut = std::make_shared<QXPositionRequest>(target, QStringLiteral("FUT"));
    core->fetchPositionWithRequest(fut);
    QVariantMap held = qx_accounts_test::positionJson(5, "CL2512", 2).toMap();
    held.insert("secType", "FUT");
    ASSERT_TRUE(kindServices->answer("positions", QVariantMap{{"positions", QVariantList{held}}},
                                     std::nullopt, "FUT"));
    ASSERT_TRUE(kindServices->answer("futures-contracts", QVariantList{}));

    const auto security = [](const QString &symbol) {
        return QXSecurity::securityWithStock(
            std::make_shared<QXStockModel>(QStringLiteral("US"), symbol, QStringLiteral("FUT")));
    };
    auto main = security(QStringLiteral("CLmain"));
    main->future().setContractModel(JSONObject::modelFromJSON<QXFuturesContractModel>(
        QVariantMap{{"contractCode", "CLmain"}, {"isMain", true}}));
    main->future().setReferContractCode(QStringLiteral("CL2512"));
    struct Case {
        std::shared_ptr<QXSecurity> security;
        int found;
    };
    const Case cases[] = {
        {main, 1}, {security(QStringLiteral("CL2512")), 1}, {security(QStringLiteral("CL2601")), 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.security->symbol().toStdString());
        EXPECT_EQ(work()->positionWork()->positionsOfSecurities({c.security}).size(), c.found);
    }
}

TEST_F(AccountKindWorksTest, FetchedPendingOrdersTakeUSBriefPricesAndFuturesContracts) {
    auto target = std::make_shared<KindRecorder>();
    auto pending = std::make_shared<QXPendingOrderRequest>(target);
    core->fetchPendingOrdersWithRequest(pending);
    QVariantMap future = qx_accounts_test::orderJson("21", "CL2512").toMap();
    future.insert("secType", "FUT");
    future.insert("market", "NYMEX");
    ASSERT_TRUE(kindServices->answer(
        "orders", QVariantList{qx_accounts_test::orderJson("20", "AAPL"), future}, std::nullopt, "1"));
    EXPECT_EQ(target->orderCalls, 1); // waits for both steps
    ASSERT_TRUE(kindServices->answer(
        "us-briefs", QVariantList{QVariantMap{{"symbol", "AAPL"}, {"market", "US"}, {"latestPrice", "9.5"}}},
        std::nullopt, "AAPL"));
    EXPECT_EQ(target->orderCalls, 1);
    ASSERT_TRUE(kindServices->answer(
        "futures-contracts", QVariantList{QVariantMap{{"contractCode", "CL2512"}}}, std::nullopt, "CL2512"));
    ASSERT_EQ(target->orders.size(), 2);
    EXPECT_EQ(target->orders[0]->latestPrice(), qx::Decimal::fromString("9.5"));
    ASSERT_TRUE(target->orders[1]->contractModel());
    EXPECT_EQ(target->orders[1]->contractModel()->contractCode(), QStringLiteral("CL2512"));

    // Failed steps leave the values out; the list is stored all the same.
    work()->fetchPendingOrdersOfContexts({});
    ASSERT_TRUE(kindServices->answer("orders", QVariantList{qx_accounts_test::orderJson("22", "MSFT")}));
    ASSERT_TRUE(kindServices->answer("us-briefs", qx::Value(), kKindsServerError));
    ASSERT_EQ(target->orders.size(), 1);
    EXPECT_FALSE(target->error);
}

TEST_F(AccountKindWorksTest, AGreyMarketChangeRefetchesTheOmnibusContractsOfItsSecurities) {
    const auto security = QXSecurity::securityWithStock(
        std::make_shared<QXStockModel>(QStringLiteral("HK"), QStringLiteral("02899"), QStringLiteral("STK")));
    const auto id = security->identifier();
    const auto postChange = [&] {
        qx::NotificationCenter::defaultCenter().post(
            QStringLiteral("com.iquarn.notification.greyMarketStateChangedNotification"),
            QVariantList{QVariant::fromValue(security), QStringLiteral("not a security")});
        drainMain();
        delays.advance(QXTradingContractWork::kCoalesceMs);
    };
    auto omnibus = core->accountWorkForContext(contextOfType(QStringLiteral("bs_cash")))->contractWork();
    omnibus->contractOfSecurity(security);
    delays.advance(QXTradingContractWork::kCoalesceMs);
    ASSERT_TRUE(kindServices->answer(
        "contracts", QVariantMap{{"responses", QVariantList{QVariantMap{{"symbol", "02899"},
                                                                        {"uniqueSymbol", id},
                                                                        {"market", "HK"},
                                                                        {"secType", "STK"}}}}}));
    ASSERT_TRUE(omnibus->contractOfSecurity(security, false));

    postChange();
    EXPECT_FALSE(omnibus->contractOfSecurity(security, false)); // dropped ...
    EXPECT_EQ(kindServices->count("contracts"), 1);             // ... and fetched again
}

TEST_F(AccountKindWorksTest, ACombinationContractTradesItsStockLegsRatioPerContract) {
    const auto security = QXSecurity::securityWithStock(std::make_shared<QXStockModel>(
        QStringLiteral("US"), QStringLiteral("AAPLCOMBO"), QStringLiteral("STK")));
    const auto contracts = work()->contractWork();
    contracts->contractOfSecurity(security);
    delays.advance(QXTradingContractWork::kCoalesceMs);
    const QVariantList legs{
        QVariantMap{{"symbol", "AAPL"}, {"secType", "STK"}, {"ratio", "100"}, {"action", "BUY"}},
        QVariantMap{{"symbol", "AAPL"},
                    {"secType", "OPT"},
                    {"ratio", "1"},
                    {"action", "SELL"},
                    {"right", "CALL"},
                    {"strike", "150"},
                    {"expiry", "20250117"}}};
    ASSERT_TRUE(kindServices->answer(
        "contracts",
        QVariantMap{{"responses", QVariantList{QVariantMap{{"uniqueSymbol", security->identifier()},
                                                           {"symbol", "AAPLCOMBO"},
                                                           {"market", "US"},
                                                           {"secType", "MLEG"},
                                                           {"legs", legs}}}}}));
    const auto contract = contracts->contractOfSecurity(security, false);
    ASSERT_TRUE(contract);
    ASSERT_TRUE(contract->optionMultiplier());
    EXPECT_EQ(*contract->optionMultiplier(), qx::Number(100));
}

TEST_F(AccountKindWorksTest, PendingOrdersOfACategoryFiveInstitutionComeFromTheBaasService) {
    struct Case {
        qint64 category;
        bool master;
        const char *expected;
    };
    const Case cases[] = {{5, false, "baas-orders"}, {5, true, "mo-client-orders"}, {1, false, "orders"}};
    user->institutionLogin = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        auto institution = std::make_shared<QXInstitutionRecord>();
        institution->masterCategory = c.category;
        institution->moMaster = c.master;
        user->institutionWork = institution;
        useAccountType(QStringLiteral("bs"));
        const auto context =
            contextOfType(QStringLiteral("bs_") + QString::number(c.category) + (c.master ? "m" : ""));
        auto target = std::make_shared<KindRecorder>();
        auto pending = std::make_shared<QXPendingOrderRequest>(target);
        core->fetchPendingOrdersWithRequest(pending, context);
        EXPECT_EQ(kindServices->count(c.expected, "1"), 1);
        EXPECT_EQ(kindServices->calls.size(), 1u);
        // Their contracts come from the same service.
        kindServices->calls.clear();
        core->accountWorkForContext(context)->contractWork()->fetchBSContractsWithSecurities(
            {QXSecurity::securityWithStock(std::make_shared<QXStockModel>(
                QStringLiteral("US"), QStringLiteral("IBM"), QStringLiteral("STK")))});
        delays.advance(QXTradingContractWork::kCoalesceMs);
        EXPECT_EQ(kindServices->count(c.category == 5 ? "baas-contracts" : "contracts"), 1);
    }
}

} // namespace qx_account_kinds_test
