// The account core against the sandbox for each account kind: after sign-in it fills the
// assets, positions and pending orders of a broker-routed account from the broker-linked
// service and those of a paper account from the paper-trading service.
#include "core/trading/QXOrderModel.h"
#include "core/trading/QXPortfolioPositionModel.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/accounts/QXAccountWork.h"
#include "data/loop/QXApplication.h"
#include "http_test_support.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXServiceProviders.h"
#include "net/services/QXStockTradeEngine.h"
#include "net/services/QXTradeServiceHooks.h"
#include "net/services/QXVirtualTradeEngine.h"
#include "support/wait.h"

#include <httplib.h>

namespace qx_account_kinds_works_it {

using namespace std::chrono_literals;

class KindsNoReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

struct KindViews : QXPositionResponseDelegate, QXPendingOrderResponseDelegate, QXAssetsResponse {
    QXPositionList positions;
    QXOrderList pending;
    std::optional<qx::Error> positionError, orderError, assetError;
    int assetReports = 0;

    void positionOfContext(const std::shared_ptr<QXAccountContext> &, const QXPositionList &p,
                           const std::optional<qx::Error> &e, const std::shared_ptr<QXPositionRequest> &,
                           bool) override {
        positions = p, positionError = e;
    }
    void pendingOrderOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                               const std::optional<qx::Error> &e,
                               const std::shared_ptr<QXPendingOrderRequest> &, bool) override {
        pending = o, orderError = e;
    }
    void assetsDidUpdatedOf(const std::shared_ptr<QXAccountContext> &,
                            const std::optional<qx::Error> &e) override {
        ++assetReports, assetError = e;
    }
    bool pendingHas(const QString &id) const {
        for (const auto &o : pending)
            if (o->orderId() == id) return true;
        return false;
    }
};

class AccountKindsWorksTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<qx::test::SignedInApplication>());
        installTradeServiceHooks();
        m_accountIdHook =
            QXServiceProviders::currentAccountID().override([] { return QStringLiteral("1000001"); });
        m_paperCodeHook = QXVirtualTradeEngine::currentTradeVirtualAccountCode().override(
            [] { return QStringLiteral("4000001"); });
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        ASSERT_TRUE(client.Post("/_sandbox/trade/reset", "", "application/json"));
        ASSERT_TRUE(client.Post("/_sandbox/accounts/reset", "", "application/json"));

        m_user->openType = 1;
        m_user->deposit = true;
        m_user->customerId = 100;
        QXAccountUserInfo::setCurrent(m_user);
        QXAccountServices::setShared(std::make_shared<QXAccountEngineServices>());
        m_pushConnectedHook = QXAccountHooks::pushConnected().override([] { return false; });
        m_displayCurrencyHook =
            QXAccountHooks::displayCurrency().override([] { return QStringLiteral("USD"); });
        m_serverTimeHook = QXAccountHooks::serverTime().override([this] { return m_serverTime; });
        QXAccountCore::setEnvironment(QXAccountCore::Environment{[] { return nullptr; }, {}});
    }

    void TearDown() override {
        m_core.reset();
        QXApplication::setSharedApplication(nullptr);
        m_application.reset();
        QXAccountCore::setEnvironment(std::nullopt);
        m_serverTimeHook.release();
        m_displayCurrencyHook.release();
        m_pushConnectedHook.release();
        QXAccountServices::setShared(nullptr);
        QXAccountUserInfo::setCurrent(nullptr);
        m_paperCodeHook.release();
        m_accountIdHook.release();
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    // Signs the user in with that current account and files the views' requests.
    void signInWith(const QString &accountType, const QString &accountId) {
        m_user->tradeAccount = accountType;
        m_user->accountId = accountId;
        m_application = QXApplication::create(std::make_unique<KindsNoReachability>());
        QXApplication::setSharedApplication(m_application);
        m_application->setNeedAccountRelatedRequest(true);
        m_core = QXAccountCore::accountCoreOfUserCore(
            m_application->activateUserCoreWithUUID(QStringLiteral("10001")));
        m_positions = std::make_shared<QXPositionRequest>(m_views, QStringLiteral("ALL"));
        m_pending = std::make_shared<QXPendingOrderRequest>(m_views);
        m_assets = std::make_shared<QXAssetsRequest>(m_views);
        m_core->fetchPositionWithRequest(m_positions);
        m_core->fetchPendingOrdersWithRequest(m_pending);
        m_core->fetchAssetsWithRequest(m_assets);
    }

    // Every segment's positions as the core holds them.
    bool holds(const QString &symbol) const {
        for (const auto &p : m_core->allSegmentPositionsOfMode(1))
            if (p->symbol() == symbol) return true;
        return false;
    }

    // Runs the core's polling tick once a (pretended) minute until the condition holds.
    bool pollUntil(const std::function<bool()> &condition) {
        return qx::test::waitUntil(
            [&] {
                if (condition()) return true;
                m_serverTime += 60'000;
                m_core->timestampUpdatedAction();
                return false;
            },
            20s);
    }

    std::shared_ptr<QXAccountUserRecord> m_user = std::make_shared<QXAccountUserRecord>();
    std::shared_ptr<QXApplication> m_application;
    std::shared_ptr<QXAccountCore> m_core;
    std::shared_ptr<KindViews> m_views = std::make_shared<KindViews>();
    std::shared_ptr<QXPositionRequest> m_positions;
    std::shared_ptr<QXPendingOrderRequest> m_pending;
    std::shared_ptr<QXAssetsRequest> m_assets;
    double m_serverTime = 1'700'000'000'000.0;
    QXHookOverride m_accountIdHook, m_paperCodeHook, m_pushConnectedHook, m_displayCurrencyHook,
        m_serverTimeHook; // ended in TearDown
};

