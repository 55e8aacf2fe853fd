#include "terminal/app/shell/QXForexBondYieldPanelStatusModel.h"
#include "terminal/app/shell/QXPanelStatusResponseModel.h"

#include "platform/json.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <limits>

namespace QXMarketStatusRecordsTest {

qx::Value jsonValue(QByteArrayView text) {
    return qx::parseJson(text).value_or(qx::Value());
}

// Milliseconds of a New York wall time.
double newYork(int year, int month, int day, int hour, int minute) {
    const QTimeZone zone("America/New_York");
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute), zone).toMSecsSinceEpoch());
}

TEST(QXForexBondYieldPanelStatusModel, WeeklyHoursAroundTheChangeHour) {
    ASSERT_TRUE(QTimeZone("America/New_York").isValid());
    // 2024-03-01 is a Friday, 03-02 a Saturday, 03-03 a Sunday, 03-04 a Monday.
    const struct {
        const char *name;
        double ms;
        qint64 forex;
        qint64 bond;
    } cases[] = {
        {"Friday 17:59", newYork(2024, 3, 1, 17, 59), 2, 2},
        {"Friday 18:00", newYork(2024, 3, 1, 18, 0), 0, 2},
        {"Friday 18:59", newYork(2024, 3, 1, 18, 59), 0, 2},
        {"Friday 19:00", newYork(2024, 3, 1, 19, 0), 0, 0},
        {"Saturday 00:00", newYork(2024, 3, 2, 0, 0), 0, 0},
        {"Saturday 12:00", newYork(2024, 3, 2, 12, 0), 0, 0},
        {"Saturday 23:59", newYork(2024, 3, 2, 23, 59), 0, 0},
        {"Sunday 16:59", newYork(2024, 3, 3, 16, 59), 0, 0},
        {"Sunday 17:00", newYork(2024, 3, 3, 17, 0), 2, 0},
        {"Sunday 17:59", newYork(2024, 3, 3, 17, 59), 2, 0},
        {"Sunday 18:00", newYork(2024, 3, 3, 18, 0), 2, 2},
        {"Monday 03:00", newYork(2024, 3, 4, 3, 0), 2, 2},
        {"Thursday 23:59", newYork(2024, 2, 29, 23, 59), 2, 2},
        {"not a time", std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QXForexBondYieldPanelStatusModel::tradingStatusAt(c.ms, "FOREX"), c.forex) << c.name;
        EXPECT_EQ(QXForexBondYieldPanelStatusModel::tradingStatusAt(c.ms, "BOND"), c.bond) << c.name;
    }
}

