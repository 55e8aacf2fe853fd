// The market panel status of the signed-in user: per market whether it is in a phase worth
// polling (canLoop) and its trading status (0 none, 1 pre-market, 2 regular, 3 after hours,
// 5 overnight), plus the Hong Kong delayed-quote window and the US overnight flag.
//
// The market-status poll that fills it belongs to the shell; until it is built the states come
// from whoever sets them (start-up defaults: every market may loop). Monitors are told of a
// change on the main thread.
#pragma once

#include "core/security/QXSecurity.h"
#include "data/loop/QXBaseCore.h"
#include "data/loop/QXPanelStatusRecords.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>

class QXUserCore;

class QXPanelStatusMonitor : public virtual QXCoreMonitor {
public:
    virtual void userUpdatePanelStatus(QXUserCore *user, const QString &market, qint64 marketChangeType) = 0;
};

class QXPanelStatusWork : public QXCoreWork {
public:
    // The market keys: "US", "UK", "HK", "CN", "SI", "AU", "NZ".
    QXPanelStatusModel statusOfMarket(const QString &market) const;
    // The record of the market as last set; none before the market's status has been set.
    std::optional<QXPanelStatusModel> recordOfMarket(const QString &market) const;
    // The model that applies to the security (A-shares read "CN"); defaults for other markets.
    QXPanelStatusModel panelStatusOfSecurity(const QXSecurity &security) const;
    // A changed model tells the monitors (on main).
    void setStatusOfMarket(const QString &market, const QXPanelStatusModel &model);

    void startPanelStatusMonitor();
    bool isMonitoring() const;

    static QString panelKeyOfMarket(const QString &marketCode);

private:
    mutable std::mutex m_mutex;
    QHash<QString, QXPanelStatusModel> m_models;
    bool m_monitoring = false;
};
