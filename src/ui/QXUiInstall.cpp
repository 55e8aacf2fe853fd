#include "ui/QXUiInstall.h"

#include "net/http/QXHTTPProviders.h"

#include <QGuiApplication>
#include <QScreen>

void installUiHooks() {
    QXHTTPProviders::mainScreenSize().set([] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize();
    });
}
