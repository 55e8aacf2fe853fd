#include "ui/views/QXFocusFrame.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXKeyView.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

QXFocusView::QXFocusView(QWidget *parent)
    : QXFocusView(QRect(), parent) {}

QXFocusView::QXFocusView(const QRect &frame, QWidget *parent)
    : QWidget(parent) {
    if (!frame.isNull()) setGeometry(frame);
    setupUI();
}

void QXFocusView::setupUI() {
    m_layer.cornerRadius = 3;
    m_layer.borderWidth = 1;
    setQx_backgroundColor(this, QXPalette::C001());
    setQx_borderColor(this, QXPalette::C516());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QXFocusView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Content is clipped to the rounded frame.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_layer.cornerRadius, m_layer.cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void QXFocusView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    m_layer.paint(painter, rect());
}

void installFocusView() {
    setFocusViewFactory([](QWidget *parent) { return new QXFocusView(parent); });
}
