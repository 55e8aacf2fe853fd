// The mini candle chart's floating tip: the reference close per bar, when the tip's values are
// refreshed as the crosshair leaves, and that a switched-off crosshair or a bar past the end
// changes nothing.
#include "terminal/chart/mini/QXMiniCandleChartViewController.h"

#include <gtest/gtest.h>

namespace mini_floating_tip_test {

class QXMiniCandleChartFloatingTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXStockKLineItemList bars;
        for (int i = 0; i < 8; ++i) {
            auto bar = std::make_shared<QXStockKLineItemModel>();
            bar->time = 100 + i;
            bar->open = 10 + i;
            bar->quotesClose = 20 + i;
            bars.append(bar);
        }
        controller->candleItems = bars;
        manager->candleItems = bars;
        controller->dataManager = manager;
        controller->floatingTipViewXLocation = 42;
        controller->candleChartView().security = std::make_shared<QXSecurity>("US", "AAPL", "STK");
    }

    QXChartFloatingTipView &tip() { return controller->floatingTipView(); }

    std::shared_ptr<QXQuoteChartDataManager> manager = std::make_shared<QXQuoteChartDataManager>();
    std::shared_ptr<QXMiniCandleChartViewController> controller = QXMiniCandleChartViewController::create();
};

TEST_F(QXMiniCandleChartFloatingTipTest, referenceClosePerBar) {
    controller->updateFloatingTip(5);
    EXPECT_EQ(tip().bar(), controller->candleItems->at(5));
    EXPECT_EQ(tip().preClose(), 24.0); // the close of bar 4

    manager->receivedFirstPreClose = 0; // a stored 0 counts as none
    controller->updateFloatingTip(0);
    EXPECT_EQ(tip().preClose(), 10.0); // the first bar's open

    manager->receivedFirstPreClose = 9.5;
    controller->updateFloatingTip(0);
    EXPECT_EQ(tip().preClose(), 9.5);
    EXPECT_EQ(tip().geometry(), QRect(42, 0, 130, 180));
}

TEST_F(QXMiniCandleChartFloatingTipTest, leavingTheChartRefreshesOnlyWhileTheCrosshairStaysOnTheLastBar) {
    auto &view = controller->candleChartView();
    const auto last = controller->candleItems->last();

    view.isCurrentHaveCrosshair = false;
    controller->updateFloatingTip(7);
    EXPECT_EQ(tip().updateCount(), 0);
    EXPECT_EQ(tip().geometry().x(), 42); // placed all the same

    view.isCurrentHaveCrosshair = true;
    view.crosshairSelectedModel = controller->candleItems->at(3);
    controller->updateFloatingTip(7);
    EXPECT_EQ(tip().updateCount(), 0);

    view.crosshairSelectedModel = last;
    controller->updateFloatingTip(7);
    EXPECT_EQ(tip().updateCount(), 1);
    view.crosshairSelectedModel.reset();
    controller->updateFloatingTip(7);
    EXPECT_EQ(tip().updateCount(), 2);
    EXPECT_EQ(tip().bar(), last);
}

TEST_F(QXMiniCandleChartFloatingTipTest, crosshairOffOrABarPastTheEndChangesNothing) {
    const QRect before = tip().geometry();
    controller->updateFloatingTip(8);
    controller->updateFloatingTip(-1);
    controller->isCrosshairEnabled = false;
    controller->updateFloatingTip(2);
    controller->updateFloatingTip(controller->candleItems->at(2), nullptr, false, 1.0);
    EXPECT_EQ(tip().updateCount(), 0);
    EXPECT_EQ(tip().geometry(), before);
}

} // namespace mini_floating_tip_test
