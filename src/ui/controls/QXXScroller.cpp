#include "ui/controls/QXXScroller.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

QXXScroller::QXXScroller(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void QXXScroller::setHideKnob(bool hideKnob) {
    m_hideKnob = hideKnob;
    update();
}

void QXXScroller::setScrollBackgroundColor(const QColor &color) {
    m_scrollBackgroundColor = color;
    update();
}

void QXXScroller::setKnobColor(const QColor &color) {
    m_knobColor = color;
    update();
}

bool QXXScroller::isCompatibleWithOverlayScrollers() const {
    return metaObject() == &QXXScroller::staticMetaObject;
}

QRectF QXXScroller::knobDrawRect(const QRectF &knobRect, bool horizontal) {
    QRectF rect = knobRect;
    if (horizontal) {
        rect.setY(rect.y() + 3); // setY keeps the bottom edge: the height shrinks by 3
    } else {
        rect.setX(rect.x() + 3);
    }
    return rect;
}

QSize QXXScroller::sizeHint() const {
    // The mini overlay bar.
    return orientation() == Qt::Vertical ? QSize(12, QScrollBar::sizeHint().height())
                                         : QSize(QScrollBar::sizeHint().width(), 12);
}

void QXXScroller::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (m_scrollBackgroundColor.isValid()) painter.fillRect(rect(), m_scrollBackgroundColor);
    if (m_hideKnob) return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (knob.isEmpty() || minimum() == maximum()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(knobDrawRect(QRectF(knob), isHorizontal()), kKnobCornerRadius, kKnobCornerRadius);
    painter.fillPath(path, m_knobColor.isValid() ? m_knobColor : QColor(170, 170, 170));
}
