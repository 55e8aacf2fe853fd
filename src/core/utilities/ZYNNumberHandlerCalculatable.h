// Operators that let code combine and compare number objects like plain numbers while the
// arithmetic stays decimal: every operator goes through the chainable operations with the default
// handler, so the sum of two prices is exact. Comparisons (<, <=, >, >=, ==, !=) are qx::Number's
// own: by value across kinds, so numbers also sort and give minimum and maximum by value.
#pragma once

#include "core/utilities/ZYNNumberHandler.h"

#include <concepts>
#include <cstdint>
#include <optional>

// Plain numeric values that take part in the operators: integers, float and double.
template <typename T>
concept ZYNNumberHandlerCalculatable = (std::integral<T> && !std::same_as<T, bool>) || std::floating_point<T>;

// The value as a decimal number: integers exactly, float and double through their shortest
// round-trip digits.
template <ZYNNumberHandlerCalculatable T> qx::Decimal asDecimalNumber(T value) {
    if constexpr (std::same_as<T, float>)
        return qx::Decimal::fromFloat(value);
    else if constexpr (std::floating_point<T>)
        return qx::Decimal::fromDouble(static_cast<double>(value));
    else
        return qx::Decimal(value);
}

qx::Number qx_adding(const qx::Number &number, const qx::Number &other);
qx::Number qx_subtracting(const qx::Number &number, const qx::Number &other);
qx::Number qx_multiplying(const qx::Number &number, const qx::Number &other);
qx::Number qx_adding(const qx::Number &number, const qx::Decimal &value);
qx::Number qx_subtracting(const qx::Number &number, const qx::Decimal &value);
qx::Number qx_multiplying(const qx::Number &number, const qx::Decimal &value);
// Division by a plain value; by zero the dividend comes back (the handler's policy).
qx::Number qx_dividing(const qx::Number &number, const qx::Decimal &value);
// The double on the left: the number's operation with a number made from the double.
qx::Number qx_adding(double value, const qx::Number &number);
qx::Number qx_multiplying(double value, const qx::Number &number);

// The quotient, or nothing when the divisor's double value is 0.
std::optional<qx::Number> qx_safeDividing(const qx::Number &number, const qx::Number &divisor);
// The remainder of the two integer values (truncating division, so it has the dividend's sign).
// A zero divisor gives the dividend's integer value, and -1 gives 0 (no overflow at INT64_MIN).
qx::Number qx_remainder(const qx::Number &number, const qx::Number &divisor);
// A number holding the floor (ceiling) of the double value.
qx::Number qx_floor(const qx::Number &number);
qx::Number qx_ceil(const qx::Number &number);

// In namespace qx so that argument-dependent lookup finds them for qx::Number.
namespace qx {

inline Number operator+(const Number &a, const Number &b) {
    return qx_adding(a, b);
}
inline Number operator-(const Number &a, const Number &b) {
    return qx_subtracting(a, b);
}
inline Number operator*(const Number &a, const Number &b) {
    return qx_multiplying(a, b);
}

template <ZYNNumberHandlerCalculatable T> Number operator+(const Number &a, T b) {
    return qx_adding(a, asDecimalNumber(b));
}
template <ZYNNumberHandlerCalculatable T> Number operator-(const Number &a, T b) {
    return qx_subtracting(a, asDecimalNumber(b));
}
template <ZYNNumberHandlerCalculatable T> Number operator*(const Number &a, T b) {
    return qx_multiplying(a, asDecimalNumber(b));
}
template <ZYNNumberHandlerCalculatable T> Number operator/(const Number &a, T b) {
    return qx_dividing(a, asDecimalNumber(b));
}

inline Number operator+(double a, const Number &b) {
    return qx_adding(a, b);
}
inline Number operator*(double a, const Number &b) {
    return qx_multiplying(a, b);
}

} // namespace qx
