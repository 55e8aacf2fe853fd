// The price and quantity of a preset or ticket order: which reference a price follows and its
// text, and whether a quantity is a share count, an amount or a ratio.
#pragma once

#include <QString>

class QXTradePriceModel {
public:
    // The price the value refers to.
    enum class ReferenceType : qint64 { last = 0, cost, bid, ask, mid, opening, closing, trigger };
    // How a floating value moves the reference price.
    enum class FloatingType : qint64 { spread = 0, percent };

    ReferenceType type = ReferenceType::last;
    FloatingType floatingType = FloatingType::spread;
    QString value = QStringLiteral("0");
    bool isPositive = true;

    bool operator==(const QXTradePriceModel &) const = default;
};

class QXTradeQuantityModel {
public:
    enum class QuantityType : qint64 { quantity = 0, amount = 1, ratio = 2 };

    QuantityType type = QuantityType::quantity;
    QString value;

    bool operator==(const QXTradeQuantityModel &) const = default;
};
