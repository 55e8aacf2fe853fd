// The candle chart's legend texts and legend tips: value texts (grouping, two decimals halved to
// even, missing values), which value the "IC" legend shows, the PPD bands, VWAP and the
// indicators that do not apply, and the header rows of compared securities.
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormat.h"
#include "terminal/chart/mini/QXChartStockStackView.h"
#include "terminal/chart/quote_views/QXQuoteCandleChartView.h"
#include "terminal/chart/quote_views/QXQuoteCandleChartViewLegends.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace candle_legends_test {

namespace legends = QXQuoteCandleChartLegends;

class GroupingGuard {
public:
    explicit GroupingGuard(bool on)
        : m_was(QXNumberFormat::isGroupingEnabled()) {
        QXNumberFormat::setGroupingEnabled(on);
    }
    ~GroupingGuard() { QXNumberFormat::setGroupingEnabled(m_was); }

private:
    bool m_was;
};

TEST(QXCandleLegendTextTest, valueTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        bool grouping;
        double value;
        const char *text;
    } rows[] = {
        {true, 1234.5, "MA5:1,234.50  "},
        {false, 1234.5, "MA5:1234.50  "},
        {true, -1234567.891, "MA5:-1,234,567.89  "},
        {true, 2.125, "MA5:2.12  "}, // an exact half goes to the even neighbour
        {true, 2.375, "MA5:2.38  "},
        {true, 0, "MA5:0.00  "},
        {true, nan, "MA5:--  "},
        {true, inf, "MA5:--  "},
    };
    for (const auto &row : rows) {
        GroupingGuard grouping(row.grouping);
        EXPECT_EQ(QXCandleLegendText::value(QStringLiteral("MA5"), row.value), QString::fromUtf8(row.text))
            << row.value << " grouping " << row.grouping;
    }
}

TEST(QXCandleLegendTextTest, vwapTextHasNoTrailingSpaces) {
    const auto formatter = QXNumberFormatter::formatterWithDecimals(2);
    EXPECT_EQ(QXCandleLegendText::vwap(QStringLiteral("VWAP"), 12.345678, formatter),
              QStringLiteral("VWAP:12.35"));
    EXPECT_EQ(QXCandleLegendText::vwap(QStringLiteral("VWAP"), std::nullopt, formatter),
              QStringLiteral("VWAP:--"));
}

TEST(QXCandleLegendTextTest, icValueIndex) {
    const struct {
        qint64 bar, crosshair;
        bool noFuture;
        qint64 barCount, longest, expected;
    } rows[] = {
        {3, 5, true, 10, 15, 14},   // no crosshair index given: the last values
        {3, 5, false, 10, 15, 3},   // crosshair within the bars: the bar
        {9, 12, false, 10, 15, 12}, // beyond the bars, within the longest output
        {9, 20, false, 10, 15, 14}, // beyond the longest output: its last values
        {3, 20, true, 10, 0, 3},    // no values at all: the bar
    };
    for (const auto &row : rows)
        EXPECT_EQ(
            QXCandleLegendText::icIndex(row.bar, row.crosshair, row.noFuture, row.barCount, row.longest),
            row.expected)
            << row.bar << " " << row.crosshair;
}

TEST(QXCandleLegendTextTest, previousClose) {
    QXStockKLineItemList bars;
    for (double close : {10.0, 11.0, 12.0}) {
        auto bar = std::make_shared<QXStockKLineItemModel>();
        bar->quotesClose = close;
        bars.append(bar);
    }
    EXPECT_EQ(QXCandleLegendText::previousClose(bars, 2, 99.0), 11.0);
    EXPECT_EQ(QXCandleLegendText::previousClose(bars, 0, 9.5), 9.5);
    EXPECT_EQ(QXCandleLegendText::previousClose(bars, 0, std::nullopt), 0.0);
}

