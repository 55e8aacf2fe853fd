// The trading view of a security record: the prices an order ticket starts from. The ticket's
// trade model (a feature above this layer) implements it and installs the factory below; the
// record makes its trade model once, on first use, and keeps it.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/utilities/QXHook.h"

#include <QString>

#include <memory>

class QXSecurity;

class QXSecurityTradeModelProtocol {
public:
    virtual ~QXSecurityTradeModelProtocol() = default;
    // The price a new order starts from; nothing while none is known.
    virtual QXOptionalDecimal tradeLatestPriceNumber() const = 0;
    // That price's absolute value in the record's precision; empty while none is known.
    virtual QString tradeLatestPrice() const = 0;
    // The formatted ask-side and bid-side order prices; empty while none is known.
    virtual QString askPriceText() const = 0;
    virtual QString bidPriceText() const = 0;
    // A combination's price for side 0 (buy) or 1 (sell) from the record's bid and ask.
    virtual QXOptionalDecimal comboSidePrice(qint64 side) const = 0;
};

// Makes the trade model of a record. The record keeps what it returns, so the model must hold
// the record weakly. Until a feature installs it, records have no trade model.
QXHook<std::shared_ptr<QXSecurityTradeModelProtocol>(const std::shared_ptr<QXSecurity> &security)> &
QXSecurityTradeModelHook();
