#include "data/loop/QXAUAskBidWork.h"

#include "core/models/QXAUAskBidResponse.h"
#include "core/utilities/QXCodePredicates.h"
#include "net/push/QXMQTTPublisher.h"
#include "net/push/QXPushMessageValues.h"
#include "net/services/QXStockEngine.h"

void QXAUAskBidWork::initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    QXAskBidBaseWork::initWithRequest(request);
    if (!security()) return;
    compile();
    addMqttMonitor();
    setupLoop();
}

void QXAUAskBidWork::compile() {
    const auto s = security();
    m_symbol = s->symbol();
    m_market = s->market();
    m_secType = s->secType();
}

void QXAUAskBidWork::addMqttMonitor() {
    subscribeTopics(QXMQTTTopics::deepAskBidWithType(std::nullopt, m_market, m_symbol, m_secType));
    observePush(QXMQTTTopicCategory::quoteDeepAskBid, [](QXAskBidBaseWork &self, const qx::Value &object) {
        static_cast<QXAUAskBidWork &>(self).receivedDeepAskbidAction(object);
    });
}

void QXAUAskBidWork::setupLoop() {
    registerLoop<QXAUAskBidWork>(loopIdentifier(), frequencyNamed(QStringLiteral("deepAskbid"), 15),
                                 &QXAUAskBidWork::loopAction);
}

const QString &QXAUAskBidWork::loopIdentifier() {
    if (m_loopIdentifier.isEmpty())
        m_loopIdentifier = QXCodePredicates::AUMarketLoopWorkIdentifierWithFormat(
            QStringLiteral("%1_%2_%3_%4"), m_symbol, m_market, m_secType, QString::number(quintptr(this)));
    return m_loopIdentifier;
}

qint64 QXAUAskBidWork::auQuoteLevel() {
    const qint64 level = QXQuotePermissionsHook()().auLevel;
    return level == 1 || level == 2 ? level : 0;
}

QXBaseRequestEnginePtr QXAUAskBidWork::engine() const {
    return QXStockEngine::fetchAUAskBidWithSymbol(m_symbol, auQuoteLevel() == 0);
}

bool QXAUAskBidWork::isLoopEnable() const {
    return !isRequestsInvalid() && auQuoteLevel() == 1;
}

void QXAUAskBidWork::execute() {
    if (!isRequestsInvalid()) request(false);
}

void QXAUAskBidWork::loopAction() {
    if (isLoopEnable()) request(true);
}

void QXAUAskBidWork::request(bool isLoop) {
    std::weak_ptr<QXAskBidBaseWork> weak = weak_from_this();
    engine()->execute([weak, isLoop](const qx::Value &answer, const std::optional<qx::Error> &error) {
        const auto self = std::static_pointer_cast<QXAUAskBidWork>(weak.lock());
        if (!self) return;
        if (error) {
            // A failed poll keeps the book shown. A failed fetch on attach shows an empty book and
            // says why, so the view can tell an empty market from a failure.
            if (!isLoop) self->response(self->attach(std::make_shared<QXAUAskBidResponse>()), error);
            return;
        }
        const QVariantMap map = answer.typeId() == QMetaType::QVariantMap ? answer.toMap() : QVariantMap();
        if (const auto book = self->attach(JSONObject::modelFromJSON<QXAUAskBidResponse>(map)))
            self->response(book, std::nullopt);
    });
}

void QXAUAskBidWork::receivedDeepAskbidAction(const qx::Value &object) {
    if (object.typeId() != QMetaType::QVariantList) return;
    for (const QVariant &item : object.toList()) {
        const QXMQTTProtoMessage message = item.value<QXMQTTProtoMessage>();
        if (!message) continue;
        const std::optional<qx::ValueMap> keyValues = QXPushMessageValues::keyValues(*message);
        if (!keyValues || keyValues->value(QStringLiteral("symbol")).toString() != m_symbol) continue;
        qx::ValueMap copy = *keyValues;
        copy.insert(QStringLiteral("ret"), 0);
        copy.insert(QStringLiteral("serverTime"), keyValues->value(QStringLiteral("timestamp")));
        if (const auto book = attach(JSONObject::modelFromJSON<QXAUAskBidResponse>(copy)))
            response(book, std::nullopt);
        return;
    }
}
