#include "ui/controls/QXScrollableTabsControl.h"

#include "core/utilities/QXLanguageUtil.h"
#include "diagnostics/analytics/QXTracking.h"
#include "platform/json.h"
#include "ui/controls/QXAnimationContext.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXTabsControl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <memory>

namespace {

using Layout = QXScrollableTabsLayout;

// The analytics calls as "event {properties}" lines.
class ScrollableTabsSDK final : public qx::AnalyticsSDK {
public:
    void start(const QString &) override {}
    void registerSuperProperties(const qx::ValueMap &) override {}
    void enableLog(bool) override {}
    void track(const QString &event, const qx::ValueMap &properties) override {
        tracked << event + QLatin1Char(' ') + QString::fromUtf8(qx::toJson(properties));
    }
    void login(const QString &) override {}
    void logout() override {}
    void set(const QString &, const qx::Value &) override {}
    void set(const qx::ValueMap &) override {}
    QStringList tracked;
};

QXTabItemView *scrollableTab(const QString &name) {
    auto *tab = new QXTabItemView;
    tab->setObjectName(name);
    QImage picture(140, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkGray);
    tab->setContentImage(picture);
    tab->setDraggingImage(picture);
    return tab;
}

// A shown 400-point bar with `tabs` tabs, every animation settled.
struct ShownBar {
    explicit ShownBar(int tabs) {
        bar.setGeometry(0, 0, 400, 30);
        for (int i = 0; i < tabs; ++i)
            bar.tabsControl()->addItemView(scrollableTab(QStringLiteral("t%1").arg(i)));
        bar.show();
        bar.setNeedsDisplay();
        settle();
    }
    void settle() {
        QXAnimationContext::finishAll();
        bar.scrollView()->finishScrolling();
    }
    int scrollX() const { return bar.scrollView()->horizontalScrollBar()->value(); }
    QXScrollableTabsRules::ButtonsEnabled buttons() const {
        return {bar.previewButton()->isEnabled(), bar.nextButton()->isEnabled()};
    }
    void press(QXSystemButton *button) {
        button->click();
        settle();
    }
    QXScrollableTabsControl bar;
};

void scrollableWheel(QWidget *target, QPoint pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase) {
    QWheelEvent event(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), pixelDelta, angleDelta,
                      Qt::NoButton, Qt::NoModifier, phase, false);
    QApplication::sendEvent(target, &event);
}

TEST(QXScrollableTabsLayout, PlacesTheBarForTabsThatFitAndThatDoNot) {
    struct Case {
        const char *name;
        qreal width;
        qint64 tabs;
        bool buttons;
        qreal scrollWidth, stackWidth, addX, previousX, nextX;
    };
    const Case cases[] = {
        // 280 < 370: the add button follows the last tab.
        {"two tabs fit", 400, 2, false, 280, 283, 283, 290, 312},
        // 420 ≥ 370: 400 − 30 − (2 × 16 + 24) wide, the add button at W − 35.
        {"three tabs overflow", 400, 3, true, 314, 365, 365, 324, 346},
        {"exactly the room beside the add button", 310, 2, true, 224, 275, 275, 234, 256},
        {"no tabs", 400, 0, false, 0, 3, 3, 10, 32},
        // Narrower than the button block: nothing gets a negative width.
        {"too narrow", 60, 1, true, 0, 51, 51, 10, 32},
    };
    for (const Case &c : cases) {
        const Layout l = Layout::compute(c.width, c.tabs, 140);
        EXPECT_EQ(l.showsButtons, c.buttons) << c.name;
        EXPECT_EQ(l.scrollWidth, c.scrollWidth) << c.name;
        EXPECT_EQ(l.stackFrame, QRectF(0, 0, c.stackWidth, 30)) << c.name;
        EXPECT_EQ(l.addButtonFrame, QRectF(c.addX, 0, 30, 30)) << c.name;
        EXPECT_EQ(l.previousFrame, QRectF(c.previousX, 7, 16, 16)) << c.name;
        EXPECT_EQ(l.nextFrame, QRectF(c.nextX, 7, 16, 16)) << c.name;
        EXPECT_EQ(l.stripFrame, QRectF(0, 0, c.tabs * 140, 30)) << c.name;
    }
    EXPECT_EQ(QXScrollableTabsRules::newTabTitle(QStringLiteral("Blank Page"), 3),
              QStringLiteral("Blank Page 4"));
    EXPECT_EQ(QXScrollableTabsRules::newTabTitle(QString(), 0), QStringLiteral(" 1"));
}

