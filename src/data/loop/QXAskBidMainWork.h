// The quotes core's order-book work: one order-book work per request key, so every view of the
// same book of the same security shares one data source. Missing works come from the factory;
// works that no request needs any more are dropped (at once on removal, or at the next attach
// when their requests were released without removal).
//
// A valid request whose security has no order-book work (the factory gives none) is answered at
// once with an error (domain "com.iquarn.askBid", code -1) and no book.
#pragma once

#include "data/loop/QXAskBidBaseWork.h"
#include "data/loop/QXAskBidRequest.h"
#include "data/loop/QXBaseCore.h"

#include <QHash>

#include <functional>

class QXQuotesCore;

class QXAskBidMainWork : public QXCoreWork {
public:
    using Factory = std::function<std::shared_ptr<QXAskBidBaseWork>(const std::shared_ptr<QXAskBidRequest> &,
                                                                    const std::shared_ptr<QXQuotesCore> &)>;

    static inline const QString kErrorDomain = QStringLiteral("com.iquarn.askBid");

    // Records the request in the model cache, then attaches it. A missing request is ignored.
    void getAskBidWithRequest(const std::shared_ptr<QXAskBidRequest> &request);
    void updateWorkWithRequest(const std::shared_ptr<QXAskBidRequest> &request);
    // Detaches the request; its work ends when no live request is left. The model cache is left
    // to the requests' own release.
    void remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &userInfo) override;
    using QXCoreWork::remove;
    void workTeardown() override;

    QHash<QString, std::shared_ptr<QXAskBidBaseWork>> &askBidWorkMap() { return m_askBidWorkMap; }
    // The factory of new works (the standard one unless a test sets another; empty restores it).
    void setFactory(Factory factory) { m_factory = std::move(factory); }

private:
    QHash<QString, std::shared_ptr<QXAskBidBaseWork>> m_askBidWorkMap;
    Factory m_factory;
};

// Registers the order-book main work with the quotes core (kind askBidWork) and its removal route
// for order-book requests; once per process.
void installAskBidWorks();
