#include "core/utilities/QXDateExtension.h"

#include "core/persistence/QXPreference.h"
#include "core/utilities/QXCalendar.h"
#include "core/utilities/QXDateFormatter.h"
#include "core/utilities/QXLanguageUtil.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

QDateTime at(const char *zone, int y, int m, int d, int h, int min, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone(zone));
}

QString wall(const QDateTime &date, const char *zone) {
    return date.toTimeZone(QTimeZone(zone)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A chosen local zone, date style and language for one test; restored afterwards.
class QXDateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_style = QXPreference::shared().dateFormat();
        m_language = QXLanguageUtil::currentAPPLanguageType();
        QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    }
    void TearDown() override {
        QXCalendar::setLocalTimeZoneForTesting(QTimeZone());
        QXPreference::shared().setDateFormat(m_style);
        QXLanguageUtil::resetAPPLanguageTypeForTesting(m_language);
    }
    void setLocal(const char *zone) { QXCalendar::setLocalTimeZoneForTesting(QTimeZone(zone)); }

private:
    QString m_style;
    QXLanguageType m_language = QXLanguageTypeEnglish;
};

} // namespace

TEST_F(QXDateTest, DayBoundariesAcrossDaylightSavingChanges) {
    struct Case {
        const char *zone;
        QDate day;
        int hours; // length of that day
    };
    const Case cases[] = {
        {"America/New_York", QDate(2024, 3, 10), 23}, {"America/New_York", QDate(2024, 11, 3), 25},
        {"Europe/London", QDate(2024, 3, 31), 23},    {"Europe/London", QDate(2024, 10, 27), 25},
        {"Australia/Sydney", QDate(2024, 4, 7), 25},  {"Australia/Sydney", QDate(2024, 10, 6), 23},
        {"Pacific/Auckland", QDate(2024, 4, 7), 25},  {"Pacific/Auckland", QDate(2024, 9, 29), 23},
        {"Asia/Shanghai", QDate(2024, 3, 10), 24},
    };
    for (const Case &c : cases) {
        const QDateTime noon(c.day, QTime(12, 0), QTimeZone(c.zone));
        const QDateTime start = QXDateExtension::dayBeginingWithTimeZoneName(noon, c.zone);
        const QDateTime next = QXDateExtension::nextDayBeginingWithTimeZoneName(noon, c.zone);
        EXPECT_EQ(wall(start, c.zone), c.day.toString(Qt::ISODate) + " 00:00:00") << c.zone;
        EXPECT_EQ(wall(next, c.zone), c.day.addDays(1).toString(Qt::ISODate) + " 00:00:00") << c.zone;
        EXPECT_EQ(start.secsTo(next), c.hours * 3600) << c.zone << " " << c.day.toString().toStdString();

        setLocal(c.zone);
        const QDateTime late(c.day, QTime(23, 30), QTimeZone(c.zone));
        EXPECT_EQ(QXDateExtension::localDayBegining(late), start);
        EXPECT_EQ(wall(QXDateExtension::localDayEnding(late), c.zone),
                  c.day.toString(Qt::ISODate) + " 23:59:59")
            << c.zone;
        // From the hour after midnight of the day before, one calendar day whatever the hours.
        const QDateTime dayBefore(c.day.addDays(-1), QTime(1, 0), QTimeZone(c.zone));
        EXPECT_EQ(QXDateExtension::natureDaysToDate(dayBefore, late), 1);
        EXPECT_TRUE(QXDateExtension::sameDayTo(start, late));
        EXPECT_FALSE(QXDateExtension::sameDayTo(start, next));
    }
}

