// Requests that views file with the account core: positions, orders of each list, assets,
// repay conditions and trading contracts of one account, with the segment helpers they use.
//
// A request keeps its target weakly; the target answers through the response interface of its
// data kind, which the request remembers typed so the account works can call it.
#pragma once

#include "core/models/QXStockModel.h" // QXAccountSegment
#include "core/utilities/QXDateRange.h"
#include "data/loop/QXTaskControl.h"
#include "net/http/QXCoreRequestModel.h"
#include "platform/error.h"
#include "platform/value.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class QXSecurity;
class QXOrderModel;
class QXPortfolioPositionModel;
class QXAccountContext;

// "SEC" 1, "FUT" 2, "DIGI" 4, "FUND" 8 (any case); anything else 0.
quint64 QXAccountSegmentFromName(const QString &name);
// The name of a single segment; none for any other value.
std::optional<QString> QXAccountSegmentName(quint64 segment);
// FUT and FOPT give FUT, CC gives DIGI, FUND gives FUND, everything else SEC.
quint64 QXAccountSegmentOfSecType(qint64 qxSecType);
// The sub-type name of a security: futures types "FUT", funds "FUND", crypto "DIGI", else "SEC".
QString QXAccountSubTypeOfSecurity(const QXSecurity &security);
// The four names in their usual order.
const QStringList &QXAccountSupportedSegments();

using QXOrderList = QList<std::shared_ptr<QXOrderModel>>;
using QXPositionList = QList<std::shared_ptr<QXPortfolioPositionModel>>;
using QXSecurityList = QList<std::shared_ptr<QXSecurity>>;

// A view may suspend, resume, refresh or remove an account request through its task state; the
// account core observes the pending-order and contract requests it files.
class QXBaseAccountRequest : public QXCoreRequestModel, public QXTaskProvider {
public:
    using QXCoreRequestModel::QXCoreRequestModel;
    const QString &contextID() const { return m_contextID; }
    void setContextID(const QString &id) { m_contextID = id; }

private:
    QString m_contextID;
};

// ---- response interfaces --------------------------------------------------------------------

class QXPositionRequest;
class QXPendingOrderRequest;
class QXCancelledOrderRequest;
class QXCompletedOrderRequest;

class QXPositionResponseDelegate {
public:
    virtual ~QXPositionResponseDelegate() = default;
    virtual void positionOfContext(const std::shared_ptr<QXAccountContext> &context,
                                   const QXPositionList &positions, const std::optional<qx::Error> &error,
                                   const std::shared_ptr<QXPositionRequest> &request, bool listChanged) = 0;
};

class QXPendingOrderResponseDelegate {
public:
    virtual ~QXPendingOrderResponseDelegate() = default;
    virtual void pendingOrderOfContext(const std::shared_ptr<QXAccountContext> &context,
                                       const QXOrderList &orders, const std::optional<qx::Error> &error,
                                       const std::shared_ptr<QXPendingOrderRequest> &request,
                                       bool listChanged) = 0;
};

class QXCancelledOrdersResponseDelegate {
public:
    virtual ~QXCancelledOrdersResponseDelegate() = default;
    virtual void cancelledOrdersOfContext(const std::shared_ptr<QXAccountContext> &context,
                                          const QXOrderList &orders, const std::optional<qx::Error> &error,
                                          const std::shared_ptr<QXCancelledOrderRequest> &request,
                                          bool listChanged) = 0;
};

class QXCompletedOrdersResponseDelegate {
public:
    virtual ~QXCompletedOrdersResponseDelegate() = default;
    virtual void completedOrdersOfContext(const std::shared_ptr<QXAccountContext> &context,
                                          const QXOrderList &orders, const std::optional<qx::Error> &error,
                                          const std::shared_ptr<QXCompletedOrderRequest> &request,
                                          bool listChanged) = 0;
};

class QXAssetsResponse {
public:
    virtual ~QXAssetsResponse() = default;
    virtual void assetsDidUpdatedOf(const std::shared_ptr<QXAccountContext> &context,
                                    const std::optional<qx::Error> &error) = 0;
};

// A request that answers through the response interface R of its kind.
template <class R> class QXTypedAccountRequest : public QXBaseAccountRequest {
public:
    QXTypedAccountRequest() = default;
    explicit QXTypedAccountRequest(const std::shared_ptr<R> &target)
        : QXBaseAccountRequest(std::weak_ptr<void>(target))
        , m_responder(target) {}
    std::shared_ptr<R> responder() const { return m_responder.lock(); }

private:
    std::weak_ptr<R> m_responder;
};

// ---- positions -------------------------------------------------------------------------------

class QXPositionRequest : public QXTypedAccountRequest<QXPositionResponseDelegate> {
public:
    // Without a target: logs an error line (a request should name a segment or securities).
    QXPositionRequest();
    explicit QXPositionRequest(const std::shared_ptr<QXPositionResponseDelegate> &target);
    QXPositionRequest(const std::shared_ptr<QXPositionResponseDelegate> &target,
                      const QXSecurityList &securities);
    // The segment's name as sub type (none for a value that is not a single segment).
    QXPositionRequest(const std::shared_ptr<QXPositionResponseDelegate> &target, quint64 segment);
    QXPositionRequest(const std::shared_ptr<QXPositionResponseDelegate> &target,
                      const QString &segmentRawValue);

    const std::optional<QString> &subType() const { return m_subType; }
    void setSubType(std::optional<QString> subType) { m_subType = std::move(subType); }
    const std::optional<QXSecurityList> &securities() const { return m_securities; }
    void setSecurities(std::optional<QXSecurityList> securities) { m_securities = std::move(securities); }
    quint64 positionMode() const { return m_positionMode; }
    void setPositionMode(quint64 mode) { m_positionMode = mode; }

