#include "core/utilities/QXDateExtension.h"

#include "core/persistence/QXPreference.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXDateFormatter.h"
#include "core/utilities/QXLanguageUtil.h"
#include "platform/clock.h"

#include <array>
#include <cmath>

namespace qx_date_extension_detail {

QDateTime now() {
    return qx::Clock::current().wallTime();
}

// Leading decimal digits of a text as an integer (0 without any), as integer reads of texts do.
qint64 leadingInteger(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 100000000000LL; ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    return negative ? -value : value;
}

} // namespace qx_date_extension_detail

// --- Components ---

QXDateComponents QXDateExtension::componentsWithUnitZoneName(const QDateTime &date, quint64 units,
                                                             const QString &zoneName) {
    return QXCalendar::defaultCalendarWithZoneName(zoneName)->components(units, date);
}

QXDateComponents QXDateExtension::componentsWithUnitTimeZone(const QDateTime &date, quint64 units,
                                                             const QTimeZone &timeZone) {
    return QXCalendar::defaultCalendarWithTimeZone(timeZone)->components(units, date);
}

QXDateComponents QXDateExtension::componentsWithUnitIntervalZoneName(quint64 units, double interval,
                                                                     const QString &zoneName) {
    const QDateTime date =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(interval * 1000.0), QTimeZone::utc());
    return componentsWithUnitZoneName(date, units, zoneName);
}

QXDateComponents QXDateExtension::componentsWithZoneName(const QDateTime &date, const QString &zoneName) {
    return componentsWithUnitZoneName(date, QXCalendarStandardUnits, zoneName);
}

QXDateComponents QXDateExtension::componentsWithTimeZone(const QDateTime &date, const QTimeZone &timeZone) {
    return componentsWithUnitTimeZone(date, QXCalendarStandardUnits, timeZone);
}

QXDateComponents QXDateExtension::componentsWithInterval(double interval, const QString &zoneName) {
    return componentsWithUnitIntervalZoneName(QXCalendarStandardUnits, interval, zoneName);
}

qint64 QXDateExtension::componentWithUnitZoneName(const QDateTime &date, QXCalendarUnit unit,
                                                  const QString &zoneName) {
    return QXCalendar::defaultCalendarWithZoneName(zoneName)->component(unit, date);
}

qint64 QXDateExtension::componentWithUnitTimeZone(const QDateTime &date, QXCalendarUnit unit,
                                                  const QTimeZone &timeZone) {
    return QXCalendar::defaultCalendarWithTimeZone(timeZone)->component(unit, date);
}

QXDateComponents QXDateExtension::componentsFromCalendar(const QDateTime &date, const QXCalendar &calendar) {
    return calendar.components(QXCalendarStandardUnits, date);
}

qint64 QXDateExtension::componentFromCalendar(const QDateTime &date, const QXCalendar &calendar,
                                              QXCalendarUnit unit) {
    return calendar.component(unit, date);
}

QXDateComponents QXDateExtension::components(const QDateTime &date) {
    return QXCalendar::defaultCalendar()->components(QXCalendarStandardUnits, date);
}

qint64 QXDateExtension::localField(const QDateTime &date, QXCalendarUnit unit) {
    return QXCalendar::defaultCalendar()->component(unit, date);
}

// --- Texts and parsing ---

QString QXDateExtension::dateStringWithFormatterTimeZone(const QDateTime &date, const QString &pattern,
                                                         const QTimeZone &timeZone) {
    if (!date.isValid()) return QString();
    return QXDateFormatter::dateFormatterWithTimeZone(timeZone, pattern)->stringFromDate(date);
}

QString QXDateExtension::dateStringWithFormatterZoneName(const QDateTime &date, const QString &pattern,
                                                         const QString &zoneName) {
    return dateStringWithFormatterTimeZone(date, pattern, QXCalendar::timeZoneWithName(zoneName));
}

QString QXDateExtension::dateStringWithFormatterTimeZoneAbbreviation(const QDateTime &date,
                                                                     const QString &pattern,
                                                                     const QString &abbreviation) {
    return dateStringWithFormatterTimeZone(date, pattern, QXCalendar::timeZoneWithAbbreviation(abbreviation));
}

QString QXDateExtension::dateStringWithFormatter(const QDateTime &date, const QString &pattern) {
    return dateStringWithFormatterTimeZone(date, pattern, QXCalendar::localTimeZone());
}

QDateTime QXDateExtension::dateFromStringFormateStringTimeZone(const QString &text, const QString &pattern,
                                                               const QTimeZone &timeZone) {
    return QXDateFormatter::dateFormatterWithTimeZone(timeZone, pattern)->dateFromString(text);
}

QDateTime QXDateExtension::dateFromStringFormateStringZoneName(const QString &text, const QString &pattern,
                                                               const QString &zoneName) {
    return dateFromStringFormateStringTimeZone(text, pattern, QXCalendar::timeZoneWithName(zoneName));
}

