#include "ui/controls/QXSmoothSegmentControl.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXStatefulButton.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

namespace {

struct SegmentRecorder : QObject, QXSmoothSegmentControlDelegate {
    std::vector<std::pair<QXStatefulButton *, qsizetype>> told;
    QStringList *order = nullptr;
    void smoothSegmentControl(QXSmoothSegmentControl *, QXStatefulButton *item, qsizetype index) override {
        told.emplace_back(item, index);
        if (order) *order << QStringLiteral("delegate %1").arg(index);
    }
};

class SmoothSegmentTest : public testing::Test {
protected:
    QXSmoothSegmentControl control{{QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")}};
    SegmentRecorder delegate;
    QStringList order;

    void SetUp() override {
        control.resize(control.sizeHint().width() + 30, 28);
        control.show();
        delegate.order = &order;
        control.setSegmentDelegate(&delegate);
        control.setBlock([this](qsizetype index) { order << QStringLiteral("block %1").arg(index); });
        control.displayIfNeeded();
    }

    QList<qint64> states() const {
        QList<qint64> result;
        for (qsizetype i = 0; i < control.count(); ++i)
            result << control.buttonForSegment(i)->state();
        return result;
    }
};

TEST_F(SmoothSegmentTest, NewControlShowsASliverAndEverySegmentOff) {
    EXPECT_EQ(control.selectedIndex(), QXSmoothSegmentControl::NoSelection);
    EXPECT_EQ(control.indicatorFrame(), QRectF(0, 0, 0.1, 28));
    EXPECT_EQ(states(), (QList<qint64>{0, 0, 0}));
    EXPECT_EQ(control.buttonForSegment(3), nullptr);
    EXPECT_EQ(control.buttonForSegment(-1), nullptr);
    // Segments keep their widths, 2 inside the box, the spare room between them.
    const QList<QRectF> frames = QXSmoothSegmentControl::segmentFrames({40, 50, 60}, QSizeF(174, 28));
    EXPECT_EQ(frames, (QList<QRectF>{{2, 2, 40, 24}, {52, 2, 50, 24}, {112, 2, 60, 24}}));
    EXPECT_EQ(QXSmoothSegmentControl::segmentFrames({40}, QSizeF(100, 20)), (QList<QRectF>{{2, 2, 40, 16}}));
}

TEST_F(SmoothSegmentTest, PressTellsTheDelegateThenTheBlockAndSlidesOnce) {
    QXStatefulButton *third = control.buttonForSegment(2);
    third->click();
    EXPECT_EQ(control.selectedIndex(), 2);
    EXPECT_EQ(order, (QStringList{QStringLiteral("delegate 2"), QStringLiteral("block 2")}));
    ASSERT_EQ(delegate.told.size(), 1u);
    EXPECT_EQ(delegate.told[0].first, third);
    EXPECT_TRUE(control.animated());
    QCoreApplication::sendPostedEvents(&control, QEvent::MetaCall); // the display pass
    EXPECT_FALSE(control.animated());
    EXPECT_TRUE(control.isIndicatorSliding());
    EXPECT_EQ(control.indicatorFrame(), QRectF(third->geometry()));
    EXPECT_EQ(control.indicatorColor(), QXPalette::C030());
    EXPECT_EQ(states(), (QList<qint64>{0, 0, 1}));
    EXPECT_EQ(third->font().weight(), QFont::Medium);
    EXPECT_EQ(control.buttonForSegment(0)->font().weight(), QFont::Normal);

    // Pressing it again tells nobody.
    third->click();
    control.displayIfNeeded();
    EXPECT_EQ(order.size(), 2);

    // A resize moves the indicator without sliding.
    control.resize(control.width() + 40, 28);
    control.displayIfNeeded();
    EXPECT_FALSE(control.isIndicatorSliding());
    EXPECT_EQ(control.shownIndicatorFrame(), QRectF(third->geometry()));
}

TEST_F(SmoothSegmentTest, VetoAndFreeze) {
    control.setSwitchCheckBlock([](qsizetype index) { return index == 1; });
    control.buttonForSegment(1)->click();
    control.displayIfNeeded();
    EXPECT_EQ(control.selectedIndex(), QXSmoothSegmentControl::NoSelection);
    EXPECT_EQ(states(), (QList<qint64>{0, 0, 0}));
    EXPECT_TRUE(order.isEmpty());
    control.selectedAtIndex(1); // the veto holds for programmatic choices too
    EXPECT_TRUE(order.isEmpty());

    control.selectedAtIndex(0);
    control.setIsForbiddenSwitch(true);
    control.displayIfNeeded();
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_FALSE(control.buttonForSegment(i)->isEnabled()) << i;
    control.buttonForSegment(2)->click();
    EXPECT_EQ(control.selectedIndex(), 0);
    control.selectedAtIndex(2); // still switches while frozen
    control.selectedAtIndex(7); // outside: ignored
    EXPECT_EQ(control.selectedIndex(), 2);
    EXPECT_EQ(order, (QStringList{QStringLiteral("delegate 0"), QStringLiteral("block 0"),
                                  QStringLiteral("delegate 2"), QStringLiteral("block 2")}));
    control.setIsForbiddenSwitch(false);
    control.displayIfNeeded();
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_TRUE(control.buttonForSegment(i)->isEnabled()) << i;
}

TEST_F(SmoothSegmentTest, HeightSilentSelectionAndDragging) {
    control.setHeight(28);
    control.setSelectedIndex(1);
    control.displayIfNeeded();
    EXPECT_TRUE(order.isEmpty());               // silent
    EXPECT_FALSE(control.isIndicatorSliding()); // jumps
    const QRect segment = control.buttonForSegment(1)->geometry();
    EXPECT_EQ(control.indicatorFrame(), QRectF(segment.x(), segment.y(), segment.width(), 24));
    control.setHeight(0);
    control.displayIfNeeded();
    EXPECT_EQ(control.indicatorFrame().height(), segment.height());

    control.setSelectedIndex(9); // no such segment: a zero rectangle
    control.displayIfNeeded();
    EXPECT_EQ(control.indicatorFrame(), QRectF());

    // While dragged, a theme switch neither moves the indicator nor restyles the segments.
    control.setSelectedIndex(2);
    control.displayIfNeeded();
    const QRectF before = control.indicatorFrame();
    control.setIsDraging(true);
    control.setSelectedIndex(0);
    APPAppearanceManager::sharedManager().performThemeChanged();
    EXPECT_EQ(control.indicatorFrame(), before);
    EXPECT_EQ(states(), (QList<qint64>{0, 0, 1}));
    control.setIsDraging(false);
    control.changeSkin();
    EXPECT_EQ(states(), (QList<qint64>{1, 0, 0}));
}

} // namespace
