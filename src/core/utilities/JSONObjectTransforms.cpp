#include "core/utilities/JSONObjectTransforms.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace JSONObject {

namespace transform_detail {

namespace {

// Dates within QDateTime's comfortable range, in milliseconds.
constexpr double kMaxMilliseconds = 8.0e15;

std::optional<QDateTime> dateFromMilliseconds(double ms) {
    if (!std::isfinite(ms) || std::fabs(ms) > kMaxMilliseconds) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(ms), Qt::UTC);
}

// A Unicode date pattern in Qt's format syntax, for the built-in formatter; nothing for a field
// it does not know.
std::optional<QString> qtFormatFromPattern(const QString &pattern) {
    QString out;
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    while (i < n) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            // Quoted text, '' for a quote: the same convention in both syntaxes.
            qsizetype j = i + 1;
            while (j < n) {
                if (pattern.at(j) == u'\'') {
                    if (j + 1 < n && pattern.at(j + 1) == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (j >= n) return std::nullopt; // unterminated
            out += pattern.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && pattern.at(i + run) == c)
            ++run;
        switch (c.unicode()) {
        case u'y':
            out += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case u'M':
        case u'L':
            out += QString(qMin<qsizetype>(run, 4), u'M');
            break;
        case u'd':
        case u'H':
        case u'h':
        case u'm':
        case u's':
            out += QString(run == 1 ? 1 : 2, c);
            break;
        case u'S':
            if (run != 3) return std::nullopt;
            out += QStringLiteral("zzz");
            break;
        case u'a':
            out += QStringLiteral("AP");
            break;
        case u'E':
            out += run >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
            break;
        default:
            return std::nullopt;
        }
        i += run;
    }
    return out;
}

class BuiltInDateFormatter final : public DateFormatterCache::Formatter {
public:
    BuiltInDateFormatter(const QString &pattern, const QTimeZone &zone)
        : m_format(qtFormatFromPattern(pattern))
        , m_zone(zone) {}

    std::optional<QDateTime> date(QStringView text) const override {
        if (!m_format) return std::nullopt;
        const QDateTime wall = QLocale::c().toDateTime(text.toString(), *m_format);
        if (!wall.isValid()) return std::nullopt;
        QDateTime zoned(wall.date(), wall.time(), m_zone);
        if (!zoned.isValid()) return std::nullopt;
        return zoned;
    }

    QString string(const QDateTime &date) const override {
        if (!m_format || !date.isValid()) return {};
        return QLocale::c().toString(date.toTimeZone(m_zone), *m_format);
    }

private:
    std::optional<QString> m_format;
    QTimeZone m_zone;
};

struct CacheHooks {
    std::mutex mutex;
    DateFormatterCache::FormatterFactory factory;
    std::function<std::optional<QTimeZone>(const QString &)> abbreviations;
};

CacheHooks &cacheHooks() {
    static CacheHooks hooks;
    return hooks;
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

DateFormatterCache::Formatter::~Formatter() = default;

DateFormatterCache &DateFormatterCache::shared() {
    static DateFormatterCache cache;
    return cache;
}

void DateFormatterCache::setFormatterFactory(FormatterFactory factory) {
    auto &hooks = transform_detail::cacheHooks();
    std::lock_guard lock(hooks.mutex);
    hooks.factory = std::move(factory);
}

void DateFormatterCache::setAbbreviationResolver(
    std::function<std::optional<QTimeZone>(const QString &)> resolver) {
    auto &hooks = transform_detail::cacheHooks();
    std::lock_guard lock(hooks.mutex);
    hooks.abbreviations = std::move(resolver);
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
    if (!style) return QTimeZone::systemTimeZone();
    QTimeZone zone;
    switch (style->kind) {
    case TimeZoneStyle::Kind::identifier:
        zone = QTimeZone(style->name.toUtf8());
        break;
    case TimeZoneStyle::Kind::abbreviation: {
        std::function<std::optional<QTimeZone>(const QString &)> resolver;
        {
            auto &hooks = transform_detail::cacheHooks();
            std::lock_guard lock(hooks.mutex);
            resolver = hooks.abbreviations;
        }
        if (resolver) {
            if (std::optional<QTimeZone> resolved = resolver(style->name)) zone = *resolved;
        } else if (style->name == u"UTC" || style->name == u"GMT") {
            zone = QTimeZone::utc();
        } else {
            zone = QTimeZone(style->name.toUtf8());
        }
        break;
    }
    case TimeZoneStyle::Kind::secondsFromGMT:
        if (std::abs(style->seconds) <= 18 * 3600) zone = QTimeZone(style->seconds);
        break;
    }
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

std::shared_ptr<const DateFormatterCache::Formatter>
DateFormatterCache::makeFormatter(const QString &dateFormat,
                                  const std::optional<TimeZoneStyle> &style) const {
    const QTimeZone zone = timeZone(style);
    FormatterFactory factory;
    {
        auto &hooks = transform_detail::cacheHooks();
        std::lock_guard lock(hooks.mutex);
        factory = hooks.factory;
    }
    if (factory)
        if (std::shared_ptr<const Formatter> made = factory(dateFormat, zone)) return made;
    return std::make_shared<transform_detail::BuiltInDateFormatter>(dateFormat, zone);
}

std::shared_ptr<const DateFormatterCache::Formatter>
DateFormatterCache::formatter(const QString &dateFormat, const std::optional<TimeZoneStyle> &style) {
    const QString key = formatterKey(dateFormat, style);
    auto it = m_formatters.constFind(key);
    if (it != m_formatters.constEnd()) return *it;
    std::shared_ptr<const Formatter> made = makeFormatter(dateFormat, style);
    m_formatters.insert(key, made);
    return made;
}

std::optional<QDateTime> DateFormatterCache::date(const QString &text, const QString &dateFormat,
                                                  const std::optional<TimeZoneStyle> &style) {
    std::lock_guard lock(m_semaphore);
    return formatter(dateFormat, style)->date(text);
}

QString DateFormatterCache::string(const QDateTime &date, const QString &dateFormat,
                                   const std::optional<TimeZoneStyle> &style) {
    std::lock_guard lock(m_semaphore);
    return formatter(dateFormat, style)->string(date);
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
