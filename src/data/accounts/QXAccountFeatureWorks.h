// The account data of the feature areas that the account core polls but does not fetch itself:
// an account's analytic assets and trade history, and the institution's allocation assets,
// allocation sub-orders and sub-positions. Their requests live here so views and the core can
// file them; the works that fetch them belong to the feature areas, which register a factory
// per kind at start-up. A kind whose work is not registered (or whose factory makes none for an
// account) answers its requests with QXAccountFeatureWorks::unservedError, never silence.
#pragma once

#include "data/accounts/QXAccountRequests.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QXAccountContext;
class QXAccountCore;
class QXAccountWork;

// ---- requests -------------------------------------------------------------------------------

class QXAccountFeatureRequest;

// One answer per fetch: the service's answer as it came (list or dictionary), or an error.
class QXAccountFeatureResponse {
public:
    virtual ~QXAccountFeatureResponse() = default;
    virtual void accountFeatureRequest(const std::shared_ptr<QXAccountFeatureRequest> &request,
                                       const qx::Value &data, const std::optional<qx::Error> &error) = 0;
};

class QXAccountFeatureRequest : public QXTypedAccountRequest<QXAccountFeatureResponse> {
public:
    using QXTypedAccountRequest::QXTypedAccountRequest;
    // Tells the request's target, when it is still there.
    static void answer(const std::shared_ptr<QXAccountFeatureRequest> &request, const qx::Value &data,
                       const std::optional<qx::Error> &error);
};

// The asset curve of an account (segment: a single segment mask, none for all).
class QXAnalyticAssetRequest : public QXAccountFeatureRequest {
public:
    using QXAccountFeatureRequest::QXAccountFeatureRequest;
    QString since, to, currency;
    std::optional<quint64> segment;
};

// The closed trades of an account segment (cost algorithm: 1 average, 2 first-in-first-out).
class QXTradeHistoryRequest : public QXAccountFeatureRequest {
public:
    using QXAccountFeatureRequest::QXAccountFeatureRequest;
    quint64 costAlgorithm = 1;
    std::optional<quint64> segment = QXAccountSegmentSEC;
};

// The aggregated assets of allocation groups of the institution.
class QXAllocationAssetRequest : public QXAccountFeatureRequest {
public:
    using QXAccountFeatureRequest::QXAccountFeatureRequest;
    QStringList groupIds;
    QString currency;
};

// The sub-orders one allocation order was split into.
class QXAllocationSubOrdersRequest : public QXAccountFeatureRequest {
public:
    using QXAccountFeatureRequest::QXAccountFeatureRequest;
    QString allocationOrderID;
};

// The members' positions of some contracts held by an allocation group.
class QXAllocationSubPositionsRequest : public QXAccountFeatureRequest {
public:
    using QXAccountFeatureRequest::QXAccountFeatureRequest;
    QString groupID;
    quint64 segment = QXAccountSegmentSEC;
    QStringList contractIDs;
};

// ---- works ----------------------------------------------------------------------------------

using QXAccountContexts = std::vector<std::shared_ptr<QXAccountContext>>;

// Analytic assets of one account (a work per account).
class QXAccountAnalyticWork {
public:
    virtual ~QXAccountAnalyticWork() = default;
    virtual void fetchAnalyticAssetWith(const std::shared_ptr<QXAnalyticAssetRequest> &request,
                                        const std::shared_ptr<QXAccountContext> &context) = 0;
    // Every analytic asset request of the contexts (the poll).
    virtual void fetchAnalyticAssetOf(const QXAccountContexts &contexts) = 0;
};

// Trade history of one account (a work per account).
class QXAccountTradeHistoryWork {
public:
    virtual ~QXAccountTradeHistoryWork() = default;
    virtual void fetchTradeHistoryWith(const std::shared_ptr<QXTradeHistoryRequest> &request,
                                       const std::shared_ptr<QXAccountContext> &context) = 0;
    virtual void fetchAnalyticTradeHistoryOf(const QXAccountContexts &contexts) = 0;
};

