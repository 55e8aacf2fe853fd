#include "net/push/QXMQClient.h"

#include "net/push/QXMQTTValueText.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <cmath>

namespace {

// The broker may not send packets above this size; 0 leaves the property out. The setting
// exists because a small limit makes a conforming broker drop every larger push.
std::optional<quint32> pushMaximumPacketSizeSetting() {
    const qint64 size = qx::Settings::shared().integer(QStringLiteral("push.maximumPacketSize"), 16777216);
    if (size <= 0) return std::nullopt;
    return static_cast<quint32>(std::min<qint64>(size, 268435455));
}

} // namespace

// ---- QXMQTTProtocol ------------------------------------------------------------------------

bool QXMQTTProtocol::connectWith(const QString &username, const QString &password,
                                 const std::optional<QVariantMap> &userProperties) {
    const auto support = delegate();
    if (!support) return false;
    qx::mqtt::Client &client = mqttClient();
    auto *base = dynamic_cast<QXMQ::Client *>(this);
    const auto broker = support->getHostAndPortWithClientID(client.clientID());
    if (!broker) {
        if (base) base->logError(QStringLiteral("No valid host and port info."));
        return false;
    }
    if (base) {
        base->logInfo(QStringLiteral("Connecting..."));
        base->setShouldReconnecting(true);
        base->resetReconnectDelay();
    }
    client.setHost(broker->host());
    client.setPort(broker->port());
    client.setUsername(username);
    client.setPassword(password);
    if (userProperties) {
        qx::mqtt::ConnectProperties properties;
        if (const auto old = client.connectProperties()) {
            properties = *old;
            properties.userProperties.clear();
        }
        for (auto it = userProperties->cbegin(); it != userProperties->cend(); ++it)
            properties.userProperties.append({it.key(), QXMQTTValueText(it.value())});
        client.setConnectProperties(properties);
    }
    const qx::mqtt::State state = client.state();
    if (state == qx::mqtt::State::connected || state == qx::mqtt::State::connecting)
        client.disconnect(); // the did-disconnect handling connects again with the new settings
    else
        client.connect();
    return true;
}

quint64 QXMQTTProtocol::currentTimestamp() const {
    const auto support = delegate();
    const double ms = support ? support->getCurrentTimestamp() : double(qx::Clock::current().wallMs());
    // 2^64: values outside [0, 2^64) have no unsigned form.
    if (!std::isfinite(ms) || ms < 0 || ms >= 18446744073709551616.0) return 0;
    return static_cast<quint64>(ms);
}

QString QXMQTTProtocol::currentTimestampText() const {
    return QString::number(currentTimestamp());
}

double QXMQTTProtocol::currentTimeMillis() const {
    return double(qx::Clock::current().wallMs());
}

// ---- QXMQ::Client --------------------------------------------------------------------------

QXMQ::Client::Client(QString clientID, std::weak_ptr<QXMQTTSupport> delegate,
                     std::unique_ptr<qx::mqtt::Client> mqttClient)
    : m_clientID(std::move(clientID))
    , m_mqttClient(mqttClient ? std::move(mqttClient) : qx::mqtt::makeClient(m_clientID))
    , m_delegate(std::move(delegate)) {
    qx::mqtt::ConnectProperties properties;
    properties.sessionExpiryInterval = 0;
    properties.receiveMaximum = 100;
    properties.maximumPacketSize = pushMaximumPacketSizeSetting();
    properties.topicAliasMaximum = 100;
    m_mqttClient->setConnectProperties(properties);
    m_mqttClient->setKeepAlive(std::chrono::seconds(2));
    m_mqttClient->setConnectTimeout(std::chrono::seconds(5));
    m_mqttClient->setAutoReconnect(true, std::chrono::seconds(1), kMaxReconnectDelay);
    m_mqttClient->setTlsEnabled(false);
    m_mqttClient->setManualTrustEvaluation(true);
    if (auto support = m_delegate.lock()) {
        if (auto queue = support->getMQTTDelegateQueueWithClientID(m_clientID))
            m_mqttClient->setCallbackQueue(std::move(queue));
    }
}

QXMQ::Client::~Client() {
    m_shouldReconnecting = false;
    {
        std::lock_guard lock(m_fieldsMutex);
        m_reconnect.cancel();
    }
    if (m_mqttClient->state() != qx::mqtt::State::disconnected) m_mqttClient->disconnect();
}

std::shared_ptr<QXMQTTSupport> QXMQ::Client::delegate() const {
    std::lock_guard lock(m_fieldsMutex);
    return m_delegate.lock();
}

