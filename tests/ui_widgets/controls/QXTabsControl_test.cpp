#include "ui/controls/QXAnimationContext.h"
#include "ui/controls/QXTabDragController.h"
#include "ui/controls/QXTabsControl.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <memory>

namespace {

// Everything a strip tells its delegate, in order.
class RecordingTabsDelegate : public QObject, public QXTabsControlDelegate {
public:
    QStringList calls;
    bool answersDraggedOut = true;
    QPointF draggedOutPoint;

    QString name(QXTabItemView *tab) const { return tab ? tab->objectName() : QStringLiteral("-"); }
    void tabsControlDidSelectItemView(QXTabsControl *, QXTabItemView *tab) override {
        calls << QStringLiteral("select ") + name(tab);
    }
    void tabsControlDidRemoveItemView(QXTabsControl *, QXTabItemView *tab) override {
        calls << QStringLiteral("remove ") + name(tab);
    }
    bool implementsDraggedOut() const override { return answersDraggedOut; }
    void tabsControlDraggedOutWithItemView(QXTabsControl *, QXTabItemView *tab,
                                           const QPointF &point) override {
        calls << QStringLiteral("out ") + name(tab);
        draggedOutPoint = point;
    }
    void tabsControlDraggedOutToAnotherControlSuccess(QXTabsControl *, QXTabItemView *tab,
                                                      QXTabsControl *destination) override {
        calls << QStringLiteral("taken ") + name(tab) + QStringLiteral(" by ") + destination->objectName();
    }
    void tabsControlUpdateItemAddOrRemooveInDraggingItemView(QXTabsControl *, QXTabItemView *) override {
        calls << QStringLiteral("update");
    }
    // The reports about where a dragged tab went.
    QStringList dragReports() const {
        QStringList result;
        for (const QString &call : calls)
            if (call.startsWith(QStringLiteral("out ")) || call.startsWith(QStringLiteral("taken ")))
                result << call;
        return result;
    }
};

QXTabItemView *namedTab(const QString &name) {
    auto *tab = new QXTabItemView;
    tab->setObjectName(name);
    QImage picture(140, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkGray);
    tab->setContentImage(picture);
    tab->setDraggingImage(picture);
    return tab;
}

QList<qreal> tabXs(const QXTabsControl &strip) {
    QList<qreal> xs;
    for (QXTabItemView *tab : strip.arrangedSubviews())
        xs.append(tab->x());
    return xs;
}

QStringList tabNames(const QXTabsControl &strip) {
    QStringList names;
    for (QXTabItemView *tab : strip.arrangedSubviews())
        names << tab->objectName();
    return names;
}

// A strip of named tabs in a scroll area, shown in its own window at a given place.
struct ShownStrip {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QScrollArea *area = nullptr;
    QXTabsControl *strip = nullptr;
    RecordingTabsDelegate delegate;

