#include "core/utilities/QXCalendar.h"

#include "core/utilities/QXSemaphoreLock.h"

#include <QHash>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <mutex>

namespace qx_calendar_detail {

struct Cache {
    QXSemaphoreLock lock;
    QHash<QString, std::shared_ptr<const QXCalendar>> calendars;
    QString defaultIdentifier;
};

Cache &cache() {
    static Cache instance;
    return instance;
}

std::mutex localZoneMutex;
QTimeZone localZoneOverride;

// Abbreviations as the desktop platforms resolve them, plus the Australian ones the market
// status bar shows.
const QHash<QString, QByteArray> &abbreviations() {
    static const QHash<QString, QByteArray> table{
        {"ADT", "America/Halifax"},
        {"AEDT", "Australia/Sydney"},
        {"AEST", "Australia/Sydney"},
        {"AKDT", "America/Juneau"},
        {"AKST", "America/Juneau"},
        {"ART", "America/Argentina/Buenos_Aires"},
        {"AST", "America/Halifax"},
        {"BDT", "Asia/Dhaka"},
        {"BRST", "America/Sao_Paulo"},
        {"BRT", "America/Sao_Paulo"},
        {"BST", "Europe/London"},
        {"CAT", "Africa/Harare"},
        {"CDT", "America/Chicago"},
        {"CEST", "Europe/Paris"},
        {"CET", "Europe/Paris"},
        {"CLST", "America/Santiago"},
        {"CLT", "America/Santiago"},
        {"COT", "America/Bogota"},
        {"CST", "America/Chicago"},
        {"EAT", "Africa/Addis_Ababa"},
        {"EDT", "America/New_York"},
        {"EEST", "Europe/Athens"},
        {"EET", "Europe/Athens"},
        {"EST", "America/New_York"},
        {"GMT", "GMT"},
        {"GST", "Asia/Dubai"},
        {"HKT", "Asia/Hong_Kong"},
        {"HST", "Pacific/Honolulu"},
        {"ICT", "Asia/Bangkok"},
        {"IRST", "Asia/Tehran"},
        {"IST", "Asia/Kolkata"},
        {"JST", "Asia/Tokyo"},
        {"KST", "Asia/Seoul"},
        {"MDT", "America/Denver"},
        {"MSD", "Europe/Moscow"},
        {"MSK", "Europe/Moscow"},
        {"MST", "America/Denver"},
        {"NDT", "America/St_Johns"},
        {"NST", "America/St_Johns"},
        {"NZDT", "Pacific/Auckland"},
        {"NZST", "Pacific/Auckland"},
        {"PDT", "America/Los_Angeles"},
        {"PET", "America/Lima"},
        {"PHT", "Asia/Manila"},
        {"PKT", "Asia/Karachi"},
        {"PST", "America/Los_Angeles"},
        {"SGT", "Asia/Singapore"},
        {"UTC", "UTC"},
        {"WAT", "Africa/Lagos"},
        {"WEST", "Europe/Lisbon"},
        {"WET", "Europe/Lisbon"},
        {"WIT", "Asia/Jakarta"},
    };
    return table;
}

icu::TimeZone *createIcuTimeZone(const QTimeZone &zone) {
    const QByteArray id = zone.id();
    icu::TimeZone *tz = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.toStdString()));
    if (*tz == icu::TimeZone::getUnknown()) {
        // An offset-only zone ICU does not know by name.
        delete tz;
        const int offsetMs = zone.offsetFromUtc(QDateTime::currentDateTimeUtc()) * 1000;
        tz = new icu::SimpleTimeZone(offsetMs, icu::UnicodeString::fromUTF8(id.toStdString()));
    }
    return tz;
}

QDateTime fromUDate(UDate millis, const QTimeZone &zone) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(millis), zone);
}

void zeroTimeOfDay(icu::Calendar &calendar) {
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

} // namespace qx_calendar_detail

qint64 QXDateComponents::value(QXCalendarUnit unit) const {
    switch (unit) {
    case QXCalendarUnitEra:
        return era;
    case QXCalendarUnitYear:
        return year;
    case QXCalendarUnitMonth:
        return month;
    case QXCalendarUnitDay:
        return day;
    case QXCalendarUnitHour:
        return hour;
    case QXCalendarUnitMinute:
        return minute;
    case QXCalendarUnitSecond:
        return second;
    case QXCalendarUnitWeekday:
        return weekday;
    case QXCalendarUnitWeekdayOrdinal:
        return weekdayOrdinal;
    case QXCalendarUnitQuarter:
        return quarter;
    case QXCalendarUnitWeekOfMonth:
        return weekOfMonth;
    case QXCalendarUnitWeekOfYear:
        return weekOfYear;
    case QXCalendarUnitYearForWeekOfYear:
        return yearForWeekOfYear;
    }
    return Undefined;
}

