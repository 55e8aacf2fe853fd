// The core of one signed-in user: it owns the user's quotes core (and, once built, the account
// core and the user-level works) and passes network changes and quote-level changes down.
// This is the part of the user core the other cores need now; the sign-in readiness sequence
// and the user-level works join it later.
#pragma once

#include "data/loop/QXQuotesCore.h"

#include <QString>

#include <memory>
#include <mutex>

class QXUserCore : public QXBaseCore, public QXUserCoreInnerDelegate {
public:
    const QString &uuid() const { return m_uuid; }
    void setUuid(const QString &uuid) { m_uuid = uuid; }

    // Made on first use with this core as parent, kept for the core's life.
    std::shared_ptr<QXQuotesCore> quotesCore();

    void applicationNetworkStatusChanged(QXApplication &application, quint64 status) override;
    void quotesLevelChangedOfActiveUser() override;
    // Ends the quotes core's works (and the user's own).
    void teardown() override;

private:
    QString m_uuid;
    std::mutex m_mutex;
    std::shared_ptr<QXQuotesCore> m_quotesCore;
};
