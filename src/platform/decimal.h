// Exact decimal numbers: every price, quantity and amount is one of these, never a double.
//
// A Decimal is a sign, a mantissa of at most 38 significant decimal digits and a power-of-ten
// exponent from -128 to 127, or NaN. It is always kept compact (trailing zeros of the mantissa
// stripped), so equal values have equal representations. There are no infinities and no negative
// zero. NaN equals NaN and sorts below every number.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <QMetaType>
#include <QString>
#include <QStringView>

namespace qx {

// How a result that does not fit is rounded. Raw values are stored and exchanged: keep them.
enum class RoundingMode : std::uint8_t {
    Plain = 0,   // halves away from zero
    Down = 1,    // toward minus infinity
    Up = 2,      // toward plus infinity
    Bankers = 3, // halves to the even neighbour
};

// Errors an operation reports to its behaviours. The underlying type is open: callers may use
// further codes of their own.
enum class CalculationError : unsigned {
    NoError = 0,
    LossOfPrecision = 1, // reported by multiplication only; other operations round silently
    Underflow = 2,       // a non-zero result too small for the exponent range; the result is 0
    Overflow = 3,        // the result is the largest number of the right sign
    DivideByZero = 4,    // the result is NaN
};

enum class DecimalOperation : std::uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    MultiplyByPowerOf10,
    Round,
};

// "add", "subtract", "multiply", ... for log lines.
const char *decimalOperationName(DecimalOperation operation);

class DecimalBehaviors;

class Decimal {
public:
    static constexpr int kMaxDigits = 38;
    static constexpr int kMinExponent = -128;
    static constexpr int kMaxExponent = 127;
    static constexpr int kNoScale = 32767;
    // Longest text toChars() writes (sign, "0.", 127 zeros and 38 digits, or 38 digits and 127 zeros).
    static constexpr std::size_t kMaxTextLength = 168;

    constexpr Decimal() noexcept = default; // zero

    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Decimal(T value) noexcept {
        if constexpr (std::is_signed_v<T>) {
            if (value < 0) {
                m_flags = kNegative;
                m_lo = static_cast<std::uint64_t>(0) -
                       static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
            } else {
                m_lo = static_cast<std::uint64_t>(value);
            }
        } else {
            m_lo = static_cast<std::uint64_t>(value);
        }
        compactSmall();
    }

    // mantissa × 10^exponent, negated when asked; rounded plain to 38 digits and compacted.
    // Outside the exponent range: 0 when too small, NaN when too large.
    static Decimal fromParts(std::uint64_t mantissa, int exponent, bool negative = false);
    // The same with a mantissa of up to 128 bits given as two halves.
    static Decimal fromParts128(std::uint64_t mantissaHigh, std::uint64_t mantissaLow, int exponent,
                                bool negative = false);

    static Decimal nan() noexcept;
    static Decimal maximum() noexcept; //  (10^38 - 1) × 10^127
    static Decimal minimum() noexcept; // -(10^38 - 1) × 10^127
    static Decimal one() noexcept { return Decimal(1); }

    // Lenient reading, as for numeric texts from the user or the back-end: leading white space,
    // an optional sign, digits with at most one ".", an optional exponent ("e-7"). Reading stops at
    // the first character that does not fit ("12abc" gives 12); a text without a number gives NaN.
    // More than 38 digits round plain; too large gives NaN, too small 0. `consumed` receives the
    // number of characters read (0 when there was no number).
    static Decimal fromString(QStringView text, qsizetype *consumed = nullptr);
    static Decimal fromString(std::string_view text, std::size_t *consumed = nullptr);
    static Decimal fromString(const QString &text) { return fromString(QStringView(text)); }
    static Decimal fromString(const char *text) { return fromString(std::string_view(text ? text : "")); }

    // Strict reading for file formats: the whole text must be a number (no white space, at least
    // one digit, "1.", ".5" and exponents allowed). Nothing when it is not, or out of range.
    static std::optional<Decimal> parse(std::string_view text);
    static std::optional<Decimal> parse(QStringView text);

    // Through the shortest digits that read back as the same double (0.1 gives exactly 0.1).
    // NaN and infinities give NaN.
    static Decimal fromDouble(double value);
    static Decimal fromFloat(float value);

    bool isNaN() const noexcept { return (m_flags & kNaN) != 0; }
    bool isZero() const noexcept { return !isNaN() && m_lo == 0 && m_hi == 0; }
    bool isNegative() const noexcept { return (m_flags & kNegative) != 0; }
    // -1, 0 or 1; 0 for NaN.
    int signum() const noexcept { return isNaN() || isZero() ? 0 : (isNegative() ? -1 : 1); }
    bool isInteger() const noexcept { return !isNaN() && m_exponent >= 0; }
    // Exponent and digit count of the compact form (both 0 for zero and NaN).
    int exponent() const noexcept { return m_exponent; }
    int digitCount() const noexcept;
    std::uint64_t mantissaLow() const noexcept { return m_lo; }
    std::uint64_t mantissaHigh() const noexcept { return m_hi; }

    // Positional text without exponent and without trailing zeros: "1.5", "-0.0000001",
    // "12000"; "NaN" for NaN.
    QString toString() const;
    std::string toStdString() const;
    // Writes toString()'s text (ASCII) to `out`, which must hold kMaxTextLength characters;
    // returns the end.
    char *toChars(char *out) const noexcept;