    // Whether a change of the named segment concerns this request.
    bool containsSegment(const std::optional<QString> &name) const;
    QString description() const;

private:
    std::optional<QString> m_subType;
    std::optional<QXSecurityList> m_securities;
    quint64 m_positionMode = 0;
};

// ---- orders ----------------------------------------------------------------------------------

template <class R> class QXOrderRequestOf : public QXTypedAccountRequest<R> {
public:
    using QXTypedAccountRequest<R>::QXTypedAccountRequest;
    const std::optional<QString> &subType() const { return m_subType; }
    void setSubType(std::optional<QString> subType) { m_subType = std::move(subType); }
    const std::optional<QXSecurityList> &securities() const { return m_securities; }
    void setSecurities(std::optional<QXSecurityList> securities) { m_securities = std::move(securities); }

private:
    std::optional<QString> m_subType;
    std::optional<QXSecurityList> m_securities;
};

class QXPendingOrderRequest : public QXOrderRequestOf<QXPendingOrderResponseDelegate> {
public:
    using QXOrderRequestOf::QXOrderRequestOf;
};

class QXCancelledOrderRequest : public QXOrderRequestOf<QXCancelledOrdersResponseDelegate> {
public:
    using QXOrderRequestOf::QXOrderRequestOf;
};

class QXCompletedOrderRequest : public QXOrderRequestOf<QXCompletedOrdersResponseDelegate> {
public:
    using QXOrderRequestOf::QXOrderRequestOf;
    // The period asked for: a fixed range or one that follows now; none for the default period.
    const std::shared_ptr<QXDateRange> &dateRange() const { return m_dateRange; }
    void setDateRange(std::shared_ptr<QXDateRange> range) { m_dateRange = std::move(range); }
    quint64 queryType() const { return m_queryType; }
    void setQueryType(quint64 type) { m_queryType = type; }

private:
    std::shared_ptr<QXDateRange> m_dateRange;
    quint64 m_queryType = 0;
};

// ---- assets ----------------------------------------------------------------------------------

class QXAssetsRequest : public QXTypedAccountRequest<QXAssetsResponse> {
public:
    using QXTypedAccountRequest::QXTypedAccountRequest;
};

// Repay conditions of a margin account: carried in the context's list and handed to the
// account's repay and contra work, which answers through the asset report.
class QXAccountAssetRepayRequest : public QXTypedAccountRequest<QXAssetsResponse> {
public:
    using QXTypedAccountRequest::QXTypedAccountRequest;
    QString currency;
    QString segment;
};

// ---- trade summaries -------------------------------------------------------------------------

class QXTradeSummaryRequest;

// Today's trade summary of one security (the service's summary record, as it came).
class QXTradeSummaryResponse {
public:
    virtual ~QXTradeSummaryResponse() = default;
    virtual void tradeSummaryRequest(const std::shared_ptr<QXTradeSummaryRequest> &request,
                                     const qx::Value &summary) = 0;
    // The summary cannot be had: the account's kind has none, or the fetch failed.
    virtual void tradeSummaryRequestFailed(const std::shared_ptr<QXTradeSummaryRequest> &request,
                                           const qx::Error &error) {
        Q_UNUSED(request);
        Q_UNUSED(error);
    }
};

class QXTradeSummaryRequest : public QXTypedAccountRequest<QXTradeSummaryResponse> {
public:
    using QXTypedAccountRequest::QXTypedAccountRequest;
    QXTradeSummaryRequest(const std::shared_ptr<QXTradeSummaryResponse> &target,
                          std::shared_ptr<QXSecurity> security)
        : QXTypedAccountRequest(target)
        , m_security(std::move(security)) {}
    const std::shared_ptr<QXSecurity> &security() const { return m_security; }
    void setSecurity(std::shared_ptr<QXSecurity> security) { m_security = std::move(security); }

private:
    std::shared_ptr<QXSecurity> m_security;
};

// ---- option exercise lists -------------------------------------------------------------------

class QXOptionExerciseListRequest;

// Lists of the exercise service as they came (position or instruction records); none before the
// first answer. A failed fetch answers the cached list with the error.
class QXOptionExerciseListResponse {
public:
    virtual ~QXOptionExerciseListResponse() = default;
    virtual void positionList(const std::optional<QVariantList> &positions, bool listChanged,
                              const std::shared_ptr<QXOptionExerciseListRequest> &request,
                              const std::optional<qx::Error> &error) = 0;
    virtual void orderList(const std::optional<QVariantList> &orders, bool listChanged,
                           const std::shared_ptr<QXOptionExerciseListRequest> &request,
                           const std::optional<qx::Error> &error) = 0;
};

class QXOptionExerciseListRequest : public QXTypedAccountRequest<QXOptionExerciseListResponse> {
public:
    // listType "position" (exerciseType "exercise" or "lapse") or "order".
    QXOptionExerciseListRequest(const std::shared_ptr<QXOptionExerciseListResponse> &target,
                                const QString &listType, const QString &exerciseType = {})
        : QXTypedAccountRequest(target)
        , m_listType(listType)
        , m_exerciseType(exerciseType) {}
    const QString &listType() const { return m_listType; }
    const QString &exerciseType() const { return m_exerciseType; }
    bool isPositionExerciseRequest() const {
        return m_listType == QLatin1String("position") && m_exerciseType == QLatin1String("exercise");
    }
    bool isPositionLapseRequest() const {
        return m_listType == QLatin1String("position") && m_exerciseType == QLatin1String("lapse");
    }
    bool isOrderRequest() const { return m_listType == QLatin1String("order"); }

private:
    QString m_listType;
    QString m_exerciseType;
};
