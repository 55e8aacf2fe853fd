// One order of an account: pending, completed, a draft a ticket compiles, or an order being
// modified. Built from the trading services' order dictionaries by the mapping (the key "id"
// fills originalID; "status" gives the status when no numeric "orderStatus" is sent), or by the
// tickets field by field.
//
// Money, prices and quantities are decimals; a value the back-end did not send stays absent, never
// zero. Times: orderPlaceTime and latestOrderStatusUpdateTime in milliseconds since 1970 as the
// service sends them, expireTime in seconds.
#pragma once

#include "core/trading/QXOrderRecords.h"
#include "core/trading/QXOrderTypes.h"
#include "core/trading/QXTradingStockModel.h"
#include "core/utilities/QXAttributedText.h"
#include "platform/error.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QXOrderAdaptor;
class QXOrderLegModel;
class QXFuturesContractModel;

#define QX_ORDER_FIELD(Type, name, Name)                                                                     \
public:                                                                                                      \
    const Type &name() const {                                                                               \
        return m_##name;                                                                                     \
    }                                                                                                        \
    void set##Name(Type value) {                                                                             \
        m_##name = std::move(value);                                                                         \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type m_##name{};

class QXOrderModel : public QXTradingStockModel, public std::enable_shared_from_this<QXOrderModel> {
public:
    // An empty order of the user's current trade account.
    QXOrderModel();
    // An order of the account type (the user's current trade account when none is given): status
    // -1 (pending new) and the broker-linked flag from the account type.
    explicit QXOrderModel(const std::optional<QString> &accountType);
    // An order for a stock: its identity fields.
    static std::shared_ptr<QXOrderModel> orderWithStock(const QXStockModel &stock);
    // Built from an order dictionary; none for an empty one.
    static std::shared_ptr<QXOrderModel> orderWithKeyValues(const QVariantMap &keyValues);
    // A new order with the mapped fields of `other`; the split-order fields are recomputed. With
    // nilValueEnable false, fields absent in `other` keep this class's defaults (the same here, as
    // absent fields are never written).
    static std::shared_ptr<QXOrderModel> assignPropertiesFrom(const QXOrderModel &other,
                                                              bool nilValueEnable = true);

    // Loads the order's detail from the trade service of the account kind and calls back with an
    // order of that kind (its futures contract, and those of its conditions, looked up first) and
    // the request's error. The account id defaults to the user's current account.
    static void fillOrderWithOrderID(
        const QString &orderId, const QString &accountType, const std::optional<QString> &accountId,
        std::function<void(const std::shared_ptr<QXOrderModel> &order, const std::optional<qx::Error> &error)>
            completion);

    QXOrderModel(const QXOrderModel &other);
    QXOrderModel &operator=(const QXOrderModel &) = delete;
    ~QXOrderModel() override;

    // ---- account and identity ----
    QX_ORDER_FIELD(QString, orderId, OrderId)
    QX_ORDER_FIELD(QString, originalID, OriginalID)
    QX_ORDER_FIELD(std::optional<QString>, accountId, AccountId) // numeric or lettered, as the account has it
    QX_ORDER_FIELD(QString, accountType, AccountType)
    QX_ORDER_FIELD(std::optional<qint64>, subAccountId, SubAccountId)
    QX_ORDER_FIELD(std::optional<qint64>, groupId, GroupId)
    QX_ORDER_FIELD(std::optional<qint64>, masterAccountId, MasterAccountId)
    QX_ORDER_FIELD(std::shared_ptr<QXAllocationOrderInfo>, allocationOrderInfo, AllocationOrderInfo)
    QX_ORDER_FIELD(std::shared_ptr<QXAllocationMethodList>, groupAllocationMethodList,
                   GroupAllocationMethodList)
    QX_ORDER_FIELD(QString, placeUsername, PlaceUsername)
    QX_ORDER_FIELD(QString, trUsername, TrUsername)
    QX_ORDER_FIELD(bool, isIBType, IsIBType)
    QX_ORDER_FIELD(QString, externalRefId, ExternalRefId)
    QX_ORDER_FIELD(qint64, digits, Digits)
public:
    // The id shown in the order detail: a broker-linked order's originalID when it has one.
    QString orderIdForDetailDisplay() const;
    // The order's currency; "CNH" for an A-share order without one.
    std::optional<QString> orderCurrency() const;
    const QString &groupAllocationType() const { return m_groupAllocationType; }
    const QString &groupAllocationMethod() const { return m_groupAllocationMethod; }
    // Both also make the allocation method list when there is none and set its type or method.
    void setGroupAllocationType(const QString &type);
    void setGroupAllocationMethod(const QString &method);

