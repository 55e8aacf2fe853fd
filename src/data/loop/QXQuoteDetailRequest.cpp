#include "data/loop/QXQuoteDetailRequest.h"

#include <QStringList>

QXQuoteDetailRequest::QXQuoteDetailRequest(QList<std::shared_ptr<QXSecurity>> securities, quint64 behavior)
    : m_securities(std::move(securities))
    , m_behavior(behavior) {}

QList<std::shared_ptr<QXSecurity>> QXQuoteDetailRequest::securities() const {
    std::lock_guard lock(m_mutex);
    return m_securities;
}

void QXQuoteDetailRequest::setSecurities(QList<std::shared_ptr<QXSecurity>> securities) {
    std::lock_guard lock(m_mutex);
    m_securities = std::move(securities);
}

bool QXQuoteDetailRequest::isNeedAddToDetail() const {
    if (m_behavior != QXQuoteDetailBehaviorCompact) return false;
    for (const auto &security : securities()) {
        if (security && security->isOptionOpenCloseTimeNeedRefresh()) return true;
    }
    return false;
}

QString QXQuoteDetailRequest::runloopCacheKey() const {
    QStringList identifiers;
    for (const auto &security : securities())
        identifiers.append(security ? security->identifier() : QString());
    return QStringLiteral("%1_%2").arg(identifiers.join(QLatin1Char('_'))).arg(m_behavior);
}
