#include "ui/views/QXOverlapScrollView.h"
#include "ui/views/QXScrollableContainer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

QWheelEvent overlapWheel(QPoint pixel, QPoint angle, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), pixel, angle, Qt::NoButton, Qt::NoModifier, phase,
                       false);
}

// A trackpad event of (dx, dy) points, delivered as the window system would.
void overlapSend(QAbstractScrollArea *area, QWheelEvent event) {
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(area->viewport(), &event); // sendEvent would clear the flag
}

void overlapSwipe(QAbstractScrollArea *area, int dx, int dy) {
    overlapSend(area, overlapWheel(QPoint(dx, dy), QPoint(dx * 8, dy * 8), Qt::ScrollUpdate));
}

QWidget *overlapDocument(QSize size, QWidget *parent = nullptr) {
    auto *document = new QWidget(parent);
    document->resize(size);
    return document;
}

// A page 500 high over a document 1200 high, holding a bounded list 200 high over 800.
struct OverlapPage {
    QXOverlapScrollView page{false};
    QXOverlapScrollView *list = nullptr;

    explicit OverlapPage(QSize listDocument = {300, 800}) {
        page.resize(300, 500);
        QWidget *content = overlapDocument({300, 1200});
        list = new QXOverlapScrollView(true, content);
        list->setGeometry(0, 100, 300, 200);
        list->setDocumentView(overlapDocument(listDocument));
        page.setDocumentView(content);
        page.show();
        page.verticalScrollBar()->setValue(300);
    }
};

TEST(QXOverlapScrollViewTest, BoundedListHandsOverAtItsEndsOnly) {
    OverlapPage fixture;
    QXOverlapScrollView *list = fixture.list;
    ASSERT_EQ(list->parentScrollView(), &fixture.page);
    EXPECT_TRUE(fixture.page.boundedClipView());
    EXPECT_FALSE(list->boundedClipView());

    // At its top, moving up: the page moves 12 toward its top; the list stays.
    overlapSwipe(list, 0, 12);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_EQ(fixture.page.verticalScrollBar()->value(), 288);
    EXPECT_FALSE(fixture.page.isScrolling()); // the page's own wheel handling did not run
    // Moving down: the list itself scrolls.
    overlapSwipe(list, 0, -12);
    EXPECT_EQ(list->verticalScrollBar()->value(), 12);
    EXPECT_EQ(fixture.page.verticalScrollBar()->value(), 288);

    // At its bottom, moving down: the page moves 12 toward its bottom, and no further than it can.
    list->verticalScrollBar()->setValue(600);
    overlapSwipe(list, 0, -12);
    EXPECT_EQ(list->verticalScrollBar()->value(), 600);
    EXPECT_EQ(fixture.page.verticalScrollBar()->value(), 300);
    fixture.page.verticalScrollBar()->setValue(695);
    overlapSwipe(list, 0, -12);
    EXPECT_EQ(fixture.page.verticalScrollBar()->value(), 700);

    // A purely sideways event at an end stays with the list.
    overlapSwipe(list, -8, 0);
    EXPECT_EQ(fixture.page.verticalScrollBar()->value(), 700);
}

TEST(QXOverlapScrollViewTest, ShortListHandsOverEveryVerticalEvent) {
    OverlapPage fixture({600, 100});
    overlapSwipe(fixture.list, 0, -12);
    EXPECT_EQ(fixture.page.verticalScrollBar()->value(), 312);
    overlapSwipe(fixture.list, 0, 20);
    EXPECT_EQ(fixture.page.verticalScrollBar()->value(), 292);
    overlapSwipe(fixture.list, -30, 0);
    EXPECT_EQ(fixture.list->horizontalScrollBar()->value(), 30);
    EXPECT_EQ(fixture.page.verticalScrollBar()->value(), 292);
}

TEST(QXOverlapScrollViewTest, BoundedListWithoutPageLosesTheEventsAtItsEnds) {
    QWidget window;
    window.resize(300, 400);
    auto *list = new QXOverlapScrollView(true, &window);
    list->setGeometry(0, 0, 300, 200);
    list->setDocumentView(overlapDocument({300, 800}));
    window.show();
    EXPECT_EQ(list->parentScrollView(), nullptr);
    overlapSwipe(list, 0, 12);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    overlapSwipe(list, 0, -12);
    EXPECT_EQ(list->verticalScrollBar()->value(), 12);
}

