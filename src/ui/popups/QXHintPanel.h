// Hint panels: a short text in a borderless card next to a view, closed after a delay. Like a
// toast, but pinned to a place; it never takes the mouse or the focus.
//
//     QXHintPanel::hintPanelWithString(tr("Not allowed here"), button, {0, 0}, 2);
//
// The panel's bottom-left corner goes to the middle of the view's left edge, moved by the
// offset (bottom-left terms: a positive y moves it up), then is kept inside the main window.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QWidget;

class QXHintPanel {
public:
    static constexpr int contentInset = 15;
    static constexpr int cornerRadius = 3;

    // The panel, as wide as the view, placed against it (see the header).
    static QWidget *hintPanelWithString(const QString &text, QWidget *on, const QPointF &point, double after);
    // The panel with the width, its bottom-left corner at `point` (bottom-left screen terms).
    static QWidget *hintPanelWithString(const QString &text, qreal width, const QPointF &point, double after);
    // The panel around the view (inset 15), centred on the main screen. Closed (and released)
    // `after` seconds later on the main thread.
    static QWidget *hintPanelWithView(QWidget *view, qreal width, double after);
    // The view's bounds on screen, bottom-left terms; the zero rectangle for no view or a view
    // whose window is not on screen.
    static QRectF viewRectToScreen(const QWidget *view);
    // The panel's origin for a panel of `panel` size against `rect` with the offset, kept in
    // `mainWindow` (the main window's frame, the zero rectangle when there is none); all in
    // bottom-left terms.
    static QPointF pointOfHintPanel(const QSizeF &panel, const QRectF &rect, const QPointF &point,
                                    const QRectF &mainWindow);
    // The main window's frame (the top-level widget of the class QXMainWindow) on screen in
    // bottom-left terms; the zero rectangle without one.
    static QRectF mainWindowFrame();
};

// Moves a window so that its bottom-left corner is at `origin` (bottom-left screen terms).
void qx_setWindowOrigin(QWidget *window, const QPointF &origin);
