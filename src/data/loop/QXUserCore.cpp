#include "data/loop/QXUserCore.h"

std::shared_ptr<QXQuotesCore> QXUserCore::quotesCore() {
    std::lock_guard lock(m_mutex);
    if (!m_quotesCore) m_quotesCore = coreWithParent<QXQuotesCore>(shared_from_this());
    return m_quotesCore;
}

void QXUserCore::applicationNetworkStatusChanged(QXApplication &application, quint64 status) {
    quotesCore()->applicationNetworkStatusChanged(application, status);
}

void QXUserCore::quotesLevelChangedOfActiveUser() {
    quotesCore()->quotesLevelChangedOfActiveUser();
}

void QXUserCore::teardown() {
    std::shared_ptr<QXQuotesCore> quotes;
    {
        std::lock_guard lock(m_mutex);
        quotes = m_quotesCore;
    }
    if (quotes) quotes->teardown();
    QXBaseCore::teardown();
}
