// Reading the stored layout summaries: only with the database switched on and the layouts moved
// into it, never the rows marked deleted, and an empty list without a queue or a table.
#include "terminal/chart/layouts/QXChartModuleStoreManager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace layout_summaries_test {

class QXChartModuleStoreManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        queue = QXDatabaseQueue::databaseQueueWithPath(dir.filePath(QStringLiteral("chart.sqlite")));
        ASSERT_TRUE(queue);
        queue->inDatabase([](QXDatabase &db) {
            db.executeUpdate(
                QStringLiteral("CREATE TABLE IF NOT EXISTS Layout (id TEXT PRIMARY KEY, value TEXT NOT NULL, "
                               "updateTimestamp INTEGER DEFAULT 0, syncTimestamp INTEGER DEFAULT 0, "
                               "syncState INTEGER DEFAULT 1, modifyDevice TEXT );"));
            const QString insert = QStringLiteral(
                "INSERT INTO Layout (id, value, updateTimestamp, syncState) VALUES (?, ?, ?, ?);");
            db.executeUpdate(insert, {QStringLiteral("a"), QStringLiteral("{\"name\":\"Daily\"}"), 11, 1});
            db.executeUpdate(insert, {QStringLiteral("b"), QStringLiteral("{\"name\":\"Gone\"}"), 12, 3});
            db.executeUpdate(insert, {QStringLiteral("c"), QStringLiteral("not json"), 13, 2});
        });
        configuration.setDBEnabled(true);
    }

    QList<QString> ids(const QList<QXChartModuleSummaryItem> &items) {
        QList<QString> list;
        for (const auto &item : items)
            list << item.id;
        return list;
    }

    QTemporaryDir dir;
    std::shared_ptr<QXDatabaseQueue> queue;
    qx::UserDefaults defaults{dir.filePath(QStringLiteral("defaults.plist"))};
    QXChartSyncConfiguration configuration;
};

TEST_F(QXChartModuleStoreManagerTest, readsLiveLayoutsOnlyOnceUpgraded) {
    {
        QXChartModuleStoreManager store(queue, defaults, configuration);
        EXPECT_TRUE(store.readAllLayoutSummaryData().isEmpty()); // upgrade flag not yet set
    }
    defaults.setValue(QXChartModuleStoreManager::upgradeFinishedKey(), true);
    QXChartModuleStoreManager store(queue, defaults, configuration);
    const auto items = store.readAllLayoutSummaryData();
    ASSERT_EQ(ids(items), (QList<QString>{"a", "c"}));
    EXPECT_EQ(items.at(0).name, QStringLiteral("Daily"));
    EXPECT_EQ(items.at(0).lastDate, 11.0);
    EXPECT_TRUE(items.at(1).name.isEmpty());

    configuration.setDBEnabled(false);
    EXPECT_TRUE(store.readAllLayoutSummaryData().isEmpty());
}

TEST_F(QXChartModuleStoreManagerTest, noQueueOrNoTableGivesAnEmptyList) {
    defaults.setValue(QXChartModuleStoreManager::upgradeFinishedKey(), true);
    QXChartModuleStoreManager withoutQueue(nullptr, defaults, configuration);
    EXPECT_TRUE(withoutQueue.readAllLayoutSummaryData().isEmpty());

    auto empty = QXDatabaseQueue::databaseQueueWithPath(dir.filePath(QStringLiteral("empty.sqlite")));
    QXChartModuleStoreManager withoutTable(empty, defaults, configuration);
    EXPECT_TRUE(withoutTable.readAllLayoutSummaryData().isEmpty());
}

} // namespace layout_summaries_test
