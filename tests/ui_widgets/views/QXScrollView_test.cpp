#include "ui/views/QXScrollView.h"
#include "ui/views/QXScrollViewRules.h"
#include "ui/views/QXScroller.h"

#include "platform/clock.h"
#include "platform/notification_center.h"
#include "ui/appearance/QXPalette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <optional>
#include <vector>

namespace {

namespace R = QXScrollViewRules;

QWheelEvent scrollWheelEvent(QPoint pixel, QPoint angle, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), pixel, angle, Qt::NoButton, Qt::NoModifier, phase,
                       false);
}

// A classic notch that moves `dy` points.
QWheelEvent scrollNotch(int dy) {
    return scrollWheelEvent(QPoint(), QPoint(0, dy * 8));
}

// Delivered as the window system delivers it: an ignored event travels on to the parents.
void sendScrollWheelTo(QWidget *target, QWheelEvent &&event) {
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event); // sendEvent would clear the flag
}

void sendScrollWheel(QAbstractScrollArea *area, QWheelEvent &&event) {
    sendScrollWheelTo(area->viewport(), std::move(event));
}

QWidget *scrollDocument(QSize size) {
    auto *document = new QWidget;
    document->resize(size);
    return document;
}

// ---- rules ------------------------------------------------------------------------------------

TEST(QXScrollViewRulesTest, WheelDeltasArePointsTakenOnce) {
    struct Case {
        QPoint pixel, angle;
        QPointF points;
    };
    const std::vector<Case> cases = {
        {{}, {0, 120}, {0, 15}},       // one classic notch
        {{}, {-240, 0}, {-30, 0}},     // sideways notches
        {{0, -7}, {0, -120}, {0, -7}}, // a trackpad's pixels win over its angle
        {{}, {}, {0, 0}},
    };
    for (const Case &c : cases) {
        QWheelEvent event = scrollWheelEvent(c.pixel, c.angle);
        EXPECT_EQ(R::wheelPointDelta(&event), c.points) << c.angle.y();
    }
    EXPECT_EQ(R::predominantAxis({3, -1}), QPointF(3, 0));
    EXPECT_EQ(R::predominantAxis({2, -2}), QPointF(0, -2)); // equal counts as vertical
}

TEST(QXScrollViewRulesTest, KnobIsInsetOffTheEdgeAndRoundedAtMostThree) {
    const QRectF bounds(0, 0, 10, 100);
    struct Case {
        QRectF knob;
        bool horizontal;
        std::optional<QRectF> drawn;
    };
    const std::vector<Case> cases = {
        {{0, 20, 10, 40}, false, QRectF(3, 20, 7, 40)},
        {{0, 0, 3, 40}, false, std::nullopt},           // 3 thin: nothing left after the inset
        {{20, 20, 10, 40}, false, std::nullopt},        // outside the bounds
        {{0, 90, 10, 40}, false, QRectF(3, 90, 7, 10)}, // limited to the bounds
        {{10, 0, 40, 10}, true, QRectF(10, 3, 40, 7)},
    };
    for (const Case &c : cases) {
        const QRectF b = c.horizontal ? QRectF(0, 0, 100, 10) : bounds;
        EXPECT_EQ(R::knobDrawRect(c.knob, b, c.horizontal), c.drawn) << c.knob.x() << "," << c.knob.y();
    }
    EXPECT_EQ(R::knobRadius(QRectF(0, 0, 4, 40)), 2);
    EXPECT_EQ(R::knobRadius(QRectF(0, 0, 10, 40)), 3);
    EXPECT_EQ(R::knobRadius(QRectF(0, 0, 7, 2)), 1);
}