    ShownStrip(const QString &name, const QStringList &tabs, const QPoint &at) {
        window->setGeometry(QRect(at, QSize(600, 60)));
        area = new QScrollArea(window.get());
        area->setGeometry(0, 15, 600, 30);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip = new QXTabsControl;
        strip->setObjectName(name);
        strip->resize(600, 30);
        area->setWidget(strip);
        strip->setDelegate(&delegate);
        for (const QString &tab : tabs)
            strip->addItemView(namedTab(tab));
        window->show();
        qx::test::waitUntil([this] { return window->isVisible() && strip->isVisible(); });
    }
    QPoint global(const QPointF &local) const { return strip->mapToGlobal(local.toPoint()); }
    QXTabItemView *tab(int index) const { return strip->arrangedSubviews().at(index); }
};

// Hands a tab's pull-out to its strip and lets the two queued steps run.
void beginTabDrag(ShownStrip &s, QXTabItemView *tab, const QPointF &local) {
    QMouseEvent press(QEvent::MouseButtonPress, local - QPointF(tab->pos()), s.global(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    tab->mouseDown(&press);
    QMouseEvent drag(QEvent::MouseMove, local - QPointF(tab->pos()), s.global(local), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    s.strip->tabItemViewBeginDraggingSession(tab, &drag, QRectF(tab->geometry()));
    qx::test::waitUntil([] { return QXTabDragController::shared().isRunning(); });
}

struct ScopedDetachedWindows {
    explicit ScopedDetachedWindows(const QWidget *detached) {
        QXTabsComponentRegistry::setDetachedComponentWindowPredicate(
            [detached](const QWidget *window) { return window == detached; });
    }
    ~ScopedDetachedWindows() { QXTabsComponentRegistry::setDetachedComponentWindowPredicate({}); }
};

TEST(QXTabsControl, TabsTakeEqualSlotsAndTheControlsHeight) {
    QXTabsControl strip(QRect(0, 0, 600, 30));
    EXPECT_EQ(strip.itemWidth(), 140);
    strip.addItemViews({namedTab("a"), namedTab("b")});
    strip.addItemView(namedTab("c"), true); // never in a window: placed at once
    EXPECT_EQ(tabXs(strip), (QList<qreal>{0, 140, 280}));
    for (QXTabItemView *tab : strip.arrangedSubviews())
        EXPECT_EQ(tab->size(), QSize(140, 30));
    EXPECT_EQ(strip.selectedIndex(), 0); // none selected reads 0
    strip.addItemView(nullptr);
    EXPECT_EQ(strip.count(), 3);

    strip.insertItemView(namedTab("x"), 1);
    EXPECT_EQ(tabNames(strip), (QStringList{"a", "x", "b", "c"}));
    EXPECT_EQ(tabXs(strip), (QList<qreal>{0, 140, 280, 420}));
    strip.insertItemView(namedTab("late"), 9); // beyond the count: nothing
    EXPECT_EQ(strip.count(), 4);

    strip.moveItemView(strip.arrangedSubviews().at(0), 3);
    EXPECT_EQ(tabNames(strip), (QStringList{"x", "b", "c", "a"}));
    EXPECT_EQ(tabXs(strip), (QList<qreal>{0, 140, 280, 420}));

    strip.exchangeItemAtIndex(0, 4); // the count: nothing
    strip.exchangeItemAtIndex(0, 1);
    EXPECT_EQ(tabNames(strip), (QStringList{"b", "x", "c", "a"}));
    std::unique_ptr<QXTabItemView> replaced(strip.arrangedSubviews().at(1));
    strip.replaceItemAtIndex(1, namedTab("y"));
    EXPECT_EQ(tabNames(strip), (QStringList{"b", "y", "c", "a"}));
    EXPECT_EQ(replaced->parentWidget(), nullptr);
}

TEST(QXTabsControl, RemovingClosesTheGap) {
    QXTabsControl strip(QRect(0, 0, 600, 30));
    strip.addItemViews({namedTab("a"), namedTab("b"), namedTab("c")});
    std::unique_ptr<QXTabItemView> last(strip.arrangedSubviews().at(2));
    strip.removeItemView(last.get());
    EXPECT_EQ(tabXs(strip), (QList<qreal>{0, 140}));
    strip.addItemView(last.release());
    std::unique_ptr<QXTabItemView> first(strip.arrangedSubviews().at(0));
    strip.removeItemAtIndex(0);
    EXPECT_EQ(tabNames(strip), (QStringList{"b", "c"}));
    EXPECT_EQ(tabXs(strip), (QList<qreal>{0, 140}));
    strip.removeItemAtIndex(2); // beyond: nothing
    QXTabItemView stranger;
    strip.removeItemView(&stranger);
    EXPECT_EQ(strip.count(), 2);
}

TEST(QXTabsControl, ClosingSelectsTheTabNowAtThatPosition) {
    struct Case {
        int selected, closed;
        QString expected;
    } cases[] = {
        {2, 2, "b"}, // the selected last: the new last
        {1, 0, "b"}, // the first while another was selected: the new first
        {0, 0, "b"},
    };
    for (const Case &c : cases) {
        QXTabsControl strip(QRect(0, 0, 600, 30));
        RecordingTabsDelegate delegate;
        strip.setDelegate(&delegate);
        strip.addItemViews({namedTab("a"), namedTab("b"), namedTab("c")});
        strip.arrangedSubviews().at(c.selected)->becomeSelected();
        std::unique_ptr<QXTabItemView> closed(strip.arrangedSubviews().at(c.closed));
        closed->close();
        ASSERT_NE(strip.selectedTabItem(), nullptr);
        EXPECT_EQ(strip.selectedTabItem()->objectName(), c.expected) << c.selected << " " << c.closed;
        EXPECT_TRUE(delegate.calls.contains(QStringLiteral("remove ") + closed->objectName()));
    }
}

TEST(QXTabsControl, SelectionByIndexAndItsDeferredReports) {
    QXTabsControl empty;
    EXPECT_EQ(empty.selectedIndex(), QXTabsStripGeometry::notFound);
    empty.setSelectedIndex(0);
    EXPECT_EQ(empty.selectedTabItem(), nullptr);

    QXTabsControl strip(QRect(0, 0, 600, 30));
    RecordingTabsDelegate delegate;
    strip.setDelegate(&delegate);
    QStringList actions;
    strip.setTarget(&delegate);
    strip.setAction([&actions](QObject *sender) { actions << sender->objectName(); });
    strip.addItemViews({namedTab("a"), namedTab("b"), namedTab("c")});

    strip.setSelectedIndex(7); // beyond: the first
    EXPECT_EQ(strip.selectedIndex(), 0);
    EXPECT_TRUE(delegate.calls.isEmpty()); // reported on a later turn
    ASSERT_TRUE(qx::test::waitUntil([&] { return !delegate.calls.isEmpty() && !actions.isEmpty(); }));
    EXPECT_EQ(delegate.calls, QStringList{"select a"});
    EXPECT_EQ(actions, QStringList{"a"}); // the tab is the action's sender

    strip.setSelectedIndex(2);
    EXPECT_EQ(strip.selectedIndex(), 2);
    strip.arrangedSubviews().at(2)->becomeSelected(); // already selected: no second report
    ASSERT_TRUE(qx::test::waitUntil([&] { return delegate.calls.size() == 2; }));
    QApplication::processEvents();
    EXPECT_EQ(delegate.calls, (QStringList{"select a", "select c"}));
}

TEST(QXTabsControl, ABUttonPressedOnAnUnselectedTabSelectsIt) {
    QXTabsControl strip(QRect(0, 0, 600, 30));
    strip.addItemViews({namedTab("a"), namedTab("b")});
    strip.setSelectedIndex(0);
    QXTabItemView *second = strip.arrangedSubviews().at(1);
    auto *closeButton = new QPushButton;
    second->addSubview(closeButton);
    EXPECT_EQ(closeButton->parentWidget(), second->contentView());

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(closeButton, &press);
    ASSERT_TRUE(qx::test::waitUntil([&] { return second->isSelected(); }));
    EXPECT_EQ(strip.selectedIndex(), 1);
}

TEST(QXTabsControl, DraggingReordersAndTheReleaseSlidesIntoTheSlot) {
    ShownStrip s(QStringLiteral("strip"), {"a", "b", "c"}, {40, 40});
    s.strip->setCanDragOut(false);
    QXTabItemView *a = s.tab(0);
    auto send = [&](QEvent::Type type, const QPointF &local, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
        QMouseEvent event(type, local - QPointF(a->pos()), s.global(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(a, &event);
    };
    send(QEvent::MouseButtonPress, {70, 15}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {150, 15}, Qt::NoButton, Qt::LeftButton); // 80 over b: past half
    EXPECT_EQ(a->x(), 80);
    EXPECT_EQ(s.tab(0)->objectName(), QStringLiteral("b"));
    EXPECT_EQ(s.tab(0)->x(), 0);
    send(QEvent::MouseMove, {150, 90}, Qt::NoButton, Qt::LeftButton); // pulled down: kept in the strip
    EXPECT_EQ(a->y(), 0);

    send(QEvent::MouseButtonRelease, {150, 90}, Qt::LeftButton, Qt::NoButton);
    QXAnimationContext::finishAll();
    EXPECT_EQ(a->pos(), QPoint(140, 0)); // its slot, not where the pointer left it
    EXPECT_FALSE(a->mouseDowned());
    EXPECT_EQ(tabNames(*s.strip), (QStringList{"b", "a", "c"}));
}

TEST(QXTabsControl, TheFirstMoveOutOfTheBandMarksTheSecondRemovesAndADropOverNothingReportsIt) {
    ShownStrip s(QStringLiteral("source"), {"a", "b", "c"}, {40, 40});
    QXTabItemView *b = s.tab(1);
    beginTabDrag(s, b, {210, 15});
    ASSERT_TRUE(s.strip->isDragging());
    QXTabDragController &drag = QXTabDragController::shared();

    drag.moveTo(s.global({210, 200}));
    EXPECT_TRUE(s.strip->isDraggedOut());
    EXPECT_EQ(b->parentWidget(), s.strip); // only marked
    drag.moveTo(s.global({210, 210}));
    EXPECT_EQ(tabNames(*s.strip), (QStringList{"a", "c"}));
    EXPECT_EQ(tabXs(*s.strip), (QList<qreal>{0, 140}));
    ASSERT_NE(drag.previewWindow(), nullptr);
    EXPECT_TRUE(drag.previewWindow()->isVisible());
    EXPECT_EQ(drag.previewWindow()->width(), 100); // the outside picture

    const QPoint end = s.global({210, 400});
    drag.endAt(end);
    EXPECT_FALSE(drag.isRunning());
    EXPECT_FALSE(s.strip->isDragging());
    EXPECT_FALSE(drag.previewWindow()->isVisible());
    EXPECT_EQ(s.delegate.dragReports(), QStringList{"out b"});
    EXPECT_EQ(s.delegate.draggedOutPoint, QPointF(end.x(), 800 - end.y())); // bottom-left screen point
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(s.strip->selectedIndex(), 1); // the tab now at b's former position
    EXPECT_EQ(s.strip->selectedTabItem()->objectName(), QStringLiteral("c"));
    delete b;
}

TEST(QXTabsControl, ADetachedWindowsOnlyTabNeverLeavesItsStrip) {
    ShownStrip s(QStringLiteral("lonely"), {"a"}, {40, 40});
    ScopedDetachedWindows detached(s.window.get());
    QXTabItemView *a = s.tab(0);
    beginTabDrag(s, a, {70, 15});
    QXTabDragController &drag = QXTabDragController::shared();
    for (int y : {200, 220, 240})
        drag.moveTo(s.global({70, qreal(y)}));
    EXPECT_EQ(a->parentWidget(), s.strip);
    drag.endAt(s.global({70, 240}));
    EXPECT_EQ(tabNames(*s.strip), QStringList{"a"});
    EXPECT_TRUE(s.delegate.dragReports().isEmpty());
}

TEST(QXTabsControl, ATabDroppedOnAnotherStripMovesThere) {
    ShownStrip source(QStringLiteral("source"), {"a", "b"}, {40, 40});
    ShownStrip destination(QStringLiteral("destination"), {"x", "y"}, {40, 300});
    QXTabItemView *b = source.tab(1);
    beginTabDrag(source, b, {210, 15});
    QXTabDragController &drag = QXTabDragController::shared();

    drag.moveTo(source.global({210, 200}));
    drag.moveTo(source.global({210, 210}));
    ASSERT_EQ(tabNames(*source.strip), QStringList{"a"});

    // Over the destination's first tab: it goes in just after it.
    drag.moveTo(destination.global({70, 15}));
    EXPECT_EQ(drag.destination(), destination.strip);
    EXPECT_EQ(b->parentWidget(), destination.strip);
    EXPECT_EQ(tabNames(*destination.strip), (QStringList{"x", "b", "y"}));
    EXPECT_EQ(tabXs(*destination.strip), (QList<qreal>{0, 140, 280}));
    EXPECT_TRUE(source.strip->draggingInAnotherControl());
    EXPECT_EQ(source.delegate.dragReports(), QStringList{"taken b by destination"});

    drag.endAt(destination.global({70, 15}));
    EXPECT_FALSE(drag.isRunning());
    EXPECT_EQ(b->delegate(), destination.strip);
    EXPECT_EQ(tabNames(*destination.strip), (QStringList{"x", "b", "y"}));
    // Taken over, not dragged out: the source selects what is left and reports no drop outside.
    EXPECT_EQ(source.delegate.dragReports(), QStringList{"taken b by destination"});
    EXPECT_EQ(source.strip->selectedTabItem()->objectName(), QStringLiteral("a"));
}

TEST(QXTabsControl, ASessionNeedsBothPicturesOfTheTab) {
    QXTabsControl strip(QRect(0, 0, 600, 30));
    strip.addItemViews({namedTab("a")});
    QXTabItemView *a = strip.arrangedSubviews().at(0);
    a->setContentImage(QImage());
    strip.setCurrentDraggedItemView(a);
    EXPECT_FALSE(strip.beginDraggingSession({70, 15}, QRectF(a->geometry())));
    EXPECT_FALSE(strip.isDragging());
    EXPECT_FALSE(strip.hasDraggingItem());
}

TEST(QXTabsControl, APullOutByThePointerAloneEndsWithADropOutside) {
    ShownStrip s(QStringLiteral("pointer"), {"a", "b", "c"}, {40, 40});
    QXTabItemView *b = s.tab(1);
    QWindow *window = s.window->windowHandle();
    ASSERT_NE(window, nullptr);
    // Pointer events go to the window, as the platform delivers them; the strip is 15 down.
    auto send = [&](QEvent::Type type, const QPointF &inStrip, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
        const QPointF inWindow = inStrip + QPointF(0, 15);
        QMouseEvent event(type, inWindow, inWindow, s.global(inStrip), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, {210, 15}, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();                                    // the press's snapshot
    send(QEvent::MouseMove, {210, 30}, Qt::NoButton, Qt::LeftButton); // 15 down, nothing sideways
    ASSERT_TRUE(qx::test::waitUntil([] { return QXTabDragController::shared().isRunning(); }));
    EXPECT_EQ(b->pos(), QPoint(140, 0)); // back in its slot before the session began

    send(QEvent::MouseMove, {210, 200}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, {210, 220}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(tabNames(*s.strip), (QStringList{"a", "c"}));
    send(QEvent::MouseButtonRelease, {210, 240}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(QXTabDragController::shared().isRunning());
    EXPECT_EQ(s.delegate.dragReports(), QStringList{"out b"});
    QXAnimationContext::finishAll();
    EXPECT_EQ(b->parentWidget(), nullptr); // the release was not taken for the tab's own
    delete b;
}

TEST(QXTabsControl, ScrollingOnlyTowardsATabBeyondTheVisibleRightEdge) {
    QWidget window;
    window.resize(300, 30);
    auto *area = new QScrollArea(&window);
    area->setGeometry(0, 0, 300, 30);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *strip = new QXTabsControl(QRect(0, 0, 700, 30));
    area->setWidget(strip);
    strip->addItemViews({namedTab("a"), namedTab("b"), namedTab("c"), namedTab("d"), namedTab("e")});
    window.show();
    ASSERT_TRUE(qx::test::waitUntil([&] { return strip->isVisible(); }));
    QScrollBar *bar = area->horizontalScrollBar();
    ASSERT_EQ(bar->maximum(), 400);

    strip->scrollToIndex(1); // visible
    strip->scrollToIndex(5); // beyond the tabs
    EXPECT_EQ(bar->value(), 0);
    strip->scrollToIndex(2); // begins at 280, inside the 300 visible
    EXPECT_EQ(bar->value(), 0);
    strip->scrollToIndex(3); // begins at 420: its right edge (560) as far as the strip allows
    EXPECT_EQ(bar->value(), 400);
}

TEST(QXTabsControl, ASourceStripThatGoesAwayEndsItsSession) {
    auto s = std::make_unique<ShownStrip>(QStringLiteral("gone"), QStringList{"a", "b"}, QPoint(40, 40));
    beginTabDrag(*s, s->tab(1), {210, 15});
    QXTabDragController &drag = QXTabDragController::shared();
    drag.moveTo(s->global({210, 200}));
    ASSERT_TRUE(drag.previewWindow()->isVisible());
    s.reset();
    EXPECT_FALSE(drag.isRunning());
    EXPECT_FALSE(drag.previewWindow()->isVisible());
    EXPECT_FALSE(drag.liveStrips().contains(nullptr));
}

} // namespace
