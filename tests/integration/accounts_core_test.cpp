// The account core against the sandbox: after sign-in it fills assets, positions and the
// pending, cancelled and filled order lists; orders placed through the trade engine show in
// them; an account switch moves the default context; a failing fetch keeps what was cached
// and reports the error.
#include "core/persistence/QXFileManager.h"
#include "core/security/QXSecurity.h"
#include "core/trading/QXOrderModel.h"
#include "core/trading/QXPortfolioPositionModel.h"
#include "core/trading/QXTradeContract.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXServiceProviders.h"
#include "platform/settings.h"
#include "http_test_support.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <httplib.h>

#include <QTemporaryDir>

using qx::test::SandboxTest;

namespace {

using namespace std::chrono_literals;

using qx::test::SignedInApplication;
using qx::test::SignedInUser;

class NoReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

// The engines, with the sandbox's server-error switch on the calls a test breaks.
class BreakableServices : public QXAccountEngineServices {
public:
    QSet<QString> broken;

protected:
    void prepare(QXBaseRequestEngine &engine, const QString &call) override {
        if (broken.contains(call)) engine.appendQuery({{QStringLiteral("_sandbox_status"), 503}});
    }
};

struct Views : QXPositionResponseDelegate,
               QXPendingOrderResponseDelegate,
               QXCancelledOrdersResponseDelegate,
               QXCompletedOrdersResponseDelegate,
               QXAssetsResponse {
    QXPositionList positions;
    QXOrderList pending, cancelled, completed;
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
    void cancelledOrdersOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                                  const std::optional<qx::Error> &,
                                  const std::shared_ptr<QXCancelledOrderRequest> &, bool) override {
        cancelled = o;
    }
    void completedOrdersOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                                  const std::optional<qx::Error> &,
                                  const std::shared_ptr<QXCompletedOrderRequest> &, bool) override {
        completed = o;
    }
    void assetsDidUpdatedOf(const std::shared_ptr<QXAccountContext> &,
                            const std::optional<qx::Error> &e) override {
        ++assetReports, assetError = e;
    }

    static bool has(const QXOrderList &orders, const QString &id) {
        for (const auto &o : orders)
            if (o->orderId() == id) return true;
        return false;
    }
};

class AccountsCoreTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        ASSERT_TRUE(qx::Settings::shared().loadOverlay(sandbox().info().settingsFile));
        QXFileManager::setCacheRoot(m_dir.path());
        QXDomains::setShared(QXDomains::create());
        ASSERT_TRUE(qx::test::waitUntil([] { return QXDomains::shared()->isDomainsReady(); }));
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        m_accountIdHook =
            QXServiceProviders::currentAccountID().override([] { return QStringLiteral("1000001"); });
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        ASSERT_TRUE(client.Post("/_sandbox/trade/reset", "", "application/json"));
        ASSERT_TRUE(client.Post("/_sandbox/accounts/reset", "", "application/json"));

        m_user->openType = 1;
        m_user->deposit = true;
        m_user->tradeAccount = QStringLiteral("bs_cash");
        m_user->accountId = QStringLiteral("1000001");
        m_user->customerId = 100;
        QXAccountUserInfo::setCurrent(m_user);
        QXAccountServices::setShared(m_services);
        m_pushConnectedHook = QXAccountHooks::pushConnected().override([] { return false; });
        m_displayCurrencyHook =
            QXAccountHooks::displayCurrency().override([] { return QStringLiteral("USD"); });
        QXAccountCore::setEnvironment(QXAccountCore::Environment{[] { return nullptr; }, {}});
        m_application = QXApplication::create(std::make_unique<NoReachability>());
        QXApplication::setSharedApplication(m_application);
        m_application->setNeedAccountRelatedRequest(true);
        m_core = QXAccountCore::accountCoreOfUserCore(
            m_application->activateUserCoreWithUUID(QStringLiteral("10001")));
    }

    void TearDown() override {
        m_core.reset();
        QXApplication::setSharedApplication(nullptr);
        m_application.reset();
        QXAccountCore::setEnvironment(std::nullopt);
        m_displayCurrencyHook.release();
        m_pushConnectedHook.release();
        QXAccountServices::setShared(nullptr);
        QXAccountUserInfo::setCurrent(nullptr);
        m_accountIdHook.release();
        QXHTTPProviders::setApplication(nullptr);
        QXDomains::setShared(nullptr);
        QXFileManager::setCacheRoot(QString());
        SandboxTest::TearDown();
    }

    // Files every request of the views with the core.
    void file(const std::shared_ptr<QXAccountContext> &context = nullptr) {
        m_positions = std::make_shared<QXPositionRequest>(m_views, QStringLiteral("ALL"));
        m_pending = std::make_shared<QXPendingOrderRequest>(m_views);
        m_cancelled = std::make_shared<QXCancelledOrderRequest>(m_views);
        m_completed = std::make_shared<QXCompletedOrderRequest>(m_views);
        m_assets = std::make_shared<QXAssetsRequest>(m_views);
        m_core->fetchPositionWithRequest(m_positions, context);
        m_core->fetchPendingOrdersWithRequest(m_pending, context);
        m_core->fetchCancelldOrdersWithRequest(m_cancelled, context);
        m_core->fetchCompletedOrdersWithRequest(m_completed, context);
        m_core->fetchAssetsWithRequest(m_assets, context);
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

    QString place(const char *symbol, const char *action, const char *type, qint64 quantity,
                  const qx::Value &limit = {}) {
        qx::ValueMap o{{QStringLiteral("account_id"), QStringLiteral("1000001")},
                       {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
                       {QStringLiteral("action"), QString::fromLatin1(action)},
                       {QStringLiteral("order_type"), QString::fromLatin1(type)},
                       {QStringLiteral("total_quantity"), quantity}};
        if (limit.isValid()) o.insert(QStringLiteral("limit_price"), limit);
        return run(QXOminibusTradeEngine::placeOrderWithParams(o))
            .toMap()
            .value(QStringLiteral("id"))
            .toString();
    }

    qx::Value run(const std::shared_ptr<QXBaseRequestEngine> &engine) {
        bool done = false;
        qx::Value result;
        engine->execute([&](const qx::Value &answer, const std::optional<qx::Error> &error) {
            done = true;
            EXPECT_FALSE(error) << error->message.toStdString();
            result = answer;
        });
        EXPECT_TRUE(qx::test::waitUntil([&] { return done; }, 15s));
        return result;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<QXAccountUserRecord> m_user = std::make_shared<QXAccountUserRecord>();
    std::shared_ptr<BreakableServices> m_services = std::make_shared<BreakableServices>();
    std::shared_ptr<QXApplication> m_application;
    std::shared_ptr<QXAccountCore> m_core;
    std::shared_ptr<Views> m_views = std::make_shared<Views>();
    std::shared_ptr<QXPositionRequest> m_positions;
    std::shared_ptr<QXPendingOrderRequest> m_pending;
    std::shared_ptr<QXCancelledOrderRequest> m_cancelled;
    std::shared_ptr<QXCompletedOrderRequest> m_completed;
    std::shared_ptr<QXAssetsRequest> m_assets;
    double m_serverTime = 0;
    QXHookOverride m_accountIdHook, m_pushConnectedHook, m_displayCurrencyHook; // ended in TearDown
};

} // namespace

TEST_F(AccountsCoreTest, FillsTheAccountAndFollowsOrdersPlacedThroughTheTradeEngine) {
    // Crypto trades around the clock, so these orders behave the same whenever the test runs.
    const QString resting = place("ETH", "BUY", "LMT", 2, 100);
    const QString withdrawn = place("ETH", "BUY", "LMT", 1, 90);
    run(QXOminibusTradeEngine::tradeCancelOrderWithId(withdrawn, QStringLiteral("1000001")));
    const QString earlier = place("BTC", "BUY", "MKT", 1);
    ASSERT_FALSE(resting.isEmpty());

    const QXHookOverride serverTime = QXAccountHooks::serverTime().override([this] { return m_serverTime; });
    file();
    ASSERT_TRUE(pollUntil([&] {
        return !m_views->positions.isEmpty() && Views::has(m_views->pending, resting) &&
               Views::has(m_views->cancelled, withdrawn) && Views::has(m_views->completed, earlier) &&
               m_core->assetOfSegment(QXAccountSegmentSEC);
    }));
    EXPECT_TRUE(holds(QStringLiteral("BTC")));
    EXPECT_FALSE(m_views->positionError);
    EXPECT_FALSE(m_views->assetError);
    ASSERT_TRUE(m_core->aggregatedAssetOfContext());
    EXPECT_EQ(m_core->displayAssetCurrencyOfContext(), QStringLiteral("USD"));
    const auto cashBefore = m_core->assetOfSegment(QXAccountSegmentSEC)->cashBalance();
    ASSERT_TRUE(cashBefore);

    // A new resting order shows among the pending ones; a filled one in positions and assets.
    const QString next = place("ETH", "BUY", "LMT", 1, 95);
    ASSERT_TRUE(pollUntil([&] { return Views::has(m_views->pending, next); }));
    EXPECT_FALSE(holds(QStringLiteral("ETH")));
    const QString bought = place("ETH", "BUY", "MKT", 1);
    ASSERT_FALSE(bought.isEmpty());
    ASSERT_TRUE(pollUntil([&] {
        const auto sec = m_core->assetOfSegment(QXAccountSegmentSEC);
        return holds(QStringLiteral("ETH")) && Views::has(m_views->completed, bought) && sec &&
               sec->cashBalance() && *sec->cashBalance() < *cashBefore;
    }));
}

TEST_F(AccountsCoreTest, SwitchingTheAccountServesTheNewAccountsData) {
    const QXHookOverride serverTime = QXAccountHooks::serverTime().override([this] { return m_serverTime; });
    file();
    ASSERT_TRUE(pollUntil([&] { return m_core->assetOfSegment(QXAccountSegmentSEC) != nullptr; }));

    // The sandbox lists a dead host first for the account gateway: the first call moves the
    // client to the live one.
    bool primed = false;
    m_services->fetchUserAccountStatusInfo(
        [&](const qx::Value &, const std::optional<qx::Error> &) { primed = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return primed; }, 15s));

    std::optional<std::optional<qx::Error>> result;
    m_core->switchAccountWithAccountType(QStringLiteral("bs_margin"), QStringLiteral("1000002"), 100,
                                         nullptr, [&](const std::optional<qx::Error> &e) { result = e; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return result.has_value(); }, 15s));
    ASSERT_FALSE(*result) << (*result)->message.toStdString();
    EXPECT_EQ(m_core->defaultContext()->specifyAccountIdentifier(),
              QStringLiteral("bs_margin_0_100_1000002"));
    EXPECT_EQ(m_user->accountID(), QStringLiteral("1000002"));
    ASSERT_TRUE(pollUntil([&] {
        const auto sec = m_core->assetOfSegment(QXAccountSegmentSEC);
        return sec && sec->value(QStringLiteral("accountId")).toString() == QLatin1String("1000002");
    }));

    // A switch the gateway refuses leaves the account as it was.
    result.reset();
    m_core->switchAccountWithAccountType(QStringLiteral("bs_cash"), QStringLiteral("U9"), 100, nullptr,
                                         [&](const std::optional<qx::Error> &e) { result = e; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return result.has_value(); }, 15s));
    EXPECT_TRUE(*result);
    EXPECT_EQ(m_core->defaultContext()->specifyAccountIdentifier(),
              QStringLiteral("bs_margin_0_100_1000002"));
}

