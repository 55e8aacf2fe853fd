#include "data/loop/QXSIAskBidWork.h"

#include "core/models/QXBaseStock.h"
#include "core/models/QXMarketStockModels.h"
#include "core/utilities/QXCodePredicates.h"
#include "data/loop/QXQuoteDetailRequest.h"
#include "data/loop/QXQuotesCore.h"
#include "net/push/QXMQTTPublisher.h"
#include "net/push/QXPushMessageValues.h"
#include "net/services/QXStockEngine.h"

QXSIAskBidWork::~QXSIAskBidWork() {
    if (m_basicDetailRequest)
        if (const auto core = quotesCore()) core->remove(m_basicDetailRequest);
}

void QXSIAskBidWork::initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    QXAskBidBaseWork::initWithRequest(request);
    compileRequest(request);
}

quint64 QXSIAskBidWork::quoteRouteWithRequest(const QXAskBidRequest &request) {
    return 2 * (request.lotType() == 1 ? 1 : 0) + (request.isDeep() ? 1 : 0);
}

void QXSIAskBidWork::compileRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    if (!request || !security()) return;
    m_symbol = security()->symbol();
    m_priceFormatType = request->priceType();
    m_quoteRoute = quoteRouteWithRequest(*request);
    setupRequestForCurrentRoute();
}

void QXSIAskBidWork::setupRequestForCurrentRoute() {
    if (isDeepAskBidRoute()) {
        setupQuoteLoop();
        addDeepAskBidMqttMonitor();
    } else {
        setupBasicDetailRequest();
    }
}

void QXSIAskBidWork::setupBasicDetailRequest() {
    const auto s = security();
    m_basicDetailRequest = std::make_shared<QXQuoteDetailRequest>(QList<std::shared_ptr<QXSecurity>>{s},
                                                                  QXQuoteDetailBehaviorFull);
    m_basicDetailRequest->setTarget(std::weak_ptr<void>(std::shared_ptr<void>(shared_from_this())));
    s->addUpdateMonitor(std::dynamic_pointer_cast<QXSecurityMonitorProtocol>(shared_from_this()));
    if (const auto core = quotesCore()) core->get(m_basicDetailRequest);
}

void QXSIAskBidWork::setupQuoteLoop() {
    registerLoop<QXSIAskBidWork>(quoteLoopIdentifier(), frequencyNamed(QStringLiteral("askBid"), 2),
                                 &QXSIAskBidWork::loopAction);
}

void QXSIAskBidWork::addDeepAskBidMqttMonitor() {
    subscribeTopics(mqttCreator());
    observePush(mqttTopicCategory(), [](QXAskBidBaseWork &self, const qx::Value &object) {
        static_cast<QXSIAskBidWork &>(self).receivedAskbidChangedAction(object);
    });
}

// --- Built values ---

const QString &QXSIAskBidWork::quoteLoopIdentifier() {
    if (m_quoteLoopIdentifier.isEmpty())
        m_quoteLoopIdentifier = QXCodePredicates::SIMarketLoopWorkIdentifierWithFormat(
            QStringLiteral("%1_%2_%3"), m_symbol, identifier(), QString::number(quintptr(this)));
    return m_quoteLoopIdentifier;
}

const QXBaseRequestEnginePtr &QXSIAskBidWork::deepAskBidEngine() {
    if (!m_deepAskBidEngine) {
        qx::ValueMap params;
        if (m_priceFormatType == 1) params.insert(QStringLiteral("isMergePrice"), true);
        if (m_quoteRoute == 3) params.insert(QStringLiteral("type"), QStringLiteral("ODD_LOT"));
        m_deepAskBidEngine = QXStockEngine::fetchSIStockAskBidWithSymbol(m_symbol, params);
    }
    return m_deepAskBidEngine;
}

QXMQTTTopicsPtr QXSIAskBidWork::mqttCreator() const {
    const bool merge = m_priceFormatType == 1;
    if (m_quoteRoute == 3) return QXMQTTTopics::oddDeepAskBidSiWithSymbol(m_symbol, merge);
    return QXMQTTTopics::deepAskBidWithType(std::nullopt, QStringLiteral("SI"), m_symbol,
                                            QStringLiteral("STK"), merge);
}

QXMQTTTopicCategory QXSIAskBidWork::mqttTopicCategory() const {
    return m_quoteRoute == 3 ? QXMQTTTopicCategory::oddDeepAskBidSi : QXMQTTTopicCategory::quoteDeepAskBid;
}

// --- Serving ---

void QXSIAskBidWork::execute() {
    if (isRequestsInvalid()) return;
    if (isDeepAskBidRoute()) {
        requestDeepAskBid(false);
    } else if (const auto s = security()) {
        propertyUpdatedOfSecurity(*s);
    }
}

void QXSIAskBidWork::loopAction() {
    if (isRequestsInvalid()) return;
    if (isDeepAskBidRoute()) requestDeepAskBid(true);
}

