#include "data/loop/QXTradeTickRequests.h"

QXTradeTickRequest::QXTradeTickRequest(std::shared_ptr<QXSecurity> security,
                                       const std::shared_ptr<QXTradeTickResponseTarget> &target)
    : m_security(std::move(security)) {
    setResponseTarget(target);
}

void QXTradeTickRequest::setResponseTarget(const std::shared_ptr<QXTradeTickResponseTarget> &target) {
    m_responseTarget = target;
    setTarget(std::weak_ptr<void>(target));
}

QXTradeTickBriefRequest::QXTradeTickBriefRequest(
    std::shared_ptr<QXSecurity> security, const std::shared_ptr<QXTradeTickBriefResponseTarget> &target)
    : m_security(std::move(security)) {
    setResponseTarget(target);
}

void QXTradeTickBriefRequest::setResponseTarget(
    const std::shared_ptr<QXTradeTickBriefResponseTarget> &target) {
    m_responseTarget = target;
    setTarget(std::weak_ptr<void>(target));
}

bool QXTradeTickBriefRequest::isLatestRequest() const {
    if (m_security && m_security->qx_secType() == QXSecTypeFUT) return m_beginIndex == -1;
    return m_beginIndex == -1 && m_endIndex == -1;
}
