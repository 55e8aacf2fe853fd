// The names of a multi-leg combination composed from its legs: the exchange gives a combination
// no name of its own, so order and position lists, notifications, chart headers and the side
// panel show one made of the underlying, the strategy, the expiries and the strikes.
//
// Each returns a null text for a stock that is not a combination or has no legs. Option legs
// without a strike or an expiry are left out.
#pragma once

#include <QString>

class QXStockModel;

class QXStockModelMLEGNames {
public:
    // "<head> <expiries> <strikes>": the head is `name` when one is given (an empty one too),
    // else "<symbol> <strategy>". One distinct expiry (strike) shows once, several are joined
    // with "/" in leg order; expiries as yyMMdd, strikes with their right letter (150C, 97.5P).
    static QString displayMLEGName(const QXStockModel &stock, const QString &strategy,
                                   const QString &name = QString());
    static QString displayMLEGNameWithStrategy(const QXStockModel &stock, const QString &strategy);
    // Null as well for a combo type outside 1..9.
    static QString displayMLEGNameWithComboType(const QXStockModel &stock, qint64 comboType);
    // "<Chinese name> <name>" of the combination's shared record, when it has a Chinese name.
    static QString displayMLEGNameOneLine(const QXStockModel &stock);
    // "<expiries> <strikes>", a stock leg shown as "STK".
    static QString displayMLEGNameWithOutStrategy(const QXStockModel &stock);
    // "<underlying> <strategy> <expiries> <RIGHT strike>..."; null as well without an underlying
    // symbol or a known start-up year.
    static QString displayRelativeFullMLEGNameWithStrategy(const QXStockModel &stock,
                                                           const QString &strategy);
    // "<expiries> <strikes> <ratios>", every strike and ratio in leg order, sell legs negative.
    static QString displayMLEGSymbolWithTrade(const QXStockModel &stock);
};
