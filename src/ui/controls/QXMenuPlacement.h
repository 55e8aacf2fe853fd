// Opening a menu next to a view: the plain guarded pop-up, the pop-up just above (or, without
// room, below) a view of the main window, and the context menu under a view kept inside the
// screen's available area. Where the menu goes is worked out by the pure functions of
// QXMenuPlacement; the pop-up functions measure the view, the menu and the screen, ask them and
// open the menu with QMenu::popup. All of this runs on the main thread.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QAction;
class QMenu;
class QWidget;

struct QXMenuPlacement {
    // The pop-up above a view of the main window: the menu's top-left corner in global
    // coordinates. `view` is the view's global rectangle, `available` the available area of its
    // screen (empty when the window has no screen). The menu goes right above the view when its
    // top edge stays inside the available area, else 10 points below the view.
    static QPointF ownPopUpPosition(const QRectF &view, const QRectF &available, qreal menuHeight);

    // The context menu under a view, in bottom-left (y-up) screen coordinates: `view` and
    // `visible` are the view's rectangle and the screen's available area there, `offset` the
    // owner's shift (dx, dy; dy > 0 moves the menu up). The answer is the menu's top-left corner
    // (y-up): 8 points below the view, kept inside on the right, then on the left; above the view
    // when it would come closer than 5 points to the bottom of the area; never higher than
    // 5 points below its top.
    static QPointF contextMenuPositionBottomLeft(const QRectF &view, const QRectF &visible,
                                                 const QSizeF &menu, const QPointF &offset);
    // The same rule for Qt's global (top-left) rectangles: both are converted through
    // QXCoordinates with `primaryScreen` (the first screen's geometry), the answer back.
    static QPointF contextMenuPosition(const QRectF &view, const QRectF &available, const QSizeF &menu,
                                       const QPointF &offset, const QRectF &primaryScreen);
};

// A view that can open a menu: it lies in a window that is shown.
bool qx_isViewInShownWindow(const QWidget *view);

// Nothing without a menu or when the view is not in a shown window; otherwise opens the menu
// with `item` (may be null) at `point` of the view (with no item, the menu's top-left corner).
void qx_popUpWithPositioning(QMenu *menu, QAction *item, const QPointF &point, QWidget *view);
// In the main window (a window of the class QXMainWindow) the menu opens right above the view,
// or 10 points below it when there is no room above; `point` is not used there. In any other
// window the menu's top-left corner goes to `point` of the view. Nothing for a view outside a
// shown window.
void qx_ownPopUpAt(QMenu *menu, const QPointF &point, QWidget *view);
// Opens the menu under the view, shifted by `offset` (dx, dy upwards), inside the available area
// of the view's screen (else the primary screen), with its first item at the computed place.
// While a modal window runs this is the same pop-up. Nothing for a view outside a shown window.
void qx_popUpContextMenuWithOffset(QMenu *menu, const QPointF &offset, QWidget *view);
