// The rules of our scroll views, kept free of widgets so they can be checked as tables: wheel
// events turned into point deltas, the knob of the themed scroller, the corner fill, load more,
// the axis decision of an inner scroll view, the hand-over of a bounded overlap scroll view and
// the bounded clip position.
//
// Deltas are in points with y positive towards the top of the document (the wheel turned away
// from the user), as the wheel reports them; a scroll bar's value therefore moves by −delta.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QAbstractScrollArea;
class QWheelEvent;

namespace QXScrollViewRules {

// The event's movement in points: its pixel delta when it has one (trackpads), else its angle
// delta / 8 (a classic notch of 120 eighths of a degree moves 15 points).
QPointF wheelPointDelta(const QWheelEvent *event);
QPointF wheelPointDelta(QPointF pixelDelta, QPointF angleDelta);
// A classic mouse wheel: the event belongs to no gesture (no phase, no momentum).
bool isClassicWheel(const QWheelEvent *event);
// The larger axis only (equal deltas count as vertical).
QPointF predominantAxis(QPointF delta);
// Moves the area's bars by −delta; true when one of them moved. Fractions of a point are kept
// with the area and added to its next delta.
bool scrollAreaBy(QAbstractScrollArea *area, QPointF delta);

// ---- the scroller's knob -------------------------------------------------------------------

inline constexpr qreal kOverlayScrollerWidth = 10;
inline constexpr qreal kKnobCrossInset = 3;
inline constexpr qreal kKnobMaxRadius = 3;
inline constexpr qreal kKnobMinLength = 18;

// The knob along the track of the given bounds for a bar of that range and page; empty when
// there is nothing to scroll.
QRectF knobRect(const QRectF &bounds, bool horizontal, int minimum, int maximum, int pageStep, int value);
// The value whose knob starts at `knobStart` along the track (the inverse of knobRect).
int valueForKnobStart(const QRectF &bounds, bool horizontal, int minimum, int maximum, int pageStep,
                      qreal knobStart);
// The drawn knob: shifted 3 points along the cross axis and made 3 points thinner, then limited
// to the bounds; none when nothing of it remains.
std::optional<QRectF> knobDrawRect(const QRectF &knob, const QRectF &bounds, bool horizontal);
// Half the smaller side, at most 3 points.
qreal knobRadius(const QRectF &knob);

// ---- scroll views --------------------------------------------------------------------------

enum class CornerStyle { General, Table };
// The fill where the two scrollers meet (h and v their frames): the general view covers their
// ends by 3 points; the table view reaches 3 points higher and 6 below.
QRectF cornerFillRect(const QRectF &horizontal, const QRectF &vertical, CornerStyle style);

// Load more when the visible bottom reaches the document's height − offset.
bool shouldLoadMore(qreal visibleY, qreal visibleHeight, qreal documentHeight, qreal loadMoreOffset);

// Where a wheel event of an inner scroll view goes.
struct InnerScrollRoute {
    bool horizontal;   // the axis decision after the event
    bool handleItself; // scroll this view; otherwise the event goes to the enclosing view
};
// A classic notch or the first event of a gesture decides the axis (|dx| > |dy|, strictly); the
// rest of a gesture follows the decision.
InnerScrollRoute innerScrollRoute(bool startsGestureOrClassic, QPointF delta, bool currentHorizontal);

// A bounded overlap scroll view at an end hands the event over: at the top moving up, or at
// the bottom moving down.
bool isAtScrollEnd(qreal y, qreal documentHeight, qreal clipHeight, qreal dy);

// The position a bounded clip view keeps: y within the document when it is taller than the
// clip (else as asked); x 0 when the document is not wider.
QPointF boundedPoint(QPointF requested, QSizeF document, QSizeF clip, bool isBounded);

} // namespace QXScrollViewRules
