#include "ui/views/QXLayer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

void QXLayer::paint(QPainter &painter, const QRectF &bounds) const {
    if (bounds.isEmpty()) return;
    const bool fill = backgroundColor.isValid() && backgroundColor.alpha() > 0;
    const bool stroke = borderColor.isValid() && borderColor.alpha() > 0 && borderWidth > 0;
    if (!fill && !stroke) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, cornerRadius > 0);
    const qreal radius = std::clamp(cornerRadius, qreal(0), std::min(bounds.width(), bounds.height()) / 2);
    if (fill) {
        QPainterPath path;
        path.addRoundedRect(bounds, radius, radius);
        painter.fillPath(path, backgroundColor);
    }
    if (stroke) {
        // The border lies inside the bounds, as a layer's does.
        const qreal inset = borderWidth / 2;
        const QRectF inner = bounds.adjusted(inset, inset, -inset, -inset);
        const qreal innerRadius = std::max(qreal(0), radius - inset);
        QPen pen(borderColor, borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (innerRadius > 0)
            painter.drawRoundedRect(inner, innerRadius, innerRadius);
        else
            painter.drawRect(inner);
    }
    painter.restore();
}