QDateTime QXDateExtension::dateFromStringFormateStringTimeZoneAbbreviation(const QString &text,
                                                                           const QString &pattern,
                                                                           const QString &abbreviation) {
    return dateFromStringFormateStringTimeZone(text, pattern,
                                               QXCalendar::timeZoneWithAbbreviation(abbreviation));
}

QDateTime QXDateExtension::qx_dateWithTimeIntervalSince1970(double interval) {
    if (!std::isfinite(interval)) return QDateTime();
    const double seconds = interval > 1000000000000.0 ? interval / 1000.0 : interval;
    const double ms = seconds * 1000.0;
    // Beyond what a date can hold there is no date.
    if (std::fabs(ms) > 8.64e18) return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(ms)), QTimeZone::utc());
}

// --- Day boundaries and comparisons ---

QDateTime QXDateExtension::localDayBegining(const QDateTime &date) {
    return QXCalendar::defaultCalendar()->startOfDay(date);
}

QDateTime QXDateExtension::localDayEnding(const QDateTime &date) {
    const QDateTime next = QXCalendar::defaultCalendar()->startOfNextDay(date);
    return next.isValid() ? next.addSecs(-1) : next;
}

QDateTime QXDateExtension::dayBeginingWithTimeZoneName(const QDateTime &date, const QString &zoneName) {
    return QXCalendar::defaultCalendarWithZoneName(zoneName)->startOfDay(date);
}

QDateTime QXDateExtension::nextDayBeginingWithTimeZoneName(const QDateTime &date, const QString &zoneName) {
    return QXCalendar::defaultCalendarWithZoneName(zoneName)->startOfNextDay(date);
}

QXDateComponents QXDateExtension::componentsBetweenInterval(double from, double to, const QString &zoneName) {
    QXDateComponents result;
    const QDateTime first = qx_dateWithTimeIntervalSince1970(from);
    const QDateTime second = qx_dateWithTimeIntervalSince1970(to);
    result.day = QXCalendar::defaultCalendarWithZoneName(zoneName)->daysBetween(first, second);
    return result;
}

qint64 QXDateExtension::natureDaysToDate(const QDateTime &date, const QDateTime &other) {
    return QXCalendar::defaultCalendar()->daysBetween(date, other);
}

qint64 QXDateExtension::natureDaysToNow(const QDateTime &date) {
    return natureDaysToDate(date, qx_date_extension_detail::now());
}

bool QXDateExtension::sameTo(const QDateTime &date, const QDateTime &other, QXCalendarUnit unit) {
    if (!date.isValid() || !other.isValid()) return false;
    quint64 units = QXCalendarUnitEra | QXCalendarUnitYear;
    switch (unit) {
    case QXCalendarUnitEra:
        units = QXCalendarUnitEra;
        break;
    case QXCalendarUnitYear:
        break;
    case QXCalendarUnitQuarter:
        units |= QXCalendarUnitQuarter;
        break;
    case QXCalendarUnitMonth:
        units |= QXCalendarUnitMonth;
        break;
    case QXCalendarUnitWeekOfYear:
    case QXCalendarUnitWeekOfMonth:
    case QXCalendarUnitYearForWeekOfYear:
        units = QXCalendarUnitEra | QXCalendarUnitYearForWeekOfYear | QXCalendarUnitWeekOfYear;
        break;
    case QXCalendarUnitSecond:
        units |= QXCalendarUnitSecond;
        [[fallthrough]];
    case QXCalendarUnitMinute:
        units |= QXCalendarUnitMinute;
        [[fallthrough]];
    case QXCalendarUnitHour:
        units |= QXCalendarUnitHour;
        [[fallthrough]];
    case QXCalendarUnitDay:
    case QXCalendarUnitWeekday:
    case QXCalendarUnitWeekdayOrdinal:
        units |= QXCalendarUnitMonth | QXCalendarUnitDay;
        break;
    }
    const auto calendar = QXCalendar::defaultCalendar();
    const QXDateComponents a = calendar->components(units, date);
    const QXDateComponents b = calendar->components(units, other);
    return a.era == b.era && a.year == b.year && a.quarter == b.quarter && a.month == b.month &&
           a.day == b.day && a.hour == b.hour && a.minute == b.minute && a.second == b.second &&
           a.yearForWeekOfYear == b.yearForWeekOfYear && a.weekOfYear == b.weekOfYear;
}

bool QXDateExtension::sameDayTo(const QDateTime &date, const QDateTime &other) {
    return sameTo(date, other, QXCalendarUnitDay);
}

bool QXDateExtension::isToday(const QDateTime &date) {
    return sameDayTo(date, qx_date_extension_detail::now());
}

QString QXDateExtension::USDaylightSavingTimeAbbreviationWithZoneName(const QDateTime &date,
                                                                      const QString &zoneName) {
    const bool chicago = zoneName == QLatin1String("America/Chicago");
    const bool newYork = zoneName == QLatin1String("America/New_York");
    if (!chicago && !newYork) return QString();
    const bool daylight = QTimeZone(zoneName.toUtf8()).isDaylightTime(date);
    if (chicago) return daylight ? QStringLiteral("CDT") : QStringLiteral("CST");
    return daylight ? QStringLiteral("EDT") : QStringLiteral("EST");
}