TEST_F(AccountsCoreTest, AFailingFetchKeepsTheCachedDataAndReportsTheError) {
    const QXHookOverride serverTime = QXAccountHooks::serverTime().override([this] { return m_serverTime; });
    const QString resting = place("ETH", "BUY", "LMT", 2, 100);
    file();
    ASSERT_TRUE(pollUntil([&] {
        return !m_views->positions.isEmpty() && Views::has(m_views->pending, resting) &&
               m_core->assetOfSegment(QXAccountSegmentSEC);
    }));
    const auto positions = m_views->positions;
    const auto asset = m_core->assetOfSegment(QXAccountSegmentSEC);

    m_services->broken = {QStringLiteral("positions"), QStringLiteral("orders"), QStringLiteral("assets")};
    ASSERT_TRUE(
        pollUntil([&] { return m_views->positionError && m_views->orderError && m_views->assetError; }));
    EXPECT_EQ(m_views->positions.size(), positions.size());
    EXPECT_TRUE(Views::has(m_views->pending, resting));
    EXPECT_EQ(m_core->assetOfSegment(QXAccountSegmentSEC), asset);
    EXPECT_EQ(m_core->positionsOfMode(1, QXAccountSegmentDIGI).size() +
                      m_core->positionsOfMode(1, QXAccountSegmentSEC).size() >
                  0,
              true);

    // Once the service answers again the errors clear.
    m_services->broken.clear();
    ASSERT_TRUE(
        pollUntil([&] { return !m_views->positionError && !m_views->orderError && !m_views->assetError; }));
}

namespace {

struct ContractViews : QXContractResponseDelegate {
    QMap<QString, std::pair<std::shared_ptr<QXTradeContractDelegate>, std::optional<qx::Error>>> answers;
    void contractOfContext(const QString &, const std::shared_ptr<QXTradeContractDelegate> &contract,
                           const std::optional<qx::Error> &error, const QXContractRequest &request,
                           bool) override {
        answers.insert(request.security()->symbol(), {contract, error});
    }
};

} // namespace

TEST_F(AccountsCoreTest, TradingContractsOfSeveralSecuritiesArriveTogether) {
    auto views = std::make_shared<ContractViews>();
    std::vector<std::shared_ptr<QXContractRequest>> requests;
    for (const char *symbol : {"AAPL", "TSLA", "NOPE"}) {
        auto request = std::make_shared<QXContractRequest>(views);
        request->setSecurity(QXSecurity::securityWithStock(std::make_shared<QXStockModel>(
            QStringLiteral("US"), QString::fromLatin1(symbol), QStringLiteral("STK"))));
        requests.push_back(request);
        m_core->fetchContractWithRequest(request);
    }
    ASSERT_TRUE(qx::test::waitUntil([&] { return views->answers.size() == 3; }, 15s));
    EXPECT_TRUE(views->answers.value(QStringLiteral("AAPL")).first);
    EXPECT_FALSE(views->answers.value(QStringLiteral("AAPL")).second);
    EXPECT_TRUE(views->answers.value(QStringLiteral("TSLA")).first);
    ASSERT_TRUE(views->answers.value(QStringLiteral("NOPE")).second); // the service knows no contract of it
    EXPECT_EQ(views->answers.value(QStringLiteral("NOPE")).second->code, -1);
    EXPECT_TRUE(m_core->contractOfSecurity(requests[0]->security()));
}
