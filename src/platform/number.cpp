#include "platform/number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qx {

namespace number_detail {

__extension__ typedef __int128 i128;

template <typename T> std::weak_ordering orderOf(T a, T b) {
    return a < b ? std::weak_ordering::less
                 : (b < a ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

} // namespace number_detail

std::optional<Number> Number::fromValue(const Value &value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Number(value.toBool());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return Number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Number(value.toDouble());
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Decimal>()) return Number(value.value<Decimal>());
    if (value.metaType() == QMetaType::fromType<Number>()) return value.value<Number>();
    return std::nullopt;
}

Value Number::toValue() const {
    switch (m_kind) {
    case Kind::Int64:
        return Value(static_cast<qint64>(m_int));
    case Kind::UInt64:
        return Value(static_cast<quint64>(m_uint));
    case Kind::Double:
        return Value(m_double);
    case Kind::Bool:
        return Value(m_bool);
    case Kind::Decimal:
        return Value::fromValue(m_decimal);
    }
    return Value();
}

std::int64_t Number::toInt64() const noexcept {
    switch (m_kind) {
    case Kind::Int64:
        return m_int;
    case Kind::UInt64:
        return m_uint > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(m_uint);
    case Kind::Bool:
        return m_bool ? 1 : 0;
    case Kind::Double:
        if (std::isnan(m_double)) return 0;
        // 2^63 is the first double beyond the range.
        if (m_double >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
        if (m_double < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(m_double);
    case Kind::Decimal:
        return m_decimal.toInt64();
    }
    return 0;
}

std::uint64_t Number::toUInt64() const noexcept {
    switch (m_kind) {
    case Kind::Int64:
        return m_int < 0 ? 0 : static_cast<std::uint64_t>(m_int);
    case Kind::UInt64:
        return m_uint;
    case Kind::Bool:
        return m_bool ? 1 : 0;
    case Kind::Double:
        if (std::isnan(m_double) || m_double <= 0) return 0;
        if (m_double >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
        return static_cast<std::uint64_t>(m_double);
    case Kind::Decimal:
        return m_decimal.toUInt64();
    }
    return 0;
}

double Number::toDouble() const noexcept {
    switch (m_kind) {
    case Kind::Int64:
        return static_cast<double>(m_int);
    case Kind::UInt64:
        return static_cast<double>(m_uint);
    case Kind::Bool:
        return m_bool ? 1.0 : 0.0;
    case Kind::Double:
        return m_double;
    case Kind::Decimal:
        return m_decimal.toDouble();
    }
    return 0;
}

bool Number::toBool() const noexcept {
    switch (m_kind) {
    case Kind::Int64:
        return m_int != 0;
    case Kind::UInt64:
        return m_uint != 0;
    case Kind::Bool:
        return m_bool;
    case Kind::Double:
        return m_double != 0 && !std::isnan(m_double);
    case Kind::Decimal:
        return m_decimal.signum() != 0;
    }
    return false;
}

qx::Decimal Number::toDecimal() const {
    switch (m_kind) {
    case Kind::Int64:
        return qx::Decimal(m_int);
    case Kind::UInt64:
        return qx::Decimal(m_uint);
    case Kind::Bool:
        return qx::Decimal(m_bool ? 1 : 0);
    case Kind::Double:
        return qx::Decimal::fromDouble(m_double);
    case Kind::Decimal:
        return m_decimal;
    }
    return {};
}

QString Number::toString() const {
    char buf[64];
    switch (m_kind) {
    case Kind::Int64:
        return QString::number(m_int);
    case Kind::UInt64:
        return QString::number(m_uint);
    case Kind::Bool:
        return m_bool ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Double: {
        if (std::isnan(m_double)) return QStringLiteral("nan");
        if (std::isinf(m_double)) return m_double > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
        const auto res = std::to_chars(buf, buf + sizeof buf, m_double);
        return QString::fromLatin1(buf, static_cast<qsizetype>(res.ptr - buf));
    }
    case Kind::Decimal:
        return m_decimal.toString();
    }
    return {};
}

std::weak_ordering Number::compare(const Number &a, const Number &b) noexcept {
    using number_detail::orderOf;
    // Integers and bools as one wide integer; nothing for doubles and decimals.
    const auto wideInteger = [](const Number &n) -> std::optional<number_detail::i128> {
        switch (n.m_kind) {
        case Kind::Int64:
            return number_detail::i128(n.m_int);
        case Kind::UInt64:
            return number_detail::i128(n.m_uint);
        case Kind::Bool:
            return number_detail::i128(n.m_bool ? 1 : 0);
        default:
            return std::nullopt;
        }
    };
    const auto ia = wideInteger(a);
    const auto ib = wideInteger(b);
    if (ia && ib) return orderOf(*ia, *ib);
    const bool aNaN =
        (a.m_kind == Kind::Double && std::isnan(a.m_double)) || (a.isDecimal() && a.m_decimal.isNaN());
    const bool bNaN =
        (b.m_kind == Kind::Double && std::isnan(b.m_double)) || (b.isDecimal() && b.m_decimal.isNaN());
    if (aNaN || bNaN)
        return aNaN == bNaN ? std::weak_ordering::equivalent
                            : (aNaN ? std::weak_ordering::less : std::weak_ordering::greater);
    if (a.m_kind == Kind::Double && b.m_kind == Kind::Double) return orderOf(a.m_double, b.m_double);
    if (a.isDecimal() && b.isDecimal()) return qx::Decimal::compare(a.m_decimal, b.m_decimal);
    // Mixed kinds with a double: beyond the decimal range the doubles decide.
    const auto outOfDecimalRange = [](const Number &n) {
        return n.m_kind == Kind::Double && (std::isinf(n.m_double) || std::fabs(n.m_double) >= 1e160);
    };
    if (outOfDecimalRange(a) || outOfDecimalRange(b)) return orderOf(a.toDouble(), b.toDouble());
    return qx::Decimal::compare(a.toDecimal(), b.toDecimal());
}

NumberFormatter::NumberFormatter(Style style, const QLocale &locale)
    : m_style(style)
    , m_decimalSeparator(locale.decimalPoint())
    , m_groupingSeparator(locale.groupSeparator()) {
    if (style == Style::Decimal) {
        m_maxFraction = 3;
        m_grouping = true;
    }
}

void NumberFormatter::setMinimumFractionDigits(int digits) {
    m_minFraction = std::clamp(digits, 0, 200);
    m_maxFraction = std::max(m_maxFraction, m_minFraction);
}

void NumberFormatter::setMaximumFractionDigits(int digits) {
    m_maxFraction = std::clamp(digits, 0, 200);
    m_minFraction = std::min(m_minFraction, m_maxFraction);
}

void NumberFormatter::setMinimumIntegerDigits(int digits) {
    m_minInteger = std::clamp(digits, 0, 200);
}

QString NumberFormatter::stringFromDecimal(const qx::Decimal &value) const {
    if (value.isNaN()) return QStringLiteral("NaN");
    const qx::Decimal rounded = value.rounded(m_maxFraction, m_rounding);
    char buf[qx::Decimal::kMaxTextLength];
    const char *end = rounded.abs().toChars(buf);
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t point = text.find('.');
    std::string_view intPart = text.substr(0, point);
    std::string_view fracPart = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (intPart == "0" && m_minInteger == 0 && !fracPart.empty()) intPart = {};

    QString out;
    out.reserve(static_cast<qsizetype>(text.size()) + 16);
    if (rounded.isNegative()) out += QLatin1Char('-');
    const qsizetype padding = m_minInteger - static_cast<qsizetype>(intPart.size());
    QString integer;
    if (padding > 0) integer.fill(QLatin1Char('0'), padding);
    integer += QLatin1String(intPart.data(), static_cast<qsizetype>(intPart.size()));
    if (m_grouping && !m_groupingSeparator.isEmpty() && integer.size() > 3) {
        const qsizetype first = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
        out += QStringView(integer).left(first);
        for (qsizetype i = first; i < integer.size(); i += 3) {
            out += m_groupingSeparator;
            out += QStringView(integer).mid(i, 3);
        }
    } else {
        out += integer;
    }
    const qsizetype fractionDigits =
        std::max<qsizetype>(static_cast<qsizetype>(fracPart.size()), m_minFraction);
    if (fractionDigits > 0) {
        out += m_decimalSeparator;
        out += QLatin1String(fracPart.data(), static_cast<qsizetype>(fracPart.size()));
        for (qsizetype i = static_cast<qsizetype>(fracPart.size()); i < fractionDigits; ++i)
            out += QLatin1Char('0');
    }
    return out;
}

std::optional<qx::Decimal> NumberFormatter::decimalFromString(QStringView text) const {
    QString plain = text.trimmed().toString();
    if (!m_groupingSeparator.isEmpty() && m_style == Style::Decimal) plain.remove(m_groupingSeparator);
    if (!m_decimalSeparator.isEmpty() && m_decimalSeparator != QLatin1String("."))
        plain.replace(m_decimalSeparator, QLatin1String("."));
    return qx::Decimal::parse(QStringView(plain));
}

} // namespace qx
