#include "ui/controls/QXRotatedTextField.h"

#include "ui/appearance/QXFontsAndColors.h"

#include <QFontMetricsF>
#include <QPainter>

QXRotatedTextField::QXRotatedTextField(QWidget *parent)
    : QLabel(parent) {}

QXRotatedTextField::QXRotatedTextField(const QString &text, QWidget *parent)
    : QLabel(text, parent) {}

QTransform QXRotatedTextField::transform(const QSizeF &bounds, double degrees) {
    const qreal mx = bounds.width() / 2;
    const qreal my = bounds.height() / 2;
    QTransform turn;
    turn.translate(mx, my);
    turn.rotate(degrees);
    turn.translate(-mx, -my);
    return turn;
}

QRectF QXRotatedTextField::textRect(const QSizeF &bounds, const QSizeF &text) {
    return QRectF((bounds.width() - text.width()) / 2, (bounds.height() - text.height()) / 2, text.width(),
                  text.height());
}

QFont QXRotatedTextField::drawingFont() const {
    return testAttribute(Qt::WA_SetFont) ? font() : QXDigitFont(12);
}

QColor QXRotatedTextField::drawingColor() const {
    // A colour the owner set (directly or through a themed setter) marks the role as set.
    const QPalette &own = palette();
    return own.isBrushSet(QPalette::Active, QPalette::WindowText) ? own.color(QPalette::WindowText)
                                                                  : QColor(Qt::black);
}

void QXRotatedTextField::paintEvent(QPaintEvent *) {
    const QString string = text();
    if (string.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(transform(QSizeF(size()), m_angle), true);
    const QFont font = drawingFont();
    painter.setFont(font);
    painter.setPen(drawingColor());
    const QSizeF measured = QFontMetricsF(font).size(Qt::TextSingleLine, string);
    painter.drawText(textRect(QSizeF(size()), measured), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop,
                     string);
}
