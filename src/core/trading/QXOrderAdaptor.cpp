#include "core/trading/QXOrderAdaptor.h"

#include "core/models/QXBaseModel.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXOrderModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXDateExtension.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberDisplay.h"
#include "core/utilities/QXNumberFormatter.h"
#include "core/utilities/QXXTools.h"

#include <algorithm>

namespace {

const QString kOrderDash = QStringLiteral("--");

QString statusKey(const char *name) {
    return QStringLiteral("desktop_mac_common_com.iquarn.order.status.") + QLatin1String(name);
}

// Two decimals, grouped; "0.00" for zero, "--" when absent.
QString moneyText(const std::optional<qx::Decimal> &amount, bool absolute = false) {
    if (!amount || amount->isNaN()) return kOrderDash;
    const qx::Decimal value = absolute ? amount->abs() : *amount;
    return QXNumberFormatter::groupFormateNumber(qx::Number(value.rounded(2)), 2, 2);
}

QString quantityText(const qx::Decimal &quantity) {
    return QXNumberFormatter::groupFormateNumber(qx::Number(quantity));
}

bool isPositive(const std::optional<qx::Decimal> &value) {
    return value && !value->isNaN() && value->signum() > 0;
}

qx::Value decimalAsValue(const qx::Decimal &value) {
    return qx::Number(value).toValue();
}

void putText(QVariantMap &params, const QString &key, const QString &text) {
    if (!text.isEmpty()) params.insert(key, text);
}

void putDecimal(QVariantMap &params, const QString &key, const std::optional<qx::Decimal> &value) {
    if (value && !value->isNaN()) params.insert(key, decimalAsValue(*value));
}

bool isLimitPriced(QXOrderType type) {
    return type == QXOrderTypeLMT || type == QXOrderTypeSTPLMT || type == QXOrderTypeAL ||
           type == QXOrderTypeTRAILLMT || type == QXOrderTypeICEBERG || type == QXOrderTypeOCA;
}

bool isStopPriced(QXOrderType type) {
    return type == QXOrderTypeSTP || type == QXOrderTypeSTPLMT;
}

bool isTrailing(QXOrderType type) {
    return type == QXOrderTypeTRAIL || type == QXOrderTypeTRAILLMT;
}

} // namespace

QXOrderAdaptor::QXOrderAdaptor(const QXOrderModel *order)
    : m_order(order) {}

// ---- flags and values ----

bool QXOrderAdaptor::containsAttr(const QString &attr) const {
    if (!m_order || !QXXTools::isLegalString(attr)) return false;
    return !m_order->attrList().isEmpty() && m_order->attrList().contains(attr);
}

bool QXOrderAdaptor::isPlaceOrderInAmount() const {
    if (m_placeOrderInAmount) return *m_placeOrderInAmount;
    return containsAttr(QXOrderAttr::monetary);
}

bool QXOrderAdaptor::isSellFund() const {
    return m_order && m_order->qx_secType() == QXSecTypeFUND && m_order->orderAction() == QXTradeActionSell;
}

bool QXOrderAdaptor::isOddLotOrder() const {
    if (!m_order) return false;
    return m_order->isOddLotSell() || m_order->oddTradeModel() == QXOddTradeModelSGXUSM ||
           isFractionalShares();
}

bool QXOrderAdaptor::isFractionalShares() const {
    return m_order && m_order->totalQuantityScale() > 0;
}

bool QXOrderAdaptor::isAttachOrder() const {
    if (!m_order) return false;
    return m_order->isAttachOrder() || m_order->attachType() == QXOrderAttachType::profit ||
           m_order->attachType() == QXOrderAttachType::loss;
}

bool QXOrderAdaptor::hasAttachOrders() const {
    if (!m_order) return false;
    return m_order->hasAttachOrders() || m_order->attachProfitOrder() || m_order->attachStopLossOrder();
}

std::optional<QList<std::shared_ptr<QXOrderModel>>> QXOrderAdaptor::attachOrders() const {
    if (!m_order || (!m_order->attachProfitOrder() && !m_order->attachStopLossOrder())) return std::nullopt;
    QList<std::shared_ptr<QXOrderModel>> orders;
    if (m_order->attachProfitOrder()) orders.append(m_order->attachProfitOrder());
    if (m_order->attachStopLossOrder()) orders.append(m_order->attachStopLossOrder());
    return orders;
}

bool QXOrderAdaptor::isOCA() const {
    return m_order && (containsAttr(QXOrderAttr::oca) || m_order->ocaGroupId().has_value());
}

bool QXOrderAdaptor::isAccountIB() const {
    return QXCodePredicates::isIBAccountType(QXTradingHooks::currentTradeAccountType()());
}

bool QXOrderAdaptor::isOCAOrder() const {
    if (!m_order || isAccountIB() || !containsAttr(QXOrderAttr::oca)) return false;
    return m_order->ocaGroupId().has_value() && !isAttachOrder();
}

bool QXOrderAdaptor::isMultiplePlaceOrder() const {
    if (isBatchOrder()) return true;
    return m_order && !m_order->isIBType() && hasAttachOrders();
}

