#include "ui/tables/QXGridOutlineView.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXCursorMarks.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

QXGridOutlineView::QXGridOutlineView(QWidget *parent)
    : QXOutlineView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setCornerWidget(nullptr);
    setFocusPolicy(Qt::StrongFocus);
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this,
            [this] { updateSkin(); });
}

void QXGridOutlineView::updateSkin() {
    viewport()->update();
    update();
}

bool QXGridOutlineView::handleMouseDown(const QPoint &viewportPoint) {
    if (!model() || !viewport()->rect().contains(viewportPoint)) return false;
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid()) return false;
    const QModelIndex row = index.sibling(index.row(), 0);
    if (QItemSelectionModel *selection = selectionModel())
        selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (m_target && m_action) m_action(this);
    return true;
}

void QXGridOutlineView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        // The action may tear the view down; the press goes on only while it lives.
        const QPointer<QXGridOutlineView> self(this);
        handleMouseDown(event->position().toPoint());
        if (!self) return;
    }
    QXOutlineView::mousePressEvent(event);
}

QMenu *QXGridOutlineView::menuForEvent(QContextMenuEvent *event) {
    auto *provider = dynamic_cast<QXGridOutlineViewMenuProtocol *>(m_target.data());
    return provider ? provider->menu(event) : nullptr;
}

void QXGridOutlineView::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = menuForEvent(event);
    if (!menu) return event->ignore();
    event->accept();
    menu->popup(event->globalPos());
}

void QXGridOutlineView::wheelEvent(QWheelEvent *event) {
    QXOutlineView::wheelEvent(event);
    if (QXCursorMarks::currentCursorIdentifier() == QXCursorMarks::ignoreCursorIdentifier())
        QXCursorMarks::resetToArrow();
}
