#include "ui/QXUiInstall.h"

#include "core/utilities/QXObjectHelper.h"
#include "core/utilities/QXRestartApplication.h"
#include "core/utilities/QXTools.h"
#include "net/http/QXHTTPProviders.h"
#include "platform/dispatch.h"
#include "ui/utilities/QXSoundPlayer.h"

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
    // The trade sounds, on the main thread whoever asks.
    QXTools::soundHook().set([](const QString &name, bool play) {
        qx::dispatch::runOnMain([name, play] {
            if (play)
                QXSoundPlayer::shared().play(name);
            else
                QXSoundPlayer::shared().stop(name);
        });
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