TEST_F(QXDateTest, CalendarDaysBetweenDates) {
    setLocal("America/New_York");
    const QDateTime evening = at("America/New_York", 2024, 3, 9, 23, 59);
    EXPECT_EQ(QXDateExtension::natureDaysToDate(evening, at("America/New_York", 2024, 3, 10, 0, 1)), 1);
    EXPECT_EQ(QXDateExtension::natureDaysToDate(evening, evening), 0);
    EXPECT_EQ(QXDateExtension::natureDaysToDate(evening, at("America/New_York", 2024, 3, 8, 23, 59)), -1);
    EXPECT_EQ(QXDateExtension::natureDaysToDate(evening, QDateTime()), 0);

    // Seconds since 1970, counted in Auckland across the April change.
    const double from = at("Pacific/Auckland", 2024, 4, 6, 23, 0).toSecsSinceEpoch();
    const double to = at("Pacific/Auckland", 2024, 4, 8, 0, 30).toSecsSinceEpoch();
    EXPECT_EQ(QXDateExtension::componentsBetweenInterval(from, to, "Pacific/Auckland").day, 2);
    EXPECT_EQ(QXDateExtension::componentsBetweenInterval(from, to, "UTC").day, 1);

    qx::ManualClock clock(at("America/New_York", 2024, 5, 1, 12, 0).toMSecsSinceEpoch());
    qx::ScopedClock scoped(clock);
    EXPECT_TRUE(QXDateExtension::isToday(at("America/New_York", 2024, 5, 1, 0, 0)));
    EXPECT_FALSE(QXDateExtension::isToday(at("America/New_York", 2024, 4, 30, 23, 59)));
    EXPECT_EQ(QXDateExtension::natureDaysToNow(at("America/New_York", 2024, 4, 28, 18, 0)), 3);
    EXPECT_TRUE(QXDateExtension::sameTo(at("America/New_York", 2024, 5, 1, 0, 0),
                                        at("America/New_York", 2024, 5, 31, 0, 0), QXCalendarUnitMonth));
    EXPECT_FALSE(QXDateExtension::sameTo(at("America/New_York", 2024, 5, 1, 0, 0),
                                         at("America/New_York", 2023, 5, 1, 0, 0), QXCalendarUnitMonth));
}

TEST_F(QXDateTest, ComponentsInAZone) {
    // 2024-03-10 07:30 UTC: 03:30 EDT in New York (just after the change), 18:30 AEDT in Sydney.
    const QDateTime instant(QDate(2024, 3, 10), QTime(7, 30), QTimeZone::utc());
    const QXDateComponents ny = QXDateExtension::componentsWithZoneName(instant, "America/New_York");
    EXPECT_EQ(ny.year, 2024);
    EXPECT_EQ(ny.month, 3);
    EXPECT_EQ(ny.day, 10);
    EXPECT_EQ(ny.hour, 3);
    EXPECT_EQ(ny.minute, 30);
    EXPECT_EQ(ny.weekday, 1); // Sunday
    EXPECT_EQ(ny.quarter, 1);
    EXPECT_EQ(ny.weekdayOrdinal, 2);
    EXPECT_EQ(ny.era, QXDateComponents::Undefined);
    EXPECT_EQ(QXDateExtension::hourWithZoneName(instant, "Australia/Sydney"), 18);
    EXPECT_EQ(QXDateExtension::dayWithTimeZone(instant, QTimeZone("Pacific/Auckland")), 10);
    EXPECT_EQ(QXDateExtension::componentsWithInterval(instant.toSecsSinceEpoch(), "Europe/London").hour, 7);
    EXPECT_EQ(
        QXDateExtension::componentsWithUnitZoneName(instant, QXCalendarUnitMonth, "Asia/Shanghai").month, 3);
    setLocal("Asia/Tokyo");
    EXPECT_EQ(QXDateExtension::hour(instant), 16);
    EXPECT_EQ(QXDateExtension::weekDay(instant), 1);
    // An unknown zone name means the local zone.
    EXPECT_EQ(QXDateExtension::hourWithZoneName(instant, "Mars/Olympus"), 16);
    EXPECT_EQ(QXDateExtension::components(QDateTime()).year, QXDateComponents::Undefined);
}

TEST_F(QXDateTest, CalendarsAndFormattersAreCachedPerKey) {
    const auto a = QXCalendar::defaultCalendarWithZoneName("Europe/London");
    EXPECT_EQ(
        a, QXCalendar::calendarWithIdentifier(QXCalendar::gregorianIdentifier(), QTimeZone("Europe/London")));
    EXPECT_NE(a, QXCalendar::defaultCalendarWithZoneName("Asia/Singapore"));

    const auto ny = QXDateFormatter::dateFormatterWithZoneName("America/New_York", "HH:mm");
    const auto sh = QXDateFormatter::dateFormatterWithZoneName("Asia/Shanghai", "HH:mm");
    const int made = QXDateFormatterCache::shared().count();
    EXPECT_EQ(ny, QXDateFormatter::dateFormatterWithZoneName("America/New_York", "HH:mm"));
    EXPECT_EQ(ny, QXDateFormatter::dateFormatterWithAbbreviation("EST", "HH:mm"));
    EXPECT_EQ(QXDateFormatterCache::shared().count(), made);
    const QDateTime instant(QDate(2024, 1, 15), QTime(14, 5), QTimeZone::utc());
    EXPECT_EQ(ny->stringFromDate(instant), "09:05");
    EXPECT_EQ(sh->stringFromDate(instant), "22:05");

    // Many threads asking for one new key get one formatter.
    std::vector<std::thread> threads;
    std::vector<const QXDateFormatter *> seen(8);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i, &seen] {
            seen[i] = QXDateFormatter::dateFormatterWithZoneName("Pacific/Auckland", "yyyy HH").get();
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(std::set<const QXDateFormatter *>(seen.begin(), seen.end()).size(), 1u);
}

