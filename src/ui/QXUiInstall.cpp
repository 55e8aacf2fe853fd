#include "ui/QXUiInstall.h"

#include "core/utilities/QXObjectHelper.h"
#include "core/utilities/QXRestartApplication.h"
#include "core/utilities/QXTools.h"
#include "net/http/QXHTTPProviders.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void installUiHooks() {
    QXHTTPProviders::mainScreenSize().set([] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize();
    });

    // A restart hides the windows before the new instance starts.
    QXRestartApplication::hideApplicationHook().set([] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible()) window->hide();
    });
    // Windows are found by the identifier kept with them.
    QXTools::raiseWindowHook().set([](const QString &identifier) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || QXObjectHelper::objectIdentifier(window) != identifier) continue;
            window->raise();
            window->activateWindow();
            return true;
        }
        return false;
    });
}
