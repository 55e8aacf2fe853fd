#include "core/utilities/QXDateRange.h"
#include "core/utilities/QXDateUtil.h"

#include "core/utilities/QXCalendar.h"
#include "core/utilities/QXLanguageUtil.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

QDateTime utc(int h, int m, int s = 0, int ms = 0) {
    return QDateTime(QDate(2024, 5, 2), QTime(h, m, s, ms), QTimeZone::utc());
}

std::shared_ptr<QXDateRange> range(int fromHour, int fromMinute, int endHour, int endMinute) {
    return QXDateRange::rangeWithFromDate(utc(fromHour, fromMinute), utc(endHour, endMinute));
}

bool spans(const std::shared_ptr<QXDateRange> &r, int fromHour, int fromMinute, int endHour, int endMinute) {
    return r->fromDate() == utc(fromHour, fromMinute) && r->endDate() == utc(endHour, endMinute) &&
           r->intervalRange() ==
               QXIntervalRange{
                   static_cast<std::uint64_t>(utc(fromHour, fromMinute).toMSecsSinceEpoch()),
                   static_cast<std::uint64_t>(utc(fromHour, fromMinute).msecsTo(utc(endHour, endMinute)))};
}

// A subclass, as the completed-orders cache keeps one.
class QXTestOrderRange : public QXDateRange {
protected:
    std::shared_ptr<QXDateRange> newInstance() const override { return std::make_shared<QXTestOrderRange>(); }
};

} // namespace

TEST(QXDateUtil, ZonesOfMarkets) {
    EXPECT_EQ(QXDateUtil::zoneNameOfMarket("SI"), "Asia/Shanghai");
    EXPECT_EQ(QXDateUtil::zoneTypeOfMarket("SI"), QXMarketTimeZoneTypeSingapore);
    EXPECT_EQ(QXDateUtil::zoneNameOfMarket(QString()), "Asia/Shanghai");
    EXPECT_EQ(QXDateUtil::zoneTypeOfMarket(QString()), QXMarketTimeZoneTypeChina);
    EXPECT_EQ(QXDateUtil::zoneNameOfMarket("us"), "America/New_York");
    EXPECT_EQ(QXDateUtil::zoneNameOfMarket("UK"), "Europe/London");
    EXPECT_EQ(QXDateUtil::zoneNameOfMarket("AU"), "Australia/Sydney");
    EXPECT_EQ(QXDateUtil::zoneNameOfMarket("NZ"), "Pacific/Auckland");
    EXPECT_EQ(QXDateUtil::zoneTypeOfMarket("NZ"), QXMarketTimeZoneTypeNewZealand);
    EXPECT_EQ(QXDateUtil::zoneNameOfMarketSecType("HK", "FOREX"), "America/New_York");
    EXPECT_EQ(QXDateUtil::zoneNameOfMarketSecType("HK", "STK"), "Asia/Shanghai");
    // Every zone name is one the time-zone database knows.
    for (const char *market : {"US", "UK", "AU", "NZ", "HK"})
        EXPECT_TRUE(QTimeZone(QXDateUtil::zoneNameOfMarket(market).toUtf8()).isValid()) << market;
}

TEST(QXDateUtil, AbbreviationNamesAndRemainingTimes) {
    const QString nz = localizedString("desktop_comm_common_newzealand_time");
    EXPECT_EQ(QXDateUtil::zoneNameOfAbbreviation("NZDT"), nz + " NZDT");
    const QString beijing = localizedString("desktop_mac_common_com.iquarn.localized.beijingTimeNameKey");
    EXPECT_EQ(QXDateUtil::zoneNameOfAbbreviation("CST"), beijing);
    EXPECT_EQ(QXDateUtil::zoneNameOfAbbreviation(QString()), beijing);
    EXPECT_NE(QXDateUtil::zoneNameOfAbbreviation("EDT"), QXDateUtil::zoneNameOfAbbreviation("EST"));

    EXPECT_EQ(QXDateUtil::restOfTimestamp(90061000), "25:01:01");
    EXPECT_EQ(QXDateUtil::restOfTimestamp(0), "00:00:00");
    EXPECT_EQ(QXDateUtil::restOfTimestamp(59999.9), "00:00:59");
    EXPECT_TRUE(QXDateUtil::restOfTimestamp(-1).isNull());
    EXPECT_TRUE(QXDateUtil::restOfTimestamp(NAN).isNull());
}

TEST(QXDateRange, BuildsAtSecondOrMillisecondPrecision) {
    const auto fromDates = QXDateRange::rangeWithFromDate(utc(10, 0, 0, 900), utc(11, 0));
    EXPECT_EQ(fromDates->fromInterval(), static_cast<double>(utc(10, 0).toMSecsSinceEpoch()));
    EXPECT_EQ(fromDates->intervalRange().length, 3600000u);
    const auto fromMs = QXDateRange::rangeWithFromTimeInterval(utc(10, 0, 0, 900).toMSecsSinceEpoch() + 0.7,
                                                               utc(11, 0).toMSecsSinceEpoch());
    EXPECT_EQ(fromMs->intervalRange().location,
              static_cast<std::uint64_t>(utc(10, 0, 0, 900).toMSecsSinceEpoch()));
    EXPECT_EQ(fromMs->fromDate(), utc(10, 0, 0, 900));
    // A start after the end gives an empty range, never a wrapped one.
    EXPECT_EQ(QXDateRange::rangeWithFromDate(utc(11, 0), utc(10, 0))->intervalRange().length, 0u);
    EXPECT_EQ(QXDateRange::rangeWithFromTimeInterval(-5, 10)->intervalRange(), (QXIntervalRange{0, 10}));
}

