// The account core's institution side and holdings against the sandbox: after sign-in an
// institution switch moves the default context to a member account and then to a group, and
// the core fills that account's assets, positions and today's trade summaries and answers the
// exercise list; a position opened by a fill has its quote topic followed by the push broker.
#include "core/persistence/QXFileManager.h"
#include "core/security/QXSecurity.h"
#include "core/trading/QXOrderModel.h"
#include "core/trading/QXPortfolioPositionModel.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountSideServices.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTTopic.h"
#include "net/push/QXMQTTTopics.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXServiceProviders.h"
#include "platform/settings.h"
#include "http_test_support.h"
#include "support/push_manager.h"
#include "support/sandbox_fixture.h"
#include "support/sandbox_push.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>

namespace account_institution_test {

using namespace std::chrono_literals;

class NoReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

struct Views : QXPositionResponseDelegate, QXAssetsResponse, QXTradeSummaryResponse, QXOptionExerciseListResponse {
    QXPositionList positions;
    std::optional<qx::Error> assetError;
    QMap<QString, qx::Value> summaries;
    std::optional<QVariantList> exerciseList;
    bool exerciseAnswered = false;

    void positionOfContext(const std::shared_ptr<QXAccountContext> &, const QXPositionList &p,
                           const std::optional<qx::Error> &, const std::shared_ptr<QXPositionRequest> &,
                           bool) override {
        positions = p;
    }
    void assetsDidUpdatedOf(const std::shared_ptr<QXAccountContext> &, const std::optional<qx::Error> &e) override {
        assetError = e;
    }
    void tradeSummaryRequest(const std::shared_ptr<QXTradeSummaryRequest> &request, const qx::Value &summary) override {
        summaries.insert(request->security()->symbol(), summary);
    }
    void positionList(const std::optional<QVariantList> &list, bool, const std::shared_ptr<QXOptionExerciseListRequest> &,
                      const std::optional<qx::Error> &error) override {
        exerciseList = list;
        exerciseAnswered = !error;
    }
    void orderList(const std::optional<QVariantList> &, bool, const std::shared_ptr<QXOptionExerciseListRequest> &,
                   const std::optional<qx::Error> &) override {}
};

class AccountInstitutionTest : public qx::test::SandboxTest {
protected:
    static std::shared_ptr<MQTTManager> manager() { return qx::test::sharedPushManager(); }

