#include "ui/views/QXBox.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QPainter>

QXBox::QXBox(QWidget *parent)
    : QXBox(QRect(), parent) {}

QXBox::QXBox(const QRect &frame, QWidget *parent)
    : QWidget(parent) {
    if (!frame.isNull()) setGeometry(frame);
    QXBox::setupUI();
}

void QXBox::setupUI() {
    m_layer.borderWidth = 0;
    m_layer.cornerRadius = 0;
    setApp_fillColor(this, QXPalette::C015());
}

void QXBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    m_layer.paint(painter, rect());
}

QXCustomBox::QXCustomBox(QWidget *parent)
    : QXCustomBox(QRect(), parent) {}

QXCustomBox::QXCustomBox(const QRect &frame, QWidget *parent)
    : QXBox(frame, parent) {
    QXCustomBox::setupUI();
}

void QXCustomBox::setupUI() {
    setContentsMargins(0, 0, 0, 0);
    m_layer.borderWidth = 0;
    m_layer.cornerRadius = 0;
    setApp_fillColor(this, QXPalette::C001());
}
