#include "ui/controls/QXMenuPlacement.h"

#include "ui/views/QXCoordinates.h"
#include "ui/views/QXWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>

namespace {

QRectF menuPlacementGlobalRect(const QWidget *view) {
    return {QPointF(view->mapToGlobal(QPoint(0, 0))), QSizeF(view->size())};
}

QSizeF menuPlacementMenuSize(QMenu *menu) {
    menu->ensurePolished();
    return QSizeF(menu->sizeHint());
}

QRectF menuPlacementPrimaryGeometry() {
    QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? QRectF(primary->geometry()) : QRectF();
}

} // namespace

QPointF QXMenuPlacement::ownPopUpPosition(const QRectF &view, const QRectF &available, qreal menuHeight) {
    // Room above is decided in one coordinate space (global), where the menu's top edge is
    // compared with the top of the available area.
    const QPointF above(view.left(), view.top() - menuHeight);
    if (available.top() <= above.y()) return above;
    return {view.left(), view.bottom() + 10};
}

QPointF QXMenuPlacement::contextMenuPositionBottomLeft(const QRectF &view, const QRectF &visible,
                                                       const QSizeF &menu, const QPointF &offset) {
    const qreal w = menu.width();
    const qreal h = menu.height();
    qreal x = view.left() + offset.x();
    // y-up: the view's minimum y is its lower edge; the menu starts 5 + 3 points under it.
    qreal y = view.top() - 8;
    if (visible.right() < x + w) x = visible.right() - w;
    y += offset.y();
    if (visible.left() > x) x = visible.left();
    // Too close to the bottom of the area: above the view instead.
    if (visible.top() + 5 > y - h) y = view.bottom() + h - 1 + offset.y();
    if (y > visible.bottom() - 5) y = visible.bottom() - 5;
    return {x, y};
}

QPointF QXMenuPlacement::contextMenuPosition(const QRectF &view, const QRectF &available, const QSizeF &menu,
                                             const QPointF &offset, const QRectF &primaryScreen) {
    const QRectF viewUp = QXCoordinates::toBottomLeftScreenRect(view, primaryScreen);
    const QRectF visibleUp = QXCoordinates::toBottomLeftScreenRect(available, primaryScreen);
    const QPointF cornerUp = contextMenuPositionBottomLeft(viewUp, visibleUp, menu, offset);
    // The corner is the top edge of a menu hanging down from it.
    const QRectF menuUp(cornerUp.x(), cornerUp.y() - menu.height(), menu.width(), menu.height());
    return QXCoordinates::fromBottomLeftScreenRect(menuUp, primaryScreen).topLeft();
}

bool qx_isViewInShownWindow(const QWidget *view) {
    if (!view) return false;
    const QWidget *window = view->window();
    return window && window->isVisible();
}

void qx_popUpWithPositioning(QMenu *menu, QAction *item, const QPointF &point, QWidget *view) {
    if (!menu || !qx_isViewInShownWindow(view)) return;
    if (item && !menu->actions().contains(item)) item = nullptr;
    menu->popup(view->mapToGlobal(point.toPoint()), item);
}

void qx_ownPopUpAt(QMenu *menu, const QPointF &point, QWidget *view) {
    if (!menu || !qx_isViewInShownWindow(view)) return;
    QWidget *window = view->window();
    if (!qx_isMainWindow(window)) {
        menu->popup(view->mapToGlobal(point.toPoint()));
        return;
    }
    QScreen *screen = window->screen();
    const QRectF available = screen ? QRectF(screen->availableGeometry()) : QRectF();
    const QPointF corner = QXMenuPlacement::ownPopUpPosition(menuPlacementGlobalRect(view), available,
                                                             menuPlacementMenuSize(menu).height());
    menu->popup(corner.toPoint());
}

void qx_popUpContextMenuWithOffset(QMenu *menu, const QPointF &offset, QWidget *view) {
    if (!menu || !qx_isViewInShownWindow(view)) return;
    QScreen *screen = view->window()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPointF corner = QXMenuPlacement::contextMenuPosition(
        menuPlacementGlobalRect(view), QRectF(screen->availableGeometry()), menuPlacementMenuSize(menu),
        offset, menuPlacementPrimaryGeometry());
    // A modal window running changes nothing here: Qt opens a menu the same way inside and
    // outside a modal session.
    const QList<QAction *> actions = menu->actions();
    menu->popup(corner.toPoint(), actions.isEmpty() ? nullptr : actions.first());
}
