// The display texts, flags and request parameters of one order. The order makes its adaptor on
// first use and owns it; the adaptor reads the order's current state on every call (only the
// action text and the time texts are kept once made).
//
// Two kinds of order pass through it: ticket orders (isOrdered set: compiled from ticket input)
// and listed orders (received from the trading services).
#pragma once

#include "core/trading/QXOrderTypes.h"
#include "core/trading/QXPlaceModel.h"
#include "core/trading/QXTradingHooks.h"
#include "core/utilities/QXAttributedText.h"
#include "platform/decimal.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QXOrderModel;

class QXOrderAdaptor {
public:
    explicit QXOrderAdaptor(const QXOrderModel *order);

    // The adapted order; it owns the adaptor, so it outlives it.
    const QXOrderModel *orderModel() const { return m_order; }

    // ---- flags and values ----

    // A non-blank attribute that the order's attribute list contains.
    bool containsAttr(const QString &attr) const;
    // Given as an amount: the "MONETARY" attribute, unless a ticket set the flag itself.
    bool isPlaceOrderInAmount() const;
    void setIsPlaceOrderInAmount(std::optional<bool> inAmount) { m_placeOrderInAmount = inAmount; }
    // A fund order that redeems units.
    bool isSellFund() const;
    // An odd-lot order: an odd-lot sale, an order of the unit-share market, or a fractional quantity.
    bool isOddLotOrder() const;
    // A quantity with decimal places.
    bool isFractionalShares() const;
    // The order is itself an attached take-profit or stop-loss order.
    bool isAttachOrder() const;
    bool hasAttachOrders() const;
    // Take-profit then stop-loss order, those that are set; none when neither is.
    std::optional<QList<std::shared_ptr<QXOrderModel>>> attachOrders() const;
    // One of a one-cancels-all pair: the "OCA" attribute or an OCA group.
    bool isOCA() const;
    // As the order lists show it: never for a broker-linked trade account; otherwise an "OCA"
    // order with a group id that is not itself attached.
    bool isOCAOrder() const;
    // A batch order; outside broker-linked accounts also an order placed together with its
    // attached orders.
    bool isMultiplePlaceOrder() const;
    // Options, warrants and callable certificates a day past their expiry (server time).
    bool isExpiried() const;
    // False without an order or when the quotes core reports its security untradeable.
    bool canTrade() const;
    // Pending and changeable on the server.
    bool canReorder() const;
    // Outside an institution login always; an institution of master category 5 only for orders of
    // the account it works in; otherwise always unless signed in as a group, where only allocation
    // parent orders of the group itself may be operated.
    bool canOpearateInCurrentContext() const;
    bool isFromFlashOrder() const { return m_fromFlashOrder; }
    void setIsFromFlashOrder(bool flash) { m_fromFlashOrder = flash; }
    bool useDefaultVoucher() const { return m_useDefaultVoucher; }
    void setUseDefaultVoucher(bool use) { m_useDefaultVoucher = use; }
    // The trailing settings a ticket chose for the placement.
    const std::optional<qx::Decimal> &place_trailingPercent() const { return m_placeTrailingPercent; }
    void setPlace_trailingPercent(std::optional<qx::Decimal> percent) { m_placeTrailingPercent = percent; }
    const std::optional<qx::Decimal> &place_trailAmount() const { return m_placeTrailAmount; }
    void setPlace_trailAmount(std::optional<qx::Decimal> amount) { m_placeTrailAmount = amount; }

    // What the ticket decided for the placement (settlement mode, request id, institution-group
    // totals, batch); the request parameters read it.
    QXPlaceModel &place() { return m_place; }
    const QXPlaceModel &place() const { return m_place; }
    // A batch carrier: its placement belongs to a batch.
    bool isBatchOrder() const { return m_place.isBatchOrder(); }

