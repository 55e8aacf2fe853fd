#include "ui/views/QXOverlayScrollView.h"

QXOverlayScrollView::QXOverlayScrollView(QWidget *parent)
    : QXScrollView(parent) {}

void QXOverlayScrollView::setScrollerStyle(QXScrollerStyle) {
    // The overlay style whatever is asked: a scroller laid out beside the content (the legacy
    // kind) gives way to one floating over it.
    if (QXScroller *vertical = verticalScroller(); vertical && !vertical->isCompatibleWithOverlayScrollers())
        setVerticalScroller(new QXScroller(Qt::Vertical));
    if (QXScroller *horizontal = horizontalScroller();
        horizontal && !horizontal->isCompatibleWithOverlayScrollers())
        setHorizontalScroller(new QXScroller(Qt::Horizontal));
}
