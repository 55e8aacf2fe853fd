// Ends the running terminal and starts a new instance of it.
#pragma once

#include "core/utilities/QXHook.h"

#include <QString>
#include <QStringList>

class QXRestartApplication {
public:
    // Hides the windows, starts a new instance of this executable with the same arguments
    // (a failure to start it is logged and otherwise ignored) and asks the application to
    // quit, so the quit-time work (stores written, log closed) runs. Main thread.
    static void restartApplication();

    // Hides every window; the interface area installs it. Until then nothing is hidden.
    static QXHook<void()> &hideApplicationHook();
    // Starts the new instance detached; true when it started. The fallback starts the
    // program with QProcess; tests replace it.
    static QXHook<bool(const QString &program, const QStringList &arguments)> &launchHook();
    // Asks the application to quit; the fallback quits the event loop. Tests replace it.
    static QXHook<void()> &terminateHook();
};
