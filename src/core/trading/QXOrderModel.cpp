#include "core/trading/QXOrderModel.h"

#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXOrderAdaptor.h"
#include "core/trading/QXTradingHooks.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXDateUtil.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormatter.h"

using JSONObject::mapField;
using JSONObject::Mapper;

namespace {

// Enumerations travel as their integer values.
template <class E> void mapEnum(E &field, Mapper &mapper, const QString &key) {
    if (mapper.fieldRecorder()) return;
    qint64 raw = static_cast<qint64>(field);
    mapField(raw, mapper[key]);
    if (mapper.direction() == Mapper::Direction::fromJSON) field = static_cast<E>(raw);
}

bool hasKey(const Mapper &mapper, const QString &key) {
    return mapper.dictionary().contains(key) && !qx::isNullValue(mapper.dictionary().value(key));
}

} // namespace

QXOrderModel::LazyState::LazyState() = default;
QXOrderModel::LazyState::LazyState(const LazyState &) {}
QXOrderModel::LazyState &QXOrderModel::LazyState::operator=(const LazyState &) {
    return *this;
}
QXOrderModel::LazyState::~LazyState() = default;

QXOrderModel::QXOrderModel()
    : QXOrderModel(std::optional<QString>()) {}

QXOrderModel::QXOrderModel(const std::optional<QString> &accountType) {
    m_accountType = accountType ? *accountType : QXTradingHooks::currentTradeAccountType()();
    m_orderStatus = QXOrderStatusPendingNew;
    m_isIBType = QXCodePredicates::isIBAccountType(m_accountType);
    m_timeOfTransaction = QXOrderTimeOfTransactionRTH;
}

QXOrderModel::QXOrderModel(const QXOrderModel &other) = default;
QXOrderModel::~QXOrderModel() = default;

std::shared_ptr<QXOrderModel> QXOrderModel::orderWithStock(const QXStockModel &stock) {
    auto order = std::make_shared<QXOrderModel>();
    order->assignStockIdentity(stock);
    return order;
}

std::shared_ptr<QXOrderModel> QXOrderModel::orderWithKeyValues(const QVariantMap &keyValues) {
    return JSONObject::modelFromJSON<QXOrderModel>(keyValues);
}

std::shared_ptr<QXOrderModel> QXOrderModel::assignPropertiesFrom(const QXOrderModel &other, bool) {
    auto copy = std::make_shared<QXOrderModel>(other);
    copy->updateSplitOrderRelated();
    return copy;
}

void QXOrderModel::fillOrderWithOrderID(
    const QString &orderId, const QString &accountType, const std::optional<QString> &accountId,
    std::function<void(const std::shared_ptr<QXOrderModel> &, const std::optional<qx::Error> &)> completion) {
    if (!completion)
        completion = [](const std::shared_ptr<QXOrderModel> &, const std::optional<qx::Error> &) {};
    const QString account = accountId ? *accountId : QXTradingHooks::currentAccountId()().value_or(QString());
    QXTradingHooks::fetchOrderDetail()(
        orderId, accountType, account,
        [accountType, completion](const std::optional<QVariantMap> &detail,
                                  const std::optional<qx::Error> &error) {
            std::shared_ptr<QXOrderModel> order;
            if (detail) {
                if (QXCodePredicates::isIBAccountType(accountType))
                    order = JSONObject::modelFromJSON<QXIBOrderModel>(*detail);
                else if (QXCodePredicates::isVirtualAccountType(accountType))
                    order = JSONObject::modelFromJSON<QXVirtualOrderModel>(*detail);
                else
                    order = JSONObject::modelFromJSON<QXOmniOrderModel>(*detail);
            }
            if (!order) {
                completion(nullptr, error);
                return;
            }
            // Futures named by the order or its conditions are looked up before answering.
            QStringList codes;
            if (order->qx_secType() == QXSecTypeFUT) codes.append(order->symbol());
            for (const auto &condition : order->conditions())
                if (condition && condition->contractInfo() &&
                    condition->contractInfo()->qx_secType() == QXSecTypeFUT)
                    codes.append(condition->contractInfo()->symbol());
            if (codes.isEmpty()) {
                completion(order, error);
                return;
            }
            QXFUTContracts::shared().contractWithSymbols(
                codes,
                [order, error, completion](const QList<std::shared_ptr<QXFuturesContractModel>> &contracts) {
                    const auto find = [&](const QString &code) -> std::shared_ptr<QXFuturesContractModel> {
                        for (const auto &contract : contracts)
                            if (contract && contract->contractCode() == code) return contract;
                        return nullptr;
                    };
                    if (order->qx_secType() == QXSecTypeFUT) order->setContractModel(find(order->symbol()));
                    for (const auto &condition : order->conditions())
                        if (condition && condition->contractInfo())
                            if (auto contract = find(condition->contractInfo()->symbol()))
                                condition->contractInfo()->setContractModel(contract);
                    completion(order, error);
                });
        });
}

