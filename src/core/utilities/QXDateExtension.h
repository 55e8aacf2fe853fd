// Dates of the terminal's markets: components in a zone, texts in the user's date style, day
// boundaries and comparisons, and the date texts of option expiries and order requests.
//
// A date is a QDateTime (an instant; an invalid one stands for no date). A zone is passed as a
// QTimeZone, a tz database name or an abbreviation; a missing or unknown zone means the local
// zone (QXCalendar::localTimeZone()). Formatting goes through the shared formatter cache
// (QXDateFormatter) and computing through the shared calendars (QXCalendar), so nothing is made
// twice; every function may run on any thread. "Now" is the wall time of qx::Clock::current().
#pragma once

#include "core/persistence/QXDateFormatPreference.h"
#include "core/utilities/QXCalendar.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

class QXDateExtension {
public:
    // --- Components ---

    // The units of the date in the default calendar of the zone.
    static QXDateComponents componentsWithUnitZoneName(const QDateTime &date, quint64 units,
                                                       const QString &zoneName);
    static QXDateComponents componentsWithUnitTimeZone(const QDateTime &date, quint64 units,
                                                       const QTimeZone &timeZone);
    // The same for a time stamp in seconds since 1970.
    static QXDateComponents componentsWithUnitIntervalZoneName(quint64 units, double interval,
                                                               const QString &zoneName);
    // The standard set of units.
    static QXDateComponents componentsWithZoneName(const QDateTime &date, const QString &zoneName);
    static QXDateComponents componentsWithTimeZone(const QDateTime &date, const QTimeZone &timeZone);
    static QXDateComponents componentsWithInterval(double interval, const QString &zoneName);
    static qint64 componentWithUnitZoneName(const QDateTime &date, QXCalendarUnit unit,
                                            const QString &zoneName);
    static qint64 componentWithUnitTimeZone(const QDateTime &date, QXCalendarUnit unit,
                                            const QTimeZone &timeZone);
    static QXDateComponents componentsFromCalendar(const QDateTime &date, const QXCalendar &calendar);
    static qint64 componentFromCalendar(const QDateTime &date, const QXCalendar &calendar,
                                        QXCalendarUnit unit);
    // The standard set in the local zone.
    static QXDateComponents components(const QDateTime &date);

#define QX_DATE_FIELD(name, unit)                                                                            \
    static qint64 name##WithZoneName(const QDateTime &date, const QString &zoneName) {                       \
        return componentWithUnitZoneName(date, unit, zoneName);                                              \
    }                                                                                                        \
    static qint64 name##WithTimeZone(const QDateTime &date, const QTimeZone &timeZone) {                     \
        return componentWithUnitTimeZone(date, unit, timeZone);                                              \
    }                                                                                                        \
    static qint64 name##FromCalendar(const QDateTime &date, const QXCalendar &calendar) {                    \
        return componentFromCalendar(date, calendar, unit);                                                  \
    }
    QX_DATE_FIELD(year, QXCalendarUnitYear)
    QX_DATE_FIELD(month, QXCalendarUnitMonth)
    QX_DATE_FIELD(day, QXCalendarUnitDay)
    QX_DATE_FIELD(hour, QXCalendarUnitHour)
    QX_DATE_FIELD(minute, QXCalendarUnitMinute)
    QX_DATE_FIELD(second, QXCalendarUnitSecond)
    QX_DATE_FIELD(weekday, QXCalendarUnitWeekday) // 1 is Sunday
#undef QX_DATE_FIELD

    // In the local zone.
    static qint64 year(const QDateTime &date) {
        return localField(date, QXCalendarUnitYear);
    }
    static qint64 month(const QDateTime &date) {
        return localField(date, QXCalendarUnitMonth);
    }
    static qint64 day(const QDateTime &date) {
        return localField(date, QXCalendarUnitDay);
    }
    static qint64 hour(const QDateTime &date) {
        return localField(date, QXCalendarUnitHour);
    }
    static qint64 minute(const QDateTime &date) {
        return localField(date, QXCalendarUnitMinute);
    }
    static qint64 second(const QDateTime &date) {
        return localField(date, QXCalendarUnitSecond);
    }
    static qint64 weekDay(const QDateTime &date) {
        return localField(date, QXCalendarUnitWeekday);
    }

    // --- Texts and parsing ---

    // The date written with the pattern in the zone; null for no date.
    static QString dateStringWithFormatterTimeZone(const QDateTime &date, const QString &pattern,
                                                   const QTimeZone &timeZone);
    static QString dateStringWithFormatterZoneName(const QDateTime &date, const QString &pattern,
                                                   const QString &zoneName);
    static QString dateStringWithFormatterTimeZoneAbbreviation(const QDateTime &date, const QString &pattern,
                                                               const QString &abbreviation);
    static QString dateStringWithFormatter(const QDateTime &date, const QString &pattern);
    // The date a text written with the pattern stands for in the zone; invalid when it does not
    // parse.
    static QDateTime dateFromStringFormateStringTimeZone(const QString &text, const QString &pattern,
                                                         const QTimeZone &timeZone);
    static QDateTime dateFromStringFormateStringZoneName(const QString &text, const QString &pattern,
                                                         const QString &zoneName);
    static QDateTime dateFromStringFormateStringTimeZoneAbbreviation(const QString &text,
                                                                     const QString &pattern,
                                                                     const QString &abbreviation);
    // A time stamp in seconds, or in milliseconds when above 1,000,000,000,000.
    static QDateTime qx_dateWithTimeIntervalSince1970(double interval);

    // Display formats in the user's date style (HHMM and HHMMSS whatever the style); the pattern
    // is asked at each call, so a change of style shows at once.