    quint64 orderSource() const { return m_orderSource; }
    void setOrderSource(quint64 source) { m_orderSource = source; }
    QXRefPriceType qx_priceType() const;
    // A ticket order: the placement's mode. A listed order: depository settlement when it carries
    // "CDP", else cash.
    QXSettlementModeType settlementModeType() const;
    QXOrderTimeOfTransaction timeOfTransaction() const;
    // Debit (0), credit (1) or none (2) of a multi-leg option order. A ticket order by its price
    // (a missing price counts as 0 unless the type is market-style): buying at a price below 0 or
    // selling at 0 or above is a credit. A listed order by its debit flag.
    QXMlegOptionOrderType mlegOptionOrderType() const;
    // Rise colour for a debit, fall colour for a credit, C101 otherwise.
    QXColorRef mlegDisplayColor() const;
    // The trailing limit offset as sent, or none.
    std::optional<QString> trailLimitOffsetRawValue() const;

    // ---- numbers and trade prices ----

    // Plain numeric texts of the order's prices; none when absent.
    std::optional<QString> numericLimitPrice() const;
    std::optional<QString> numericStopPrice() const;
    std::optional<QString> numericTrailingPrice() const;
    std::optional<QString> numericTrailLimitOffset() const;
    std::optional<QString> numericConditionTriggerPrice() const;
    // The limit or stop price to trade in `currency`: a "GBX" price traded in "GBP" is divided by
    // 100 and the other way multiplied; combinations trade the absolute price.
    std::optional<qx::Decimal> tradeLimitPriceWithCurrency(const std::optional<QString> &currency) const;
    std::optional<qx::Decimal> tradeStopPriceWithCurrency(const std::optional<QString> &currency) const;
    // The price text the order type trades at: limit price for limit-style types, stop price for
    // stop types, trailing amount or percent for trailing stops; none for market-style types.
    std::optional<QString> tradePriceByOrderType() const;
    std::optional<qint64> tradeTriggerCountWithIsPlaceOrder(bool isPlaceOrder) const;

    // ---- display texts ----

    QString displayStatus() const;
    QXColorRef displayStatusColor() const;
    // Buy/sell wording for the security type (subscribe/redeem for funds, debit/credit for
    // combinations); made once.
    QString displayAction() const;
    QXColorRef displayActionColor() const;
    QString displayName() const;
    QString displaySymbol() const;
    QString displayOrderType() const;        // with the odd-lot suffix
    QString displayRegularOrderType() const; // without
    QString displaySimpleOrderType() const;
    QString displayLimitPrice() const;
    QString displayStopPrice() const;
    QString displayTrailingPrice() const;
    QString displayLimitPriceWithoutCurrency() const;
    QString displayForOrderPrice(const std::optional<qx::Decimal> &price, bool isOrderPrice) const;
    QString displayTrailingPercent() const;
    QString displayTrailingPercentHasPercent(bool hasPercent) const;
    QString displayTrailLimitOffset() const;
    std::optional<QString> displayTrailLimitOffsetRawValue() const;
    QString displayTotalAmount() const;
    QString displayFilledAmount() const;
    QString displayTotalQuantity() const;
    QString displayTotalQuantityWithoutUnit() const;
    QString displayFilledQuantity() const;
    QString displayFilledQuantityWithoutUnit() const;
    QString displayTotalCashAmount() const;
    QString displayRefundCashAmount() const;
    std::optional<QString> displayFilledCashAmount() const;
    QString displayTotalAmountWithCurrency() const;
    QString displayAvgFilledPrice() const;
    // The order price with exactly that many decimals; "--" without one.
    QString displayOrderDetailPriceWithFractionDigits(int fractionDigits) const;
    // "--" without a total (a combination shows 0.00); "GBX" totals as "GBP"; a negative total of a
    // trailing stop limit as 0; futures in their contract's format; others absolute with two
    // decimals; a placed order's with its currency.
    QString displayTotalMoney() const;
    // By price type: the limit price, or the ask, bid or last price wording with the currency of a
    // placed order; "--" for other price types.
    QString displayIceBergPrice(qint64 showingType) const;
    // The price part and the average fill price of an order notice.
    QString displayNoticeEntrust() const;
    QString displayNoticeAvgFilledPrice() const;
    // How many triggers remain, or the empty text.
    QString displayTriggerCountHintWithIsPlaceOrder(bool isPlaceOrder) const;
    // "order_tag_auto_sweep" and "order_tag_auto_invest" for the fund attributes, in that order.
    QStringList fundTagImages() const;
    QString displayPlaceTime() const;        // made once
    QString displayLatestUpdateTime() const; // made once
    std::optional<QString> displayTimeInForce() const;
    std::optional<QString> displayDetailTimeInForce() const;
    std::optional<QString> displayExpireTime() const;
    QString displayOutsideRTH() const;
    QString displayCommision() const;
    QString displayPayment() const;
    QString displayCombineOptionType() const;
    std::optional<QString> displayEntrustInterest() const;
    QString displayEntrustInterestWithoutCurrency() const;
    QString displayLeavesInterestWithoutCurrency() const;
    QString displayFilledInterestWithoutCurrency() const;
    std::optional<QString> displayUrgency() const;
    std::optional<QString> displayDisplaySize() const;
    std::optional<QString> displayMinQty() const;
    std::optional<QString> displayTargetVol() const;
    std::optional<QString> displayIWouldPrice() const;
    std::optional<QString> displayCashSettleOptionSettlementPrice() const;
    std::optional<QString> displayCashSettleOptionSettlementAmount() const;
    std::optional<QString> displayRationale() const;
    std::optional<QString> displayTrigglePrice() const;
    bool hasCondition() const;
    QString mktRiskReminderTipText() const;
    std::optional<QString> oddLotLimitOrderSwitchTipText() const;

