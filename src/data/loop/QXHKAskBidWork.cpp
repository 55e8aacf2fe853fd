#include "data/loop/QXHKAskBidWork.h"

#include "core/models/QXBaseStock.h"
#include "core/models/QXCommonAskBidResponse.h"
#include "core/models/QXHKAskBidResponse.h"
#include "core/models/QXHKStockModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "data/loop/QXQuoteDetailRequest.h"
#include "data/loop/QXQuotesCore.h"
#include "hk_grey.pb.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTPublisher.h"
#include "net/push/QXPushMessageValues.h"
#include "net/services/QXGreyStockEngine.h"
#include "net/services/QXStockEngine.h"

namespace {

// The Hong Kong order book of an answer; none for anything but a dictionary.
std::shared_ptr<QXHKAskBidResponse> hkAskBidResponseOf(const qx::Value &answer) {
    if (answer.typeId() != QMetaType::QVariantMap) return nullptr;
    return JSONObject::modelFromJSON<QXHKAskBidResponse>(answer.toMap());
}

} // namespace

QXHKAskBidWork::~QXHKAskBidWork() {
    cleanupGreyMarketWork();
    if (m_quoteRequest)
        if (const auto core = quotesCore()) core->remove(m_quoteRequest);
}

std::shared_ptr<QXSecurityMonitorProtocol> QXHKAskBidWork::asMonitor() {
    return std::dynamic_pointer_cast<QXSecurityMonitorProtocol>(shared_from_this());
}

void QXHKAskBidWork::initWithRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    QXAskBidBaseWork::initWithRequest(request);
    compileRequest(request);
}

void QXHKAskBidWork::compileRequest(const std::shared_ptr<QXAskBidRequest> &request) {
    if (!request || !request->security()) return;
    const auto &s = request->security();
    m_market = s->market();
    m_symbol = s->symbol();
    m_secType = s->secType();
    // The grey-market set-up waits for the detail.
    if (QXCodePredicates::isHKMarketType(m_market) && !s->isDetailReady()) s->addUpdateMonitor(asMonitor());
    initilizeGreyMarketWork();
    initializeAskbidWork();
}

void QXHKAskBidWork::initializeAskbidWork() {
    if (isDeep()) {
        m_engine = QXStockEngine::fetchHKStockChartBargainWithSymbol(m_symbol);
        m_loopIdentifier = QXCodePredicates::HKMarketLoopWorkIdentifierWithFormat(
            QStringLiteral("%1_%2_%3_%4_%5"), m_engine->keyPath(), m_symbol, m_secType, m_market,
            QString::number(quintptr(this)));
        m_loopFrequency = frequencyNamed(QStringLiteral("askBid"), 2);
        addMqttMonitor();
        startUp();
    } else {
        setupDetailAskBid();
    }
}

void QXHKAskBidWork::addMqttMonitor() {
    subscribeTopics(QXMQTTTopics::deepAskBidWithType(std::nullopt, m_market, m_symbol, m_secType));
    observePush(QXMQTTTopicCategory::quoteDeepAskBid, [](QXAskBidBaseWork &self, const qx::Value &object) {
        static_cast<QXHKAskBidWork &>(self).receivedDeepAskbidAction(object);
    });
}

void QXHKAskBidWork::startUp() {
    registerLoop<QXHKAskBidWork>(m_loopIdentifier, m_loopFrequency, &QXHKAskBidWork::execute);
}

void QXHKAskBidWork::setupDetailAskBid() {
    const auto s = security();
    if (!s) return;
    m_quoteRequest = std::make_shared<QXQuoteDetailRequest>(QList<std::shared_ptr<QXSecurity>>{s},
                                                            QXQuoteDetailBehaviorFull);
    m_quoteRequest->setTarget(std::weak_ptr<void>(std::shared_ptr<void>(shared_from_this())));
    s->addUpdateMonitor(asMonitor());
    if (const auto core = quotesCore()) core->get(m_quoteRequest);
}

void QXHKAskBidWork::execute() {
    if (needRequestGreyQuotes()) return;
    const auto s = security();
    if (!m_engine || isRequestsInvalid() || !s || !s->isAskBidEnable() || !isDeep()) return;
    std::weak_ptr<QXAskBidBaseWork> weak = weak_from_this();
    m_engine->execute([weak](const qx::Value &answer, const std::optional<qx::Error> &error) {
        const auto self = std::static_pointer_cast<QXHKAskBidWork>(weak.lock());
        if (!self || error) return;
        if (const auto response = self->attach(hkAskBidResponseOf(answer))) self->response(response);
    });
}

void QXHKAskBidWork::receivedDeepAskbidAction(const qx::Value &object) {
    if (object.typeId() != QMetaType::QVariantList) return;
    for (const QVariant &item : object.toList()) {
        const QXMQTTProtoMessage message = item.value<QXMQTTProtoMessage>();
        if (!message) continue;
        const std::optional<qx::ValueMap> keyValues = QXPushMessageValues::keyValues(*message);
        if (!keyValues || keyValues->value(QStringLiteral("symbol")).toString() != m_symbol) continue;
        if (const auto response = attach(JSONObject::modelFromJSON<QXHKAskBidResponse>(*keyValues)))
            this->response(response);
        return;
    }
}