QString QXOrderModel::orderIdForDetailDisplay() const {
    if (m_isIBType && !m_originalID.isEmpty()) return m_originalID;
    return m_orderId;
}

std::optional<QString> QXOrderModel::orderCurrency() const {
    if (currency() && !currency()->isEmpty()) return currency();
    const QXMarketType market = qx_market();
    if (market == QXMarketTypeCN || market == QXMarketTypeSH || market == QXMarketTypeSZ ||
        QXCodePredicates::isAMarketType(this->market()))
        return QStringLiteral("CNH");
    return currency();
}

void QXOrderModel::setGroupAllocationType(const QString &type) {
    m_groupAllocationType = type;
    if (!m_groupAllocationMethodList)
        m_groupAllocationMethodList = std::make_shared<QXAllocationMethodList>();
    m_groupAllocationMethodList->allocationType = type.trimmed().toLongLong();
}

void QXOrderModel::setGroupAllocationMethod(const QString &method) {
    m_groupAllocationMethod = method;
    if (!m_groupAllocationMethodList)
        m_groupAllocationMethodList = std::make_shared<QXAllocationMethodList>();
    m_groupAllocationMethodList->allocationMethod = method.trimmed().toLongLong();
}

QXTradeAction QXOrderModel::orderAction() const {
    const QXTradeAction byText = QXOrderActionFromString(m_action);
    if (byText != QXTradeActionNone) return byText;
    // A combination without a direction of its own: a debit buys, a credit sells.
    if (qx_secType() == QXSecTypeMLEG) return m_isDebit ? QXTradeActionBuy : QXTradeActionSell;
    return QXTradeActionNone;
}

QXOrderType QXOrderModel::tradeOrderType() const {
    const QXOrderType type = qx_orderType();
    if (type != QXOrderTypeTRAIL && type != QXOrderTypeTRAILLMT) return type;
    if (m_isIBType)
        return (!m_stopPrice || m_stopPrice->isZero()) ? QXOrderTypeTRAILPercent : QXOrderTypeTRAILSpread;
    return m_trailType == QXOrderTrailType::amount ? QXOrderTypeTRAILSpread : QXOrderTypeTRAILPercent;
}

QXOrderType QXOrderModel::strictTradeOrderType() const {
    const QXOrderType type = qx_orderType();
    if (type != QXOrderTypeTRAIL && type != QXOrderTypeTRAILLMT) return type;
    if (m_isIBType) return tradeOrderType();
    if (m_trailType == QXOrderTrailType::amount) return QXOrderTypeTRAILSpread;
    if (m_trailType == QXOrderTrailType::percent) return QXOrderTypeTRAILPercent;
    return QXOrderTypeUnknown;
}

QXOrderTimeInForce QXOrderModel::strictTimeInForce() const {
    return QXTools::timeInForceWithStringType(m_timeInForce);
}

qint64 QXOrderModel::strictTimeOfTransaction() const {
    if (!m_isIBType && !m_isOrdered && !m_tradingSessionType.isNull() &&
        !QXIsTradingSessionString(m_tradingSessionType))
        return 0;
    return m_timeOfTransaction;
}

bool QXOrderModel::isEstimatedAmountOrder() const {
    const QXOrderType type = qx_orderType();
    if (QXOrderTypeIsPriceFree(type)) return true;
    return QXOrderTypeIsAlgorithmic(type) && !m_limitPrice;
}

