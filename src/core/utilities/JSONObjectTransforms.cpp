#include "core/utilities/JSONObjectTransforms.h"

#include "core/utilities/QXCalendar.h"

#include <cmath>

namespace JSONObject {

namespace transform_detail {

namespace {

// Dates within QDateTime's comfortable range, in milliseconds.
constexpr double kMaxMilliseconds = 8.0e15;

std::optional<QDateTime> dateFromMilliseconds(double ms) {
    if (!std::isfinite(ms) || std::fabs(ms) > kMaxMilliseconds) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(ms), Qt::UTC);
}

} // namespace

} // namespace transform_detail

// ---- ISO 8601 and epoch transforms --------------------------------------------------------------

std::optional<QDateTime> ISO8601DateTransform::transformFromJSON(const qx::Value &json, MapContext *) const {
    if (json.metaType() != QMetaType::fromType<QString>()) return std::nullopt;
    return dateFromISO8601(json.toString());
}

qx::Value ISO8601DateTransform::transformToJSON(const std::optional<QDateTime> &value) const {
    if (!value || !value->isValid()) return {};
    return iso8601StringFromDate(*value);
}

std::optional<DateTransform::Unit> DateTransform::unitFromRawValue(double raw) {
    if (raw == 1.0) return Unit::seconds;
    if (raw == 1000.0) return Unit::milliseconds;
    return std::nullopt;
}

std::optional<QDateTime> DateTransform::transformFromJSON(const qx::Value &json, MapContext *) const {
    const double msPerUnit = 1000.0 / rawValue(unit);
    if (const std::optional<qx::Number> n = qx::Number::fromValue(json)) {
        if (n->kind() == qx::Number::Kind::Int64)
            return transform_detail::dateFromMilliseconds(double(n->toInt64()) * msPerUnit);
        return transform_detail::dateFromMilliseconds(n->toDouble() * msPerUnit);
    }
    if (json.metaType() == QMetaType::fromType<QString>()) {
        const std::optional<qx::Decimal> d = qx::Decimal::parse(QStringView(json.toString()));
        if (!d) return std::nullopt;
        return transform_detail::dateFromMilliseconds(d->toDouble() * msPerUnit);
    }
    return std::nullopt;
}

qx::Value DateTransform::transformToJSON(const std::optional<QDateTime> &value) const {
    if (!value || !value->isValid()) return {};
    return qx::Value(double(value->toMSecsSinceEpoch()) * rawValue(unit) / 1000.0);
}

// ---- formatted dates ----------------------------------------------------------------------------

DateFormatterCache &DateFormatterCache::shared() {
    static DateFormatterCache cache;
    return cache;
}

QString DateFormatterCache::formatterKey(const QString &dateFormat,
                                         const std::optional<TimeZoneStyle> &style) {
    if (!style) return dateFormat;
    switch (style->kind) {
    case TimeZoneStyle::Kind::identifier:
    case TimeZoneStyle::Kind::abbreviation:
        return dateFormat + u'_' + style->name;
    case TimeZoneStyle::Kind::secondsFromGMT:
        return dateFormat + u'_' + QString::number(style->seconds);
    }
    return dateFormat;
}

QTimeZone DateFormatterCache::timeZone(const std::optional<TimeZoneStyle> &style) {
    if (!style) return QXCalendar::localTimeZone();
    switch (style->kind) {
    case TimeZoneStyle::Kind::identifier:
        return QXCalendar::timeZoneWithName(style->name);
    case TimeZoneStyle::Kind::abbreviation:
        return QXCalendar::timeZoneWithAbbreviation(style->name);
    case TimeZoneStyle::Kind::secondsFromGMT:
        return QXCalendar::resolved(QTimeZone(style->seconds));
    }
    return QXCalendar::localTimeZone();
}

std::shared_ptr<const QXDateFormatter>
DateFormatterCache::makeFormatter(const QString &dateFormat, const std::optional<TimeZoneStyle> &style) {
    return QXDateFormatter::dateFormatterWithTimeZone(timeZone(style), dateFormat);
}

std::shared_ptr<const QXDateFormatter>
DateFormatterCache::formatter(const QString &dateFormat, const std::optional<TimeZoneStyle> &style) {
    const QString key = formatterKey(dateFormat, style);
    auto it = m_formatters.constFind(key);
    if (it != m_formatters.constEnd()) return *it;
    std::shared_ptr<const QXDateFormatter> made = makeFormatter(dateFormat, style);
    m_formatters.insert(key, made);
    return made;
}

std::optional<QDateTime> DateFormatterCache::date(const QString &text, const QString &dateFormat,
                                                  const std::optional<TimeZoneStyle> &style) {
    std::lock_guard lock(m_semaphore);
    const QDateTime date = formatter(dateFormat, style)->dateFromString(text);
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString DateFormatterCache::string(const QDateTime &date, const QString &dateFormat,
                                   const std::optional<TimeZoneStyle> &style) {
    std::lock_guard lock(m_semaphore);
    return formatter(dateFormat, style)->stringFromDate(date);
}

qsizetype DateFormatterCache::formatterCount() const {
    std::lock_guard lock(m_semaphore);
    return m_formatters.size();
}

std::optional<QDateTime> FormattedDateTransform::transformFromJSON(const qx::Value &json,
                                                                   MapContext *) const {
    if (json.metaType() != QMetaType::fromType<QString>()) return std::nullopt;
    return DateFormatterCache::shared().date(json.toString(), dateFormat, timeZoneStyle);
}

qx::Value FormattedDateTransform::transformToJSON(const std::optional<QDateTime> &value) const {
    if (!value || !value->isValid()) return {};
    return DateFormatterCache::shared().string(*value, dateFormat, timeZoneStyle);
}

// ---- registry ----------------------------------------------------------------------------------

Transforms &Transforms::shared() {
    static Transforms transforms;
    return transforms;
}

void Transforms::removeTransform(const QString &key) {
    std::lock_guard lock(m_semaphore);
    m_caches.remove(key);
}

} // namespace JSONObject
