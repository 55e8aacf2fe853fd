#include "terminal/account/allocation_lists/QXAllocationWorks.h"

#include "net/services/QXOminibusTradeEngine.h"

#include <algorithm>

namespace {

// Adds the request once and drops the released ones.
template <class R>
void fileAllocationRequest(std::vector<std::weak_ptr<R>> &list, const std::shared_ptr<R> &request) {
    std::erase_if(list, [](const std::weak_ptr<R> &w) { return w.expired(); });
    for (const auto &w : list)
        if (w.lock() == request) return;
    list.push_back(request);
}

template <class R>
void unfileAllocationRequest(std::vector<std::weak_ptr<R>> &list, const std::shared_ptr<R> &request) {
    std::erase_if(list, [&](const std::weak_ptr<R> &w) { return w.expired() || w.lock() == request; });
}

template <class R>
std::vector<std::shared_ptr<R>> liveAllocationRequests(std::vector<std::weak_ptr<R>> &list) {
    std::vector<std::shared_ptr<R>> out;
    std::erase_if(list, [](const std::weak_ptr<R> &w) { return w.expired(); });
    for (const auto &w : list)
        if (auto r = w.lock()) out.push_back(std::move(r));
    return out;
}

bool allocationStatusMatches(const QString &status, qint64 type) {
    switch (type) {
    case 1:
        return status == QLatin1String("New");
    case 2:
        return status != QLatin1String("New") && status != QLatin1String("Filled");
    case 3:
        return status == QLatin1String("Filled");
    default:
        return true;
    }
}

} // namespace

// ---- allocation assets -------------------------------------------------------------------------

QString QXAllocationAssetWork::keyOf(const QXAllocationAssetRequest &request) {
    return request.groupIds.join(QLatin1Char(',')) + QLatin1Char('|') + request.currency;
}

void QXAllocationAssetWork::fetchAssetsWithIsLoop(bool) {
    for (const auto &request : liveAllocationRequests(m_requests))
        send(request);
}

void QXAllocationAssetWork::fetchAssetWith(const std::shared_ptr<QXAllocationAssetRequest> &request) {
    if (!request) return;
    fileAllocationRequest(m_requests, request);
    send(request);
}

void QXAllocationAssetWork::send(const std::shared_ptr<QXAllocationAssetRequest> &request) {
    std::weak_ptr<QXAllocationAssetWork> weakSelf = weak_from_this();
    std::weak_ptr<QXAllocationAssetRequest> weak = request;
    const QString key = keyOf(*request);
    QXOminibusTradeEngine::fetchAllocationGroupAssetsWith(request->groupIds, request->currency)
        ->execute([weakSelf, weak, key](const qx::Value &answer, const std::optional<qx::Error> &error) {
            const auto self = weakSelf.lock();
            if (self && !error) self->m_cache.insert(key, answer);
            if (const auto request = weak.lock()) QXAccountFeatureRequest::answer(request, answer, error);
        });
}

std::optional<qx::Value>
QXAllocationAssetWork::getCacheAssetWith(const std::shared_ptr<QXAllocationAssetRequest> &request) {
    if (!request) return std::nullopt;
    const auto it = m_cache.constFind(keyOf(*request));
    return it == m_cache.constEnd() ? std::nullopt : std::optional<qx::Value>(*it);
}

void QXAllocationAssetWork::remove(const std::shared_ptr<QXAllocationAssetRequest> &request) {
    unfileAllocationRequest(m_requests, request);
}

// ---- allocation sub-orders ---------------------------------------------------------------------

void QXAllocationSubOrdersWork::loopAction() {
    for (const auto &request : liveAllocationRequests(m_requests))
        fetchSubOrdersOf(
            request->allocationOrderID,
            [weak = std::weak_ptr(request)](const qx::Value &subOrders, const std::optional<qx::Error> &e) {
                if (const auto request = weak.lock()) QXAccountFeatureRequest::answer(request, subOrders, e);
            });
}

