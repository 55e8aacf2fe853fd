// The request of financial metrics for a list of securities, registered with the quotes core
// while a view shows them and withdrawn with the core's remove().
#pragma once

#include "net/http/QXCoreRequestModel.h"

#include <QStringList>

#include <utility>

class QXFinancialMetricsRequest : public QXCoreRequestModel {
public:
    using QXCoreRequestModel::QXCoreRequestModel;

    // The identifiers of the securities whose metrics are asked for.
    const QStringList &securityIdentifiers() const { return m_securityIdentifiers; }
    void setSecurityIdentifiers(QStringList identifiers) { m_securityIdentifiers = std::move(identifiers); }

private:
    QStringList m_securityIdentifiers;
};