TEST(QXScrollViewRulesTest, KnobFollowsTheValueAndDraggingItGivesTheValueBack) {
    const QRectF bounds(0, 0, 10, 200);
    EXPECT_TRUE(R::knobRect(bounds, false, 0, 0, 100, 0).isEmpty()); // nothing to scroll
    // A page of 100 over a range of 300: the knob is a quarter of the track.
    const QRectF top = R::knobRect(bounds, false, 0, 300, 100, 0);
    const QRectF bottom = R::knobRect(bounds, false, 0, 300, 100, 300);
    EXPECT_EQ(top, QRectF(0, 0, 10, 50));
    EXPECT_EQ(bottom, QRectF(0, 150, 10, 50));
    EXPECT_EQ(R::valueForKnobStart(bounds, false, 0, 300, 100, 75), 150);
    EXPECT_EQ(R::valueForKnobStart(bounds, false, 0, 300, 100, 500), 300);
    // A long document keeps a knob that can be grabbed.
    EXPECT_EQ(R::knobRect(bounds, false, 0, 100000, 10, 0).height(), R::kKnobMinLength);
}

TEST(QXScrollViewRulesTest, CornerLoadMoreAndHandOverDecisions) {
    const QRectF h(0, 290, 390, 10), v(390, 0, 10, 290);
    EXPECT_EQ(R::cornerFillRect(h, v, R::CornerStyle::General), QRectF(387, 287, 13, 13));
    EXPECT_EQ(R::cornerFillRect(h, v, R::CornerStyle::Table), QRectF(387, 284, 13, 19));

    // Offset 30, document 1000, visible height 300.
    EXPECT_TRUE(R::shouldLoadMore(670, 300, 1000, 30));
    EXPECT_FALSE(R::shouldLoadMore(669, 300, 1000, 30));
    EXPECT_TRUE(R::shouldLoadMore(0, 300, 200, 30)); // a short document

    struct EndCase {
        qreal y, dy;
        bool atEnd;
    };
    // A document 800 high in a clip 500 high.
    for (const EndCase &c : std::vector<EndCase>{{0, 12, true},
                                                 {0, -12, false},
                                                 {300, -12, true},
                                                 {300, 12, false},
                                                 {0, 0, false},
                                                 {150, 12, false}}) {
        EXPECT_EQ(R::isAtScrollEnd(c.y, 800, 500, c.dy), c.atEnd) << c.y << " " << c.dy;
    }
    // Shorter than the clip: every vertical event is at an end.
    EXPECT_TRUE(R::isAtScrollEnd(0, 300, 500, -12));
    EXPECT_TRUE(R::isAtScrollEnd(0, 300, 500, 12));
}

TEST(QXScrollViewRulesTest, BoundedPointStaysInsideTheDocument) {
    struct Case {
        QPointF requested;
        QSizeF document;
        QPointF result;
    };
    const QSizeF clip(300, 500);
    const std::vector<Case> cases = {
        {{0, -30}, {300, 800}, {0, 0}},   {{0, 400}, {300, 800}, {0, 300}},
        {{0, 50}, {300, 400}, {0, 50}},  // not taller: as asked
        {{40, 10}, {300, 800}, {0, 10}}, // as wide as the clip: x 0
        {{40, 10}, {600, 800}, {40, 10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(R::boundedPoint(c.requested, c.document, clip, true), c.result) << c.requested.y();
    EXPECT_EQ(R::boundedPoint({0, -30}, {300, 800}, clip, false), QPointF(0, -30));
}

TEST(QXScrollViewRulesTest, InnerViewDecidesTheAxisAtTheStartOfAGesture) {
    R::InnerScrollRoute route = R::innerScrollRoute(true, {3, -1}, false);
    EXPECT_TRUE(route.horizontal && route.handleItself);
    // The rest of the gesture follows, whatever its own deltas.
    route = R::innerScrollRoute(false, {0, -9}, route.horizontal);
    EXPECT_TRUE(route.handleItself);
    route = R::innerScrollRoute(true, {1, -1}, true);
    EXPECT_FALSE(route.horizontal || route.handleItself);
    route = R::innerScrollRoute(false, {8, 0}, route.horizontal);
    EXPECT_FALSE(route.handleItself);
    EXPECT_FALSE(R::innerScrollRoute(true, {2, 2}, true).horizontal); // equal deltas: vertical
}

// ---- the scroller -----------------------------------------------------------------------------

class SubScroller : public QXScroller {};

TEST(QXScrollerTest, OrientationOverlayAndDrawing) {
    QXScroller scroller;
    scroller.resize(10, 10);
    EXPECT_FALSE(scroller.isHorizontal()); // equal sides
    scroller.resize(11, 10);
    EXPECT_TRUE(scroller.isHorizontal());
    EXPECT_TRUE(scroller.isCompatibleWithOverlayScrollers());
    EXPECT_FALSE(SubScroller().isCompatibleWithOverlayScrollers());

    // A vertical bar with a knob in the top half; no slot colour: the slot stays unpainted.
    scroller.resize(10, 100);
    scroller.setRange(0, 100);
    scroller.setPageStep(100);
    scroller.setValue(0);
    QImage image(scroller.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    scroller.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(6, 20), QXPalette::C013().correctParam());
    EXPECT_EQ(image.pixelColor(1, 20).alpha(), 0); // the 3-point inset
    EXPECT_EQ(image.pixelColor(6, 90).alpha(), 0); // no slot

    scroller.setKnobColor(APPColor(QColor(Qt::red)));
    scroller.setScrollBackgroundColor(APPColor(QColor(Qt::blue)));
    image.fill(Qt::transparent);
    scroller.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(6, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(6, 90), QColor(Qt::blue));

    scroller.setHideKnob(true);
    image.fill(Qt::transparent);
    scroller.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(6, 20), QColor(Qt::blue));
}

// ---- the scroll views -------------------------------------------------------------------------

class ScrollViewTest : public testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};

    void advance(qint64 ms) {
        clock.advanceMs(ms);
        QCoreApplication::sendPostedEvents();
    }
};