// Allocation group assets (one work per core).
class QXAccountAllocationAssetWork {
public:
    virtual ~QXAccountAllocationAssetWork() = default;
    // `isLoop`: the poll, which fetches again for every request still filed.
    virtual void fetchAssetsWithIsLoop(bool isLoop) = 0;
    virtual void fetchAssetWith(const std::shared_ptr<QXAllocationAssetRequest> &request) = 0;
    virtual std::optional<qx::Value>
    getCacheAssetWith(const std::shared_ptr<QXAllocationAssetRequest> &request) = 0;
    virtual void remove(const std::shared_ptr<QXAllocationAssetRequest> &request) = 0;
};

// Allocation sub-orders (one work per core).
class QXAccountAllocationSubOrdersWork {
public:
    using Completion = std::function<void(const qx::Value &subOrders, const std::optional<qx::Error> &error)>;
    virtual ~QXAccountAllocationSubOrdersWork() = default;
    // The poll: fetches the sub-orders of every filed request again.
    virtual void loopAction() = 0;
    virtual void fetch(const std::shared_ptr<QXAllocationSubOrdersRequest> &request) = 0;
    virtual void remove(const std::shared_ptr<QXAllocationSubOrdersRequest> &request) = 0;
    // The cached sub-orders of an allocation order, of one status (0: every status).
    virtual std::optional<qx::Value> subOrdersWithAllocationOrderID(const QString &allocationOrderID,
                                                                    qint64 orderStatusType) = 0;
    virtual void fetchSubOrdersOf(const QString &allocationOrderID, Completion completion) = 0;
};

// Allocation sub-positions (one work per core).
class QXAccountAllocationSubPositionsWork {
public:
    virtual ~QXAccountAllocationSubPositionsWork() = default;
    virtual void fetch(const std::vector<std::shared_ptr<QXAllocationSubPositionsRequest>> &requests) = 0;
    virtual void remove(const std::shared_ptr<QXAllocationSubPositionsRequest> &request) = 0;
    virtual std::optional<qx::Value> subPositionsOfGroupID(const QString &groupID,
                                                           const QString &contractID) = 0;
};

// ---- registry -------------------------------------------------------------------------------

namespace QXAccountFeatureWorks {

// A per-account factory may answer none for an account kind it does not serve.
using AnalyticFactory =
    std::function<std::shared_ptr<QXAccountAnalyticWork>(const std::shared_ptr<QXAccountWork> &)>;
using TradeHistoryFactory =
    std::function<std::shared_ptr<QXAccountTradeHistoryWork>(const std::shared_ptr<QXAccountWork> &)>;
using AllocationAssetFactory =
    std::function<std::shared_ptr<QXAccountAllocationAssetWork>(const std::shared_ptr<QXAccountCore> &)>;
using AllocationSubOrdersFactory =
    std::function<std::shared_ptr<QXAccountAllocationSubOrdersWork>(const std::shared_ptr<QXAccountCore> &)>;
using AllocationSubPositionsFactory = std::function<std::shared_ptr<QXAccountAllocationSubPositionsWork>(
    const std::shared_ptr<QXAccountCore> &)>;

struct Factories {
    AnalyticFactory analytic;
    TradeHistoryFactory tradeHistory;
    AllocationAssetFactory allocationAsset;
    AllocationSubOrdersFactory allocationSubOrders;
    AllocationSubPositionsFactory allocationSubPositions;
};

// Process-wide (start-up, tests). Works already made keep their factory's work.
void registerAnalyticWork(AnalyticFactory factory);
void registerTradeHistoryWork(TradeHistoryFactory factory);
void registerAllocationAssetWork(AllocationAssetFactory factory);
void registerAllocationSubOrdersWork(AllocationSubOrdersFactory factory);
void registerAllocationSubPositionsWork(AllocationSubPositionsFactory factory);
Factories factories();
// Drops every factory.
void reset();

// The error of a request whose kind no work serves for the account (`what` names the data).
qx::Error unservedError(const QString &what);

} // namespace QXAccountFeatureWorks
