// The institution's allocation data that the account core polls: the aggregated assets of
// allocation groups (every 60 s), the sub-orders of allocation orders (every 5 s) and the
// members' positions of contracts a group holds. Each work keeps the requests it serves weakly
// (a released request drops out), caches the last answer of each and answers every fetch
// through the request, with the error when it failed (the cached answer is kept then).
#pragma once

#include "core/utilities/QXSemaphoreLock.h"
#include "core/utilities/QXThrottle.h"
#include "data/accounts/QXAccountFeatureWorks.h"

#include <QHash>
#include <QSet>

class QXAllocationAssetWork : public QXAccountAllocationAssetWork,
                              public std::enable_shared_from_this<QXAllocationAssetWork> {
public:
    static std::shared_ptr<QXAllocationAssetWork> initWithCore(const std::shared_ptr<QXAccountCore> &) {
        return std::make_shared<QXAllocationAssetWork>();
    }
    void fetchAssetsWithIsLoop(bool isLoop) override;
    void fetchAssetWith(const std::shared_ptr<QXAllocationAssetRequest> &request) override;
    std::optional<qx::Value>
    getCacheAssetWith(const std::shared_ptr<QXAllocationAssetRequest> &request) override;
    void remove(const std::shared_ptr<QXAllocationAssetRequest> &request) override;

private:
    void send(const std::shared_ptr<QXAllocationAssetRequest> &request);
    static QString keyOf(const QXAllocationAssetRequest &request);
    std::vector<std::weak_ptr<QXAllocationAssetRequest>> m_requests;
    QHash<QString, qx::Value> m_cache;
};

class QXAllocationOrderDetailModel;

class QXAllocationSubOrdersWork : public QXAccountAllocationSubOrdersWork,
                                  public QXThrottleDelegate<std::shared_ptr<QXAllocationSubOrdersRequest>>,
                                  public std::enable_shared_from_this<QXAllocationSubOrdersWork> {
public:
    using Throttle = QXThrottle<std::shared_ptr<QXAllocationSubOrdersRequest>>;

    // The work has its throttle when this returns.
    static std::shared_ptr<QXAllocationSubOrdersWork> workWithCore(const std::shared_ptr<QXAccountCore> &) {
        auto work = std::make_shared<QXAllocationSubOrdersWork>();
        work->workInitialize();
        return work;
    }
    // Creates the throttle (default interval, this work as its delegate), replacing any earlier one.
    void workInitialize();
    // Requests handed to the throttle arrive here in one batch and are fetched.
    void performExecutionOfThrottle(Throttle &throttle) override;
    const std::shared_ptr<Throttle> &throttle() const { return m_throttle; }

    QXSemaphoreLock lock;
    QSet<QString> requestedOrderIDs;
    QHash<QString, std::shared_ptr<QXAllocationOrderDetailModel>> activeOrders;
    QHash<QString, std::shared_ptr<QXAllocationOrderDetailModel>> staticOrders;
    QSet<QString> requestingOrderIDs;

    void loopAction() override;
    void fetch(const std::shared_ptr<QXAllocationSubOrdersRequest> &request) override;
    void remove(const std::shared_ptr<QXAllocationSubOrdersRequest> &request) override;
    // orderStatusType: 0 every sub-order, 1 working, 2 inactive, 3 filled.
    std::optional<qx::Value> subOrdersWithAllocationOrderID(const QString &allocationOrderID,
                                                            qint64 orderStatusType) override;
    void fetchSubOrdersOf(const QString &allocationOrderID, Completion completion) override;

private:
    std::vector<std::weak_ptr<QXAllocationSubOrdersRequest>> m_requests;
    std::shared_ptr<Throttle> m_throttle;
    QHash<QString, qx::Value> m_subOrders; // allocation order id -> its sub-orders (a list)
};

class QXAllocationSubPositionsWork : public QXAccountAllocationSubPositionsWork,
                                     public std::enable_shared_from_this<QXAllocationSubPositionsWork> {
public:
    static std::shared_ptr<QXAllocationSubPositionsWork>
    workWithCore(const std::shared_ptr<QXAccountCore> &) {
        return std::make_shared<QXAllocationSubPositionsWork>();
    }
    void fetch(const std::vector<std::shared_ptr<QXAllocationSubPositionsRequest>> &requests) override;
    void remove(const std::shared_ptr<QXAllocationSubPositionsRequest> &request) override;
    std::optional<qx::Value> subPositionsOfGroupID(const QString &groupID,
                                                   const QString &contractID) override;

private:
    std::vector<std::weak_ptr<QXAllocationSubPositionsRequest>> m_requests;
    QHash<QString, QVariantMap> m_subPositions; // group id -> contract -> members' positions
};