    // ---- type, side, status and flags ----
    QX_ORDER_FIELD(QString, orderType, OrderType)
    QX_ORDER_FIELD(QString, action, Action)
    QX_ORDER_FIELD(QXOrderStatus, orderStatus, OrderStatus)
    QX_ORDER_FIELD(QString, status, Status) // the service's status text
    QX_ORDER_FIELD(QString, statusDesc, StatusDesc)
    QX_ORDER_FIELD(QString, orderRemark, OrderRemark)
    QX_ORDER_FIELD(QString, messageType, MessageType)
    QX_ORDER_FIELD(QString, messageCode, MessageCode)
    QX_ORDER_FIELD(QString, replaceStatus, ReplaceStatus)
    QX_ORDER_FIELD(QString, cancelStatus, CancelStatus)
    QX_ORDER_FIELD(QStringList, subStatusList, SubStatusList)
    QX_ORDER_FIELD(QString, triggerStatus, TriggerStatus)
    QX_ORDER_FIELD(QStringList, attrList, AttrList)
    QX_ORDER_FIELD(QString, attrDesc, AttrDesc)
    QX_ORDER_FIELD(bool, canCancel, CanCancel)
    QX_ORDER_FIELD(bool, isForceCancelable, IsForceCancelable)
    QX_ORDER_FIELD(bool, canModify, CanModify)
    QX_ORDER_FIELD(bool, isModify, IsModify)
    QX_ORDER_FIELD(bool, isOrdered, IsOrdered)
    QX_ORDER_FIELD(bool, isAttachOrder, IsAttachOrder)
    QX_ORDER_FIELD(bool, hasAttachOrders, HasAttachOrders)
    QX_ORDER_FIELD(bool, isDebit, IsDebit)
    QX_ORDER_FIELD(QString, comboType, ComboType)
    QX_ORDER_FIELD(qint64, qx_OpenType, Qx_OpenType) // 2 closing
    QX_ORDER_FIELD(QString, priceType, PriceTypeText)
    QX_ORDER_FIELD(QString, timeInForce, TimeInForce)
    QX_ORDER_FIELD(QXOrderTimeOfTransaction, timeOfTransaction, TimeOfTransaction)
    QX_ORDER_FIELD(QString, tradingSessionType, TradingSessionType)
    QX_ORDER_FIELD(double, expireTime, ExpireTime) // seconds since 1970, 0 for none
    QX_ORDER_FIELD(bool, isOddLotSell, IsOddLotSell)
    QX_ORDER_FIELD(bool, isOddLotWebSource, IsOddLotWebSource)
    QX_ORDER_FIELD(QString, oddTradeModel, OddTradeModel)
public:
    QXOrderType qx_orderType() const { return QXOrderTypeFromString(m_orderType); }
    // 0 for "BUY", 1 for "SELL", 2 otherwise. A multi-leg order without an action text: 0 (buy)
    // when it is a debit, 1 when it is a credit.
    QXTradeAction orderAction() const;
    // The order type with trailing stops split into 18 (by percentage) and 19 (by amount): for a
    // broker-linked order 18 without a stop price (or with 0) and 19 otherwise; for other accounts
    // 19 for trail type "AMOUNT" and 18 for anything else.
    QXOrderType tradeOrderType() const;
    // As tradeOrderType, but a non-broker-linked trailing order whose trail type is neither
    // "AMOUNT" nor "PERCENT" gives 0.
    QXOrderType strictTradeOrderType() const;
    QXOrderTimeInForce strictTimeInForce() const;
    // 0 for an unplaced order of another account kind whose session text is not a session code.
    qint64 strictTimeOfTransaction() const;
    // No fixed price multiplies the quantity: price-free types, and algorithmic types without a
    // limit price.
    bool isEstimatedAmountOrder() const;
    QXOrderTriggerStatus qx_triggerStatus() const { return QXOrderTriggerStatusFromString(m_triggerStatus); }
    QXOrderUrgencyType qx_urgencyRiskAversion() const { return QXUrgencyFromString(m_urgencyRiskAversion); }
    // Stores the price-type text; qx_priceType reads it ("LIMIT_PRICE" 1 … "LATEST_PRICE" 4, else 0).
    void setPriceType(const QString &priceType) { m_priceType = priceType; }
    QXRefPriceType qx_priceType() const { return QXRefPriceTypeFromString(m_priceType); }