void QXSIAskBidWork::requestDeepAskBid(bool isLoop) {
    std::weak_ptr<QXAskBidBaseWork> weak = weak_from_this();
    deepAskBidEngine()->execute([weak, isLoop](const qx::Value &answer,
                                               const std::optional<qx::Error> &error) {
        const auto self = std::static_pointer_cast<QXSIAskBidWork>(weak.lock());
        if (!self) return;
        if (error) {
            // A failed poll keeps the book shown; a failed fetch on attach or refresh is reported.
            if (!isLoop) self->response(nullptr, error);
            return;
        }
        const QVariantMap map = answer.typeId() == QMetaType::QVariantMap ? answer.toMap() : QVariantMap();
        const auto book = self->attach(JSONObject::modelFromJSON<QXSIAskBidResponse>(map));
        if (book) self->response(book, std::nullopt);
    });
}

void QXSIAskBidWork::propertyUpdatedOfSecurity(QXSecurity &updated) {
    std::shared_ptr<QXCommonAskBidResponse> book;
    if (m_quoteRoute == 0) {
        book = commonAskBidResponseWithStock(updated.stockModel().get());
    } else if (m_quoteRoute == 2) {
        const auto si = std::dynamic_pointer_cast<QXSIStockModel>(updated.stockModel());
        book = commonAskBidResponseWithOddLot(si ? si->oddLot().get() : nullptr);
    }
    if (book) response(book, std::nullopt);
}

std::shared_ptr<QXCommonAskBidResponse>
QXSIAskBidWork::commonAskBidResponseWithStock(const QXBaseStock *stock) {
    auto book = std::make_shared<QXCommonAskBidResponse>();
    if (stock) {
        book->setAskPrice(stock->askPrice());
        book->setAskSize(stock->askSize());
        book->setBidSize(stock->bidSize());
        book->setBidPrice(stock->bidPrice());
        book->setAskPartCode(stock->askPartCode());
        book->setBidPartCode(stock->bidPartCode());
    }
    return attach(book);
}

std::shared_ptr<QXCommonAskBidResponse>
QXSIAskBidWork::commonAskBidResponseWithOddLot(const QXSIStockOddLotAskBidModel *oddLot) {
    auto book = std::make_shared<QXCommonAskBidResponse>();
    if (oddLot) {
        book->setAskPrice(oddLot->askPrice());
        book->setAskSize(oddLot->askSize());
        book->setBidSize(oddLot->bidSize());
        book->setBidPrice(oddLot->bidPrice());
        book->setAskPartCode(oddLot->askPartCode());
        book->setBidPartCode(oddLot->bidPartCode());
    }
    return attach(book);
}

// --- Pushes ---

bool QXSIAskBidWork::isSamePriceTypeFrom(quint64 priceType, const std::optional<QString> &type) {
    if (!type) return false;
    const bool merged = type->contains(QLatin1String("merge"));
    if (priceType == 1) return merged;
    if (priceType == 0) return !merged;
    return false;
}

std::optional<qx::ValueMap>
QXSIAskBidWork::matchedDeepAskBidKeyValuesFromMessage(const QVariant &message) const {
    const QXMQTTProtoMessage proto = message.value<QXMQTTProtoMessage>();
    if (!proto) return std::nullopt;
    const std::optional<qx::ValueMap> keyValues = QXPushMessageValues::keyValues(*proto);
    if (!keyValues) return std::nullopt;
    const QVariant symbol = keyValues->value(QStringLiteral("symbol"));
    if (symbol.typeId() != QMetaType::QString || symbol.toString() != m_symbol) return std::nullopt;
    const QVariant type = keyValues->value(QStringLiteral("type"));
    const std::optional<QString> typeText =
        type.typeId() == QMetaType::QString ? std::optional<QString>(type.toString()) : std::nullopt;
    if (!isSamePriceTypeFrom(typeText)) return std::nullopt;
    return keyValues;
}

std::shared_ptr<QXSIAskBidResponse>
QXSIAskBidWork::commonDeepAskBidResponseWithKeyValues(const qx::ValueMap &keyValues) {
    qx::ValueMap copy = keyValues;
    copy.insert(QStringLiteral("ret"), 0);
    copy.insert(QStringLiteral("serverTime"), keyValues.value(QStringLiteral("timestamp")));
    return attach(JSONObject::modelFromJSON<QXSIAskBidResponse>(copy));
}

void QXSIAskBidWork::receivedAskbidChangedAction(const qx::Value &object) {
    if (!isDeepAskBidRoute() || object.typeId() != QMetaType::QVariantList) return;
    for (const QVariant &element : object.toList()) {
        const auto keyValues = matchedDeepAskBidKeyValuesFromMessage(element);
        if (!keyValues) continue;
        if (const auto book = commonDeepAskBidResponseWithKeyValues(*keyValues)) response(book, std::nullopt);
        return;
    }
}