qx::Decimal QXOrderModel::filledQuantityDecimal() const {
    return QXScaledDecimal(m_filledQuantity, m_filledQuantityScale.value_or(m_totalQuantityScale));
}

bool QXOrderModel::isTriggerPositionChanged() const {
    if (m_allocationOrderInfo && m_allocationOrderInfo->masterOrderId) return false;
    if (m_orderStatus == QXOrderStatusCanceled) return true;
    if (m_orderStatus != QXOrderStatusNew && m_orderStatus != QXOrderStatusFilled) return false;
    if (m_replaceStatus == QLatin1String("FAILED") || m_cancelStatus == QLatin1String("FAILED")) return false;
    if (m_replaceStatus == QLatin1String("REPLACED") && m_messageCode == QLatin1String("order.modify.replaced"))
        return true;
    const qx::Decimal filled = filledQuantityDecimal();
    return !filled.isNaN() && filled > qx::Decimal(0);
}

void QXOrderModel::updateSplitOrderRelated() {
    m_totalQuantityDecimal = QXScaledDecimal(m_totalQuantity, m_totalQuantityScale);
}

bool QXOrderModel::updateBrief(const QXOptionalDecimal &briefLatestPrice) {
    QXOptionalDecimal price = briefLatestPrice;
    if (price && price->isNaN()) price.reset();
    if (price == m_latestPrice) return false;
    m_latestPrice = price;
    return true;
}

bool QXOrderModel::updateLatestPriceWithSimpleMqtt(const QXOptionalDecimal &latestPrice) {
    if (!latestPrice || latestPrice->isNaN()) return false; // a push without a price changes nothing
    return updateBrief(latestPrice);
}

std::optional<QString> QXOrderModel::startTime() const {
    if (m_params && m_params->startTime) return m_params->startTime;
    return m_startTime;
}

std::optional<QString> QXOrderModel::endTime() const {
    if (m_params && m_params->endTime) return m_params->endTime;
    return m_endTime;
}

QXOptionalDecimal QXOrderModel::participationRate() const {
    if (m_params && m_params->participationRate) return m_params->participationRate;
    return m_participationRate;
}

QXOrderAdaptor &QXOrderModel::adaptor() const {
    std::call_once(m_lazy.adaptorOnce, [this] { m_lazy.adaptor = std::make_unique<QXOrderAdaptor>(this); });
    return *m_lazy.adaptor;
}

QString QXOrderModel::orderStatusString() const {
    const QString text = adaptor().displayStatus();
    return text.isNull() ? QStringLiteral("") : text;
}

QXColorRef QXOrderModel::orderStatusColor() const {
    return adaptor().displayStatusColor();
}

bool QXOrderModel::isEqual(const QXOrderModel &other) const {
    if (this == &other) return true;
    if (m_orderId.isEmpty() || other.m_orderId.isEmpty()) return false;
    return m_orderId == other.m_orderId && m_accountId == other.m_accountId;
}

bool QXOrderModel::isChangedFrom(const QXOrderModel &other) const {
    return m_orderStatus != other.m_orderStatus || m_status != other.m_status || m_action != other.m_action ||
           m_orderType != other.m_orderType || m_totalQuantity != other.m_totalQuantity ||
           m_totalQuantityScale != other.m_totalQuantityScale || m_filledQuantity != other.m_filledQuantity ||
           m_filledQuantityScale != other.m_filledQuantityScale || m_avgFillPrice != other.m_avgFillPrice ||
           m_limitPrice != other.m_limitPrice || m_stopPrice != other.m_stopPrice ||
           m_trailLimitOffset != other.m_trailLimitOffset || m_trailingPercent != other.m_trailingPercent ||
           m_triggerStatus != other.m_triggerStatus || m_filledCashAmount != other.m_filledCashAmount ||
           m_totalCashAmount != other.m_totalCashAmount || m_orderRemark != other.m_orderRemark ||
           m_canCancel != other.m_canCancel || m_canModify != other.m_canModify ||
           m_latestPrice != other.m_latestPrice || m_timeInForce != other.m_timeInForce ||
           m_expireTime != other.m_expireTime ||
           m_latestOrderStatusUpdateTime != other.m_latestOrderStatusUpdateTime;
}

