#include "terminal/market/screeners/QXFilterRangeTextField.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

QXFilterRangeTextField::QXFilterRangeTextField(QWidget *parent)
    : QXVerticalCenterTextField(parent) {}

void QXFilterRangeTextField::showEvent(QShowEvent *event) {
    QXVerticalCenterTextField::showEvent(event);
    // Shown again (moved to a window, resized into view): the resting border.
    setQx_borderColor(this, QXPalette::C013());
}

void QXFilterRangeTextField::enterEvent(QEnterEvent *event) {
    QXVerticalCenterTextField::enterEvent(event);
    if (isEnabled()) setQx_borderColor(this, QXPalette::C002());
}

void QXFilterRangeTextField::leaveEvent(QEvent *event) {
    QXVerticalCenterTextField::leaveEvent(event);
    if (isEnabled()) setQx_borderColor(this, QXPalette::C013());
}