    // The nearest double (correctly rounded); NaN for NaN.
    double toDouble() const noexcept;
    // The integer part, truncated toward zero and saturated to the int64 range; 0 for NaN.
    std::int64_t toInt64() const noexcept;
    std::uint64_t toUInt64() const noexcept; // the same, saturated to 0 … UINT64_MAX
    // The value when it is an integer that fits.
    std::optional<std::int64_t> toExactInt64() const noexcept;

    // Operations with behaviours: the result is rounded to 38 digits with the behaviours' rounding
    // mode, then to their scale (unless it is kNoScale). A calculation error goes to the behaviours,
    // whose answer (if any) is the result. NaN operands give NaN without an error.
    Decimal adding(const Decimal &other, const DecimalBehaviors &behaviors) const;
    Decimal subtracting(const Decimal &other, const DecimalBehaviors &behaviors) const;
    Decimal multiplying(const Decimal &other, const DecimalBehaviors &behaviors) const;
    Decimal dividing(const Decimal &other, const DecimalBehaviors &behaviors) const;
    Decimal raisingToPower(std::uint64_t power, const DecimalBehaviors &behaviors) const;
    Decimal multiplyingByPowerOf10(int power, const DecimalBehaviors &behaviors) const;
    Decimal rounding(const DecimalBehaviors &behaviors) const;

    // The raw operations: `result` receives the value rounded to 38 digits with `mode` (before any
    // scale), and the error, if any, is returned. On division by zero the result is NaN.
    static CalculationError add(Decimal &result, const Decimal &left, const Decimal &right,
                                RoundingMode mode);
    static CalculationError subtract(Decimal &result, const Decimal &left, const Decimal &right,
                                     RoundingMode mode);
    static CalculationError multiply(Decimal &result, const Decimal &left, const Decimal &right,
                                     RoundingMode mode);
    static CalculationError divide(Decimal &result, const Decimal &left, const Decimal &right,
                                   RoundingMode mode);
    static CalculationError power(Decimal &result, const Decimal &base, std::uint64_t power,
                                  RoundingMode mode);
    static CalculationError multiplyByPowerOf10(Decimal &result, const Decimal &value, int power,
                                                RoundingMode mode);
    static CalculationError round(Decimal &result, const Decimal &value, int scale, RoundingMode mode);

    // Rounded to `scale` decimals (negative: to tens, hundreds, ...).
    Decimal rounded(int scale, RoundingMode mode = RoundingMode::Plain) const;
    Decimal abs() const noexcept;
    Decimal operator-() const noexcept;

    // The default behaviours: plain rounding, no scale; an error leaves the operation's result
    // (rounded; 0 on underflow; the signed limit on overflow; NaN on division by zero).
    static const DecimalBehaviors &defaultBehaviors();

    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    friend Decimal operator/(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &b) { return *this = *this + b; }
    Decimal &operator-=(const Decimal &b) { return *this = *this - b; }
    Decimal &operator*=(const Decimal &b) { return *this = *this * b; }
    Decimal &operator/=(const Decimal &b) { return *this = *this / b; }

    friend bool operator==(const Decimal &a, const Decimal &b) noexcept {
        return a.m_lo == b.m_lo && a.m_hi == b.m_hi && a.m_exponent == b.m_exponent && a.m_flags == b.m_flags;
    }
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b) noexcept {
        return compare(a, b);
    }
    static std::strong_ordering compare(const Decimal &a, const Decimal &b) noexcept;

    std::size_t hash() const noexcept;

private:
    static constexpr std::uint8_t kNegative = 1;
    static constexpr std::uint8_t kNaN = 2;

    constexpr void compactSmall() noexcept {
        if (m_lo == 0) {
            m_flags = 0;
            return;
        }
        while (m_lo % 10 == 0) {
            m_lo /= 10;
            ++m_exponent;
        }
    }

    friend struct DecimalAccess;

    std::uint64_t m_lo = 0;
    std::uint64_t m_hi = 0;
    std::int8_t m_exponent = 0;
    std::uint8_t m_flags = 0;
};

// What an operation rounds to and how it answers a calculation error.
class DecimalBehaviors {
public:
    virtual ~DecimalBehaviors() = default;
    virtual RoundingMode roundingMode() const = 0;
    // Decimal places of results; Decimal::kNoScale for none.
    virtual int scale() const = 0;
    // Called once per failed operation. `right` is empty for operations with one operand;
    // `result` is what the operation produced (see CalculationError). An answer replaces it.
    virtual std::optional<Decimal> exceptionDuringOperation(DecimalOperation operation,
                                                            CalculationError error, const Decimal &left,
                                                            const std::optional<Decimal> &right,
                                                            const Decimal &result) const = 0;
};

inline std::size_t qHash(const Decimal &value, std::size_t seed = 0) noexcept {
    return value.hash() ^ seed;
}

// toString()'s text, for test output and log lines.
std::ostream &operator<<(std::ostream &out, const Decimal &value);

} // namespace qx

template <> struct std::hash<qx::Decimal> {
    std::size_t operator()(const qx::Decimal &value) const noexcept { return value.hash(); }
};

Q_DECLARE_METATYPE(qx::Decimal)
