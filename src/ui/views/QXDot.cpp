#include "ui/views/QXDot.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QPainter>

#include <cmath>

QXDot::QXDot(QWidget *parent)
    : QXDot(QXPalette::C101(), 3, parent) {}

QXDot::QXDot(const APPColor &color, qreal radius, QWidget *parent)
    : QWidget(parent) {
    const int side = int(std::lround(2 * radius));
    setContentsMargins(0, 0, 0, 0);
    // The size holds inside layouts as the width and height constraints do.
    setFixedSize(side, side);
    m_layer.borderWidth = 0;
    m_layer.cornerRadius = radius;
    setApp_fillColor(this, color);
}

void QXDot::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    m_layer.paint(painter, rect());
}
