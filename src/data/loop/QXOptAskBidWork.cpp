#include "data/loop/QXOptAskBidWork.h"

#include "core/models/QXOptDeepAskBidResponse.h"
#include "core/models/QXUSOPTAskBidResponse.h"
#include "core/models/QXUSOptionModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "data/loop/QXQuoteDetailRequest.h"
#include "net/push/QXMQTTPublisher.h"
#include "net/push/QXPushMessageValues.h"
#include "net/services/QXOptionDepthEngine.h"

void QXOptAskBidWork::initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    QXAskBidBaseWork::initWithRequest(request);
    compileRequest(request);
}

void QXOptAskBidWork::compileRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    const auto s = request ? request->security() : nullptr;
    if (!s) return;
    m_expiry = s->expiry();
    m_expiryInterval = s->expiryInterval();
    if (const auto option = s->optionModel()) {
        m_symbol = option->symbol();
        m_market = option->market();
        m_right = option->right();
        m_strike = option->strike();
        m_secType = option->secType();
    }
    if (m_expiry.isEmpty() || m_symbol.isEmpty() || m_right.isEmpty() || m_strike.isEmpty() ||
        m_market.isEmpty())
        return;
    if (isDeep()) {
        addMonitor();
        if (!loopIdentifier().isEmpty())
            registerLoop<QXOptAskBidWork>(loopIdentifier(), loopInterval(), &QXOptAskBidWork::sendRequest);
    } else {
        // The slot stays unsubscribed: the option's record is kept current by its other views.
        m_detailRequest = std::make_shared<QXQuoteDetailRequest>();
        m_detailRequest->setSecurities({s});
        s->addUpdateMonitor(std::dynamic_pointer_cast<QXSecurityMonitorProtocol>(shared_from_this()));
    }
}

// --- Built values ---

QString QXOptAskBidWork::mqttTopicSymbol() const {
    return QStringList{m_symbol, m_expiry, m_strike, m_right}.join(QLatin1Char('_'));
}

double QXOptAskBidWork::loopInterval() const {
    if (QXCodePredicates::isUSMarketType(m_market))
        return frequencyNamed(QStringLiteral("usOptDeepAskBid"), 6);
    return frequencyNamed(QStringLiteral("deepAskbid"), 15);
}

const QXBaseRequestEnginePtr &QXOptAskBidWork::engine() {
    if (m_engineMade) return m_engine;
    m_engineMade = true;
    qx::ValueMap params;
    if (!m_market.isEmpty()) params.insert(QStringLiteral("market"), m_market);
    if (!m_symbol.isEmpty()) params.insert(QStringLiteral("symbol"), m_symbol);
    if (!m_strike.isEmpty()) params.insert(QStringLiteral("strike"), m_strike);
    if (!m_right.isEmpty()) params.insert(QStringLiteral("right"), m_right);
    params.insert(QStringLiteral("expiry"), qint64(m_expiryInterval));
    if (QXCodePredicates::isUSMarketType(m_market))
        m_engine = QXOptionDepthEngine::fetchDepthWithParams(params);
    else if (QXCodePredicates::isHKMarketType(m_market))
        m_engine = QXOptionEngine::fetchOptionDeepAskBidPricesWithBridgeParam(params);
    return m_engine;
}

const QString &QXOptAskBidWork::loopIdentifier() {
    if (!m_loopIdentifier.isEmpty()) return m_loopIdentifier;
    const QXBaseRequestEnginePtr &request = engine();
    const QString keyPath = request ? request->keyPath() : QString();
    const QString format = QStringLiteral("%1_%2_%3_%4_%5");
    const QStringList parts{keyPath, mqttTopicSymbol(), identifier(), QStringLiteral("QXOptAskBidWork"),
                            QString::number(quintptr(this))};
    const bool fopt = QXCodePredicates::isFOPTSecType(m_secType);
    const bool opt = QXCodePredicates::isOPTSecType(m_secType);
    const QString plain = parts.join(QLatin1Char('_'));
    if (QXCodePredicates::isHKMarketType(m_market)) {
        if (fopt)
            m_loopIdentifier = plain;
        else if (opt)
            m_loopIdentifier = QXCodePredicates::HKMarketLoopWorkIdentifierWithFormat(
                format, parts[0], parts[1], parts[2], parts[3], parts[4]);
    } else if (QXCodePredicates::isUSMarketType(m_market)) {
        if (opt)
            m_loopIdentifier = plain;
        else if (fopt)
            m_loopIdentifier = QXCodePredicates::USMarketLoopWorkIdentifierWithFormat(
                format, parts[0], parts[1], parts[2], parts[3], parts[4]);
    }
    return m_loopIdentifier;
}

