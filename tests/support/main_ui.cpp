// Test main for widget suites: the offscreen platform with one fixed 1280×800 screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Widget suites link the interface area and all below it: they run with every hook the program
// installs up to there, in layer order (the interface area's read the fixed offscreen screen).
#include "core/QXCoreInstall.h"
#include "data/QXDataInstall.h"
#include "diagnostics/QXDiagnosticsInstall.h"
#include "net/QXNetInstall.h"
#include "ui/QXUiInstall.h"

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);

    QTemporaryDir configDir;
    const QString configPath = configDir.filePath(QStringLiteral("offscreen.json"));
    QFile config(configPath);
    if (config.open(QIODevice::WriteOnly)) {
        config.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,
  "screens": [{"name": "QXTestScreen", "x": 0, "y": 0, "width": 1280, "height": 800,
               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(configPath));

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    installCoreHooks();
    installNetHooks();
    installDataHooks();
    installDiagnosticsHooks();
    installUiHooks();
    return RUN_ALL_TESTS();
}
