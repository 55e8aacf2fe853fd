// The account core fed by the push manager against the sandbox: with the core's polling held
// still, an order placed through the trade engine and then filled reaches the core's pending
// order list and the positions through the order-status push, and the cash the fill spent
// through the asset push.
#include "core/persistence/QXFileManager.h"
#include "core/trading/QXOrderModel.h"
#include "core/trading/QXPortfolioPositionModel.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTTopics.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXServiceProviders.h"
#include "platform/settings.h"
#include "http_test_support.h"
#include "support/push_manager.h"
#include "support/sandbox_push.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

namespace push_account_e2e_test {

using namespace std::chrono_literals;

using qx::test::SignedInApplication;
using qx::test::SignedInUser;

class NoReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

// The engines, counting the calls the core sends ("orders", "positions", ...).
class CountingServices : public QXAccountEngineServices {
public:
    QMap<QString, int> calls;

protected:
    void prepare(QXBaseRequestEngine &, const QString &call) override { ++calls[call]; }
};

struct Views : QXPositionResponseDelegate, QXPendingOrderResponseDelegate {
    QXPositionList positions;
    QXOrderList pending;

    void positionOfContext(const std::shared_ptr<QXAccountContext> &, const QXPositionList &p,
                           const std::optional<qx::Error> &, const std::shared_ptr<QXPositionRequest> &,
                           bool) override {
        positions = p;
    }
    void pendingOrderOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                               const std::optional<qx::Error> &,
                               const std::shared_ptr<QXPendingOrderRequest> &, bool) override {
        pending = o;
    }

    static bool has(const QXOrderList &orders, const QString &id) {
        for (const auto &o : orders)
            if (o->orderId() == id) return true;
        return false;
    }
};

class PushAccountTest : public qx::test::SandboxTest {
protected:
    // The process's one push manager, as the program has one for its life.
    static std::shared_ptr<MQTTManager> manager() {
        return qx::test::sharedPushManager();
    }

    void SetUp() override {
        SandboxTest::SetUp();
        // The overlay names the sandbox's hosts and its broker's addresses and certificates.
        ASSERT_TRUE(qx::Settings::shared().loadOverlay(sandbox().info().settingsFile));
        ASSERT_FALSE(qx::Settings::shared().string("push.brokerAddress.push").isEmpty());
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
        m_pushConnectedHook = QXAccountHooks::pushConnected().override([] { return true; });
        m_displayCurrencyHook =
            QXAccountHooks::displayCurrency().override([] { return QStringLiteral("USD"); });
        m_serverTimeHook = QXAccountHooks::serverTime().override([this] { return m_serverTime; });
        // The core hears the suite's push manager; no tick is registered, so it polls only when
        // the test calls its tick.
        MQTTManager *push = manager().get();
        QXAccountCore::setEnvironment(QXAccountCore::Environment{[push] { return push; }, {}});
        m_application = QXApplication::create(std::make_unique<NoReachability>());
        QXApplication::setSharedApplication(m_application);
        m_application->setNeedAccountRelatedRequest(true);
        m_core = QXAccountCore::accountCoreOfUserCore(
            m_application->activateUserCoreWithUUID(QStringLiteral("10001")));
        ASSERT_TRUE(m_core);
    }

    void TearDown() override {
        m_core.reset();
        // The push manager is the process's: what this suite followed is released for the next.
        manager()->defaultMQ()->unsubscribeWithCreator(QXMQTTTopics::asset());
        manager()->defaultMQ()->unsubscribeWithCreator(QXMQTTTopics::orderStatus());
        manager()->checkPortfolioUnifyPushSubscriptionOf({});
        QXApplication::setSharedApplication(nullptr);
        m_application.reset();
        QXAccountCore::setEnvironment(std::nullopt);
        m_serverTimeHook.release();
        m_displayCurrencyHook.release();
        m_pushConnectedHook.release();
        QXAccountServices::setShared(nullptr);
        QXAccountUserInfo::setCurrent(nullptr);
        m_accountIdHook.release();
        QXHTTPProviders::setApplication(nullptr);
        QXDomains::setShared(nullptr);
        QXFileManager::setCacheRoot(QString());
        for (const char *key : {"push.brokerAddress.gateway", "push.brokerAddress.push",
                                "push.brokerAddress.cryptoPush", "push.caFile", "push.certificateDirectory"})
            qx::Settings::shared().set(key, QString());
        SandboxTest::TearDown();
    }

