// Prices and quantities on a grid of a given step (the tick): rounding to a multiple of the
// tick in a chosen direction, testing whether a number lies on the grid, comparing numbers,
// and reading a binary floating-point result back as a decimal without its binary noise.
//
// Ticks and results are exact decimals, so steps such as 0.05 or 0.001 stay exact. Numbers are
// taken by value (qx::Number); an absent tick is std::nullopt.
#pragma once

#include "platform/decimal.h"
#include "platform/number.h"
#include "platform/value.h"

#include <QList>

#include <optional>

class QXNumberTick {
public:
    // The receiver rounded to a multiple of the tick: RoundingMode::Up to the ceiling, Down to
    // the floor, Plain to the nearest with halves away from zero, Bankers to the nearest with
    // halves to the even multiple. The receiver itself when the tick is absent or zero, or the
    // receiver already lies on the grid; otherwise the decimal multiple.
    static qx::Number roundWithTick(const qx::Number &receiver, const std::optional<qx::Number> &tick,
                                    qx::RoundingMode mode);
    // Whether the receiver is a whole multiple of the tick; true for an absent or zero tick.
    static bool roundMatchWithTick(const qx::Number &receiver, const std::optional<qx::Number> &tick);

    // The decimal a double stands for, without binary noise: its 15 significant digits read back
    // (0.1 + 0.2 gives 0.3; 0.12345678 keeps all eight decimals). NaN and infinities give NaN.
    static qx::Decimal precisionNumberByOriginalNumber(double value);
    // Decimals and integers are exact already and come back as they are.
    static qx::Decimal precisionNumberByOriginalNumber(const qx::Number &number);

    // -1, 0 or 1 by value; 1 when the argument is absent.
    static int qx_compare(const qx::Number &receiver, const std::optional<qx::Number> &other);
    // Whether the list holds a number equal (by value) to the receiver; other entries are ignored.
    static bool isEqualToAnyNumberInArray(const qx::Number &receiver, const qx::ValueList &array);
    static bool isEqualToAnyNumberInArray(const qx::Number &receiver, const QList<qx::Number> &array);
};
