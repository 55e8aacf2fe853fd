// Calendars in a time zone, from a process-wide cache, and the zones of the terminal's markets.
//
// A calendar is made once per (identifier, zone) and shared between threads; it never changes
// after it is made, so callers only compute with it. Every day boundary is found by calendar
// arithmetic in the calendar's zone, so days of 23 or 25 hours (daylight-saving changes) have
// their true starts and ends.
//
// A zone is given as a QTimeZone, as a tz database name ("America/New_York") or as an
// abbreviation ("EST"); a missing or unknown zone means the local zone.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <unicode/uversion.h>

#include <climits>
#include <memory>
#include <mutex>

U_NAMESPACE_BEGIN
class Calendar;
class TimeZone;
U_NAMESPACE_END

namespace qx_calendar_detail {
// A new ICU zone for the zone (the caller owns it); an offset-only zone ICU does not know by
// name becomes a fixed-offset zone.
icu::TimeZone *createIcuTimeZone(const QTimeZone &zone);
} // namespace qx_calendar_detail

// Calendar units; the raw values are those stored and exchanged for them.
enum QXCalendarUnit : quint64 {
    QXCalendarUnitEra = 1 << 1,
    QXCalendarUnitYear = 1 << 2,
    QXCalendarUnitMonth = 1 << 3,
    QXCalendarUnitDay = 1 << 4,
    QXCalendarUnitHour = 1 << 5,
    QXCalendarUnitMinute = 1 << 6,
    QXCalendarUnitSecond = 1 << 7,
    QXCalendarUnitWeekday = 1 << 9,         // 1 is Sunday
    QXCalendarUnitWeekdayOrdinal = 1 << 10, // the n-th such weekday of the month
    QXCalendarUnitQuarter = 1 << 11,
    QXCalendarUnitWeekOfMonth = 1 << 12,
    QXCalendarUnitWeekOfYear = 1 << 13,
    QXCalendarUnitYearForWeekOfYear = 1 << 14,
};

// Year, month, day, hour, minute, second, weekday, weekday ordinal, quarter, week of month and
// week of year.
inline constexpr quint64 QXCalendarStandardUnits =
    QXCalendarUnitYear | QXCalendarUnitMonth | QXCalendarUnitDay | QXCalendarUnitHour | QXCalendarUnitMinute |
    QXCalendarUnitSecond | QXCalendarUnitWeekday | QXCalendarUnitWeekdayOrdinal | QXCalendarUnitQuarter |
    QXCalendarUnitWeekOfMonth | QXCalendarUnitWeekOfYear;

struct QXDateComponents {
    static constexpr qint64 Undefined = LLONG_MAX; // a unit that was not asked for

    qint64 era = Undefined;
    qint64 year = Undefined;
    qint64 month = Undefined; // 1 … 12
    qint64 day = Undefined;
    qint64 hour = Undefined;
    qint64 minute = Undefined;
    qint64 second = Undefined;
    qint64 weekday = Undefined; // 1 is Sunday
    qint64 weekdayOrdinal = Undefined;
    qint64 quarter = Undefined; // 1 … 4
    qint64 weekOfMonth = Undefined;
    qint64 weekOfYear = Undefined;
    qint64 yearForWeekOfYear = Undefined;

    // The value of one unit (Undefined when it was not asked for, or for several units).
    qint64 value(QXCalendarUnit unit) const;
};

class QXCalendar {
public:
    // "gregorian": the default when no default identifier was set.
    static const QString &gregorianIdentifier();

    // The cached calendar of the identifier (null: the default identifier) in the zone (invalid:
    // local).
    static std::shared_ptr<const QXCalendar> calendarWithIdentifier(const QString &identifier,
                                                                    const QTimeZone &timeZone);
    static std::shared_ptr<const QXCalendar> calendarWithIdentifier(const QString &identifier,
                                                                    const QString &zoneName);
    static std::shared_ptr<const QXCalendar> defaultCalendarWithTimeZone(const QTimeZone &timeZone);
    static std::shared_ptr<const QXCalendar> defaultCalendarWithZoneName(const QString &zoneName);
    // The default calendar in the local zone.
    static std::shared_ptr<const QXCalendar> defaultCalendar();
    // The identifier of calendars asked for without one; a null identifier is ignored.
    static void setDefaultCalendarIdentifier(const QString &identifier);
    // Null until set.
    static QString defaultCalendarIdentifier();

    // --- Zones ---

    // The local zone of the machine (tests may put another in its place).
    static QTimeZone localTimeZone();
    static void setLocalTimeZoneForTesting(const QTimeZone &timeZone); // invalid: the machine's
    // The zone of a tz database name; the local zone when the name is unknown.
    static QTimeZone timeZoneWithName(const QString &zoneName);
    // The zone of an abbreviation ("EST", "HKT", "AEDT"); the local zone when it is unknown.
    static QTimeZone timeZoneWithAbbreviation(const QString &abbreviation);
    // The zone itself, or the local zone when it is invalid.
    static QTimeZone resolved(const QTimeZone &timeZone);
    // The zone's tz database name ("UTC" for an offset-only zone).
    static QString nameOfTimeZone(const QTimeZone &timeZone);

    ~QXCalendar();
    QXCalendar(const QXCalendar &) = delete;
    QXCalendar &operator=(const QXCalendar &) = delete;

    const QString &identifier() const { return m_identifier; }
    const QTimeZone &timeZone() const { return m_timeZone; }

    // The asked units of the instant in this calendar and zone; all Undefined for an invalid date.
    QXDateComponents components(quint64 units, const QDateTime &date) const;
    qint64 component(QXCalendarUnit unit, const QDateTime &date) const;

    // Midnight (or the first instant) of the date's day in this zone.
    QDateTime startOfDay(const QDateTime &date) const;
    // The start of the next day: 24 hours later on most days, 23 or 25 across a change.
    QDateTime startOfNextDay(const QDateTime &date) const;
    // The same wall time `days` calendar days later (earlier when negative).
    QDateTime dateByAddingDays(const QDateTime &date, int days) const;
    // Calendar days from the day of `from` to the day of `to`, in this zone.
    qint64 daysBetween(const QDateTime &from, const QDateTime &to) const;

private:
    QXCalendar(QString identifier, QTimeZone timeZone);
    std::unique_ptr<icu::Calendar> clonedAt(const QDateTime &date) const;

    QString m_identifier;
    QTimeZone m_timeZone;
    std::unique_ptr<icu::Calendar> m_prototype; // only cloned, never changed
};
