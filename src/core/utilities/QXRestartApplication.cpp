#include "core/utilities/QXRestartApplication.h"

#include "platform/log.h"

#include <QCoreApplication>
#include <QProcess>

QXHook<void()> &QXRestartApplication::hideApplicationHook() {
    static QXHook<void()> hook([] {});
    return hook;
}

QXHook<bool(const QString &, const QStringList &)> &QXRestartApplication::launchHook() {
    static QXHook<bool(const QString &, const QStringList &)> hook(
        [](const QString &program, const QStringList &arguments) {
            return QProcess::startDetached(program, arguments);
        });
    return hook;
}

QXHook<void()> &QXRestartApplication::terminateHook() {
    static QXHook<void()> hook([] {
        // Queued, so a caller in the middle of an event finishes it before the loop ends.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    return hook;
}

void QXRestartApplication::restartApplication() {
    hideApplicationHook()();
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!launchHook()(program, arguments)) qx::log::warning("Restart: could not start %1", program);
    qx::log::info("Restart: quitting this instance");
    terminateHook()();
}