    // ---- quantities and amounts ----
    QX_ORDER_FIELD(qint64, totalQuantity, TotalQuantity)
    QX_ORDER_FIELD(qint64, totalQuantityScale, TotalQuantityScale)
    QX_ORDER_FIELD(qint64, filledQuantity, FilledQuantity)
    QX_ORDER_FIELD(std::optional<qint64>, filledQuantityScale, FilledQuantityScale)
    QX_ORDER_FIELD(QXOptionalDecimal, totalMoney, TotalMoney)
    QX_ORDER_FIELD(QXOptionalDecimal, totalCashAmount, TotalCashAmount)
    QX_ORDER_FIELD(QXOptionalDecimal, filledCashAmount, FilledCashAmount)
    QX_ORDER_FIELD(QXOptionalDecimal, refundCashAmount, RefundCashAmount)
    QX_ORDER_FIELD(QXOptionalDecimal, avgFillPrice, AvgFillPrice)
    QX_ORDER_FIELD(QXOptionalDecimal, commission, Commission)
    QX_ORDER_FIELD(QXOptionalDecimal, minQty, MinQty)
    QX_ORDER_FIELD(QXOptionalDecimal, displaySize, DisplaySize)
    QX_ORDER_FIELD(QXOptionalDecimal, minDisplaySize, MinDisplaySize)
public:
    // The quantity as a decimal: totalQuantity × 10^-totalQuantityScale (kept by
    // updateSplitOrderRelated).
    const qx::Decimal &totalQuantityDecimal() const { return m_totalQuantityDecimal; }
    // The filled quantity with its own scale, or the total's when the service sends none.
    qx::Decimal filledQuantityDecimal() const;
    void updateSplitOrderRelated();
    // Whether this order, as the event of an omnibus account's order-status push, changes the
    // account's positions: a cancellation does, a working or filled order when something of it
    // is filled or its modification went through; an allocation's sub-order, a failed change or
    // cancellation and any other status do not.
    bool isTriggerPositionChanged() const;

    // ---- prices ----
    QX_ORDER_FIELD(QXOptionalDecimal, limitPrice, LimitPrice)
    QX_ORDER_FIELD(QXOptionalDecimal, stopPrice, StopPrice)
    QX_ORDER_FIELD(QXOptionalDecimal, latestPrice, LatestPrice)
    QX_ORDER_FIELD(QString, limitPriceString, LimitPriceString)
    QX_ORDER_FIELD(QString, stopPriceString, StopPriceString)
    QX_ORDER_FIELD(QString, trailingPriceString, TrailingPriceString)
    QX_ORDER_FIELD(QString, profitTakerPriceString, ProfitTakerPriceString)
    QX_ORDER_FIELD(QString, stopLossPriceString, StopLossPriceString)
    QX_ORDER_FIELD(QXOptionalDecimal, trailingPercent, TrailingPercent)
    QX_ORDER_FIELD(QXOptionalDecimal, trailAmount, TrailAmount)
    QX_ORDER_FIELD(QString, trailType, TrailType)
    QX_ORDER_FIELD(QString, trailLimitOffset, TrailLimitOffset)
    QX_ORDER_FIELD(QXOptionalDecimal, profitTakerPrice, ProfitTakerPrice)
    QX_ORDER_FIELD(QXOptionalDecimal, stopLossPrice, StopLossPrice)
    QX_ORDER_FIELD(QString, profitTakerTif, ProfitTakerTif)
    QX_ORDER_FIELD(QString, stopLossTif, StopLossTif)
    QX_ORDER_FIELD(bool, profitTakerRth, ProfitTakerRth)
    QX_ORDER_FIELD(std::optional<qint64>, profitTakerOrderId, ProfitTakerOrderId)
    QX_ORDER_FIELD(std::optional<qint64>, stopLossOrderId, StopLossOrderId)
    QX_ORDER_FIELD(QXOptionalDecimal, iWouldPrice, IWouldPrice)
public:
    // Takes a brief quote's latest price; an absent price clears the order's latest price instead
    // of making it 0. Returns whether it changed.
    bool updateBrief(const QXOptionalDecimal &briefLatestPrice);
    // Takes a pushed latest price; returns whether the order's latest price changed.
    bool updateLatestPriceWithSimpleMqtt(const QXOptionalDecimal &latestPrice);

