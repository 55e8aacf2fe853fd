// The controller of the main window: it makes the one QXMainWindow and keeps it for the life of
// the process, logging "[WindowLifecycle] QXMainWindowController init called" before and
// "[WindowLifecycle] QXMainWindowController init success, self: %p, window: %p" after making it
// (at info level). The frame sets the main view as the window's content through
// setContentViewController.
//
// qx_mainWindowController() is the application's one controller, made on the first call
// (main thread).
#pragma once

#include "terminal/app/shell/QXMainWindow.h"
#include "ui/views/QXWindowController.h"

class QXViewController;

class QXMainWindowController : public QXWindowController {
    Q_OBJECT
public:
    explicit QXMainWindowController(QObject *parent = nullptr);

    QXMainWindow *mainWindow() const;
    // The main view: shown as the main window's content (the window keeps a controller that has
    // no owner).
    void setContentViewController(QXViewController *controller);
};

QXMainWindowController *qx_mainWindowController();