    // A time the US market trades (a Wednesday, 10:00 in New York), for orders that must fill.
    static qint64 usMarketOpen() {
        return QDateTime(QDate(2026, 3, 4), QTime(15, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    }

    void SetUp() override {
        SandboxTest::SetUp();
        ASSERT_TRUE(qx::Settings::shared().loadOverlay(sandbox().info().settingsFile));
        QXFileManager::setCacheRoot(m_dir.path());
        QXDomains::setShared(QXDomains::create());
        ASSERT_TRUE(qx::test::waitUntil([] { return QXDomains::shared()->isDomainsReady(); }));
        QXHTTPProviders::setApplication(std::make_shared<qx::test::SignedInApplication>());
        m_accountIdHook = QXServiceProviders::currentAccountID().override([this] { return m_currentAccount; });
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        ASSERT_TRUE(client.Post("/_sandbox/trade/reset", "", "application/json"));
        ASSERT_TRUE(client.Post("/_sandbox/accounts/reset", "", "application/json"));
        ASSERT_TRUE(client.Post("/_sandbox/institution/reset", "", "application/json"));

        m_user->openType = 1;
        m_user->deposit = true;
        m_user->tradeAccount = QStringLiteral("bs_cash");
        m_user->accountId = QStringLiteral("1000001");
        m_user->customerId = 100;
        QXAccountUserInfo::setCurrent(m_user);
        m_pushConnectedHook = QXAccountHooks::pushConnected().override([] { return false; });
        m_displayCurrencyHook = QXAccountHooks::displayCurrency().override([] { return QStringLiteral("USD"); });
        m_serverTimeHook = QXAccountHooks::serverTime().override([this] { return m_serverTime; });
    }

    // The core of a signed-in user, hearing the push manager when one is given; no tick is
    // registered, so it polls only when the test calls its tick.
    void signIn(MQTTManager *push) {
        QXAccountCore::setEnvironment(QXAccountCore::Environment{[push] { return push; }, {}});
        m_application = QXApplication::create(std::make_unique<NoReachability>());
        QXApplication::setSharedApplication(m_application);
        m_application->setNeedAccountRelatedRequest(true);
        m_core = QXAccountCore::accountCoreOfUserCore(m_application->activateUserCoreWithUUID(QStringLiteral("10001")));
        ASSERT_TRUE(m_core);
    }

    void TearDown() override {
        m_core.reset();
        QXApplication::setSharedApplication(nullptr);
        m_application.reset();
        QXAccountCore::setEnvironment(std::nullopt);
        m_serverTimeHook.release();
        m_displayCurrencyHook.release();
        m_pushConnectedHook.release();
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

    // A market buy of an account that fills at the pinned US trading time.
    void buyFilled(const QString &account, const QString &symbol, qint64 quantity) {
        auto buy = QXOminibusTradeEngine::placeOrderWithParams({{QStringLiteral("account_id"), account},
                                                                {QStringLiteral("symbol"), symbol},
                                                                {QStringLiteral("action"), QStringLiteral("BUY")},
                                                                {QStringLiteral("order_type"), QStringLiteral("MKT")},
                                                                {QStringLiteral("total_quantity"), quantity}});
        qx::ValueMap at = buy->query().value_or(qx::ValueMap());
        at.insert(QStringLiteral("_sandbox_now"), usMarketOpen());
        buy->setQuery(at);
        std::optional<QString> status;
        buy->execute([&](const qx::Value &answer, const std::optional<qx::Error> &error) {
            EXPECT_FALSE(error) << error->message.toStdString();
            status = answer.toMap().value(QStringLiteral("status")).toString();
        });
        ASSERT_TRUE(qx::test::waitUntil([&] { return status.has_value(); }, 15s));
        ASSERT_EQ(*status, QStringLiteral("Filled"));
    }

    std::optional<qx::Error> switchTo(const QXInstitutionWrapModel &model) {
        std::optional<std::optional<qx::Error>> result;
        m_core->switchInstitutionAccountWithAccountType(QStringLiteral("bs"), 100, model, nullptr,
                                                        [&](const std::optional<qx::Error> &e) { result = e; });
        EXPECT_TRUE(qx::test::waitUntil([&] { return result.has_value(); }, 15s));
        return result.value_or(qx::Error{});
    }

    bool holds(const QString &symbol) const {
        for (const auto &p : m_core->allSegmentPositionsOfMode(1))
            if (p->symbol() == symbol) return true;
        return false;
    }

    QTemporaryDir m_dir;
    QString m_currentAccount = QStringLiteral("1000001");
    std::shared_ptr<QXAccountUserRecord> m_user = std::make_shared<QXAccountUserRecord>();
    std::shared_ptr<QXApplication> m_application;
    std::shared_ptr<QXAccountCore> m_core;
    std::shared_ptr<Views> m_views = std::make_shared<Views>();
    double m_serverTime = 0;
    // Ended in TearDown.
    QXHookOverride m_accountIdHook, m_pushConnectedHook, m_displayCurrencyHook, m_serverTimeHook;
};

TEST_F(AccountInstitutionTest, AnInstitutionSwitchFillsTheInstitutionsData) {
    m_currentAccount = QStringLiteral("3000000");
    buyFilled(QStringLiteral("3000001"), QStringLiteral("AAPL"), 10);
    if (HasFatalFailure()) return;
    auto institution = std::make_shared<QXInstitutionRecord>();
    institution->currentAccountId = QStringLiteral("3000000");
    m_user->institutionLogin = true;
    m_user->institutionWork = institution;
    signIn(nullptr);
    if (HasFatalFailure()) return;

    auto positions = std::make_shared<QXPositionRequest>(m_views, QStringLiteral("ALL"));
    auto assets = std::make_shared<QXAssetsRequest>(m_views);
    auto aapl = std::make_shared<QXTradeSummaryRequest>(
        m_views, std::make_shared<QXSecurity>(QStringLiteral("US"), QStringLiteral("AAPL"), QStringLiteral("STK")));
    auto exercise = std::make_shared<QXOptionExerciseListRequest>(m_views, QStringLiteral("position"),
                                                                  QStringLiteral("exercise"));
    m_core->fetchPositionWithRequest(positions);
    m_core->fetchAssetsWithRequest(assets);
    m_core->fetchTradeSummaryWithRequest(aapl);
    m_core->fetchOptionPositionExerciseListWithRequest(exercise);
    EXPECT_EQ(m_core->defaultContext()->specifyAccountIdentifier(), QStringLiteral("bs_0_100_3000000"));
    ASSERT_TRUE(pollUntil([&] { return m_core->assetOfSegment(QXAccountSegmentSEC) && m_views->exerciseAnswered; }));
    EXPECT_FALSE(m_views->assetError);

    // The member account that bought: its assets, its new position and today's summary.
    ASSERT_FALSE(switchTo(QXInstitutionWrapModel{QStringLiteral("3000001"), false, 0, 0}));
    EXPECT_EQ(m_core->defaultContext()->specifyAccountIdentifier(), QStringLiteral("bs_0_100_3000001"));
    ASSERT_TRUE(pollUntil([&] {
        const auto sec = m_core->assetOfSegment(QXAccountSegmentSEC);
        return sec && sec->value(QStringLiteral("accountId")).toString() == QLatin1String("3000001") &&
               holds(QStringLiteral("AAPL")) && m_views->summaries.contains(QStringLiteral("AAPL"));
    }));
    EXPECT_EQ(m_views->summaries.value(QStringLiteral("AAPL")).toMap().value(QStringLiteral("buyQuantity")).toDouble(),
              10.0);
    ASSERT_TRUE(m_core->tradeSummaryOfSecuirty(aapl->security()));

    // Its group: the group's summary comes from the group's service.
    m_views->summaries.clear();
    ASSERT_FALSE(switchTo(QXInstitutionWrapModel{QStringLiteral("8000002"), true, 0, 0}));
    EXPECT_EQ(m_core->defaultContext()->specifyAccountIdentifier(), QStringLiteral("bs_1_100_8000002"));
    EXPECT_TRUE(m_core->activeWork()->isInstitutionGroup());
    ASSERT_TRUE(pollUntil([&] { return m_views->summaries.contains(QStringLiteral("AAPL")); }));
    EXPECT_EQ(m_views->summaries.value(QStringLiteral("AAPL")).toMap().value(QStringLiteral("buyQuantity")).toDouble(),
              10.0);
}

// What an allocation group's views hear: its pending orders and its assets.
struct GroupViews : QXPendingOrderResponseDelegate, QXAssetsResponse {
    QXOrderList orders;
    std::optional<qx::Error> orderError, assetError;
    bool assetsAnswered = false;
    void pendingOrderOfContext(const std::shared_ptr<QXAccountContext> &, const QXOrderList &o,
                               const std::optional<qx::Error> &e,
                               const std::shared_ptr<QXPendingOrderRequest> &, bool) override {
        orders = o, orderError = e;
    }
    void assetsDidUpdatedOf(const std::shared_ptr<QXAccountContext> &,
                            const std::optional<qx::Error> &e) override {
        assetError = e, assetsAnswered = true;
    }
};

TEST_F(AccountInstitutionTest, AnAllocationGroupFillsItsAssetsAndPendingOrdersFromTheGroupsService) {
    m_currentAccount = QStringLiteral("3000000");
    // The institution's master account, as the institution's account answer names it.
    std::optional<QString> master;
    QXOminibusTradeEngine::fetchAccountsScopesWithUserId({}, QStringLiteral("trade:view"), 0, 1)
        ->execute([&](const qx::Value &answer, const std::optional<qx::Error> &error) {
            EXPECT_FALSE(error);
            const QVariantList items = answer.toMap().value(QStringLiteral("items")).toList();
            master = items.isEmpty()
                         ? QString()
                         : items.first().toMap().value(QStringLiteral("masterAccountId")).toString();
        });
    ASSERT_TRUE(qx::test::waitUntil([&] { return master.has_value(); }, 15s));
    ASSERT_EQ(*master, QStringLiteral("3000000"));

    // A working allocation order of the group.
    std::optional<qx::Error> placed;
    bool answered = false;
    QXOminibusTradeEngine::placeAllocationOrdersWithParams(
        {{QStringLiteral("group_id"), QStringLiteral("8000002")},
         {QStringLiteral("symbol"), QStringLiteral("AAPL")},
         {QStringLiteral("action"), QStringLiteral("BUY")},
         {QStringLiteral("order_type"), QStringLiteral("LMT")},
         {QStringLiteral("limit_price"), QStringLiteral("1.25")},
         {QStringLiteral("total_quantity"), 30}})
        ->execute([&](const qx::Value &, const std::optional<qx::Error> &error) {
            placed = error, answered = true;
        });
    ASSERT_TRUE(qx::test::waitUntil([&] { return answered; }, 15s));
    ASSERT_FALSE(placed) << placed->message.toStdString();

    auto institution = std::make_shared<QXInstitutionRecord>();
    institution->currentAccountId = QStringLiteral("3000000");
    institution->masterAccount = *master;
    m_user->institutionLogin = true;
    m_user->institutionWork = institution;
    signIn(nullptr);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(switchTo(QXInstitutionWrapModel{QStringLiteral("8000002"), true, 0, 0}));
    ASSERT_TRUE(m_core->activeWork()->isInstitutionGroup());

    auto views = std::make_shared<GroupViews>();
    auto pending = std::make_shared<QXPendingOrderRequest>(views);
    auto assets = std::make_shared<QXAssetsRequest>(views);
    m_core->fetchPendingOrdersWithRequest(pending);
    m_core->fetchAssetsWithRequest(assets);
    ASSERT_TRUE(pollUntil([&] {
        const auto asset = m_core->activeWork()->bsAsset();
        return views->assetsAnswered && asset &&
               asset->value(QStringLiteral("groupId")).toString() == QLatin1String("8000002") &&
               views->orders.size() == 1;
    }));
    EXPECT_FALSE(views->assetError);
    EXPECT_FALSE(views->orderError);
    EXPECT_EQ(views->orders.front()->symbol(), QStringLiteral("AAPL"));
    ASSERT_TRUE(m_core->activeWork()->aggregated());
    EXPECT_GT(m_core->activeWork()->aggregated()->value(QStringLiteral("netLiquidation")).toDouble(), 0.0);
}

TEST_F(AccountInstitutionTest, APositionOpenedByAFillHasItsQuoteTopicFollowed) {
    // Signs the sandbox's test user in and connects the push manager.
    httplib::Client client("127.0.0.1", sandbox().info().httpPort);
    const auto signin = client.Post("/_sandbox/signin", R"({"account": "realtime", "password": "sandbox-password"})",
                                    "application/json");
    ASSERT_TRUE(signin && signin->status == 200);
    const auto data = nlohmann::json::parse(signin->body)["data"];
    const auto push = manager();
    push->connectWithUuid(QString::fromStdString(data["uuid"].get<std::string>()),
                          QString::fromStdString(data["access_token"].get<std::string>()));
    ASSERT_TRUE(qx::test::waitUntil([&] { return push->defaultMQ()->isCurrentClientConnected(); }, 45s));
    signIn(push.get());
    if (HasFatalFailure()) return;

    const auto topicOf = [&](const char *symbol) {
        return QXMQTTTopic::simpleQuoteTopicWithSymbol(QString::fromLatin1(symbol), push->getAppLanguage());
    };
    const auto followed = [&](const char *symbol) {
        return qx::test::isPushTopicFollowed(sandbox().info().httpPort, topicOf(symbol).toStdString());
    };
    auto positions = std::make_shared<QXPositionRequest>(m_views, QStringLiteral("ALL"));
    m_core->fetchPositionWithRequest(positions);
    // The account holds AAPL from the start: its quotes are followed once the positions came.
    ASSERT_TRUE(pollUntil([&] { return holds(QStringLiteral("AAPL")); }));
    ASSERT_TRUE(qx::test::waitUntil([&] { return followed("AAPL"); }, 10s));
    EXPECT_FALSE(followed("TSLA"));

    buyFilled(QStringLiteral("1000001"), QStringLiteral("TSLA"), 3);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pollUntil([&] { return holds(QStringLiteral("TSLA")); }));
    ASSERT_TRUE(qx::test::waitUntil([&] { return followed("TSLA"); }, 10s));
    const auto subscribed = m_core->activeWork()->subscribedSimpleTopics().value_or(QStringList());
    EXPECT_TRUE(subscribed.contains(topicOf("TSLA")));
    EXPECT_TRUE(subscribed.contains(topicOf("AAPL")));

    // The process's push manager: the holdings' topics go with this test.
    push->defaultMQ()->differentiatedSubscribeWithOldTopics(subscribed, std::nullopt, QXMQTTTopicCategory::simpleQuote);
    push->checkPortfolioUnifyPushSubscriptionOf({});
}

} // namespace account_institution_test
