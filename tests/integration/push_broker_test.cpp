// The connector on the real MQTT library against the sandbox's broker: connecting,
// subscribing and receiving, coming back after the broker restarts with every topic
// subscribed again, and TLS with the client certificate.
#include "net/push/QXMQConnector.h"
#include "platform/serial_queue.h"
#include "platform/settings.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"
#include "push_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <httplib.h>

#include <mutex>

using namespace std::chrono_literals;

namespace push_broker_test {

using push_test::BrokerSupport;
using push_test::PushLog;

class CollectingPublisher final : public QXMQTTPublisherProtocol {
public:
    void publishResponses(const QList<QXMQTTMessagePtr> &batch, const QString &) override {
        std::lock_guard lock(m_mutex);
        m_messages.append(batch);
    }
    QList<QXMQTTMessagePtr> messages() const {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    bool received(const QString &topic, const QByteArray &payload) const {
        for (const auto &m : messages())
            if (m->topic() == topic && m->payload() == payload) return true;
        return false;
    }

private:
    mutable std::mutex m_mutex;
    QList<QXMQTTMessagePtr> m_messages;
};

// A plain client that publishes test pushes; it reconnects by itself.
class TestPublisher final : public qx::mqtt::ClientDelegate {
public:
    void mqttDidConnectAck(int) override {}
    void mqttDidReceiveMessage(const qx::mqtt::Message &) override {}
    void mqttDidDisconnect(const std::optional<QString> &) override {}
};

class PushBrokerTest : public qx::test::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        QXMQ::shared().setLogLevel(QXMQTTLogLevel::info);
        QXMQ::shared().setLogger(m_log);
        const auto &info = sandbox().info();
        ASSERT_GT(info.mqttPort, 0);
        m_publisherClient = qx::mqtt::makeClient(uniqueID("publisher"));
        m_publisherClient->setDelegate(m_publisherDelegate);
        m_publisherClient->setHost("127.0.0.1");
        m_publisherClient->setPort(quint16(info.mqttPort));
        m_publisherClient->setAutoReconnect(true, 200ms, 1s);
        m_publisherClient->connect();
    }

    void TearDown() override {
        m_connector.reset();
        m_publisherClient.reset();
        QXMQ::shared().setLogger({});
        qx::Settings::shared().set("push.caFile", "");
        qx::Settings::shared().set("push.certificateDirectory", "");
        if (HasFailure()) std::fprintf(stderr, "push log:\n%s\n", qPrintable(m_log->all()));
        SandboxTest::TearDown();
    }

    static QString uniqueID(const QString &role) {
        static int counter = 0;
        return QStringLiteral("test_%1_%2_%3")
            .arg(role)
            .arg(QCoreApplication::applicationPid())
            .arg(++counter);
    }

    std::shared_ptr<QXMQ::Connector> makeConnector(int port) {
        m_support = std::make_shared<BrokerSupport>("127.0.0.1", port);
        m_connector = QXMQ::Connector::create(uniqueID("connector"), m_support, m_collector);
        return m_connector;
    }

    bool connectAndWait() {
        const int acks = m_log->count("Did receive connect ack: 0");
        if (!m_connector->connectWith("U1", "token", QVariantMap{{"timestamp", 1704164645000.0}}))
            return false;
        return qx::test::waitUntil([&] { return m_log->count("Did receive connect ack: 0") > acks; }, 10s);
    }

    // Publishes until the connector has handed the message on; the subscription may still be
    // on its way to the broker, so early copies can be lost.
    bool publishUntilReceived(const QString &publishTopic, const QByteArray &payload) {
        QElapsedTimer since;
        bool first = true;
        return qx::test::waitUntil(
            [&] {
                if (m_collector->received(publishTopic, payload)) return true;
                if (first || since.elapsed() > 200) {
                    first = false;
                    since.restart();
                    m_publisherClient->publish(publishTopic, payload, 1, false, {});
                }
                return false;
            },
            15s);
    }

    std::shared_ptr<PushLog> m_log = std::make_shared<PushLog>();
    std::shared_ptr<CollectingPublisher> m_collector = std::make_shared<CollectingPublisher>();
    std::shared_ptr<TestPublisher> m_publisherDelegate = std::make_shared<TestPublisher>();
    std::unique_ptr<qx::mqtt::Client> m_publisherClient;
    std::shared_ptr<BrokerSupport> m_support;
    std::shared_ptr<QXMQ::Connector> m_connector;
};

