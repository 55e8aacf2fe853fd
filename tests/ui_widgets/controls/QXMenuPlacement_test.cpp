#include "ui/controls/QXMenuPlacement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include <memory>

// The main window's class as the shell names it: the pop-up only asks a window for its class.
class QXMainWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

namespace QXMenuPlacementTest {

struct ContextCase {
    const char *name;
    QRectF view;    // y-up
    QRectF visible; // y-up
    QPointF offset;
    QPointF expected;
};

TEST(QXMenuPlacement, ContextMenuKeepsInsideTheVisibleAreaAtEachEdge) {
    const QSizeF menu(200, 150);
    const QRectF screen(0, 0, 1280, 800);
    const ContextCase cases[] = {
        {"middle: 8 points under the view", {100, 400, 80, 20}, screen, {0, 0}, {100, 392}},
        {"offset shifts right and up", {100, 400, 80, 20}, screen, {15, 10}, {115, 402}},
        {"right edge: flush with the area's right", {1250, 400, 30, 20}, screen, {0, 0}, {1080, 392}},
        {"left edge: never left of the area", {0, 400, 30, 20}, screen, {-20, 0}, {0, 392}},
        {"bottom: above the view", {100, 50, 80, 20}, screen, {0, 0}, {100, 219}},
        {"bottom with an upward offset", {100, 50, 80, 20}, screen, {0, 10}, {100, 229}},
        {"area raised by a dock: above once within 5 points",
         {100, 190, 80, 20},
         {0, 40, 1280, 760},
         {0, 0},
         {100, 359}},
        {"tall view near the top: 5 points under the top",
         {100, 100, 80, 150},
         {0, 0, 1280, 300},
         {0, 0},
         {100, 295}},
    };
    for (const ContextCase &c : cases)
        EXPECT_EQ(QXMenuPlacement::contextMenuPositionBottomLeft(c.view, c.visible, menu, c.offset),
                  c.expected)
            << c.name;
}

TEST(QXMenuPlacement, ContextMenuInGlobalCoordinatesOpensUnderOrAboveTheView) {
    const QRectF primary(0, 0, 1280, 800);
    const QSizeF menu(200, 150);
    // Under the view: the menu's top 8 points below its lower edge.
    EXPECT_EQ(QXMenuPlacement::contextMenuPosition({100, 380, 80, 20}, primary, menu, {}, primary),
              QPointF(100, 408));
    // At the bottom of the screen: the menu ends one point inside the view's top edge.
    EXPECT_EQ(QXMenuPlacement::contextMenuPosition({100, 770, 80, 20}, primary, menu, {}, primary),
              QPointF(100, 621));
    // A second screen to the right of the first keeps its own edges.
    const QRectF second(1280, 0, 1024, 768);
    EXPECT_EQ(QXMenuPlacement::contextMenuPosition({2290, 100, 10, 20}, second, menu, {}, primary),
              QPointF(2104, 128));
}

TEST(QXMenuPlacement, OwnPopUpDecidesRoomAboveInGlobalCoordinates) {
    struct Case {
        const char *name;
        QRectF view, available;
        QPointF expected;
    } cases[] = {
        {"room above", {100, 300, 80, 20}, {0, 0, 1280, 800}, {100, 150}},
        {"exactly at the top edge", {100, 150, 80, 20}, {0, 0, 1280, 800}, {100, 0}},
        {"no room: 10 points below", {100, 50, 80, 20}, {0, 0, 1280, 800}, {100, 80}},
        // A window lower on a screen whose top 40 points are taken: the view's place inside its
        // window (40) would wrongly show room, its place on the screen does not.
        {"under a top panel", {100, 180, 80, 20}, {0, 40, 1280, 760}, {100, 210}},
        {"no screen: the zero rectangle", {100, 100, 80, 20}, {}, {100, 130}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXMenuPlacement::ownPopUpPosition(c.view, c.available, 150), c.expected) << c.name;
}

// A shown window with a button-sized view at `at`, and a menu of three items.
struct PopUpFixture {
    template <class Window = QWidget> static PopUpFixture make(const QPoint &at) {
        PopUpFixture f;
        f.window = std::make_unique<Window>();
        f.window->setGeometry(0, 0, 1280, 800);
        f.view = new QWidget(f.window.get());
        f.view->setGeometry(QRect(at, QSize(80, 20)));
        f.window->show();
        f.menu = std::make_unique<QMenu>();
        for (const char *title : {"First", "Second", "Third"})
            f.menu->addAction(QString::fromLatin1(title));
        return f;
    }
    ~PopUpFixture() {
        if (menu) menu->hide();
    }
    PopUpFixture() = default;
    PopUpFixture(PopUpFixture &&) = default;

    std::unique_ptr<QWidget> window;
    QWidget *view = nullptr;
    std::unique_ptr<QMenu> menu;
};

TEST(QXMenuPlacement, NothingOpensForAViewOutsideAShownWindow) {
    PopUpFixture f = PopUpFixture::make(QPoint(100, 100));
    std::unique_ptr<QWidget> removed(f.view);
    removed->setParent(nullptr); // taken out of its window
    qx_popUpWithPositioning(f.menu.get(), nullptr, {0, 0}, removed.get());
    qx_ownPopUpAt(f.menu.get(), {0, 0}, removed.get());
    qx_popUpContextMenuWithOffset(f.menu.get(), {0, 0}, removed.get());
    qx_popUpWithPositioning(f.menu.get(), nullptr, {0, 0}, nullptr);
    qx_popUpWithPositioning(nullptr, nullptr, {0, 0}, f.window.get());
    EXPECT_FALSE(f.menu->isVisible());
}

TEST(QXMenuPlacement, PlainPopUpPutsTheMenuCornerAtThePointOfTheView) {
    PopUpFixture f = PopUpFixture::make(QPoint(300, 200));
    qx_popUpWithPositioning(f.menu.get(), nullptr, {0, 25}, f.view);
    ASSERT_TRUE(f.menu->isVisible());
    EXPECT_EQ(f.menu->pos(), f.view->mapToGlobal(QPoint(0, 25)));
}

TEST(QXMenuPlacement, OwnPopUpAboveOrBelowInTheMainWindowAndAtThePointElsewhere) {
    {
        PopUpFixture f = PopUpFixture::make<QXMainWindow>(QPoint(300, 400));
        qx_ownPopUpAt(f.menu.get(), {5, 5}, f.view);
        ASSERT_TRUE(f.menu->isVisible());
        const QPoint top = f.view->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(f.menu->pos(), QPoint(top.x(), top.y() - f.menu->sizeHint().height()));
    }
    {
        PopUpFixture f = PopUpFixture::make<QXMainWindow>(QPoint(300, 10));
        qx_ownPopUpAt(f.menu.get(), {5, 5}, f.view);
        ASSERT_TRUE(f.menu->isVisible());
        const QPoint top = f.view->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(f.menu->pos(), QPoint(top.x(), top.y() + 20 + 10));
    }
    {
        PopUpFixture f = PopUpFixture::make(QPoint(300, 400));
        qx_ownPopUpAt(f.menu.get(), {5, 5}, f.view);
        ASSERT_TRUE(f.menu->isVisible());
        EXPECT_EQ(f.menu->pos(), f.view->mapToGlobal(QPoint(5, 5)));
    }
}

TEST(QXMenuPlacement, ContextMenuPutsTheFirstItemAtTheComputedPlace) {
    PopUpFixture f = PopUpFixture::make(QPoint(1230, 300));
    qx_popUpContextMenuWithOffset(f.menu.get(), {0, 0}, f.view);
    ASSERT_TRUE(f.menu->isVisible());
    QScreen *screen = f.window->screen();
    const QPointF expected = QXMenuPlacement::contextMenuPosition(
        QRectF(f.view->mapToGlobal(QPoint(0, 0)), QSizeF(f.view->size())), screen->availableGeometry(),
        f.menu->sizeHint(), {}, QGuiApplication::primaryScreen()->geometry());
    // The first item leads the menu, so the menu's corner lies at the computed place.
    EXPECT_EQ(f.menu->pos(), expected.toPoint());
    // Kept on the screen at its right edge.
    EXPECT_LE(f.menu->geometry().right(), screen->availableGeometry().right());
}

} // namespace QXMenuPlacementTest

#include "QXMenuPlacement_test.moc"