TEST(QXForexBondYieldPanelStatusModel, CompilingReportsLoopChangesAndFollowsDaylightSaving) {
    // Made on a trading Monday: the first compile turns canLoop on.
    QXForexBondYieldPanelStatusModel forex("FOREX", 9, newYork(2024, 3, 4, 10, 0));
    EXPECT_TRUE(forex.canLoop);
    EXPECT_EQ(forex.tradingStatus, 2);
    EXPECT_EQ(forex.marketChangeType, 128);
    EXPECT_EQ(forex.timeZone, "EST");
    EXPECT_EQ(forex.tradeChangeHour(), 17);
    QXForexBondYieldPanelStatusModel bond("BOND", 12, newYork(2024, 3, 2, 10, 0));
    EXPECT_FALSE(bond.canLoop);
    EXPECT_EQ(bond.marketChangeType, 512);
    EXPECT_EQ(bond.tradeChangeHour(), 18);
    EXPECT_EQ(bond.timeZoneName(), "America/New_York");

    // Spring forward (Sunday 2024-03-10 02:00) and fall back (Sunday 2024-11-03 02:00): the
    // abbreviation changes, trading and the result do not.
    QXForexBondYieldPanelStatusModel spring("FOREX", 9, newYork(2024, 3, 10, 1, 30));
    EXPECT_EQ(spring.timeZone, "EST");
    EXPECT_FALSE(spring.canLoop);
    EXPECT_FALSE(spring.compilePanelStatus(newYork(2024, 3, 10, 3, 30)));
    EXPECT_EQ(spring.timeZone, "EDT");
    EXPECT_EQ(spring.tradingStatus, 0);

    QXForexBondYieldPanelStatusModel fall("FOREX", 9, newYork(2024, 11, 3, 0, 30));
    EXPECT_EQ(fall.timeZone, "EDT");
    const double afterFallBack = newYork(2024, 11, 3, 0, 30) + 3 * 3600 * 1000.0; // 02:30 EST
    EXPECT_FALSE(fall.compilePanelStatus(afterFallBack));
    EXPECT_EQ(fall.timeZone, "EST");

    // Sunday 17:00 opens forex: a change; the same state again is none.
    EXPECT_TRUE(fall.compilePanelStatus(newYork(2024, 11, 3, 17, 0)));
    EXPECT_TRUE(fall.canLoop);
    EXPECT_FALSE(fall.compilePanelStatus(newYork(2024, 11, 3, 17, 1)));
    // A time that cannot be placed closes it.
    EXPECT_TRUE(fall.compilePanelStatus(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(fall.canLoop);

    QXForexBondYieldPanelStatusModel other("FUT", 9, newYork(2024, 3, 4, 10, 0));
    EXPECT_TRUE(other.name().isEmpty());
    EXPECT_FALSE(forex.name().isEmpty());
    other.tradingStatus = 3;
    EXPECT_TRUE(other.marketStatusText().isEmpty());
    EXPECT_FALSE(forex.marketStatusText().isEmpty());
}

TEST(QXForexBondYieldPanelStatusList, ReportsTheChangeBitsOfBothMarkets) {
    QXForexBondYieldPanelStatusList list(newYork(2024, 3, 3, 16, 0)); // Sunday, both closed
    EXPECT_EQ(list.compileAll(newYork(2024, 3, 3, 17, 30)), 128);     // forex opens
    EXPECT_EQ(list.compileAll(newYork(2024, 3, 3, 18, 30)), 512);     // then bond yield
    EXPECT_EQ(list.compileAll(newYork(2024, 3, 2, 12, 0)), 128 | 512);
    EXPECT_EQ(list.compileAll(newYork(2024, 3, 2, 13, 0)), 0);
    ASSERT_NE(list.statusOfKey("BOND_YIELD"), nullptr);
    EXPECT_EQ(list.statusOfKey("BOND_YIELD")->market, "BOND");
    EXPECT_EQ(list.statusOfKey("BOND"), nullptr);
}

TEST(QXPanelStatusResponseModel, ReadsAnswersWithAbsentNullAndNonFiniteValues) {
    const qx::Value answer = jsonValue(QByteArrayLiteral(R"({
        "ret": 0, "serverTime": 1709564400000.5, "market": "US", "unknown": [1, 2],
        "timeZone": "EST", "marketStatus": null,
        "indices": [{"timestamp": "1709564400000", "market": "US", "symbol": ".DJI", "name": "Dow",
                     "preClose": 38989.83, "latestPrice": null}, 7],
        "timeZoneUS": "EST", "marketStatusUS": "Trading", "tradingStatusUS": 2,
        "nextMarketStatusUS": {"tag": "Closed", "tradingStatus": 0, "beginTime": 1709586000000},
        "tradingStatusHK": 5, "nextMarketStatusHK": {"tradingStatus": 2, "beginTime": 1709586000000},
        "nextMarketStatusCN": {"tag": "", "beginTime": 0},
        "timeZoneUK": null, "nextMarketStatusUK": null
    })"));
    ASSERT_TRUE(answer.canConvert<qx::ValueMap>());
    qx::ValueMap map = answer.toMap();
    map.insert("tradingStatusCN", std::numeric_limits<double>::infinity());
    map.insert("tradingStatusAU", std::numeric_limits<double>::quiet_NaN());
    const auto model = QXPanelStatusResponseModel::fromValue(map);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->ret, std::optional<qint64>(0));
    EXPECT_EQ(model->market, "US");
    EXPECT_EQ(model->timeZone, "EST");
    EXPECT_TRUE(model->marketStatus.isEmpty());
    ASSERT_TRUE(model->indices);
    ASSERT_EQ(model->indices->size(), 1);
    EXPECT_EQ(model->indices->at(0).symbol, ".DJI");
    EXPECT_EQ(model->indices->at(0).preClose,
              std::optional<qx::Decimal>(qx::Decimal::fromString("38989.83")));
    EXPECT_FALSE(model->indices->at(0).latestPrice);

    EXPECT_EQ(model->US.tradingStatus, 2);
    EXPECT_EQ(model->US.marketStatus, "Trading");
    EXPECT_TRUE(QXNextMarketStatusIsPresent(model->US.nextMarketStatus.get()));
    EXPECT_EQ(model->HK.tradingStatus, 5);                                       // carried as it comes
    EXPECT_FALSE(QXNextMarketStatusIsPresent(model->HK.nextMarketStatus.get())); // no tag
    EXPECT_FALSE(QXNextMarketStatusIsPresent(model->CN.nextMarketStatus.get())); // begins at 0
    EXPECT_EQ(model->CN.tradingStatus, 0);                                       // non-finite
    EXPECT_EQ(model->AU.tradingStatus, 0);
    EXPECT_TRUE(model->UK.timeZone.isEmpty());
    EXPECT_FALSE(model->UK.nextMarketStatus);
    EXPECT_EQ(model->statusOfMarket("FOREX").tradingStatus, 0);

    const auto bare = QXPanelStatusResponseModel::fromValue(jsonValue(QByteArrayLiteral(R"({"ret": 3})")));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->indices); // absent, not empty
    EXPECT_EQ(bare->serverTime, 0);
    EXPECT_FALSE(QXPanelStatusResponseModel::fromValue(qx::Value(QStringLiteral("oops"))));
}