    // ---- times and algorithmic parameters ----
    QX_ORDER_FIELD(double, orderPlaceTime, OrderPlaceTime)                           // ms since 1970
    QX_ORDER_FIELD(double, latestOrderStatusUpdateTime, LatestOrderStatusUpdateTime) // ms since 1970
    QX_ORDER_FIELD(QString, checkIntervals, CheckIntervals)
    QX_ORDER_FIELD(QXOptionalDecimal, targetPov, TargetPov)
    QX_ORDER_FIELD(QString, urgencyRiskAversion, UrgencyRiskAversion)
    QX_ORDER_FIELD(std::shared_ptr<QXWAPParamsModel>, params, Params)
    QX_ORDER_FIELD(QString, orderRationale, OrderRationale)
public:
    double sortedOrderPlaceTime() const { return m_orderPlaceTime / 1000.0; } // seconds
    // From the algorithmic parameters when they have one, else the order's own value.
    std::optional<QString> startTime() const;
    std::optional<QString> endTime() const;
    QXOptionalDecimal participationRate() const;
    void setStartTime(std::optional<QString> v) { m_startTime = std::move(v); }
    void setEndTime(std::optional<QString> v) { m_endTime = std::move(v); }
    void setParticipationRate(QXOptionalDecimal v) { m_participationRate = v; }

    // ---- related orders, conditions, contracts ----
    QX_ORDER_FIELD(std::optional<qint64>, parentId, ParentId)
    QX_ORDER_FIELD(QString, attachType, AttachType)
    QX_ORDER_FIELD(std::shared_ptr<QXOrderModel>, attachProfitOrder, AttachProfitOrder)
    QX_ORDER_FIELD(std::shared_ptr<QXOrderModel>, attachStopLossOrder, AttachStopLossOrder)
    QX_ORDER_FIELD(std::optional<qint64>, ocaGroupId, OcaGroupId)
    QX_ORDER_FIELD(QList<std::shared_ptr<QXOrderConditionInfo>>, conditions, Conditions)
    QX_ORDER_FIELD(std::optional<qint64>, triggerCount, TriggerCount)
    QX_ORDER_FIELD(std::shared_ptr<QXFuturesContractModel>, contractModel, ContractModel)
    QX_ORDER_FIELD(QList<std::shared_ptr<QXOrderLegModel>>, legs, Legs)

    // ---- coupons, charges, bonds, notes ----
    QX_ORDER_FIELD(std::optional<QVariantMap>, rebates, Rebates)
    QX_ORDER_FIELD(QList<std::shared_ptr<QXOrderChargesInfo>>, charges, Charges)
    QX_ORDER_FIELD(std::shared_ptr<QXBONDRespModel>, bondResp, BondResp)
    QX_ORDER_FIELD(std::optional<QVariantMap>, fcnResp, FcnResp)
    QX_ORDER_FIELD(std::shared_ptr<QXOrderCashSettleOption>, cashSettleOption, CashSettleOption)
    QX_ORDER_FIELD(std::shared_ptr<QXOrderModifyInfo>, modifyParameter, ModifyParameter)
public:
    // The rebates dictionary's values as records, by key.
    const QMap<QString, std::shared_ptr<QXOrderRebatesInfo>> &rebateModelsMap() const {
        return m_rebateModelsMap;
    }

