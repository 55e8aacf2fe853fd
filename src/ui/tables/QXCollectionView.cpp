#include "ui/tables/QXCollectionView.h"

#include "ui/tables/QXTableView.h"
#include "ui/views/QXWindow.h"

#include <QKeyEvent>

QXCollectionView::QXCollectionView(QWidget *parent)
    : QListView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

void QXCollectionView::keyPressEvent(QKeyEvent *event) {
    if (m_disableKeyEvent) {
        event->ignore();
        return;
    }
    switch (QXTableKeyPolicy::route(event->key(), QXTableKeyPolicy::isInMainWindow(this), false)) {
    case QXTableKeyRoute::window:
        QXKeyEquivalentDispatcher::dispatchToWindow(window(), event);
        event->accept();
        return;
    case QXTableKeyRoute::drop:
        event->accept();
        return;
    case QXTableKeyRoute::base:
        QListView::keyPressEvent(event);
        return;
    }
}

void QXCollectionView::keyReleaseEvent(QKeyEvent *event) {
    if (m_disableKeyEvent) {
        event->ignore();
        return;
    }
    QListView::keyReleaseEvent(event);
}

void QXCollectionView::resizeEvent(QResizeEvent *event) {
    QListView::resizeEvent(event);
    if (m_invalidateOnResize) scheduleDelayedItemsLayout();
}
