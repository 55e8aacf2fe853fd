// The push manager end to end against the sandbox: its three clients connect over TLS (the
// crypto one with the client certificate), subscribed quote topics are pushed by the sandbox's
// publisher and arrive as one category notification per batch with the decoded messages, and
// gateway requests are answered over the request channel.
#include "core/trading/QXOrderModel.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTPublisher.h"
#include "platform/settings.h"
#include "quote.pb.h"
#include "unified_asset_snapshot.pb.h"
#include "support/push_manager.h"
#include "support/sandbox_fixture.h"
#include "support/sandbox_push.h"
#include "support/wait.h"

#include <QFile>
#include <QScopeGuard>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>
#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace push_manager_test {

using com::quarnhold::quote::Quote;

class PushManagerTest : public qx::test::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // The sandbox's settings overlay: broker addresses, the CA and the client certificate.
        QFile file(sandbox().info().settingsFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject overlay = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = overlay.begin(); it != overlay.end(); ++it)
            if (it.key().startsWith("push.")) qx::Settings::shared().set(it.key(), it.value().toVariant());
        ASSERT_FALSE(qx::Settings::shared().string("push.brokerAddress.push").isEmpty());
        ASSERT_TRUE(qx::test::setPushRate(sandbox().info().httpPort, 20));
    }

    void TearDown() override {
        ASSERT_TRUE(qx::test::setPushRate(sandbox().info().httpPort, 5));
        for (const char *key : {"push.brokerAddress.gateway", "push.brokerAddress.push", "push.brokerAddress.cryptoPush",
                                "push.caFile", "push.certificateDirectory"})
            qx::Settings::shared().set(key, QString());
        SandboxTest::TearDown();
    }

    // The process's one push manager, as the program has one for its life.
    static std::shared_ptr<MQTTManager> manager() {
        return qx::test::sharedPushManager();
    }
};

TEST_F(PushManagerTest, SubscribedQuotesArriveAsCategoryNotifications) {
    const auto manager = PushManagerTest::manager();
    QList<QVariantMap> batches;
    const auto token = manager->observe(QXMQTTTopicCategory::quoteDetail,
                                        [&](const qx::Notification &n) { batches.append(n.object.toMap()); });
    const auto removeObserver = qScopeGuard([&] { manager->notificationCenter().removeObserver(token); });

    manager->connectWithUuid("U1", "access-token");
    ASSERT_TRUE(qx::test::waitUntil(
        [&] {
            return manager->httpChannel()->isCurrentClientConnected() && manager->defaultMQ()->isCurrentClientConnected() &&
                   manager->cryptoMQ()->isCurrentClientConnected();
        },
        45s));

    manager->defaultMQ()->subscribeWithCreator(QXMQTTTopics::quoteDetailWithSymbols({"AAPL", "00700"}));
    manager->cryptoMQ()->subscribeWithCreator(QXMQTTTopics::quoteDetailWithSymbols({"BTC.USD"}));
    const auto seen = [&](const QString &symbol) {
        for (const auto &batch : batches)
            if (const auto *q = QXMQTTProtoAs<Quote>(batch.value(symbol)); q && q->has_latestprice()) return true;
        return false;
    };
    ASSERT_TRUE(qx::test::waitUntil([&] { return seen("AAPL") && seen("00700") && seen("BTC.USD"); }, 15s));
    // Pushes come on the main thread in batches, each with the latest quote per symbol.
    for (const auto &batch : batches)
        for (auto it = batch.begin(); it != batch.end(); ++it) EXPECT_EQ(QXMQTTProtoAs<Quote>(it.value())->symbol(), it.key().toStdString());

    // The request channel of the same manager reaches the gateway.
    ASSERT_TRUE(qx::test::waitUntil(
        [&] { return manager->httpChannel()->isReadyForRequest() && manager->httpChannel()->gatewayStatus().enable; },
        10s));
    bool answered = false;
    manager->httpChannel()->request(QXMQTTGateway::etfDeepth, {{"symbol", "SPY"}}, QXMQTTDataType::json,
                                    [&](const QXMQTTChannelResult &r) { answered = r.ok(); });
    EXPECT_TRUE(qx::test::waitUntil([&] { return answered; }, 5s));

    // Released topics stop arriving.
    manager->defaultMQ()->unsubscribeWithCreator(QXMQTTTopics::quoteDetailWithSymbols({"AAPL", "00700"}));
    manager->cryptoMQ()->unsubscribeWithCreator(QXMQTTTopics::quoteDetailWithSymbols({"BTC.USD"}));
    ASSERT_TRUE(qx::test::waitUntil(
        [&] {
            const auto topics = qx::test::followedPushTopics(sandbox().info().httpPort);
            return topics && topics->empty();
        },
        10s));
}

