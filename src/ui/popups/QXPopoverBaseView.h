// The content view of the frameless popover window (QXPopoverWindow.h): it places its window
// next to the view it is shown for, on the side its position code names.
//
// Position codes (gap 3 points on every side): 1 above, left edges aligned; 2 right and 3 left,
// top edges aligned; 0 and any other code below, left edges aligned. A window that would leave
// the bottom of the main screen's visible area when placed below switches to 1 for good: later
// placements start from 1. topLeftSpacing is added to the placed origin (bottom-left terms: a
// positive y moves the window up).
//
// The window is placed when it is shown, when its size changes and after every change of the
// view, the position or the spacing; never while painting.
#pragma once

#include "ui/views/QXView.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

// The placement rules in bottom-left screen terms (y grows upwards).
class QXPopoverPlacement {
public:
    static constexpr qreal gap = 3.0;
    // The window origin (its bottom-left corner) for the code, next to `view` (the view's
    // frame on screen), for a window of `windowSize`.
    static QPointF origin(qint64 position, const QRectF &view, const QSizeF &windowSize,
                          const QPointF &topLeftSpacing);
    // The code to place with: 1 when the below placement's bottom falls under `visibleMinY`,
    // else the code as it is.
    static qint64 stickyPosition(qint64 position, const QRectF &view, const QSizeF &windowSize,
                                 const QPointF &topLeftSpacing, qreal visibleMinY);
};

class QXPopoverBaseView : public QXView {
    Q_OBJECT
public:
    explicit QXPopoverBaseView(QWidget *parent = nullptr);

    QWidget *showInView() const { return m_showInView; }
    void setShowInView(QWidget *view);
    qint64 position() const { return m_position; }
    void setPosition(qint64 position);
    QPointF topLeftSpacing() const { return m_topLeftSpacing; }
    void setTopLeftSpacing(const QPointF &spacing);

    // Moves the window holding this view next to showInView (nothing without either, or while
    // the view is not on screen). May switch the position to 1 (see the header).
    void placeWindow();

protected:
    bool event(QEvent *event) override;

private:
    QPointer<QWidget> m_showInView;
    qint64 m_position = 0;
    QPointF m_topLeftSpacing;
};
