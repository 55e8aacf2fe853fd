// Small scrolling tools beside the scroll views:
// - QXScrollableContainer: a scroll view around one content view that scrolls one way. With
//   vertical scrolling the content is laid out left-aligned, as wide as the container less
//   `rightPadding` (10 points by default), at every layout pass; the wheel scrolls, then
//   `scrollWheelAction` hears of the event (also when nothing moved). Top-left origin.
// - QXNoScrollerScrollView: a general scroll view for horizontal strips, without scrollers. A
//   classic mouse wheel, which only turns vertically, also moves the strip sideways: 3 points
//   per point of vertical delta, towards larger x for positive deltas.
// - qx_hideVerticalScroller / qx_hideHorizontalScroller: the view keeps scrolling with the wheel,
//   but that scroller takes no room and cannot be seen.
#pragma once

#include "ui/views/QXScrollView.h"

#include <functional>

class QXScrollableContainer : public QXScrollAreaBase {
    Q_OBJECT
public:
    using WheelAction = std::function<void(QWheelEvent *event)>;

    // Nothing set up but the size (100 × 100): no content.
    explicit QXScrollableContainer(QWidget *parent = nullptr);
    // `hasScroller` true scrolls vertically (the content as wide as the container less the
    // padding), false horizontally (the content as high as the container).
    QXScrollableContainer(QWidget *documentView, bool hasScroller, QWidget *parent = nullptr);

    const WheelAction &scrollWheelAction() const { return m_scrollWheelAction; }
    void setScrollWheelAction(WheelAction action) { m_scrollWheelAction = std::move(action); }
    qreal rightPadding() const { return m_rightPadding; }
    // Applied at the next layout pass.
    void setRightPadding(qreal padding);
    bool isFlipped() const { return true; }

    // The layout pass: the content's left edge at the container's, its width the container's
    // width less the padding (and, scrolling horizontally, its height the container's).
    void layoutContent();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void endOfClassicWheel(QWheelEvent *) override {}

private:
    WheelAction m_scrollWheelAction;
    qreal m_rightPadding = 10;
    bool m_vertical = true;
};

class QXNoScrollerScrollView : public QXScrollView {
    Q_OBJECT
public:
    explicit QXNoScrollerScrollView(QWidget *parent = nullptr);
    void scrollWheel(QWheelEvent *event) override;
};

// The scroll bar's room and sight go; scrolling stays (wheel and programmatic). Works on any
// scroll area; our scroll views also lose their overlay scroller.
void qx_hideVerticalScroller(QAbstractScrollArea *scrollView);
void qx_hideHorizontalScroller(QAbstractScrollArea *scrollView);