TEST(QXScrollableTabsControl, AppliesTheLayoutToItsViews) {
    ShownBar fits(2);
    EXPECT_FALSE(fits.bar.previewButton()->isVisible());
    EXPECT_FALSE(fits.bar.nextButton()->isVisible());
    EXPECT_EQ(fits.bar.scrollView()->geometry(), QRect(0, 0, 280, 30));
    EXPECT_EQ(fits.bar.addButton()->geometry(), QRect(283, 0, 30, 30));
    EXPECT_EQ(fits.bar.tabsControl()->size(), QSize(280, 30));

    ShownBar overflows(3);
    EXPECT_TRUE(overflows.bar.previewButton()->isVisible());
    EXPECT_EQ(overflows.bar.scrollView()->geometry(), QRect(0, 0, 314, 30));
    EXPECT_EQ(overflows.bar.addButton()->geometry(), QRect(365, 0, 30, 30));
    EXPECT_EQ(overflows.bar.previewButton()->geometry(), QRect(324, 7, 16, 16));
    EXPECT_TRUE(overflows.bar.previewButton()->autoRepeat());
    EXPECT_TRUE(overflows.bar.nextButton()->autoRepeat());
    // At the start: only next leads anywhere.
    EXPECT_EQ(overflows.buttons(), (QXScrollableTabsRules::ButtonsEnabled{false, true}));

    // The control grows: the tabs fit again and the buttons go.
    overflows.bar.resize(600, 30);
    overflows.settle();
    EXPECT_FALSE(overflows.bar.previewButton()->isVisible());
    EXPECT_EQ(overflows.bar.addButton()->geometry(), QRect(423, 0, 30, 30));
}

TEST(QXScrollableTabsControl, PreviousAndNextStepThroughTheStrip) {
    ShownBar shown(8); // 1120 wide in a 314-wide view: the end is at 806
    using Enabled = QXScrollableTabsRules::ButtonsEnabled;

    // At the far left previous scrolls nothing and stays disabled.
    shown.press(shown.bar.previewButton());
    EXPECT_EQ(shown.scrollX(), 0);
    EXPECT_EQ(shown.buttons(), (Enabled{false, true}));

    shown.press(shown.bar.nextButton());
    EXPECT_EQ(shown.scrollX(), 420);
    EXPECT_EQ(shown.buttons(), (Enabled{true, true}));
    shown.press(shown.bar.nextButton());
    EXPECT_EQ(shown.scrollX(), 806); // kept inside the strip
    EXPECT_EQ(shown.buttons(), (Enabled{true, false}));

    shown.press(shown.bar.previewButton());
    EXPECT_EQ(shown.scrollX(), 386);
    EXPECT_EQ(shown.buttons(), (Enabled{true, true}));
    shown.press(shown.bar.previewButton());
    EXPECT_EQ(shown.scrollX(), 0);
    EXPECT_EQ(shown.buttons(), (Enabled{false, true}));
}

TEST(QXScrollableTabsControl, ScrollsAskedForBeforeTheBarIsShownHappenWhenItIs) {
    // A window restored with its tabs lays out and scrolls before it appears.
    for (const bool toEnd : {false, true}) {
        QXScrollableTabsControl bar(QRect(0, 0, 400, 30));
        for (int i = 0; i < 8; ++i)
            bar.tabsControl()->addItemView(scrollableTab(QStringLiteral("t%1").arg(i)));
        bar.setNeedsDisplay();
        if (toEnd)
            bar.scrollToEnd();
        else
            bar.handleLeftRightButtonEvent(bar.nextButton());
        bar.show();
        QXAnimationContext::finishAll();
        bar.scrollView()->finishScrolling();
        EXPECT_EQ(bar.scrollView()->horizontalScrollBar()->value(), toEnd ? 806 : 420) << toEnd;
    }
}

