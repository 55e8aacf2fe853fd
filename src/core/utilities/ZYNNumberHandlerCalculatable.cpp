#include "core/utilities/ZYNNumberHandlerCalculatable.h"

#include <cmath>
#include <limits>

qx::Number qx_adding(const qx::Number &number, const qx::Number &other) {
    return ZYNDecimalNumber(ZYNOperand(number)).add(other).value();
}

qx::Number qx_subtracting(const qx::Number &number, const qx::Number &other) {
    return ZYNDecimalNumber(ZYNOperand(number)).subtracting(other).value();
}

qx::Number qx_multiplying(const qx::Number &number, const qx::Number &other) {
    return ZYNDecimalNumber(ZYNOperand(number)).multiplying(other).value();
}

qx::Number qx_adding(const qx::Number &number, const qx::Decimal &value) {
    return ZYNDecimalNumber(ZYNOperand(number)).add(value).value();
}

qx::Number qx_subtracting(const qx::Number &number, const qx::Decimal &value) {
    return ZYNDecimalNumber(ZYNOperand(number)).subtracting(value).value();
}

qx::Number qx_multiplying(const qx::Number &number, const qx::Decimal &value) {
    return ZYNDecimalNumber(ZYNOperand(number)).multiplying(value).value();
}

qx::Number qx_dividing(const qx::Number &number, const qx::Decimal &value) {
    return ZYNDecimalNumber(ZYNOperand(number)).dividing(value).value();
}

qx::Number qx_adding(double value, const qx::Number &number) {
    return qx_adding(number, qx::Number(value));
}

qx::Number qx_multiplying(double value, const qx::Number &number) {
    return qx_multiplying(number, qx::Number(value));
}

std::optional<qx::Number> qx_safeDividing(const qx::Number &number, const qx::Number &divisor) {
    if (divisor.toDouble() == 0.0) return std::nullopt;
    return qx::Number(ZYNDecimalNumber(ZYNOperand(number)).dividing(divisor).value());
}

qx::Number qx_remainder(const qx::Number &number, const qx::Number &divisor) {
    const std::int64_t a = number.toInt64();
    const std::int64_t b = divisor.toInt64();
    if (b == 0) return qx::Number(a);
    if (b == -1) return qx::Number(std::int64_t(0));
    return qx::Number(a % b);
}

qx::Number qx_floor(const qx::Number &number) {
    return qx::Number(std::floor(number.toDouble()));
}

qx::Number qx_ceil(const qx::Number &number) {
    return qx::Number(std::ceil(number.toDouble()));
}