struct LoadMoreDelegate : QObject, QXScrollViewCustomDelegate {
    bool answer = true;
    int asked = 0;
    bool loadMoreOfScrollView(QXScrollView *) override {
        ++asked;
        return answer;
    }
};

TEST_F(ScrollViewTest, ClassicNotchesEndTheScrollOnceAfterTheLast) {
    QXScrollView view;
    view.resize(200, 100);
    view.setDocumentView(scrollDocument({200, 1000}));
    view.show();
    std::vector<int> actionDeltas;
    view.setScrollWheelAction(
        [&](QWheelEvent *event, QXScrollView *) { actionDeltas.push_back(event->angleDelta().y()); });
    int ended = 0;
    QObject::connect(&view, &QXScrollAreaBase::didEndLiveScroll, [&] { ++ended; });
    const auto token = qx::NotificationCenter::defaultCenter().observe(
        QXScrollViewDidEndLiveScrollNotification,
        [&](const qx::Notification &n) { EXPECT_EQ(n.object.value<QObject *>(), &view); });

    for (int i = 1; i <= 5; ++i) {
        sendScrollWheel(&view, scrollNotch(-i)); // downward, a different size each
        EXPECT_TRUE(view.isScrolling());
        if (i < 5) advance(50);
    }
    EXPECT_EQ(view.verticalScrollBar()->value(), 15);
    advance(99);
    EXPECT_EQ(ended, 0);
    advance(1);
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(actionDeltas.size(), 6u); // five events and the end, which carries the fifth
    EXPECT_EQ(actionDeltas.back(), -40);
    EXPECT_TRUE(view.isScrolling());
    advance(899);
    EXPECT_TRUE(view.isScrolling());
    advance(1);
    EXPECT_FALSE(view.isScrolling());
    qx::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(ScrollViewTest, FineWheelStepsAddUpInsteadOfGettingLost) {
    QXScrollView view;
    view.resize(200, 100);
    view.setDocumentView(scrollDocument({200, 1000}));
    view.show();
    // A fine wheel reports a sixtieth of a notch at a time: a quarter of a point.
    for (int i = 0; i < 8; ++i)
        sendScrollWheel(&view, scrollWheelEvent({}, {0, -2}));
    EXPECT_EQ(view.verticalScrollBar()->value(), 2);
    for (int i = 0; i < 4; ++i)
        sendScrollWheel(&view, scrollWheelEvent({}, {0, 2}));
    EXPECT_EQ(view.verticalScrollBar()->value(), 1);
}

TEST_F(ScrollViewTest, GesturesScrollButNeverScheduleTheEnd) {
    QXScrollView view;
    view.resize(200, 100);
    view.setDocumentView(scrollDocument({200, 1000}));
    view.show();
    int ended = 0;
    QObject::connect(&view, &QXScrollAreaBase::didEndLiveScroll, [&] { ++ended; });
    sendScrollWheel(&view, scrollWheelEvent({0, -20}, {0, -160}, Qt::ScrollUpdate));
    EXPECT_EQ(view.verticalScrollBar()->value(), 20);
    advance(1000);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(view.isScrolling());
}

TEST_F(ScrollViewTest, ReplacedScrollingMovesNothingAndAsksForNoPage) {
    QXScrollView view;
    view.resize(200, 100);
    view.setDocumentView(scrollDocument({200, 120}));
    view.show();
    LoadMoreDelegate delegate;
    view.setEnableLoadMore(true);
    view.setCustomDelegate(&delegate);
    int replaced = 0, told = 0;
    view.setDisableScrollingAction([&](QWheelEvent *, QXScrollView *) { ++replaced; });
    view.setScrollWheelAction([&](QWheelEvent *, QXScrollView *) { ++told; });
    sendScrollWheel(&view, scrollNotch(-10));
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(view.isScrolling());
    EXPECT_EQ(delegate.asked, 0);
    advance(1000);
    EXPECT_EQ(told, 0);
}

TEST_F(ScrollViewTest, LoadMoreAsksNearTheBottomUntilTheDelegateAccepts) {
    QXScrollView view;
    view.resize(200, 300);
    view.setDocumentView(scrollDocument({200, 1000}));
    view.show();
    LoadMoreDelegate delegate;
    view.setEnableLoadMore(true);
    view.setCustomDelegate(&delegate);

    view.verticalScrollBar()->setValue(668);
    sendScrollWheel(&view, scrollNotch(-1)); // visible bottom 969: not yet
    EXPECT_EQ(delegate.asked, 0);
    sendScrollWheel(&view, scrollNotch(-1)); // 970 ≥ 1000 − 30
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_TRUE(view.isLoadingMore());
    sendScrollWheel(&view, scrollNotch(-1));
    EXPECT_EQ(delegate.asked, 1); // loading: not asked again
    view.stopLoadMore();
    delegate.answer = false;
    sendScrollWheel(&view, scrollNotch(-1));
    sendScrollWheel(&view, scrollNotch(1));
    EXPECT_EQ(delegate.asked, 3); // a refusal is asked again at every event
    EXPECT_FALSE(view.isLoadingMore());

    // A plain object that is no load-more delegate is never asked; a released one stops it.
    QObject notADelegate;
    view.setCustomDelegate(&notADelegate);
    sendScrollWheel(&view, scrollNotch(-1));
    {
        LoadMoreDelegate gone;
        view.setCustomDelegate(&gone);
    }
    sendScrollWheel(&view, scrollNotch(-1));
    EXPECT_EQ(view.customDelegate(), nullptr);
}

TEST_F(ScrollViewTest, ShortDocumentAsksAtEveryEvent) {
    QXScrollView view;
    view.resize(200, 300);
    view.setDocumentView(scrollDocument({200, 100}));
    view.show();
    LoadMoreDelegate delegate;
    delegate.answer = false;
    view.setEnableLoadMore(true);
    view.setCustomDelegate(&delegate);
    for (int i = 0; i < 3; ++i)
        sendScrollWheel(&view, scrollNotch(-5));
    EXPECT_EQ(delegate.asked, 3);
}

TEST_F(ScrollViewTest, OverlayScrollersShowWhenThereIsSomethingToScrollAndFillTheirCorner) {
    QXScrollView view;
    view.resize(400, 300);
    view.setDocumentView(scrollDocument({400, 1000}));
    view.show();
    QCoreApplication::sendPostedEvents();
    // Only the vertical one: no corner fill; the content keeps the whole width.
    EXPECT_TRUE(view.scrollers()->isVerticalScrollerShown());
    EXPECT_FALSE(view.scrollers()->isHorizontalScrollerShown());
    EXPECT_FALSE(view.scrollers()->cornerRect());
    EXPECT_EQ(view.viewport()->width(), 400);
    EXPECT_EQ(view.verticalScroller()->geometry(), QRect(390, 0, 10, 300));

    view.widget()->resize(1000, 1000);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(view.scrollers()->isHorizontalScrollerShown());
    EXPECT_EQ(view.horizontalScroller()->geometry(), QRect(0, 290, 390, 10));
    EXPECT_EQ(view.scrollers()->cornerRect(), QRectF(387, 287, 13, 13));

    // Dragging the overlay knob scrolls the view.
    view.verticalScroller()->setValue(200);
    EXPECT_EQ(view.verticalScrollBar()->value(), 200);
    view.setHasHorizontalScroller(false);
    EXPECT_FALSE(view.scrollers()->cornerRect());
}

TEST_F(ScrollViewTest, CustomViewFollowsTheOtherViewsVerticalPositionOnly) {
    QXCustomScrollView view, other;
    for (QXCustomScrollView *v : {&view, &other}) {
        v->resize(200, 100);
        v->setDocumentView(scrollDocument({600, 1000}));
        v->show();
    }
    view.horizontalScrollBar()->setValue(30);
    view.setSynchronizedScrollView(&other);
    other.verticalScrollBar()->setValue(40);
    EXPECT_EQ(view.verticalScrollBar()->value(), 40);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 30);
    other.horizontalScrollBar()->setValue(90);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 30);

    view.setIsSynchronizedScrolling(false);
    other.verticalScrollBar()->setValue(80);
    EXPECT_EQ(view.verticalScrollBar()->value(), 40);
    view.setIsSynchronizedScrolling(true);
    view.stopSynchronizing();
    other.verticalScrollBar()->setValue(120);
    EXPECT_EQ(view.verticalScrollBar()->value(), 40);
}

