#include "terminal/app/shell/QXMainWindowController.h"

#include "platform/log.h"
#include "ui/views/QXViewController.h"

#include <mutex>

namespace {

QXMainWindow *mainWindowControllerMakeWindow() {
    qx::log::info([] { return QStringLiteral("[WindowLifecycle] QXMainWindowController init called"); });
    return new QXMainWindow;
}

} // namespace

QXMainWindowController::QXMainWindowController(QObject *parent)
    : QXWindowController(mainWindowControllerMakeWindow(), parent) {
    if (!window()) return;
    qx::log::info([this] {
        return QString::asprintf("[WindowLifecycle] QXMainWindowController init success, self: %p, window: %p",
                                 static_cast<const void *>(this), static_cast<const void *>(window()));
    });
}

QXMainWindow *QXMainWindowController::mainWindow() const {
    return qobject_cast<QXMainWindow *>(window());
}

void QXMainWindowController::setContentViewController(QXViewController *controller) {
    if (QXMainWindow *main = mainWindow()) main->setContentViewController(controller);
}

QXMainWindowController *qx_mainWindowController() {
    // Made once; never released, like its window.
    static std::once_flag once;
    static QXMainWindowController *controller = nullptr;
    std::call_once(once, [] { controller = new QXMainWindowController; });
    return controller;
}
