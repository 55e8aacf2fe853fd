#include "ui/views/QXGradientView.h"

#include "ui/appearance/QXPalette.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QVariantAnimation>

#include <cmath>
#include <limits>

namespace {

QImage gradientRender(QWidget *view) {
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void gradientFinish(QXGradientView &view) {
    if (QVariantAnimation *running = view.runningAnimation()) running->setCurrentTime(running->duration());
}

TEST(QXGradientViewTest, MaskIsClearOverTheLeftHalfAndHalfStrengthAtTheRightEdge) {
    const struct {
        qreal fraction, alpha;
    } cases[] = {{0, 0}, {0.5, 0}, {0.75, 0.25}, {1, 0.5}, {1.5, 1}, {2, 1}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(QXGradientView::maskAlpha(c.fraction), c.alpha) << c.fraction;
}

TEST(QXGradientViewTest, FlashRunsOnceAtATimeAndStopsAtOnce) {
    QXGradientView view(QRect(0, 0, 100, 10));
    EXPECT_EQ(gradientRender(&view).pixelColor(99, 5).alpha(), 0); // nothing before a flash

    view.startAnimationWithColor(Qt::red);
    EXPECT_TRUE(view.animating());
    view.startAnimationWithColor(Qt::green); // ignored: the first colour stays
    EXPECT_EQ(view.qxLayer().backgroundColor, QColor(Qt::red));

    gradientFinish(view); // the fade-in ends: the mask is at full strength, the flash over
    EXPECT_FALSE(view.animating());
    EXPECT_DOUBLE_EQ(view.maskOpacity(), 1);
    const QImage shown = gradientRender(&view);
    EXPECT_EQ(shown.pixelColor(10, 5).alpha(), 0);                   // left half clear
    EXPECT_NEAR(shown.pixelColor(99, 5).alpha(), 127, 6);            // half strength at the right edge
    EXPECT_EQ(shown.pixelColor(99, 5).rgb(), QColor(Qt::red).rgb()); // the flash colour, masked

    gradientFinish(view); // the fade-out
    EXPECT_DOUBLE_EQ(view.maskOpacity(), 0);

    view.startAnimationWithColor(Qt::blue);
    view.stopAnimation();
    EXPECT_FALSE(view.animating());
    EXPECT_EQ(view.runningAnimation(), nullptr);
    view.startAnimationWithColor(Qt::green); // the next change flashes at once
    EXPECT_EQ(view.qxLayer().backgroundColor, QColor(Qt::green));
    view.stopAnimation();
}

TEST(QXPercentViewTest, LeftShareIsClampedAndNaNMeansEven) {
    const struct {
        double percent, clamped;
    } cases[] = {{0.25, 0.25},
                 {-0.5, 0},
                 {1.7, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 0.5},
                 {std::numeric_limits<double>::infinity(), 1}};
    for (const auto &c : cases) {
        QXPercentView view;
        view.setRisePercent(c.percent);
        EXPECT_EQ(view.risePercent(), c.clamped) << c.percent;
    }
    EXPECT_DOUBLE_EQ(QXPercentView::leftWidth(101, 0.25), 25.25);
}

TEST(QXPercentViewTest, PartsTakeTheRiseAndFallColoursWithAOnePointGap) {
    QXPercentView view;
    view.resize(101, 6);
    view.setRisePercent(0.25);
    EXPECT_EQ(view.leftView()->geometry(), QRect(0, 0, 25, 6));
    EXPECT_EQ(view.rightView()->geometry(), QRect(26, 0, 75, 6));
    const QImage image = gradientRender(&view);
    EXPECT_EQ(image.pixelColor(5, 3), QXPalette::riseColor().correctParam());
    EXPECT_EQ(image.pixelColor(90, 3), QXPalette::fallColor().correctParam());
}

} // namespace