bool QXOrderAdaptor::isExpiried() const {
    if (!m_order) return false;
    const QXSecType type = m_order->qx_secType();
    if (type != QXSecTypeOPT && type != QXSecTypeWAR && type != QXSecTypeIOPT) return false;
    const QString expiry = m_order->expiry();
    QDate date = QDate::fromString(expiry, QStringLiteral("yyyyMMdd"));
    if (!date.isValid()) date = QDate::fromString(expiry, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return false;
    const double expiryMs = double(date.startOfDay(Qt::UTC).toMSecsSinceEpoch());
    return expiryMs + 86400000.0 < QXServerTimestampHook()();
}

bool QXOrderAdaptor::canTrade() const {
    return m_order && !QXTradingHooks::isTradeUnsupported()(*m_order);
}

bool QXOrderAdaptor::canReorder() const {
    if (!m_order) return false;
    const QXOrderStatus status = m_order->orderStatus();
    return status == QXOrderStatusCanceled || status == QXOrderStatusRejected ||
           status == QXOrderStatusFilled;
}

bool QXOrderAdaptor::canOpearateInCurrentContext() const {
    const std::optional<QXTradingHooks::InstitutionContext> institution =
        QXTradingHooks::institutionContext()();
    if (!institution) return true;
    if (institution->masterAccountCategory == 5)
        return m_order && m_order->accountId() && *m_order->accountId() == institution->currentAccountId;
    if (!institution->offersGroups || !institution->isGroup) return true;
    return m_order && containsAttr(QXOrderAttr::superOrder) && m_order->groupId() &&
           QString::number(*m_order->groupId()) == institution->currentAccountId;
}

QXRefPriceType QXOrderAdaptor::qx_priceType() const {
    return m_order ? m_order->qx_priceType() : QXRefPriceTypeUnknown;
}

QXSettlementModeType QXOrderAdaptor::settlementModeType() const {
    if (m_order && m_order->isOrdered()) return m_place.settlementModeType;
    return containsAttr(QXOrderAttr::cdp) ? QXSettlementModeTypeCDP : QXSettlementModeTypeCash;
}

QXOrderTimeOfTransaction QXOrderAdaptor::timeOfTransaction() const {
    return m_order ? m_order->timeOfTransaction() : QXOrderTimeOfTransactionRTH;
}

QXMlegOptionOrderType QXOrderAdaptor::mlegOptionOrderType() const {
    if (!m_order || m_order->qx_secType() != QXSecTypeMLEG) return QXMlegOptionOrderTypeNone;
    if (!m_order->isOrdered())
        return m_order->isDebit() ? QXMlegOptionOrderTypeDebit : QXMlegOptionOrderTypeCredit;
    std::optional<qx::Decimal> price = m_order->limitPrice();
    if (!price || price->isNaN()) {
        if (QXOrderTypeIsMarketStyle(m_order->qx_orderType())) return QXMlegOptionOrderTypeNone;
        price = qx::Decimal(0);
    }
    const bool negative = price->signum() < 0;
    if (QXOrderActionFromString(m_order->action()) == QXTradeActionSell)
        return negative ? QXMlegOptionOrderTypeDebit : QXMlegOptionOrderTypeCredit;
    return negative ? QXMlegOptionOrderTypeCredit : QXMlegOptionOrderTypeDebit;
}

QXColorRef QXOrderAdaptor::mlegDisplayColor() const {
    switch (mlegOptionOrderType()) {
    case QXMlegOptionOrderTypeDebit:
        return QXColorRef::theme(QStringLiteral("riseColor"));
    case QXMlegOptionOrderTypeCredit:
        return QXColorRef::theme(QStringLiteral("fallColor"));
    default:
        return QXColorRef::theme(QStringLiteral("C101"));
    }
}

std::optional<QString> QXOrderAdaptor::trailLimitOffsetRawValue() const {
    if (!m_order || m_order->trailLimitOffset().isEmpty()) return std::nullopt;
    return m_order->trailLimitOffset();
}

// ---- numbers and trade prices ----

namespace {

std::optional<QString> numericText(const std::optional<qx::Decimal> &value) {
    if (!value || value->isNaN()) return std::nullopt;
    return value->toString();
}

std::optional<qx::Decimal> inCurrency(std::optional<qx::Decimal> price, const std::optional<QString> &from,
                                      const std::optional<QString> &to, bool absolute) {
    if (!price || price->isNaN()) return std::nullopt;
    if (absolute) price = price->abs();
    if (from && to) {
        if (*from == QLatin1String("GBX") && *to == QLatin1String("GBP")) return *price / qx::Decimal(100);
        if (*from == QLatin1String("GBP") && *to == QLatin1String("GBX")) return *price * qx::Decimal(100);
    }
    return price;
}

} // namespace

std::optional<QString> QXOrderAdaptor::numericLimitPrice() const {
    return m_order ? numericText(m_order->limitPrice()) : std::nullopt;
}
std::optional<QString> QXOrderAdaptor::numericStopPrice() const {
    return m_order ? numericText(m_order->stopPrice()) : std::nullopt;
}

std::optional<QString> QXOrderAdaptor::numericTrailingPrice() const {
    if (!m_order) return std::nullopt;
    if (m_order->tradeOrderType() == QXOrderTypeTRAILPercent) return numericText(m_order->trailingPercent());
    return numericText(m_order->trailAmount());
}

std::optional<QString> QXOrderAdaptor::numericTrailLimitOffset() const {
    if (!m_order) return std::nullopt;
    const std::optional<qx::Decimal> value =
        qx::Decimal::parse(QStringView(m_order->trailLimitOffset()).trimmed());
    return numericText(value);
}

std::optional<QString> QXOrderAdaptor::numericConditionTriggerPrice() const {
    if (!m_order || m_order->conditions().isEmpty() || !m_order->conditions().first()) return std::nullopt;
    const std::optional<qx::Decimal> value =
        qx::Decimal::parse(QStringView(m_order->conditions().first()->value()).trimmed());
    return numericText(value);
}

std::optional<qx::Decimal>
QXOrderAdaptor::tradeLimitPriceWithCurrency(const std::optional<QString> &currency) const {
    if (!m_order) return std::nullopt;
    return inCurrency(m_order->limitPrice(), m_order->orderCurrency(), currency,
                      m_order->qx_secType() == QXSecTypeMLEG);
}

std::optional<qx::Decimal>
QXOrderAdaptor::tradeStopPriceWithCurrency(const std::optional<QString> &currency) const {
    if (!m_order) return std::nullopt;
    return inCurrency(m_order->stopPrice(), m_order->orderCurrency(), currency, false);
}

std::optional<QString> QXOrderAdaptor::tradePriceByOrderType() const {
    if (!m_order) return std::nullopt;
    const QXOrderType type = m_order->tradeOrderType();
    if (type == QXOrderTypeTRAILPercent || type == QXOrderTypeTRAILSpread) return numericTrailingPrice();
    if (isStopPriced(type) && type != QXOrderTypeSTPLMT) return numericStopPrice();
    if (isLimitPriced(type) || (QXOrderTypeIsAlgorithmic(type) && m_order->limitPrice()))
        return numericLimitPrice();
    return std::nullopt;
}

std::optional<qint64> QXOrderAdaptor::tradeTriggerCountWithIsPlaceOrder(bool) const {
    if (!m_order || !m_order->triggerCount() || *m_order->triggerCount() == 0) return std::nullopt;
    return m_order->triggerCount();
}

// ---- display texts ----

QString QXOrderAdaptor::displayStatus() const {
    if (!m_order) return QString();
    const QXOrderStatus status = m_order->orderStatus();
    if (m_order->qx_secType() == QXSecTypeFUND && !m_order->statusDesc().isEmpty())
        return m_order->statusDesc();
    // A cancellation that carries a remark shows as rejected by the system, as the lists always did.
    if (status == QXOrderStatusCanceled)
        return localizedString(statusKey(QXXTools::isLegalString(m_order->orderRemark())
                                             ? "systemRejectedNameKey"
                                             : "manualRejectedNameKey"));
    if (status == QXOrderStatusNew) {
        if (m_order->qx_triggerStatus() == QXOrderTriggerStatusNew)
            return localizedString(QStringLiteral("desktop_comm_common_to_be_triggered"), "待触发");
        const qx::Decimal filled = m_order->filledQuantityDecimal();
        if (filled.signum() > 0 && filled != m_order->totalQuantityDecimal())
            return localizedString(statusKey("dealPartNameKey"), "部分成交");
    }
    switch (status) {
    case QXOrderStatusPendingNew:
    case QXOrderStatusPendingSubmit:
    case QXOrderStatusPendingChange:
        return localizedString(statusKey("pendingSubmittedNameKey"));
    case QXOrderStatusPendingCancel:
        return localizedString(statusKey("pendingCancelNameKey"));
    case QXOrderStatusNew:
        return localizedString(statusKey("submittedNameKey"));
    case QXOrderStatusFilled:
        return localizedString(statusKey("dealAllNameKey"));
    case QXOrderStatusRejected:
        return localizedString(statusKey("systemRejectedNameKey"));
    default:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.unknownStatusNameKey"));
    }
}

QXColorRef QXOrderAdaptor::displayStatusColor() const {
    const QXColorRef yellow = QXColorRef::fixed(0xFFF7CB02);
    const QXColorRef green = QXColorRef::fixed(0xFF3CC864);
    const QXColorRef neutral = QXColorRef::theme(QStringLiteral("C504"));
    if (!m_order) return neutral;
    switch (m_order->orderStatus()) {
    case QXOrderStatusPendingNew:
    case QXOrderStatusPendingSubmit:
    case QXOrderStatusPendingChange:
        return yellow;
    case QXOrderStatusNew: {
        const qx::Decimal filled = m_order->filledQuantityDecimal();
        if (m_order->qx_triggerStatus() == QXOrderTriggerStatusNew ||
            (filled.signum() > 0 && filled != m_order->totalQuantityDecimal()))
            return yellow;
        return green;
    }
    case QXOrderStatusFilled:
        return green;
    case QXOrderStatusCanceled:
    case QXOrderStatusRejected:
        return QXXTools::isLegalString(m_order->orderRemark())
                   ? QXColorRef::theme(QStringLiteral("systemRed"))
                   : neutral;
    default:
        return neutral;
    }
}

QString QXOrderAdaptor::displayAction() const {
    std::lock_guard lock(m_cacheMutex);
    if (!m_displayAction) {
        QString text;
        if (m_order) {
            const QXTradeAction action = m_order->orderAction();
            if (m_order->qx_secType() == QXSecTypeFUND)
                text = QXFundActionLocalizedName(action);
            else if (m_order->qx_secType() == QXSecTypeMLEG &&
                     mlegOptionOrderType() != QXMlegOptionOrderTypeNone)
                text = QXCreditDebitLocalizedName(mlegOptionOrderType() == QXMlegOptionOrderTypeDebit);
            else
                text = QXOrderActionLocalizedName(action);
        }
        m_displayAction = text.isEmpty() ? kOrderDash : text;
    }
    return *m_displayAction;
}

QXColorRef QXOrderAdaptor::displayActionColor() const {
    if (m_order && m_order->qx_secType() == QXSecTypeMLEG) return mlegDisplayColor();
    if (m_order && m_order->orderAction() == QXTradeActionBuy)
        return QXColorRef::theme(QStringLiteral("riseColor"));
    return QXColorRef::theme(QStringLiteral("fallColor"));
}

QString QXOrderAdaptor::displayName() const {
    if (!m_order) return kOrderDash;
    if (!m_order->nameCN().isEmpty()) return m_order->nameCN();
    return m_order->symbol().isEmpty() ? kOrderDash : m_order->symbol();
}

QString QXOrderAdaptor::displaySymbol() const {
    if (!m_order) return kOrderDash;
    if (!m_order->localSymbol().isEmpty()) return m_order->localSymbol();
    return m_order->symbol().isEmpty() ? kOrderDash : m_order->symbol();
}

QString QXOrderAdaptor::displayRegularOrderType() const {
    if (!m_order) return kOrderDash;
    const QString name = QXTools::displayOrderTypeWithType(m_order->tradeOrderType());
    return name.isEmpty() ? kOrderDash : name;
}

QString QXOrderAdaptor::displayOrderType() const {
    const QString name = displayRegularOrderType();
    if (!isOddLotOrder() || name == kOrderDash) return name;
    return name + localizedString(QStringLiteral("desktop_comm_common_odd_lot_suffix"), "（碎股）");
}

QString QXOrderAdaptor::displaySimpleOrderType() const {
    if (!m_order) return QString();
    if (m_order->qx_orderType() == QXOrderTypeICEBERG) {
        switch (m_order->qx_priceType()) {
        case QXRefPriceTypeLimitPrice:
            return localizedString(QStringLiteral("desktop_comm_common_price_type_limit"), "限价");
        case QXRefPriceTypeAskPrice:
            return localizedString(QStringLiteral("desktop_comm_common_price_type_ask"), "卖一价");
        case QXRefPriceTypeBidPrice:
            return localizedString(QStringLiteral("desktop_comm_common_price_type_bid"), "买一价");
        case QXRefPriceTypeLatestPrice:
            return localizedString(QStringLiteral("desktop_comm_common_price_type_latest"), "最新价");
        default:
            return QString();
        }
    }
    return QXTools::displaySimpleOrderType(m_order->tradeOrderType());
}

QString QXOrderAdaptor::formatPrice(const std::optional<qx::Decimal> &price, bool absolute) const {
    if (!m_order || !price || price->isNaN()) return kOrderDash;
    const qx::Decimal value = absolute ? price->abs() : *price;
    QXNumberFormatter formatter =
        m_order->digits() > 0 ? QXNumberFormatter::formateWithDecimals(unsigned(m_order->digits()))
                              : QXNumberFormatter::formatterWithMarket(m_order->market(), m_order->symbol(),
                                                                       m_order->secType());
    formatter.isPrice(true).isOriginZero(true);
    return formatter.formate(qx::Number(value));
}

QString QXOrderAdaptor::withCurrency(const QString &text) const {
    if (!m_order || text == kOrderDash) return text;
    const std::optional<QString> currency = m_order->orderCurrency();
    if (!currency || currency->isEmpty()) return text;
    return text + QLatin1Char(' ') + *currency;
}

QString QXOrderAdaptor::displayLimitPrice() const {
    const bool mleg = m_order && m_order->qx_secType() == QXSecTypeMLEG;
    return withCurrency(formatPrice(m_order ? m_order->limitPrice() : std::nullopt, mleg));
}

QString QXOrderAdaptor::displayStopPrice() const {
    return withCurrency(formatPrice(m_order ? m_order->stopPrice() : std::nullopt, false));
}

QString QXOrderAdaptor::displayTrailingPrice() const {
    if (!m_order) return kOrderDash;
    if (m_order->tradeOrderType() == QXOrderTypeTRAILPercent) return displayTrailingPercent();
    return withCurrency(formatPrice(m_order->trailAmount(), false));
}

QString QXOrderAdaptor::displayLimitPriceWithoutCurrency() const {
    const bool mleg = m_order && m_order->qx_secType() == QXSecTypeMLEG;
    return formatPrice(m_order ? m_order->limitPrice() : std::nullopt, mleg);
}

QString QXOrderAdaptor::displayForOrderPrice(const std::optional<qx::Decimal> &price,
                                             bool isOrderPrice) const {
    return formatPrice(price, isOrderPrice && m_order && m_order->qx_secType() == QXSecTypeMLEG);
}

QString QXOrderAdaptor::displayTrailingPercentHasPercent(bool hasPercent) const {
    std::optional<qx::Decimal> percent = m_order ? m_order->trailingPercent() : std::nullopt;
    if (!percent || percent->isNaN()) percent = qx::Decimal(0);
    const QString text = QXNumberFormatter::groupFormateNumber(qx::Number(percent->rounded(2)), 2, 2);
    return hasPercent ? text + QLatin1Char('%') : text;
}

QString QXOrderAdaptor::displayTrailingPercent() const {
    return displayTrailingPercentHasPercent(true);
}

QString QXOrderAdaptor::displayTrailLimitOffset() const {
    const std::optional<QString> offset = numericTrailLimitOffset();
    if (!offset) return kOrderDash;
    const qx::Decimal value = qx::Decimal::fromString(*offset);
    // A buy limits above the stop, a sell below it.
    const bool sell = m_order->orderAction() == QXTradeActionSell;
    return (sell ? QStringLiteral("-") : QStringLiteral("+")) + formatPrice(value.abs(), false);
}

std::optional<QString> QXOrderAdaptor::displayTrailLimitOffsetRawValue() const {
    const std::optional<QString> offset = numericTrailLimitOffset();
    if (!offset) return std::nullopt;
    return withCurrency(formatPrice(qx::Decimal::fromString(*offset), false));
}

namespace {

QString quantityUnit(const QXOrderModel &order) {
    switch (order.qx_secType()) {
    case QXSecTypeOPT:
    case QXSecTypeFOPT:
    case QXSecTypeFUT:
    case QXSecTypeMLEG:
        return localizedString(QStringLiteral("desktop_comm_common_unit_contract"), "张");
    case QXSecTypeFUND:
        return localizedString(QStringLiteral("desktop_comm_common_unit_fund_share"), "份");
    default:
        return localizedString(QStringLiteral("desktop_comm_common_unit_share"), "股");
    }
}

} // namespace

QString QXOrderAdaptor::displayTotalQuantityWithoutUnit() const {
    return m_order ? quantityText(m_order->totalQuantityDecimal()) : kOrderDash;
}

QString QXOrderAdaptor::displayTotalQuantity() const {
    if (!m_order) return kOrderDash;
    return displayTotalQuantityWithoutUnit() + quantityUnit(*m_order);
}

QString QXOrderAdaptor::displayFilledQuantityWithoutUnit() const {
    if (!m_order) return kOrderDash;
    if (isPlaceOrderInAmount()) return moneyText(m_order->filledCashAmount(), true);
    return quantityText(m_order->filledQuantityDecimal());
}

QString QXOrderAdaptor::displayFilledQuantity() const {
    if (!m_order) return kOrderDash;
    if (isPlaceOrderInAmount()) return displayFilledQuantityWithoutUnit();
    return displayFilledQuantityWithoutUnit() + quantityUnit(*m_order);
}

QString QXOrderAdaptor::displayTotalAmount() const {
    if (!m_order) return kOrderDash;
    if (isPlaceOrderInAmount() || isSellFund()) return moneyText(m_order->totalCashAmount());
    return quantityText(m_order->totalQuantityDecimal());
}

QString QXOrderAdaptor::displayFilledAmount() const {
    if (!m_order) return kOrderDash;
    if (isPlaceOrderInAmount() || isSellFund()) return moneyText(m_order->filledCashAmount(), true);
    return quantityText(m_order->filledQuantityDecimal());
}

QString QXOrderAdaptor::displayTotalCashAmount() const {
    return m_order ? moneyText(m_order->totalCashAmount()) : kOrderDash;
}
QString QXOrderAdaptor::displayRefundCashAmount() const {
    return m_order ? moneyText(m_order->refundCashAmount()) : kOrderDash;
}

std::optional<QString> QXOrderAdaptor::displayFilledCashAmount() const {
    if (!m_order || !m_order->filledCashAmount() || m_order->filledCashAmount()->isNaN()) return std::nullopt;
    return moneyText(m_order->filledCashAmount(), true);
}

QString QXOrderAdaptor::displayTotalAmountWithCurrency() const {
    return withCurrency(displayTotalAmount());
}

QString QXOrderAdaptor::displayAvgFilledPrice() const {
    if (!m_order || !isPositive(m_order->avgFillPrice())) return kOrderDash;
    return formatPrice(m_order->avgFillPrice(), false);
}

QString QXOrderAdaptor::displayOrderDetailPriceWithFractionDigits(int fractionDigits) const {
    if (!m_order || !m_order->limitPrice() || m_order->limitPrice()->isNaN()) return kOrderDash;
    QXNumberFormatter formatter =
        QXNumberFormatter::formateWithDecimals(unsigned(std::max(0, fractionDigits)));
    formatter.isOriginZero(true);
    return formatter.formate(qx::Number(*m_order->limitPrice()));
}

QString QXOrderAdaptor::displayTotalMoney() const {
    if (!m_order) return kOrderDash;
    std::optional<qx::Decimal> total = m_order->totalMoney();
    if (!total || total->isNaN()) {
        if (m_order->qx_secType() != QXSecTypeMLEG) return kOrderDash;
        total = qx::Decimal(0);
    }
    std::optional<QString> currency = m_order->orderCurrency();
    if (currency == QStringLiteral("GBX")) {
        total = *total / qx::Decimal(100);
        currency = QStringLiteral("GBP");
    }
    if (m_order->qx_orderType() == QXOrderTypeTRAILLMT && total->signum() < 0) total = qx::Decimal(0);
    QString text;
    if (m_order->qx_secType() == QXSecTypeFUT && m_order->contractModel())
        text = m_order->contractModel()->displayForTradePrice(*total);
    else
        text = moneyText(total->abs());
    if (m_order->isOrdered() && currency && !currency->isEmpty()) text += QLatin1Char(' ') + *currency;
    return text;
}

QString QXOrderAdaptor::displayIceBergPrice(qint64) const {
    if (!m_order) return kOrderDash;
    QString text;
    switch (m_order->qx_priceType()) {
    case QXRefPriceTypeLimitPrice:
        return displayLimitPrice();
    case QXRefPriceTypeAskPrice:
        text = localizedString(QStringLiteral("desktop_comm_common_price_type_ask"), "卖一价");
        break;
    case QXRefPriceTypeBidPrice:
        text = localizedString(QStringLiteral("desktop_comm_common_price_type_bid"), "买一价");
        break;
    case QXRefPriceTypeLatestPrice:
        text = localizedString(QStringLiteral("desktop_comm_common_price_type_latest"), "最新价");
        break;
    default:
        return kOrderDash;
    }
    if (!m_order->isOrdered()) return text;
    std::optional<QString> currency = m_order->orderCurrency();
    if (m_order->qx_secType() == QXSecTypeFUT && m_order->contractModel())
        currency = m_order->contractModel()->currency();
    if (!currency || currency->isEmpty()) return text;
    const bool english = QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish;
    return text + (english ? QStringLiteral(" ") : QString()) + *currency;
}

QString QXOrderAdaptor::displayNoticeEntrust() const {
    if (!m_order) return kOrderDash;
    const QXOrderType type = m_order->tradeOrderType();
    if (QXOrderTypeIsMarketStyle(type) || type == QXOrderTypeAM) return displaySimpleOrderType();
    if (isStopPriced(type) && type != QXOrderTypeSTPLMT) return displayStopPrice();
    if (type == QXOrderTypeTRAILPercent || type == QXOrderTypeTRAILSpread) return displayTrailingPrice();
    return displayLimitPrice();
}

QString QXOrderAdaptor::displayNoticeAvgFilledPrice() const {
    return withCurrency(displayAvgFilledPrice());
}

QString QXOrderAdaptor::displayTriggerCountHintWithIsPlaceOrder(bool isPlaceOrder) const {
    const std::optional<qint64> count = tradeTriggerCountWithIsPlaceOrder(isPlaceOrder);
    if (!count) return QStringLiteral("");
    return localizedString(QStringLiteral("desktop_comm_common_trigger_count_hint"),
                           QVariantMap{{QStringLiteral("count"), *count}}, "触发{count}次后失效");
}

QStringList QXOrderAdaptor::fundTagImages() const {
    QStringList images;
    if (containsAttr(QXOrderAttr::autoSweep)) images.append(QStringLiteral("order_tag_auto_sweep"));
    if (containsAttr(QXOrderAttr::regularSavingsPlan)) images.append(QStringLiteral("order_tag_auto_invest"));
    return images;
}

namespace {

QString dateTimeText(double ms) {
    if (ms <= 0) return QStringLiteral("--");
    return QXDateExtension::YMDHMSFormat(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)));
}

} // namespace

