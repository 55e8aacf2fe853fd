#include "core/persistence/QXFileManager.h"
#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPreference.h"
#include "core/utilities/QXUtilitiesInit.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXServerTimeEngineSource.h"
#include "data/loop/QXTimeManager.h"
#include "diagnostics/crash/QXBacktraceLogger.h"
#include "diagnostics/crash/QXSystemGuard.h"
#include "diagnostics/logging/QXLogger.h"
#include "diagnostics/patch/QXHotfixManager.h"
#include "diagnostics/patch/QXPatchDemo.h"
#include "net/http/QXDomains.h"
#include "platform/log.h"
#include "platform/power_events_system.h"
#include "platform/settings.h"
#include "terminal/QXTerminalInstall.h"
#include "terminal/app/shell/QXMainViewController.h"
#include "terminal/app/shell/QXMainWindowController.h"
#include "ui/QXUiInstall.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QSet>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStyleFactory>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGTERM (a desktop logout, kill, Ctrl-C of scripts/run) and SIGINT quit through the event
// loop like a quit from the menu, so the quit-time work runs. The handler only writes the
// signal's number into a socket pair; the main thread reads it.
int g_quitSignalFds[2] = {-1, -1};

void onQuitSignal(int signo) {
    const int saved = errno;
    const char byte = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t written = ::write(g_quitSignalFds[1], &byte, 1);
    errno = saved;
}

void quitOnTerminationSignals(QCoreApplication &app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_quitSignalFds) != 0) return;
    auto *notifier = new QSocketNotifier(g_quitSignalFds[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        static int received = 0;
        char byte = 0;
        while (::read(g_quitSignalFds[0], &byte, 1) > 0) {
            qx::log::info("Received signal %1, quitting", int(byte));
            // The first asks the windows to close as a quit does; a second one ends the loop
            // even when a window refused.
            if (++received == 1)
                QCoreApplication::quit();
            else
                QCoreApplication::exit(0);
        }
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

struct QXLaunchOptions {
    QString hostTablePath;
    QString settingsPath;
};

// What the built-in host table offers this application, in one line.
QString describeHostTable(const QString &path) {
    if (path.isEmpty()) return QStringLiteral("No service host table configured");
    QJsonObject table;
    QString error;
    if (!qx::Settings::readObjectFile(path, &table, &error))
        return QStringLiteral("Host table unusable: %1").arg(error);
    int sets = 0;
    QSet<QString> services;
    const QJsonArray items =
        table.value(QStringLiteral("data")).toObject().value(QStringLiteral("items")).toArray();
    for (const QJsonValue &set : items) {
        if (set.toObject().value(QStringLiteral("appName")).toString() != QStringLiteral("quarntrade"))
            continue;
        ++sets;
        for (const QJsonValue &entry : set.toObject().value(QStringLiteral("items")).toArray())
            services.insert(entry.toObject().value(QStringLiteral("businessName")).toString());
    }
    if (sets == 0) return QStringLiteral("Host table %1 holds no location set for this application").arg(path);
    return QStringLiteral("Host table: %1 services in %2 location sets").arg(services.size()).arg(sets);
}

// The main window's first frame: the main screen's free area up to 1440 x 900 (never under the
// window's minimum), centred on it.
QRect firstMainWindowFrame(const QWidget *window) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
    const QSize size = QSize(std::min(available.width(), 1440), std::min(available.height(), 900))
                           .expandedTo(window->minimumSize());
    QRect frame(QPoint(), size);
    frame.moveCenter(available.center());
    return frame;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    quitOnTerminationSignals(app);
    QApplication::setApplicationName(QStringLiteral("QuarnTrade"));
    QApplication::setOrganizationName(QStringLiteral("Quarnhold"));
    QApplication::setApplicationVersion(QStringLiteral(QT_STRINGIFY(QX_APP_VERSION)));
    // The rolling file log (the "Logs" folder of the user's caches; the names above place it)
    // and the system log, before anything is logged.
    QXLogger::shared().setupLogger();
    // Fatal signals and uncaught exceptions leave a crash report from here on; the guards
    // have nothing to install on this platform.
    QXBacktraceLogger::shared().installReporter();
    QXSystemGuard::install();
    qx::log::info("%1 %2 launched (pid %3)", QApplication::applicationName(), QApplication::applicationVersion(),
                  qint64(::getpid()));
    // After the names (the user-defaults path depends on them), before any text is shown.
    utilitiesInit();
    // Fusion, with our hints (tool tips after 50 ms).
    QApplication::setStyle(new QXViewStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    // Each area wires the hooks and registries it provides, in layer order.
    installApplicationHooks();
    // The stored theme (dark on a first launch) before any window is made.
    initializeAppearance();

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
    // Reports of an earlier crash go to the exception-log service now that its host is known.
    QXBacktraceLogger::shared().inspectLastCrash();

    // Screens sleeping and waking pause the polling and the server-time tick.
    qx::startSystemPowerEvents();
    // The server-time clock, then the application core (network watch, poll frequencies),
    // before any window asks for data.
    QXTimeManager::shared().setServerTimeSource(std::make_shared<QXServerTimeEngineSource>());
    QXTimeManager::shared().initlization();
    QXApplication::sharedApplication();
    // Script patches: the first hot check now, then hourly (the secrets and key from the settings).
    QXHotfixManager::shared()->setup();

    // Until the sign-in windows come, the main window opens at once. Its title is the version
    // line of the patch engine's demonstration hook point (a hot patch that replaces it shows
    // there as soon as it is applied); the host table's summary is the status bar's tool tip.
    auto *mainView = new QXMainViewController();
    QXMainWindowController *windowController = qx_mainWindowController();
    windowController->setContentViewController(mainView);
    QXMainWindow *window = windowController->mainWindow();
    window->setWindowTitle(QXPatchDemo::shared().greeting());
    QObject::connect(&QXPatchDemo::shared(), &QXPatchDemo::greetingMayHaveChanged, window,
                     [window] { window->setWindowTitle(QXPatchDemo::shared().greeting()); });
    const QString hostSummary = describeHostTable(options.hostTablePath);
    if (QXViewController *statusBar = mainView->panelStatusViewController(); statusBar && statusBar->view())
        statusBar->view()->setToolTip(hostSummary);
    qx::log::info("%1", hostSummary);
    window->setGeometry(firstMainWindowFrame(window));
    window->show();
    std::fprintf(stdout, "quarntrade: window shown (%s)\n", qPrintable(hostSummary));
    std::fflush(stdout);
    const int status = app.exec();
    qx::log::info("%1 quit (status %2)", QApplication::applicationName(), status);
    qx::log::flush(); // the last lines are in the file before the process ends
    return status;
}