#define QX_DATE_DISPLAY(family, pattern)                                                                     \
    static QString family##Format(const QDateTime &date) {                                                   \
        return dateStringWithFormatter(date, pattern);                                                       \
    }                                                                                                        \
    static QString family##FormatWithZoneName(const QDateTime &date, const QString &zoneName) {              \
        return dateStringWithFormatterZoneName(date, pattern, zoneName);                                     \
    }                                                                                                        \
    static QString family##FormatWithAbbreviation(const QDateTime &date, const QString &abbreviation) {      \
        return dateStringWithFormatterTimeZoneAbbreviation(date, pattern, abbreviation);                     \
    }                                                                                                        \
    static QString family##FormatWithTimeZone(const QDateTime &date, const QTimeZone &timeZone) {            \
        return dateStringWithFormatterTimeZone(date, pattern, timeZone);                                     \
    }
    QX_DATE_DISPLAY(YYYYMMDD, QXDateFormatPreference::YYYYMMDD())
    QX_DATE_DISPLAY(YMDHMS, QXDateFormatPreference::YMDHMS())
    QX_DATE_DISPLAY(YMDHM, QXDateFormatPreference::YMDHM())
    QX_DATE_DISPLAY(YYYYMM, QXDateFormatPreference::YYYYMM())
    QX_DATE_DISPLAY(MMDD, QXDateFormatPreference::MMDD())
    QX_DATE_DISPLAY(MMDDHHMM, QXDateFormatPreference::MMDDHHMM())
    QX_DATE_DISPLAY(MMDDHHMMSS, QXDateFormatPreference::MMDDHHMMSS())
    QX_DATE_DISPLAY(HHMM, QStringLiteral("HH:mm"))
    QX_DATE_DISPLAY(HHMMSS, QStringLiteral("HH:mm:ss"))
#undef QX_DATE_DISPLAY

    // --- Day boundaries and comparisons ---

    // The start of the date's day in the local zone.
    static QDateTime localDayBegining(const QDateTime &date);
    // The last second of the date's day in the local zone: one second before the next day's start.
    static QDateTime localDayEnding(const QDateTime &date);
    // The start of the date's day, and of the day after, in the named zone.
    static QDateTime dayBeginingWithTimeZoneName(const QDateTime &date, const QString &zoneName);
    static QDateTime nextDayBeginingWithTimeZoneName(const QDateTime &date, const QString &zoneName);
    // Components holding (in day) the calendar days between the days of two time stamps in
    // seconds, in the named zone.
    static QXDateComponents componentsBetweenInterval(double from, double to, const QString &zoneName);
    // Calendar days from the date's day to the other's in the local zone (negative when earlier).
    static qint64 natureDaysToDate(const QDateTime &date, const QDateTime &other);
    static qint64 natureDaysToNow(const QDateTime &date);
    // Whether both dates fall in the same unit (day, month, week of year …) in the local zone.
    static bool sameTo(const QDateTime &date, const QDateTime &other, QXCalendarUnit unit);
    static bool sameDayTo(const QDateTime &date, const QDateTime &other);
    static bool isToday(const QDateTime &date);
    // "EDT" / "EST" for "America/New_York", "CDT" / "CST" for "America/Chicago" by the daylight
    // time in force at the date; null for other zones.
    static QString USDaylightSavingTimeAbbreviationWithZoneName(const QDateTime &date,
                                                                const QString &zoneName);
    static QString USDaylightSavingTimeAbbreviation(const QDateTime &date);
    // The interface language is simplified or traditional Chinese.
    static bool isChinese();

    // --- Market and request texts ---

    // "yyyyMMdd" in the market's zone: London for UK, Singapore for Singapore, Shanghai for Hong
    // Kong, else New York.
    static QString optionExpiryOfMarket(const QDateTime &date, const QString &market);
    static QString optionExpiryOfMarketInterval(const QString &market, double interval);
    // A "yyyyMMdd" expiry read in Shanghai for Hong Kong, else in New York, in milliseconds since
    // 1970; 0 when it does not parse.
    static double optionIntervalOfMarket(const QString &market, const QString &expiry);
    // "yyyyMMddHHmmss" in Shanghai; the flag changes nothing.
    static QString orderRequestDate(const QDateTime &date, bool flag = false);
    // Year, month and day written in the user's date style (unset: "yyyy/MM/dd").
    static QString YYYYMMDDFormatMonthDay(qint64 year, qint64 month, qint64 day);
    // The localised name of a month: 1 … 12, 13 is January again; 0 and less give January.
    static QString toMonth(qint64 month);
    // "20240105" or "2024-01-05" rewritten by YYYYMMDDFormatMonthDay(); other texts unchanged.
    static QString displayDateFormate(const QString &text);

private:
    static qint64 localField(const QDateTime &date, QXCalendarUnit unit);
};
