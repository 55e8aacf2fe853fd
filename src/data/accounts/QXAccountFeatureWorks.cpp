#include "data/accounts/QXAccountFeatureWorks.h"

#include <mutex>

namespace {

std::mutex g_featureWorksMutex;
QXAccountFeatureWorks::Factories g_featureWorks;

} // namespace

void QXAccountFeatureRequest::answer(const std::shared_ptr<QXAccountFeatureRequest> &request,
                                     const qx::Value &data, const std::optional<qx::Error> &error) {
    if (!request) return;
    if (auto target = request->responder()) target->accountFeatureRequest(request, data, error);
}

namespace QXAccountFeatureWorks {

void registerAnalyticWork(AnalyticFactory factory) {
    std::lock_guard lock(g_featureWorksMutex);
    g_featureWorks.analytic = std::move(factory);
}

void registerTradeHistoryWork(TradeHistoryFactory factory) {
    std::lock_guard lock(g_featureWorksMutex);
    g_featureWorks.tradeHistory = std::move(factory);
}

void registerAllocationAssetWork(AllocationAssetFactory factory) {
    std::lock_guard lock(g_featureWorksMutex);
    g_featureWorks.allocationAsset = std::move(factory);
}

void registerAllocationSubOrdersWork(AllocationSubOrdersFactory factory) {
    std::lock_guard lock(g_featureWorksMutex);
    g_featureWorks.allocationSubOrders = std::move(factory);
}

void registerAllocationSubPositionsWork(AllocationSubPositionsFactory factory) {
    std::lock_guard lock(g_featureWorksMutex);
    g_featureWorks.allocationSubPositions = std::move(factory);
}

Factories factories() {
    std::lock_guard lock(g_featureWorksMutex);
    return g_featureWorks;
}

void reset() {
    std::lock_guard lock(g_featureWorksMutex);
    g_featureWorks = {};
}

qx::Error unservedError(const QString &what) {
    return qx::Error{QStringLiteral("QXAccountCore"),
                     -1,
                     QStringLiteral("%1 is not available for this account").arg(what),
                     {}};
}

} // namespace QXAccountFeatureWorks
