// Transforms: conversions between a JSON value and a field value where the plain coercion does
// not fit (codes that become enumerations, dates in a given format or unit, nested models, raw
// values), the shared date-formatter cache they use, and a process-wide registry of transforms
// by name. A transform that fails gives nothing, which the field operations treat as a missing
// value.
#pragma once

#include "core/utilities/JSONObjectCoercion.h"
#include "core/utilities/JSONObjectMappable.h"
#include "core/utilities/QXDateFormatter.h"
#include "platform/locks.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace JSONObject {

// Specialise for a type with a raw value (an enumeration of codes):
//     template <> struct RawRepresentable<QXOrderSide> {
//         using RawValue = QString;
//         static std::optional<QXOrderSide> fromRawValue(const QString &raw); // nothing when unknown
//         static QString rawValue(QXOrderSide side);
//     };
template <class T> struct RawRepresentable {};

template <class T>
concept HasRawValue = requires {
    typename RawRepresentable<T>::RawValue;
};

template <class T>
concept TransformProtocol = requires(const T &transform, const qx::Value &json, MapContext *context,
                                     const std::optional<typename T::TargetValue> &value) {
    typename T::TargetValue;
    { transform.transformFromJSON(json, context) } -> std::same_as<std::optional<typename T::TargetValue>>;
    { transform.transformToJSON(value) } -> std::convertible_to<qx::Value>;
};

namespace transform_detail {

// The value as the raw value type without converting between kinds: a text for a text raw value,
// an exactly representable number for a numeric one (a numeric code sent as text gives nothing).
template <class R> std::optional<R> exactRawValue(const qx::Value &value) {
    if constexpr (std::is_same_v<R, QString>) {
        if (value.metaType() != QMetaType::fromType<QString>()) return std::nullopt;
        return value.toString();
    } else if constexpr (std::is_same_v<R, bool>) {
        if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
        return value.toBool();
    } else if constexpr (std::is_integral_v<R>) {
        const std::optional<qx::Number> n = qx::Number::fromValue(value);
        if (!n || n->kind() == qx::Number::Kind::Bool) return std::nullopt;
        const qx::Number whole = std::is_signed_v<R> ? qx::Number(n->toInt64()) : qx::Number(n->toUInt64());
        if (qx::Number::compare(*n, whole) != 0) return std::nullopt; // 7.5 is no code; 7.0 is 7
        return coerceFromJSON<R>(value);
    } else {
        return coerceFromJSON<R>(value);
    }
}

} // namespace transform_detail

// Both directions run the stored functions.
template <class T> struct BlockTransform {
    using TargetValue = T;

    std::function<std::optional<T>(const qx::Value &json, MapContext *context)> transformFromJSONBlock;
    std::function<qx::Value(const std::optional<T> &value)> transformToJSONBlock;

    std::optional<T> transformFromJSON(const qx::Value &json, MapContext *context = nullptr) const {
        return transformFromJSONBlock ? transformFromJSONBlock(json, context) : std::nullopt;
    }
    qx::Value transformToJSON(const std::optional<T> &value) const {
        return transformToJSONBlock ? transformToJSONBlock(value) : qx::Value();
    }
};

// Dates as ISO 8601 internet date-time text to whole seconds ("2024-01-02T03:04:05Z").
struct ISO8601DateTransform {
    using TargetValue = QDateTime;

    std::optional<QDateTime> transformFromJSON(const qx::Value &json, MapContext *context = nullptr) const;
    qx::Value transformToJSON(const std::optional<QDateTime> &value) const;
};

// Dates as numbers of seconds or milliseconds since 1970-01-01 00:00 UTC.
struct DateTransform {
    using TargetValue = QDateTime;

    enum class Unit : std::uint8_t { seconds, milliseconds };
    static double rawValue(Unit unit) { return unit == Unit::seconds ? 1.0 : 1000.0; }
    static std::optional<Unit> unitFromRawValue(double raw);

    Unit unit = Unit::seconds;

    // An integer, a floating-point number, or a text that is wholly a number (C locale, no white
    // space).
    std::optional<QDateTime> transformFromJSON(const qx::Value &json, MapContext *context = nullptr) const;
    // A floating-point number in the unit.
    qx::Value transformToJSON(const std::optional<QDateTime> &value) const;
};

// Formats and parses dates by pattern and zone for FormattedDateTransform. Each pattern and zone
// style gets one formatter of the utilities' shared date formatting (Unicode date patterns), kept
// for the life of the process.
class DateFormatterCache {
public:
    struct TimeZoneStyle {
        enum class Kind : std::uint8_t { identifier, abbreviation, secondsFromGMT };
        Kind kind = Kind::identifier;
        QString name; // identifier or abbreviation
        int seconds = 0;

