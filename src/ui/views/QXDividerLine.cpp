#include "ui/views/QXDividerLine.h"

#include <QPainter>

QXXDividerLine::QXXDividerLine(const APPColor &color, const QMarginsF &insets, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_insets(insets) {
    resize(100, 100);
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("appearanceChanged"), [](QObject *object, const QVariantList &) {
            static_cast<QXXDividerLine *>(object)->appearanceChanged();
        });
}

void QXXDividerLine::setFillColor(const APPColor &color) {
    m_color = APPColor::appearanceWithIdentifier(color.appearanceIdentifier, color.color);
    update();
}

QRectF QXXDividerLine::fillRect(const QSizeF &size, const QMarginsF &insets) {
    // The whole bounds, not only the part being repainted, less the insets on their own sides.
    return QRectF(QPointF(), size).marginsRemoved(insets);
}

void QXXDividerLine::paintEvent(QPaintEvent *) {
    const QRectF area = fillRect(size(), m_insets);
    if (area.width() <= 0 || area.height() <= 0) return;
    const QColor fill = m_color.correctParam();
    if (!fill.isValid()) return;
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.fillRect(area, fill);
}
