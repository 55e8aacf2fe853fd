// The content of an order ticket, as far as the preset order editor and the preset buttons read
// it: the order type, the side, the limit price and the quantity. The ticket views add the rest
// of the draft.
#pragma once

#include "core/utilities/QXOrderCodes.h"
#include "terminal/trade/inputs/QXTradeInputModels.h"

#include <optional>

class QXOrderInfoModel {
public:
    QXOrderInfoModel() = default;
    explicit QXOrderInfoModel(QXOrderType orderType)
        : m_orderType(orderType) {}

    QXOrderType orderType() const { return m_orderType; }
    void setOrderType(QXOrderType orderType) { m_orderType = orderType; }
    QXTradeAction action() const { return m_action; }
    void setAction(QXTradeAction action) { m_action = action; }
    // None until a price is given.
    const std::optional<QXTradePriceModel> &limitPrice() const { return m_limitPrice; }
    void setLimitPrice(const std::optional<QXTradePriceModel> &price) { m_limitPrice = price; }
    const QXTradeQuantityModel &quantity() const { return m_quantity; }
    QXTradeQuantityModel &quantity() { return m_quantity; }

    bool operator==(const QXOrderInfoModel &) const = default;

private:
    QXOrderType m_orderType = QXOrderTypeUnknown;
    QXTradeAction m_action = QXTradeActionBuy;
    std::optional<QXTradePriceModel> m_limitPrice;
    QXTradeQuantityModel m_quantity;
};
