#include "net/push/QXMQHTTPChannel.h"
#include "net/push/QXMQTTValueText.h"

#include "platform/decimal.h"
#include "platform/dispatch.h"
#include "platform/json.h"

#include <QStringDecoder>
#include <QUuid>

#include <cmath>

namespace {

// Whether the JSON writer can write `value` faithfully: maps, lists, texts, Booleans, numbers
// (finite), decimals (not NaN) and null. The error names the first value that cannot go.
std::optional<QString> channelJsonProblem(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (auto problem = channelJsonProblem(it.value())) return problem;
        return std::nullopt;
    }
    case QMetaType::QVariantList: {
        for (const QVariant &item : value.toList())
            if (auto problem = channelJsonProblem(item)) return problem;
        return std::nullopt;
    }
    case QMetaType::QStringList:
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Nullptr:
    case QMetaType::UnknownType:
        return std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float:
        if (std::isfinite(value.toDouble())) return std::nullopt;
        return QStringLiteral("Invalid number value (NaN or infinity) in JSON write");
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<qx::Decimal>()) {
        if (!value.value<qx::Decimal>().isNaN()) return std::nullopt;
        return QStringLiteral("Invalid number value (NaN) in JSON write");
    }
    return QStringLiteral("Invalid type in JSON write (%1)").arg(QString::fromLatin1(value.typeName()));
}

} // namespace

QString QXMQ::ChannelError::description() const {
    switch (kind) {
    case Kind::paramsError:
        return QStringLiteral("Params error: ") + detail.value_or(QString());
    case Kind::publishFailed:
        return QStringLiteral("Publish failed: ") + detail.value_or(QString());
    case Kind::channelNotReady:
        return QStringLiteral("Channel not ready");
    case Kind::timeout:
        break;
    }
    return QStringLiteral("Request timeout");
}

QXMQ::HTTPChannel::HTTPChannel(const QString &clientID, const QString &resTopic,
                               std::weak_ptr<QXMQTTSupport> delegate, std::unique_ptr<qx::mqtt::Client> mqttClient,
                               qx::Executor &timeoutQueue, qx::Executor &statusQueue, qx::Clock &clock)
    : QXMQ::Client(clientID, std::move(delegate), std::move(mqttClient))
    , m_resTopic(resTopic)
    , m_timeoutQueue(timeoutQueue)
    , m_statusQueue(statusQueue)
    , m_clock(clock) {}

std::shared_ptr<QXMQ::HTTPChannel> QXMQ::HTTPChannel::create(const QString &clientID, const QString &resTopic,
                                                             std::weak_ptr<QXMQTTSupport> delegate,
                                                             std::unique_ptr<qx::mqtt::Client> mqttClient,
                                                             qx::Executor *timeoutQueue, qx::Executor *statusQueue,
                                                             qx::Clock &clock) {
    std::shared_ptr<HTTPChannel> channel(new HTTPChannel(
        clientID, resTopic, std::move(delegate), std::move(mqttClient),
        timeoutQueue ? *timeoutQueue : qx::mainExecutor(),
        statusQueue ? *statusQueue : qx::ConcurrentQueue::global(qx::ConcurrentQueue::Priority::Default), clock));
    channel->mqttClient().setDelegate(std::weak_ptr<qx::mqtt::ClientDelegate>(channel));
    return channel;
}

QXMQ::HTTPChannel::~HTTPChannel() {
    std::unique_ptr<GCDTimer> timer;
    QHash<QString, qx::CancelToken> timeouts;
    {
        std::lock_guard lock(m_lock);
        timer = std::move(m_timer);
        timeouts.swap(m_timeoutTokens);
    }
    if (timer) timer->invalidate();
    for (const qx::CancelToken &token : timeouts)
        token.cancel();
}

bool QXMQ::HTTPChannel::isReadyForRequest() const {
    std::lock_guard lock(m_lock);
    return m_isReadyForRequest;
}

GatewayStatus QXMQ::HTTPChannel::gatewayStatus() const {
    std::lock_guard lock(m_lock);
    return m_gatewayStatus;
}

