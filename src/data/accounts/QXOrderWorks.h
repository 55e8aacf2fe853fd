// The order lists of one account: pending (open), cancelled and filled orders. Each fetch is
// merged into the held list by order id, so the order objects views hold stay the same
// objects (their pushed latest price survives); the parent account work hears whether the
// list changed. A failed fetch keeps the lists and reports the error.
//
// Each account kind has its own works (the *ForAccount factories): broker-routed accounts
// fetch from the broker-linked service, paper accounts from the paper service, every other
// account from the omnibus service.
#pragma once

#include "data/accounts/QXAccountCoreWorkBasicInfo.h"
#include "data/accounts/QXAccountRequests.h"
#include "data/accounts/QXAccountServices.h"

class QXBaseOrderWork;

class QXOrderWorkResponse {
public:
    virtual ~QXOrderWorkResponse() = default;
    virtual void orderWorkResponse(QXBaseOrderWork &work, const std::optional<qx::Error> &error,
                                   bool listChanged) = 0;
};

class QXBaseOrderWork : public QXBaseAccountSubWork {
public:
    enum class Kind { pending, cancelled, completed };

    static std::shared_ptr<QXBaseOrderWork>
    pendingWorkForAccount(const std::shared_ptr<QXBaseCore> &core,
                          const std::shared_ptr<QXCoreWork> &parentWork,
                          const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo);
    static std::shared_ptr<QXBaseOrderWork>
    cancelledWorkForAccount(const std::shared_ptr<QXBaseCore> &core,
                            const std::shared_ptr<QXCoreWork> &parentWork,
                            const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo);
    static std::shared_ptr<QXBaseOrderWork>
    completedWorkForAccount(const std::shared_ptr<QXBaseCore> &core,
                            const std::shared_ptr<QXCoreWork> &parentWork,
                            const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo);

    virtual Kind kind() const = 0;
    // The service's status filter of this list: 1 pending, 2 cancelled, 3 filled.
    virtual qint64 orderStatus() const = 0;

    // Starts a fetch unless one runs.
    void sendRequest();
    bool isRequesting() const { return m_isRequesting; }

    const QXOrderList &orders() const { return m_orders; }
    // SEC, FUT, DIGI, FUND: that segment's orders; any other value all orders.
    QXOrderList ordersOfSegment(quint64 segment) const;
    QXOrderList ordersOfSecurities(const QXSecurityList &securities) const;
    static QXOrderList ordersOfSecurities(const QXSecurityList &securities, const QXOrderList &orders);
    // The segment an order belongs to.
    static quint64 segmentOfOrder(const QXOrderModel &order);
    // US symbols of the masked segments, for quote topics.
    QStringList symbolsOfAccountSubType(quint64 mask) const;

    // Merges a fetched list into `existing` by order id; `changed` tells whether the list changed.
    static QXOrderList mergeOrders(const QXOrderList &existing, const QXOrderList &fresh, bool isPending,
                                   bool &changed);

protected:
    // Sends the fetch of this list; the omnibus service or, for a paper account, the paper one.
    virtual void fetchOrders(QXAccountServices::Completion completion);
    // The held orders a fetch merges into.
    virtual QXOrderList existingOrders() const { return m_orders; }
    void requestCompleteWithOrders(const QXOrderList &orders, const std::optional<qx::Error> &error,
                                   bool listChanged);

private:
    bool m_isRequesting = false;
    QXOrderList m_orders;
    QHash<quint64, QXOrderList> m_bySegment;
};

class QXOmniPendingOrderWork : public QXBaseOrderWork {
public:
    Kind kind() const override { return Kind::pending; }
    qint64 orderStatus() const override { return 1; }
};

class QXBSCancelledOrdersWork : public QXBaseOrderWork {
public:
    Kind kind() const override { return Kind::cancelled; }
    qint64 orderStatus() const override { return 2; }
};

class QXBSCompletedOrdersWork : public QXBaseOrderWork {
public:
    Kind kind() const override { return Kind::completed; }
    qint64 orderStatus() const override { return 3; }
};

// Broker-routed accounts: the open, inactive and filled orders of the broker-linked service.
class QXIBPendingOrderWork : public QXOmniPendingOrderWork {
protected:
    void fetchOrders(QXAccountServices::Completion completion) override;
    QXOrderList existingOrders() const override { return ordersOfSegment(QXAccountSegmentSEC); }
};

class QXIBCancelledOrdersWork : public QXBSCancelledOrdersWork {
protected:
    void fetchOrders(QXAccountServices::Completion completion) override;
};

class QXIBCompletedOrdersWork : public QXBSCompletedOrdersWork {
protected:
    void fetchOrders(QXAccountServices::Completion completion) override;
};