    // Signs the sandbox's test user in and connects the push manager with its id and token,
    // following the account topics; returns once the broker has those subscriptions.
    void connectPush() {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto signin = client.Post(
            "/_sandbox/signin", R"({"account": "realtime", "password": "sandbox-password"})", "application/json");
        ASSERT_TRUE(signin && signin->status == 200);
        const auto data = nlohmann::json::parse(signin->body)["data"];
        const auto push = manager();
        push->connectWithUuid(QString::fromStdString(data["uuid"].get<std::string>()),
                              QString::fromStdString(data["access_token"].get<std::string>()));
        ASSERT_TRUE(qx::test::waitUntil([&] { return push->defaultMQ()->isCurrentClientConnected(); }, 45s));
        push->defaultMQ()->subscribeWithCreator(QXMQTTTopics::asset());
        push->defaultMQ()->subscribeWithCreator(QXMQTTTopics::orderStatus());
        // The sandbox follows quote topics only: one subscribed after the account topics on the
        // same connection tells when those are in place.
        const auto marker = QXMQTTTopics::quoteDetailWithSymbols({QStringLiteral("AAPL")});
        push->defaultMQ()->subscribeWithCreator(marker);
        ASSERT_TRUE(qx::test::waitUntil(
            [&] {
                const auto topics = qx::test::followedPushTopics(sandbox().info().httpPort);
                return topics && !topics->empty();
            },
            10s));
        push->defaultMQ()->unsubscribeWithCreator(marker);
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

    QString place(const char *type, const qx::Value &limit = {}) {
        qx::ValueMap o{{QStringLiteral("account_id"), QStringLiteral("1000001")},
                       {QStringLiteral("symbol"), QStringLiteral("ETH")},
                       {QStringLiteral("action"), QStringLiteral("BUY")},
                       {QStringLiteral("order_type"), QString::fromLatin1(type)},
                       {QStringLiteral("total_quantity"), 1}};
        if (limit.isValid()) o.insert(QStringLiteral("limit_price"), limit);
        return run(QXOminibusTradeEngine::placeOrderWithParams(o)).toMap().value(QStringLiteral("id")).toString();
    }

    QTemporaryDir m_dir;
    std::shared_ptr<QXAccountUserRecord> m_user = std::make_shared<QXAccountUserRecord>();
    std::shared_ptr<CountingServices> m_services = std::make_shared<CountingServices>();
    std::shared_ptr<QXApplication> m_application;
    std::shared_ptr<QXAccountCore> m_core;
    std::shared_ptr<Views> m_views = std::make_shared<Views>();
    double m_serverTime = 0;
    // Ended in TearDown.
    QXHookOverride m_accountIdHook, m_pushConnectedHook, m_displayCurrencyHook, m_serverTimeHook;
};

TEST_F(PushAccountTest, AFilledOrderReachesThePendingOrdersAndAssetsThroughThePush) {
    connectPush();
    if (HasFatalFailure()) return;

    // The first load polls; crypto trades around the clock, so the orders behave the same
    // whenever the test runs.
    auto positions = std::make_shared<QXPositionRequest>(m_views, QStringLiteral("ALL"));
    auto pending = std::make_shared<QXPendingOrderRequest>(m_views);
    m_core->fetchPositionWithRequest(positions);
    m_core->fetchPendingOrdersWithRequest(pending);
    ASSERT_TRUE(pollUntil([&] { return !m_views->positions.isEmpty() && m_core->assetOfSegment(QXAccountSegmentSEC); }));
    ASSERT_TRUE(m_core->assetOfSegment(QXAccountSegmentSEC)->cashBalance());
    const auto cashBefore = *m_core->assetOfSegment(QXAccountSegmentSEC)->cashBalance();
    const auto holdsEth = [&] {
        for (const auto &p : m_core->allSegmentPositionsOfMode(1))
            if (p->symbol() == QStringLiteral("ETH")) return true;
        return false;
    };
    ASSERT_FALSE(holdsEth());
    // Showing positions of the omnibus account follows its portfolio snapshots as well.
    ASSERT_TRUE(qx::test::waitUntil([&] { return manager()->portfolioUnifyPushTopics().contains(1000001); }, 10s));
    const std::string portfolio = manager()->portfolioUnifyPushTopics().value(1000001).toStdString();
    EXPECT_TRUE(
        qx::test::waitUntil([&] { return qx::test::isPushTopicFollowed(sandbox().info().httpPort, portfolio); }, 10s));

    // From here on the core's tick never runs: whatever changes came through the push (the
    // order-status push makes the core fetch the pending orders again).
    const int ordersBefore = m_services->calls.value(QStringLiteral("orders"));
    const QString resting = place("LMT", 100);
    ASSERT_FALSE(resting.isEmpty());
    ASSERT_TRUE(qx::test::waitUntil([&] { return Views::has(m_views->pending, resting); }, 10s));
    // A last polled fetch still under way may have brought the order first; the push's fetch
    // follows all the same.
    EXPECT_TRUE(qx::test::waitUntil(
        [&] { return m_services->calls.value(QStringLiteral("orders")) > ordersBefore; }, 10s));

    // The resting order made marketable fills at once and leaves the pending list.
    qx::ValueMap change{{QStringLiteral("id"), resting},
                        {QStringLiteral("account_id"), QStringLiteral("1000001")},
                        {QStringLiteral("limit_price"), 10000}};
    EXPECT_EQ(run(QXOminibusTradeEngine::tradeOrderModifyWithParams(change)).toMap().value(QStringLiteral("status")).toString(),
              QStringLiteral("Filled"));
    ASSERT_TRUE(qx::test::waitUntil([&] { return !Views::has(m_views->pending, resting); }, 10s));
    // The order-status push of the fill says it moved the positions: the core fetches them again.
    EXPECT_TRUE(qx::test::waitUntil(holdsEth, 10s));
    // The asset push carries the cash the fill spent.
    EXPECT_TRUE(qx::test::waitUntil(
        [&] {
            const auto sec = m_core->assetOfSegment(QXAccountSegmentSEC);
            return sec && sec->cashBalance() && *sec->cashBalance() < cashBefore;
        },
        10s));
}

} // namespace push_account_e2e_test
