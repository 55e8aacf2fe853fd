#include "data/accounts/QXAccountRequests.h"

#include "core/security/QXSecurity.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXSecType.h"
#include "platform/log.h"

quint64 QXAccountSegmentFromName(const QString &name) {
    const QString upper = name.toUpper();
    if (upper == QLatin1String("SEC")) return QXAccountSegmentSEC;
    if (upper == QLatin1String("FUT")) return QXAccountSegmentFUT;
    if (upper == QLatin1String("DIGI")) return QXAccountSegmentDIGI;
    if (upper == QLatin1String("FUND")) return QXAccountSegmentFUND;
    return 0;
}

std::optional<QString> QXAccountSegmentName(quint64 segment) {
    switch (segment) {
    case QXAccountSegmentSEC:
        return QStringLiteral("SEC");
    case QXAccountSegmentFUT:
        return QStringLiteral("FUT");
    case QXAccountSegmentDIGI:
        return QStringLiteral("DIGI");
    case QXAccountSegmentFUND:
        return QStringLiteral("FUND");
    default:
        return std::nullopt;
    }
}

quint64 QXAccountSegmentOfSecType(qint64 qxSecType) {
    switch (qxSecType) {
    case QXSecTypeFUT:
    case QXSecTypeFOPT:
        return QXAccountSegmentFUT;
    case QXSecTypeCC:
        return QXAccountSegmentDIGI;
    case QXSecTypeFUND:
        return QXAccountSegmentFUND;
    default:
        return QXAccountSegmentSEC;
    }
}

QString QXAccountSubTypeOfSecurity(const QXSecurity &security) {
    if (QXCodePredicates::isFutureSecType(security.secType())) return QStringLiteral("FUT");
    if (security.qx_secType() == QXSecTypeFUND) return QStringLiteral("FUND");
    if (QXCodePredicates::isCCSecType(security.secType())) return QStringLiteral("DIGI");
    return QStringLiteral("SEC");
}

const QStringList &QXAccountSupportedSegments() {
    static const QStringList names{QStringLiteral("SEC"), QStringLiteral("FUND"), QStringLiteral("FUT"),
                                   QStringLiteral("DIGI")};
    return names;
}

QXPositionRequest::QXPositionRequest() {
    qx::log::error("请使用subtype或者securities初始化请求对象");
}

QXPositionRequest::QXPositionRequest(const std::shared_ptr<QXPositionResponseDelegate> &target)
    : QXTypedAccountRequest(target) {}

QXPositionRequest::QXPositionRequest(const std::shared_ptr<QXPositionResponseDelegate> &target,
                                     const QXSecurityList &securities)
    : QXTypedAccountRequest(target)
    , m_securities(securities) {}

QXPositionRequest::QXPositionRequest(const std::shared_ptr<QXPositionResponseDelegate> &target,
                                     quint64 segment)
    : QXTypedAccountRequest(target)
    , m_subType(QXAccountSegmentName(segment)) {}

QXPositionRequest::QXPositionRequest(const std::shared_ptr<QXPositionResponseDelegate> &target,
                                     const QString &segmentRawValue)
    : QXTypedAccountRequest(target)
    , m_subType(segmentRawValue) {}

bool QXPositionRequest::containsSegment(const std::optional<QString> &name) const {
    if (!name) return false;
    if (m_subType) return *m_subType == QLatin1String("ALL") || *m_subType == *name;
    if (!m_securities || m_securities->isEmpty()) return false;
    const quint64 wanted = QXAccountSegmentFromName(*name);
    if (wanted == 0) return false;
    for (const auto &security : *m_securities)
        if (security && QXAccountSegmentOfSecType(security->qx_secType()) == wanted) return true;
    return false;
}

QString QXPositionRequest::description() const {
    const auto t = target();
    return QStringLiteral("%1 - segment: %2 - securities: %3")
        .arg(QStringLiteral("0x%1").arg(quintptr(t.get()), 0, 16),
             m_subType.value_or(QStringLiteral("(null)")))
        .arg(m_securities ? m_securities->size() : 0);
}