TEST(QXScrollableTabsControl, AWheelNotchMovesThreePointsAndADragStopsTrackpadScrolling) {
    ShownBar shown(8);
    QWidget *viewport = shown.bar.scrollView()->viewport();

    scrollableWheel(viewport, QPoint(), QPoint(0, 240), Qt::NoScrollPhase); // two notches
    shown.settle();
    EXPECT_EQ(shown.scrollX(), 6);
    EXPECT_EQ(shown.buttons(), (QXScrollableTabsRules::ButtonsEnabled{true, true}));
    scrollableWheel(viewport, QPoint(), QPoint(0, -120), Qt::NoScrollPhase);
    shown.settle();
    EXPECT_EQ(shown.scrollX(), 3);

    // A trackpad swipe is left to the ordinary handling, except while a tab of the strip is
    // being dragged.
    shown.press(shown.bar.nextButton());
    ASSERT_EQ(shown.scrollX(), 423);
    QXTabsControl *strip = shown.bar.tabsControl();
    strip->setCurrentDraggedItemView(strip->arrangedSubviews().first());
    ASSERT_TRUE(strip->beginDraggingSession(QPointF(10, 10), QRectF(0, 0, 140, 30)));
    ASSERT_TRUE(strip->isDragging());
    scrollableWheel(viewport, QPoint(-40, 0), QPoint(-120, 0), Qt::ScrollUpdate);
    EXPECT_EQ(shown.scrollX(), 423);
    strip->draggingSessionEnded(QPoint());
    ASSERT_FALSE(strip->isDragging());
    scrollableWheel(viewport, QPoint(-40, 0), QPoint(-120, 0), Qt::ScrollUpdate);
    EXPECT_NE(shown.scrollX(), 423);
}

class ScrollableTabsAddTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXTracking::setSharedInstance(
            std::make_shared<QXTracking>(sdk, dir.filePath(QStringLiteral("firstDay.plist"))));
        QXTracking::sharedInstance().startTrackingWork();
        sdk.tracked.clear();
        QXTabsComponentRegistry::setComponentTabItemFactory([this](const QString &title) {
            titles << title;
            return scrollableTab(title);
        });
    }
    void TearDown() override {
        QXTabsComponentRegistry::setComponentTabItemFactory({});
        QXTracking::setSharedInstance(nullptr);
    }
    QStringList addEvents() const { return sdk.tracked.filter(QStringLiteral("PC-组件页面-添加标签页")); }

    QTemporaryDir dir;
    ScrollableTabsSDK sdk;
    QStringList titles;
};

TEST_F(ScrollableTabsAddTest, TheAddButtonOpensANumberedSelectedTabAtTheScrolledEnd) {
    ShownBar shown(5);
    const QString name = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.component.initialPanel.lAddBlankPageNameKey"));
    ASSERT_FALSE(name.startsWith(u"desktop_")) << "the key has a table entry";

    shown.press(shown.bar.addButton());
    ASSERT_EQ(titles, QStringList{name + QStringLiteral(" 6")});
    QXTabsControl *strip = shown.bar.tabsControl();
    ASSERT_EQ(strip->count(), 6);
    EXPECT_EQ(shown.bar.selectedItem(), strip->arrangedSubviews().last());
    EXPECT_EQ(shown.bar.selectedIndex(), 5);
    EXPECT_EQ(strip->arrangedSubviews().last()->geometry(), QRect(700, 0, 140, 30));
    EXPECT_EQ(shown.scrollX(), 840 - 314);
    EXPECT_EQ(shown.buttons(), (QXScrollableTabsRules::ButtonsEnabled{true, false}));

    // The next tab again lands at the end, also from the start of a long strip.
    shown.press(shown.bar.previewButton());
    shown.press(shown.bar.previewButton());
    ASSERT_EQ(shown.scrollX(), 0);
    shown.press(shown.bar.addButton());
    EXPECT_EQ(titles.last(), name + QStringLiteral(" 7"));
    EXPECT_EQ(shown.scrollX(), 980 - 314);

    ASSERT_EQ(addEvents().size(), 2);
    EXPECT_TRUE(addEvents().first().contains(QStringLiteral(R"("type":"标签页")")))
        << addEvents().first().toStdString();
}

TEST_F(ScrollableTabsAddTest, WithoutTheWorkspaceTheAddButtonAddsNothing) {
    QXTabsComponentRegistry::setComponentTabItemFactory({});
    ShownBar shown(1);
    shown.press(shown.bar.addButton());
    EXPECT_EQ(shown.bar.tabsControl()->count(), 1);
    EXPECT_TRUE(addEvents().isEmpty());
}

} // namespace
