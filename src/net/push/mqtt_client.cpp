#include "net/push/mqtt_client.h"

#include "platform/serial_queue.h"

namespace qx::mqtt {

Client::Client(QString clientID)
    : m_clientID(std::move(clientID))
    , m_ownQueue(std::make_shared<SerialQueue>(QStringLiteral("com.iquarn.mqtt.client.") + m_clientID)) {}

Client::~Client() = default;

void Client::setDelegate(std::weak_ptr<ClientDelegate> delegate) {
    std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

std::shared_ptr<ClientDelegate> Client::delegate() const {
    std::lock_guard lock(m_mutex);
    return m_delegate.lock();
}

void Client::setCallbackQueue(std::shared_ptr<Executor> queue) {
    std::lock_guard lock(m_mutex);
    m_callbackQueue = std::move(queue);
}

std::shared_ptr<Executor> Client::callbackQueue() const {
    std::lock_guard lock(m_mutex);
    return m_callbackQueue ? m_callbackQueue : m_ownQueue;
}

#define QX_MQTT_ACCESSORS(Type, getter, setter, member)                                                      \
    Type Client::getter() const {                                                                            \
        std::lock_guard lock(m_mutex);                                                                       \
        return member;                                                                                       \
    }                                                                                                        \
    void Client::setter(const Type &value) {                                                                 \
        std::lock_guard lock(m_mutex);                                                                       \
        member = value;                                                                                      \
    }

QX_MQTT_ACCESSORS(QString, host, setHost, m_host)
QX_MQTT_ACCESSORS(QString, username, setUsername, m_username)
QX_MQTT_ACCESSORS(QString, password, setPassword, m_password)
QX_MQTT_ACCESSORS(TlsSettings, tlsSettings, setTlsSettings, m_tls)
#undef QX_MQTT_ACCESSORS

quint16 Client::port() const {
    std::lock_guard lock(m_mutex);
    return m_port;
}

void Client::setPort(quint16 port) {
    std::lock_guard lock(m_mutex);
    m_port = port;
}

std::optional<ConnectProperties> Client::connectProperties() const {
    std::lock_guard lock(m_mutex);
    return m_connectProperties;
}

void Client::setConnectProperties(std::optional<ConnectProperties> properties) {
    std::lock_guard lock(m_mutex);
    m_connectProperties = std::move(properties);
}

std::chrono::seconds Client::keepAlive() const {
    std::lock_guard lock(m_mutex);
    return m_keepAlive;
}

void Client::setKeepAlive(std::chrono::seconds keepAlive) {
    std::lock_guard lock(m_mutex);
    m_keepAlive = keepAlive;
}

std::chrono::seconds Client::connectTimeout() const {
    std::lock_guard lock(m_mutex);
    return m_connectTimeout;
}

void Client::setConnectTimeout(std::chrono::seconds timeout) {
    std::lock_guard lock(m_mutex);
    m_connectTimeout = timeout;
}

bool Client::autoReconnect() const {
    std::lock_guard lock(m_mutex);
    return m_autoReconnect;
}

void Client::setAutoReconnect(bool on, Duration firstInterval, Duration maxInterval) {
    std::lock_guard lock(m_mutex);
    m_autoReconnect = on;
    m_autoReconnectFirst = std::max(firstInterval, Duration::zero());
    m_autoReconnectMax = std::max(maxInterval, m_autoReconnectFirst);
}

Client::Duration Client::autoReconnectFirstInterval() const {
    std::lock_guard lock(m_mutex);
    return m_autoReconnectFirst;
}

Client::Duration Client::autoReconnectMaxInterval() const {
    std::lock_guard lock(m_mutex);
    return m_autoReconnectMax;
}

bool Client::tlsEnabled() const {
    std::lock_guard lock(m_mutex);
    return m_tlsEnabled;
}

void Client::setTlsEnabled(bool enabled) {
    std::lock_guard lock(m_mutex);
    m_tlsEnabled = enabled;
}

bool Client::manualTrustEvaluation() const {
    std::lock_guard lock(m_mutex);
    return m_manualTrust;
}

void Client::setManualTrustEvaluation(bool manual) {
    std::lock_guard lock(m_mutex);
    m_manualTrust = manual;
}

void Client::notify(std::function<void(ClientDelegate &)> task) {
    std::weak_ptr<ClientDelegate> target;
    std::shared_ptr<Executor> queue;
    {
        std::lock_guard lock(m_mutex);
        target = m_delegate;
        queue = m_callbackQueue ? m_callbackQueue : m_ownQueue;
    }
    queue->post([target = std::move(target), task = std::move(task)] {
        if (auto delegate = target.lock()) task(*delegate);
    });
}

bool isValidTopicFilter(const QString &filter) {
    if (filter.isEmpty() || filter.toUtf8().size() > 65535 || filter.contains(QChar(0))) return false;
    const QStringList levels = filter.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const QString &level = levels[i];
        if (level.contains(QLatin1Char('#')) && (level.size() != 1 || i != levels.size() - 1)) return false;
        if (level.contains(QLatin1Char('+')) && level.size() != 1) return false;
    }
    return true;
}

} // namespace qx::mqtt
