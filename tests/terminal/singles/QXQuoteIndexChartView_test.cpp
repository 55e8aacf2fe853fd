// Indicator sub-charts kept in step: the range a sub-chart follows, the decision order of a
// reported crosshair (no owner, not finite, own chart, same page, other page with or without a
// matching bar), hiding, and the mini indicator chart handing reports to its owner.
#include "terminal/chart/mini/QXMiniIndexChartView.h"
#include "terminal/chart/quote_views/QXQuoteIndexChartView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace singles_index_chart_test {

struct FakeOwner final : QXQuoteIndexChartViewOwner {
    std::optional<QString> key = QStringLiteral("page-1");
    qint64 ownPeriod = 1440;
    QList<std::pair<std::optional<double>, double>> lookups;
    int lastBarTips = 0;
    std::optional<QString> chartKey() const override { return key; }
    qint64 period() const override { return ownPeriod; }
    qint64 barIndex(std::optional<double> time, double hint) const override {
        const_cast<FakeOwner *>(this)->lookups.append({time, hint});
        if (!time) return -1;
        return static_cast<qint64>(*time / 100);
    }
    void updateTipForLastBar() override { ++lastBarTips; }
};

class QXQuoteIndexChartFollowing : public ::testing::Test {
protected:
    void SetUp() override {
        view.viewController = owner;
        view.candleTimestamps = QList<double>{100, 200, 300, 400};
        view.followXAxisRange(0, 10, 2);
    }
    std::shared_ptr<FakeOwner> owner = std::make_shared<FakeOwner>();
    QXQuoteIndexChartView view;
    QObject otherChart;
};

TEST_F(QXQuoteIndexChartFollowing, Range) {
    const struct {
        double start, end, scale;
        double expStart, expEnd, expScale;
    } rows[] = {
        {2, 8, 3, 2, 8, 3},
        {5, 0, 4, 0, 10, 4}, // end not above 0: range kept, scale taken
        {6, 6, 0, 0, 10, 2}, // start not below end; scale 0 ignored
        {7, 3, -1, 0, 10, 2},
    };
    for (const auto &r : rows) {
        view.followXAxisRange(0, 10, 2);
        view.followXAxisRange(r.start, r.end, r.scale);
        EXPECT_EQ(view.chartView()->xAxisStartValue, r.expStart);
        EXPECT_EQ(view.chartView()->xAxisEndValue, r.expEnd);
        EXPECT_EQ(view.chartView()->candleScaleFactor, r.expScale);
        EXPECT_TRUE(view.chartView()->isManualRange);
    }
    EXPECT_EQ(view.volumeAxisUpdates, 5 + 2 * 4 - 4);
}

TEST_F(QXQuoteIndexChartFollowing, CrosshairsThatChangeNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    view.followCrosshair(view.chartView(), owner->key, 1440, {}, 200, 3.5, 0); // own chart
    view.followCrosshair(&otherChart, owner->key, 1440, {}, 200, std::nan(""), 0);
    view.followCrosshair(&otherChart, owner->key, 1440, {}, 200, inf, 0);
    QXQuoteIndexChartView orphan;
    orphan.followCrosshair(&otherChart, owner->key, 1440, {}, 200, 3.5, 0);
    EXPECT_EQ(view.selectedTimestamp, 0);
    EXPECT_FALSE(view.crosshairSelectedXIndex);
    EXPECT_FALSE(view.chartView()->crosshair->visible);
    EXPECT_FALSE(orphan.crosshairSelectedXIndex);
}

TEST_F(QXQuoteIndexChartFollowing, SamePageFollowsTheXWithoutLookup) {
    view.followCrosshair(&otherChart, owner->key, 5, {}, 250, 3.7, 0);
    EXPECT_TRUE(view.chartView()->crosshair->visible);
    EXPECT_EQ(view.chartView()->crosshair->x, 3.7);
    EXPECT_EQ(view.crosshairSelectedXIndex, 3);
    EXPECT_EQ(view.selectedTimestamp, 250);
    view.followCrosshair(&otherChart, owner->key, 5, {}, 250, 12, 0); // outside the range
    EXPECT_FALSE(view.chartView()->crosshair->visible);
    EXPECT_TRUE(owner->lookups.isEmpty());

    owner->key.reset(); // both without a key are the same page too
    view.followCrosshair(&otherChart, std::nullopt, 5, {}, 250, -2.9, 0);
    EXPECT_EQ(view.crosshairSelectedXIndex, -2); // truncated toward zero
    EXPECT_TRUE(owner->lookups.isEmpty());
}

TEST_F(QXQuoteIndexChartFollowing, OtherPageLooksUpThisChartsBar) {
    view.followCrosshair(&otherChart, QStringLiteral("page-2"), 1, {}, 250, 7.2, 0);
    ASSERT_EQ(owner->lookups.size(), 1);
    EXPECT_EQ(owner->lookups[0], (std::pair<std::optional<double>, double>{200, 7.2}));
    EXPECT_TRUE(view.chartView()->crosshair->visible);
    EXPECT_EQ(view.chartView()->crosshair->x, 2);
    EXPECT_EQ(view.legendIndex, 2);
    EXPECT_EQ(view.crosshairSelectedXIndex, 7); // the reported values are kept
    EXPECT_EQ(view.selectedTimestamp, 250);

    view.followCrosshair(&otherChart, QStringLiteral("page-2"), 1, {}, 50, 1, 0); // before every bar
    EXPECT_FALSE(view.chartView()->crosshair->visible);
    EXPECT_EQ(owner->lastBarTips, 1);
    EXPECT_EQ(view.selectedTimestamp, 50);
}

TEST_F(QXQuoteIndexChartFollowing, Hiding) {
    view.followCrosshair(&otherChart, owner->key, 5, {}, 250, 3, 0);
    view.hideCrosshair();
    EXPECT_EQ(view.selectedTimestamp, 0);
    EXPECT_FALSE(view.crosshairSelectedXIndex);
    EXPECT_FALSE(view.chartView()->crosshair->visible);
    EXPECT_EQ(owner->lastBarTips, 1);
    owner.reset();
    view.hideCrosshair(); // the owner has gone
}

TEST(QXMiniIndexChart, ForwardsToItsOwnerWithTheOwnersPeriod) {
    QXMiniIndexChartView view;
    QObject chart;
    view.chartCrosshairSync(&chart, 1, 2, 3, {}); // no owner: nothing
    auto owner = QXMiniCandleChartViewController::create();
    owner->period = 60;
    QList<QList<double>> calls;
    const QObject *reporter = nullptr;
    owner->crosshairSyncHandler = [&](const QObject *from, qint64 period, const QPointF &touch,
                                      double timestamp, double x, double y) {
        reporter = from;
        calls.append({double(period), touch.x(), timestamp, x, y});
    };
    view.viewController = owner;
    view.chartCrosshairSync(&chart, 4.5, 9.25, 1700000000, QPointF(11, 12));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(reporter, &chart);
    EXPECT_EQ(calls[0], (QList<double>{60, 11, 1700000000, 4.5, 9.25}));
    owner.reset();
    view.chartCrosshairSync(&chart, 1, 2, 3, {});
    EXPECT_EQ(calls.size(), 1);
}

} // namespace singles_index_chart_test
