// The scroll views of panels, lists and tables. All of them draw no background, lay our themed
// scrollers over the content (QXScroller.h) and turn each wheel event into point deltas once
// (QXScrollViewRules): a classic notch moves 15 points, a trackpad its pixel delta.
//
// - QXScrollView: the general scroll view. It keeps a scrolling state (on from a wheel event
//   until 1.0 s after the last one), tells `scrollWheelAction` of every wheel event it scrolls
//   for, can hand the wheel to `disableScrollingAction` instead of scrolling, asks its delegate
//   for the next page when the visible bottom comes within `loadMoreOffset` of the document's
//   end, and announces the end of a classic mouse-wheel scroll 0.1 s after the last notch.
// - QXCustomScrollView: the scroll view of the table bases. It scrolls along the predominant
//   axis, tells its delegate of every wheel event, announces the end of a classic wheel scroll
//   0.1 s after the last notch, and can follow the vertical position of another scroll area
//   (the two halves of a table with fixed columns).
// - QXInnerScrollView: a custom scroll view inside another scrolling area. It keeps horizontal
//   gestures for itself and passes vertical ones to the enclosing view, deciding the axis at
//   the start of a gesture (or at each classic notch).
//
// The end of a scroll is posted as QXScrollViewDidEndLiveScrollNotification on the default
// notification centre with the view (a QObject*) as object, and emitted as didEndLiveScroll().
// Timers run on qx::Clock, so tests drive them with a manual clock.
#pragma once

#include "platform/executor.h"
#include "ui/views/QXScroller.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <memory>

class QWheelEvent;
class QXScrollView;
class QXCustomScrollView;

inline const QString QXScrollViewDidEndLiveScrollNotification =
    QStringLiteral("NSScrollViewDidEndLiveScrollNotification");

// A load-more delegate: true when it started loading the next page.
class QXScrollViewCustomDelegate {
public:
    virtual ~QXScrollViewCustomDelegate() = default;
    virtual bool loadMoreOfScrollView(QXScrollView *scrollView) = 0;
};

class QXCustomScrollViewDelegate {
public:
    virtual ~QXCustomScrollViewDelegate() = default;
    virtual void customScrollView(QXCustomScrollView *scrollView, QWheelEvent *event) = 0;
};

// What the scroll views share: no background or frame, the overlay scrollers, the document.
class QXScrollAreaBase : public QScrollArea {
    Q_OBJECT
public:
    QXScroller *verticalScroller() const { return m_scrollers->verticalScroller(); }
    QXScroller *horizontalScroller() const { return m_scrollers->horizontalScroller(); }
    void setVerticalScroller(QXScroller *scroller) { m_scrollers->setVerticalScroller(scroller); }
    void setHorizontalScroller(QXScroller *scroller) { m_scrollers->setHorizontalScroller(scroller); }
    bool hasVerticalScroller() const { return m_scrollers->hasVerticalScroller(); }
    void setHasVerticalScroller(bool has) { m_scrollers->setHasVerticalScroller(has); }
    bool hasHorizontalScroller() const { return m_scrollers->hasHorizontalScroller(); }
    void setHasHorizontalScroller(bool has) { m_scrollers->setHasHorizontalScroller(has); }
    // Kept for callers; overlay scrollers show only while there is something to scroll.
    bool autohidesScrollers() const { return m_autohides; }
    void setAutohidesScrollers(bool autohides) { m_autohides = autohides; }
    QXScrollerOverlay *scrollers() const { return m_scrollers; }

    QWidget *documentView() const { return widget(); }
    void setDocumentView(QWidget *view) { setWidget(view); }

signals:
    void didEndLiveScroll();

protected:
    QXScrollAreaBase(QXScrollViewRules::CornerStyle corner, QWidget *parent);

    // Cancels a pending end of a classic wheel scroll and schedules it 0.1 s later with a copy
    // of the event; endOfClassicWheel runs then (not when the view has gone).
    void scheduleEndOfClassicWheel(const QWheelEvent *event);
    virtual void endOfClassicWheel(QWheelEvent *event) = 0;
    void postDidEndLiveScroll();

private:
    QXScrollerOverlay *m_scrollers;
    bool m_autohides = false;
    qx::CancelToken m_endOfWheel;
};