QString QXOrderAdaptor::displayPlaceTime() const {
    std::lock_guard lock(m_cacheMutex);
    if (!m_displayPlaceTime) m_displayPlaceTime = dateTimeText(m_order ? m_order->orderPlaceTime() : 0);
    return *m_displayPlaceTime;
}

QString QXOrderAdaptor::displayLatestUpdateTime() const {
    std::lock_guard lock(m_cacheMutex);
    if (!m_displayLatestUpdateTime)
        m_displayLatestUpdateTime = dateTimeText(m_order ? m_order->latestOrderStatusUpdateTime() : 0);
    return *m_displayLatestUpdateTime;
}

std::optional<QString> QXOrderAdaptor::displayTimeInForce() const {
    if (!m_order) return std::nullopt;
    const QXSecType type = m_order->qx_secType();
    if (type == QXSecTypeNOTE || type == QXSecTypeFCN || type == QXSecTypeFUND) return std::nullopt;
    const QString text = QXTools::displayTimeInForceWithTypeString(m_order->timeInForce());
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<QString> QXOrderAdaptor::displayExpireTime() const {
    if (!m_order || m_order->expireTime() <= 0) return std::nullopt;
    const QDateTime date =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m_order->expireTime() * 1000.0));
    // Listed orders show the day in the local zone; ticket orders add the time of day.
    return m_order->isOrdered() ? QXDateExtension::MMDDHHMMSSFormat(date) : QXDateExtension::MMDDFormat(date);
}

