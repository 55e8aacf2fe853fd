#include "ui/popups/QXCustomPopover.h"

#include "platform/clock.h"
#include "support/wait.h"
#include "ui/views/QXView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <memory>

namespace QXCustomPopoverTest {

namespace {

using Edge = QXRectEdge;
using P = QXCustomPopoverPlacement;

// Counts presses and lets them travel on to the parent.
struct PressTarget : QWidget {
    using QWidget::QWidget;
    int presses = 0;
    void mousePressEvent(QMouseEvent *event) override {
        ++presses;
        event->ignore();
    }
};

struct EventCounter : QObject {
    QEvent::Type type;
    int count = 0;
    explicit EventCounter(QEvent::Type t)
        : type(t) {}
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == type) ++count;
        return false;
    }
};

void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A shown window with an anchor button-sized view at (100, 50) and a press target beside it.
struct Host {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget *anchor = new QWidget(window.get());
    PressTarget *target = new PressTarget(window.get());
    explicit Host(const QRect &geometry = QRect(300, 200, 400, 300)) {
        window->setGeometry(geometry);
        anchor->setGeometry(100, 50, 40, 20);
        target->setGeometry(200, 200, 50, 50);
        window->show();
        qx::test::waitUntil([&] { return window->isVisible(); });
    }
};

QXCustomPopover *labelPopover(qint64 behavior, QSize size = QSize(100, 60)) {
    auto *popover = new QXCustomPopover(behavior);
    auto *label = new QLabel(QStringLiteral("content"));
    label->resize(size);
    popover->setContentView(label);
    return popover;
}

} // namespace

