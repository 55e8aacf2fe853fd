#include "ui/popups/QXProgressView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

QXProgressView::QXProgressView(QWidget *parent) : QWidget(parent) {
    // The colours are resolved when painting, so a theme switch only needs a repaint.
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this,
            qOverload<>(&QWidget::update));
}

void QXProgressView::setProgress(double progress) {
    const double clamped = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (clamped == m_progress) return;
    m_progress = clamped;
    update();
}

void QXProgressView::setTrackColor(const APPColor &color) {
    m_track = color;
    update();
}

void QXProgressView::setBarColor(const APPColor &color) {
    m_bar = color;
    update();
}

void QXProgressView::paintEvent(QPaintEvent *) {
    if (height() <= 0 || width() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bounds = rect();
    const double radius = bounds.height() / 2;
    painter.setBrush(trackColor());
    painter.drawRoundedRect(bounds, radius, radius);
    if (m_progress <= 0) return;
    QRectF filled = bounds;
    filled.setWidth(bounds.width() * m_progress);
    painter.setBrush(barColor());
    painter.drawRoundedRect(filled, radius, radius);
}
