// Today's trade summaries of one account, per security: fetched for the securities asked that
// are not already in flight, cached by security identifier, and reported to the parent work
// with the identifiers whose fetch ended (with or without an error).
#pragma once

#include "data/loop/QXBaseCore.h"
#include "platform/error.h"
#include "platform/value.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

class QXSecurity;
class QXTradeSummaryWork;

class QXTradeSummaryWorkDelegate {
public:
    virtual ~QXTradeSummaryWorkDelegate() = default;
    virtual void tradeSummaryWorkRequestedSymbols(QXTradeSummaryWork &work, const QSet<QString> &identifiers,
                                                  const std::optional<qx::Error> &error) = 0;
};

class QXTradeSummaryWork : public QXCoreWork {
public:
    void setAccountID(const QString &id) { m_accountID = id; }
    void setAccountType(const QString &type) { m_accountType = type; }
    void setIsInstitutionGroup(bool group) { m_isInstitutionGroup = group; }
    const QString &accountID() const { return m_accountID; }

    void fetchTradeSummariesWithSecurities(const QList<std::shared_ptr<QXSecurity>> &securities);
    // The cached summary; none for a missing security or one never answered.
    std::optional<qx::Value> tradeSummaryOfSecuirty(const std::shared_ptr<QXSecurity> &security) const;
    bool isInFlight(const QString &identifier) const { return m_inFlight.contains(identifier); }

private:
    QString m_accountID, m_accountType;
    bool m_isInstitutionGroup = false;
    QSet<QString> m_inFlight;
    QHash<QString, qx::Value> m_summaries;
};