// A chart with bars, a controller and a main controller; indicators are added per test.
class QXCandleLegendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller->dataManager = manager;
        controller->mainVC = main;
        controller->security = security;
        controller->period = 60;
        view.security = security;
        view.viewController = controller;
        QXStockKLineItemList bars;
        for (int i = 0; i < 10; ++i) {
            auto bar = std::make_shared<QXStockKLineItemModel>();
            bar->time = 1000 + i;
            bar->open = 100 + i;
            bar->quotesClose = 101 + i;
            bar->quotesAvgPrice = 100.5 + i;
            bars.append(bar);
        }
        view.candleItems = bars;
        manager->candleItems = bars;
        view.indexDataModels = QMap<QString, QList<QXResultEntry>>();
    }

    QXIndexTipView *addTip(const QString &name, QList<QXIndexDisplayItem> config,
                           QList<QXResultEntry> outputs = {}) {
        auto *tip = new QXIndexTipView(&view);
        view.indexTipMap.insert(name, tip);
        controller->mainIndexSettings.insert(name, QXIndexModel{name, std::nullopt, std::move(config)});
        view.indexDataModels->insert(name, std::move(outputs));
        return tip;
    }

    static QString notSupported() {
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.stockIndexNotSupportedNameKey"),
            "暂不支持");
    }

    GroupingGuard grouping{true};
    std::shared_ptr<QXSecurity> security = std::make_shared<QXSecurity>("US", "AAPL", "STK");
    std::shared_ptr<QXQuoteChartDataManager> manager = std::make_shared<QXQuoteChartDataManager>();
    std::shared_ptr<QXQuoteChartViewController> main = std::make_shared<QXQuoteChartViewController>();
    std::shared_ptr<QXQuoteChartCandleViewController> controller =
        std::make_shared<QXQuoteChartCandleViewController>();
    QXQuoteCandleChartView view;
};

TEST_F(QXCandleLegendsTest, genericLegendFollowsTheConfigAndLeavesOutShortOutputs) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QXIndexTipView *tip = addTip(QStringLiteral("MA"),
                                 {{"MA10", "0xE95584", true},
                                  {"MA5", "bad", true},
                                  {"MA20", "0x00FF00", false},
                                  {"MA30", "0x0000FF", true}},
                                 {{"MA5", std::nullopt, {1, 2, 3, 1234.5}},
                                  {"MA10", QStringLiteral("M10"), {nan, nan, nan, nan}},
                                  {"MA20", std::nullopt, {1, 2, 3, 4}},
                                  {"MA30", std::nullopt, {1, 2}}}); // too short for bar 3
    legends::updateIndexLegends(view, 3, 3, false);
    EXPECT_EQ(tip->indexName(), QStringLiteral("MA"));
    ASSERT_TRUE(tip->indexValueText());
    const QXIndexTipText expected{{"M10:--  ", QColor(0xE9, 0x55, 0x84)},
                                  {"MA5:1,234.50  ", QColor(0x82CFFF)}};
    EXPECT_EQ(*tip->indexValueText(), expected);
}

TEST_F(QXCandleLegendsTest, icLegendShowsValuesBeyondTheLastBar) {
    QList<double> values;
    for (int i = 0; i < 15; ++i)
        values.append(i);
    QXIndexTipView *tip =
        addTip(QStringLiteral("IC"), {{"IC1", "0x82CFFF", true}}, {{"IC1", std::nullopt, values}});
    legends::updateIndexLegends(view, 9, 12, false);
    EXPECT_EQ(tip->plainValueText(), QStringLiteral("IC1:12.00  "));
    legends::updateIndexLegends(view, 9, 40, false);
    EXPECT_EQ(tip->plainValueText(), QStringLiteral("IC1:14.00  "));
    legends::updateIndexLegends(view, 4, 4, true);
    EXPECT_EQ(tip->plainValueText(), QStringLiteral("IC1:14.00  "));
}

TEST_F(QXCandleLegendsTest, ppdBands) {
    security = std::make_shared<QXSecurity>("HK", "00700", "STK");
    view.security = controller->security = security;
    controller->period = QXQuoteChartCandleViewController::kDay;
    QXIndexTipView *tip = addTip(QStringLiteral("PPD"), {{"UP", "0xFF0000", true}, {"DN", "none", true}});
    view.ppdIndexUpperEntries = QList<QPointF>{{4.0, 10.0}, {5.4, 11.5}, {6.0, 12.0}};
    view.ppdIndexLowerEntries = QList<QPointF>{{4.0, 8.0}};

    legends::updatePPDLegend(view, 5);
    const QXIndexTipText expected{{"UP:11.50  ", QColor(0xFF0000)}, {"DN:--  ", QColor(0x82CFFF)}};
    ASSERT_TRUE(tip->indexValueText());
    EXPECT_EQ(*tip->indexValueText(), expected);

    // the crosshair's index beyond the bars takes precedence over the bar
    view.isLogarithmicAxis = true;
    view.crosshairFutureSelectedXIndex = 4;
    legends::updateIndexLegends(view, 9, 9, false);
    EXPECT_EQ(tip->plainValueText(), QStringLiteral("UP:10,000,000,000.00  DN:100,000,000.00  "));

    controller->mainIndexSettings[QStringLiteral("PPD")].config = {{"UP", "", false}, {"DN", "", false}};
    legends::updatePPDLegend(view, 5);
    EXPECT_FALSE(tip->indexValueText());

    controller->period = 60; // not a daily period
    legends::updatePPDLegend(view, 5);
    EXPECT_EQ(tip->plainValueText(), notSupported());
}