QString QXOrderModel::searchSource() const {
    QStringList parts;
    for (const QString &text :
         {symbol(), uniqueSymbol(), localSymbol(), nameCN(), underlyingSymbol(), m_orderId})
        if (!text.isEmpty()) parts.append(text);
    return parts.join(QLatin1Char('\n')).toUpper();
}

bool QXOrderModel::isMatch(const QString &text) const {
    if (text.isEmpty()) return true;
    const QString keyword = text.toUpper();
    std::lock_guard lock(m_lazy.matchMutex);
    if (m_lazy.matchedKeywords.contains(keyword)) return true;
    if (!m_lazy.searchSource) m_lazy.searchSource = searchSource();
    if (m_lazy.searchSource->isEmpty()) return true;
    if (!m_lazy.searchSource->contains(keyword)) return false;
    m_lazy.matchedKeywords.insert(keyword);
    return true;
}

void QXOrderModel::mapFields(Mapper &mapper) {
    QXTradingStockModel::mapFields(mapper);
    const auto key = [&](const char *name) -> Mapper & { return mapper[QString::fromLatin1(name)]; };
    mapField(m_orderId, key("orderId"));
    mapField(m_originalID, key("id"));
    mapField(m_accountId, key("accountId"));
    mapField(m_accountType, key("accountType"));
    mapField(m_subAccountId, key("subAccountId"));
    mapField(m_groupId, key("groupId"));
    mapField(m_masterAccountId, key("masterAccountId"));
    mapField(m_allocationOrderInfo, key("allocationOrderInfo"));
    mapField(m_groupAllocationMethodList, key("groupAllocationMethodList"));
    mapField(m_groupAllocationType, key("groupAllocationType"));
    mapField(m_groupAllocationMethod, key("groupAllocationMethod"));
    mapField(m_placeUsername, key("placeUsername"));
    mapField(m_trUsername, key("trUsername"));
    mapField(m_isIBType, key("isIBType"));
    mapField(m_externalRefId, key("externalRefId"));
    mapField(m_digits, key("digits"));

    mapField(m_orderType, key("orderType"));
    mapField(m_action, key("action"));
    mapEnum(m_orderStatus, mapper, QStringLiteral("orderStatus"));
    mapField(m_status, key("status"));
    mapField(m_statusDesc, key("statusDesc"));
    mapField(m_orderRemark, key("orderRemark"));
    mapField(m_messageType, key("messageType"));
    mapField(m_messageCode, key("messageCode"));
    mapField(m_replaceStatus, key("replaceStatus"));
    mapField(m_cancelStatus, key("cancelStatus"));
    mapField(m_subStatusList, key("subStatusList"));
    mapField(m_triggerStatus, key("triggerStatus"));
    mapField(m_attrList, key("attrList"));
    mapField(m_attrDesc, key("attrDesc"));
    mapField(m_canCancel, key("canCancel"));
    mapField(m_isForceCancelable, key("isForceCancelable"));
    mapField(m_canModify, key("canModify"));
    mapField(m_isModify, key("isModify"));
    mapField(m_isOrdered, key("isOrdered"));
    mapField(m_isAttachOrder, key("isAttachOrder"));
    mapField(m_hasAttachOrders, key("hasAttachOrders"));
    mapField(m_isDebit, key("isDebit"));
    mapField(m_comboType, key("comboType"));
    mapField(m_qx_OpenType, key("openType"));
    mapField(m_priceType, key("priceType"));
    mapField(m_timeInForce, key("timeInForce"));
    mapEnum(m_timeOfTransaction, mapper, QStringLiteral("timeOfTransaction"));
    mapField(m_tradingSessionType, key("tradingSessionType"));
    mapField(m_expireTime, key("expireTime"));
    mapField(m_isOddLotSell, key("isOddLotSell"));
    mapField(m_isOddLotWebSource, key("isOddLotWebSource"));
    mapField(m_oddTradeModel, key("oddTradeModel"));

    mapField(m_totalQuantity, key("totalQuantity"));
    mapField(m_totalQuantityScale, key("totalQuantityScale"));
    mapField(m_filledQuantity, key("filledQuantity"));
    mapField(m_filledQuantityScale, key("filledQuantityScale"));
    mapField(m_totalMoney, key("totalMoney"));
    mapField(m_totalCashAmount, key("totalCashAmount"));
    mapField(m_filledCashAmount, key("filledCashAmount"));
    mapField(m_refundCashAmount, key("refundCashAmount"));
    mapField(m_avgFillPrice, key("avgFillPrice"));
    mapField(m_commission, key("commission"));
    mapField(m_minQty, key("minQty"));
    mapField(m_displaySize, key("displaySize"));
    mapField(m_minDisplaySize, key("minDisplaySize"));

    mapField(m_limitPrice, key("limitPrice"));
    mapField(m_stopPrice, key("stopPrice"));
    mapField(m_latestPrice, key("latestPrice"));
    mapField(m_limitPriceString, key("limitPriceString"));
    mapField(m_stopPriceString, key("stopPriceString"));
    mapField(m_trailingPriceString, key("trailingPriceString"));
    mapField(m_profitTakerPriceString, key("profitTakerPriceString"));
    mapField(m_stopLossPriceString, key("stopLossPriceString"));
    mapField(m_trailingPercent, key("trailingPercent"));
    mapField(m_trailAmount, key("trailAmount"));
    mapField(m_trailType, key("trailType"));
    mapField(m_trailLimitOffset, key("trailLimitOffset"));
    mapField(m_profitTakerPrice, key("profitTakerPrice"));
    mapField(m_stopLossPrice, key("stopLossPrice"));
    mapField(m_profitTakerTif, key("profitTakerTif"));
    mapField(m_stopLossTif, key("stopLossTif"));
    mapField(m_profitTakerRth, key("profitTakerRth"));
    mapField(m_profitTakerOrderId, key("profitTakerOrderId"));
    mapField(m_stopLossOrderId, key("stopLossOrderId"));
    mapField(m_iWouldPrice, key("iWouldPrice"));

    mapField(m_orderPlaceTime, key("orderPlaceTime"));
    mapField(m_latestOrderStatusUpdateTime, key("latestOrderStatusUpdateTime"));
    mapField(m_startTime, key("startTime"));
    mapField(m_endTime, key("endTime"));
    mapField(m_participationRate, key("participationRate"));
    mapField(m_checkIntervals, key("checkIntervals"));
    mapField(m_targetPov, key("targetPov"));
    mapField(m_urgencyRiskAversion, key("urgencyRiskAversion"));
    mapField(m_params, key("params"));
    mapField(m_orderRationale, key("orderRationale"));

    mapField(m_parentId, key("parentId"));
    mapField(m_attachType, key("attachType"));
    mapField(m_ocaGroupId, key("ocaGroupId"));
    mapField(m_conditions, key("conditions"));
    mapField(m_triggerCount, key("triggerCount"));
    mapField(m_legs, key("legs"));

    mapField(m_rebates, key("rebates"));
    mapField(m_charges, key("charges"));
    mapField(m_bondResp, key("bondResp"));
    mapField(m_fcnResp, key("fcnResp"));
    mapField(m_cashSettleOption, key("cashSettleOption"));
    mapField(m_modifyParameter, key("modifyParameter"));
}

