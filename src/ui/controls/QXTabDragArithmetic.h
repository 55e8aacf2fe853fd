// The arithmetic of one tab of a draggable tab strip, kept free of widgets: the tab's side
// lines, the drag-out test, the horizontal clamp and the slot moves that let neighbours jump
// into the slot the dragged tab left.
//
// Frames are in the strip's coordinates, top-left origin. The Part's y tests are symmetric
// (absolute travel, the band around the strip), so they read the same with y growing down.
// A list of frames is in the strip's child order (the dragged tab, raised at the press, is
// last); a frame contains a point on its minimum edges, not on its maximum ones, so the
// shared edge of two touching tabs belongs to the right one.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

struct QXTabItemLayout {
    QRectF leftLine;
    QRectF content;
    QRectF rightLine;
};

// What a tab records from its press to its release.
struct QXTabDragState {
    bool mouseDowned = false;
    int mouseDownIndex = 0;
    QPointF mouseDownPoint;
    QPointF dragedPreviewPoint; // where the tab lands: its slot's origin
    QRectF draggingUpFrame;     // where a drag-out puts the tab back
    QRectF lastItemRect;        // the strip's last tab at the press
    QPointF oldScrollPoint;
    qreal xDragPadding = 0;
    qreal yDragPadding = 0;
    qreal yDragRealPadding = 0;

    void resetDragPadding() { xDragPadding = yDragPadding = yDragRealPadding = 0; }
};

// The scroll view around a strip that scrolls: the visible part of the strip.
struct QXTabDragScroll {
    QRectF visibleRect;        // in the strip's coordinates
    bool autoscrolled = false; // the step scrolled the strip under the pointer
};

// One drag step's outcome.
struct QXTabDragStep {
    bool moved = false;                 // nothing happens unless the tab was pressed
    std::optional<QRectF> dragOutFrame; // the rectangle handed to the strip for a drag-out
    QPointF origin;                     // the tab's new origin
    int slotsMoved = 0;                 // neighbours that jumped
};

class QXTabDragArithmetic {
public:
    static constexpr qreal lineWidth = 0.75;

    // Side lines 0.75 wide at both edges, the content between them.
    static QXTabItemLayout layout(const QSizeF &size);
    // Pixel edges for widgets: each edge rounded on its own, so the parts still touch.
    static QRect alignedRect(const QRectF &rect);

    // Half-open containment: minimum edges in, maximum edges out.
    static bool frameContains(const QRectF &frame, const QPointF &point);
    // The first frame in order that contains the point; none when no frame does.
    static std::optional<int> viewAtPoint(const QList<QRectF> &frames, const QPointF &point);

    // A purely vertical pull (more than 10 of vertical and under 10 of horizontal travel) or
    // more than 30 of net vertical travel, while the strip lets tabs out.
    static bool shouldBeginDragOut(bool canDragOut, const QXTabDragState &state);

    // Moves whole slots: n = distance ÷ width, truncated; each time the frame at the next slot
    // (left or right of the landing slot) takes the landing slot and the landing slot moves on.
    // `frames` are updated in place; `self` is the dragged tab's index in them. Returns n, or 0
    // when the distance is less than one width.
    static int moveSlots(QList<QRectF> &frames, int self, QXTabDragState &state, qreal distance, bool isLeft);

    // One step of the drag with the pointer at `location` (strip or window coordinates, the
    // same ones as the press). `stripWidth` bounds the tab; `scroll` is given when the strip
    // scrolls. Updates the frames (the tab's own and any neighbour that jumped) and the state.
    static QXTabDragStep dragStep(QList<QRectF> &frames, int self, QXTabDragState &state,
                                  const QPointF &location, qreal stripWidth, bool canDragOut,
                                  const std::optional<QXTabDragScroll> &scroll = std::nullopt);
};
