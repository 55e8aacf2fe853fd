// The request channel and the gateway catalogue on a scripted MQTT client, with the clock and
// the time-out and status queues driven by the test.
#include "net/push/QXMQHTTPChannel.h"

#include "fake_mqtt_client.h"

#include <gtest/gtest.h>

#include <cmath>

namespace push_channel_test {

using namespace std::chrono_literals;
using qx::test::FakeMqttClient;
using Kind = QXMQ::ChannelError::Kind;

const QString kRes = QStringLiteral("macOS-HTTP-Channel/http-1");

class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto client = std::make_unique<FakeMqttClient>(QStringLiteral("http-1"));
        fake = client.get();
        channel = QXMQ::HTTPChannel::create(QStringLiteral("http-1"), kRes, support, std::move(client), &timeouts,
                                            &statusQueue, clock);
    }

    // Connected, response topics acknowledged, and the first status answered.
    void makeReady(const QByteArray &status = R"({"enable": true, "nextRequestInterval": 60})") {
        ASSERT_TRUE(channel->connectWith("U1", "token"));
        fake->ackConnect(0);
        ASSERT_EQ(fake->subscribedTexts(), QStringList{kRes + "/#"});
        channel->mqttDidSubscribe({kRes + "/#"}, {});
        ASSERT_TRUE(channel->isReadyForRequest());
        ASSERT_EQ(fake->published.last(), "status");
        answer(fake->publishedMessages.last(), status);
    }

    void answer(const qx::mqtt::Message &request, const QByteArray &payload) {
        qx::mqtt::Message m;
        m.topic = kRes + "/answer";
        m.payload = payload;
        m.properties.correlationData = request.properties.correlationData;
        channel->mqttDidReceiveMessage(m);
    }

    // Sends one request and collects its result.
    std::shared_ptr<std::optional<QXMQTTChannelResult>> send(QXMQTTGateway gateway, const QVariantMap &params = {},
                                                             QXMQTTDataType type = QXMQTTDataType::pb,
                                                             const std::optional<QVariantMap> &user = std::nullopt) {
        auto result = std::make_shared<std::optional<QXMQTTChannelResult>>();
        channel->request(gateway, params, type, user, [result](const QXMQTTChannelResult &r) {
            EXPECT_FALSE(result->has_value()) << "completed twice";
            *result = r;
        });
        return result;
    }

    static QString property(const qx::mqtt::Message &m, const QString &name) {
        for (const auto &p : m.properties.userProperties)
            if (p.name == name) return p.value;
        return QStringLiteral("<absent>");
    }

    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        timeouts.runUntilIdle();
        statusQueue.runUntilIdle();
    }

    qx::ManualClock clock;
    qx::ScopedClock scopedClock{clock};
    qx::ManualExecutor timeouts;
    qx::ManualExecutor statusQueue;
    qx::test::ScopedMQTTLog log{QXMQTTLogLevel::debug};
    std::shared_ptr<qx::test::TestMQTTSupport> support = std::make_shared<qx::test::TestMQTTSupport>();
    FakeMqttClient *fake = nullptr;
    std::shared_ptr<QXMQ::HTTPChannel> channel;
};

