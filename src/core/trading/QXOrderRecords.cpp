#include "core/trading/QXOrderRecords.h"

#include "core/trading/QXOrderModel.h"
#include "core/utilities/QXLanguageUtil.h"

using JSONObject::mapField;

namespace {

void recordPutText(QVariantMap &map, const QString &key, const QString &text) {
    if (!text.isNull()) map.insert(key, text);
}

void recordPutValue(QVariantMap &map, const QString &key, const qx::Value &value) {
    if (value.isValid() && !qx::isNullValue(value)) map.insert(key, value);
}

} // namespace

void QXOrderConditionInfo::setType(const QString &type) {
    m_type = type;
    m_qxType = QXPriceTypeFromString(type);
}

void QXOrderConditionInfo::setTradingSessionType(const QString &type) {
    m_tradingSessionType = type;
    m_qxTimeOfTransaction = QXTradingSessionFromString(type);
}

QString QXOrderConditionInfo::displayType() const {
    switch (m_qxType) {
    case QXPriceTypeLast:
        return localizedString(QStringLiteral("desktop_comm_common_last_price"), "");
    case QXPriceTypeBid:
        return localizedString(QStringLiteral("desktop_comm_common_bid_price"), "");
    case QXPriceTypeAsk:
        return localizedString(QStringLiteral("desktop_comm_common_ask_price"), "");
    default:
        return QString();
    }
}

QString QXOrderConditionInfo::displayOp() const {
    return isGreaterEqual() ? localizedString(QStringLiteral("desktop_comm_common_rises"), "")
                            : localizedString(QStringLiteral("desktop_comm_common_falls"), "");
}

QVariantMap QXOrderConditionInfo::placeParamsWithPrice(const qx::Value &price) const {
    const QString prefix = QStringLiteral("conditions[%1].").arg(m_cid);
    QVariantMap params;
    params.insert(prefix + QStringLiteral("id"), m_cid);
    recordPutText(params, prefix + QStringLiteral("type"), m_type);
    recordPutValue(params, prefix + QStringLiteral("value"), price);
    recordPutText(params, prefix + QStringLiteral("operator"), m_op);
    if (m_contractId) params.insert(prefix + QStringLiteral("contract_id"), m_contractId->toValue());
    recordPutText(params, prefix + QStringLiteral("trading_session_type"), m_tradingSessionType);
    return params;
}

QVariantMap QXOrderConditionInfo::multiPlaceParamsWithPrice(const qx::Value &price) const {
    QVariantMap condition;
    condition.insert(QStringLiteral("id"), m_cid);
    recordPutText(condition, QStringLiteral("type"), m_type);
    recordPutValue(condition, QStringLiteral("value"), price);
    recordPutText(condition, QStringLiteral("operator"), m_op);
    if (m_contractId) condition.insert(QStringLiteral("contract_id"), m_contractId->toValue());
    recordPutText(condition, QStringLiteral("trading_session_type"), m_tradingSessionType);
    return {{QStringLiteral("conditions"), QVariantList{condition}}};
}

void QXOrderConditionInfo::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(m_cid, mapper[QStringLiteral("id")]);
    mapField(m_type, mapper[QStringLiteral("type")]);
    mapField(m_value, mapper[QStringLiteral("value")]);
    mapField(m_op, mapper[QStringLiteral("operator")]);
    mapField(m_conjunction, mapper[QStringLiteral("conjunction")]);
    mapField(m_contractId, mapper[QStringLiteral("contractId")]);
    mapField(m_tradingSessionType, mapper[QStringLiteral("tradingSessionType")]);
    mapField(m_contractInfo, mapper[QStringLiteral("contractInfo")]);
}

void QXOrderConditionInfo::didMapFields(JSONObject::Mapper &mapper) {
    m_qxType = QXPriceTypeFromString(m_type);
    m_qxTimeOfTransaction = QXTradingSessionFromString(m_tradingSessionType);
    QXBaseModel::didMapFields(mapper);
}

void QXOrderChargesItem::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(type, mapper[QStringLiteral("type")]);
    mapField(typeDesc, mapper[QStringLiteral("typeDesc")]);
    mapField(originalAmount, mapper[QStringLiteral("originalAmount")]);
    mapField(afterDiscountAmount, mapper[QStringLiteral("afterDiscountAmount")]);
}

void QXOrderChargesInfo::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(category, mapper[QStringLiteral("category")]);
    mapField(categoryDesc, mapper[QStringLiteral("categoryDesc")]);
    mapField(total, mapper[QStringLiteral("total")]);
    mapField(details, mapper[QStringLiteral("details")]);
}

void QXOrderRebatesInfo::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(status, mapper[QStringLiteral("status")]);
    mapField(amount, mapper[QStringLiteral("amount")]);
    mapField(currency, mapper[QStringLiteral("currency")]);
    mapField(msg, mapper[QStringLiteral("msg")]);
}

void QXOrderModifyInfo::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(totalQuantity, mapper[QStringLiteral("totalQuantity")]);
    mapField(totalQuantityScale, mapper[QStringLiteral("totalQuantityScale")]);
    mapField(totalCashAmount, mapper[QStringLiteral("totalCashAmount")]);
    mapField(price, mapper[QStringLiteral("price")]);
    mapField(stopPrice, mapper[QStringLiteral("stopPrice")]);
    mapField(conditions, mapper[QStringLiteral("conditions")]);
}

void QXOrderCashSettleOption::mapFields(JSONObject::Mapper &mapper) {
    mapField(settlementPrice, mapper[QStringLiteral("settlementPrice")]);
    mapField(settlementAmount, mapper[QStringLiteral("settlementAmount")]);
}

void QXWAPParamsModel::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(startTime, mapper[QStringLiteral("startTime")]);
    mapField(endTime, mapper[QStringLiteral("endTime")]);
    mapField(participationRate, mapper[QStringLiteral("participationRate")]);
    mapField(allowPastEndTime, mapper[QStringLiteral("allowPastEndTime")]);
    mapField(noTakeLiq, mapper[QStringLiteral("noTakeLiq")]);
}

void QXBONDRespModel::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(entrustInterest, mapper[QStringLiteral("entrustInterest")]);
    mapField(leavesInterest, mapper[QStringLiteral("leavesInterest")]);
    mapField(filledInterest, mapper[QStringLiteral("filledInterest")]);
}

void QXAllocationOrderInfo::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(groupId, mapper[QStringLiteral("groupId")]);
    mapField(masterOrderId, mapper[QStringLiteral("masterOrderId")]);
}

void QXAllocationMethodList::mapFields(JSONObject::Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(allocationType, mapper[QStringLiteral("allocationType")]);
    mapField(allocationMethod, mapper[QStringLiteral("allocationMethod")]);
}