const QString &QXCalendar::gregorianIdentifier() {
    static const QString identifier = QStringLiteral("gregorian");
    return identifier;
}

std::shared_ptr<const QXCalendar> QXCalendar::calendarWithIdentifier(const QString &identifier,
                                                                     const QTimeZone &timeZone) {
    auto &c = qx_calendar_detail::cache();
    const QTimeZone zone = resolved(timeZone);
    std::lock_guard lock(c.lock);
    QString id = identifier.isNull() ? c.defaultIdentifier : identifier;
    if (id.isNull()) id = gregorianIdentifier();
    const QString key = id + QString::fromUtf8(zone.id());
    auto found = c.calendars.constFind(key);
    if (found != c.calendars.constEnd()) return found.value();
    std::shared_ptr<const QXCalendar> calendar(new QXCalendar(id, zone));
    c.calendars.insert(key, calendar);
    return calendar;
}

std::shared_ptr<const QXCalendar> QXCalendar::calendarWithIdentifier(const QString &identifier,
                                                                     const QString &zoneName) {
    return calendarWithIdentifier(identifier, timeZoneWithName(zoneName));
}

std::shared_ptr<const QXCalendar> QXCalendar::defaultCalendarWithTimeZone(const QTimeZone &timeZone) {
    return calendarWithIdentifier(QString(), timeZone);
}

std::shared_ptr<const QXCalendar> QXCalendar::defaultCalendarWithZoneName(const QString &zoneName) {
    return calendarWithIdentifier(QString(), timeZoneWithName(zoneName));
}

std::shared_ptr<const QXCalendar> QXCalendar::defaultCalendar() {
    return calendarWithIdentifier(QString(), localTimeZone());
}

void QXCalendar::setDefaultCalendarIdentifier(const QString &identifier) {
    if (identifier.isNull()) return;
    auto &c = qx_calendar_detail::cache();
    std::lock_guard lock(c.lock);
    c.defaultIdentifier = identifier;
}

QString QXCalendar::defaultCalendarIdentifier() {
    auto &c = qx_calendar_detail::cache();
    std::lock_guard lock(c.lock);
    return c.defaultIdentifier;
}

QTimeZone QXCalendar::localTimeZone() {
    {
        std::lock_guard lock(qx_calendar_detail::localZoneMutex);
        if (qx_calendar_detail::localZoneOverride.isValid()) return qx_calendar_detail::localZoneOverride;
    }
    return QTimeZone::systemTimeZone();
}

void QXCalendar::setLocalTimeZoneForTesting(const QTimeZone &timeZone) {
    std::lock_guard lock(qx_calendar_detail::localZoneMutex);
    qx_calendar_detail::localZoneOverride = timeZone;
}

QTimeZone QXCalendar::timeZoneWithName(const QString &zoneName) {
    if (zoneName.isEmpty()) return localTimeZone();
    const QTimeZone zone(zoneName.toUtf8());
    return zone.isValid() ? zone : localTimeZone();
}

QTimeZone QXCalendar::timeZoneWithAbbreviation(const QString &abbreviation) {
    const QByteArray name = qx_calendar_detail::abbreviations().value(abbreviation);
    if (name.isEmpty()) return localTimeZone();
    const QTimeZone zone(name);
    return zone.isValid() ? zone : localTimeZone();
}

QTimeZone QXCalendar::resolved(const QTimeZone &timeZone) {
    return timeZone.isValid() ? timeZone : localTimeZone();
}

QString QXCalendar::nameOfTimeZone(const QTimeZone &timeZone) {
    return QString::fromUtf8(resolved(timeZone).id());
}

QXCalendar::QXCalendar(QString identifier, QTimeZone timeZone)
    : m_identifier(std::move(identifier))
    , m_timeZone(std::move(timeZone)) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(("@calendar=" + m_identifier.toStdString()).c_str());
    m_prototype.reset(
        icu::Calendar::createInstance(qx_calendar_detail::createIcuTimeZone(m_timeZone), locale, status));
    if (U_FAILURE(status) || !m_prototype) {
        status = U_ZERO_ERROR;
        m_prototype.reset(icu::Calendar::createInstance(qx_calendar_detail::createIcuTimeZone(m_timeZone),
                                                        icu::Locale::getRoot(), status));
    }
    // An hour that happens twice means its first occurrence; an hour skipped, the instant after.
    m_prototype->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    m_prototype->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
}