TEST(QXMQTTGateway, CatalogueAndStatusAnswers) {
    EXPECT_EQ(QXMQTTGatewayFromRaw("QXMQTTGatewayBONDDetail"), QXMQTTGateway::BONDDetail);
    EXPECT_EQ(QXMQTTGatewayFromRaw("BONDDetail"), std::nullopt);
    EXPECT_EQ(QXMQTTGatewayFromRaw(""), std::nullopt);
    EXPECT_EQ(QXMQTTGatewayAllCases().size(), 9);
    for (QXMQTTGateway g : QXMQTTGatewayAllCases()) EXPECT_EQ(QXMQTTGatewayFromRaw(QXMQTTGatewayRawValue(g)), g);
    EXPECT_EQ(QXMQTTGatewayTopic(QXMQTTGateway::etfDeepth), "gateway/quote-realtime");
    EXPECT_EQ(QXMQTTGatewayTopic(QXMQTTGateway::BONDKChart), "gateway/quote-history");
    EXPECT_EQ(QXMQTTGatewayTopic(QXMQTTGateway::connectionState), "status");
    EXPECT_EQ(QXMQTTGatewayAPIPath(QXMQTTGateway::fundamentalAll), "/stock_info/fundamental/all");
    EXPECT_EQ(QXMQTTGatewayRawValue(QXMQTTGateway::etfDeepth), "QXMQTTGatewayETFDeepth");

    qx::test::ScopedMQTTLog log{QXMQTTLogLevel::debug};
    EXPECT_EQ(GatewayStatus::fromData(QByteArray(R"({"enable": true, "nextRequestInterval": 10})")),
              (GatewayStatus{true, 10.0}));
    EXPECT_TRUE(log.logger->records.isEmpty());
    const QByteArray disabled = R"({"enable": false, "nextRequestInterval": 120})";
    EXPECT_EQ(GatewayStatus::fromData(disabled), (GatewayStatus{false, 120.0}));
    EXPECT_EQ(log.logger->messages(QXMQTTLogLevel::debug), QStringList{"Received gateway status " + disabled});
    const std::optional<QByteArray> unusable[] = {
        QByteArray(R"({"enable": true})"), QByteArray(R"({"enable": "yes", "nextRequestInterval": 5})"),
        QByteArray(R"({"enable": true, "nextRequestInterval": 1.5})"), QByteArray("{}"), QByteArray("[true, 5]"),
        QByteArray("{not json"), std::nullopt};
    for (const auto &data : unusable) {
        log.logger->clear();
        EXPECT_EQ(GatewayStatus::fromData(data), (GatewayStatus{false, 30.0})) << data.value_or("<none>").data();
        EXPECT_EQ(log.logger->messages(QXMQTTLogLevel::warning), QStringList{"Received unknown gateway status data"});
    }
}

TEST_F(ChannelTest, RequestsWaitForTheResponseTopicsAndAnEnabledGateway) {
    auto early = send(QXMQTTGateway::etfDeepth);
    ASSERT_TRUE(early->has_value());
    EXPECT_EQ((*early)->error->kind, Kind::channelNotReady);
    EXPECT_TRUE(fake->published.isEmpty());

    ASSERT_TRUE(channel->connectWith("U1", "token"));
    fake->ackConnect(0);
    EXPECT_FALSE(channel->shouldReconnecting());
    channel->mqttDidSubscribe({kRes + "/#"}, {});
    // The status request goes out although the gateway is not known to be enabled.
    ASSERT_EQ(fake->published, QStringList{"status"});
    const auto &status = fake->publishedMessages.last();
    EXPECT_EQ(status.payload, "{}");
    EXPECT_EQ(status.properties.responseTopic, "");
    EXPECT_EQ(status.properties.contentType, "JSON");
    EXPECT_EQ(property(status, "accept"), "application/json");

    EXPECT_EQ((*send(QXMQTTGateway::BONDDetail))->error->kind, Kind::channelNotReady);
    answer(status, R"({"enable": true, "nextRequestInterval": 60})");
    EXPECT_TRUE(channel->gatewayStatus().enable);
    auto sent = send(QXMQTTGateway::BONDDetail, {{"symbols", QVariantList{"B1"}}});
    EXPECT_FALSE(sent->has_value());
    EXPECT_EQ(fake->published.last(), "gateway/quote-history");
}

TEST_F(ChannelTest, WireFormOfARequest) {
    makeReady();
    support->language = QXMQTTLanguage::traditionalChinese;
    send(QXMQTTGateway::fundamentalAll, {{"symbol", "AAPL"}, {"count", 5}});
    auto m = fake->publishedMessages.last();
    EXPECT_EQ(m.topic, "gateway/quote-history");
    EXPECT_EQ(m.qos, 1);
    EXPECT_FALSE(m.retained);
    EXPECT_EQ(m.payload, R"({"count":5,"symbol":"AAPL"})");
    EXPECT_EQ(m.properties.responseTopic, "/stock_info/fundamental/all");
    EXPECT_EQ(m.properties.contentType, "JSON");
    EXPECT_EQ(m.properties.correlationData.size(), 36);
    EXPECT_EQ(QString::fromUtf8(m.properties.correlationData), QString::fromUtf8(m.properties.correlationData).toUpper());
    EXPECT_EQ(property(m, "accept"), "application/protobuf");
    EXPECT_EQ(property(m, "lang"), "zh_TW");
    EXPECT_EQ(property(m, "timestamp"), "1704164645000");
    EXPECT_EQ(property(m, "resPrefix"), kRes);

    // A caller's properties come last and may replace the channel's own.
    send(QXMQTTGateway::etfDeepth, {}, QXMQTTDataType::json,
         QVariantMap{{"lang", "en_US"}, {"resPrefix", "elsewhere"}, {"page", 2}});
    m = fake->publishedMessages.last();
    EXPECT_EQ(property(m, "accept"), "application/json");
    EXPECT_EQ(property(m, "lang"), "en_US");
    EXPECT_EQ(property(m, "resPrefix"), "elsewhere");
    EXPECT_EQ(property(m, "page"), "2");
    EXPECT_EQ(m.properties.userProperties.size(), 5);

    // Parameters that JSON cannot carry are refused before anything is sent.
    const int before = int(fake->published.size());
    const int pending = channel->pendingRequestCount();
    auto bad = send(QXMQTTGateway::etfDeepth, {{"price", std::nan("")}});
    ASSERT_TRUE(bad->has_value());
    EXPECT_EQ((*bad)->error->kind, Kind::paramsError);
    EXPECT_TRUE((*bad)->error->description().startsWith("Params error: "));
    EXPECT_EQ(fake->published.size(), before);
    EXPECT_EQ(channel->pendingRequestCount(), pending);
}

