// The quote request a view registers with the quotes core to keep the records it shows current:
// the securities, the behaviour code that decides which fetches and push topics they take part
// in, and whether the request is fetched only once (temporary).
//
// The quote views live in the feature library; the request is the plain record the quote work
// reads, so it sits here beside the work.
#pragma once

#include "core/security/QXSecurity.h"
#include "net/http/QXCoreRequestModel.h"

#include <QList>
#include <QString>

#include <memory>
#include <mutex>

// Behaviour codes.
enum QXQuoteDetailBehavior : quint64 {
    QXQuoteDetailBehaviorList = 0,    // list rows: detail, brief, corporate actions at once; briefs in loops
    QXQuoteDetailBehaviorCompact = 1, // compact panels
    QXQuoteDetailBehaviorFull = 2,    // full quote views: detail and fundamentals
    QXQuoteDetailBehaviorThumbnail = 3,   // thumbnail trends
    QXQuoteDetailBehaviorIndependent = 4, // unit-share (odd-lot) detail
};

class QXQuoteDetailRequest : public QXCoreRequestModel {
public:
    QXQuoteDetailRequest() = default;
    QXQuoteDetailRequest(QList<std::shared_ptr<QXSecurity>> securities, quint64 behavior);

    // A copy taken under the request's lock.
    QList<std::shared_ptr<QXSecurity>> securities() const;
    void setSecurities(QList<std::shared_ptr<QXSecurity>> securities);
    quint64 behavior() const { return m_behavior; }
    void setBehavior(quint64 behavior) { m_behavior = behavior; }
    // A compact panel whose securities need their option open/close times refreshed.
    bool isNeedAddToDetail() const;

    // The identifiers of the securities joined by "_", then "_" and the behaviour code: requests
    // that show the same securities the same way share one immediate fetch.
    QString runloopCacheKey() const;

private:
    mutable std::mutex m_mutex;
    QList<std::shared_ptr<QXSecurity>> m_securities;
    quint64 m_behavior = QXQuoteDetailBehaviorList;
};