    // ---- request parameters ----

    // The parameters of a single order: the odd-lot set for an odd-lot sale, else the
    // broker-linked or omnibus set by the order's account kind. Kept until cleared.
    QVariantMap placeOrderParams() const;
    void clearPlaceOrderParams();
    QVariantMap placePreviewParams() const;
    QVariantMap preTradeOrderParams() const;
    // The omnibus set: the placement's attributes under "attrs[i]" for a new order (and, with
    // `isPreView`, for a modified one), its "request_id" and "remark", and for a modified
    // institution-group order not entered as a percentage the group's total "quantity" and
    // "quantity_scale".
    QVariantMap ominibusTradeParams(bool isPreView) const;
    QVariantMap ibTradeParams() const;
    QVariantMap oddLotSellParams() const;
    // The modification of a pending order: its id under "id" with the new terms.
    QVariantMap modifyOrderParams() const;
    // The cancellation of a pending order.
    QVariantMap cancelOrderParams() const;
    // One entry of a multi-order request (none for broker-linked orders).
    std::optional<QVariantMap> multiPlaceSingleOrderParams() const;
    std::optional<QVariantMap> multiPlaceSingleOrderPreviewParams() const;
    // A batch order: a copy of its batch's request. Otherwise the order with its attached
    // orders in one request.
    QVariantMap multiOrderTradeParams() const;

    // What keeps the order from being placed or modified: no security, no direction, an unknown
    // type, no quantity (or amount), a missing limit or stop price its type needs, a modification
    // without the order's id. None for a complete order.
    std::optional<qx::Error> incompleteOrderError() const;

    // An incomplete order is refused with that error. A new broker-linked order needs a place-order id from
    // the trade service before it is placed: the id becomes the order's id and the completion gets no error.
    // A service answer without an id is an error, never success. Every other order completes at once without
    // one.
    void checkDependency(std::function<void(const std::optional<qx::Error> &error)> completion);

private:
    QString formatPrice(const std::optional<qx::Decimal> &price, bool absolute) const;
    QString withCurrency(const QString &text) const;
    bool isAccountIB() const;

    const QXOrderModel *m_order;
    std::optional<bool> m_placeOrderInAmount;
    quint64 m_orderSource = QXOrderSourceUnset;
    bool m_placeOrderIDRequested = false;
    bool m_fromFlashOrder = false;
    bool m_useDefaultVoucher = false;
    std::optional<qx::Decimal> m_placeTrailingPercent;
    std::optional<qx::Decimal> m_placeTrailAmount;
    QXPlaceModel m_place;

    mutable std::mutex m_cacheMutex;
    mutable std::optional<QString> m_displayAction;
    mutable std::optional<QString> m_displayPlaceTime;
    mutable std::optional<QString> m_displayLatestUpdateTime;
    mutable std::optional<QVariantMap> m_placeOrderParams;
};