std::optional<QString> QXOrderAdaptor::displayDetailTimeInForce() const {
    const std::optional<QString> tif = displayTimeInForce();
    if (!tif) return std::nullopt;
    if (m_order->timeInForce() != QLatin1String("GTD")) return tif;
    return *tif + QLatin1Char('-') + displayExpireTime().value_or(QString());
}

QString QXOrderAdaptor::displayOutsideRTH() const {
    if (!m_order) return kOrderDash;
    QString text =
        QXTradingSessionDisplayName(m_order->timeOfTransaction(), static_cast<const QXStockModel *>(m_order));
    if (text.isEmpty()) text = m_order->tradingSessionType();
    return text.isEmpty() ? kOrderDash : text;
}

QString QXOrderAdaptor::displayCommision() const {
    return m_order ? moneyText(m_order->commission()) : kOrderDash;
}

QString QXOrderAdaptor::displayPayment() const {
    return containsAttr(QXOrderAttr::thirdPartyPayment)
               ? localizedString(QStringLiteral("desktop_comm_common_third_party_payment"), "第三方支付")
               : localizedString(QStringLiteral("desktop_comm_common_own_account_payment"), "账户余额支付");
}

QString QXOrderAdaptor::displayCombineOptionType() const {
    if (!m_order) return kOrderDash;
    const QXOrderComboType combo = QXOrderComboTypeFromString(m_order->comboType());
    const QString name = QXTools::strategyNameOfOrderComboType(combo);
    return name.isEmpty() ? kOrderDash : name;
}