struct WheelRecorder : QObject, QXCustomScrollViewDelegate {
    int told = 0;
    void customScrollView(QXCustomScrollView *, QWheelEvent *) override { ++told; }
};

TEST_F(ScrollViewTest, CustomViewScrollsAlongThePredominantAxisAndTellsItsDelegate) {
    QXCustomScrollView view;
    view.resize(200, 100);
    view.setDocumentView(scrollDocument({600, 1000}));
    view.show();
    WheelRecorder recorder;
    view.setCustomDelgate(&recorder);
    int ended = 0;
    QObject::connect(&view, &QXScrollAreaBase::didEndLiveScroll, [&] { ++ended; });
    sendScrollWheel(&view, scrollWheelEvent({-30, -10}, {}));
    EXPECT_EQ(view.horizontalScrollBar()->value(), 30);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(recorder.told, 1);
    advance(100);
    EXPECT_EQ(ended, 1);
}

TEST_F(ScrollViewTest, InnerViewKeepsHorizontalGesturesAndPassesVerticalOnesUp) {
    QXScrollView outer;
    outer.resize(300, 200);
    auto *page = scrollDocument({300, 2000});
    auto *inner = new QXInnerScrollView(page);
    inner->setGeometry(0, 0, 300, 150);
    inner->setDocumentView(scrollDocument({900, 1000}));
    outer.setDocumentView(page);
    outer.show();

    // Later events go where the first went, whatever their own deltas.
    const auto gesture = [&](QPoint first, QPoint later) {
        sendScrollWheelTo(inner->viewport(), scrollWheelEvent(first, {}, Qt::ScrollBegin));
        for (Qt::ScrollPhase phase : {Qt::ScrollUpdate, Qt::ScrollMomentum})
            sendScrollWheelTo(inner->viewport(), scrollWheelEvent(later, {}, phase));
    };
    gesture({-3, 1}, {-2, -1});
    EXPECT_TRUE(inner->currentScrollIsHorizontal());
    EXPECT_EQ(inner->horizontalScrollBar()->value(), 7);
    EXPECT_EQ(outer.verticalScrollBar()->value(), 0);

    gesture({-1, -1}, {-5, -1});
    EXPECT_FALSE(inner->currentScrollIsHorizontal());
    EXPECT_EQ(inner->horizontalScrollBar()->value(), 7);
    EXPECT_EQ(inner->verticalScrollBar()->value(), 0);
    EXPECT_EQ(outer.verticalScrollBar()->value(), 3); // 1 + 1 + 1, all to the enclosing view
}

} // namespace
