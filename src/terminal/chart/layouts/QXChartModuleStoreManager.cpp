#include "terminal/chart/layouts/QXChartModuleStoreManager.h"

#include "platform/log.h"

#include <QJsonDocument>
#include <QJsonObject>

QXChartSyncConfiguration &QXChartSyncConfiguration::shared() {
    static QXChartSyncConfiguration configuration;
    return configuration;
}

const QString &QXChartModuleStoreManager::upgradeFinishedKey() {
    static const QString key = QStringLiteral("com.iquarn.layout.upgradeToDB.finished");
    return key;
}

QXChartModuleStoreManager::QXChartModuleStoreManager(std::shared_ptr<QXDatabaseQueue> dbQueue,
                                                     qx::UserDefaults &defaults,
                                                     QXChartSyncConfiguration &configuration)
    : m_dbQueue(std::move(dbQueue))
    , m_defaults(defaults)
    , m_configuration(configuration) {}

bool QXChartModuleStoreManager::isUpgradeFinished() {
    if (!m_configuration.isDBEnabled()) return false;
    std::lock_guard lock(m_mutex);
    if (!m_upgradeFinished) m_upgradeFinished = m_defaults.boolean(upgradeFinishedKey(), false);
    return *m_upgradeFinished;
}

QList<QXChartModuleSummaryItem> QXChartModuleStoreManager::readAllLayoutSummaryData() {
    QList<QXChartModuleSummaryItem> result;
    if (!isUpgradeFinished()) return result;
    const std::shared_ptr<QXDatabaseQueue> queue = m_dbQueue;
    if (!queue) return result;
    // The block runs synchronously and is not kept by the queue.
    queue->inDatabase([&result](QXDatabase &db) { readLayoutSummaryRows(db, result); });
    return result;
}

void QXChartModuleStoreManager::readLayoutSummaryRows(QXDatabase &db,
                                                      QList<QXChartModuleSummaryItem> &result) {
    qx::Error error;
    QXResultSet rows = db.executeQuery(QStringLiteral("SELECT * FROM Layout WHERE syncState != ?;"),
                                       {qx::Value(kSyncStateDelete)}, &error);
    if (error.code != 0 || db.hadError()) {
        qx::log::error("readAllLayoutSummaryData(): %1",
                       error.code != 0 ? error.message : db.lastError().message);
        return;
    }
    while (rows.next()) {
        QXChartModuleSummaryItem item;
        item.id = rows.stringForColumn(QStringLiteral("id"));
        const QJsonDocument json =
            QJsonDocument::fromJson(rows.stringForColumn(QStringLiteral("value")).toUtf8());
        if (json.isObject()) {
            const QJsonValue name = json.object().value(QStringLiteral("name"));
            if (name.isString()) item.name = name.toString();
        }
        item.lastDate = static_cast<double>(rows.longLongIntForColumn(QStringLiteral("updateTimestamp")));
        result.append(item);
    }
}
