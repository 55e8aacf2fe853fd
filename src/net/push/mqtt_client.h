// The MQTT 5 client the push module talks through: settings kept here, the transport behind
// the virtual operations (Paho MQTT in the program, a fake in unit tests).
//
// Callbacks reach the delegate on the callback queue (an executor; the client's own serial
// queue when none is set), one at a time and in the order the client produced them. The
// delegate is held weakly.
#pragma once

#include "platform/executor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace qx::mqtt {

enum class State { disconnected, connecting, connected };

struct UserProperty {
    QString name;
    QString value;
    bool operator==(const UserProperty &) const = default;
};

// MQTT 5 CONNECT properties; an absent value is not sent.
struct ConnectProperties {
    std::optional<quint32> sessionExpiryInterval;
    std::optional<quint16> receiveMaximum;
    std::optional<quint32> maximumPacketSize;
    std::optional<quint16> topicAliasMaximum;
    std::optional<bool> requestResponseInformation;
    std::optional<bool> requestProblemInformation;
    QList<UserProperty> userProperties;
    QString authenticationMethod;
    QByteArray authenticationData;
};

// MQTT 5 PUBLISH properties of an outgoing or received message.
struct PublishProperties {
    QString responseTopic;
    QByteArray correlationData;
    QString contentType;
    QList<UserProperty> userProperties;
};

struct Message {
    QString topic;
    QByteArray payload;
    int qos = 0;
    bool retained = false;
    PublishProperties properties;
};

struct TopicFilter {
    QString topic;
    int qos = 1;
    bool operator==(const TopicFilter &) const = default;
};

// Files handed to the TLS layer. Server certificates are checked against the system's trust
// store plus `caFile` when one is named, and must match the broker's host name.
struct TlsSettings {
    QString caFile;          // PEM; empty: system trust only
    QString certificateFile; // PEM chain of the client certificate; empty: none presented
    QString privateKeyFile;  // PEM, may be encrypted with `privateKeyPassword`
    QString privateKeyPassword;
    bool operator==(const TlsSettings &) const = default;
};

class ClientDelegate {
public:
    virtual ~ClientDelegate() = default;
    // CONNACK with its reason code (0 success; 0x80 and above a refusal).
    virtual void mqttDidConnectAck(int reasonCode) = 0;
    virtual void mqttDidReceiveMessage(const Message &message) = 0;
    // SUBACK: the filters the broker accepted and those it refused.
    virtual void mqttDidSubscribe(const QStringList &accepted, const QStringList &failed) {
        Q_UNUSED(accepted);
        Q_UNUSED(failed);
    }
    virtual void mqttDidUnsubscribe(const QStringList &topics) { Q_UNUSED(topics); }
    // PUBACK (QoS 1) or the send of a QoS 0 message: reason code 0 for success, the broker's
    // reason code (0x80 and above) and reason string for a refusal, -1 when nothing was sent.
    virtual void mqttDidPublish(int messageToken, int reasonCode, const QString &reasonString) {
        Q_UNUSED(messageToken);
        Q_UNUSED(reasonCode);
        Q_UNUSED(reasonString);
    }
    // A DISCONNECT packet from the broker, before the connection closes.
    virtual void mqttDidReceiveDisconnectReasonCode(int reasonCode) { Q_UNUSED(reasonCode); }
    virtual void mqttDidReceiveAuthReasonCode(int reasonCode) { Q_UNUSED(reasonCode); }
    // The connection closed, or a connection attempt failed; `error` is absent after a
    // requested disconnect.
    virtual void mqttDidDisconnect(const std::optional<QString> &error) = 0;
};

class Client {
public:
    using Duration = std::chrono::milliseconds;

    explicit Client(QString clientID);
    virtual ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    const QString &clientID() const { return m_clientID; }

    // ---- settings, used by the next connection attempt (and automatic reconnections) ----
    void setDelegate(std::weak_ptr<ClientDelegate> delegate);
    std::shared_ptr<ClientDelegate> delegate() const;
    void setCallbackQueue(std::shared_ptr<Executor> queue);
    std::shared_ptr<Executor> callbackQueue() const;

