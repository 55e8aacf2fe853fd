#include "ui/views/QXWindowController.h"

#include "ui/views/QXViewController.h"

QXWindowController::QXWindowController(const QRect &contentRect, unsigned styleMask, QObject *parent)
    : QObject(parent)
    , m_window(new QXWindow(contentRect, styleMask)) {}

QXWindowController::QXWindowController(QWidget *view, unsigned styleMask, QObject *parent)
    : QObject(parent)
    , m_window(new QXWindow(view, styleMask)) {}

QXWindowController::QXWindowController(QXViewController *viewController, unsigned styleMask, QObject *parent)
    : QObject(parent)
    , m_window(new QXWindow(viewController, styleMask)) {}

QXWindowController::QXWindowController(QXWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window) {}

QXWindowController::~QXWindowController() {
    delete m_window.data();
}

void QXWindowController::showWindow() {
    if (!m_window) return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QXWindowController::close() {
    if (m_window) m_window->close();
}
