#include "core/persistence/QXUserDB.h"

#include "core/models/QXQuotesUtil.h"

QXUserDB &QXUserDB::sharedInstance() {
    static QXUserDB db;
    return db;
}

std::optional<QList<QXRecentQuoteOpenParams>> QXUserDB::cachedRecentWatchList() const {
    std::lock_guard lock(m_mutex);
    return m_recent;
}

void QXUserDB::cacheRecentQuoteOpenParams(const QXRecentQuoteOpenParams &params) {
    if (params.symbol.isEmpty()) return;
    if (QXQuotesUtil::isUnavalableQuoteOfMarket(QXQuotesUtil::typeOfMarket(params.market),
                                                QXQuotesUtil::secTypeOfName(params.secType)))
        return;
    std::lock_guard lock(m_mutex);
    m_recent.removeIf([&](const QXRecentQuoteOpenParams &entry) {
        return entry.symbol == params.symbol && entry.market == params.market &&
               entry.secType == params.secType;
    });
    m_recent.prepend(params);
    while (m_recent.size() > maxRecentCount)
        m_recent.removeLast();
}

void QXUserDB::removeAllRecent() {
    std::lock_guard lock(m_mutex);
    m_recent.clear();
}