// --- Serving ---

void QXOptAskBidWork::execute() {
    if (isRequestsInvalid()) return;
    if (isDeep())
        forceSendRequest();
    else if (const auto s = security())
        propertyUpdatedOfSecurity(*s);
}

void QXOptAskBidWork::sendRequest() {
    if (!isDeep() || isRequestsInvalid()) return;
    const auto s = security();
    if (!s) return;
    if (QXCodePredicates::isFOPTSecType(m_secType) && !s->isIndexOptionNeedAddToRequest()) return;
    if (isLoopEnabled()) forceSendRequest();
}

bool QXOptAskBidWork::isLoopEnabled() const {
    const auto s = security();
    if (!s) return false;
    if (s->isHourQuoteSupported()) return s->isDuringOptionHoursLoopWindow();
    return panelStatusModel().canLoop;
}

void QXOptAskBidWork::forceSendRequest() {
    const QXBaseRequestEnginePtr &request = engine();
    if (!request) return;
    std::weak_ptr<QXAskBidBaseWork> weak = weak_from_this();
    request->execute([weak](const qx::Value &answer, const std::optional<qx::Error> &error) {
        const auto self = std::static_pointer_cast<QXOptAskBidWork>(weak.lock());
        if (!self || error || answer.typeId() != QMetaType::QVariantMap) return;
        if (const auto book =
                self->attach(JSONObject::modelFromJSON<QXOptDeepAskBidResponse>(answer.toMap())))
            self->response(book);
    });
}

// --- Pushes ---

void QXOptAskBidWork::addMonitor() {
    subscribeTopics(QXMQTTTopics::deepAskBidWithType(std::nullopt, m_market, mqttTopicSymbol(), m_secType));
    observePush(QXMQTTTopicCategory::quoteDeepAskBid, [](QXAskBidBaseWork &self, const qx::Value &object) {
        static_cast<QXOptAskBidWork &>(self).receivedAskbidChangedAction(object);
    });
}

void QXOptAskBidWork::receivedAskbidChangedAction(const qx::Value &object) {
    if (object.typeId() != QMetaType::QVariantList) return;
    const QString topicSymbol = mqttTopicSymbol();
    for (const QVariant &item : object.toList()) {
        const QXMQTTProtoMessage message = item.value<QXMQTTProtoMessage>();
        if (!message) continue;
        const std::optional<qx::ValueMap> keyValues = QXPushMessageValues::keyValues(*message);
        if (!keyValues || keyValues->value(QStringLiteral("symbol")).toString() != topicSymbol) continue;
        formatMqtt(*keyValues);
        return;
    }
}

void QXOptAskBidWork::formatMqtt(const qx::ValueMap &keyValues) {
    const QVariant data = keyValues.value(QStringLiteral("data"));
    if (data.typeId() != QMetaType::QVariantMap) return;
    if (const auto book = attach(JSONObject::modelFromJSON<QXUSOPTAskBidResponse>(data.toMap())))
        response(book);
}

void QXOptAskBidWork::propertyUpdatedOfSecurity(QXSecurity &updated) {
    if (isDeep()) return;
    const auto option = updated.optionModel();
    if (!option) return;
    auto ask = std::make_shared<QXAskBidBaseModel>();
    ask->setVolume(option->askSize());
    ask->setPrice(option->askPrice());
    auto bid = std::make_shared<QXAskBidBaseModel>();
    bid->setVolume(option->bidSize());
    bid->setPrice(option->bidPrice());
    auto book = std::make_shared<QXUSOPTAskBidResponse>();
    book->setAsk({ask});
    book->setBid({bid});
    response(attach(book));
}