int QXMQ::HTTPChannel::pendingRequestCount() const {
    std::lock_guard lock(m_lock);
    return int(m_requests.size());
}

double QXMQ::HTTPChannel::statusPollInterval(const GatewayStatus &status) {
    const double seconds = status.nextRequestInterval;
    return std::isfinite(seconds) && seconds > 0 ? seconds : GatewayStatus{}.nextRequestInterval;
}

bool QXMQ::HTTPChannel::canRequest(QXMQTTGateway gateway) const {
    std::lock_guard lock(m_lock);
    if (!m_isReadyForRequest) return false;
    if (gateway == QXMQTTGateway::connectionState) return true;
    return m_gatewayStatus.enable;
}

void QXMQ::HTTPChannel::complete(const Completion &response, const QXMQTTChannelResult &result) {
    if (!response) return;
    if (const auto queue = responseQueue())
        queue->post([response, result] { response(result); });
    else
        response(result);
}

// ---- requests ------------------------------------------------------------------------------

void QXMQ::HTTPChannel::request(QXMQTTGateway gateway, const QVariantMap &params, QXMQTTDataType dataType,
                                const std::optional<QVariantMap> &userProperties, Completion response) {
    if (!canRequest(gateway)) {
        logDebug(QStringLiteral("Gateway request but connection is not ready: ") + QXMQTTGatewayRawValue(gateway));
        complete(response, QXMQTTChannelResult::failure({ChannelError::Kind::channelNotReady, std::nullopt}));
        return;
    }
    const auto support = delegate();
    Request request{gateway,
                    dataType,
                    support ? support->getAppLanguage() : QXMQTTLanguage::english,
                    params,
                    userProperties,
                    std::move(response),
                    QDateTime::fromMSecsSinceEpoch(m_clock.wallMs()),
                    QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()};
    {
        std::lock_guard lock(m_lock);
        m_requests.insert(request.requestID, request);
    }
    doRequest(request);
    std::weak_ptr<HTTPChannel> weak = std::static_pointer_cast<HTTPChannel>(shared_from_this());
    const auto delay = std::chrono::duration_cast<qx::Clock::Duration>(
        std::chrono::duration<double>(std::max(0.0, requestTimeoutInterval())));
    const qx::CancelToken token = m_timeoutQueue.postAfter(
        delay,
        [weak, id = request.requestID] {
            if (const auto self = weak.lock()) self->timeoutOf(id);
        },
        m_clock);
    std::lock_guard lock(m_lock);
    if (m_requests.contains(request.requestID))
        m_timeoutTokens.insert(request.requestID, token);
    else
        token.cancel(); // ended already
}

void QXMQ::HTTPChannel::doRequest(const Request &request) {
    const QString topic = QXMQTTGatewayTopic(request.gateway);
    if (const auto problem = channelJsonProblem(request.params)) {
        bool removed = false;
        {
            std::lock_guard lock(m_lock);
            removed = m_requests.remove(request.requestID) > 0;
        }
        if (removed)
            complete(request.response, QXMQTTChannelResult::failure({ChannelError::Kind::paramsError, *problem}));
        return;
    }
    const QByteArray payload = request.params.isEmpty() ? QByteArrayLiteral("{}") : qx::toJson(request.params);

    QList<qx::mqtt::UserProperty> properties;
    const auto put = [&properties](const QString &name, const QString &value) {
        for (auto &p : properties) {
            if (p.name == name) {
                p.value = value;
                return;
            }
        }
        properties.append({name, value});
    };
    put(QStringLiteral("accept"), request.dataType == QXMQTTDataType::json ? QStringLiteral("application/json")
                                                                           : QStringLiteral("application/protobuf"));
    put(QStringLiteral("lang"), QXMQTTLanguageCode(request.language));
    put(QStringLiteral("timestamp"), currentTimestampText());
    put(QStringLiteral("resPrefix"), m_resTopic);
    if (request.userProperties) {
        for (auto it = request.userProperties->cbegin(); it != request.userProperties->cend(); ++it)
            put(it.key(), QXMQTTValueText(it.value()));
    }
    qx::mqtt::PublishProperties publishProperties;
    publishProperties.responseTopic = QXMQTTGatewayAPIPath(request.gateway);
    publishProperties.correlationData = request.requestID.toUtf8();
    publishProperties.contentType = QStringLiteral("JSON");
    publishProperties.userProperties = properties;

    logDebug(QStringLiteral("Gateway request : ") + QXMQTTGatewayCaseName(request.gateway));
    const int token = mqttClient().publish(topic, payload, 1, false, publishProperties);
    if (token != 0) {
        std::lock_guard lock(m_lock);
        m_publishedTokenMap.insert(token, request.requestID);
    }
}

