#include "diagnostics/QXDiagnosticsInstall.h"

#include "core/utilities/QXTools.h"
#include "diagnostics/rating/QXRateViewController.h"
#include "diagnostics/updates/QXSparkleManger.h"

void installDiagnosticsHooks() {
    QXTools::forbidRatePromptHook().set([] { QXRateViewController::setShouldShowRate(false); });
    QXTools::tryUpdateAndRelaunchHook().set([](const std::function<void(bool)> &response) {
        QXSparkleManger::shared().tryUpdateAndRelauchWithResponse(response);
    });
}