TEST(QXOverlapScrollViewTest, PageClipKeepsProgrammaticScrollsInsideTheDocument) {
    QXOverlapScrollView page(false);
    page.resize(300, 500);
    page.setDocumentView(overlapDocument({600, 800}));
    page.show();
    page.scrollToPoint({40, -30});
    EXPECT_EQ(page.verticalScrollBar()->value(), 0);
    EXPECT_EQ(page.horizontalScrollBar()->value(), 40);
    page.scrollToPoint({0, 400});
    EXPECT_EQ(page.verticalScrollBar()->value(), 300);
}

// ---- the container, the strip and hidden scrollers --------------------------------------------

TEST(QXScrollableContainerTest, ContentFollowsTheWidthLessThePaddingAtEachLayoutPass) {
    auto *content = overlapDocument({50, 600});
    QXScrollableContainer container(content, true);
    container.resize(300, 200);
    container.show();
    EXPECT_EQ(content->geometry(), QRect(0, 0, 290, 600));
    EXPECT_TRUE(container.isFlipped());
    container.setRightPadding(0);
    EXPECT_EQ(content->width(), 290); // until the next pass
    QCoreApplication::sendPostedEvents(&container, QEvent::LayoutRequest);
    EXPECT_EQ(content->width(), 300);
    container.resize(400, 200);
    EXPECT_EQ(content->width(), 400);

    QXScrollableContainer empty;
    empty.layoutContent(); // no content: nothing to do
    EXPECT_EQ(empty.size(), QSize(100, 100));
}

TEST(QXScrollableContainerTest, WheelActionHearsOfEveryEventAfterScrolling) {
    auto *content = overlapDocument({50, 300});
    QXScrollableContainer container(content, true);
    container.resize(300, 200);
    container.show();
    QList<int> seen;
    container.setScrollWheelAction([&](QWheelEvent *) { seen << container.verticalScrollBar()->value(); });
    overlapSwipe(&container, 0, -40);
    overlapSwipe(&container, 0, -100); // to the end (100)
    overlapSwipe(&container, 0, -10);  // nothing moves
    EXPECT_EQ(seen, (QList<int>{40, 100, 100}));
}

TEST(QXNoScrollerScrollViewTest, ClassicWheelAlsoMovesTheStripSideways) {
    QXNoScrollerScrollView strip;
    strip.resize(200, 40);
    strip.setDocumentView(overlapDocument({1000, 40}));
    strip.show();
    EXPECT_FALSE(strip.scrollers()->isHorizontalScrollerShown());
    EXPECT_EQ(strip.viewport()->size(), QSize(200, 40)); // no room for scrollers
    strip.horizontalScrollBar()->setValue(40);
    int told = 0;
    strip.setScrollWheelAction([&](QWheelEvent *, QXScrollView *) { ++told; });
    overlapSend(&strip, overlapWheel(QPoint(), QPoint(0, 16))); // a notch of 2 points
    EXPECT_EQ(strip.horizontalScrollBar()->value(), 46);
    EXPECT_EQ(strip.verticalScrollBar()->value(), 0);
    EXPECT_EQ(told, 1);
    // A trackpad swipe scrolls only as any scroll view does.
    overlapSend(&strip, overlapWheel(QPoint(0, 5), QPoint(0, 40), Qt::ScrollUpdate));
    EXPECT_EQ(strip.horizontalScrollBar()->value(), 46);
    overlapSend(&strip, overlapWheel(QPoint(-5, 0), QPoint(-40, 0), Qt::ScrollUpdate));
    EXPECT_EQ(strip.horizontalScrollBar()->value(), 51);
}

TEST(QXNoScrollerScrollViewTest, HiddenScrollerTakesNoRoomButTheViewStillScrolls) {
    QScrollArea area; // any scroll area
    area.resize(200, 100);
    area.setWidget(overlapDocument({200, 1000}));
    qx_hideVerticalScroller(&area);
    area.show();
    EXPECT_EQ(area.viewport()->width(), area.contentsRect().width());
    area.verticalScrollBar()->setValue(50);
    EXPECT_EQ(area.verticalScrollBar()->value(), 50);

    QXScrollView ours;
    ours.resize(200, 100);
    ours.setDocumentView(overlapDocument({200, 1000}));
    qx_hideVerticalScroller(&ours);
    ours.show();
    EXPECT_EQ(ours.verticalScroller(), nullptr);
    EXPECT_FALSE(ours.scrollers()->isVerticalScrollerShown());
    overlapSwipe(&ours, 0, -30);
    EXPECT_EQ(ours.verticalScrollBar()->value(), 30);
}

} // namespace