void QXAllocationSubOrdersWork::fetch(const std::shared_ptr<QXAllocationSubOrdersRequest> &request) {
    if (!request) return;
    fileAllocationRequest(m_requests, request);
    fetchSubOrdersOf(
        request->allocationOrderID,
        [weak = std::weak_ptr(request)](const qx::Value &subOrders, const std::optional<qx::Error> &e) {
            if (const auto request = weak.lock()) QXAccountFeatureRequest::answer(request, subOrders, e);
        });
}

void QXAllocationSubOrdersWork::workInitialize() {
    m_throttle = Throttle::create(shared_from_this());
}

void QXAllocationSubOrdersWork::performExecutionOfThrottle(Throttle &throttle) {
    for (const auto &request : throttle.takeRequests()) fetch(request);
}

void QXAllocationSubOrdersWork::remove(const std::shared_ptr<QXAllocationSubOrdersRequest> &request) {
    unfileAllocationRequest(m_requests, request);
}

std::optional<qx::Value>
QXAllocationSubOrdersWork::subOrdersWithAllocationOrderID(const QString &allocationOrderID,
                                                          qint64 orderStatusType) {
    const auto it = m_subOrders.constFind(allocationOrderID);
    if (it == m_subOrders.constEnd()) return std::nullopt;
    QVariantList kept;
    for (const QVariant &order : it->toList())
        if (allocationStatusMatches(order.toMap().value(QStringLiteral("status")).toString(),
                                    orderStatusType))
            kept.append(order);
    return qx::Value(kept);
}

void QXAllocationSubOrdersWork::fetchSubOrdersOf(const QString &allocationOrderID, Completion completion) {
    std::weak_ptr<QXAllocationSubOrdersWork> weakSelf = weak_from_this();
    QXOminibusTradeEngine::fetchAllocationSubOrdersOfSuperOrder(allocationOrderID)
        ->execute([weakSelf, allocationOrderID, completion = std::move(completion)](
                      const qx::Value &answer, const std::optional<qx::Error> &error) {
            std::optional<qx::Error> failure = error;
            const qx::Value subOrders = answer.toMap().value(QStringLiteral("subOrders"));
            if (!failure && subOrders.typeId() != QMetaType::QVariantList)
                failure = qx::Error{QStringLiteral("QXAllocationSubOrdersWork"),
                                    -1,
                                    QStringLiteral("the allocation order answer has no sub-orders"),
                                    {}};
            const auto self = weakSelf.lock();
            if (self && !failure) self->m_subOrders.insert(allocationOrderID, subOrders);
            if (completion) completion(failure ? qx::Value() : subOrders, failure);
        });
}

// ---- allocation sub-positions ------------------------------------------------------------------

void QXAllocationSubPositionsWork::fetch(
    const std::vector<std::shared_ptr<QXAllocationSubPositionsRequest>> &requests) {
    std::weak_ptr<QXAllocationSubPositionsWork> weakSelf = weak_from_this();
    for (const auto &request : requests) {
        if (!request) continue;
        fileAllocationRequest(m_requests, request);
        const QString groupID = request->groupID;
        QXOminibusTradeEngine::fetchAllocationSubPositionsOfSegment(request->segment, groupID,
                                                                    request->contractIDs)
            ->execute([weakSelf, groupID, weak = std::weak_ptr(request)](
                          const qx::Value &answer, const std::optional<qx::Error> &error) {
                const auto self = weakSelf.lock();
                if (self && !error && answer.typeId() == QMetaType::QVariantMap) {
                    QVariantMap &held = self->m_subPositions[groupID];
                    const QVariantMap fetched = answer.toMap();
                    for (auto it = fetched.constBegin(); it != fetched.constEnd(); ++it)
                        held.insert(it.key(), it.value());
                }
                if (const auto request = weak.lock()) QXAccountFeatureRequest::answer(request, answer, error);
            });
    }
}

void QXAllocationSubPositionsWork::remove(const std::shared_ptr<QXAllocationSubPositionsRequest> &request) {
    unfileAllocationRequest(m_requests, request);
}

std::optional<qx::Value> QXAllocationSubPositionsWork::subPositionsOfGroupID(const QString &groupID,
                                                                             const QString &contractID) {
    const auto group = m_subPositions.constFind(groupID);
    if (group == m_subPositions.constEnd() || !group->contains(contractID)) return std::nullopt;
    return group->value(contractID);
}
