#include "ui/popups/QXHintPanel.h"
#include "ui/popups/QXPopoverBaseView.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/popups/QXPopoverView.h"
#include "ui/popups/QXPopoverWindow.h"

#include "platform/clock.h"
#include "support/wait.h"
#include "ui/appearance/QXPalette.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <memory>

namespace QXPopoversTest {

namespace {

// A plain top-level window standing for the window of the view a popover is shown for.
std::unique_ptr<QWidget> shownWindow(const QRect &geometry) {
    auto window = std::make_unique<QWidget>();
    window->setGeometry(geometry);
    window->show();
    qx::test::waitUntil([&] { return window->isVisible(); });
    return window;
}

void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// ---- placement codes ----

TEST(QXPopoverPlacement, CodesPlaceTheWindowThreePointsFromTheViewOnTheirSide) {
    // Bottom-left terms: the view at (100, 200), 50 × 20; the window 80 × 40.
    const QRectF view(100, 200, 50, 20);
    const QSizeF window(80, 40);
    const struct {
        qint64 position;
        QPointF spacing;
        QPointF origin;
    } cases[] = {
        {0, {}, {100, 157}},                          // below: 200 − 3 − 40
        {4, {}, {100, 157}},                          // any other code is below
        {-1, {}, {100, 157}},    {1, {}, {100, 223}}, // above: 200 + 20 + 3
        {2, {}, {153, 180}},                          // right, tops aligned: 200 + 20 − 40
        {3, {}, {17, 180}},                           // left: 100 − 80 − 3
        {0, {-5, 0}, {95, 157}},                      // the spacing moves every side
        {1, {-5, 0}, {95, 223}}, {2, {-5, 0}, {148, 180}}, {3, {-5, 2}, {12, 182}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXPopoverPlacement::origin(c.position, view, window, c.spacing), c.origin)
            << "position " << c.position;
}

TEST(QXPopoverPlacement, ABelowPlacementOffTheVisibleBottomSwitchesToAbove) {
    const QSizeF window(80, 40);
    // Room below: the code stays, whatever it is.
    EXPECT_EQ(QXPopoverPlacement::stickyPosition(2, QRectF(100, 200, 50, 20), window, {}, 0), 2);
    // The below placement would start at −3: even a right placement, which fits, goes above.
    EXPECT_EQ(QXPopoverPlacement::stickyPosition(2, QRectF(100, 40, 50, 20), window, {}, 0), 1);
    EXPECT_EQ(QXPopoverPlacement::stickyPosition(0, QRectF(100, 43, 50, 20), window, {}, 0),
              0); // exactly at 0
}

TEST(QXPopoverWindow, ASwitchToAboveStaysWhenTheViewMovesUp) {
    // The view's window sits at the bottom of the 1280 × 800 screen.
    auto host = shownWindow(QRect(200, 760, 300, 30));
    auto *anchor = new QWidget(host.get());
    anchor->setGeometry(10, 5, 60, 20);
    anchor->show();
    QXPopoverWindow popover(anchor);
    popover.popoverContentView()->setFixedSize(100, 50);
    popover.setPosition(2);
    popover.show();
    ASSERT_TRUE(qx::test::waitUntil([&] { return popover.isVisible(); }));
    popover.popoverContentView()->placeWindow();
    EXPECT_EQ(popover.popoverContentView()->position(), 1);
    const QPoint anchorTop = anchor->mapToGlobal(QPoint(0, 0));
    // Above, left edges aligned, 3 points between.
    EXPECT_EQ(popover.frameGeometry().bottomLeft() + QPoint(0, 1), anchorTop - QPoint(0, 3));

    host->move(200, 100);
    ASSERT_TRUE(qx::test::waitUntil([&] { return host->pos() == QPoint(200, 100); }));
    popover.popoverContentView()->placeWindow();
    EXPECT_EQ(popover.popoverContentView()->position(), 1);
    EXPECT_EQ(popover.frameGeometry().bottom() + 1, anchor->mapToGlobal(QPoint(0, 0)).y() - 3);
}

// ---- the popover window ----

TEST(QXPopoverWindow, PressesOutsideCloseItExceptInItselfAndExemptWindows) {
    auto host = shownWindow(QRect(100, 100, 300, 200));
    auto exempt = shownWindow(QRect(500, 100, 200, 100));
    qx_setWindowIdentifier(exempt.get(), QStringLiteral("com.iquarn.test.exemptWindow"));
    auto other = shownWindow(QRect(500, 300, 200, 100));
    qx_setWindowIdentifier(other.get(), QStringLiteral("com.iquarn.test.otherWindow"));

    QXPopoverWindow popover(host.get());
    popover.setAutoCloseExemptWindowIdentifiers({QStringLiteral("com.iquarn.test.exemptWindow")});
    auto *inside = new QLabel(QStringLiteral("inside"));
    popover.addSubview(inside);
    popover.show();
    ASSERT_TRUE(qx::test::waitUntil([&] { return popover.isVisible(); }));

    press(inside);
    EXPECT_TRUE(popover.isVisible());
    press(exempt.get(), Qt::RightButton);
    EXPECT_TRUE(popover.isVisible());
    press(other.get(), Qt::MiddleButton); // only left and right presses count
    EXPECT_TRUE(popover.isVisible());
    press(other.get(), Qt::RightButton);
    EXPECT_FALSE(popover.isVisible());

    // Closing hides it; shown again it still watches.
    popover.show();
    press(host.get());
    EXPECT_FALSE(popover.isVisible());
}

TEST(QXPopoverWindow, WhichPressesClose) {
    QWidget self, named, unnamed;
    qx_setWindowIdentifier(&named, QStringLiteral("com.iquarn.test.named"));
    const QSet<QString> exempt{QStringLiteral("com.iquarn.test.named"), QString()};
    EXPECT_FALSE(QXPopoverWindow::closesForPress(&self, &self, exempt));
    EXPECT_FALSE(QXPopoverWindow::closesForPress(&named, &self, exempt));
    // A window without identifier, or no window at all, is not exempt (not even by an empty entry).
    EXPECT_TRUE(QXPopoverWindow::closesForPress(&unnamed, &self, exempt));
    EXPECT_TRUE(QXPopoverWindow::closesForPress(nullptr, &self, exempt));
    EXPECT_TRUE(QXPopoverWindow::closesForPress(&named, &self, {}));
}

TEST(QXPopoverWindow, AnAddedControllerLivesAsLongAsTheWindow) {
    QPointer<QXViewController> controller = new QXViewController;
    {
        QWidget anchor;
        QXPopoverWindow popover(&anchor);
        popover.addSubview(controller.data());
        EXPECT_EQ(popover.cachedViewController(), controller);
        EXPECT_TRUE(controller);
        popover.addSubview(static_cast<QWidget *>(nullptr)); // nothing
    }
    EXPECT_FALSE(controller);
}

// ---- popovers ----

TEST(QXPopoverFrame, OpensOnThePreferredSideOrTheOtherWhenThereIsNoRoom) {
    const QRect screen(0, 0, 1280, 800);
    const QSize content(200, 100);
    const struct {
        const char *name;
        QRect anchor;
        int edge;
        int placedEdge;
        QRect frame;
    } cases[] = {
        {"below", {500, 300, 40, 20}, QXPopoverEdgeBottom, QXPopoverEdgeBottom, {420, 320, 200, 108}},
        {"above", {500, 300, 40, 20}, QXPopoverEdgeTop, QXPopoverEdgeTop, {420, 192, 200, 108}},
        {"right", {500, 300, 40, 20}, QXPopoverEdgeRight, QXPopoverEdgeRight, {540, 260, 208, 100}},
        {"left", {500, 300, 40, 20}, QXPopoverEdgeLeft, QXPopoverEdgeLeft, {292, 260, 208, 100}},
        {"no room below", {500, 760, 40, 20}, QXPopoverEdgeBottom, QXPopoverEdgeTop, {420, 652, 200, 108}},
        {"kept on screen", {0, 300, 40, 20}, QXPopoverEdgeBottom, QXPopoverEdgeBottom, {0, 320, 200, 108}},
        {"unknown edge is below", {500, 300, 40, 20}, 9, QXPopoverEdgeBottom, {420, 320, 200, 108}},
    };
    for (const auto &c : cases) {
        const QXPopoverFrame placed = QXPopoverFrame::place(c.anchor, content, c.edge, screen);
        EXPECT_EQ(placed.edge, c.placedEdge) << c.name;
        EXPECT_EQ(placed.frame, c.frame) << c.name;
        // The arrow points at the anchor (clear of the corners).
        const QPointF tip = placed.arrowTip + placed.frame.topLeft();
        if (c.placedEdge == QXPopoverEdgeBottom) {
            EXPECT_EQ(tip.y(), c.anchor.bottom() + 1) << c.name;
        } else if (c.placedEdge == QXPopoverEdgeTop) {
            EXPECT_EQ(tip.y(), c.anchor.top()) << c.name;
        }
    }
}

TEST(QXPopover, OneColourEverywhereArrowIncluded) {
    auto host = shownWindow(QRect(300, 200, 300, 200));
    auto *anchor = new QWidget(host.get());
    anchor->setGeometry(100, 50, 40, 20);
    anchor->show();
    auto *content = new QWidget;
    content->setFixedSize(120, 60);
    auto *controller = new QXPopoverController(content);
    controller->setPopoverBackgroundColor(Qt::red);
    QXPopover popover;
    popover.setContentViewController(controller);
    qx_showRelativeToRect(&popover, anchor->rect(), anchor, QXPopoverEdgeBottom);
    ASSERT_TRUE(qx::test::waitUntil([&] { return popover.isVisible(); }));
    const QImage image = popover.grab().toImage();
    const QPointF tip = popover.placement().arrowTip;
    // In the arrow just under its tip, and in the middle of the body.
    EXPECT_EQ(image.pixelColor(int(tip.x()), int(tip.y()) + 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
    // Beside the arrow nothing is painted.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
}

TEST(QXPopover, IsNotShownForAViewOutsideAShownWindow) {
    QWidget hidden;
    auto *view = new QWidget(&hidden);
    QXPopover popover;
    popover.setContentViewController(new QXPopoverController(new QLabel(QStringLiteral("x"))));
    qx_showRelativeToRect(&popover, view->rect(), view, QXPopoverEdgeBottom);
    qx_showRelativeToRect(&popover, {}, nullptr, QXPopoverEdgeBottom);
    EXPECT_FALSE(popover.isVisible());
}

TEST(QXPopoverBackgroundView, WithoutAColourFollowsTheTheme) {
    QXPopoverBackgroundView view;
    EXPECT_EQ(view.paintedColor(), QColor(QXPalette::C001().correctParam()));
    view.setBackgroundColor(Qt::red);
    EXPECT_EQ(view.paintedColor(), QColor(Qt::red));
}

// ---- hint panels ----

TEST(QXHintPanel, PlacedAtTheMiddleOfTheLeftEdgeAndKeptInTheMainWindow) {
    const QSizeF panel(100, 40);
    const QRectF main(100, 100, 800, 600); // bottom-left terms: x 100…900, y 100…700
    const struct {
        const char *name;
        QRectF rect;
        QPointF offset;
        QRectF mainWindow;
        QPointF origin;
    } cases[] = {
        {"inside", {200, 300, 50, 20}, {}, main, {200, 310}},
        {"moved by the offset", {200, 300, 50, 20}, {5, -10}, main, {205, 300}},
        {"pushed back from the right", {850, 300, 50, 20}, {}, main, {800, 310}},
        {"pushed down from the top", {200, 690, 50, 20}, {}, main, {200, 660}},
        {"kept above the bottom", {200, 20, 50, 20}, {}, main, {200, 100}},
        {"wider than the main window", {200, 300, 50, 20}, {}, QRectF(100, 100, 60, 600), {100, 310}},
        {"a gone view from the zero rectangle", {}, {}, main, {100, 100}},
        {"no main window ends at the origin", {200, 300, 50, 20}, {}, QRectF(), {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXHintPanel::pointOfHintPanel(panel, c.rect, c.offset, c.mainWindow), c.origin) << c.name;
}

TEST(QXHintPanel, ClosesAfterItsDelayAndNeverTakesTheMouse) {
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    QPointer<QWidget> panel =
        QXHintPanel::hintPanelWithString(QStringLiteral("Not allowed"), 200, {10, 10}, 2);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->width(), 200);
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(panel->isActiveWindow());
    // Its bottom-left corner at (10, 10) from the bottom of the 800-high screen.
    EXPECT_EQ(panel->geometry().bottomLeft(), QPoint(10, 800 - 10 - 1));
    clock.advanceMs(1999);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel);
    clock.advanceMs(1);
    EXPECT_TRUE(qx::test::waitUntil([&] { return !panel; }));
}

TEST(QXHintPanel, AViewOutsideAShownWindowHasTheZeroRectangle) {
    QWidget hidden;
    EXPECT_EQ(QXHintPanel::viewRectToScreen(&hidden), QRectF());
    EXPECT_EQ(QXHintPanel::viewRectToScreen(nullptr), QRectF());
    auto host = shownWindow(QRect(100, 200, 300, 100));
    // Bottom-left terms on the 800-high screen.
    EXPECT_EQ(QXHintPanel::viewRectToScreen(host.get()), QRectF(100, 500, 300, 100));
}

} // namespace QXPopoversTest
