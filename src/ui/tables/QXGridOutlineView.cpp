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

namespace {

// Left and right presses select their row and send the action first; false when the view went
// away meanwhile.
bool gridOutlinePressStep(QXGridOutlineView *outline, QMouseEvent *event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return true;
    // The action may tear the view down; the press goes on only while it lives.
    const QPointer<QXGridOutlineView> self(outline);
    outline->handleMouseDown(event->position().toPoint());
    return !self.isNull();
}

} // namespace

void QXGridOutlineView::mousePressEvent(QMouseEvent *event) {
    // The tree handles a double click on another row than the pressed one as a press: that press
    // has been handled already.
    if (m_inDoubleClick || gridOutlinePressStep(this, event)) QXOutlineView::mousePressEvent(event);
}

void QXGridOutlineView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (!gridOutlinePressStep(this, event)) return;
    const QPointer<QXGridOutlineView> self(this);
    m_inDoubleClick = true;
    QXOutlineView::mouseDoubleClickEvent(event);
    if (self) m_inDoubleClick = false;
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