std::optional<QString> QXOrderAdaptor::displayEntrustInterest() const {
    if (!m_order || !m_order->bondResp() || !m_order->bondResp()->entrustInterest) return std::nullopt;
    return withCurrency(moneyText(m_order->bondResp()->entrustInterest));
}

QString QXOrderAdaptor::displayEntrustInterestWithoutCurrency() const {
    return m_order && m_order->bondResp() ? moneyText(m_order->bondResp()->entrustInterest) : kOrderDash;
}

QString QXOrderAdaptor::displayLeavesInterestWithoutCurrency() const {
    return m_order && m_order->bondResp() ? moneyText(m_order->bondResp()->leavesInterest) : kOrderDash;
}

QString QXOrderAdaptor::displayFilledInterestWithoutCurrency() const {
    return m_order && m_order->bondResp() ? moneyText(m_order->bondResp()->filledInterest) : kOrderDash;
}

std::optional<QString> QXOrderAdaptor::displayUrgency() const {
    if (!m_order) return std::nullopt;
    const QXOrderUrgencyType urgency = m_order->qx_urgencyRiskAversion();
    if (urgency == QXOrderUrgencyTypeUnknown) return std::nullopt;
    return QXUrgencyLocalizedName(urgency);
}

std::optional<QString> QXOrderAdaptor::displayDisplaySize() const {
    if (!m_order || !m_order->displaySize()) return std::nullopt;
    return quantityText(*m_order->displaySize()) + quantityUnit(*m_order);
}

