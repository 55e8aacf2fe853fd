#include "ui/views/QXXView.h"

#include "ui/controls/QXXScroller.h"

#include "platform/dispatch.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

QXXBox::QXXBox(QWidget *parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void QXXBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    m_layer.paint(painter, QRectF(rect()));
}

QXXCollectionView::QXXCollectionView(QWidget *parent)
    : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::ClickFocus);
    QPalette palette = this->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Base, Qt::transparent);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBar(new QXXScroller(Qt::Vertical, this));
    setHorizontalScrollBar(new QXXScroller(Qt::Horizontal, this));
}

QItemSelectionModel::SelectionFlags QXXCollectionView::selectionCommand(const QModelIndex &index,
                                                                        const QEvent *event) const {
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    if (!index.isValid() || (command & QItemSelectionModel::Deselect)) return QItemSelectionModel::NoUpdate;
    return command;
}

void qx_resetToolTips(QAbstractScrollArea *area) {
    if (!area) return;
    QPointer<QAbstractScrollArea> guarded(area);
    qx::dispatch::runOnMainAfter(kQXResetToolTipsDelayMs, [guarded] {
        if (!guarded) return;
        QScrollBar *bar = guarded->verticalScrollBar();
        bar->setValue(bar->value() + 10);
        bar->setValue(bar->value() - 10);
    });
}