TEST(QXDateRange, IntervalAlgebra) {
    const auto first = QXDateRange::rangeWithFromDate(utc(10, 0, 0, 900), utc(11, 0));
    const auto second = range(11, 0, 12, 0);
    EXPECT_TRUE(first->isIntersectionWith(*second)); // they touch
    EXPECT_FALSE(range(9, 0, 10, 0)->isIntersectionWith(*second));

    const auto a = range(10, 0, 11, 0);
    EXPECT_TRUE(a->isPartOf(*range(10, 0, 11, 0)));
    EXPECT_TRUE(a->isPartOf(*range(9, 0, 12, 0)));
    const auto earlier = QXDateRange::rangeWithFromTimeInterval(utc(10, 0).toMSecsSinceEpoch() - 1,
                                                                utc(11, 0).toMSecsSinceEpoch());
    EXPECT_FALSE(earlier->isPartOf(*a));

    const auto morning = range(9, 0, 10, 0);
    morning->unionWith(*range(11, 0, 12, 0));
    EXPECT_TRUE(spans(morning, 9, 0, 12, 0));

    const auto moved = range(10, 0, 11, 0);
    moved->updateFromDate(utc(9, 30));
    EXPECT_TRUE(spans(moved, 9, 30, 11, 0));
    moved->updateFromDate(utc(11, 0)); // not strictly before the end: ignored
    moved->updateEndDate(utc(9, 0));   // not after the start: ignored
    moved->updateFromDate(QDateTime());
    EXPECT_TRUE(spans(moved, 9, 30, 11, 0));
    moved->updateEndDate(utc(12, 15));
    EXPECT_TRUE(spans(moved, 9, 30, 12, 15));
}

TEST(QXDateRange, MergesIntoAList) {
    QList<std::shared_ptr<QXDateRange>> list{range(9, 0, 10, 0), range(12, 0, 13, 0), range(10, 30, 10, 45)};
    QXDateRange::mergeDateRange(list, range(10, 0, 11, 0));
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(spans(list[0], 12, 0, 13, 0));
    EXPECT_TRUE(spans(list[1], 9, 0, 11, 0));
    QXDateRange::mergeDateRange(list, nullptr);
    EXPECT_EQ(list.size(), 2);
}

TEST(QXDateRange, DynamicRangesFollowTheClock) {
    QXCalendar::setLocalTimeZoneForTesting(QTimeZone("Asia/Shanghai"));
    const QDateTime start(QDate(2024, 5, 9), QTime(15, 0, 0, 250), QTimeZone("Asia/Shanghai"));
    qx::ManualClock clock(start.toMSecsSinceEpoch());
    qx::ScopedClock scoped(clock);

    const auto week = QXDynamicDateRange::rangeWithLatestDay(7);
    EXPECT_TRUE(week->isDynamicRange());
    EXPECT_EQ(week->endDate(), start);
    EXPECT_EQ(week->fromDate(), QDateTime(QDate(2024, 5, 2), QTime(0, 0), QTimeZone("Asia/Shanghai")));
    EXPECT_EQ(week->endInterval() - week->fromInterval(), 604800000.0);
    EXPECT_EQ(week->endInterval(), static_cast<double>(start.toMSecsSinceEpoch() - 250));
    EXPECT_EQ(week->intervalRange().length, 604800000u);

    clock.advanceMs(3600000);
    EXPECT_EQ(week->endDate(), start.addSecs(3600));

    const auto copy = week->copy();
    EXPECT_TRUE(copy->isDynamicRange());
    EXPECT_EQ(std::dynamic_pointer_cast<QXDynamicDateRange>(copy)->latestTimeRange(), 604800000.0);
    const auto fromCopy = QXDateRange::rangeFrom(week.get());
    EXPECT_TRUE(fromCopy->isDynamicRange());

    const QXIntervalRange before = week->intervalRange();
    week->updateFromDate(start.addDays(-1)); // refused (and logged)
    week->unionWith(*range(1, 0, 2, 0));
    EXPECT_EQ(week->intervalRange(), before);

    // A fixed range in a list meets the dynamic one as it is now.
    EXPECT_TRUE(QXDateRange::rangeWithFromDate(start.addDays(-3), start.addDays(-2))->isPartOf(*week));
    QXCalendar::setLocalTimeZoneForTesting(QTimeZone());
}

TEST(QXDateRange, CopiesKeepTheClass) {
    const auto original = QXDateRange::rangeWithFromDate<QXTestOrderRange>(utc(10, 0, 0, 900), utc(11, 0));
    const auto copy = original->copy();
    EXPECT_NE(copy, original);
    EXPECT_TRUE(std::dynamic_pointer_cast<QXTestOrderRange>(copy));
    EXPECT_EQ(copy->intervalRange(), original->intervalRange());
    EXPECT_EQ(copy->fromDate(), utc(10, 0, 0, 900)); // the dates themselves are kept
    EXPECT_FALSE(QXDateRange::rangeFrom(nullptr));
    EXPECT_TRUE(std::dynamic_pointer_cast<QXTestOrderRange>(
        QXDateRange::rangeFrom<QXTestOrderRange>(original.get())));
}