QXCalendar::~QXCalendar() = default;

std::unique_ptr<icu::Calendar> QXCalendar::clonedAt(const QDateTime &date) const {
    std::unique_ptr<icu::Calendar> calendar(m_prototype->clone());
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(static_cast<UDate>(date.toMSecsSinceEpoch()), status);
    return calendar;
}

QXDateComponents QXCalendar::components(quint64 units, const QDateTime &date) const {
    QXDateComponents result;
    if (!date.isValid()) return result;
    const std::unique_ptr<icu::Calendar> calendar = clonedAt(date);
    UErrorCode status = U_ZERO_ERROR;
    const auto get = [&](UCalendarDateFields field) {
        return static_cast<qint64>(calendar->get(field, status));
    };
    if (units & QXCalendarUnitEra) result.era = get(UCAL_ERA);
    if (units & QXCalendarUnitYear) result.year = get(UCAL_YEAR);
    if (units & QXCalendarUnitMonth) result.month = get(UCAL_MONTH) + 1;
    if (units & QXCalendarUnitDay) result.day = get(UCAL_DATE);
    if (units & QXCalendarUnitHour) result.hour = get(UCAL_HOUR_OF_DAY);
    if (units & QXCalendarUnitMinute) result.minute = get(UCAL_MINUTE);
    if (units & QXCalendarUnitSecond) result.second = get(UCAL_SECOND);
    if (units & QXCalendarUnitWeekday) result.weekday = get(UCAL_DAY_OF_WEEK);
    if (units & QXCalendarUnitWeekdayOrdinal) result.weekdayOrdinal = get(UCAL_DAY_OF_WEEK_IN_MONTH);
    if (units & QXCalendarUnitQuarter) result.quarter = get(UCAL_MONTH) / 3 + 1;
    if (units & QXCalendarUnitWeekOfMonth) result.weekOfMonth = get(UCAL_WEEK_OF_MONTH);
    if (units & QXCalendarUnitWeekOfYear) result.weekOfYear = get(UCAL_WEEK_OF_YEAR);
    if (units & QXCalendarUnitYearForWeekOfYear) result.yearForWeekOfYear = get(UCAL_YEAR_WOY);
    if (U_FAILURE(status)) return QXDateComponents();
    return result;
}

qint64 QXCalendar::component(QXCalendarUnit unit, const QDateTime &date) const {
    return components(unit, date).value(unit);
}

QDateTime QXCalendar::startOfDay(const QDateTime &date) const {
    if (!date.isValid()) return QDateTime();
    const std::unique_ptr<icu::Calendar> calendar = clonedAt(date);
    qx_calendar_detail::zeroTimeOfDay(*calendar);
    UErrorCode status = U_ZERO_ERROR;
    const UDate start = calendar->getTime(status);
    return U_FAILURE(status) ? QDateTime() : qx_calendar_detail::fromUDate(start, m_timeZone);
}

QDateTime QXCalendar::startOfNextDay(const QDateTime &date) const {
    if (!date.isValid()) return QDateTime();
    const std::unique_ptr<icu::Calendar> calendar = clonedAt(date);
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_DATE, 1, status);
    qx_calendar_detail::zeroTimeOfDay(*calendar);
    const UDate start = calendar->getTime(status);
    return U_FAILURE(status) ? QDateTime() : qx_calendar_detail::fromUDate(start, m_timeZone);
}

QDateTime QXCalendar::dateByAddingDays(const QDateTime &date, int days) const {
    if (!date.isValid()) return QDateTime();
    const std::unique_ptr<icu::Calendar> calendar = clonedAt(date);
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_DATE, days, status);
    const UDate moved = calendar->getTime(status);
    return U_FAILURE(status) ? QDateTime() : qx_calendar_detail::fromUDate(moved, m_timeZone);
}

qint64 QXCalendar::daysBetween(const QDateTime &from, const QDateTime &to) const {
    if (!from.isValid() || !to.isValid()) return 0;
    UErrorCode status = U_ZERO_ERROR;
    const qint64 first = clonedAt(from)->get(UCAL_JULIAN_DAY, status);
    const qint64 second = clonedAt(to)->get(UCAL_JULIAN_DAY, status);
    return U_FAILURE(status) ? 0 : second - first;
}
