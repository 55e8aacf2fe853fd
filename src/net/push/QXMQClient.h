// The common base of the push module's MQTT clients (the connector and the request channel):
// one MQTT 5 client with the module's fixed connection settings, TLS options, the connect
// operation shared by all clients, and the state that decides whether the module itself
// re-opens a lost connection and whether disconnects are still logged.
#pragma once

#include "net/push/QXMQ.h"
#include "net/push/QXSSLOptions.h"
#include "net/push/mqtt_client.h"
#include "platform/executor.h"

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>

// A broker: host name or address without scheme or port, and port.
class QXMQTTHostAndPort {
public:
    QXMQTTHostAndPort(QString host, quint16 port)
        : m_host(std::move(host))
        , m_port(port) {}
    const QString &host() const { return m_host; }
    quint16 port() const { return m_port; }
    bool operator==(const QXMQTTHostAndPort &) const = default;

private:
    QString m_host;
    quint16 m_port;
};

// What a client needs from its surroundings (the push manager in the program).
class QXMQTTSupport {
public:
    virtual ~QXMQTTSupport() = default;
    // Server time, milliseconds since 1970.
    virtual double getCurrentTimestamp() = 0;
    virtual QXMQTTLanguage getAppLanguage() = 0;
    // The broker of the client with that id; none when no broker is known.
    virtual std::optional<QXMQTTHostAndPort> getHostAndPortWithClientID(const QString &clientID) = 0;
    // The serial queue on which the client's MQTT callbacks run; none for the client's own.
    virtual std::shared_ptr<qx::Executor> getMQTTDelegateQueueWithClientID(const QString &clientID) = 0;
};

// What the rest of the program holds a client by.
class QXMQTTProtocol {
public:
    virtual ~QXMQTTProtocol() = default;

    virtual qx::mqtt::Client &mqttClient() const = 0;
    virtual std::shared_ptr<QXMQTTSupport> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<QXMQTTSupport> delegate) = 0;
    virtual std::optional<QXSSLOptions> sslOptions() const = 0;
    virtual void setSslOptions(std::optional<QXSSLOptions> options) = 0;
    // Where subclasses deliver results; none: on the thread that produced them.
    virtual std::shared_ptr<qx::Executor> responseQueue() const = 0;
    virtual void setResponseQueue(std::shared_ptr<qx::Executor> queue) = 0;
    virtual bool isCurrentClientConnected() const = 0;

    // Sets the broker of this client (from the delegate), the credentials and, when given,
    // the MQTT 5 user properties (each value as its text), then connects, or disconnects a
    // live connection so that it comes back with the new settings. False without a delegate
    // or a broker.
    bool connectWith(const QString &username, const QString &password,
                     const std::optional<QVariantMap> &userProperties = std::nullopt);

    // The module's clock: the delegate's server time, else the local clock; milliseconds.
    quint64 currentTimestamp() const;
    QString currentTimestampText() const;
    double currentTimeMillis() const;
};

class QXMQ::Client : public virtual QXMQTTProtocol, public std::enable_shared_from_this<QXMQ::Client> {
public:
    ~Client() override;
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    const QString &clientID() const { return m_clientID; }
    virtual QXMQ::ClientCategory category() const { return QXMQ::ClientCategory::base; }

    qx::mqtt::Client &mqttClient() const override { return *m_mqttClient; }
    std::shared_ptr<QXMQTTSupport> delegate() const override;
    void setDelegate(std::weak_ptr<QXMQTTSupport> delegate) override;
    std::optional<QXSSLOptions> sslOptions() const override;
    void setSslOptions(std::optional<QXSSLOptions> options) override;
    std::shared_ptr<qx::Executor> responseQueue() const override;
    void setResponseQueue(std::shared_ptr<qx::Executor> queue) override;
    bool isCurrentClientConnected() const override;

    bool shouldReconnecting() const { return m_shouldReconnecting.load(); }
    void setShouldReconnecting(bool value) { m_shouldReconnecting = value; }
    bool shouldLogDisconnectInfo() const;
    qint64 disconnectCount() const;

    // Throttles disconnect logging: counted in 5-second windows; the tenth disconnect of a
    // window writes the call stack once and ends disconnect logging for good.
    void countDisconnectLog();

    // Module log records of this client.
    void logDebug(const QString &message, std::source_location where = std::source_location::current()) const;
    void logInfo(const QString &message, std::source_location where = std::source_location::current()) const;
    void logWarning(const QString &message,
                    std::source_location where = std::source_location::current()) const;
    void logError(const QString &message, std::source_location where = std::source_location::current()) const;

    // The first module reconnection after a connect request or a successful CONNACK goes at
    // once; each later one waits twice as long as the one before (1 s, 2 s, … 32 s), so a
    // broker that keeps refusing the connection is not hammered.
    static constexpr std::chrono::milliseconds kFirstReconnectDelay{1000};
    static constexpr std::chrono::milliseconds kMaxReconnectDelay{32000};

protected:
    // `mqttClient`: the transport (tests pass a fake); none: the library's client.
    Client(QString clientID, std::weak_ptr<QXMQTTSupport> delegate,
           std::unique_ptr<qx::mqtt::Client> mqttClient = nullptr);

    // Subclasses call these from their callbacks.
    // A disconnect while `shouldReconnecting`: connect again, after the back-off delay.
    void reconnectAfterDisconnect();
    // A successful CONNACK: the next module reconnection goes at once again.
    void resetReconnectDelay();
    // The queue the MQTT callbacks run on (the delegate's at creation, else the client's own).
    std::shared_ptr<qx::Executor> callbackQueue() const { return m_mqttClient->callbackQueue(); }

private:
    friend class QXMQTTProtocol;
    void log(QXMQTTLogLevel level, const QString &message, const std::source_location &where) const;

    const QString m_clientID;
    std::unique_ptr<qx::mqtt::Client> m_mqttClient;
    mutable std::mutex m_fieldsMutex; // delegate, response queue, TLS options, back-off
    std::weak_ptr<QXMQTTSupport> m_delegate;
    std::shared_ptr<qx::Executor> m_responseQueue;
    std::optional<QXSSLOptions> m_sslOptions;
    std::chrono::milliseconds m_nextReconnectDelay{0};
    qx::CancelToken m_reconnect;
    std::atomic<bool> m_shouldReconnecting{true};

    mutable std::mutex m_lock; // the disconnect counters
    bool m_shouldLogDisconnectInfo = true;
    qint64 m_disconnectCount = 0;
    double m_lastInterval = 0;
};