std::optional<QString> QXOrderAdaptor::displayMinQty() const {
    if (!m_order || !m_order->minQty()) return std::nullopt;
    return quantityText(*m_order->minQty()) + quantityUnit(*m_order);
}

std::optional<QString> QXOrderAdaptor::displayTargetVol() const {
    if (!m_order || !m_order->targetPov() || m_order->targetPov()->isNaN()) return std::nullopt;
    return (*m_order->targetPov() * qx::Decimal(100)).toString() + QLatin1Char('%');
}

std::optional<QString> QXOrderAdaptor::displayIWouldPrice() const {
    if (!m_order || !m_order->iWouldPrice()) return std::nullopt;
    return displayForOrderPrice(m_order->iWouldPrice(), true);
}

std::optional<QString> QXOrderAdaptor::displayCashSettleOptionSettlementPrice() const {
    if (!m_order || !m_order->cashSettleOption() || !m_order->cashSettleOption()->settlementPrice)
        return std::nullopt;
    return displayForOrderPrice(m_order->cashSettleOption()->settlementPrice, false);
}

std::optional<QString> QXOrderAdaptor::displayCashSettleOptionSettlementAmount() const {
    if (!m_order || !m_order->cashSettleOption() || !m_order->cashSettleOption()->settlementAmount)
        return std::nullopt;
    return QXNumberDisplay::displayAsMoney(qx::Number(*m_order->cashSettleOption()->settlementAmount));
}

std::optional<QString> QXOrderAdaptor::displayRationale() const {
    if (!m_order || m_order->orderRationale().isEmpty()) return std::nullopt;
    const bool english = QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish;
    return localizedString(QStringLiteral("desktop_comm_common_rationale"), "下单原因") +
           (english ? QStringLiteral(": ") : QStringLiteral("：")) + m_order->orderRationale();
}

std::optional<QString> QXOrderAdaptor::displayTrigglePrice() const {
    if (!m_order || m_order->conditions().isEmpty() || !m_order->conditions().first()) return std::nullopt;
    const QXOrderConditionInfo &condition = *m_order->conditions().first();
    const std::optional<QString> price = numericConditionTriggerPrice();
    if (!price) return std::nullopt;
    return condition.displayType() + QLatin1Char(' ') + condition.displayOp() + QLatin1Char(' ') +
           formatPrice(qx::Decimal::fromString(*price), false);
}

bool QXOrderAdaptor::hasCondition() const {
    if (!m_order) return false;
    return !m_order->triggerStatus().isEmpty() || !m_order->conditions().isEmpty();
}

QString QXOrderAdaptor::mktRiskReminderTipText() const {
    return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.tips.mktTradeWarnNameKey"),
                           "市价单风险提示");
}

std::optional<QString> QXOrderAdaptor::oddLotLimitOrderSwitchTipText() const {
    if (!m_order || m_order->qx_market() != QXMarketTypeUS || m_order->qx_secType() != QXSecTypeSTK ||
        m_order->qx_orderType() != QXOrderTypeLMT || m_order->totalQuantityDecimal().toDouble() >= 1.0)
        return std::nullopt;
    return localizedString(QStringLiteral("desktop_comm_common_frac_not_held"), QVariantMap());
}

// ---- request parameters ----

QVariantMap QXOrderAdaptor::oddLotSellParams() const {
    QVariantMap params;
    if (!m_order) return params;
    const std::optional<QString> account = QXTradingHooks::currentAccountId()();
    if (account) params.insert(QStringLiteral("account_id"), *account);
    putText(params, QStringLiteral("symbol"), m_order->tradeSymbol());
    putText(params, QStringLiteral("external_id"), m_order->orderId());
    if (m_order->oddTradeModel() == QXOddTradeModelSGXUSM) {
        putText(params, QStringLiteral("order_type"), m_order->orderType());
        if (m_order->qx_orderType() == QXOrderTypeLMT)
            putDecimal(params, QStringLiteral("price"), m_order->limitPrice());
    } else {
        params.insert(QStringLiteral("order_type"), QStringLiteral("MKT"));
    }
    return params;
}

