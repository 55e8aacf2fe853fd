#include "ui/views/QXFocusFrame.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXKeyView.h"

#include <QPainterPath>
#include <QRegion>

QXFocusView::QXFocusView(QWidget *parent)
    : QXFocusView(QRect(), parent) {}

QXFocusView::QXFocusView(const QRect &frame, QWidget *parent)
    : QXView(frame, parent) {
    setupUI();
}

void QXFocusView::setupUI() {
    qxLayer().cornerRadius = 3;
    qxLayer().borderWidth = 1;
    setQx_backgroundColor(this, QXPalette::C001());
    setQx_borderColor(this, QXPalette::C516());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QXFocusView::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    // Content is clipped to the rounded frame.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), qxLayer().cornerRadius, qxLayer().cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void installFocusView() {
    setFocusViewFactory([](QWidget *parent) { return new QXFocusView(parent); });
}