TEST(QXPanelStatusModel, OneMarketOfTheAllMarketsAnswer) {
    const auto model = QXPanelStatusModel::fromValue(jsonValue(QByteArrayLiteral(R"({
        "market": "HK", "timeZone": "HKT", "marketStatus": "Lunch break", "tradingStatus": 0,
        "nextMarketStatus": {"tag": "Trading", "tradingStatus": 2, "beginTime": 1709600000000},
        "indices": [{"symbol": "HSI", "preClose": 0, "latestPrice": 16500.5}]
    })")));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->marketChangeType, 4);
    EXPECT_EQ(model->indices.size(), 1);
    EXPECT_EQ(model->timeZoneName(), "Asia/Shanghai");
    EXPECT_TRUE(QXNextMarketStatusIsPresent(model->nextMarketStatus.get()));
    // Equal by value, the coming phase included.
    const auto again = QXPanelStatusModel::fromValue(jsonValue(QByteArrayLiteral(R"({
        "market": "HK", "timeZone": "HKT", "marketStatus": "Lunch break", "tradingStatus": 0,
        "nextMarketStatus": {"tag": "Trading", "tradingStatus": 2, "beginTime": 1709600000000},
        "indices": [{"symbol": "HSI", "preClose": 0, "latestPrice": 16500.5}]
    })")));
    EXPECT_TRUE(*model == *again);

    const struct {
        const char *market;
        quint64 secType;
        qint64 bit;
    } bits[] = {{"US", 0, 1},      {"CN", 0, 2},      {"HK", 0, 4},     {"UK", 0, 8},
                {"SI", 0, 16},     {"AU", 0, 32},     {"NZ", 0, 1024},  {"FOREX", 9, 128},
                {"BOND", 10, 256}, {"BOND", 12, 512}, {"FOREX", 10, 0}, {"VA", 0, 0}};
    for (const auto &c : bits)
        EXPECT_EQ(QXPanelStatusModel::marketChangeTypeOf(c.market, c.secType), c.bit)
            << c.market << c.secType;
    EXPECT_EQ(QXPanelStatusModel::withMarket("SI", 0).tradingStatus, 2);
    EXPECT_EQ(QXPanelStatusModel::withMarket("SI", 0).timeZoneName(), "Asia/Singapore");
}

} // namespace QXMarketStatusRecordsTest