QVariantMap QXOrderAdaptor::ominibusTradeParams(bool isPreView) const {
    QVariantMap params;
    if (!m_order) return params;
    const QXOrderModel &order = *m_order;
    const std::optional<QString> account =
        order.accountId() ? order.accountId() : QXTradingHooks::currentAccountId()();
    if (account) params.insert(QStringLiteral("account_id"), *account);
    if (order.isModify())
        putText(params, QStringLiteral("id"), order.orderId());
    else
        putText(params, QStringLiteral("external_id"), order.orderId());
    if (order.qx_secType() != QXSecTypeMLEG) putText(params, QStringLiteral("symbol"), order.tradeSymbol());
    putText(params, QStringLiteral("sec_type"), order.secType());
    putText(params, QStringLiteral("market"), order.market());
    if (const std::optional<QString> currency = order.orderCurrency())
        putText(params, QStringLiteral("currency"), *currency);
    const QXTradeAction action = order.orderAction();
    if (action != QXTradeActionNone) params.insert(QStringLiteral("action"), QXOrderActionString(action));

    const QXOrderType type = order.tradeOrderType();
    putText(params, QStringLiteral("order_type"), order.orderType());
    if (isPlaceOrderInAmount()) {
        putDecimal(params, QStringLiteral("cash_amount"), order.totalCashAmount());
    } else {
        params.insert(QStringLiteral("quantity"), order.totalQuantity());
        params.insert(QStringLiteral("quantity_scale"), order.totalQuantityScale());
    }
    // A modified institution-group order carries the group's total, not one account's share.
    if (order.isModify() && !m_place.isInstiGroupPercentage() && m_place.instTotalQuantity > 0) {
        const auto institution = QXTradingHooks::institutionContext()();
        if (institution && institution->isGroup) {
            params.insert(QStringLiteral("quantity"), m_place.instTotalQuantity);
            params.insert(QStringLiteral("quantity_scale"), m_place.instTotalQuantityScale);
        }
    }
    if (isLimitPriced(type) || (QXOrderTypeIsAlgorithmic(type) && order.limitPrice()))
        putDecimal(params, QStringLiteral("limit_price"), order.limitPrice());
    if (isStopPriced(type)) putDecimal(params, QStringLiteral("stop_price"), order.stopPrice());
    if (type == QXOrderTypeTRAILPercent)
        putDecimal(params, QStringLiteral("trailing_percent"), order.trailingPercent());
    if (type == QXOrderTypeTRAILSpread)
        putDecimal(params, QStringLiteral("trail_amount"), order.trailAmount());
    if (isTrailing(order.qx_orderType())) putText(params, QStringLiteral("trail_type"), order.trailType());
    if (order.qx_orderType() == QXOrderTypeTRAILLMT)
        if (const std::optional<QString> offset = numericTrailLimitOffset())
            params.insert(QStringLiteral("trail_limit_offset"), *offset);

    putText(params, QStringLiteral("time_in_force"), order.timeInForce());
    if (order.timeInForce() == QLatin1String("GTD") && order.expireTime() > 0)
        params.insert(QStringLiteral("expire_time"), static_cast<qint64>(order.expireTime()));
    params.insert(QStringLiteral("trading_session_type"), QXTradingSessionString(order.timeOfTransaction()));

    if (order.qx_secType() == QXSecTypeOPT || order.qx_secType() == QXSecTypeFOPT) {
        putText(params, QStringLiteral("expiry"), order.expiry());
        putText(params, QStringLiteral("strike"), order.strike());
        putText(params, QStringLiteral("right"), order.right());
    }
    for (qsizetype i = 0; i < order.legs().size(); ++i) {
        const std::shared_ptr<QXOrderLegModel> &leg = order.legs().at(i);
        if (!leg) continue;
        const QString prefix = QStringLiteral("legs[%1].").arg(i);
        putText(params, prefix + QStringLiteral("symbol"), leg->symbol());
        putText(params, prefix + QStringLiteral("sec_type"), leg->secType());
        params.insert(prefix + QStringLiteral("action"), QXOrderActionString(leg->trade()));
        params.insert(prefix + QStringLiteral("ratio"), leg->ratio());
        putText(params, prefix + QStringLiteral("expiry"), leg->expiry());
        putText(params, prefix + QStringLiteral("strike"), leg->strike());
        putText(params, prefix + QStringLiteral("right"), leg->right());
    }

    if (QXOrderTypeIsAlgorithmicIncludingIceberg(order.qx_orderType())) {
        if (const std::optional<QString> start = order.startTime())
            putText(params, QStringLiteral("start_time"), *start);
        if (const std::optional<QString> end = order.endTime())
            putText(params, QStringLiteral("end_time"), *end);
        putDecimal(params, QStringLiteral("participation_rate"), order.participationRate());
        putText(params, QStringLiteral("urgency"), order.urgencyRiskAversion());
        putDecimal(params, QStringLiteral("display_size"), order.displaySize());
        putDecimal(params, QStringLiteral("min_qty"), order.minQty());
        putDecimal(params, QStringLiteral("i_would_price"), order.iWouldPrice());
        if (order.params()) {
            params.insert(QStringLiteral("allow_past_end_time"), order.params()->allowPastEndTime);
            params.insert(QStringLiteral("no_take_liq"), order.params()->noTakeLiq);
        }
    }

    // The placement's attributes go with a new order and with any preview.
    if (!order.isModify() || isPreView) {
        const QStringList attrs = m_place.placeAttrs();
        for (qsizetype i = 0; i < attrs.size(); ++i) params.insert(QStringLiteral("attrs[%1]").arg(i), attrs.at(i));
    }
    if (m_place.requestId && !m_place.requestId->isEmpty())
        params.insert(QStringLiteral("request_id"), *m_place.requestId);
    putText(params, QStringLiteral("remark"), m_place.rationale ? *m_place.rationale : order.orderRationale());
    for (const std::shared_ptr<QXOrderConditionInfo> &condition : order.conditions())
        if (condition) params.insert(condition->placeParamsWithPrice(condition->value()));
    if (m_orderSource != QXOrderSourceUnset) params.insert(QStringLiteral("order_source"), m_orderSource);
    return params;
}

QVariantMap QXOrderAdaptor::ibTradeParams() const {
    QVariantMap params = ominibusTradeParams(false);
    if (!m_order) return params;
    params.remove(QStringLiteral("account_id"));
    putText(params, QStringLiteral("account"), m_order->accountType());
    putText(params, QStringLiteral("order_id"), m_order->orderId());
    return params;
}

QVariantMap QXOrderAdaptor::placeOrderParams() const {
    std::lock_guard lock(m_cacheMutex);
    if (!m_placeOrderParams) {
        if (m_order && m_order->isOddLotSell())
            m_placeOrderParams = oddLotSellParams();
        else if (m_order && m_order->isIBType())
            m_placeOrderParams = ibTradeParams();
        else
            m_placeOrderParams = ominibusTradeParams(false);
    }
    return *m_placeOrderParams;
}

void QXOrderAdaptor::clearPlaceOrderParams() {
    std::lock_guard lock(m_cacheMutex);
    m_placeOrderParams.reset();
}

