#include "core/utilities/QXNumericTextChecks.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace qx_numeric_text_detail {

enum class Kind { Decimal, Hex, Float, HexFloat };

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c) {
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The number at the start of the text (after white space) as ASCII, when only white space
// follows it; nothing otherwise. `hexPrefixDropped` strips a leading "0x".
std::optional<std::string> scanWhole(QStringView text, Kind kind, bool allowSign) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    std::string out;
    if (allowSign && i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') out.push_back('-');
        ++i;
    }
    const bool hex = kind == Kind::Hex || kind == Kind::HexFloat;
    if (hex && i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        (i + 2 < n && (isHexDigit(text[i + 2]) || (kind == Kind::HexFloat && text[i + 2] == u'.'))))
        i += 2;
    auto digit = [&](QChar c) { return hex ? isHexDigit(c) : isDigit(c); };
    int digits = 0;
    while (i < n && digit(text[i])) {
        out.push_back(static_cast<char>(text[i].unicode()));
        ++i;
        ++digits;
    }
    if (kind == Kind::Float || kind == Kind::HexFloat) {
        if (i < n && text[i] == u'.') {
            out.push_back('.');
            ++i;
            while (i < n && digit(text[i])) {
                out.push_back(static_cast<char>(text[i].unicode()));
                ++i;
                ++digits;
            }
        }
        if (digits == 0) return std::nullopt;
        const char16_t mark = kind == Kind::Float ? u'e' : u'p';
        if (i < n && text[i].toLower() == QChar(mark)) {
            qsizetype j = i + 1;
            std::string exponent(1, static_cast<char>(mark));
            if (j < n && (text[j] == u'+' || text[j] == u'-')) {
                exponent.push_back(static_cast<char>(text[j].unicode()));
                ++j;
            }
            if (j < n && isDigit(text[j])) {
                while (j < n && isDigit(text[j])) {
                    exponent.push_back(static_cast<char>(text[j].unicode()));
                    ++j;
                }
                out += exponent;
                i = j;
            }
        }
    }
    if (digits == 0) return std::nullopt;
    while (i < n && text[i].isSpace())
        ++i;
    if (i != n) return std::nullopt;
    return out;
}

template <typename T> std::optional<T> scanInteger(QStringView text, Kind kind, bool allowSign) {
    const std::optional<std::string> s = scanWhole(text, kind, allowSign);
    if (!s) return std::nullopt;
    T value{};
    const char *begin = s->data();
    const char *end = begin + s->size();
    if constexpr (std::is_unsigned_v<T>) {
        if (*begin == '-') return std::nullopt;
    }
    const auto r = std::from_chars(begin, end, value, kind == Kind::Hex ? 16 : 10);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

template <typename T> std::optional<T> scanFloating(QStringView text, Kind kind) {
    const std::optional<std::string> s = scanWhole(text, kind, true);
    if (!s) return std::nullopt;
    T value{};
    const char *begin = s->data();
    const char *end = begin + s->size();
    const bool negative = *begin == '-';
    if (negative) ++begin;
    const auto r = std::from_chars(
        begin, end, value, kind == Kind::HexFloat ? std::chars_format::hex : std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return negative ? -value : value;
}

template <typename T> bool passes(const std::optional<T> &value, QStringView text) {
    if (!value) return false;
    if (*value == T{}) return QXNumericTextChecks::isRegularNumberString(text);
    return true;
}

} // namespace qx_numeric_text_detail

using qx_numeric_text_detail::Kind;
using qx_numeric_text_detail::passes;
using qx_numeric_text_detail::scanFloating;
using qx_numeric_text_detail::scanInteger;

bool QXNumericTextChecks::isPureIntString(QStringView text) {
    return passes(scanInteger<std::int32_t>(text, Kind::Decimal, true), text);
}

bool QXNumericTextChecks::isPureIntegerString(QStringView text) {
    return passes(scanInteger<std::int64_t>(text, Kind::Decimal, true), text);
}

bool QXNumericTextChecks::isPureLongLongString(QStringView text) {
    return isPureIntegerString(text);
}

bool QXNumericTextChecks::isPureUnsignedLongLongString(QStringView text) {
    return passes(scanInteger<std::uint64_t>(text, Kind::Decimal, true), text);
}

bool QXNumericTextChecks::isPureFloatString(QStringView text) {
    return passes(scanFloating<float>(text, Kind::Float), text);
}

bool QXNumericTextChecks::isPureDoubleString(QStringView text) {
    return passes(scanFloating<double>(text, Kind::Float), text);
}

bool QXNumericTextChecks::isPureHexLongLongString(QStringView text) {
    return passes(scanInteger<std::uint64_t>(text, Kind::Hex, false), text);
}

bool QXNumericTextChecks::isPureHexFloatString(QStringView text) {
    return passes(scanFloating<float>(text, Kind::HexFloat), text);
}

bool QXNumericTextChecks::isPureHexDoubleString(QStringView text) {
    return passes(scanFloating<double>(text, Kind::HexFloat), text);
}

bool QXNumericTextChecks::isRegularNumberString(QStringView text) {
    // The pattern's language read greedily: sign, digits, at most one ".", then digits, "e"
    // and "-" in any mix.
    using qx_numeric_text_detail::isDigit;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    while (i < n && isDigit(text[i]))
        ++i;
    if (i < n && text[i] == u'.') ++i;
    while (i < n && (isDigit(text[i]) || text[i] == u'e' || text[i] == u'-'))
        ++i;
    return i == n;
}

std::int32_t QXNumericTextChecks::legalIntValue(QStringView text) {
    const auto value = scanInteger<std::int32_t>(text, Kind::Decimal, true);
    return passes(value, text) ? *value : std::numeric_limits<std::int32_t>::max();
}

std::int64_t QXNumericTextChecks::legalIntegerValue(QStringView text) {
    const auto value = scanInteger<std::int64_t>(text, Kind::Decimal, true);
    return passes(value, text) ? *value : std::numeric_limits<std::int64_t>::max();
}

std::int64_t QXNumericTextChecks::legalLongLongValue(QStringView text) {
    return legalIntegerValue(text);
}

float QXNumericTextChecks::legalFloatValue(QStringView text) {
    const auto value = scanFloating<float>(text, Kind::Float);
    return passes(value, text) ? *value : std::numeric_limits<float>::max();
}

double QXNumericTextChecks::legalDoubleValue(QStringView text) {
    const auto value = scanFloating<double>(text, Kind::Float);
    return passes(value, text) ? *value : std::numeric_limits<double>::max();
}
