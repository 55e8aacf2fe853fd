// The process-wide push manager: owns the request channel to the quote gateway and the default
// and crypto connectors, connects all three with the signed-in user's id and access token and
// the MQTT 5 user properties, hands every received batch to the message publisher, and carries
// one notification per topic category on a notification centre of its own. It is the support
// delegate of every client, the publisher of both connectors and the module's log delegate.
//
// What it needs from layers above it (the server time, the account core's display currency,
// the signed-in user) comes through providers that those layers register at start-up.
#pragma once

#include "net/push/QXMQConnector.h"
#include "net/push/QXMQHTTPChannel.h"
#include "net/push/QXMQTTSession.h"
#include "platform/notification_center.h"
#include "platform/serial_queue.h"
#include "platform/signal.h"

#include <QMap>

#include <functional>
#include <memory>
#include <mutex>

class MQTTManager final : public QXMQTTSupport,
                          public QXMQTTPublisherProtocol,
                          public QXMQTTLoggerDelegate,
                          public std::enable_shared_from_this<MQTTManager> {
public:
    enum class Broker { gateway, push, cryptoPush };

    struct Options {
        // Makes the MQTT transport of a client (the library's client when empty).
        std::function<std::unique_ptr<qx::mqtt::Client>(const QString &clientID)> makeClient;
        // The address text ("[scheme://]host:port") of a broker; from the service addresses when
        // empty.
        std::function<QString(Broker)> brokerAddress;
        // Where the connectors hand on their batches and the channel times out (main thread when
        // null); where the channel's status timer ticks (global queue when null).
        qx::Executor *deliveryQueue = nullptr;
        qx::Executor *statusQueue = nullptr;
    };

    static MQTTManager &shared();
    // A manager of its own (tests); the shared one uses the default options.
    static std::shared_ptr<MQTTManager> create(Options options);
    ~MQTTManager() override;

    // ---- clients, made on first use ---------------------------------------------------------
    std::shared_ptr<QXMQ::HTTPChannel> httpChannel();
    std::shared_ptr<QXMQ::Connector> defaultMQ();
    std::shared_ptr<QXMQ::Connector> cryptoMQ();
    void setDefaultMQ(std::shared_ptr<QXMQ::Connector> connector);
    void setCryptoMQ(std::shared_ptr<QXMQ::Connector> connector);

    // ---- connections ------------------------------------------------------------------------
    // Connects the channel, the default and the crypto connector (the crypto one with the
    // client certificate). Called after sign-in and after every token change.
    void connectWithUuid(const QString &uuid, const QString &accessToken);
    // Connects again with the signed-in user's credentials, once a connection was ever made.
    void reConnect();
    // Every network status change reconnects.
    void applicationNetworkStatusChanged(int status);
    bool hadConnected() const;

    // ---- category notifications -------------------------------------------------------------
    qx::NotificationCenter &notificationCenter() { return m_notificationCenter; }
    // Posts the category's notification with `object`; nothing for `unknown`.
    void postNotificationOf(QXMQTTTopicCategory category, const qx::Value &object);
    // Registers for one category's notifications (any sender). `unknown` has no notification:
    // nothing is registered and 0 comes back.
    qx::NotificationCenter::Token observe(QXMQTTTopicCategory category, qx::NotificationCenter::Handler handler,
                                          qx::NotificationCenter::Delivery delivery =
                                              qx::NotificationCenter::Delivery::PostingThread);
    // Each notification's object; a signal that never sends for `unknown`.
    qx::Signal<qx::Value> subscribe(QXMQTTTopicCategory category);

    // ---- support delegate -------------------------------------------------------------------
    double getCurrentTimestamp() override;
    QXMQTTLanguage getAppLanguage() override;
    std::optional<QXMQTTHostAndPort> getHostAndPortWithClientID(const QString &clientID) override;
    std::shared_ptr<qx::Executor> getMQTTDelegateQueueWithClientID(const QString &clientID) override;

    // ---- batches and log records ------------------------------------------------------------
    void publishResponses(const QList<QXMQTTMessagePtr> &messages, const QString &clientID) override;
    void log(const QXMQ::LogInfo &info) override;

    // ---- portfolio pushes of the account core -----------------------------------------------
    void checkPortfolioUnifyPushSubscriptionOf(const QList<qint64> &accountIds);
    void resubscribePortfolioUnifyPushOf(const QList<qint64> &accountIds);
    QMap<qint64, QString> portfolioUnifyPushTopics() const;
    // The portfolio topic of one account.
    QString portfolioUnifyPushTopicOf(qint64 accountId);

    // ---- providers from the layers above ----------------------------------------------------
    // Server time in milliseconds since 1970 (the local clock until one is set).
    void setServerTimeProvider(std::function<double()> provider);
    // The account core's display currency of assets.
    void setDisplayAssetCurrencyProvider(std::function<QString()> provider);

    // "host:port" with an optional leading scheme; none unless exactly host and a port 0…65535.
    static std::optional<QXMQTTHostAndPort> parseHostAndPort(const QString &address);
    // The language for a preference value: 1 simplified, 2 traditional Chinese, else English.
    static QXMQTTLanguage languageForPreference(int preference);

private:
    explicit MQTTManager(Options options);
    std::unique_ptr<qx::mqtt::Client> makeClient(const QString &clientID);
    QVariantMap portfolioParams(qint64 accountId);

    Options m_options;
    qx::NotificationCenter m_notificationCenter;
    std::shared_ptr<qx::SerialQueue> m_mqttDelegateQueue;

    mutable std::mutex m_mutex; // the clients, the providers and the flags below
    std::shared_ptr<QXMQ::HTTPChannel> m_httpChannel;
    std::shared_ptr<QXMQ::Connector> m_defaultMQ;
    std::shared_ptr<QXMQ::Connector> m_cryptoMQ;
    bool m_hadConnected = false;
    std::function<double()> m_serverTime;
    std::function<QString()> m_displayAssetCurrency;
    QMap<qint64, QString> m_portfolioUnifyPushTopics;
};
