#include "diagnostics/QXDiagnosticsInstall.h"

#include "core/utilities/QXTools.h"
#include "data/loop/QXUserCore.h"
#include "diagnostics/analytics/QXTracking.h"
#include "diagnostics/logging/QXLoganManager.h"
#include "diagnostics/rating/QXRateViewController.h"
#include "diagnostics/updates/QXSparkleManger.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXNetworkMetrics.h"
#include "net/services/QXMntReportEngine.h"

void installDiagnosticsHooks() {
    QXTools::forbidRatePromptHook().set([] { QXRateViewController::setShouldShowRate(false); });
    QXTools::tryUpdateAndRelaunchHook().set([](const std::function<void(bool)> &response) {
        QXSparkleManger::shared().tryUpdateAndRelauchWithResponse(response);
    });
    // Analytics: the host selection starts it, the user core reports the login at sign-in
    // completion, and the core's behaviour events go through the facade.
    QXHTTPProviders::startTracking().set([] { QXTracking::startTracking(); });
    QXTools::trackingBehaviorHook().set([](const QString &model, const QString &type, const QString &name) {
        QXTracking::trackingBehaviorWithModel(model, type, name);
    });
    QXUserCoreSteps::setStep(QXUserCoreSteps::trackingLogin,
                             [](QXUserCore &) { QXTracking::trackingLogin(); });
    // The request metrics' compressed batches go to the monitoring report service.
    QXNetworkMetrics::statisticsUploadHook().set(
        [](const QByteArray &gzippedLines, QXNetworkMetrics::Completion completion) {
            QXMntReportEngine::uploadStatistics(gzippedLines)
                ->execute([completion](const qx::Value &answer, const std::optional<qx::Error> &error) {
                    if (completion) completion(answer, error);
                });
        });
    // The log collection starts once the user's push topics are subscribed.
    QXUserCoreSteps::setStep(QXUserCoreSteps::loganSetup, [](QXUserCore &) { QXLoganManager::shared()->setup(); });
}
