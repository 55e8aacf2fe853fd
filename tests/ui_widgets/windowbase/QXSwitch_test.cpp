// The on/off switch: thumb placement, track colours by state, and what a click does.
#include "ui/popups/QXSwitch.h"

#include "ui/views/QXOverlayScrollView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace switch_test {

namespace {

void switchMouse(QWidget *widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(QXSwitch, ThumbRectsByBoundsAndState) {
    const struct {
        QSizeF bounds;
        bool on;
        QRectF thumb;
        QRect frame;
    } cases[] = {
        {{34, 18}, false, {2, 2, 14, 14}, {2, 2, 14, 14}},
        {{34, 18}, true, {18, 2, 14, 14}, {18, 2, 14, 14}},
        {{60, 24}, false, {2, 2, 20, 20}, {2, 2, 20, 20}},
        {{60, 24}, true, {38, 2, 20, 20}, {38, 2, 20, 20}},
        // Narrower than the thumb: the thumb keeps its 8 points and stays at the left.
        {{5, 30}, true, {0, 11, 8, 8}, {0, 11, 8, 8}},
        // Too low for the inset: the thumb fills the height.
        {{40, 6}, true, {32, 0, 8, 8}, {32, 0, 8, 8}},
        // Empty bounds: a rectangle to compute, nothing to draw.
        {{0, 0}, false, {0, 0, 8, 8}, {}},
        // Fractional bounds are drawn from the track rounded outward (34 × 19).
        {{33.5, 18.4}, true, {33.5 - 2 - 14.4, 2, 14.4, 14.4}, {17, 2, 15, 15}},
    };
    for (const auto &c : cases) {
        const QRectF thumb = QXSwitch::thumbRect(c.bounds, c.on);
        EXPECT_NEAR(thumb.x(), c.thumb.x(), 1e-9) << c.bounds.width() << "x" << c.bounds.height();
        EXPECT_NEAR(thumb.y(), c.thumb.y(), 1e-9) << c.bounds.width() << "x" << c.bounds.height();
        EXPECT_NEAR(thumb.width(), c.thumb.width(), 1e-9) << c.bounds.width();
        EXPECT_EQ(QXSwitch::thumbFrame(c.bounds, c.on), c.frame) << c.bounds.width() << "x" << c.bounds.height();
    }
}

TEST(QXSwitch, TrackColourByEnabledAndState) {
    const struct {
        bool enabled, on;
        const char *code;
        double opacity;
    } cases[] = {
        {true, true, "C521", 1.0},
        {true, false, "C525", 1.0},
        {false, true, "C521", 0.32},
        {false, false, "C525", 0.16},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(QXSwitch::trackColorCode(c.on), c.code);
        EXPECT_DOUBLE_EQ(QXSwitch::trackOpacity(c.enabled, c.on), c.opacity);
    }
}

TEST(QXSwitch, StatesCountOnlyOneAsOnAndNeverSendTheAction) {
    int actions = 0;
    QXSwitch control([&](QXSwitch *) { ++actions; });
    int toggles = 0;
    QObject::connect(&control, &QAbstractButton::toggled, [&] { ++toggles; });
    EXPECT_EQ(control.sizeHint(), QSize(34, 18));
    const struct {
        int state;
        int expected;
    } cases[] = {{1, 1}, {-1, 0}, {1, 1}, {0, 0}, {2, 0}};
    for (const auto &c : cases) {
        control.setState(c.state);
        EXPECT_EQ(control.state(), c.expected) << c.state;
    }
    EXPECT_EQ(toggles, 4);
    // The value it already has: no redraw request, no action.
    control.setIsOn(false);
    EXPECT_EQ(toggles, 4);
    control.setIsOn(true);
    EXPECT_TRUE(control.isOn());
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(QXSwitch(1, nullptr).state(), 1);
}

TEST(QXSwitch, OnlyAReleaseInsideAnEnabledSwitchToggles) {
    QWidget host;
    host.resize(100, 60);
    std::vector<int> seen; // the state each action saw
    auto *control = new QXSwitch([&](QXSwitch *sender) { seen.push_back(sender->state()); }, &host);
    control->setGeometry(10, 10, 34, 18);
    host.show();

    // Inside: flips, then the action sees the new state.
    switchMouse(control, QEvent::MouseButtonPress, {5, 5});
    EXPECT_FALSE(control->isOn()); // the press decides nothing
    switchMouse(control, QEvent::MouseButtonRelease, {30, 9});
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(seen, std::vector<int>{1});

    // Pressed inside, released outside: nothing.
    switchMouse(control, QEvent::MouseButtonPress, {5, 5});
    switchMouse(control, QEvent::MouseButtonRelease, {60, 9});
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(seen.size(), 1u);

    // Disabled: clicks are ignored; enabled again, they count.
    control->setEnabled(false);
    switchMouse(control, QEvent::MouseButtonPress, {5, 5});
    switchMouse(control, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(control->isOn());
    control->setEnabled(true);
    switchMouse(control, QEvent::MouseButtonPress, {5, 5});
    switchMouse(control, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

namespace {
// A scroller of the kind laid out beside the content.
class LegacyScroller : public QXScroller {
public:
    using QXScroller::QXScroller;
    bool isCompatibleWithOverlayScrollers() const override { return false; }
};
} // namespace

TEST(QXOverlayScrollView, AskingForTheLegacyStyleKeepsTheScrollersOverTheContent) {
    QXOverlayScrollView view;
    view.resize(120, 100);
    auto *document = new QWidget;
    document->resize(120, 400);
    view.setDocumentView(document);
    view.setVerticalScroller(new LegacyScroller(Qt::Vertical));
    view.show();
    ASSERT_FALSE(view.verticalScroller()->isCompatibleWithOverlayScrollers());

    view.setScrollerStyle(QXScrollerStyle::legacy);
    EXPECT_EQ(view.scrollerStyle(), QXScrollerStyle::overlay);
    ASSERT_NE(view.verticalScroller(), nullptr);
    EXPECT_TRUE(view.verticalScroller()->isCompatibleWithOverlayScrollers());
    EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QApplication::processEvents();
    // The viewport keeps the whole width; the scroller lies over its right edge.
    EXPECT_EQ(view.viewport()->width(), view.contentsRect().width());
    EXPECT_TRUE(view.scrollers()->isVerticalScrollerShown());
}

} // namespace switch_test