void QXMQ::Client::setDelegate(std::weak_ptr<QXMQTTSupport> delegate) {
    std::lock_guard lock(m_fieldsMutex);
    m_delegate = std::move(delegate);
}

std::optional<QXSSLOptions> QXMQ::Client::sslOptions() const {
    std::lock_guard lock(m_fieldsMutex);
    return m_sslOptions;
}

void QXMQ::Client::setSslOptions(std::optional<QXSSLOptions> options) {
    {
        std::lock_guard lock(m_fieldsMutex);
        m_sslOptions = options;
    }
    if (!options) return; // the MQTT client keeps its TLS settings
    m_mqttClient->setTlsEnabled(options->enableSSL());
    m_mqttClient->setManualTrustEvaluation(options->allowUntrustCACertificate());
    qx::mqtt::TlsSettings tls;
    tls.caFile = qx::Settings::shared().string(QStringLiteral("push.caFile"));
    if (options->enableSSL() && options->certficateFileName()) {
        if (const auto identity = options->sslSettings().certificates) {
            tls.certificateFile = identity->certificateFile;
            tls.privateKeyFile = identity->privateKeyFile;
            tls.privateKeyPassword = identity->privateKeyPassword;
        }
    }
    m_mqttClient->setTlsSettings(tls);
}

std::shared_ptr<qx::Executor> QXMQ::Client::responseQueue() const {
    std::lock_guard lock(m_fieldsMutex);
    return m_responseQueue;
}

void QXMQ::Client::setResponseQueue(std::shared_ptr<qx::Executor> queue) {
    std::lock_guard lock(m_fieldsMutex);
    m_responseQueue = std::move(queue);
}

bool QXMQ::Client::isCurrentClientConnected() const {
    return m_mqttClient->state() == qx::mqtt::State::connected;
}

bool QXMQ::Client::shouldLogDisconnectInfo() const {
    std::lock_guard lock(m_lock);
    return m_shouldLogDisconnectInfo;
}

qint64 QXMQ::Client::disconnectCount() const {
    std::lock_guard lock(m_lock);
    return m_disconnectCount;
}

void QXMQ::Client::countDisconnectLog() {
    std::unique_lock lock(m_lock);
    if (!m_shouldLogDisconnectInfo) return;
    ++m_disconnectCount;
    const double now = double(qx::Clock::current().wallMs()) / 1000.0;
    if (m_lastInterval == 0) {
        m_lastInterval = now;
    } else if (now - m_lastInterval > 5 || m_disconnectCount > 9) {
        if (m_disconnectCount > 9) {
            m_shouldLogDisconnectInfo = false;
            lock.unlock();
            logWarning(qx::log::callStack());
            return;
        }
        m_disconnectCount = 0;
        m_lastInterval = 0;
    }
}

void QXMQ::Client::log(QXMQTTLogLevel level, const QString &message,
                       const std::source_location &where) const {
    QXMQ::shared().log(level, message, category(), m_clientID, where);
}

void QXMQ::Client::logDebug(const QString &message, std::source_location where) const {
    log(QXMQTTLogLevel::debug, message, where);
}

void QXMQ::Client::logInfo(const QString &message, std::source_location where) const {
    log(QXMQTTLogLevel::info, message, where);
}

void QXMQ::Client::logWarning(const QString &message, std::source_location where) const {
    log(QXMQTTLogLevel::warning, message, where);
}

void QXMQ::Client::logError(const QString &message, std::source_location where) const {
    log(QXMQTTLogLevel::error, message, where);
}

void QXMQ::Client::resetReconnectDelay() {
    std::lock_guard lock(m_fieldsMutex);
    m_nextReconnectDelay = std::chrono::milliseconds(0);
    m_reconnect.cancel();
}

void QXMQ::Client::reconnectAfterDisconnect() {
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(m_fieldsMutex);
        delay = m_nextReconnectDelay;
        m_nextReconnectDelay =
            delay.count() == 0 ? kFirstReconnectDelay : std::min(delay * 2, kMaxReconnectDelay);
    }
    std::weak_ptr<QXMQ::Client> weak = weak_from_this();
    auto task = [weak] {
        const auto self = weak.lock();
        if (self && self->shouldReconnecting() && self->mqttClient().state() == qx::mqtt::State::disconnected)
            self->mqttClient().connect();
    };
    const auto queue = callbackQueue();
    if (delay.count() == 0) {
        queue->post(std::move(task));
        return;
    }
    std::lock_guard lock(m_fieldsMutex);
    m_reconnect.cancel();
    m_reconnect = queue->postAfter(delay, std::move(task));
}
