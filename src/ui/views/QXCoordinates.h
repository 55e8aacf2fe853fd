// Bottom-left ↔ top-left coordinates. Saved frames, popover edges and unflipped drawing keep
// the bottom-left origin (y grows upwards); widgets use the top-left origin. Every conversion
// goes through here: the same formula turns either way, so each function is its own inverse.
#pragma once

#include <QPointF>
#include <QRectF>

class QXCoordinates {
public:
    // The y of a point in a container of `containerHeight` in the other origin.
    static qreal flippedY(qreal y, qreal containerHeight) { return containerHeight - y; }
    static QPointF flippedPoint(const QPointF &point, qreal containerHeight) {
        return {point.x(), containerHeight - point.y()};
    }
    // A rectangle keeps its size; its near edge becomes the far one: y' = H − y − height.
    // A rectangle of negative height is normalised first.
    static QRectF flippedRect(const QRectF &rect, qreal containerHeight);
    // Screen frames: Qt's global top-left coordinates ↔ coordinates whose origin is the
    // bottom-left corner of the first screen (`primaryScreen`, its geometry as Qt gives it).
    static QRectF toBottomLeftScreenRect(const QRectF &rect, const QRectF &primaryScreen);
    static QRectF fromBottomLeftScreenRect(const QRectF &rect, const QRectF &primaryScreen);
};
