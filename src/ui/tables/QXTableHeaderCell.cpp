#include "ui/tables/QXTableHeaderCell.h"

#include "ui/appearance/QXPalette.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>

#include <cmath>

QXTableHeaderCell::QXTableHeaderCell()
    : m_cachedTextColor(QXPalette::C103()) {}

APPColor QXTableHeaderCell::textColor() const {
    return m_cachedTextColor ? *m_cachedTextColor : QXPalette::C103();
}

bool QXTableHeaderCell::isPlatformTextColor(const QColor &color) {
    const QPalette palette = QGuiApplication::palette();
    return color == palette.color(QPalette::ButtonText) || color == palette.color(QPalette::WindowText);
}

void QXTableHeaderCell::setTextColor(const std::optional<APPColor> &color) {
    if (color && !color->isThemed() && isPlatformTextColor(color->color)) return;
    m_cachedTextColor = color;
}

QPointF QXTableHeaderCell::effectiveImageOffset() const {
    return m_imageOffset.isNull() ? QPointF(-2, 0) : m_imageOffset;
}

APPColor QXTableHeaderCell::backgroundColor() const {
    return m_fillColorC005 ? QXPalette::C005() : QXPalette::C001();
}

QRectF QXTableHeaderCell::textRect(const QRectF &frame, double ascender, double descender) const {
    double offset = 0;
    if (m_topPadding) {
        offset = *m_topPadding;
    } else {
        offset = std::trunc(std::floor(frame.height() / 2 - (ascender + descender)) + 2);
    }
    return QRectF(frame.x() + m_leftPadding, frame.y() + offset, frame.width() - m_leftPadding - m_rightPadding,
                  frame.height() - 2 * offset);
}

QRectF QXTableHeaderCell::adjustedFrameToVerticallyCenterText(const QRectF &frame) const {
    const QFontMetricsF metrics(m_font.value_or(QGuiApplication::font()));
    return textRect(frame, metrics.ascent(), -metrics.descent());
}

QRectF QXTableHeaderGeometry::bottomDividerRect(double width, double height) {
    return QRectF(0, height - 1, width, 1);
}

QList<QRectF> QXTableHeaderGeometry::columnDividerRects(const QList<QRectF> &sections, bool hideLastColumnDivider) {
    QList<QRectF> dividers;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QRectF &section = sections.at(i);
        const bool last = i == sections.size() - 1;
        if (last && hideLastColumnDivider) continue;
        const double right = section.x() + section.width();
        const double left = last ? right + 0.5 : right - 0.5;
        dividers.append(QRectF(left, section.y() - 2, 1, section.height() + 2));
    }
    return dividers;
}
