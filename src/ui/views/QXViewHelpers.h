// The small services every view gets: themed colours that follow theme switches, removing all
// subviews, the separator, the border style of custom boxes, the reuse stream, per-view
// alignment insets, and the rectangle of a menu shown under a view. The key-view flag and focus
// ring live in ui/controls/QXKeyView.h (canBeKeyView, becomeKeyView, resignKeyView); the
// themed setters setQx_backgroundColor / setQx_borderColor in ui/appearance/QXThemedProperties.h
// (a colour that is none changes nothing).
#pragma once

#include "platform/signal.h"
#include "ui/appearance/APPAppearanceManager.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

class QScreen;
class QWidget;
class QXView;

// Takes every child widget out of the view and deletes it on a later turn; owners hold their
// subviews through QPointer. A view without children is left alone.
void removeAllSubViews(QWidget *view);

// Border C101, one point wide, corners of 3: on the layer of our own views, as the properties
// "qx_borderWidth" and "qx_cornerRadius" for other widgets (the border colour is themed either way).
void customBorderStyle(QWidget *view);

// A new plain view filled with the themed C016; the caller sizes and places it.
QXView *separator(QWidget *parent = nullptr);

// The view's reuse stream: one unit each time the view is prepared for reuse through
// qx_prepareForReuse. Made on first request and kept with the view; later requests give the
// same stream. It completes when the view goes away.
qx::Signal<qx::Unit> prepareForReuseSignal(QWidget *view);
// Prepares a reusable view: runs its own preparation (QXView::prepareForReuse), then sends on
// its reuse stream. List and collection code reuses views through this.
void qx_prepareForReuse(QWidget *view);

// Insets our layout helpers take off the view's frame when aligning it; zero when never set.
QMarginsF customizedAlignmentRectInsets(const QWidget *view);
void setCustomizedAlignmentRectInsets(QWidget *view, const QMarginsF &insets);
// The frame a layout aligns: the geometry less those insets.
QRectF qx_alignmentRect(const QWidget *view);

// Where a menu of `menuSize` goes under (or, without room, over) the view, at most
// `maximumHeight` high, in Qt's global (top-left) coordinates. The screen is not used.
QRectF rectFrom(const QWidget *view, const QSizeF &menuSize, QScreen *screen, qreal maximumHeight);
// The rule in bottom-left screen coordinates: `origin` is the view's top-left corner there.
// d = min(maximum, menu height); y = origin.y when d exceeds it, else origin.y − d − viewHeight.
QRectF qx_menuRectBottomLeft(const QPointF &origin, qreal viewHeight, const QSizeF &menuSize,
                             qreal maximumHeight);
