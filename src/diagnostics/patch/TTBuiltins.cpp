#include "diagnostics/patch/TTBuiltins.h"

#include "diagnostics/patch/QXPatchBox.h"
#include "diagnostics/patch/QXPatchDemo.h"
#include "diagnostics/patch/QXPatchGCD.h"
#include "diagnostics/patch/TTBlockModel.h"
#include "diagnostics/patch/TTFacadeRegistry.h"
#include "diagnostics/patch/TTParser.h"
#include "diagnostics/patch/TTTypes.h"
#include "diagnostics/patch/TTURLSession.h"

TTParser &TTParser::shared() {
    static TTParser *instance = new TTParser();
    return *instance;
}

void registerPatchBuiltinFacades() {
    qRegisterMetaType<TTBlock>();
    qRegisterMetaType<TTSelector>();
    qRegisterMetaType<TTClassName>();
    qRegisterMetaType<TTObjectRef>();
    TTFacadeRegistry::registerFacade(QXPatchBox::staticMetaObject);
    TTFacadeRegistry::registerClassObject(QStringLiteral("QXPatchGCD"), &QXPatchGCD::shared());
    TTFacadeRegistry::registerClassObject(QStringLiteral("TTParser"), &TTParser::shared());
    TTFacadeRegistry::registerFacade(TTURLSession::staticMetaObject, &TTURLSessionClass::instance());
    TTFacadeRegistry::registerFacade(TTURLSessionTask::staticMetaObject);
    QXPatchDemo::registerFacade();
}