TEST_F(PushBrokerTest, ConnectsSubscribesAndReceives) {
    makeConnector(sandbox().info().mqttPort);
    ASSERT_TRUE(connectAndWait());
    EXPECT_TRUE(m_connector->isCurrentClientConnected());
    m_connector->subscribeWithCreator(QXMQTTTopics::quoteDetailWithSymbols({"AAPL"}));
    m_connector->subscribeWithCreator(QXMQTTTopics::positionAll());

    ASSERT_TRUE(publishUntilReceived("quote/AAPL/detail/?lang=en_US&format=pb", "detail-1"));
    ASSERT_TRUE(publishUntilReceived("position/ACC1", "position-1"));
    for (const auto &m : m_collector->messages()) {
        if (m->payload() == "detail-1") {
            EXPECT_EQ(m->category(), QXMQTTTopicCategory::quoteDetail);
        } else if (m->payload() == "position-1") {
            EXPECT_EQ(m->category(), QXMQTTTopicCategory::position);
        }
        EXPECT_EQ(m->dataOption(), QXMQTTDataOption::realtime);
    }

    // Released topics are no longer delivered.
    m_connector->unsubscribeWithCreator(QXMQTTTopics::positionAll());
    ASSERT_TRUE(publishUntilReceived("quote/AAPL/detail/?lang=en_US&format=pb", "detail-2"));
    m_publisherClient->publish("position/ACC1", "position-late", 1, false, {});
    ASSERT_TRUE(publishUntilReceived("quote/AAPL/detail/?lang=en_US&format=pb", "detail-3"));
    EXPECT_FALSE(m_collector->received("position/ACC1", "position-late"));
}

// Signing in connects while an earlier connect may still be under way: the second call closes
// the first attempt and the connector must come up with the new credentials all the same.
TEST_F(PushBrokerTest, ConnectingAgainWhileConnectingEndsConnected) {
    makeConnector(sandbox().info().mqttPort);
    ASSERT_TRUE(m_connector->connectWith("U1", "first-token", QVariantMap{{"timestamp", 1704164645000.0}}));
    ASSERT_TRUE(m_connector->connectWith("U1", "second-token", QVariantMap{{"timestamp", 1704164645000.0}}));
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_connector->isCurrentClientConnected(); }, 15s));
    EXPECT_EQ(m_connector->mqttClient().password(), "second-token");
}

TEST_F(PushBrokerTest, ReconnectsAfterBrokerRestartWithEveryTopicSubscribedAgain) {
    makeConnector(sandbox().info().mqttPort);
    m_connector->setMaxSubscribedTopicsPerTime(2); // the resubscription goes out in several packets
    m_connector->subscribeWithCreator(QXMQTTTopics::quoteDetailWithSymbols({"AAPL", "00700"}));
    m_connector->subscribeWithCreator(QXMQTTTopics::asset());
    m_connector->subscribeWithCreator(QXMQTTTopics::orderStatus());
    m_connector->subscribeWithCreator(QXMQTTTopics::stockIndics());
    ASSERT_TRUE(connectAndWait()); // subscribed by the CONNACK handling
    ASSERT_TRUE(publishUntilReceived("asset", "before"));

    httplib::Client control("127.0.0.1", sandbox().info().httpPort);
    control.set_read_timeout(20);
    const auto res = control.Post("/_sandbox/broker/restart", "", "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_log->count("Did disconnect with err") >= 1; }, 10s));
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_log->count("Did receive connect ack: 0") >= 2; }, 20s));

    const std::pair<const char *, const char *> pushes[] = {
        {"quote/AAPL/detail/?lang=en_US&format=pb", "after-1"},
        {"quote/00700/detail/?lang=en_US&format=pb", "after-2"},
        {"asset", "after-3"},
        {"orderstatus/ORDER9", "after-4"},
        {"api/quote/market/ALL/indices/?format=json&lang=en_US", "after-5"},
    };
    for (const auto &[topic, payload] : pushes)
        EXPECT_TRUE(publishUntilReceived(topic, payload)) << topic;
    for (const auto &m : m_collector->messages()) {
        if (m->payload() == "after-4") {
            EXPECT_EQ(m->category(), QXMQTTTopicCategory::orderStatus);
        } else if (m->payload() == "after-5") {
            EXPECT_EQ(m->category(), QXMQTTTopicCategory::stockIndice);
        }
    }
}