QString QXDateExtension::USDaylightSavingTimeAbbreviation(const QDateTime &date) {
    return USDaylightSavingTimeAbbreviationWithZoneName(
        date, QXCalendar::nameOfTimeZone(QXCalendar::localTimeZone()));
}

bool QXDateExtension::isChinese() {
    const QXLanguageType language = QXLanguageUtil::currentAPPLanguageType();
    return language == QXLanguageTypeSimplifiedChinese || language == QXLanguageTypeTraditionalChinese;
}

// --- Market and request texts ---

QString QXDateExtension::optionExpiryOfMarket(const QDateTime &date, const QString &market) {
    QString zone = QStringLiteral("America/New_York");
    if (QXCodePredicates::isUKMarketType(market))
        zone = QStringLiteral("Europe/London");
    else if (QXCodePredicates::isSingaporeMarketType(market))
        zone = QStringLiteral("Asia/Singapore");
    else if (QXCodePredicates::isHKMarketType(market))
        zone = QStringLiteral("Asia/Shanghai");
    return dateStringWithFormatterZoneName(date, QStringLiteral("yyyyMMdd"), zone);
}

QString QXDateExtension::optionExpiryOfMarketInterval(const QString &market, double interval) {
    return optionExpiryOfMarket(qx_dateWithTimeIntervalSince1970(interval), market);
}

double QXDateExtension::optionIntervalOfMarket(const QString &market, const QString &expiry) {
    const QString zone = QXCodePredicates::isHKMarketType(market) ? QStringLiteral("Asia/Shanghai")
                                                                  : QStringLiteral("America/New_York");
    const QDateTime date = dateFromStringFormateStringZoneName(expiry, QStringLiteral("yyyyMMdd"), zone);
    return date.isValid() ? static_cast<double>(date.toMSecsSinceEpoch()) : 0.0;
}

QString QXDateExtension::orderRequestDate(const QDateTime &date, bool flag) {
    Q_UNUSED(flag);
    return dateStringWithFormatterZoneName(date, QStringLiteral("yyyyMMddHHmmss"),
                                           QStringLiteral("Asia/Shanghai"));
}

QString QXDateExtension::YYYYMMDDFormatMonthDay(qint64 year, qint64 month, qint64 day) {
    const QString style = QXPreference::shared().dateFormat();
    const auto number = [](qint64 value, int width) {
        QString digits = QString::number(value < 0 ? -value : value)
                             .rightJustified(width - (value < 0 ? 1 : 0), QLatin1Char('0'));
        return value < 0 ? QLatin1Char('-') + digits : digits;
    };
    if (style == QLatin1String("MMM dd, yyyy"))
        return toMonth(month) + QLatin1Char(' ') + number(day, 2) + QStringLiteral(", ") + number(year, 4);
    if (style == QLatin1String("dd/MM/yyyy"))
        return number(day, 2) + QLatin1Char('/') + number(month, 2) + QLatin1Char('/') + number(year, 4);
    return number(year, 4) + QLatin1Char('/') + number(month, 2) + QLatin1Char('/') + number(day, 2);
}

QString QXDateExtension::toMonth(qint64 month) {
    static const std::array<const char *, 12> keys{
        "desktop_mac_common_com.iquarn.preference.month.JanNameKey",
        "desktop_mac_common_com.iquarn.preference.month.FebNameKey",
        "desktop_mac_common_com.iquarn.preference.month.MarNameKey",
        "desktop_mac_common_com.iquarn.preference.month.AprNameKey",
        "desktop_mac_common_com.iquarn.preference.month.MayNameKey",
        "desktop_mac_common_com.iquarn.preference.month.JunNameKey",
        "desktop_mac_common_com.iquarn.preference.month.JulNameKey",
        "desktop_mac_common_com.iquarn.preference.month.AugNameKey",
        "desktop_mac_common_com.iquarn.preference.month.SepNameKey",
        "desktop_mac_common_com.iquarn.preference.month.OctNameKey",
        "desktop_mac_common_com.iquarn.preference.month.NovNameKey",
        "desktop_mac_common_com.iquarn.preference.month.DecNameKey",
    };
    const std::size_t index = month >= 1 ? static_cast<std::size_t>((month - 1) % 12) : 0;
    return localizedString(QString::fromLatin1(keys[index]));
}

QString QXDateExtension::displayDateFormate(const QString &text) {
    QString compact = text;
    if (text.size() == 10) {
        compact.remove(QLatin1Char('-'));
        if (compact.size() != 8) return text;
    } else if (text.size() != 8) {
        return text;
    }
    using qx_date_extension_detail::leadingInteger;
    const QStringView view(compact);
    return YYYYMMDDFormatMonthDay(leadingInteger(view.mid(0, 4)), leadingInteger(view.mid(4, 2)),
                                  leadingInteger(view.mid(6, 2)));
}
