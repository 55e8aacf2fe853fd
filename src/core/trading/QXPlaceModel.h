// What a ticket decided about an order beyond the order's own fields, as far as the order's
// request parameters read it: the settlement mode (its attributes), the client request id, the
// rationale, the totals of an institution-group order and the batch it belongs to. The order's
// adaptor owns one (`place()`); tickets fill it while the user edits.
#pragma once

#include "core/trading/QXOrderTypes.h"
#include "platform/decimal.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

// A batch of orders placed in one request; the feature that builds batches implements it.
class QXPlaceBatchOrder {
public:
    virtual ~QXPlaceBatchOrder() = default;
    // The request of the whole batch (sent as it is by the multi-order placement).
    virtual QVariantMap params() const = 0;
};

class QXPlaceModel {
public:
    QXSettlementModeType settlementModeType = QXSettlementModeTypeCash;
    // The client request id (institution accounts); sent as "request_id" when not empty.
    std::optional<QString> requestId;
    // The user's reason for the order; sent as "remark".
    std::optional<QString> rationale;
    // An institution-group order: its total quantity as an integer mantissa and its scale
    // (quantity = value x 10^-scale), the percentage entered instead of a quantity and the
    // allocation per account.
    qint64 instTotalQuantity = 0;
    qint64 instTotalQuantityScale = 0;
    std::optional<qx::Decimal> percentage;
    std::optional<QVariantMap> instiAllocateMap;
    std::shared_ptr<const QXPlaceBatchOrder> batchOrderModel;

    // ["CDP"] for depository settlement, otherwise none.
    QStringList placeAttrs() const;
    bool isBatchOrder() const { return batchOrderModel != nullptr; }
    bool isInstiGroupPercentage() const { return !instiAllocateMap && percentage.has_value(); }
    // Splits a decimal quantity into mantissa and scale: 12.5 -> 125 and 1; 7 -> 7 and 0. A NaN
    // or a mantissa beyond 64 bits leaves both unchanged.
    void setInstTotalQuantity(const qx::Decimal &quantity);
};
