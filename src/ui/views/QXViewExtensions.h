// View helpers every screen uses: pinning and centring a subview inside another with insets,
// grids of equal cells, the standard separator, changes that skip needless redraws, where the
// mouse is, the general toolbar, box layouts that swap a view, and the mouse-exit monitor.
//
// Pinned and centred subviews follow their receiver's size (a small watcher re-places them at
// every resize), so several subviews with their own insets can share one receiver; the right
// inset is always measured from the receiver's right side.
//
// The mouse-exit monitor: Qt sends no leave event when the content scrolls under a mouse that
// does not move, so a hover look would stay on a row that scrolled away. A monitored view
// watches the scroll area around it; after each scroll, when the pointer was over the view and
// is no longer, the view gets one leave event (QEvent::Leave, so leaveEvent and a QXView's
// mouse-exited action run). The late leave Qt sends when the mouse next moves is swallowed,
// so each hover ends once.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolBar;
class QWidget;
class QXBox;

// Adds the subview to the receiver when it has no parent, then keeps it `insets` inside the
// receiver's edges.
void qx_addSubviewPinned(QWidget *receiver, QWidget *subview, qreal top, qreal left, qreal bottom,
                         qreal right);
// Keeps the subview (at its size hint) centred in the receiver; with `limit` also inside the
// insets (shrunk when it does not fit).
void qx_addSubviewCentered(QWidget *receiver, QWidget *subview, bool limit, qreal top, qreal left,
                           qreal bottom, qreal right);
// The rectangle such a subview takes in a receiver of the size (pure).
QRect qx_pinnedRect(const QSize &receiver, const QMarginsF &insets);
QRect qx_centeredRect(const QSize &receiver, const QSize &subview, bool limit, const QMarginsF &insets);

// A grid of rows × columns equal cells made by `cellMaker(row, column)` (both at least 1; none
// otherwise): horizontal spacing between columns, vertical spacing between rows (the horizontal
// one when absent), insets around. The cells are named "VFLObj" + (row × columns + column).
// Replaces the receiver's layout when it has none; returns the grid (null when not made).
QGridLayout *
qx_addConstraintsWithVisualFormats(QWidget *receiver, int rows, int columns,
                                   std::optional<qreal> verticalSpacing,
                                   const std::function<QWidget *(int row, int column)> &cellMaker,
                                   qreal horizontalSpacing = 5, const QMarginsF &insets = {});
QString qx_gridCellName(int row, int column, int columns);

// The standard separator: a box filled and bordered with C016; the caller sets its thickness.
QXBox *qx_makeSeparatorBox(QWidget *parent = nullptr);

// Only when the value changes.
void qx_setHiddenIfNeeded(QWidget *view, bool hidden);
bool qx_isHiddenIfNeeded(const QWidget *view);
void qx_setStringValueIfNeeded(QLineEdit *field, const std::optional<QString> &text);
void qx_setStringValueIfNeeded(QLabel *label, const std::optional<QString> &text);
// Adds the view unless it already is a child of the receiver.
void qx_addSubviewIfNeeded(QWidget *receiver, QWidget *view);
// Takes the view out of its parent when it has one; the caller owns it from then on (it may
// add it elsewhere).
void qx_removeFromSuperviewIfNeeded(QWidget *view);

// The pointer in the view's coordinates; none when the view is in no shown window.
std::optional<QPoint> qx_mouseLocationInView(const QWidget *view);
bool qx_isMouseInside(const QWidget *view);

void qx_startMonitoringScrollViewForMouseExit(QWidget *view);
void qx_stopMonitoringScrollViewForMouseExit(QWidget *view);
bool qx_isMonitoringScrollViewForMouseExit(const QWidget *view);

// Box layouts as stacks: hides `hide` when the layout holds it, shows `show` and adds it at the
// end unless the layout holds it already (hidden views take no room in a box layout).
void qx_stackViewAddViewAndHideView(QBoxLayout *stack, QWidget *show, QWidget *hide);
bool qx_containView(const QBoxLayout *stack, const QWidget *view);

// The application's general toolbar: "AppToolbarIdentifier", icons only, small, fixed.
QToolBar *qx_generalToolBar(QWidget *parent = nullptr);
