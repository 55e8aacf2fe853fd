#include "ui/tables/QXSettingPageOutlineView.h"

#include <QEnterEvent>
#include <QMouseEvent>

QXSettingPageOutlineView::QXSettingPageOutlineView(QWidget *parent)
    : QXOutlineView(parent)
    , m_tableEventHandler([this](const QXHoverTableHandler::Cell &cell, bool hovered) {
        const QModelIndex index = indexForVisibleRow(cell.first, cell.second);
        m_hoveredIndex = hovered ? QPersistentModelIndex(index) : QPersistentModelIndex();
        if (index.isValid()) viewport()->update(visualRect(index));
        emit cellHoverChanged(index, hovered);
    }) {
    setRootIsDecorated(false);
    setIndentation(0);
    setExpandsOnDoubleClick(false);
    setMouseTracking(true);
}

int QXSettingPageOutlineView::visibleRow(const QModelIndex &index) const {
    if (!model() || !index.isValid()) return -1;
    const QModelIndex target = index.siblingAtColumn(0);
    int row = 0;
    for (QModelIndex i = model()->index(0, 0, rootIndex()); i.isValid(); i = indexBelow(i), ++row)
        if (i == target) return row;
    return -1;
}

QModelIndex QXSettingPageOutlineView::indexForVisibleRow(int row, int column) const {
    if (!model() || row < 0) return {};
    QModelIndex i = model()->index(0, 0, rootIndex());
    for (int r = 0; r < row && i.isValid(); ++r)
        i = indexBelow(i);
    return i.isValid() ? i.siblingAtColumn(column) : QModelIndex();
}

void QXSettingPageOutlineView::handleMouseAt(const QPoint &viewportPosition, bool inside) {
    if (!inside || !viewport()->rect().contains(viewportPosition)) {
        m_tableEventHandler.resetHover();
        return;
    }
    const QModelIndex index = indexAt(viewportPosition);
    int rowCount = 0;
    if (model())
        for (QModelIndex i = model()->index(0, 0, rootIndex()); i.isValid(); i = indexBelow(i))
            ++rowCount;
    m_tableEventHandler.handleMouseEvent(true, visibleRow(index), index.isValid() ? index.column() : -1,
                                         rowCount, isHoverableCell(index));
}

void QXSettingPageOutlineView::mouseMoveEvent(QMouseEvent *event) {
    QXOutlineView::mouseMoveEvent(event);
    handleMouseAt(event->position().toPoint(), true);
}

bool QXSettingPageOutlineView::viewportEvent(QEvent *event) {
    const bool handled = QXOutlineView::viewportEvent(event);
    if (event->type() == QEvent::Enter)
        handleMouseAt(static_cast<QEnterEvent *>(event)->position().toPoint(), true);
    else if (event->type() == QEvent::Leave)
        handleMouseAt(QPoint(), false);
    return handled;
}