TEST_F(ChannelTest, AnswersTimeOutsAndFailures) {
    makeReady();
    // Answered once; a second answer with the same correlation data is dropped.
    auto answered = send(QXMQTTGateway::etfDeepth);
    const auto request = fake->publishedMessages.last();
    answer(request, "first");
    answer(request, "second");
    ASSERT_TRUE(answered->has_value());
    EXPECT_EQ((*answered)->data, "first");

    // No answer within a second: a time-out; the late answer is dropped.
    auto late = send(QXMQTTGateway::etfDeepth);
    const auto lateRequest = fake->publishedMessages.last();
    advance(999ms);
    EXPECT_FALSE(late->has_value());
    advance(1ms);
    ASSERT_TRUE(late->has_value());
    EXPECT_EQ((*late)->error->kind, Kind::timeout);
    EXPECT_EQ(log.logger->messagesStartingWith("Gateway request timeout of: "),
              QStringList{"Gateway request timeout of: QXMQTTGatewayETFDeepth"});
    answer(lateRequest, "too late");

    // A refused PUBACK fails its request; a successful one changes nothing.
    auto refused = send(QXMQTTGateway::AUStockBrief);
    auto accepted = send(QXMQTTGateway::AUStockProfile);
    const int n = int(fake->published.size());
    channel->mqttDidPublish(n, 0, {});
    channel->mqttDidPublish(n - 1, 135, "Not authorized");
    ASSERT_TRUE(refused->has_value());
    EXPECT_EQ((*refused)->error, (QXMQ::ChannelError{Kind::publishFailed, QStringLiteral("Not authorized")}));
    EXPECT_FALSE(accepted->has_value());

    // A lost connection ends every pending request with a time-out and the channel is not ready.
    auto second = send(QXMQTTGateway::AUStockFundamental);
    fake->drop();
    EXPECT_EQ((*accepted)->error->kind, Kind::timeout);
    EXPECT_EQ((*second)->error->kind, Kind::timeout);
    EXPECT_EQ(channel->pendingRequestCount(), 0);
    EXPECT_FALSE(channel->isReadyForRequest());
    EXPECT_EQ((*send(QXMQTTGateway::etfDeepth))->error->kind, Kind::channelNotReady);
}

TEST_F(ChannelTest, StatusIsPolledAtTheReportedIntervalNeverWithoutPause) {
    struct Case {
        QByteArray answer;
        bool enabled;
        std::chrono::seconds next;
    };
    const Case cases[] = {
        {R"({"enable": true, "nextRequestInterval": 60})", true, 60s},
        {R"({"enable": true, "nextRequestInterval": 0})", true, 30s},
        {R"({"enable": false, "nextRequestInterval": -5})", false, 30s},
        {"not json", false, 30s},
    };
    makeReady(cases[0].answer);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        if (i > 0) answer(fake->publishedMessages.last(), c.answer);
        EXPECT_EQ(channel->gatewayStatus().enable, c.enabled) << i;
        const int sent = int(fake->published.size());
        advance(c.next - 1s);
        EXPECT_EQ(fake->published.size(), sent) << i;
        advance(1s);
        ASSERT_EQ(fake->published.size(), sent + 1) << i;
        EXPECT_EQ(fake->published.last(), "status");
    }
    // An unanswered status request counts as a disabled gateway.
    advance(1s);
    EXPECT_FALSE(channel->gatewayStatus().enable);
    EXPECT_EQ((*send(QXMQTTGateway::etfDeepth))->error->kind, Kind::channelNotReady);
}

} // namespace push_channel_test
