#include "core/utilities/QXNumberTick.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The receiver divided by the tick with the default decimal behaviours (plain, no scale).
qx::Decimal tickQuotient(const qx::Number &receiver, const qx::Decimal &tick) {
    return receiver.toDecimal().dividing(tick, qx::Decimal::defaultBehaviors());
}

bool isZeroTick(const std::optional<qx::Number> &tick) {
    return !tick || tick->toDouble() == 0.0;
}

} // namespace

qx::Number QXNumberTick::roundWithTick(const qx::Number &receiver, const std::optional<qx::Number> &tick,
                                       qx::RoundingMode mode) {
    if (isZeroTick(tick)) return receiver;
    const qx::Decimal step = tick->toDecimal();
    const qx::Decimal q = tickQuotient(receiver, step);
    if (q.isNaN()) return receiver;
    const qx::Decimal n = q.rounded(0, mode);
    if (n == q) return receiver;
    return qx::Number(n.multiplying(step, qx::Decimal::defaultBehaviors()));
}

bool QXNumberTick::roundMatchWithTick(const qx::Number &receiver, const std::optional<qx::Number> &tick) {
    if (isZeroTick(tick)) return true;
    return tickQuotient(receiver, tick->toDecimal()).isInteger();
}

qx::Decimal QXNumberTick::precisionNumberByOriginalNumber(double value) {
    if (!std::isfinite(value)) return qx::Decimal::nan();
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return qx::Decimal::fromString(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

qx::Decimal QXNumberTick::precisionNumberByOriginalNumber(const qx::Number &number) {
    // Only binary doubles carry noise; decimals and integers are exact already.
    if (number.kind() != qx::Number::Kind::Double) return number.toDecimal();
    return precisionNumberByOriginalNumber(number.toDouble());
}

int QXNumberTick::qx_compare(const qx::Number &receiver, const std::optional<qx::Number> &other) {
    if (!other) return 1;
    const auto order = qx::Number::compare(receiver, *other);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool QXNumberTick::isEqualToAnyNumberInArray(const qx::Number &receiver, const qx::ValueList &array) {
    for (const qx::Value &element : array) {
        const std::optional<qx::Number> number = qx::Number::fromValue(element);
        if (number && *number == receiver) return true;
    }
    return false;
}

bool QXNumberTick::isEqualToAnyNumberInArray(const qx::Number &receiver, const QList<qx::Number> &array) {
    for (const qx::Number &number : array) {
        if (number == receiver) return true;
    }
    return false;
}
