// Loose JSON values to field values and back, for fields mapped without a transform. Responses
// are loose about types: numbers arrive as text, flags as numbers or words, dates as epoch seconds
// or ISO 8601 text. Number texts are read in the C locale, whatever the user's locale.
//
// Field types: bool, integers (read as 64-bit, then range-checked), double, float, QString,
// qx::Decimal, qx::Number, QUrl, QDateTime, qx::Value (any value), QByteArray, and types that code
// themselves (JSONCodable). A failed conversion gives nothing; nothing is raised or logged.
#pragma once

#include "platform/decimal.h"
#include "platform/number.h"
#include "platform/value.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>

namespace JSONObject {

// A type that decodes itself from a JSON value (an object or array) and encodes itself into one.
template <class T>
concept JSONCodable = requires(const T &value, const qx::Value &json) {
    { T::decodeJSON(json) } -> std::same_as<std::optional<T>>;
    { value.encodeJSON() } -> std::convertible_to<qx::Value>;
};

namespace coercion_detail {

// The number of a JSON value (bool, integer, double or decimal), or nothing.
std::optional<qx::Number> numberOf(const qx::Value &value);
bool isNaN(const qx::Number &number);
// The whole text read as a number in the C locale (surrounding white space allowed).
std::optional<qx::Decimal> parseNumberText(QStringView text);

std::optional<bool> toBool(const qx::Value &value);
std::optional<qint64> toInt64(const qx::Value &value);
std::optional<quint64> toUInt64(const qx::Value &value);
std::optional<double> toDouble(const qx::Value &value);
std::optional<QString> toText(const qx::Value &value);
std::optional<qx::Decimal> toDecimal(const qx::Value &value);
std::optional<qx::Number> toNumber(const qx::Value &value);
std::optional<QUrl> toUrl(const qx::Value &value);
std::optional<QDateTime> toDate(const qx::Value &value);
// Bytes parsed as JSON, objects and arrays as they are; nothing for anything else.
std::optional<qx::Value> codableInput(const qx::Value &value);

template <class T> inline constexpr bool kAlwaysFalse = false;

} // namespace coercion_detail

// ISO 8601 internet date-time to whole seconds with a zone designator ("2024-01-02T03:04:05Z",
// "...+08:00"); fractional seconds and other forms give nothing.
std::optional<QDateTime> dateFromISO8601(QStringView text);
// The date in UTC as "2024-01-02T03:04:05Z"; empty for an invalid date.
QString iso8601StringFromDate(const QDateTime &date);

template <class T> std::optional<T> coerceFromJSON(const qx::Value &value) {
    using namespace coercion_detail;
    if constexpr (std::is_same_v<T, qx::Value>) {
        if (!value.isValid()) return std::nullopt;
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return toBool(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        const std::optional<qint64> v = toInt64(value);
        if (!v || *v < qint64(std::numeric_limits<T>::min()) || *v > qint64(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(*v);
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        const std::optional<quint64> v = toUInt64(value);
        if (!v || *v > quint64(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(*v);
    } else if constexpr (std::is_same_v<T, double>) {
        return toDouble(value);
    } else if constexpr (std::is_same_v<T, float>) {
        const std::optional<double> v = toDouble(value);
        if (!v) return std::nullopt;
        return static_cast<float>(*v);
    } else if constexpr (std::is_same_v<T, QString>) {
        return toText(value);
    } else if constexpr (std::is_same_v<T, qx::Decimal>) {
        return toDecimal(value);
    } else if constexpr (std::is_same_v<T, qx::Number>) {
        return toNumber(value);
    } else if constexpr (std::is_same_v<T, QUrl>) {
        return toUrl(value);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return toDate(value);
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        if (value.metaType() != QMetaType::fromType<QByteArray>()) return std::nullopt;
        return value.toByteArray();
    } else if constexpr (JSONCodable<T>) {
        const std::optional<qx::Value> input = codableInput(value);
        if (!input) return std::nullopt;
        return T::decodeJSON(*input);
    } else {
        static_assert(kAlwaysFalse<T>, "JSONObject: no plain conversion for this field type");
    }
}

// The JSON value of a field value; an invalid value for nothing.
template <class T> qx::Value convertToJSON(const T &value) {
    if constexpr (std::is_same_v<T, qx::Value>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return qx::Value(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return qx::Value(static_cast<qint64>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        return qx::Value(static_cast<quint64>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return qx::Value(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>) {
        return qx::Value(value);
    } else if constexpr (std::is_same_v<T, qx::Decimal>) {
        return qx::decimalValue(value);
    } else if constexpr (std::is_same_v<T, qx::Number>) {
        return value.toValue();
    } else if constexpr (std::is_same_v<T, QUrl>) {
        if (value.isEmpty()) return {};
        return qx::Value(value.toString(QUrl::FullyEncoded));
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        if (!value.isValid()) return {};
        return qx::Value(iso8601StringFromDate(value));
    } else if constexpr (JSONCodable<T>) {
        return value.encodeJSON();
    } else if constexpr (requires {
                             { value.toString() } -> std::convertible_to<QString>;
                         }) {
        return qx::Value(QString(value.toString())); // its text description
    } else {
        static_assert(coercion_detail::kAlwaysFalse<T>, "JSONObject: no JSON form for this field type");
    }
}

template <class T> qx::Value convertToJSON(const std::optional<T> &value) {
    return value ? convertToJSON(*value) : qx::Value();
}

} // namespace JSONObject
