#include "QXBootWindow.h"

#include "diagnostics/patch/QXPatchDemo.h"
#include "platform/settings.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSet>
#include <QStatusBar>
#include <QVBoxLayout>

QXBootWindow::QXBootWindow(const QXLaunchOptions &options, QWidget *parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("QuarnTrade"));
    setObjectName(QStringLiteral("com.iquarn.mainWindow"));
    resize(1200, 760);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *title = new QLabel(QStringLiteral("QuarnTrade"), central);
    QFont font = title->font();
    font.setPixelSize(40);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    // The version line answers through the patch engine's demonstration hook point, so a hot
    // patch that replaces it shows here as soon as it is applied.
    auto *greeting = new QLabel(QXPatchDemo::shared().greeting(), central);
    greeting->setObjectName(QStringLiteral("com.iquarn.bootWindow.greeting"));
    QFont greetingFont = greeting->font();
    greetingFont.setPixelSize(14);
    greeting->setFont(greetingFont);
    greeting->setAlignment(Qt::AlignCenter);
    connect(&QXPatchDemo::shared(), &QXPatchDemo::greetingMayHaveChanged, greeting,
            [greeting] { greeting->setText(QXPatchDemo::shared().greeting()); });
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(greeting);
    layout->addStretch(1);
    setCentralWidget(central);

    // Colours come from the current theme and follow every later switch: the window's
    // background (C001) behind the title's text colour (C101), and the status line on the
    // panel colour (C004) in the secondary text colour (C103).
    setApp_backgroundColor(this, QXPalette::C001());
    setApp_backgroundColor(central, QXPalette::C001());
    setApp_textColor(title, QXPalette::C101());
    setApp_textColor(greeting, QXPalette::C103());
    setApp_backgroundColor(statusBar(), QXPalette::C004());
    setApp_textColor(statusBar(), QXPalette::C103());

    m_hostSummary = describeHostTable(options.hostTablePath);
    statusBar()->showMessage(m_hostSummary);
}

QString QXBootWindow::describeHostTable(const QString &path) const {
    if (path.isEmpty()) return tr("No service host table configured");
    QJsonObject table;
    QString error;
    if (!qx::Settings::readObjectFile(path, &table, &error)) return tr("Host table unusable: %1").arg(error);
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
    if (sets == 0) return tr("Host table %1 holds no location set for this application").arg(path);
    return tr("Host table: %1 services in %2 location sets").arg(services.size()).arg(sets);
}