void QXOrderModel::didMapFields(Mapper &mapper) {
    if (mapper.direction() == Mapper::Direction::fromJSON) {
        // Order lists key orders by id; services that send only "id" still give one.
        if (m_orderId.isEmpty() && !m_originalID.isEmpty() && !hasKey(mapper, QStringLiteral("orderId")))
            m_orderId = m_originalID;
        if (!hasKey(mapper, QStringLiteral("orderStatus")) && hasKey(mapper, QStringLiteral("status")))
            m_orderStatus = QXOrderStatusFromString(m_status);
        if (!hasKey(mapper, QStringLiteral("timeOfTransaction")) &&
            QXIsTradingSessionString(m_tradingSessionType))
            m_timeOfTransaction = QXTradingSessionFromString(m_tradingSessionType);
        if (!hasKey(mapper, QStringLiteral("isIBType")) && hasKey(mapper, QStringLiteral("accountType")))
            m_isIBType = QXCodePredicates::isIBAccountType(m_accountType);
        m_rebateModelsMap.clear();
        if (m_rebates)
            m_rebateModelsMap = JSONObject::modelDictionaryFromJSONDictionary<QXOrderRebatesInfo>(*m_rebates);
        updateSplitOrderRelated();
        std::lock_guard lock(m_lazy.matchMutex);
        m_lazy.searchSource.reset();
        m_lazy.matchedKeywords.clear();
    }
    QXTradingStockModel::didMapFields(mapper);
}

