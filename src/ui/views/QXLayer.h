// The backing "layer" of our own views: a background, a border drawn inside the bounds and a
// corner radius. A view that owns one implements QXLayerHost and paints it first in its
// paintEvent with QXLayer::paint; the themed setters (setApp_backgroundColor,
// setApp_borderColor) set its colours and schedule a repaint.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

struct QXLayer {
    QColor backgroundColor; // invalid or transparent: no fill
    QColor borderColor;     // invalid or transparent: no border
    qreal borderWidth = 0;
    qreal cornerRadius = 0;

    // Fills the (rounded) bounds and strokes the border inside them, antialiased.
    void paint(QPainter &painter, const QRectF &bounds) const;
    friend bool operator==(const QXLayer &, const QXLayer &) = default;
};

class QXLayerHost {
public:
    virtual ~QXLayerHost() = default;
    virtual QXLayer &qxLayer() = 0;
    // The widget to repaint after a change of the layer.
    virtual QWidget *qxLayerWidget() = 0;
};
