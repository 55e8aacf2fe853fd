// The push manager end to end against the sandbox: its three clients connect over TLS (the
// crypto one with the client certificate), subscribed quote topics are pushed by the sandbox's
// publisher and arrive as one category notification per batch with the decoded messages, and
// gateway requests are answered over the request channel.
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTPublisher.h"
#include "platform/settings.h"
#include "quote.pb.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <QFile>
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
        control({{"ratePerSecond", 20}});
    }

    void TearDown() override {
        control({{"ratePerSecond", 5}});
        for (const char *key : {"push.brokerAddress.gateway", "push.brokerAddress.push", "push.brokerAddress.cryptoPush",
                                "push.caFile", "push.certificateDirectory"})
            qx::Settings::shared().set(key, QString());
        SandboxTest::TearDown();
    }

    void control(const nlohmann::json &body) {
        httplib::Client c("127.0.0.1", sandbox().info().httpPort);
        const auto res = c.Post("/_sandbox/push/quotes", body.dump(), "application/json");
        ASSERT_TRUE(res && res->status == 200);
    }
};

TEST_F(PushManagerTest, SubscribedQuotesArriveAsCategoryNotifications) {
    const auto manager = MQTTManager::create({});
    QList<QVariantMap> batches;
    manager->observe(QXMQTTTopicCategory::quoteDetail,
                     [&](const qx::Notification &n) { batches.append(n.object.toMap()); });

    manager->connectWithUuid("U1", "access-token");
    ASSERT_TRUE(qx::test::waitUntil(
        [&] {
            return manager->httpChannel()->isCurrentClientConnected() && manager->defaultMQ()->isCurrentClientConnected() &&
                   manager->cryptoMQ()->isCurrentClientConnected();
        },
        15s));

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
            httplib::Client c("127.0.0.1", sandbox().info().httpPort);
            const auto res = c.Get("/_sandbox/push/quotes");
            return res && nlohmann::json::parse(res->body)["topics"].empty();
        },
        10s));
}

} // namespace push_manager_test