class QXScrollView : public QXScrollAreaBase {
    Q_OBJECT
public:
    using WheelAction = std::function<void(QWheelEvent *event, QXScrollView *scrollView)>;

    explicit QXScrollView(QWidget *parent = nullptr);
    ~QXScrollView() override;

    // A plain general scroll view holding the view.
    static QXScrollView *viewWithDocumentView(QWidget *view, QWidget *parent = nullptr);

    bool isScrolling() const { return m_isScrolling; }
    void setIsScrolling(bool scrolling) { m_isScrolling = scrolling; }
    const WheelAction &scrollWheelAction() const { return m_scrollWheelAction; }
    void setScrollWheelAction(WheelAction action) { m_scrollWheelAction = std::move(action); }
    const WheelAction &disableScrollingAction() const { return m_disableScrollingAction; }
    void setDisableScrollingAction(WheelAction action) { m_disableScrollingAction = std::move(action); }

    bool enableLoadMore() const { return m_enableLoadMore; }
    void setEnableLoadMore(bool enable) { m_enableLoadMore = enable; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    void setIsLoadingMore(bool loading) { m_isLoadingMore = loading; }
    qreal loadMoreOffset() const { return m_loadMoreOffset; }
    void setLoadMoreOffset(qreal offset) { m_loadMoreOffset = offset; }
    // Held weakly; asked only when it implements QXScrollViewCustomDelegate.
    QObject *customDelegate() const { return m_customDelegate; }
    void setCustomDelegate(QObject *delegate) { m_customDelegate = delegate; }
    // The page has arrived (or failed): the next page may be asked for.
    void stopLoadMore() { m_isLoadingMore = false; }

    // The wheel handling (wheelEvent calls it).
    virtual void scrollWheel(QWheelEvent *event);
    // The end of a classic mouse-wheel scroll: the wheel action, a redraw of the document and
    // the end-of-scroll notice.
    virtual void didEndscroll(QWheelEvent *event);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void endOfClassicWheel(QWheelEvent *event) override { didEndscroll(event); }

private:
    void restartScrollingDebounce();
    void checkLoadMore();

    bool m_isScrolling = false;
    WheelAction m_scrollWheelAction;
    WheelAction m_disableScrollingAction;
    bool m_enableLoadMore = false;
    bool m_isLoadingMore = false;
    qreal m_loadMoreOffset = 30;
    QPointer<QObject> m_customDelegate;
    qx::CancelToken m_scrollingDebounce;
};

class QXCustomScrollView : public QXScrollAreaBase {
    Q_OBJECT
public:
    explicit QXCustomScrollView(QWidget *parent = nullptr);
    ~QXCustomScrollView() override;

    // Held weakly; told only when it implements QXCustomScrollViewDelegate.
    QObject *customDelgate() const { return m_customDelgate; }
    void setCustomDelgate(QObject *delegate) { m_customDelgate = delegate; }
    bool isSynchronizedScrolling() const { return m_isSynchronizedScrolling; }
    void setIsSynchronizedScrolling(bool on) { m_isSynchronizedScrolling = on; }
    // Follows the other area's vertical position from now on (the previous one is dropped).
    void setSynchronizedScrollView(QAbstractScrollArea *scrollView);
    QAbstractScrollArea *synchronizedScrollView() const { return m_synchronized; }
    void stopSynchronizing();

    virtual void scrollWheel(QWheelEvent *event);
    // Posts the end-of-scroll notice.
    virtual void didEndscroll();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void endOfClassicWheel(QWheelEvent *) override { didEndscroll(); }
    // The platform part of the wheel handling: scrolls along the predominant axis.
    void scrollAlongPredominantAxis(QWheelEvent *event);

private:
    void synchronizedViewContentBoundsDidChange(QAbstractScrollArea *sender);

    QPointer<QObject> m_customDelgate;
    bool m_isSynchronizedScrolling = true;
    QPointer<QAbstractScrollArea> m_synchronized;
    QList<QMetaObject::Connection> m_syncConnections;
};

class QXInnerScrollView : public QXCustomScrollView {
    Q_OBJECT
public:
    using QXCustomScrollView::QXCustomScrollView;

    bool currentScrollIsHorizontal() const { return m_currentScrollIsHorizontal; }
    void scrollWheel(QWheelEvent *event) override;

private:
    bool m_currentScrollIsHorizontal = false;
};
