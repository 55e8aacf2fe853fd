#include "terminal/orders/history/QXTradeHistoryWork.h"

#include "data/accounts/QXAccountContext.h"
#include "net/services/QXOminibusTradeEngineAnalytics.h"
#include "net/services/QXVirtualTradeEngine.h"

void QXTradeHistoryWork::fetchTradeHistoryWith(const std::shared_ptr<QXTradeHistoryRequest> &request,
                                               const std::shared_ptr<QXAccountContext> &) {
    if (!request) return;
    bool numeric = false;
    const qint64 accountID = m_basicInfo->accountID.toLongLong(&numeric);
    const auto built = QXOminibusTradeEngineAnalytics::fetchTradeHistoryList(
        request->costAlgorithm, numeric ? std::optional<qint64>(accountID) : std::nullopt, request->segment,
        m_basicInfo->isVirtual ? &QXVirtualTradeEngine::make : &QXOminibusTradeEngine::make);
    if (!built) {
        QXAccountFeatureRequest::answer(
            request, {},
            qx::Error{QStringLiteral("QXTradeHistoryWork"),
                      -1,
                      built.error ? built.error->description() : QStringLiteral("no trade history request"),
                      {}});
        return;
    }
    std::weak_ptr<QXTradeHistoryRequest> weak = request;
    built.engine->execute([weak](const qx::Value &answer, const std::optional<qx::Error> &error) {
        if (const auto request = weak.lock()) QXAccountFeatureRequest::answer(request, answer, error);
    });
}

void QXTradeHistoryWork::fetchAnalyticTradeHistoryOf(const QXAccountContexts &contexts) {
    for (const auto &context : contexts)
        if (context)
            for (const auto &request : context->tradeHistoryRequests.allObjects())
                fetchTradeHistoryWith(request, context);
}
