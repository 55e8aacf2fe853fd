// The content of an order ticket, as far as the preset order editor reads it: the order type.
// The ticket views add the rest of the draft.
#pragma once

#include "core/utilities/QXOrderCodes.h"

class QXOrderInfoModel {
public:
    QXOrderInfoModel() = default;
    explicit QXOrderInfoModel(QXOrderType orderType)
        : m_orderType(orderType) {}

    QXOrderType orderType() const { return m_orderType; }
    void setOrderType(QXOrderType orderType) { m_orderType = orderType; }

private:
    QXOrderType m_orderType = QXOrderTypeUnknown;
};
