// The connector and the client base on a scripted MQTT client.
#include "net/push/QXMQConnector.h"

#include "fake_mqtt_client.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

namespace push_connector_test {

using namespace std::chrono_literals;
using qx::test::FakeMqttClient;

struct Publisher final : QXMQTTPublisherProtocol {
    void publishResponses(const QList<QXMQTTMessagePtr> &messages, const QString &clientID) override {
        batches.append(messages);
        clientIDs.append(clientID);
    }
    QList<QList<QXMQTTMessagePtr>> batches;
    QStringList clientIDs;
};

class ConnectorTest : public ::testing::Test {
protected:
    void SetUp() override { makeConnector(); }

    void makeConnector() {
        connector.reset();
        auto client = std::make_unique<FakeMqttClient>(QStringLiteral("conn-1"));
        fake = client.get();
        connector = QXMQ::Connector::create(QStringLiteral("conn-1"), support, publisher, std::move(client),
                                            &delivery, clock);
    }

    void connectAndAck() {
        ASSERT_TRUE(connector->connectWith("U1", "token"));
        fake->ackConnect(0);
        fake->subscribes.clear();
    }

    // One delivery tick.
    void tick() {
        clock.advance(100ms);
        delivery.runUntilIdle();
    }

    QList<QXMQTTTopicPtr> topics(int count, const QString &prefix = QStringLiteral("quote/S")) {
        QList<QXMQTTTopicPtr> list;
        for (int i = 0; i < count; ++i)
            list.append(std::make_shared<QXMQTTTopic>(prefix + QString::number(i) + "/detail",
                                                      QXMQTTTopicCategory::quoteDetail,
                                                      QXMQTTQoS::atLeastOnce));
        return list;
    }

