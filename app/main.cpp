#include "QXBootWindow.h"

#include "core/QXCoreInstall.h"
#include "core/persistence/QXFileManager.h"
#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPreference.h"
#include "core/utilities/QXUtilitiesInit.h"
#include "data/QXDataInstall.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXServerTimeEngineSource.h"
#include "data/loop/QXTimeManager.h"
#include "net/QXNetInstall.h"
#include "net/http/QXDomains.h"
#include "platform/power_events_system.h"
#include "platform/settings.h"
#include "ui/QXUiInstall.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuarnTrade"));
    QApplication::setOrganizationName(QStringLiteral("Quarnhold"));
    QApplication::setApplicationVersion(QStringLiteral(QT_STRINGIFY(QX_APP_VERSION)));
    // After the names (the user-defaults path depends on them), before any text is shown.
    utilitiesInit();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Each area wires the hooks and registries it provides, in layer order.
    installCoreHooks();
    installNetHooks();
    installDataHooks();
    installUiHooks();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("QuarnTrade desktop trading terminal"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption hostsOption(QStringLiteral("hosts"),
                                         QStringLiteral("Service host table (JSON) to start from."),
                                         QStringLiteral("file"));
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
                                            QStringLiteral("Settings file overlaying the built-in defaults."),
                                            QStringLiteral("file"));
    parser.addOption(hostsOption);
    parser.addOption(settingsOption);
    parser.process(app);

    QXLaunchOptions options;
    options.settingsPath = parser.value(settingsOption);
    if (options.settingsPath.isEmpty()) {
        const QString userSettings =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.json");
        if (QFileInfo::exists(userSettings)) options.settingsPath = userSettings;
    }
    if (!options.settingsPath.isEmpty()) {
        QString error;
        if (!qx::Settings::shared().loadOverlay(options.settingsPath, &error)) {
            std::fprintf(stderr, "quarntrade: %s\n", qPrintable(error));
            return 2;
        }
    }
    // The grouped stores live in the "User" folder; at quit the signed-in user's store and
    // then the default store are written back, and the writes end before the process does.
    QXPersistence::setupDefaultPersistencePath(QXFileManager::userPath());
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        QXPersistence::sharedPersistence().synchronize();
        QXPersistence::defaultPersistence().synchronize();
        QXPersistence::waitForPendingWrites();
    });
    QXPreference::shared(); // the number formatter takes the grouping preference from the start

    options.hostTablePath = parser.value(hostsOption);
    if (options.hostTablePath.isEmpty())
        options.hostTablePath = qx::Settings::shared().string(QStringLiteral("network.hostTableFile"));
    // Host selection starts from the built-in table and fetches the live one in the background.
    QXDomains::Options domainOptions;
    domainOptions.builtInTablePath = options.hostTablePath;
    QXDomains::setShared(QXDomains::create(domainOptions));

    // Screens sleeping and waking pause the polling and the server-time tick.
    qx::startSystemPowerEvents();
    // The server-time clock, then the application core (network watch, poll frequencies),
    // before any window asks for data.
    QXTimeManager::shared().setServerTimeSource(std::make_shared<QXServerTimeEngineSource>());
    QXTimeManager::shared().initlization();
    QXApplication::sharedApplication();

    QXBootWindow window(options);
    window.show();
    std::fprintf(stdout, "quarntrade: window shown (%s)\n", qPrintable(window.hostTableSummary()));
    std::fflush(stdout);
    return app.exec();
}