QVariantMap QXOrderAdaptor::placePreviewParams() const {
    if (m_order && m_order->isIBType()) return ibTradeParams();
    return ominibusTradeParams(true);
}

QVariantMap QXOrderAdaptor::preTradeOrderParams() const {
    if (m_order && m_order->isOddLotSell()) return oddLotSellParams();
    if (m_order && m_order->isIBType()) return ibTradeParams();
    return ominibusTradeParams(false);
}

QVariantMap QXOrderAdaptor::modifyOrderParams() const {
    QVariantMap params = m_order && m_order->isIBType() ? ibTradeParams() : ominibusTradeParams(false);
    if (!m_order) return params;
    params.remove(QStringLiteral("external_id"));
    putText(params, QStringLiteral("id"), m_order->orderId());
    return params;
}

QVariantMap QXOrderAdaptor::cancelOrderParams() const {
    QVariantMap params;
    if (!m_order || m_order->orderId().isEmpty()) return params; // nothing to cancel without its id
    putText(params, QStringLiteral("id"), m_order->orderId());
    const std::optional<QString> account =
        m_order->accountId() ? m_order->accountId() : QXTradingHooks::currentAccountId()();
    if (account) params.insert(QStringLiteral("account_id"), *account);
    if (containsAttr(QXOrderAttr::superOrder)) params.insert(QStringLiteral("is_allocation"), true);
    return params;
}

std::optional<QVariantMap> QXOrderAdaptor::multiPlaceSingleOrderParams() const {
    if (!m_order || m_order->isIBType()) return std::nullopt;
    QVariantMap params = ominibusTradeParams(false);
    putText(params, QStringLiteral("external_id"), m_order->orderId());
    params.insert(QStringLiteral("source"), QStringLiteral("desktop-mac"));
    return params;
}

std::optional<QVariantMap> QXOrderAdaptor::multiPlaceSingleOrderPreviewParams() const {
    std::optional<QVariantMap> params = multiPlaceSingleOrderParams();
    if (params) params->remove(QStringLiteral("remark"));
    return params;
}

QVariantMap QXOrderAdaptor::multiOrderTradeParams() const {
    if (m_place.batchOrderModel) return m_place.batchOrderModel->params();
    QVariantMap params;
    if (!m_order) return params;
    const std::optional<QList<std::shared_ptr<QXOrderModel>>> attached = attachOrders();
    QVariantList requests;
    if (isOCA()) {
        if (std::optional<QVariantMap> own = multiPlaceSingleOrderParams()) requests.append(*own);
        if (attached && !attached->isEmpty())
            if (std::optional<QVariantMap> first = attached->first()->adaptor().multiPlaceSingleOrderParams())
                requests.append(*first);
        params.insert(QStringLiteral("batchPlaceType"), QStringLiteral("OCA"));
    } else {
        if (std::optional<QVariantMap> own = multiPlaceSingleOrderParams()) {
            own->insert(QStringLiteral("is_children"), false);
            requests.append(*own);
        }
        if (attached)
            for (const std::shared_ptr<QXOrderModel> &child : *attached)
                if (std::optional<QVariantMap> childParams = child->adaptor().multiPlaceSingleOrderParams()) {
                    childParams->insert(QStringLiteral("is_children"), true);
                    requests.append(*childParams);
                }
        params.insert(QStringLiteral("batchPlaceType"), attached && attached->size() > 1
                                                            ? QStringLiteral("ATTACHED_OCA")
                                                            : QStringLiteral("ATTACHED"));
    }
    params.insert(QStringLiteral("orderCreateReqs"), requests);
    return params;
}

std::optional<qx::Error> QXOrderAdaptor::incompleteOrderError() const {
    const auto refuse = [](const char *what) {
        return qx::Error{QXTradingHooks::kErrorDomain,
                         QXTradingHooks::IncompleteOrder,
                         QStringLiteral("the order has no %1").arg(QLatin1String(what)),
                         {}};
    };
    if (!m_order) return refuse("order");
    const QXOrderModel &order = *m_order;
    if (order.qx_secType() == QXSecTypeMLEG ? order.legs().isEmpty() : order.symbol().isEmpty())
        return refuse("security");
    if (order.orderAction() == QXTradeActionNone) return refuse("direction");
    const QXOrderType type = order.qx_orderType();
    if (type == QXOrderTypeUnknown) return refuse("known order type");
    if (isPlaceOrderInAmount()) {
        if (!isPositive(order.totalCashAmount())) return refuse("amount");
    } else if (order.totalQuantity() <= 0) {
        return refuse("quantity");
    }
    if (isLimitPriced(type) && (!order.limitPrice() || order.limitPrice()->isNaN()))
        return refuse("limit price");
    if (isStopPriced(type) && (!order.stopPrice() || order.stopPrice()->isNaN())) return refuse("stop price");
    if (order.isModify() && order.orderId().isEmpty()) return refuse("order id");
    return std::nullopt;
}

void QXOrderAdaptor::checkDependency(std::function<void(const std::optional<qx::Error> &)> completion) {
    if (!completion) completion = [](const std::optional<qx::Error> &) {};
    if (std::optional<qx::Error> incomplete = incompleteOrderError()) {
        completion(incomplete);
        return;
    }
    auto *order = const_cast<QXOrderModel *>(m_order);
    if (!order || !order->isIBType() || order->isModify() || m_placeOrderIDRequested) {
        completion(std::nullopt);
        return;
    }
    m_placeOrderIDRequested = true;
    std::weak_ptr<QXOrderModel> weakOrder = order->weak_from_this();
    const bool owned = !weakOrder.expired();
    QXTradingHooks::fetchPlaceOrderID()(order->tradeSymbol(), [this, order, weakOrder, owned, completion](
                                                                  const std::optional<QString> &orderId,
                                                                  const std::optional<qx::Error> &error) {
        std::shared_ptr<QXOrderModel> alive = weakOrder.lock();
        if (owned && !alive) return; // the order went away while the id was on its way
        if (!orderId || orderId->trimmed().isEmpty()) {
            m_placeOrderIDRequested = false;
            completion(error ? error
                             : qx::Error{QXTradingHooks::kErrorDomain,
                                         QXTradingHooks::MissingOrderID,
                                         QStringLiteral("the trade service answered without an order id"),
                                         {}});
            return;
        }
        order->setOrderId(*orderId);
        clearPlaceOrderParams();
        completion(std::nullopt);
    });
}