    // ---- companions ----
    // The order's display and request adaptor, made on first use and kept.
    QXOrderAdaptor &adaptor() const;
    // The adaptor's status text (empty when it has none) and colour.
    QString orderStatusString() const;
    QXColorRef orderStatusColor() const;

    // ---- comparison and search ----
    // The same order: equal non-empty ids and the same account; otherwise the same object.
    bool isEqual(const QXOrderModel &other) const;
    // A field a row shows differs from `other` (another version of the same order).
    bool isChangedFrom(const QXOrderModel &other) const;
    // True for an absent or empty text; otherwise whether the upper-cased text occurs in the
    // order's search text (symbols, names, order id). Matches are remembered.
    bool isMatch(const QString &text) const;

    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;

protected:
    // The search text of the order, upper-cased; empty when it has nothing to search.
    virtual QString searchSource() const;

private:
    QString m_groupAllocationType;
    QString m_groupAllocationMethod;
    std::optional<QString> m_startTime;
    std::optional<QString> m_endTime;
    QXOptionalDecimal m_participationRate;
    qx::Decimal m_totalQuantityDecimal{0};
    QMap<QString, std::shared_ptr<QXOrderRebatesInfo>> m_rebateModelsMap;

    // Made on first use; a copy starts afresh.
    struct LazyState {
        LazyState();
        LazyState(const LazyState &);
        LazyState &operator=(const LazyState &);
        ~LazyState();
        std::once_flag adaptorOnce;
        std::unique_ptr<QXOrderAdaptor> adaptor;
        std::mutex matchMutex;
        QSet<QString> matchedKeywords;
        std::optional<QString> searchSource;
    };
    mutable LazyState m_lazy;
};

#undef QX_ORDER_FIELD

// Orders of omnibus accounts.
class QXOmniOrderModel : public QXOrderModel {
public:
    using QXOrderModel::QXOrderModel;
};

// Orders of paper-trading accounts.
class QXVirtualOrderModel : public QXOrderModel {
public:
    using QXOrderModel::QXOrderModel;
};

// Orders of broker-linked accounts; always of the broker-linked kind.
class QXIBOrderModel : public QXOrderModel {
public:
    QXIBOrderModel() { setIsIBType(true); }
    void didMapFields(JSONObject::Mapper &mapper) override;
};

// One leg of a multi-leg order, shown under its order.
class QXOrderLegModel : public QXTradingStockModel {
public:
    QXTradeAction trade() const { return m_trade; } // 0 buy, 1 sell
    void setTrade(QXTradeAction trade) { m_trade = trade; }
    const QString &action() const { return m_action; }
    qint64 ratio() const { return m_ratio; }
    const QXOptionalDecimal &totalQuantity() const { return m_totalQuantity; }
    void setTotalQuantity(QXOptionalDecimal v) { m_totalQuantity = v; }
    const QXOptionalDecimal &filledQuantity() const { return m_filledQuantity; }
    void setFilledQuantity(QXOptionalDecimal v) { m_filledQuantity = v; }
    const QXOptionalDecimal &avgFilledPrice() const { return m_avgFilledPrice; }
    double latestUpdateTime() const { return m_latestUpdateTime; } // ms since 1970
    double placeTime() const { return m_placeTime; }               // ms since 1970

    QString displayName() const;
    QString displaySymbol() const;
    QString displayTotalQuantity() const;
    QString displayFilledQuantity() const;
    QString displayAction() const;
    QString displayAvgFilledPrice() const;
    QString displayLatestUpdateTime() const;
    QString displayPlaceTime() const;

    // Takes the other leg's values; none changes nothing.
    void updateFrom(const QXOrderLegModel *other);

    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;

private:
    QXTradeAction m_trade = QXTradeActionBuy;
    QString m_action;
    qint64 m_ratio = 1;
    QXOptionalDecimal m_totalQuantity;
    QXOptionalDecimal m_filledQuantity;
    QXOptionalDecimal m_avgFilledPrice;
    double m_latestUpdateTime = 0;
    double m_placeTime = 0;
};
