#include "diagnostics/patch/QXPatchDemo.h"

#include "diagnostics/patch/TTFacadeRegistry.h"
#include "diagnostics/patch/TTHookRegistry.h"
#include "platform/dispatch.h"

#include <QCoreApplication>

QXPatchDemo &QXPatchDemo::shared() {
    static QXPatchDemo *instance = new QXPatchDemo();
    return *instance;
}

QXPatchDemoClass &QXPatchDemoClass::instance() {
    static QXPatchDemoClass *instance = new QXPatchDemoClass();
    return *instance;
}

QString QXPatchDemo::greeting() const {
    return TTHook::call<QString>(this, "greeting", [this] { return defaultGreeting(); });
}

QString QXPatchDemo::defaultGreeting() const {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("QuarnTrade") : QStringLiteral("QuarnTrade %1").arg(version);
}

void QXPatchDemo::registerFacade() {
    TTFacadeRegistry::registerFacade(QXPatchDemo::staticMetaObject, &QXPatchDemoClass::instance());
    TTHookRegistry::declareHookPoint(QStringLiteral("QXPatchDemo"), QStringLiteral("greeting"), false);
    TTHookRegistry::addChangeObserver(
        [] { qx::dispatch::runOnMain([] { emit QXPatchDemo::shared().greetingMayHaveChanged(); }); });
}
