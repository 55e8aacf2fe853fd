#include "data/loop/QXAskBidRequest.h"

#include "core/utilities/QXCodePredicates.h"

void QXAskBidRequest::setAskBidTarget(const std::shared_ptr<QXAskBidResponse> &target) {
    m_askBidTarget = target;
    setTarget(std::weak_ptr<void>(std::shared_ptr<void>(target)));
}

QString QXAskBidRequest::currentReqIdentifier() const {
    QString market, symbol, secType;
    if (m_security) {
        market = m_security->market();
        secType = m_security->secType();
        if (QXCodePredicates::isOPTSecType(secType) || QXCodePredicates::isFOPTSecType(secType))
            symbol = m_security->mqttSymbol();
        else if (QXCodePredicates::isMLEGSecType(secType))
            symbol = m_security->identifier();
        else
            symbol = m_security->symbol();
    }
    const QString task = isDeep() ? QStringLiteral("com.iquarn.askBidTaskType.deep")
                                  : QStringLiteral("com.iquarn.askBidTaskType.basic");
    return QStringList{task,
                       market,
                       symbol,
                       secType,
                       m_type,
                       m_props,
                       QString::number(m_priceType),
                       QString::number(m_lotType)}
        .join(QLatin1Char('_'));
}

bool QXAskBidRequest::isRequestValid() const {
    if (!m_security || m_security->isIndexSecurity()) return false;
    if (isDeep() && QXCodePredicates::isUSMarketType(m_security->market())) {
        if (m_security->isOTC()) return false;
        const QString &secType = m_security->secType();
        if ((QXCodePredicates::isSTKSecType(secType) || QXCodePredicates::isWARSecType(secType)) &&
            (m_props.isEmpty() || m_type.isEmpty()))
            return false;
    }
    return true;
}