TEST_F(QXDateTest, FormatsAndParsesPatterns) {
    const QDateTime instant(QDate(2024, 1, 5), QTime(14, 5, 9), QTimeZone::utc());
    EXPECT_EQ(
        QXDateExtension::dateStringWithFormatterZoneName(instant, "MMM dd, yyyy HH:mm", "Europe/London"),
        "Jan 05, 2024 14:05");
    EXPECT_EQ(
        QXDateExtension::dateStringWithFormatterTimeZoneAbbreviation(instant, "yyyy/MM/dd HH:mm", "AEDT"),
        "2024/01/06 01:05");
    EXPECT_TRUE(QXDateExtension::dateStringWithFormatter(QDateTime(), "yyyy").isNull());

    const QDateTime parsed = QXDateExtension::dateFromStringFormateStringZoneName(
        "20240310 02:30", "yyyyMMdd HH:mm", "Europe/London");
    EXPECT_EQ(parsed, QDateTime(QDate(2024, 3, 10), QTime(2, 30), QTimeZone::utc()));
    EXPECT_FALSE(
        QXDateExtension::dateFromStringFormateStringZoneName("2024031", "yyyyMMdd", "UTC").isValid());
    EXPECT_FALSE(
        QXDateExtension::dateFromStringFormateStringZoneName("20240310x", "yyyyMMdd", "UTC").isValid());
    EXPECT_FALSE(
        QXDateExtension::dateFromStringFormateStringZoneName("20241340", "yyyyMMdd", "UTC").isValid());
    EXPECT_FALSE(QXDateExtension::dateFromStringFormateStringZoneName("", "yyyyMMdd", "UTC").isValid());

    // Display families agree across the four ways of naming a zone, minutes without seconds.
    QXPreference::shared().setDateFormat(QStringLiteral("yyyy/MM/dd"));
    setLocal("America/New_York");
    const QString expected = QXDateExtension::YMDHMFormatWithTimeZone(instant, QTimeZone("America/New_York"));
    EXPECT_EQ(expected, "2024/01/05 09:05");
    EXPECT_EQ(QXDateExtension::YMDHMFormat(instant), expected);
    EXPECT_EQ(QXDateExtension::YMDHMFormatWithZoneName(instant, "America/New_York"), expected);
    EXPECT_EQ(QXDateExtension::YMDHMFormatWithAbbreviation(instant, "EST"), expected);
    QXPreference::shared().setDateFormat(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(QXDateExtension::YMDHMSFormat(instant), "05/01/2024 09:05:09");
    EXPECT_EQ(QXDateExtension::HHMMFormat(instant), "09:05");
    QXPreference::shared().setDateFormat(QString());
    EXPECT_EQ(QXDateExtension::YYYYMMDDFormat(instant), "Jan 05, 2024"); // English default style
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeSimplifiedChinese);
    EXPECT_EQ(QXDateExtension::YYYYMMDDFormat(instant), "2024/01/05");
}

TEST_F(QXDateTest, FormattersSpeakSimplifiedChineseForBothChineseLanguages) {
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeTraditionalChinese);
    const auto formatter = QXDateFormatter::dateFormatterWithZoneName("Asia/Hong_Kong", "MMM d HH:mm 'tc'");
    EXPECT_EQ(formatter->localeName(), "zh_Hans");
    EXPECT_EQ(formatter->stringFromDate(QDateTime(QDate(2024, 2, 3), QTime(1, 2), QTimeZone::utc())),
              QString::fromUtf8("2月 3 09:02 tc"));
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    EXPECT_EQ(QXDateFormatter::dateFormatterWithZoneName("Asia/Hong_Kong", "MMM 'en'")->localeName(),
              "en_US");
}