// A resting crypto limit order (crypto trades around the clock).
qx::ValueMap kindsRestingOrder(const char *accountId = nullptr) {
    qx::ValueMap order{{QStringLiteral("symbol"), QStringLiteral("ETH")},
                       {QStringLiteral("action"), QStringLiteral("BUY")},
                       {QStringLiteral("order_type"), QStringLiteral("LMT")},
                       {QStringLiteral("total_quantity"), 2},
                       {QStringLiteral("limit_price"), 100}};
    if (accountId) order.insert(QStringLiteral("account_id"), QString::fromLatin1(accountId));
    return order;
}

TEST_F(AccountKindsWorksTest, BrokerRoutedAccountIsFilledFromTheBrokerLinkedService) {
    auto placed = run(QXStockTradeEngine::placeOrderWithParams(kindsRestingOrder()));
    ASSERT_FALSE(placed->error) << placed->error->message.toStdString();
    const QString id = placed->result.toMap().value(QStringLiteral("orderId")).toString();
    ASSERT_FALSE(id.isEmpty());

    signInWith(QStringLiteral("ib_margin"), QStringLiteral("2000001"));
    const auto assets = m_core->activeWork()->assetWork();
    ASSERT_TRUE(pollUntil([&] {
        return holds(QStringLiteral("MSFT")) && m_views->pendingHas(id) && assets->ibAsset() &&
               !assets->ibAvailableCashs().isEmpty();
    }));
    EXPECT_FALSE(m_views->positionError);
    EXPECT_FALSE(m_views->orderError);
    EXPECT_FALSE(m_views->assetError);
    EXPECT_EQ(assets->ibAsset()->value(QStringLiteral("accountId")).toString(), QStringLiteral("2000001"));
    EXPECT_EQ(assets->currency(), QStringLiteral("USD"));
    // Everything of the account is reported as securities.
    EXPECT_TRUE(m_core->positionsOfMode(1, QXAccountSegmentFUT).isEmpty());
}

TEST_F(AccountKindsWorksTest, PaperAccountIsFilledFromThePaperTradingService) {
    const QXOminibusTradeEngine::Maker paper = &QXVirtualTradeEngine::make;
    auto resting = run(QXOminibusTradeEngine::placeOrderWithParams(kindsRestingOrder("4000001"), paper));
    ASSERT_FALSE(resting->error) << resting->error->message.toStdString();
    qx::ValueMap market{{QStringLiteral("account_id"), QStringLiteral("4000001")},
                        {QStringLiteral("symbol"), QStringLiteral("BTC")},
                        {QStringLiteral("action"), QStringLiteral("BUY")},
                        {QStringLiteral("order_type"), QStringLiteral("MKT")},
                        {QStringLiteral("total_quantity"), 1}};
    auto bought = run(QXOminibusTradeEngine::placeOrderWithParams(market, paper));
    ASSERT_FALSE(bought->error) << bought->error->message.toStdString();
    const QString id = resting->result.toMap().value(QStringLiteral("id")).toString();
    ASSERT_FALSE(id.isEmpty());

    signInWith(QStringLiteral("virtual"), QStringLiteral("4000001"));
    ASSERT_TRUE(pollUntil([&] {
        return holds(QStringLiteral("BTC")) && m_views->pendingHas(id) &&
               m_core->assetOfSegment(QXAccountSegmentSEC);
    }));
    EXPECT_FALSE(m_views->positionError);
    EXPECT_FALSE(m_views->orderError);
    EXPECT_FALSE(m_views->assetError);
    EXPECT_EQ(m_core->assetOfSegment(QXAccountSegmentSEC)->value(QStringLiteral("accountId")).toString(),
              QStringLiteral("4000001"));
}

} // namespace qx_account_kinds_works_it
