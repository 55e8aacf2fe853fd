#include "terminal/account/analysis/QXAccountAnalyticWork.h"

#include "data/accounts/QXAccountContext.h"
#include "net/services/QXOminibusTradeEngineAnalytics.h"
#include "net/services/QXVirtualTradeEngine.h"

void QXBSAccountAnalyticWork::fetchAnalyticAssetWith(const std::shared_ptr<QXAnalyticAssetRequest> &request,
                                                     const std::shared_ptr<QXAccountContext> &) {
    if (!request) return;
    bool numeric = false;
    const qint64 accountID = m_basicInfo->accountID.toLongLong(&numeric);
    const bool custom = !request->since.isEmpty() && !request->to.isEmpty();
    const auto built = QXOminibusTradeEngineAnalytics::fetchAnalyticAssetV2(
        custom ? QXAssetsAnalyticPeriod::CUSTOM : QXAssetsAnalyticPeriod::ONE_MONTH, request->since,
        request->to, request->currency, QString(), numeric ? std::optional<qint64>(accountID) : std::nullopt,
        request->segment,
        m_basicInfo->isVirtual ? &QXVirtualTradeEngine::make : &QXOminibusTradeEngine::make);
    if (!built) {
        QXAccountFeatureRequest::answer(
            request, {},
            qx::Error{QStringLiteral("QXBSAccountAnalyticWork"),
                      -1,
                      built.error ? built.error->description() : QStringLiteral("no analytics request"),
                      {}});
        return;
    }
    std::weak_ptr<QXAnalyticAssetRequest> weak = request;
    built.engine->execute([weak](const qx::Value &answer, const std::optional<qx::Error> &error) {
        if (const auto request = weak.lock()) QXAccountFeatureRequest::answer(request, answer, error);
    });
}

void QXBSAccountAnalyticWork::fetchAnalyticAssetOf(const QXAccountContexts &contexts) {
    for (const auto &context : contexts)
        if (context)
            for (const auto &request : context->analyticAssetRequests.allObjects())
                fetchAnalyticAssetWith(request, context);
}
