#include "ui/controls/QXTabDragArithmetic.h"

#include <QRect>

#include <cmath>

QXTabItemLayout QXTabDragArithmetic::layout(const QSizeF &size) {
    const qreal h = size.height();
    const qreal w = size.width();
    QXTabItemLayout result;
    result.leftLine = QRectF(0, 0, lineWidth, h);
    result.content = QRectF(result.leftLine.right(), 0, w - 2 * lineWidth, h);
    result.rightLine = QRectF(result.content.right(), 0, lineWidth, h);
    return result;
}

QRect QXTabDragArithmetic::alignedRect(const QRectF &rect) {
    const int left = qRound(rect.left());
    const int top = qRound(rect.top());
    const int right = qRound(rect.right());
    const int bottom = qRound(rect.bottom());
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

bool QXTabDragArithmetic::frameContains(const QRectF &frame, const QPointF &point) {
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top() &&
           point.y() < frame.bottom();
}

std::optional<int> QXTabDragArithmetic::viewAtPoint(const QList<QRectF> &frames, const QPointF &point) {
    for (int i = 0; i < frames.size(); ++i)
        if (frameContains(frames.at(i), point)) return i;
    return std::nullopt;
}

bool QXTabDragArithmetic::shouldBeginDragOut(bool canDragOut, const QXTabDragState &state) {
    if (!canDragOut) return false;
    return (state.yDragPadding > 10 && state.xDragPadding < 10) || std::abs(state.yDragRealPadding) > 30;
}

int QXTabDragArithmetic::moveSlots(QList<QRectF> &frames, int self, QXTabDragState &state, qreal distance,
                                   bool isLeft) {
    if (self < 0 || self >= frames.size()) return 0;
    const qreal width = frames.at(self).width();
    if (width <= 0) return 0;
    const qreal ratio = distance / width;
    if (!std::isfinite(ratio) || ratio < 1) return 0;
    const int n = int(std::trunc(ratio));
    for (int i = 0; i < n; ++i) {
        const QPointF target(state.dragedPreviewPoint.x() + (isLeft ? -width : width),
                             state.dragedPreviewPoint.y());
        const std::optional<int> hit = viewAtPoint(frames, target);
        if (hit) {
            state.draggingUpFrame = frames.at(*hit);
            frames[*hit].moveTopLeft(state.dragedPreviewPoint);
        } else {
            state.draggingUpFrame = QRectF();
        }
        state.dragedPreviewPoint = target;
    }
    return n;
}

QXTabDragStep QXTabDragArithmetic::dragStep(QList<QRectF> &frames, int self, QXTabDragState &state,
                                            const QPointF &location, qreal stripWidth, bool canDragOut,
                                            const std::optional<QXTabDragScroll> &scroll) {
    QXTabDragStep step;
    if (!state.mouseDowned || self < 0 || self >= frames.size()) return step;
    step.moved = true;
    const QRectF start = frames.at(self);
    const qreal width = start.width();

    const qreal dx = location.x() - state.mouseDownPoint.x();
    const qreal dy = location.y() - state.mouseDownPoint.y();
    qreal x = start.x() + dx;
    state.xDragPadding += std::abs(dx);
    state.yDragPadding += std::abs(dy);
    state.yDragRealPadding += dy;
    if (scroll && scroll->autoscrolled) x += scroll->visibleRect.x() - state.oldScrollPoint.x();

    if (shouldBeginDragOut(canDragOut, state)) {
        frames[self].moveTopLeft(state.draggingUpFrame.topLeft());
        step.dragOutFrame =
            QRectF(start.x(), start.y() + state.yDragRealPadding, start.width(), start.height());
    }

    if (x < 0) {
        x = 0;
        if (scroll) state.mouseDownPoint = QPointF(width * 0.5, location.y());
    } else if (x + width > stripWidth) {
        x = stripWidth - width;
        if (scroll) state.mouseDownPoint = QPointF(scroll->visibleRect.width() - width * 0.5, location.y());
    } else {
        state.mouseDownPoint = location;
    }
    frames[self].moveTopLeft(QPointF(x, start.y()));
    if (scroll) state.oldScrollPoint = scroll->visibleRect.topLeft();

    const QRectF &current = frames.at(self);
    if (current.x() > state.lastItemRect.right() && state.lastItemRect.x() >= state.dragedPreviewPoint.x())
        step.slotsMoved +=
            moveSlots(frames, self, state, state.lastItemRect.x() - state.dragedPreviewPoint.x(), false);

    for (int j = 0; j < frames.size(); ++j) {
        if (j == self) continue;
        const QRectF neighbour = frames.at(j);
        if (frames.at(self).intersected(neighbour).width() <= neighbour.width() / 2) continue;
        const qreal slotX = state.dragedPreviewPoint.x();
        if (neighbour.x() > slotX) {
            const qreal d = neighbour.x() - slotX;
            if (d >= width) step.slotsMoved += moveSlots(frames, self, state, d, false);
        } else if (slotX > neighbour.x()) {
            const qreal d = slotX - neighbour.x();
            if (d >= width) step.slotsMoved += moveSlots(frames, self, state, d, true);
        }
    }
    step.origin = frames.at(self).topLeft();
    return step;
}