void QXMQ::HTTPChannel::timeoutOf(const QString &requestID) {
    std::optional<Request> request;
    {
        std::lock_guard lock(m_lock);
        auto it = m_requests.find(requestID);
        if (it == m_requests.end()) return;
        request = std::move(it.value());
        m_requests.erase(it);
        m_timeoutTokens.remove(requestID);
        for (auto token = m_publishedTokenMap.begin(); token != m_publishedTokenMap.end(); ++token) {
            if (token.value() == requestID) {
                m_publishedTokenMap.erase(token);
                break;
            }
        }
    }
    logInfo(QStringLiteral("Gateway request timeout of: ") + QXMQTTGatewayRawValue(request->gateway));
    complete(request->response, QXMQTTChannelResult::failure({ChannelError::Kind::timeout, std::nullopt}));
}

void QXMQ::HTTPChannel::failAllRequests() {
    QList<Request> taken;
    QHash<QString, qx::CancelToken> timeouts;
    {
        std::lock_guard lock(m_lock);
        taken = m_requests.values();
        m_requests.clear();
        m_publishedTokenMap.clear();
        timeouts.swap(m_timeoutTokens);
    }
    for (const qx::CancelToken &token : timeouts)
        token.cancel();
    for (const Request &request : taken)
        complete(request.response, QXMQTTChannelResult::failure({ChannelError::Kind::timeout, std::nullopt}));
}

// ---- gateway status ------------------------------------------------------------------------

void QXMQ::HTTPChannel::requestConnectionState() {
    logDebug(QStringLiteral("Request connection state"));
    if (!isReadyForRequest()) return;
    std::weak_ptr<HTTPChannel> weak = std::static_pointer_cast<HTTPChannel>(shared_from_this());
    request(QXMQTTGateway::connectionState, {}, QXMQTTDataType::json, std::nullopt,
            [weak](const QXMQTTChannelResult &result) {
                const auto self = weak.lock();
                if (!self) return;
                const GatewayStatus status = GatewayStatus::fromData(result.data);
                {
                    std::lock_guard lock(self->m_lock);
                    self->m_gatewayStatus = status;
                }
                self->prepareNextRequest();
            });
}

void QXMQ::HTTPChannel::prepareNextRequest() {
    logDebug(QStringLiteral("Prepare next connection state request"));
    GatewayStatus status;
    std::unique_ptr<GCDTimer> old;
    {
        std::lock_guard lock(m_lock);
        old = std::move(m_timer);
        status = m_gatewayStatus;
    }
    if (old) old->invalidate();
    const auto interval = std::chrono::duration_cast<qx::Clock::Duration>(
        std::chrono::duration<double>(statusPollInterval(status)));
    auto timer = std::make_unique<GCDTimer>(interval, std::nullopt, false, m_statusQueue, m_clock);
    timer->start(std::weak_ptr<GCDTimerDelegate>(std::static_pointer_cast<HTTPChannel>(shared_from_this())));
    std::unique_ptr<GCDTimer> replaced;
    {
        std::lock_guard lock(m_lock);
        replaced = std::exchange(m_timer, std::move(timer));
    }
    if (replaced) replaced->invalidate();
}

// ---- MQTT client callbacks -----------------------------------------------------------------

void QXMQ::HTTPChannel::subscribeResponseTopics() {
    mqttClient().subscribe({{m_resTopic + QStringLiteral("/#"), 1}});
}

