#include "ui/controls/QXTabsStripGeometry.h"

#include <algorithm>
#include <numeric>

QRectF QXTabsStripGeometry::slotFrame(qint64 index, qreal itemWidth, qreal height) {
    const qreal width = effectiveItemWidth(itemWidth);
    return QRectF(qreal(index) * width, 0, width, height);
}

QList<int> QXTabsStripGeometry::arrangedOrder(const QList<qreal> &xs) {
    QList<int> order(xs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&xs](int a, int b) { return xs.at(a) < xs.at(b); });
    return order;
}

qint64 QXTabsStripGeometry::selectedIndex(const QList<bool> &selectedInArrangedOrder) {
    if (selectedInArrangedOrder.isEmpty()) return notFound;
    const auto it = std::find(selectedInArrangedOrder.begin(), selectedInArrangedOrder.end(), true);
    return it == selectedInArrangedOrder.end() ? 0 : qint64(it - selectedInArrangedOrder.begin());
}

std::optional<qint64> QXTabsStripGeometry::indexToSelect(qint64 requested, qint64 count, qint64 current) {
    qint64 index = requested;
    if (index < 0 || index >= count) index = 0;
    if (index == current && index != 0) return std::nullopt;
    if (index >= count) return std::nullopt;
    return index;
}

std::optional<qint64> QXTabsStripGeometry::indexAfterRemoval(qint64 removed, qint64 count) {
    if (count <= 0) return std::nullopt;
    if (removed < count) return std::max<qint64>(removed, 0);
    return count - 1;
}

QList<QPointF> QXTabsStripGeometry::originsAfterRemoval(const QList<QPointF> &remainingOrigins,
                                                        qint64 removedIndex, const QPointF &removePoint) {
    QList<QPointF> origins = remainingOrigins;
    if (removedIndex == origins.size()) return origins;
    QPointF point = removePoint;
    for (QPointF &origin : origins) {
        if (origin.x() > point.x()) {
            const QPointF old = origin;
            origin = point;
            point = old;
        }
    }
    return origins;
}

bool QXTabsStripGeometry::isOutOfBand(const QRectF &probe, qreal stripHeight) {
    return probe.y() < -stripHeight || probe.y() + probe.height() > 2 * stripHeight;
}

QRectF QXTabsStripGeometry::probeRect(const QPointF &pointer, const QRectF &draggingFrame) {
    return QRectF(pointer + draggingFrame.topLeft(), draggingFrame.size());
}

bool QXTabsStripGeometry::removalAllowed(bool hasOtherStrip, bool inDetachedComponentWindow,
                                         qint64 tabCount) {
    return hasOtherStrip || !inDetachedComponentWindow || tabCount >= 2;
}

std::optional<int> QXTabsStripGeometry::widestOverlap(const QList<QRectF> &frames, const QRectF &probe,
                                                      qreal *overlapWidth) {
    std::optional<int> best;
    qreal bestWidth = 0;
    for (int i = 0; i < frames.size(); ++i) {
        const QRectF overlap = frames.at(i).intersected(probe);
        const qreal width = overlap.isEmpty() ? 0 : overlap.width();
        if (width > bestWidth) {
            bestWidth = width;
            best = i;
        }
    }
    if (overlapWidth) *overlapWidth = bestWidth;
    return best;
}

QRectF QXTabsStripGeometry::insideDragImageFrame(const QPointF &pointer, const QSizeF &tabSize) {
    return QRectF(pointer - QPointF(tabSize.width() / 2, tabSize.height() / 2), tabSize);
}

QRectF QXTabsStripGeometry::outsideDragImageFrame(const QPointF &pointer, const QSizeF &contentImageSize) {
    const qreal height =
        contentImageSize.width() > 0 ? 100 * (contentImageSize.height() / contentImageSize.width()) : 0;
    return QRectF(pointer - QPointF(50, 50), QSizeF(100, height));
}

qint64 QXTabsStripGeometry::nextIndexAfterDrag(qint64 mouseDownIndex, qint64 count) {
    return mouseDownIndex == count ? mouseDownIndex - 1 : mouseDownIndex;
}

std::optional<qreal> QXTabsStripGeometry::scrollTargetX(const QRectF &tabFrame,
                                                        const std::optional<QRectF> &visibleRect) {
    const qreal visibleRight = visibleRect ? visibleRect->x() + visibleRect->width() : 0;
    if (tabFrame.x() > visibleRight) return tabFrame.right();
    return std::nullopt;
}
