// The chart layout store over the local chart database, as far as the workspace's layout list
// reads it: the summary of every stored layout.
#pragma once

#include "core/persistence/QXDatabaseQueue.h"
#include "platform/user_defaults.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

// Whether chart layouts live in the database (the cloud sync configuration's switch).
class QXChartSyncConfiguration {
public:
    static QXChartSyncConfiguration &shared();
    bool isDBEnabled() const { return m_dbEnabled.load(); }
    void setDBEnabled(bool enabled) { m_dbEnabled.store(enabled); }

private:
    std::atomic<bool> m_dbEnabled{true};
};

// The summary of one stored layout.
class QXChartModuleSummaryItem {
public:
    QString id;
    QString name;
    double lastDate = 0; // the row's update timestamp
    qint64 openType = 0;
};

class QXChartModuleStoreManager {
public:
    // The stored sync state of a row marked deleted.
    static constexpr qint64 kSyncStateDelete = 3;
    // "com.iquarn.layout.upgradeToDB.finished"
    static const QString &upgradeFinishedKey();

    // A store over the database queue (none: the database offers none); the upgrade flag is
    // read from `defaults`, the database switch from `configuration`.
    explicit QXChartModuleStoreManager(
        std::shared_ptr<QXDatabaseQueue> dbQueue, qx::UserDefaults &defaults = qx::UserDefaults::standard(),
        QXChartSyncConfiguration &configuration = QXChartSyncConfiguration::shared());

    const std::shared_ptr<QXDatabaseQueue> &dbQueue() const { return m_dbQueue; }
    // The database is switched on and the one-time move of the layouts into it has finished
    // (read from the user defaults on first use, then cached).
    bool isUpgradeFinished();

    // Every live layout's summary, in the order the database gives them; empty when the
    // database is off or not yet upgraded, without a queue, or when the read fails. Blocks
    // the caller until the database queue has run the read.
    QList<QXChartModuleSummaryItem> readAllLayoutSummaryData();
    // Appends a summary per live row of "Layout"; a failed query is logged and adds nothing.
    static void readLayoutSummaryRows(QXDatabase &db, QList<QXChartModuleSummaryItem> &result);

private:
    std::shared_ptr<QXDatabaseQueue> m_dbQueue;
    qx::UserDefaults &m_defaults;
    QXChartSyncConfiguration &m_configuration;
    std::mutex m_mutex;
    std::optional<bool> m_upgradeFinished;
};
