// The base window controller: it owns one QXWindow made from a content rectangle, a view or a
// view controller, whatever the controller's own class (so every window gets the base window's
// title bar, C001 background, centring, Escape and theme behaviour).
#pragma once

#include "ui/views/QXWindow.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QXViewController;

class QXWindowController : public QObject {
    Q_OBJECT
public:
    // A window whose content area has the rectangle's size.
    QXWindowController(const QRect &contentRect, unsigned styleMask, QObject *parent = nullptr);
    // The view (or none: a content area of zero size) becomes the content view; the content
    // size is the view's size.
    QXWindowController(QWidget *view, unsigned styleMask, QObject *parent = nullptr);
    // The same from the controller's view, with the controller as the content view controller.
    QXWindowController(QXViewController *viewController, unsigned styleMask, QObject *parent = nullptr);
    // Takes over a window made elsewhere (a QXXWindow, say).
    explicit QXWindowController(QXWindow *window, QObject *parent = nullptr);
    // Releasing the controller releases its window (unless it already closed and went).
    ~QXWindowController() override;

    QXWindow *window() const { return m_window; }
    QWidget *contentView() const { return m_window ? m_window->contentView() : nullptr; }
    QXViewController *contentViewController() const {
        return m_window ? m_window->contentViewController() : nullptr;
    }

    // Shows the window and brings it to the front.
    void showWindow();
    void close();

private:
    QPointer<QXWindow> m_window;
};