TEST(QXCustomPopoverPlacement, TriesThePreferredSideThenTheFallbacksInOrder) {
    EXPECT_EQ(P::fallbackEdges(Edge::minY), (QList<Edge>{Edge::maxY, Edge::minX, Edge::maxX}));
    EXPECT_EQ(P::fallbackEdges(Edge::maxY), (QList<Edge>{Edge::minY, Edge::minX, Edge::maxX}));
    EXPECT_EQ(P::fallbackEdges(Edge::minX), (QList<Edge>{Edge::maxY, Edge::minY, Edge::maxX}));
    EXPECT_EQ(P::fallbackEdges(Edge::maxX), (QList<Edge>{Edge::maxY, Edge::minY, Edge::minX}));

    // Bottom-left terms; the anchor 40 × 20, the popover 100 × 60.
    const QSizeF popover(100, 60), anchor(40, 20);
    const struct {
        const char *what;
        Edge preferred;
        QPointF centre, location;
        QRectF visible, frame;
    } cases[] = {
        {"below", Edge::minY, {400, 400}, {}, {0, 0, 1280, 800}, {350, 330, 100, 60}},
        {"above", Edge::maxY, {400, 400}, {}, {0, 0, 1280, 800}, {350, 410, 100, 60}},
        {"left, centred", Edge::minX, {400, 400}, {}, {0, 0, 1280, 800}, {280, 370, 100, 60}},
        {"right, centred", Edge::maxX, {400, 400}, {}, {0, 0, 1280, 800}, {420, 370, 100, 60}},
        {"no room below: above", Edge::minY, {400, 50}, {}, {0, 0, 1280, 800}, {350, 60, 100, 60}},
        {"nor above: left", Edge::minY, {400, 50}, {}, {0, 0, 1280, 100}, {280, 20, 100, 60}},
        {"no side fits: right, pushed in", Edge::minY, {75, 50}, {}, {0, 0, 150, 100}, {50, 20, 100, 60}},
        {"no room above: below", Edge::maxY, {400, 760}, {}, {0, 0, 1280, 800}, {350, 690, 100, 60}},
        {"no room left: above", Edge::minX, {100, 400}, {}, {0, 0, 1280, 800}, {50, 410, 100, 60}},
        {"right with an offset", Edge::maxX, {1140, 400}, {10, 0}, {0, 0, 1280, 800}, {1170, 370, 100, 60}},
        {"the shifted frame is what must fit",
         Edge::maxX,
         {1140, 400},
         {30, 0},
         {0, 0, 1280, 800},
         {1120, 410, 100, 60}},
        {"an unknown edge is below",
         static_cast<Edge>(7),
         {400, 20},
         {},
         {0, 0, 1280, 800},
         {350, 0, 100, 60}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(P::place(c.preferred, popover, anchor, c.centre, c.location, c.visible), c.frame) << c.what;
}

TEST(QXCustomPopoverPlacement, ClampsLeftThenRightAndBottomThenTop) {
    const QRectF visible(0, 0, 200, 100);
    EXPECT_EQ(P::clamped(QRectF(-20, -10, 50, 30), visible), QRectF(0, 0, 50, 30));
    EXPECT_EQ(P::clamped(QRectF(180, 90, 50, 30), visible), QRectF(150, 70, 50, 30));
    // Wider and taller than the visible frame: the right and the top edges win.
    EXPECT_EQ(P::clamped(QRectF(-20, -10, 300, 150), visible), QRectF(-100, -50, 300, 150));
}

TEST(QXCustomPopover, ATransientPopoverClosesOnceAtAnOutsidePressWhichStillArrives) {
    Host host;
    QPointer<QXCustomPopover> popover = labelPopover(QXCustomPopover::transient);
    popover->showWithRelativeOf(host.anchor, Edge::minY);
    ASSERT_TRUE(popover->isShown());
    EventCounter closes(QEvent::Close);
    popover->window()->installEventFilter(&closes);

    press(popover->contentView()); // inside: stays
    EXPECT_TRUE(popover->isShown());

    press(host.target, Qt::RightButton); // ignored by the target, so it reaches its parent too
    EXPECT_EQ(host.target->presses, 1);
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(closes.count, 1);
    press(host.target);
    EXPECT_EQ(closes.count, 1);
    EXPECT_EQ(host.target->presses, 2);

    // Closing hides: the popover can be shown again and still closes.
    ASSERT_TRUE(popover);
    popover->showWithRelativeOf(host.anchor, Edge::minY);
    EXPECT_TRUE(popover->isShown());
    press(host.target);
    EXPECT_FALSE(popover->isShown());
}

TEST(QXCustomPopover, OtherBehavioursAndPlainPopoversStayOpenAtOutsidePresses) {
    Host host;
    for (QXCustomPopover *popover :
         {labelPopover(QXCustomPopover::semitransient), labelPopover(QXCustomPopover::applicationDefined)}) {
        popover->showWithRelativeOf(host.anchor, Edge::minY);
        press(host.target);
        EXPECT_TRUE(popover->isShown()) << popover->behavior();
        delete popover;
    }
    auto *plain = new QXCustomPopover;
    plain->setContentView(new QLabel(QStringLiteral("x")));
    plain->showWithRelativeOf(host.anchor, Edge::minY);
    press(host.target);
    EXPECT_TRUE(plain->isShown());
    delete plain;
}

TEST(QXCustomPopover, IsPlacedBelowTheAnchorOnScreenAndFramed) {
    Host host; // the anchor on screen at (400, 250), 40 × 20
    QPointer<QXCustomPopover> popover = labelPopover(QXCustomPopover::transient);
    popover->showWithRelativeOf(host.anchor, Edge::minY);
    EXPECT_EQ(popover->window()->geometry(), QRect(370, 270, 100, 60));
    EXPECT_EQ(popover->contentSize(), QSizeF(100, 60));
    EXPECT_TRUE(popover->window()->isFramedContent());
    popover->popUpWithPositioningAt(QPointF(10, 0), host.anchor, Edge::minY);
    EXPECT_EQ(popover->window()->geometry(), QRect(380, 270, 100, 60));

    // A content view resized between two shows gives the new size.
    popover->contentView()->resize(120, 80);
    popover->showWithRelativeOf(host.anchor, Edge::maxY);
    EXPECT_EQ(popover->contentSize(), QSizeF(120, 80));
    EXPECT_EQ(popover->window()->geometry(), QRect(360, 170, 120, 80));

    // A view with a layer of its own takes the corner radius and the border itself.
    auto *layered = new QXCustomPopover(QXCustomPopover::transient);
    auto *view = QXView::make<QXView>(QRect(0, 0, 80, 40));
    layered->setContentView(view);
    layered->showWithRelativeOf(host.anchor, Edge::maxX);
    EXPECT_EQ(view->qxLayer().cornerRadius, 8);
    EXPECT_EQ(view->qxLayer().borderWidth, 1);
    EXPECT_FALSE(layered->window()->isFramedContent());
    delete layered;
    delete popover;
}

TEST(QXCustomPopover, ShowsNothingWithoutAShownAnchorOrWhileItsWindowIsMinimised) {
    Host host;
    auto *popover = labelPopover(QXCustomPopover::transient);
    popover->showWithRelativeOf(nullptr, Edge::minY);
    EXPECT_FALSE(popover->isShown());
    QWidget loose; // never shown
    popover->showWithRelativeOf(&loose, Edge::minY);
    EXPECT_FALSE(popover->isShown());
    host.window->showMinimized();
    popover->showWithRelativeOf(host.anchor, Edge::minY);
    EXPECT_FALSE(popover->isShown());
    auto *empty = new QXCustomPopover(QXCustomPopover::transient);
    empty->showWithRelativeOf(host.anchor, Edge::minY); // no window yet
    EXPECT_FALSE(empty->isShown());
    delete empty;
    delete popover;
}

TEST(QXCustomPopover, BecomesTheActiveWindowOnlyWhenAsked) {
    Host host;
    auto *key = labelPopover(QXCustomPopover::transient);
    key->showWithRelativeOf(host.anchor, Edge::minY);
    EXPECT_TRUE(qx::test::waitUntil([&] { return key->window()->isActiveWindow(); }));
    EXPECT_FALSE(key->window()->testAttribute(Qt::WA_ShowWithoutActivating));
    delete key;
    // The offscreen platform activates every window it shows; on a desktop this one is only
    // brought to the front.
    auto *quiet = labelPopover(QXCustomPopover::transient);
    quiet->setNeedBecomeKey(false);
    quiet->showWithRelativeOf(host.anchor, Edge::minY);
    EXPECT_TRUE(quiet->window()->testAttribute(Qt::WA_ShowWithoutActivating));
    delete quiet;
}

TEST(QXCustomPopover, FollowsItsParentWindowOnce200MsAfterTheLastMove) {
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    Host host;
    QPointer<QXCustomPopover> popover = labelPopover(QXCustomPopover::transient);
    popover->setNeedBecomeKey(false);
    popover->showWithRelativeOf(host.anchor, Edge::minY);
    const QRect before = popover->window()->geometry();
    EventCounter moves(QEvent::Move);
    popover->window()->installEventFilter(&moves);

    for (int step = 1; step <= 3; ++step) {
        host.window->move(300 + 20 * step, 200);
        ASSERT_TRUE(qx::test::waitUntil([&] { return host.window->x() == 300 + 20 * step; }));
        QApplication::processEvents();
        clock.advanceMs(100);
        QCoreApplication::sendPostedEvents();
    }
    clock.advanceMs(99); // 199 ms after the last move
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(popover->window()->geometry(), before);
    clock.advanceMs(1);
    EXPECT_TRUE(
        qx::test::waitUntil([&] { return popover->window()->geometry() == before.translated(60, 0); }));
    QApplication::processEvents();
    EXPECT_EQ(moves.count, 1);
}

TEST(QXCustomPopover, TheWindowGoesWithItsPopoverOrItsAnchor) {
    auto host = std::make_unique<Host>();
    QXCustomPopover *owned = labelPopover(QXCustomPopover::transient);
    owned->showWithRelativeOf(host->anchor, Edge::minY);
    QPointer<QWidget> ownedWindow = owned->window();
    QPointer<QWidget> content = owned->contentView();
    delete owned;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ownedWindow.isNull());
    EXPECT_TRUE(content.isNull());

    // Held only weakly: it lives after closing, until the anchor goes.
    QPointer<QXCustomPopover> weak = labelPopover(QXCustomPopover::transient);
    weak->showWithRelativeOf(host->anchor, Edge::minY);
    weak->close();
    QApplication::processEvents();
    EXPECT_TRUE(weak);
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(weak.isNull());
}

} // namespace QXCustomPopoverTest