// --- Grey market ---

bool QXHKAskBidWork::showsGreyMarketData() const {
    const auto s = security();
    const auto hk = s ? s->hkStockModel() : nullptr;
    return hk && hk->isShowGreyMarketData();
}

bool QXHKAskBidWork::needRequestGreyQuotes() const {
    const auto s = security();
    if (!s || !QXCodePredicates::isSTKSecType(s->secType())) return false;
    const auto hk = s->hkStockModel();
    return hk && hk->isIPOState() && hk->greyMarketState() == 3;
}

void QXHKAskBidWork::initilizeGreyMarketWork() {
    const auto s = security();
    if (!s || !s->isDetailReady()) return;
    const auto hk = s->hkStockModel();
    if (hk && hk->isIPOState())
        s->addUpdateMonitor(asMonitor());
    else
        s->removeUpdateMonitor(this);
    if (!m_greyIdentifier.isEmpty()) return;
    m_greyEngine = QXGreyStockEngine::fetchHKStockGreyChartBargainWithSymbol(m_symbol);
    if (showsGreyMarketData()) executeGreyMarket();
    m_greyIdentifier =
        QStringLiteral("com.iquarn.hk.greyMarketAskBid-%1-%2-%3").arg(m_symbol, m_market, m_secType);
    if (needRequestGreyQuotes()) {
        registerLoop<QXHKAskBidWork>(m_greyIdentifier, 3, &QXHKAskBidWork::executeGreyMarket);
        subscribeGreyTopics();
    } else {
        removeLoop(m_greyIdentifier);
        m_greyIdentifier.clear();
    }
}

void QXHKAskBidWork::cleanupGreyMarketWork() {
    m_greyEngine.reset();
    if (!m_greyIdentifier.isEmpty()) {
        removeLoop(m_greyIdentifier);
        m_greyIdentifier.clear();
    }
    if (!m_greyTopics.isEmpty()) {
        if (const auto connector = pushManager().defaultMQ()) connector->unsubscribeWithTopics(m_greyTopics);
        m_greyTopics.clear();
    }
}

void QXHKAskBidWork::subscribeGreyTopics() {
    const auto connector = pushManager().defaultMQ();
    if (!connector || !m_greyTopics.isEmpty()) return;
    m_greyTopics = connector->subscribeWithCreator(QXMQTTTopics::greyQuoteDetailWithSymbols({m_symbol}));
    observePush(QXMQTTTopicCategory::greyQuoteDetail, [](QXAskBidBaseWork &self, const qx::Value &object) {
        static_cast<QXHKAskBidWork &>(self).receivedHkGreyDeepAskbidAction(object);
    });
}

void QXHKAskBidWork::executeGreyMarket() {
    const auto s = security();
    if (!showsGreyMarketData() || !m_greyEngine || isRequestsInvalid() || !s || !s->isAskBidEnable()) return;
    std::weak_ptr<QXAskBidBaseWork> weak = weak_from_this();
    m_greyEngine->execute([weak](const qx::Value &answer, const std::optional<qx::Error> &error) {
        const auto self = std::static_pointer_cast<QXHKAskBidWork>(weak.lock());
        if (!self || error) return;
        if (const auto response = self->attach(hkAskBidResponseOf(answer))) self->response(response);
    });
}

void QXHKAskBidWork::receivedHkGreyDeepAskbidAction(const qx::Value &object) {
    if (object.typeId() != QMetaType::QVariantMap) return;
    const QVariantMap bySymbol = object.toMap();
    const auto found = bySymbol.constFind(m_symbol);
    if (found == bySymbol.cend()) return;
    const auto *grey = QXMQTTProtoAs<com::quarnhold::quote::HkGrey>(found.value());
    if (!grey) return;
    if (const auto response = attach(QXPushMessageValues::convertToHKAskBidResponse(*grey)))
        this->response(response);
}

// --- Security monitor ---

void QXHKAskBidWork::propertyUpdatedOfSecurity(QXSecurity &updated) {
    if (showsGreyMarketData()) {
        initilizeGreyMarketWork();
        return;
    }
    const auto s = security();
    if (!s || !s->isAskBidEnable() || isDeep()) return;
    const auto stock = updated.stockModel();
    if (!stock) return;
    auto book = std::make_shared<QXCommonAskBidResponse>();
    book->setAskPrice(stock->askPrice());
    book->setAskSize(stock->askSize());
    book->setBidSize(stock->bidSize());
    book->setBidPrice(stock->bidPrice());
    book->setAskPartCode(stock->askPartCode());
    book->setBidPartCode(stock->bidPartCode());
    response(attach(book));
}

void QXHKAskBidWork::greyMarketStateChangedOfSecurity(QXSecurity &) {
    if (showsGreyMarketData()) {
        const auto s = security();
        const auto hk = s ? s->hkStockModel() : nullptr;
        if (hk && hk->greyMarketState() == 4) {
            removeLoop(m_greyIdentifier);
            m_greyIdentifier.clear();
        }
        initilizeGreyMarketWork();
    } else {
        cleanupGreyMarketWork();
        execute();
    }
}
