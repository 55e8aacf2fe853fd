// A page controller: its view is a stack of pages showing one at a time, which a horizontal
// swipe (a two-finger gesture or a sideways wheel) turns to the next or the previous page.
// While disableSwipe is on, the wheel and swipe events that reach the controller's view are
// dropped, so no gesture changes the page; scroll views inside the pages still scroll (they
// take their wheel events first).
#pragma once

#include "ui/views/QXViewController.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QStackedWidget>

class QWheelEvent;

// The swipe rule, fed with wheel events: a gesture (from its begin phase to its end) turns at
// most one page, once its sideways travel reaches `threshold` points and outweighs its vertical
// travel; a classic wheel without phases turns one page per sideways notch. Negative travel
// (content pushed to the left) goes forward.
class QXPageSwipeTracker {
public:
    static constexpr qreal threshold = 40;
    enum class Phase { none, begin, update, end };

    // +1 forward, −1 back, 0 no change.
    int feed(Phase phase, const QPointF &pixelDelta, const QPointF &angleDelta);
    void reset();

private:
    QPointF m_travel;
    bool m_turned = false;
};

class QXPageController : public QXViewController {
    Q_OBJECT
public:
    explicit QXPageController(QObject *parent = nullptr);

    bool disableSwipe() const { return m_disableSwipe; }
    void setDisableSwipe(bool disable);

    // The pages, in order; the controller's view holds them (taking them over).
    void addPage(QWidget *page);
    void insertPage(int index, QWidget *page);
    void removePage(QWidget *page);
    int pageCount();
    QWidget *page(int index);

    // The page shown; −1 without pages. An index outside the pages is ignored.
    int selectedIndex();
    void setSelectedIndex(int index);
    void navigateForward();
    void navigateBack();

    // Handles a wheel event that reached the controller's view (the view calls it).
    void scrollWheel(QWheelEvent *event);

signals:
    // A swipe starts turning the page, then the page it reached, then the swipe's end.
    void willStartLiveTransition();
    void didTransitionToIndex(int index);
    void didEndLiveTransition();

protected:
    // The view is a plain page stack.
    void loadView() override;

private:
    QStackedWidget *stack();

    bool m_disableSwipe = false;
    QPointer<QStackedWidget> m_stack;
    QXPageSwipeTracker m_tracker;
};