void QXIBOrderModel::didMapFields(Mapper &mapper) {
    QXOrderModel::didMapFields(mapper);
    setIsIBType(true);
}

// ---- legs ----

namespace {

QString legQuantityText(const QXOptionalDecimal &quantity) {
    if (!quantity) return QStringLiteral("--");
    return QXNumberFormatter::groupFormateNumber(qx::Number(*quantity));
}

QString legTimeText(double ms) {
    if (ms <= 0) return QStringLiteral("--");
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms))
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

QString QXOrderLegModel::displayName() const {
    return nameCN().isEmpty() ? symbol() : nameCN();
}

QString QXOrderLegModel::displaySymbol() const {
    return localSymbol().isEmpty() ? symbol() : localSymbol();
}

QString QXOrderLegModel::displayTotalQuantity() const {
    return legQuantityText(m_totalQuantity);
}
QString QXOrderLegModel::displayFilledQuantity() const {
    return legQuantityText(m_filledQuantity);
}
QString QXOrderLegModel::displayAction() const {
    return QXOrderActionLocalizedName(m_trade);
}

QString QXOrderLegModel::displayAvgFilledPrice() const {
    if (!m_avgFilledPrice || m_avgFilledPrice->isNaN()) return QStringLiteral("--");
    return QXNumberFormatter::groupFormateNumber(qx::Number(*m_avgFilledPrice));
}

QString QXOrderLegModel::displayLatestUpdateTime() const {
    return legTimeText(m_latestUpdateTime);
}
QString QXOrderLegModel::displayPlaceTime() const {
    return legTimeText(m_placeTime);
}

void QXOrderLegModel::updateFrom(const QXOrderLegModel *other) {
    if (!other || other == this) return;
    assignStockIdentity(*other);
    m_trade = other->m_trade;
    m_action = other->m_action;
    m_ratio = other->m_ratio;
    m_totalQuantity = other->m_totalQuantity;
    m_filledQuantity = other->m_filledQuantity;
    m_avgFilledPrice = other->m_avgFilledPrice;
    m_latestUpdateTime = other->m_latestUpdateTime;
    m_placeTime = other->m_placeTime;
}

void QXOrderLegModel::mapFields(Mapper &mapper) {
    QXTradingStockModel::mapFields(mapper);
    mapField(m_action, mapper[QStringLiteral("action")]);
    mapField(m_ratio, mapper[QStringLiteral("ratio")]);
    mapField(m_totalQuantity, mapper[QStringLiteral("totalQuantity")]);
    mapField(m_filledQuantity, mapper[QStringLiteral("filledQuantity")]);
    mapField(m_avgFilledPrice, mapper[QStringLiteral("avgFillPrice")]);
    mapField(m_latestUpdateTime, mapper[QStringLiteral("latestOrderStatusUpdateTime")]);
    mapField(m_placeTime, mapper[QStringLiteral("orderPlaceTime")]);
}

void QXOrderLegModel::didMapFields(Mapper &mapper) {
    if (mapper.direction() == Mapper::Direction::fromJSON) {
        const QXTradeAction action = QXOrderActionFromString(m_action);
        m_trade = action == QXTradeActionSell ? QXTradeActionSell : QXTradeActionBuy;
    }
    QXTradingStockModel::didMapFields(mapper);
}