TEST_F(QXCandleLegendsTest, vwapAndTheIndicatorsThatDoNotApply) {
    QXIndexTipView *vwap = addTip(QStringLiteral("VWAP"), {{"VWAP", "0x33CBAF", true}});
    QXIndexTipView *openingRange =
        addTip(QStringLiteral("OR"), {{"ORH", "", true}}, {{"ORH", std::nullopt, {1, 2, 3}}});
    QXIndexTipView *chips =
        addTip(QStringLiteral("CYQ"), {{"CYQ", "", true}}, {{"CYQ", std::nullopt, {1, 2, 3}}});

    legends::updateIndexLegends(view, 2, 2, false); // a one-hour chart of a US stock
    EXPECT_EQ(vwap->plainValueText(), QStringLiteral("VWAP:102.50"));
    EXPECT_EQ(openingRange->plainValueText(), QStringLiteral("ORH:3.00  "));
    EXPECT_EQ(chips->plainValueText(), notSupported());
    EXPECT_EQ(chips->indexName(), QStringLiteral("CYQ"));

    controller->period = QXQuoteChartCandleViewController::kDay;
    controller->chipDistributionAvailable = true;
    legends::updateIndexLegends(view, 2, 2, false);
    EXPECT_EQ(vwap->plainValueText(), notSupported());
    EXPECT_EQ(openingRange->plainValueText(), notSupported());
    EXPECT_EQ(chips->plainValueText(), QStringLiteral("CYQ:3.00  "));

    controller->period = 60;
    controller->mainIndexSettings[QStringLiteral("VWAP")].config.first().visible = false;
    legends::updateIndexLegends(view, 2, 2, false);
    EXPECT_FALSE(vwap->indexValueText());
}

TEST_F(QXCandleLegendsTest, crosshairOverTheFirstBarAndComparedSecurities) {
    // first bar: previous close from the data manager (its first bar's open without a received one)
    legends::updateCrosshairInfo(view, 0, 0, false);
    ASSERT_TRUE(main->lastFloatingTip);
    EXPECT_EQ(main->lastFloatingTip->preClose, 100.0);
    EXPECT_FALSE(main->lastFloatingTip->isLast);
    manager->candleItems.clear();
    legends::updateCrosshairInfo(view, 0, 0, false);
    EXPECT_EQ(main->lastFloatingTip->preClose, 0.0);
    legends::updateCrosshairInfo(view, 10, 10, false); // outside the bars: nothing
    EXPECT_EQ(main->lastFloatingTip->bar, view.candleItems->first());

    // a daily chart with two compared securities, one without a bar at the time
    controller->period = QXQuoteChartCandleViewController::kDay;
    manager->compareStocks.insert(QStringLiteral("MSFT"), {});
    manager->compareStocks.insert(QStringLiteral("IBM"), {});
    auto msft = std::make_shared<QXSecurity>("US", "MSFT", "STK");
    auto ibm = std::make_shared<QXSecurity>("US", "IBM", "STK");
    view.compareSecurityMap = {{QStringLiteral("MSFT"), msft}, {QStringLiteral("IBM"), ibm}};
    QXStockKLineItemList msftBars;
    for (int i = 0; i < 3; ++i) {
        auto bar = std::make_shared<QXStockKLineItemModel>();
        bar->time = 500 + i;
        bar->quotesClose = 50 + i;
        msftBars.append(bar);
        view.compareSideStocksModelMap[QStringLiteral("MSFT")].insert(bar->time, bar);
    }
    view.compareCandleItems.insert(QStringLiteral("MSFT"), msftBars);
    view.compareTimestampMap[QStringLiteral("MSFT")].insert(1004, 502);
    view.compareTimestampMap[QStringLiteral("IBM")].insert(1003, 700);

    legends::updateCrosshairInfo(view, 4, 4, false);
    const auto mainRow = main->stockStackView().row(security->identifier());
    ASSERT_TRUE(mainRow);
    EXPECT_EQ(mainRow->preClose, 104.0);
    const auto msftRow = main->stockStackView().row(msft->identifier());
    ASSERT_TRUE(msftRow);
    EXPECT_EQ(msftRow->bar, msftBars.at(2));
    EXPECT_EQ(msftRow->preClose, 51.0);
    const auto ibmRow = main->stockStackView().row(ibm->identifier());
    ASSERT_TRUE(ibmRow);
    EXPECT_FALSE(ibmRow->bar);
}

} // namespace candle_legends_test