        static TimeZoneStyle identifier(const QString &id) { return {Kind::identifier, id, 0}; }
        static TimeZoneStyle abbreviation(const QString &abbreviation) {
            return {Kind::abbreviation, abbreviation, 0};
        }
        static TimeZoneStyle secondsFromGMT(int seconds) { return {Kind::secondsFromGMT, {}, seconds}; }
    };

    static DateFormatterCache &shared();

    std::optional<QDateTime> date(const QString &text, const QString &dateFormat,
                                  const std::optional<TimeZoneStyle> &timeZoneStyle);
    QString string(const QDateTime &date, const QString &dateFormat,
                   const std::optional<TimeZoneStyle> &timeZoneStyle);

    // The format; with a style also "_" and the identifier, abbreviation or offset in seconds.
    static QString formatterKey(const QString &dateFormat, const std::optional<TimeZoneStyle> &timeZoneStyle);
    // The style's zone; the local zone without a style or when no such zone exists.
    static QTimeZone timeZone(const std::optional<TimeZoneStyle> &timeZoneStyle);
    static std::shared_ptr<const QXDateFormatter>
    makeFormatter(const QString &dateFormat, const std::optional<TimeZoneStyle> &timeZoneStyle);

    qsizetype formatterCount() const;

private:
    std::shared_ptr<const QXDateFormatter> formatter(const QString &dateFormat,
                                                     const std::optional<TimeZoneStyle> &timeZoneStyle);

    mutable qx::SemaphoreLock m_semaphore;
    QHash<QString, std::shared_ptr<const QXDateFormatter>> m_formatters;
};

// Dates as text in a pattern and zone, through the shared formatter cache.
struct FormattedDateTransform {
    using TargetValue = QDateTime;

    QString dateFormat;
    std::optional<DateFormatterCache::TimeZoneStyle> timeZoneStyle;

    std::optional<QDateTime> transformFromJSON(const qx::Value &json, MapContext *context = nullptr) const;
    qx::Value transformToJSON(const std::optional<QDateTime> &value) const;
};

// Nested models: an object with at least one entry builds the model (with the mapper's context).
template <class M> struct ObjectTransform {
    using TargetValue = std::shared_ptr<M>;

    std::optional<TargetValue> transformFromJSON(const qx::Value &json, MapContext *context = nullptr) const {
        if (!mappable_detail::isMap(json)) return std::nullopt;
        const QVariantMap object = json.toMap();
        if (object.isEmpty()) return std::nullopt;
        if (std::shared_ptr<M> model = modelFromJSON<M>(object, context)) return model;
        return std::nullopt;
    }
    qx::Value transformToJSON(const std::optional<TargetValue> &value) const {
        if (!value || !*value) return {};
        const std::optional<QVariantMap> json = (*value)->toJSON();
        return json ? qx::Value(*json) : qx::Value();
    }
};

// Values with a raw value; an unknown raw value gives nothing.
template <class E>
requires HasRawValue<E>
struct RawRepresentableTransform {
    using TargetValue = E;
    using RawValue = typename RawRepresentable<E>::RawValue;

    std::optional<E> transformFromJSON(const qx::Value &json, MapContext * = nullptr) const {
        const std::optional<RawValue> raw = transform_detail::exactRawValue<RawValue>(json);
        if (!raw) return std::nullopt;
        return RawRepresentable<E>::fromRawValue(*raw);
    }
    qx::Value transformToJSON(const std::optional<E> &value) const {
        if (!value) return {};
        return convertToJSON(RawRepresentable<E>::rawValue(*value));
    }
};

// Transforms by name, shared by the process. The factory of transform(key, orCreate) runs under
// the registry's lock and must not use the registry.
class Transforms {
public:
    static Transforms &shared();

    template <class T> void setTransform(T transform, const QString &key) {
        std::lock_guard lock(m_semaphore);
        m_caches.insert(key, std::any(std::move(transform)));
    }

    void removeTransform(const QString &key);

    // The transform stored under the name when it is of type T.
    template <class T> std::optional<T> transform(const QString &key) {
        std::lock_guard lock(m_semaphore);
        const auto it = m_caches.constFind(key);
        if (it == m_caches.constEnd()) return std::nullopt;
        if (const T *stored = std::any_cast<T>(&*it)) return *stored;
        return std::nullopt;
    }

    // The stored transform of type T, or the factory's, stored under the name (replacing an entry
    // of another type).
    template <class T, class F> T transform(const QString &key, F &&orCreate) {
        std::lock_guard lock(m_semaphore);
        const auto it = m_caches.constFind(key);
        if (it != m_caches.constEnd())
            if (const T *stored = std::any_cast<T>(&*it)) return *stored;
        T created = std::forward<F>(orCreate)();
        m_caches.insert(key, std::any(created));
        return created;
    }

private:
    qx::SemaphoreLock m_semaphore;
    QHash<QString, std::any> m_caches;
};

} // namespace JSONObject
