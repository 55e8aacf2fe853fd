#include "core/utilities/QXDateFormatter.h"

#include "core/utilities/QXCalendar.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXSemaphoreLock.h"

#include <QHash>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace qx_date_formatter_detail {

icu::UnicodeString toUnicode(const QString &text) {
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromUnicode(const icu::UnicodeString &text) {
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

QString localeNameForInterfaceLanguage() {
    const QXLanguageType language = QXLanguageUtil::currentAPPLanguageType();
    return language == QXLanguageTypeSimplifiedChinese || language == QXLanguageTypeTraditionalChinese
               ? QStringLiteral("zh_Hans")
               : QStringLiteral("en_US");
}

} // namespace qx_date_formatter_detail

struct QXDateFormatterCache::Private {
    QXSemaphoreLock lock;
    QHash<QString, std::shared_ptr<const QXDateFormatter>> formatters;
    int made = 0;
};

QXDateFormatterCache::QXDateFormatterCache()
    : d(std::make_unique<Private>()) {}

QXDateFormatterCache &QXDateFormatterCache::shared() {
    static QXDateFormatterCache cache;
    return cache;
}

std::shared_ptr<const QXDateFormatter>
QXDateFormatterCache::dateFormatterWithTimeZone(const QTimeZone &timeZone, const QString &pattern) {
    const QTimeZone zone = QXCalendar::resolved(timeZone);
    const QString key = QString::fromUtf8(zone.id()) + pattern;
    // The lock is held while a formatter is made, so two threads asking for one key get one object.
    std::lock_guard lock(d->lock);
    auto found = d->formatters.find(key);
    if (found != d->formatters.end()) {
        if (found.value()->timeZone() == zone) return found.value();
        d->formatters.erase(found);
    }
    std::shared_ptr<const QXDateFormatter> formatter(
        new QXDateFormatter(pattern, zone, qx_date_formatter_detail::localeNameForInterfaceLanguage()));
    d->formatters.insert(key, formatter);
    ++d->made;
    return formatter;
}

int QXDateFormatterCache::count() const {
    std::lock_guard lock(d->lock);
    return d->made;
}

std::shared_ptr<const QXDateFormatter> QXDateFormatter::dateFormatterWithTimeZone(const QTimeZone &timeZone,
                                                                                  const QString &pattern) {
    return QXDateFormatterCache::shared().dateFormatterWithTimeZone(timeZone, pattern);
}

std::shared_ptr<const QXDateFormatter> QXDateFormatter::dateFormatterWithZoneName(const QString &zoneName,
                                                                                  const QString &pattern) {
    return dateFormatterWithTimeZone(QXCalendar::timeZoneWithName(zoneName), pattern);
}

std::shared_ptr<const QXDateFormatter>
QXDateFormatter::dateFormatterWithAbbreviation(const QString &abbreviation, const QString &pattern) {
    return dateFormatterWithTimeZone(QXCalendar::timeZoneWithAbbreviation(abbreviation), pattern);
}

QXDateFormatter::QXDateFormatter(QString pattern, QTimeZone timeZone, QString localeName)
    : m_pattern(std::move(pattern))
    , m_timeZone(std::move(timeZone))
    , m_localeName(std::move(localeName)) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(m_localeName.toLatin1().constData());
    m_format = std::make_unique<icu::SimpleDateFormat>(qx_date_formatter_detail::toUnicode(m_pattern), locale,
                                                       status);
    if (U_FAILURE(status)) {
        m_format.reset();
        return;
    }
    icu::TimeZone *zone = qx_calendar_detail::createIcuTimeZone(m_timeZone);
    m_format->adoptTimeZone(zone);
    m_format->setLenient(false);
}

QXDateFormatter::~QXDateFormatter() = default;

QString QXDateFormatter::stringFromDate(const QDateTime &date) const {
    if (!date.isValid() || !m_format) return QString();
    icu::UnicodeString out;
    {
        std::lock_guard lock(m_mutex);
        m_format->format(static_cast<UDate>(date.toMSecsSinceEpoch()), out);
    }
    return qx_date_formatter_detail::fromUnicode(out);
}

QDateTime QXDateFormatter::dateFromString(const QString &text) const {
    if (text.isEmpty() || !m_format) return QDateTime();
    const icu::UnicodeString input = qx_date_formatter_detail::toUnicode(text);
    icu::ParsePosition position(0);
    UDate parsed = 0;
    {
        std::lock_guard lock(m_mutex);
        parsed = m_format->parse(input, position);
    }
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(parsed), m_timeZone);
}