TEST_F(QXDateTest, TimeStampsInSecondsOrMilliseconds) {
    const QDateTime seconds = QXDateExtension::qx_dateWithTimeIntervalSince1970(1700000000);
    EXPECT_EQ(seconds, QXDateExtension::qx_dateWithTimeIntervalSince1970(1700000000000.0));
    EXPECT_EQ(seconds.toMSecsSinceEpoch(), 1700000000000);
    // Exactly 10^12 is read as seconds.
    EXPECT_EQ(QXDateExtension::qx_dateWithTimeIntervalSince1970(1000000000000.0).toSecsSinceEpoch(),
              1000000000000LL);
    EXPECT_FALSE(QXDateExtension::qx_dateWithTimeIntervalSince1970(NAN).isValid());
}

TEST_F(QXDateTest, MarketAndRequestTexts) {
    // 23:30 in New York is already the next day in Hong Kong.
    const QDateTime lateNy = at("America/New_York", 2024, 3, 11, 23, 30);
    EXPECT_EQ(QXDateExtension::optionExpiryOfMarket(lateNy, "HK"), "20240312");
    EXPECT_EQ(QXDateExtension::optionExpiryOfMarket(lateNy, "US"), "20240311");
    EXPECT_EQ(QXDateExtension::optionExpiryOfMarket(lateNy, "uk"), "20240312");
    EXPECT_EQ(QXDateExtension::optionExpiryOfMarketInterval("SG", lateNy.toMSecsSinceEpoch()), "20240312");

    EXPECT_EQ(QXDateExtension::optionIntervalOfMarket("US", "20240311"),
              static_cast<double>(at("America/New_York", 2024, 3, 11, 0, 0).toMSecsSinceEpoch()));
    EXPECT_EQ(QXDateExtension::optionIntervalOfMarket("HK", "20240311"),
              static_cast<double>(at("Asia/Shanghai", 2024, 3, 11, 0, 0).toMSecsSinceEpoch()));
    EXPECT_EQ(QXDateExtension::optionIntervalOfMarket("HK", "2024-03-11"), 0.0);
    EXPECT_EQ(QXDateExtension::orderRequestDate(lateNy, true), "20240312113000");

    EXPECT_EQ(QXDateExtension::USDaylightSavingTimeAbbreviationWithZoneName(lateNy, "America/New_York"),
              "EDT");
    EXPECT_EQ(QXDateExtension::USDaylightSavingTimeAbbreviationWithZoneName(
                  at("America/New_York", 2024, 3, 9, 12, 0), "America/New_York"),
              "EST");
    EXPECT_EQ(QXDateExtension::USDaylightSavingTimeAbbreviationWithZoneName(lateNy, "America/Chicago"),
              "CDT");
    EXPECT_TRUE(
        QXDateExtension::USDaylightSavingTimeAbbreviationWithZoneName(lateNy, "Europe/London").isNull());
}

TEST_F(QXDateTest, DatesInTheUsersStyle) {
    QXPreference::shared().setDateFormat(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(QXDateExtension::YYYYMMDDFormatMonthDay(2024, 1, 5), "05/01/2024");
    QXPreference::shared().setDateFormat(QString());
    EXPECT_EQ(QXDateExtension::YYYYMMDDFormatMonthDay(2024, 1, 5), "2024/01/05");
    QXPreference::shared().setDateFormat(QStringLiteral("MMM dd, yyyy"));
    EXPECT_EQ(QXDateExtension::YYYYMMDDFormatMonthDay(2024, 1, 5), QXDateExtension::toMonth(1) + " 05, 2024");

    EXPECT_EQ(QXDateExtension::toMonth(0), QXDateExtension::toMonth(1));
    EXPECT_EQ(QXDateExtension::toMonth(13), QXDateExtension::toMonth(1));
    EXPECT_EQ(QXDateExtension::toMonth(-4), QXDateExtension::toMonth(1));
    EXPECT_NE(QXDateExtension::toMonth(2), QXDateExtension::toMonth(1));
    EXPECT_EQ(QXDateExtension::toMonth(1), "Jan");

    QXPreference::shared().setDateFormat(QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(QXDateExtension::displayDateFormate("20240105"), "2024/01/05");
    EXPECT_EQ(QXDateExtension::displayDateFormate("2024-01-05"), "2024/01/05");
    EXPECT_EQ(QXDateExtension::displayDateFormate("2024/01/05"), "2024/01/05"); // no dashes: unchanged
    EXPECT_EQ(QXDateExtension::displayDateFormate("202401"), "202401");
    QXPreference::shared().setDateFormat(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(QXDateExtension::displayDateFormate("2024-01-05"), "05/01/2024");
}
