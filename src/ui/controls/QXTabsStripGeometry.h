// The rules of a horizontal tab strip, free of widgets, shared by the draggable strip and the
// scrollable one built on it: equal slots that touch, the arranged order by x, selection after
// a close or a drag, the band a dragged tab may leave, the widest overlap under a dragged tab,
// and the pictures a drag shows inside and outside a strip.
//
// All rectangles are in the strip's coordinates (top-left origin). The band test reads the same
// in either y direction: the band reaches one strip height above and below the strip.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <limits>
#include <optional>

class QXTabsStripGeometry {
public:
    // The "not found" position of an empty strip.
    static constexpr qint64 notFound = std::numeric_limits<qint64>::max();
    static constexpr qreal defaultItemWidth = 140;

    // A width of 0 (or less) reads as the default.
    static qreal effectiveItemWidth(qreal itemWidth) { return itemWidth > 0 ? itemWidth : defaultItemWidth; }
    // The frame of slot i: (i × width, 0, width, height).
    static QRectF slotFrame(qint64 index, qreal itemWidth, qreal height);

    // The indexes of `xs` sorted by x, ascending; equal x keep their order.
    static QList<int> arrangedOrder(const QList<qreal> &xs);

    // The selected position: notFound without tabs; the first selected one in arranged order;
    // 0 when none is selected.
    static qint64 selectedIndex(const QList<bool> &selectedInArrangedOrder);
    // What setSelectedIndex(k) selects: none without tabs, an index at or beyond the count reads
    // as 0, and re-selecting the current index does nothing unless it is 0.
    static std::optional<qint64> indexToSelect(qint64 requested, qint64 count, qint64 current);
    // After the tab at `removed` left (count is the new count): the same position, or the one
    // before when the last one left; none when the strip is empty.
    static std::optional<qint64> indexAfterRemoval(qint64 removed, qint64 count);

    // Closing the gap left at `removePoint`: the origins each remaining tab (in arranged order)
    // takes; a tab right of the gap takes its left neighbour's old slot. Unchanged when the last
    // tab left (`removedIndex` equals the remaining count).
    static QList<QPointF> originsAfterRemoval(const QList<QPointF> &remainingOrigins, qint64 removedIndex,
                                              const QPointF &removePoint);

    // Whether a dragged tab's probe rectangle left the band: R.y < −H or R.y + R.height > 2H.
    static bool isOutOfBand(const QRectF &probe, qreal stripHeight);
    // The probe: origin pointer + dragging frame origin, size of the dragging frame.
    static QRectF probeRect(const QPointF &pointer, const QRectF &draggingFrame);
    // A strip in a detached component window keeps its only tab.
    static bool removalAllowed(bool hasOtherStrip, bool inDetachedComponentWindow, qint64 tabCount);

    // The frame whose overlap with the probe is widest (strictly wider than 0 and than every
    // earlier one); none when nothing overlaps. `overlapWidth` receives the width.
    static std::optional<int> widestOverlap(const QList<QRectF> &frames, const QRectF &probe,
                                            qreal *overlapWidth = nullptr);

    // The picture of a dragged tab over a strip: its size centred on the pointer.
    static QRectF insideDragImageFrame(const QPointF &pointer, const QSizeF &tabSize);
    // Outside every strip: 100 wide at pointer − (50, 50), as high as the content image's aspect
    // gives (0 for an image without width).
    static QRectF outsideDragImageFrame(const QPointF &pointer, const QSizeF &contentImageSize);

    // The position to select after a drag took the tab away: its press position, or the one
    // before when that is now the count (indexToSelect then handles what is out of range).
    static qint64 nextIndexAfterDrag(qint64 mouseDownIndex, qint64 count);

    // scrollToIndex: the x to scroll to (the tab's maximum x) when the tab begins beyond the
    // visible right edge; none otherwise.
    static std::optional<qreal> scrollTargetX(const QRectF &tabFrame,
                                              const std::optional<QRectF> &visibleRect);
};