void QXMQ::HTTPChannel::mqttDidConnectAck(int reasonCode) {
    logInfo(QStringLiteral("Did receive connect ack: %1").arg(reasonCode));
    if (reasonCode != 0) return;
    resetReconnectDelay();
    setShouldReconnecting(false);
    subscribeResponseTopics();
}

void QXMQ::HTTPChannel::mqttDidReceiveMessage(const qx::mqtt::Message &message) {
    const QByteArray &correlation = message.properties.correlationData;
    if (correlation.isEmpty()) return;
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString requestID = decode(correlation);
    if (decode.hasError()) return;
    std::optional<Request> request;
    qx::CancelToken token;
    {
        std::lock_guard lock(m_lock);
        auto it = m_requests.find(requestID);
        if (it == m_requests.end()) return; // answered, timed out or failed already
        request = std::move(it.value());
        m_requests.erase(it);
        token = m_timeoutTokens.take(requestID);
    }
    token.cancel();
    complete(request->response, QXMQTTChannelResult::success(message.payload));
}

void QXMQ::HTTPChannel::mqttDidSubscribe(const QStringList &accepted, const QStringList &failed) {
    if (!failed.isEmpty()) logInfo(QStringLiteral("Failed subscribe: ") + failed.join(QStringLiteral(", ")));
    bool ours = false;
    for (const QString &topic : accepted)
        ours = ours || topic.startsWith(m_resTopic);
    if (!ours) return;
    {
        std::lock_guard lock(m_lock);
        m_isReadyForRequest = true;
    }
    requestConnectionState();
}

void QXMQ::HTTPChannel::mqttDidUnsubscribe(const QStringList &topics) {
    bool ours = false;
    for (const QString &topic : topics)
        ours = ours || topic.startsWith(m_resTopic);
    if (!ours) return;
    {
        std::lock_guard lock(m_lock);
        m_isReadyForRequest = false;
    }
    if (isCurrentClientConnected()) subscribeResponseTopics();
}

void QXMQ::HTTPChannel::mqttDidPublish(int messageToken, int reasonCode, const QString &reasonString) {
    if (reasonCode == 0) return;
    logInfo(QStringLiteral("Gateway request publish failed(%1): ").arg(reasonCode) + reasonString);
    std::optional<Request> request;
    qx::CancelToken token;
    {
        std::lock_guard lock(m_lock);
        const auto published = m_publishedTokenMap.find(messageToken);
        if (published == m_publishedTokenMap.end()) return;
        const QString requestID = published.value();
        m_publishedTokenMap.erase(published);
        auto it = m_requests.find(requestID);
        if (it == m_requests.end()) return;
        request = std::move(it.value());
        m_requests.erase(it);
        token = m_timeoutTokens.take(requestID);
    }
    token.cancel();
    complete(request->response,
             QXMQTTChannelResult::failure({ChannelError::Kind::publishFailed,
                                           reasonString.isEmpty() ? std::nullopt : std::optional(reasonString)}));
}

void QXMQ::HTTPChannel::mqttDidReceiveDisconnectReasonCode(int reasonCode) {
    logInfo(QStringLiteral("Did receive disconnect response: %1").arg(reasonCode));
    {
        std::lock_guard lock(m_lock);
        m_isReadyForRequest = false;
    }
    failAllRequests();
}

void QXMQ::HTTPChannel::mqttDidReceiveAuthReasonCode(int reasonCode) {
    logDebug(QStringLiteral("Did Receive Auth Reason Code: %1").arg(reasonCode));
}

void QXMQ::HTTPChannel::mqttDidDisconnect(const std::optional<QString> &error) {
    countDisconnectLog();
    if (shouldLogDisconnectInfo())
        logInfo(QStringLiteral("Did disconnect with err: ") + error.value_or(QStringLiteral("nil")));
    {
        std::lock_guard lock(m_lock);
        m_isReadyForRequest = false;
    }
    failAllRequests();
    if (shouldReconnecting()) reconnectAfterDisconnect();
}
