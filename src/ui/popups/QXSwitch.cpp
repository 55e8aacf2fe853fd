#include "ui/popups/QXSwitch.h"

#include "ui/appearance/QXPalette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

QXSwitch::QXSwitch(QWidget *parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QRectF QXSwitch::thumbRect(const QSizeF &bounds, bool on) {
    const double w = bounds.width();
    const double h = bounds.height();
    const double d = std::min(std::max(w, 8.0), std::max(h - 4, 8.0));
    const double inset = std::min(std::max((w - d) / 2, 0.0), std::max((std::max(h, 8.0) - d) / 2, 0.0));
    double x = inset;
    if (on) x = std::max(w - inset - d, inset);
    const double y = std::max((h - d) / 2, 0.0);
    return {x, y, d, d};
}

QColor QXSwitch::trackColor(bool enabled, bool on) {
    QColor color = on ? QXPalette::C521().correctParam() : QXPalette::C525().correctParam();
    if (!enabled) color.setAlphaF(static_cast<float>(color.alphaF() * (on ? 0.32 : 0.16)));
    return color;
}

void QXSwitch::paintEvent(QPaintEvent *) {
    if (width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor(isEnabled(), isOn()));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const QRectF thumb = thumbRect(track.size(), isOn());
    painter.setBrush(QColor(0, 0, 0, 31)); // shadow, black at 0.12, half a point down
    painter.drawEllipse(thumb.translated(0, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(thumb);
}
