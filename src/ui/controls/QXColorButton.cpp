#include "ui/controls/QXColorButton.h"

#include "ui/appearance/QXThemedProperties.h"

#include <QEnterEvent>

QXColorButton::QXColorButton(QWidget *parent)
    : QXSystemButton(parent) {
    setBordered(false);
    setImageOnly(true);
    setNoHighlights(true);
}

QXColorButton::QXColorButton(const APPColor &borderColor, QWidget *parent)
    : QXColorButton(parent) {
    m_mouseEnterBorderColor = borderColor;
}

QXColorButton *QXColorButton::buttonWithBorderColor(const APPColor &borderColor) {
    return new QXColorButton(borderColor);
}

void QXColorButton::enterEvent(QEnterEvent *event) {
    QXSystemButton::enterEvent(event);
    if (!m_mouseEnterBorderColor) return;
    setQx_borderColor(this, *m_mouseEnterBorderColor);
    qxLayer().borderWidth = 1;
    update();
}

void QXColorButton::leaveEvent(QEvent *event) {
    QXSystemButton::leaveEvent(event);
    if (!m_mouseEnterBorderColor) return;
    setQx_borderColor(this, QColor(Qt::transparent));
    qxLayer().borderWidth = 0;
    update();
}