    QString host() const;
    void setHost(const QString &host);
    quint16 port() const;
    void setPort(quint16 port);
    QString username() const;
    void setUsername(const QString &username);
    QString password() const;
    void setPassword(const QString &password);
    std::optional<ConnectProperties> connectProperties() const;
    void setConnectProperties(std::optional<ConnectProperties> properties);
    std::chrono::seconds keepAlive() const;
    void setKeepAlive(std::chrono::seconds keepAlive);
    std::chrono::seconds connectTimeout() const;
    void setConnectTimeout(std::chrono::seconds timeout);
    // Reconnects by itself after an established connection is lost: the first attempt after
    // `firstInterval`, then at doubling intervals up to `maxInterval` until one succeeds.
    bool autoReconnect() const;
    void setAutoReconnect(bool on, Duration firstInterval = std::chrono::seconds(1),
                          Duration maxInterval = std::chrono::seconds(32));
    Duration autoReconnectFirstInterval() const;
    Duration autoReconnectMaxInterval() const;
    bool tlsEnabled() const;
    void setTlsEnabled(bool enabled);
    // Server trust decided by the owner's evaluation rather than the library's default. Our
    // TLS layer always runs the standard chain and host-name evaluation; the flag is kept.
    bool manualTrustEvaluation() const;
    void setManualTrustEvaluation(bool manual);
    TlsSettings tlsSettings() const;
    void setTlsSettings(const TlsSettings &settings);

    // ---- transport ----------------------------------------------------------------------
    virtual State state() const = 0;
    // Opens a connection with the settings above; nothing when connecting or connected.
    virtual void connect() = 0;
    // Sends DISCONNECT and closes; mqttDidDisconnect follows (also when a connection attempt
    // or an automatic reconnection was under way). No automatic reconnection follows.
    virtual void disconnect() = 0;
    // One SUBSCRIBE / UNSUBSCRIBE packet; nothing while not connected.
    virtual void subscribe(const QList<TopicFilter> &filters) = 0;
    virtual void unsubscribe(const QStringList &topics) = 0;
    // Returns a token for mqttDidPublish, or 0 when nothing was sent (not connected).
    virtual int publish(const QString &topic, const QByteArray &payload, int qos, bool retain,
                        const PublishProperties &properties) = 0;

protected:
    // Runs `task` on the callback queue, calling it with the delegate when it is still alive.
    void notify(std::function<void(ClientDelegate &)> task);

private:
    const QString m_clientID;
    mutable std::mutex m_mutex;
    std::weak_ptr<ClientDelegate> m_delegate;
    std::shared_ptr<Executor> m_callbackQueue;
    std::shared_ptr<Executor> m_ownQueue;
    QString m_host = QStringLiteral("localhost");
    quint16 m_port = 1883;
    QString m_username;
    QString m_password;
    std::optional<ConnectProperties> m_connectProperties;
    std::chrono::seconds m_keepAlive{60};
    std::chrono::seconds m_connectTimeout{5};
    bool m_autoReconnect = false;
    Duration m_autoReconnectFirst{1000};
    Duration m_autoReconnectMax{32000};
    bool m_tlsEnabled = false;
    bool m_manualTrust = false;
    TlsSettings m_tls;
};

// A client of the MQTT library in use (Paho MQTT C++).
std::unique_ptr<Client> makeClient(const QString &clientID);

// ---- the library's own logging ---------------------------------------------------------

enum class LibraryLogLevel { debug, info, warning, error, off };
using LibraryLogHandler = std::function<void(LibraryLogLevel level, const QString &message)>;
// Where the library's log lines go (nullptr: nowhere).
void setLibraryLogHandler(LibraryLogHandler handler);
// Whether the library logs at all, and from which level.
void setLibraryLogging(bool on);
void setLibraryLogLevel(LibraryLogLevel level);
// The name of the library in use, as the module's log records show it.
QString libraryName();

// True when `filter` is a valid MQTT topic filter: not empty, at most 65,535 UTF-8 bytes, no
// U+0000, "+" only as a whole level and "#" only as the whole last level.
bool isValidTopicFilter(const QString &filter);

} // namespace qx::mqtt
