#include "ui/views/QXCoordinates.h"

QRectF QXCoordinates::flippedRect(const QRectF &rect, qreal containerHeight) {
    const QRectF r = rect.normalized();
    return {r.x(), containerHeight - r.y() - r.height(), r.width(), r.height()};
}

// The bottom-left system's origin is the first screen's bottom-left corner (px, py + ph).
QRectF QXCoordinates::toBottomLeftScreenRect(const QRectF &rect, const QRectF &primaryScreen) {
    const QRectF r = rect.normalized();
    const qreal bottom = primaryScreen.y() + primaryScreen.height();
    return {r.x() - primaryScreen.x(), bottom - r.y() - r.height(), r.width(), r.height()};
}

QRectF QXCoordinates::fromBottomLeftScreenRect(const QRectF &rect, const QRectF &primaryScreen) {
    const QRectF r = rect.normalized();
    const qreal bottom = primaryScreen.y() + primaryScreen.height();
    return {r.x() + primaryScreen.x(), bottom - r.y() - r.height(), r.width(), r.height()};
}
