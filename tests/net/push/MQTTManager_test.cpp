// The push manager on scripted MQTT clients: broker addresses, connecting the three clients,
// category notifications and the portfolio subscriptions.
#include "net/push/MQTTManager.h"

#include "fake_mqtt_client.h"
#include "platform/notification_signal.h"

#include <gtest/gtest.h>

namespace push_manager_test {

using qx::test::FakeMqttClient;
using C = QXMQTTTopicCategory;

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MQTTManager::Options options;
        options.makeClient = [this](const QString &id) {
            auto client = std::make_unique<FakeMqttClient>(id);
            fakes[id] = client.get();
            return client;
        };
        options.brokerAddress = [](MQTTManager::Broker broker) {
            return broker == MQTTManager::Broker::cryptoPush ? QStringLiteral("ssl://crypto.test:8884")
                                                             : QStringLiteral("push.test:8883");
        };
        options.deliveryQueue = &delivery;
        options.statusQueue = &status;
        manager = MQTTManager::create(options);
    }

    FakeMqttClient &fake(const QString &id) { return *fakes.at(id); }

    qx::ManualExecutor delivery;
    qx::ManualExecutor status;
    qx::test::ScopedMQTTLog log{QXMQTTLogLevel::info};
    std::map<QString, FakeMqttClient *> fakes;
    std::shared_ptr<MQTTManager> manager;
};

TEST(MQTTManagerStatic, BrokerAddressesAndLanguage) {
    const std::pair<QString, std::optional<QXMQTTHostAndPort>> cases[] = {
        {"ssl://broker.example.com:8883", QXMQTTHostAndPort("broker.example.com", 8883)},
        {"broker:+1883", QXMQTTHostAndPort("broker", 1883)},
        {"broker", std::nullopt},
        {"a:b:1", std::nullopt},
        {"broker:70000", std::nullopt},
        {"broker:-1", std::nullopt},
        {"http://127.0.0.1:80/push", std::nullopt},
    };
    for (const auto &[address, expected] : cases) EXPECT_EQ(MQTTManager::parseHostAndPort(address), expected) << qPrintable(address);
    EXPECT_EQ(MQTTManager::languageForPreference(0), QXMQTTLanguage::english);
    EXPECT_EQ(MQTTManager::languageForPreference(1), QXMQTTLanguage::simplifiedChinese);
    EXPECT_EQ(MQTTManager::languageForPreference(2), QXMQTTLanguage::traditionalChinese);
    EXPECT_EQ(MQTTManager::languageForPreference(3), QXMQTTLanguage::english);
}

TEST_F(ManagerTest, ConnectsTheThreeClientsWithTheUsersCredentials) {
    manager->reConnect(); // before any connection: nothing
    EXPECT_TRUE(fakes.empty());
    EXPECT_FALSE(manager->hadConnected());

    manager->connectWithUuid("U1", "access-token");
    EXPECT_TRUE(manager->hadConnected());
    ASSERT_EQ(fakes.size(), 3u);
    for (const QString &id : {QXMQTTClientIDs::httpChannel(), QXMQTTClientIDs::defaultConnector(),
                              QXMQTTClientIDs::cryptoConnector()}) {
        FakeMqttClient &c = fake(id);
        EXPECT_EQ(c.connects, 1) << qPrintable(id);
        EXPECT_EQ(c.username(), "U1");
        EXPECT_EQ(c.password(), "access-token");
        EXPECT_TRUE(c.tlsEnabled());
        EXPECT_EQ(c.keepAlive(), std::chrono::seconds(2));
        QStringList names;
        const std::optional<qx::mqtt::ConnectProperties> properties = c.connectProperties();
        ASSERT_TRUE(properties);
        for (const auto &p : properties->userProperties) names.append(p.name);
        EXPECT_TRUE(names.contains("timestamp") && names.contains("baggage")) << qPrintable(names.join(","));
    }
    EXPECT_EQ(fake(QXMQTTClientIDs::cryptoConnector()).host(), "crypto.test");
    EXPECT_EQ(fake(QXMQTTClientIDs::cryptoConnector()).port(), 8884);
    EXPECT_EQ(fake(QXMQTTClientIDs::defaultConnector()).host(), "push.test");
    // The channel answers below its own client id.
    EXPECT_EQ(manager->httpChannel()->resTopic(), "macOS-HTTP-Channel/" + QXMQTTClientIDs::httpChannel());
    EXPECT_EQ(manager->getHostAndPortWithClientID("someone-else"), std::nullopt);
}

TEST_F(ManagerTest, CategoryNotifications) {
    QList<qx::Value> orderStatus;
    int everything = 0;
    EXPECT_NE(manager->observe(C::orderStatus, [&](const qx::Notification &n) { orderStatus.append(n.object); }), 0u);
    // `unknown` has no notification: it registers nothing rather than every category.
    EXPECT_EQ(manager->observe(C::unknown, [&](const qx::Notification &) { ++everything; }), 0u);
    QList<qx::Value> fromSignal;
    auto subscription = manager->subscribe(C::orderStatus).subscribe([&](const qx::Value &v) { fromSignal.append(v); });
    int silent = 0;
    auto none = manager->subscribe(C::unknown).subscribe([&](const qx::Value &) { ++silent; });

    manager->postNotificationOf(C::orderStatus, QVariantList{QVariantMap{{"id", 1}}});
    manager->postNotificationOf(C::asset, QVariantMap{{"cash", 1}});
    manager->postNotificationOf(C::unknown, 5);
    ASSERT_EQ(orderStatus.size(), 1);
    EXPECT_EQ(orderStatus[0].toList()[0].toMap()["id"].toInt(), 1);
    EXPECT_EQ(fromSignal, orderStatus);
    EXPECT_EQ(everything, 0);
    EXPECT_EQ(silent, 0);
}

TEST_F(ManagerTest, PortfolioSubscriptionsFollowTheAccounts) {
    const auto connector = manager->defaultMQ();
    FakeMqttClient &c = fake(QXMQTTClientIDs::defaultConnector());
    c.setState(qx::mqtt::State::connected);

    manager->checkPortfolioUnifyPushSubscriptionOf({1, 2});
    const QString topic1 = manager->portfolioUnifyPushTopicOf(1);
    const QString topic2 = manager->portfolioUnifyPushTopicOf(2);
    EXPECT_TRUE(topic1.startsWith("api/portfolios/push/?"));
    EXPECT_TRUE(topic1.contains("accountId=1"));
    EXPECT_EQ(c.subscribedTexts(), (QStringList{topic1, topic2}));
    EXPECT_EQ(connector->topicsMap()[topic1].topicObject->category(), C::portfolioUnifyPush);

    c.subscribes.clear();
    manager->checkPortfolioUnifyPushSubscriptionOf({1, 2}); // unchanged: nothing sent
    EXPECT_TRUE(c.subscribes.isEmpty());
    EXPECT_TRUE(c.unsubscribes.isEmpty());

    manager->checkPortfolioUnifyPushSubscriptionOf({2, 3});
    EXPECT_EQ(c.unsubscribes, (QList<QStringList>{{topic1}}));
    EXPECT_EQ(c.subscribedTexts(), QStringList{manager->portfolioUnifyPushTopicOf(3)});

    c.unsubscribes.clear();
    manager->resubscribePortfolioUnifyPushOf({});
    ASSERT_EQ(c.unsubscribes.size(), 1);
    EXPECT_EQ(c.unsubscribes[0].size(), 2);
    EXPECT_TRUE(manager->portfolioUnifyPushTopics().isEmpty());
}

} // namespace push_manager_test