TEST_F(PushManagerTest, AFilledOrderIsPushedToTheAccountTopics) {
    const auto manager = PushManagerTest::manager();
    QMap<QXMQTTTopicCategory, QList<qx::Value>> received;
    QList<qx::NotificationCenter::Token> tokens;
    for (const auto category : {QXMQTTTopicCategory::orderStatus, QXMQTTTopicCategory::position, QXMQTTTopicCategory::asset,
                                QXMQTTTopicCategory::portfolioUnifyPush})
        tokens.append(manager->observe(
            category, [&received, category](const qx::Notification &n) { received[category].append(n.object); }));
    const auto removeObservers = qScopeGuard([&] {
        for (const auto token : tokens) manager->notificationCenter().removeObserver(token);
    });
    manager->connectWithUuid("U1", "access-token");
    ASSERT_TRUE(qx::test::waitUntil([&] { return manager->defaultMQ()->isCurrentClientConnected(); }, 45s));
    manager->defaultMQ()->subscribeWithCreator(QXMQTTTopics::orderStatus());
    manager->defaultMQ()->subscribeWithCreator(QXMQTTTopics::positionAll());
    manager->defaultMQ()->subscribeWithCreator(QXMQTTTopics::asset());
    manager->checkPortfolioUnifyPushSubscriptionOf({1000001});
    // The manager is the process's: what this test follows is released for the suites after it.
    const auto release = qScopeGuard([&] {
        manager->defaultMQ()->unsubscribeWithCreator(QXMQTTTopics::orderStatus());
        manager->defaultMQ()->unsubscribeWithCreator(QXMQTTTopics::positionAll());
        manager->defaultMQ()->unsubscribeWithCreator(QXMQTTTopics::asset());
        manager->checkPortfolioUnifyPushSubscriptionOf({});
    });
    // The portfolio subscription goes last; once the sandbox follows it, the others are in place.
    const std::string portfolio = manager->portfolioUnifyPushTopics().value(1000001).toStdString();
    ASSERT_TRUE(
        qx::test::waitUntil([&] { return qx::test::isPushTopicFollowed(sandbox().info().httpPort, portfolio); }, 10s));

    httplib::Client trade("127.0.0.1", sandbox().info().httpPort);
    const auto placed = trade.Post("/trade/orders?account_id=1000001&symbol=BTC&action=BUY&order_type=MKT&total_quantity=1",
                                   httplib::Headers{{"Authorization", "Bearer sandbox-access"}, {"TradeToken", "trade"}}, "", "text/plain");
    ASSERT_TRUE(placed);
    ASSERT_EQ(nlohmann::json::parse(placed->body)["status"], "ok") << placed->body;

    ASSERT_TRUE(qx::test::waitUntil(
        [&] {
            return !received[QXMQTTTopicCategory::orderStatus].isEmpty() && !received[QXMQTTTopicCategory::position].isEmpty() &&
                   !received[QXMQTTTopicCategory::asset].isEmpty() && !received[QXMQTTTopicCategory::portfolioUnifyPush].isEmpty();
        },
        10s));
    // Order statuses and positions come as lists of the pushed objects, the asset as the last one.
    const QVariantList orders = received[QXMQTTTopicCategory::orderStatus].last().toList();
    ASSERT_FALSE(orders.isEmpty());
    const QVariantMap orderEvent = orders.last().toMap();
    EXPECT_TRUE(orderEvent.value("omnibus").toBool());
    EXPECT_EQ(orderEvent.value("accountId").toString(), "1000001");
    const QVariantMap order = orderEvent.value("data").toMap();
    EXPECT_EQ(order.value("symbol").toString(), "BTC");
    EXPECT_EQ(order.value("status").toString(), "Filled");
    EXPECT_EQ(order.value("accountId").toString(), "1000001");
    // The event as the account core reads it: a fill that moved the positions.
    const auto event = QXOrderModel::orderWithKeyValues(order);
    ASSERT_TRUE(event);
    EXPECT_TRUE(event->isTriggerPositionChanged());
    EXPECT_TRUE(received[QXMQTTTopicCategory::position].last().toList().last().toMap().contains("unrealPnl"));
    EXPECT_EQ(received[QXMQTTTopicCategory::position].last().toList().last().toMap().value("symbol").toString(), "BTC");
    EXPECT_TRUE(received[QXMQTTTopicCategory::asset].last().toMap().contains("netLiquidation"));
    const auto *snapshot = QXMQTTProtoAs<com::quarnhold::alpha::asset::UnifiedAssetSnapshot>(
        received[QXMQTTTopicCategory::portfolioUnifyPush].last().toList().last());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->assetandpositionsnapshot(0).accountid(), 1000001);
}

} // namespace push_manager_test
