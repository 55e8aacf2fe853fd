#include "ui/popups/QXProgressView.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <gtest/gtest.h>

#include <limits>

namespace QXProgressViewTest {

TEST(QXProgressView, TheFillIsTheProgressTimesTheWidthUnclampedButNeverNegative) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double set, stored;
        int fill; // on a 200-point bar
    } cases[] = {
        {0.5, 0.5, 100}, {0, 0, 0},       {1, 1, 200},     {1.5, 1.5, 300}, // over 1: wider than the bar
        {nan, 0, 0},     {-0.5, -0.5, 0}, {-inf, -inf, 0},
    };
    QXProgressView bar;
    bar.resize(200, 6);
    bar.show();
    for (const auto &c : cases) {
        bar.setProgress(c.set);
        EXPECT_EQ(bar.progress(), c.stored) << c.set;
        EXPECT_EQ(bar.tintView()->width(), c.fill) << c.set;
        EXPECT_EQ(!bar.tintView()->isHidden(), c.fill > 0) << c.set;
        EXPECT_EQ(bar.tintView()->geometry().topLeft(), QPoint(0, 0));
        EXPECT_EQ(bar.tintView()->height(), 6);
    }
    // A huge value asks for a fill no widget can have: as wide as a widget gets.
    bar.setProgress(inf);
    EXPECT_EQ(bar.tintView()->width(), QWIDGETSIZE_MAX);
    // The fill follows the bar's width.
    bar.setProgress(0.25);
    bar.resize(400, 6);
    EXPECT_EQ(bar.tintView()->width(), 100);
}

TEST(QXProgressView, RoundedEndsTakeHalfTheHeightOnlyWhenAskedAndTheColoursAreThemed) {
    EXPECT_EQ(QXProgressView::cornerRadius(6, true), 3);
    EXPECT_EQ(QXProgressView::cornerRadius(6, false), 0);
    QXProgressView bar;
    bar.resize(200, 6);
    bar.setProgress(0.5);
    bar.setNeedCornerRadius(true);
    bar.grab();
    EXPECT_EQ(bar.qxLayer().cornerRadius, 3);
    EXPECT_EQ(bar.tintView()->qxLayer().cornerRadius, 3);
    bar.setNeedCornerRadius(false);
    bar.grab();
    EXPECT_EQ(bar.qxLayer().cornerRadius, 0);
    EXPECT_EQ(bar.tintView()->qxLayer().cornerRadius, 0);

    EXPECT_EQ(bar.normalColor().appearanceIdentifier, QXPalette::C016().appearanceIdentifier);
    EXPECT_EQ(bar.tintColor().appearanceIdentifier, QXPalette::C002().appearanceIdentifier);
    EXPECT_EQ(app_backgroundColor(&bar), QXPalette::C016().correctParam());
    EXPECT_EQ(app_backgroundColor(bar.tintView()), QXPalette::C002().correctParam());
    bar.setBarColor(QColor(Qt::red)); // the older name sets the fill
    EXPECT_EQ(app_backgroundColor(bar.tintView()), QColor(Qt::red));
}

} // namespace QXProgressViewTest