    qx::ManualClock clock;
    qx::ScopedClock scopedClock{clock};
    qx::ManualExecutor delivery;
    qx::test::ScopedMQTTLog log{QXMQTTLogLevel::debug};
    std::shared_ptr<qx::test::TestMQTTSupport> support = std::make_shared<qx::test::TestMQTTSupport>();
    std::shared_ptr<Publisher> publisher = std::make_shared<Publisher>();
    FakeMqttClient *fake = nullptr;
    std::shared_ptr<QXMQ::Connector> connector;
};

// ---- client base and connecting ------------------------------------------------------------

TEST_F(ConnectorTest, CreationGivesTheModuleConnectionSettings) {
    const auto props = fake->connectProperties();
    ASSERT_TRUE(props);
    EXPECT_EQ(props->sessionExpiryInterval, 0u);
    EXPECT_EQ(props->receiveMaximum, 100);
    EXPECT_EQ(props->topicAliasMaximum, 100);
    // Large pushes must get through: no 500-byte limit.
    EXPECT_EQ(props->maximumPacketSize, 16777216u);
    EXPECT_TRUE(props->userProperties.isEmpty());
    EXPECT_EQ(fake->keepAlive(), 2s);
    EXPECT_EQ(fake->connectTimeout(), 5s);
    EXPECT_TRUE(fake->autoReconnect());
    EXPECT_EQ(fake->autoReconnectFirstInterval(), 1s);
    EXPECT_FALSE(fake->tlsEnabled());
    EXPECT_TRUE(fake->manualTrustEvaluation());
    EXPECT_EQ(fake->callbackQueue(), support->queue);
    EXPECT_EQ(connector->category(), QXMQ::ClientCategory::mqtt);
    EXPECT_TRUE(connector->shouldReconnecting());

    qx::Settings::shared().set("push.maximumPacketSize", 0);
    makeConnector();
    EXPECT_FALSE(fake->connectProperties()->maximumPacketSize);
    qx::Settings::shared().set("push.maximumPacketSize", 16777216);
}

TEST_F(ConnectorTest, ConnectWithSetsBrokerCredentialsAndUserProperties) {
    support->broker.reset();
    EXPECT_FALSE(connector->connectWith("U1", "token"));
    EXPECT_EQ(log.logger->messages(QXMQTTLogLevel::error), QStringList({"No valid host and port info."}));
    EXPECT_EQ(fake->host(), "localhost");
    EXPECT_EQ(fake->connects, 0);

    support->broker = QXMQTTHostAndPort("broker.test", 8883);
    connector->setShouldReconnecting(false);
    EXPECT_TRUE(connector->connectWith("U1", "token", QVariantMap{{"n", 5}, {"s", "text"}}));
    EXPECT_TRUE(log.logger->messages(QXMQTTLogLevel::info).contains("Connecting..."));
    EXPECT_TRUE(connector->shouldReconnecting());
    EXPECT_EQ(fake->host(), "broker.test");
    EXPECT_EQ(fake->port(), 8883);
    EXPECT_EQ(fake->username(), "U1");
    EXPECT_EQ(fake->password(), "token");
    EXPECT_EQ(fake->connects, 1);
    const QList<qx::mqtt::UserProperty> expected{{"n", "5"}, {"s", "text"}};
    EXPECT_EQ(fake->connectProperties()->userProperties, expected);
    EXPECT_EQ(fake->connectProperties()->receiveMaximum, 100); // the rest is kept

    // Connected: a disconnect, and the did-disconnect handling connects with the new token.
    fake->ackConnect(0);
    EXPECT_TRUE(connector->connectWith("U1", "token-2"));
    EXPECT_EQ(fake->disconnects, 1);
    EXPECT_EQ(fake->password(), "token-2");
    EXPECT_EQ(fake->connectProperties()->userProperties, expected); // kept without new ones
    support->queue->runUntilIdle();
    EXPECT_EQ(fake->connects, 2);
}

TEST_F(ConnectorTest, TimestampComesFromTheDelegateElseTheLocalClock) {
    EXPECT_EQ(connector->currentTimestamp(), 1704164645000u);
    EXPECT_EQ(connector->currentTimestampText(), "1704164645000");
    support->timestamp = -1;
    EXPECT_EQ(connector->currentTimestamp(), 0u);
    support.reset();
    EXPECT_EQ(connector->currentTimestamp(), quint64(clock.wallMs()));
    EXPECT_FALSE(connector->connectWith("U1", "token")); // no delegate: silent
}

TEST_F(ConnectorTest, RefusedConnectionsAreRetriedWithBackOff) {
    ASSERT_TRUE(connector->connectWith("U1", "bad-token"));
    EXPECT_EQ(fake->connects, 1);
    fake->ackConnect(0x86);
    EXPECT_TRUE(log.logger->messages(QXMQTTLogLevel::info).contains("Did receive connect ack: 134"));
    support->queue->runUntilIdle(); // the first retry goes at once
    EXPECT_EQ(fake->connects, 2);

    for (const auto delay : {1000ms, 2000ms, 4000ms}) {
        fake->ackConnect(0x86);
        support->queue->runUntilIdle();
        clock.advance(delay - 1ms);
        support->queue->runUntilIdle();
        const int before = fake->connects;
        clock.advance(1ms);
        support->queue->runUntilIdle();
        EXPECT_EQ(fake->connects, before + 1) << delay.count();
    }

    // Accepted: the module leaves reconnection to the client's own automatic reconnection.
    fake->ackConnect(0);
    EXPECT_FALSE(connector->shouldReconnecting());
    fake->drop();
    clock.advance(60s);
    support->queue->runUntilIdle();
    EXPECT_EQ(fake->connects, 5);

    // A new connect request starts the back-off again.
    ASSERT_TRUE(connector->connectWith("U1", "token"));
    fake->ackConnect(0x87);
    support->queue->runUntilIdle();
    EXPECT_EQ(fake->connects, 7);
}

TEST_F(ConnectorTest, DisconnectLoggingIsThrottled) {
    connector->setShouldReconnecting(false);
    for (int i = 0; i < 9; ++i) {
        clock.advanceMs(400);
        fake->drop();
    }
    EXPECT_EQ(log.logger->messagesStartingWith("Did disconnect with err").size(), 9);
    EXPECT_TRUE(log.logger->messages(QXMQTTLogLevel::warning).isEmpty());
    fake->drop(); // the tenth in the window
    EXPECT_EQ(log.logger->messagesStartingWith("Did disconnect with err").size(), 9);
    ASSERT_EQ(log.logger->messages(QXMQTTLogLevel::warning).size(), 1);
    EXPECT_FALSE(connector->shouldLogDisconnectInfo());
    clock.advance(60s);
    fake->drop();
    EXPECT_EQ(log.logger->messagesStartingWith("Did disconnect with err").size(), 9);
}

TEST_F(ConnectorTest, DisconnectWindowClosesAfterFiveSeconds) {
    connector->setShouldReconnecting(false);
    fake->drop(); // opens a window
    for (int i = 0; i < 5; ++i)
        fake->drop();
    EXPECT_EQ(connector->disconnectCount(), 6);
    clock.advance(5001ms);
    fake->drop(); // closes it, not counted in a new one
    EXPECT_EQ(connector->disconnectCount(), 0);
    for (int i = 0; i < 9; ++i)
        fake->drop();
    EXPECT_TRUE(connector->shouldLogDisconnectInfo());
    EXPECT_EQ(log.logger->messagesStartingWith("Did disconnect with err").size(), 16);
}

TEST_F(ConnectorTest, TLSOptionsReachTheClient) {
    connector->setSslOptions(std::nullopt);
    EXPECT_FALSE(fake->tlsEnabled());
    QXSSLOptions options;
    options.setEnableSSL(true);
    options.setAllowUntrustCACertificate(false);
    options.setCertficateFileName(QStringLiteral("missing-everywhere")); // TLS on, no certificate
    qx::Settings::shared().set("push.caFile", "/ca.pem");
    testing::internal::CaptureStdout();
    connector->setSslOptions(options);
    testing::internal::GetCapturedStdout();
    qx::Settings::shared().set("push.caFile", "");
    EXPECT_TRUE(fake->tlsEnabled());
    EXPECT_FALSE(fake->manualTrustEvaluation());
    EXPECT_EQ(fake->tlsSettings().caFile, "/ca.pem");
    EXPECT_TRUE(fake->tlsSettings().certificateFile.isEmpty());
    // None leaves the client's TLS settings as they were.
    connector->setSslOptions(std::nullopt);
    EXPECT_TRUE(fake->tlsEnabled());
    EXPECT_FALSE(connector->sslOptions());
}

TEST_F(ConnectorTest, ReleasingAConnectedClientDisconnectsItForGood) {
    struct Probe final : qx::mqtt::ClientDelegate {
        void mqttDidConnectAck(int) override {}
        void mqttDidReceiveMessage(const qx::mqtt::Message &) override {}
        void mqttDidDisconnect(const std::optional<QString> &) override { ++disconnects; }
        int disconnects = 0;
    };
    connectAndAck();
    auto probe = std::make_shared<Probe>();
    fake->setDelegate(probe);
    connector.reset(); // asks the client to disconnect, then releases it
    EXPECT_EQ(probe->disconnects, 1);
    EXPECT_EQ(support->queue->runUntilIdle(), 0u); // and queues no reconnection
}

// ---- subscribing ---------------------------------------------------------------------------

TEST_F(ConnectorTest, SameTextIsSubscribedOnceAndReleasedWithTheLastOwner) {
    connectAndAck();
    const QString text = "quote/AAPL/detail/?lang=en_US&format=pb";
    connector->subscribeWithTopic(text, QXMQTTTopicCategory::quoteDetail);
    connector->subscribeWithTopic(text, QXMQTTTopicCategory::quoteDetail);
    EXPECT_EQ(fake->subscribedTexts(), QStringList({text}));
    EXPECT_EQ(connector->topicsMap().value(text).count, 2);
    EXPECT_EQ(connector->topicsMap().value(text).description(), "[Topic(2)] " + text);

    connector->unsubscribeWithTopics(QStringList{text});
    EXPECT_TRUE(fake->unsubscribes.isEmpty());
    connector->unsubscribeWithTopics(QStringList{text});
    EXPECT_EQ(fake->unsubscribes, QList<QStringList>({{text}}));
    EXPECT_TRUE(connector->topicsMap().isEmpty());

    log.logger->clear();
    connector->unsubscribeWithTopics(QStringList{"never/subscribed"});
    connector->unsubscribeWithTopics(std::nullopt);
    EXPECT_EQ(fake->unsubscribes.size(), 1);
    EXPECT_TRUE(log.logger->messagesStartingWith("Unsubscribed").isEmpty());
}

TEST_F(ConnectorTest, LargeRequestsGoOutInBatchesOf500InRequestOrder) {
    connectAndAck();
    const auto list = topics(1200);
    const QStringList texts = connector->subscribeWithTopics(list);
    EXPECT_EQ(texts.size(), 1200);
    ASSERT_EQ(fake->subscribes.size(), 3);
    EXPECT_EQ(fake->subscribes[0].size(), 500);
    EXPECT_EQ(fake->subscribes[1].size(), 500);
    EXPECT_EQ(fake->subscribes[2].size(), 200);
    EXPECT_EQ(fake->subscribes[0].first().topic, list[0]->topic());
    EXPECT_EQ(fake->subscribes[1].first().topic, list[500]->topic());
    EXPECT_EQ(fake->subscribes[2].last().topic, list[1199]->topic());

    // Known texts are not sent again; only the new ones make packets.
    fake->subscribes.clear();
    connector->subscribeWithTopics(topics(1201));
    ASSERT_EQ(fake->subscribes.size(), 1);
    EXPECT_EQ(fake->subscribes[0].size(), 1);
    EXPECT_TRUE(connector->subscribeWithTopics({}).isEmpty());
}

TEST_F(ConnectorTest, SubscriptionsWaitForTheConnectionAndFollowEveryConnAck) {
    const auto requested = connector->subscribeWithCreator(QXMQTTTopics::askBidWithSymbols({"A", "B"}));
    EXPECT_EQ(requested.size(), 2);
    connector->subscribeWithTopicsCategory({"position/+"}, QXMQTTTopicCategory::position);
    EXPECT_TRUE(fake->subscribes.isEmpty()); // not connected: nothing sent

    fake->ackConnect(0x80); // refused: nothing sent
    EXPECT_TRUE(fake->subscribes.isEmpty());

    connector->setMaxSubscribedTopicsPerTime(2);
    fake->ackConnect(0);
    ASSERT_EQ(fake->subscribes.size(), 2);
    for (const auto &batch : fake->subscribes)
        for (const auto &f : batch)
            EXPECT_EQ(f.qos, 1);
    QStringList sent = fake->subscribedTexts();
    sent.sort();
    EXPECT_EQ(sent, QStringList({"position/+", "quote/A/trade/?lang=en_US&format=pb",
                                 "quote/B/trade/?lang=en_US&format=pb"}));

    // After a reconnection everything goes out again.
    fake->subscribes.clear();
    fake->drop();
    fake->ackConnect(0);
    EXPECT_EQ(fake->subscribedTexts().size(), 3);

    // resubscribeAllTopics: one UNSUBSCRIBE and one SUBSCRIBE with everything.
    fake->subscribes.clear();
    connector->resubscribeAllTopics();
    ASSERT_EQ(fake->unsubscribes.size(), 1);
    EXPECT_EQ(fake->unsubscribes[0].size(), 3);
    ASSERT_EQ(fake->subscribes.size(), 1);
    EXPECT_EQ(fake->subscribes[0].size(), 3);

    // Releasing a set releases the texts of the current language.
    connector->unsubscribeWithCreator(QXMQTTTopics::askBidWithSymbols({"A", "B"}));
    EXPECT_EQ(connector->topicsMap().keys(), QStringList({"position/+"}));
}

TEST_F(ConnectorTest, InvalidFiltersAreRefusedAndNeverSent) {
    connectAndAck();
    const QStringList texts = connector->subscribeWithTopics(
        {std::make_shared<QXMQTTTopic>("quote/A+B/detail", QXMQTTTopicCategory::quoteDetail,
                                       QXMQTTQoS::atLeastOnce),
         std::make_shared<QXMQTTTopic>("quote/#/x", QXMQTTTopicCategory::quoteDetail, QXMQTTQoS::atLeastOnce),
         std::make_shared<QXMQTTTopic>("", QXMQTTTopicCategory::quoteDetail, QXMQTTQoS::atLeastOnce),
         std::make_shared<QXMQTTTopic>("orderstatus/+", QXMQTTTopicCategory::orderStatus,
                                       QXMQTTQoS::atLeastOnce)});
    EXPECT_EQ(texts, QStringList({"orderstatus/+"}));
    EXPECT_EQ(fake->subscribedTexts(), QStringList({"orderstatus/+"}));
    EXPECT_EQ(log.logger->messagesStartingWith("Refused invalid topic filter").size(), 3);
    fake->subscribes.clear();
    fake->drop();
    fake->ackConnect(0);
    EXPECT_EQ(fake->subscribedTexts(), QStringList({"orderstatus/+"}));
}

TEST_F(ConnectorTest, DifferentiatedSubscriptionWithLists) {
    connectAndAck();
    const auto result = connector->differentiatedSubscribeWithOldTopics(std::nullopt, QStringList{"a", "b"},
                                                                        QXMQTTTopicCategory::asset);
    EXPECT_EQ(result, QStringList({"a", "b"}));
    fake->subscribes.clear();

    const auto changed = connector->differentiatedSubscribeWithOldTopics(
        QStringList{"a", "b"}, QStringList{"b", "c"}, QXMQTTTopicCategory::asset);
    EXPECT_EQ(changed, QStringList({"b", "c"}));
    EXPECT_EQ(fake->unsubscribes, QList<QStringList>({{"a"}}));
    EXPECT_EQ(fake->subscribedTexts(), QStringList({"c"}));

    EXPECT_FALSE(connector->differentiatedSubscribeWithOldTopics(QStringList{"b", "c"}, QStringList{},
                                                                 QXMQTTTopicCategory::asset));
    EXPECT_TRUE(connector->topicsMap().isEmpty());
}

TEST_F(ConnectorTest, DifferentiatedSubscriptionWithMapsGoesByKey) {
    connectAndAck();
    using Map = QMap<QString, QString>;
    connector->differentiatedSubscribeWithOldTopicsMap(std::nullopt, Map{{"1", "t/1"}, {"2", "t/2"}},
                                                       QXMQTTTopicCategory::portfolioUnifyPush);
    fake->subscribes.clear();
    const auto result = connector->differentiatedSubscribeWithOldTopicsMap(
        Map{{"1", "t/1"}, {"2", "t/2"}}, Map{{"2", "t/2-changed"}, {"3", "t/3"}},
        QXMQTTTopicCategory::portfolioUnifyPush);
    EXPECT_EQ(result->keys(), QStringList({"2", "3"}));
    EXPECT_EQ(fake->unsubscribes, QList<QStringList>({{"t/1"}}));
    EXPECT_EQ(fake->subscribedTexts(), QStringList({"t/3"}));
    EXPECT_FALSE(connector->differentiatedSubscribeWithOldTopicsMap(result, Map{},
                                                                    QXMQTTTopicCategory::portfolioUnifyPush));
}

// ---- receiving and delivery ----------------------------------------------------------------

TEST_F(ConnectorTest, MessagesAreFiledByCategoryAndDeliveredInBatches) {
    connectAndAck();
    connector->subscribeWithCreator(QXMQTTTopics::greyQuoteDetailWithSymbols({"00700"}));
    fake->receive("quote/00700/quote-grey-hk/?lang=en_US&format=pb", "p1");
    fake->receive("delayed/quote/AAPL/detail/?lang=en_US&format=pb", "p2");
    fake->receive("position/ACC1", "p3");
    EXPECT_TRUE(publisher->batches.isEmpty());
    tick();
    ASSERT_EQ(publisher->batches.size(), 1);
    const auto &batch = publisher->batches.first();
    ASSERT_EQ(batch.size(), 3);
    EXPECT_EQ(publisher->clientIDs.first(), "conn-1");
    // The subscription's own category wins over the fallback classifier.
    EXPECT_EQ(batch[0]->category(), QXMQTTTopicCategory::greyQuoteDetail);
    EXPECT_EQ(batch[0]->payload(), "p1");
    EXPECT_EQ(batch[0]->dataOption(), QXMQTTDataOption::realtime);
    EXPECT_EQ(batch[1]->category(), QXMQTTTopicCategory::quoteDetail);
    EXPECT_EQ(batch[1]->topic(), "delayed/quote/AAPL/detail/?lang=en_US&format=pb");
    EXPECT_EQ(batch[1]->dataOption(), QXMQTTDataOption::delayed);
    EXPECT_EQ(batch[2]->category(), QXMQTTTopicCategory::position);
    EXPECT_EQ(batch[2]->timestamp(), double(clock.wallMs() - 100));

    tick(); // nothing buffered: nothing delivered
    EXPECT_EQ(publisher->batches.size(), 1);
}

TEST_F(ConnectorTest, UnusableMessagesAreDropped) {
    connectAndAck();
    log.logger->clear();
    fake->receive("?only-a-query");
    EXPECT_TRUE(log.logger->messages(QXMQTTLogLevel::error).isEmpty());
    fake->receive("somewhere/else");
    fake->receive("somewhere/else");
    EXPECT_EQ(log.logger->messages(QXMQTTLogLevel::error),
              QStringList({"No matched category of topic", "No matched category of topic"}));
    tick();
    EXPECT_TRUE(publisher->batches.isEmpty());
}

TEST_F(ConnectorTest, ResponseQueueAndMissingPublisher) {
    connectAndAck();
    auto responses = std::make_shared<qx::ManualExecutor>();
    connector->setResponseQueue(responses);
    fake->receive("asset");
    tick();
    EXPECT_TRUE(publisher->batches.isEmpty());
    responses->runUntilIdle();
    EXPECT_EQ(publisher->batches.size(), 1);

    publisher.reset();
    fake->receive("asset");
    tick();
    responses->runUntilIdle();
    // Taken out of the buffer and lost: a new publisher would not get it.
    EXPECT_EQ(responses->pendingCount(), 0u);
}

} // namespace push_connector_test
