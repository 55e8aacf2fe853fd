#include "ui/views/QXWindowController.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXViewController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

QXWindowController::QXWindowController(const QRect &contentRect, Qt::WindowFlags styleMask, QObject *parent)
    : QObject(parent) {
    makeWindow(contentRect.size(), styleMask, nullptr);
}

QXWindowController::QXWindowController(QWidget *view, Qt::WindowFlags styleMask, QObject *parent)
    : QObject(parent) {
    makeWindow(view ? view->size() : QSize(), styleMask, view);
}

QXWindowController::QXWindowController(QXViewController *viewController, Qt::WindowFlags styleMask,
                                       QObject *parent)
    : QObject(parent)
    , m_contentViewController(viewController) {
    QWidget *view = viewController ? viewController->view() : nullptr;
    makeWindow(view ? view->size() : QSize(), styleMask, view);
}

QXWindowController::~QXWindowController() {
    // The content view belongs to the window now; a controller keeps its own pointer only.
    delete m_window.data();
}

void QXWindowController::makeWindow(const QSize &contentSize, Qt::WindowFlags styleMask, QWidget *content) {
    auto *window = new QWidget(nullptr, Qt::Window | styleMask);
    setApp_backgroundColor(window, QXPalette::C001());
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content) {
        layout->addWidget(content);
        m_contentView = content;
    }
    window->resize(contentSize);
    m_window = window;
}

void QXWindowController::showWindow() {
    if (!m_window) return;
    if (!m_placed) {
        m_placed = true;
        QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame(QPoint(), m_window->size());
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QXWindowController::close() {
    if (m_window) m_window->close();
}