TEST_F(PushBrokerTest, RefusedConnAckIsRetriedWithBackOffUntilNewCredentialsConnect) {
    const auto &info = sandbox().info();
    ASSERT_GT(info.mqttAuthPort, 0);
    makeConnector(info.mqttAuthPort);
    m_connector->subscribeWithTopic(QStringLiteral("alert"), QXMQTTTopicCategory::stockAlert);
    const auto refusals = [&] { return m_log->count("Did disconnect with err: "); };

    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(m_connector->connectWith(info.mqttAuthUser, QStringLiteral("expired-token")));
    ASSERT_TRUE(qx::test::waitUntil([&] { return refusals() >= 3; }, 15s));
    // The first retry goes at once and the next one a second later: a refusing broker is not
    // hammered.
    EXPECT_GE(elapsed.elapsed(), 900);
    EXPECT_GE(m_log->count("Did receive connect ack: 134") + m_log->count("Did receive connect ack: 135"), 1)
        << "the CONNACK's reason code reaches the connector";
    EXPECT_EQ(m_log->count("Did receive connect ack: 0"), 0);

    // Fresh credentials connect at once, and the topic asked for before goes out.
    ASSERT_TRUE(m_connector->connectWith(info.mqttAuthUser, info.mqttAuthPassword));
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_log->count("Did receive connect ack: 0") == 1; }, 10s));
    EXPECT_FALSE(m_connector->shouldReconnecting());
    ASSERT_TRUE(publishUntilReceived("alert", "after-refusals"));
}

TEST_F(PushBrokerTest, TLSWithTheClientCertificate) {
    const auto &info = sandbox().info();
    ASSERT_GT(info.mqttTlsPort, 0);
    qx::Settings::shared().set("push.caFile", info.caFile);
    qx::Settings::shared().set("push.certificateDirectory", info.certificateDirectory);
    makeConnector(info.mqttTlsPort);
    QXSSLOptions options;
    options.setEnableSSL(true);
    options.setCertficateFileName(QStringLiteral("ssl_certificate"));
    options.setCertPassword(info.clientCertificatePassword);
    m_connector->setSslOptions(options);
    ASSERT_FALSE(m_connector->mqttClient().tlsSettings().certificateFile.isEmpty());

    ASSERT_TRUE(connectAndWait());
    m_connector->subscribeWithTopic(QStringLiteral("alert"), QXMQTTTopicCategory::stockAlert);
    ASSERT_TRUE(publishUntilReceived("alert", "over-tls"));
}

TEST_F(PushBrokerTest, TLSRefusesAnUntrustedBrokerAndAMissingCertificate) {
    const auto &info = sandbox().info();
    qx::Settings::shared().set("push.certificateDirectory", info.certificateDirectory);
    struct Case {
        const char *name;
        QString caFile;
        bool withCertificate;
    };
    const Case cases[] = {
        {"broker certificate from an unknown CA", QString(), true},
        {"no client certificate", info.caFile, false},
    };
    for (const Case &c : cases) {
        qx::Settings::shared().set("push.caFile", c.caFile);
        makeConnector(info.mqttTlsPort);
        QXSSLOptions options;
        options.setEnableSSL(true);
        if (c.withCertificate) {
            options.setCertficateFileName(QStringLiteral("ssl_certificate"));
            options.setCertPassword(info.clientCertificatePassword);
        }
        m_connector->setSslOptions(options);
        const int failures = m_log->count("Did disconnect with err");
        ASSERT_TRUE(m_connector->connectWith("U1", "token"));
        EXPECT_TRUE(
            qx::test::waitUntil([&] { return m_log->count("Did disconnect with err") > failures; }, 10s))
            << c.name;
        EXPECT_FALSE(m_connector->isCurrentClientConnected()) << c.name;
        m_connector.reset();
    }
    EXPECT_EQ(m_log->count("Did receive connect ack: 0"), 0);
}

} // namespace push_broker_test
