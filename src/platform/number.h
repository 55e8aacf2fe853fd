// The number object of the value tree: an int64, uint64, double, bool or Decimal that compares by
// value across kinds (1 == 1.0 == Decimal 1; 2 < 10), and a small number formatter.
#pragma once

#include "platform/decimal.h"
#include "platform/value.h"

#include <QLocale>
#include <QString>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>

namespace qx {

class Number {
public:
    enum class Kind : std::uint8_t { Int64, UInt64, Double, Bool, Decimal };

    constexpr Number() noexcept
        : m_kind(Kind::Int64)
        , m_int(0) {} // the integer 0

    template <std::signed_integral T>
    requires(!std::same_as<T, bool>) constexpr Number(T value) noexcept
        : m_kind(Kind::Int64)
        , m_int(static_cast<std::int64_t>(value)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) constexpr Number(T value) noexcept
        : m_kind(Kind::UInt64)
        , m_uint(static_cast<std::uint64_t>(value)) {}
    template <std::same_as<bool> B>
    constexpr Number(B value) noexcept
        : m_kind(Kind::Bool)
        , m_bool(value) {}
    constexpr Number(double value) noexcept
        : m_kind(Kind::Double)
        , m_double(value) {}
    constexpr Number(float value) noexcept
        : m_kind(Kind::Double)
        , m_double(static_cast<double>(value)) {}
    Number(const qx::Decimal &value) noexcept
        : m_kind(Kind::Decimal)
        , m_decimal(value) {}

    // The numeric kinds of the value tree (integers of any width, double, float, bool, Decimal);
    // nothing for texts, null and containers.
    static std::optional<Number> fromValue(const Value &value);
    Value toValue() const;

    Kind kind() const noexcept { return m_kind; }
    bool isDecimal() const noexcept { return m_kind == Kind::Decimal; }
    bool isInteger() const noexcept { return m_kind == Kind::Int64 || m_kind == Kind::UInt64; }

    // The integer value: truncated toward zero and saturated to the type's range; 0 for NaN.
    std::int64_t toInt64() const noexcept;
    std::uint64_t toUInt64() const noexcept;
    double toDouble() const noexcept;
    bool toBool() const noexcept; // non-zero (NaN counts as false)
    // The exact value; doubles through their shortest round-trip digits (0.1 gives 0.1).
    qx::Decimal toDecimal() const;
    // Integers as digits, bools as "1"/"0", doubles by their shortest digits ("0.1", "1e+300"),
    // decimals positionally.
    QString toString() const;

    // By value across kinds; NaN equals NaN and sorts below every number.
    static std::weak_ordering compare(const Number &a, const Number &b) noexcept;
    friend bool operator==(const Number &a, const Number &b) noexcept { return compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const Number &a, const Number &b) noexcept { return compare(a, b); }

private:
    Kind m_kind = Kind::Int64;
    union {
        std::int64_t m_int;
        std::uint64_t m_uint;
        double m_double;
        bool m_bool;
        qx::Decimal m_decimal;
    };
};

// Formats decimals for display: a fixed number of fraction digits, optional grouping. Set it up,
// then only read it; reading is safe from any thread.
class NumberFormatter {
public:
    enum class Style : std::uint64_t { None = 0, Decimal = 1 };

    NumberFormatter() = default;
    // A formatter of `style` with the separators of `locale`: no grouping for None, grouping and up
    // to three fraction digits for Decimal.
    explicit NumberFormatter(Style style, const QLocale &locale = QLocale());

    Style numberStyle() const { return m_style; }
    int minimumFractionDigits() const { return m_minFraction; }
    int maximumFractionDigits() const { return m_maxFraction; }
    int minimumIntegerDigits() const { return m_minInteger; }
    QString decimalSeparator() const { return m_decimalSeparator; }
    QString groupingSeparator() const { return m_groupingSeparator; }
    bool usesGroupingSeparator() const { return m_grouping; }
    RoundingMode roundingMode() const { return m_rounding; }

    void setMinimumFractionDigits(int digits);
    void setMaximumFractionDigits(int digits);
    void setMinimumIntegerDigits(int digits);
    void setDecimalSeparator(const QString &separator) { m_decimalSeparator = separator; }
    void setGroupingSeparator(const QString &separator) { m_groupingSeparator = separator; }
    void setUsesGroupingSeparator(bool grouping) { m_grouping = grouping; }
    void setRoundingMode(RoundingMode mode) { m_rounding = mode; }

    // "NaN" for NaN; never a negative zero ("-0.001" with two digits gives "0.00").
    QString stringFromDecimal(const qx::Decimal &value) const;
    QString stringFromNumber(const Number &number) const { return stringFromDecimal(number.toDecimal()); }
    // The whole text read as a number with this formatter's separators (surrounding white space
    // allowed); nothing when it is not one.
    std::optional<qx::Decimal> decimalFromString(QStringView text) const;

private:
    Style m_style = Style::None;
    int m_minFraction = 0;
    int m_maxFraction = 0;
    int m_minInteger = 1;
    QString m_decimalSeparator = QStringLiteral(".");
    QString m_groupingSeparator = QStringLiteral(",");
    bool m_grouping = false;
    RoundingMode m_rounding = RoundingMode::Bankers;
};

} // namespace qx

Q_DECLARE_METATYPE(qx::Number)
