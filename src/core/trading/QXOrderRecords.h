// Small records an order holds: trigger conditions, charges, rebates, modify parameters, the
// cash-settlement terms, algorithmic parameters, bond details and allocation details. All are
// filled from the order's dictionary by the mapping.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/utilities/QXOrderCodes.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class QXOrderModel;

// One trigger condition of a conditional order.
class QXOrderConditionInfo : public QXBaseModel {
public:
    qint64 cid() const { return m_cid; }
    void setCid(qint64 cid) { m_cid = cid; }
    const QString &type() const { return m_type; }
    // Also sets qx_type: "PRICE" 1, "BID_PRICE" 2, "ASK_PRICE" 3, anything else 0.
    void setType(const QString &type);
    QXPriceType qx_type() const { return m_qxType; }
    const QString &value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }
    const QString &op() const { return m_op; }
    void setOp(const QString &op) { m_op = op; }
    const QString &conjunction() const { return m_conjunction; }
    void setConjunction(const QString &conjunction) { m_conjunction = conjunction; }
    const std::optional<qx::Number> &contractId() const { return m_contractId; }
    void setContractId(std::optional<qx::Number> contractId) { m_contractId = contractId; }
    const QString &tradingSessionType() const { return m_tradingSessionType; }
    // Also sets qx_timeOfTransaction (regular hours for a text that is none of the nine codes).
    void setTradingSessionType(const QString &type);
    QXOrderTimeOfTransaction qx_timeOfTransaction() const { return m_qxTimeOfTransaction; }
    // The contract the condition watches, as an order record.
    const std::shared_ptr<QXOrderModel> &contractInfo() const { return m_contractInfo; }
    void setContractInfo(std::shared_ptr<QXOrderModel> info) { m_contractInfo = std::move(info); }

    bool isGreaterEqual() const { return m_op == QLatin1String("GE"); }
    // Last, bid or ask price text; null for other types.
    QString displayType() const;
    // Rises when greater-or-equal, else falls.
    QString displayOp() const;

    // Form-style keys "conditions[<cid>].…" with `price` sent as the value; absent values leave
    // their key out, the id is always there.
    QVariantMap placeParamsWithPrice(const qx::Value &price) const;
    // {"conditions": [ { "id", "type", "value", "operator", "contract_id", "trading_session_type" } ]}.
    QVariantMap multiPlaceParamsWithPrice(const qx::Value &price) const;

    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;

private:
    qint64 m_cid = 0;
    QString m_type;
    QXPriceType m_qxType = QXPriceTypeUnknown;
    QString m_value;
    QString m_op;
    QString m_conjunction;
    std::optional<qx::Number> m_contractId;
    QString m_tradingSessionType;
    QXOrderTimeOfTransaction m_qxTimeOfTransaction = QXOrderTimeOfTransactionRTH;
    std::shared_ptr<QXOrderModel> m_contractInfo;
};

class QXOrderChargesItem : public QXBaseModel {
public:
    QString type;
    QString typeDesc;
    QXOptionalDecimal originalAmount;      // before discount
    QXOptionalDecimal afterDiscountAmount; // after discount

    void mapFields(JSONObject::Mapper &mapper) override;
};

// One category of fees of an order with its single charges.
class QXOrderChargesInfo : public QXBaseModel {
public:
    QString category;
    QString categoryDesc;
    QXOptionalDecimal total;
    QList<std::shared_ptr<QXOrderChargesItem>> details;

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXOrderRebatesInfo : public QXBaseModel {
public:
    QString status; // "APPLIED" once applied
    QXOptionalDecimal amount;
    QString currency;
    QString msg;

    bool isApplied() const { return status == QLatin1String("APPLIED"); }
    void mapFields(JSONObject::Mapper &mapper) override;
};

// The modify parameters an order carries.
class QXOrderModifyInfo : public QXBaseModel {
public:
    qint64 totalQuantity = 0;
    qint64 totalQuantityScale = 0;
    QXOptionalDecimal totalCashAmount;
    QXOptionalDecimal price;
    QXOptionalDecimal stopPrice;
    QVariantList conditions; // kept as dictionaries

    void mapFields(JSONObject::Mapper &mapper) override;
};

// Cash-settlement terms of an order.
class QXOrderCashSettleOption : public JSONObject::Mappable {
public:
    QXOptionalDecimal settlementPrice;
    QXOptionalDecimal settlementAmount;

    void mapFields(JSONObject::Mapper &mapper) override;
};

// Parameters of an algorithmic order.
class QXWAPParamsModel : public QXBaseModel {
public:
    std::optional<QString> startTime;
    std::optional<QString> endTime;
    QXOptionalDecimal participationRate;
    bool allowPastEndTime = false;
    bool noTakeLiq = false;

    void mapFields(JSONObject::Mapper &mapper) override;
};

// Bond details of an order.
class QXBONDRespModel : public QXBaseModel {
public:
    QXOptionalDecimal entrustInterest; // accrued interest of the entrusted quantity
    QXOptionalDecimal leavesInterest;
    QXOptionalDecimal filledInterest;

    void mapFields(JSONObject::Mapper &mapper) override;
};

// Allocation of an order of an institution account group.
class QXAllocationOrderInfo : public QXBaseModel {
public:
    std::optional<qx::Number> groupId;
    std::optional<qx::Number> masterOrderId;

    void mapFields(JSONObject::Mapper &mapper) override;
};

// The allocation method of a group order (allocation method 3 is by position).
class QXAllocationMethodList : public QXBaseModel {
public:
    qint64 allocationType = 0;
    qint64 allocationMethod = 0;

    void mapFields(JSONObject::Mapper &mapper) override;
};
