#include "core/persistence/QXDatabaseQueue.h"

#include "QXPersistenceTestSupport.h"
#include "core/persistence/QXDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>

#include <sqlite3.h>

#include <thread>
#include <vector>

namespace {

class DatabaseQueue : public qx::test::TempLocations {
protected:
    std::shared_ptr<QXDatabaseQueue> open(const QString &name = "test.sqlite") {
        qx::Error error;
        auto queue = QXDatabaseQueue::databaseQueueWithPath(path(name), &error);
        EXPECT_TRUE(queue) << error.message.toStdString();
        return queue;
    }
    static void createTable(QXDatabaseQueue &queue) {
        ASSERT_TRUE(queue.inDatabase([](QXDatabase &db) {
            ASSERT_TRUE(
                db.executeUpdate("create table if not exists recent_open (symbol VARCHAR NOT NULL, "
                                 "market VARCHAR NOT NULL, uuid VARCHAR NOT NULL, secType VARCHAR NOT NULL, "
                                 "date DOUBLE, primary key (uuid, symbol))"));
        }));
    }
    static int count(QXDatabaseQueue &queue) {
        int rows = -1;
        queue.inDatabase([&](QXDatabase &db) {
            QXResultSet result = db.executeQuery("select count(*) as n from recent_open");
            if (result.next()) rows = result.intForColumn("n");
        });
        return rows;
    }
};

TEST_F(DatabaseQueue, BoundValuesRoundTripInWALMode) {
    auto queue = open();
    ASSERT_TRUE(queue);
    createTable(*queue);
    const QString hostile = "AAPL'); drop table recent_open; --";
    queue->inDatabase([&](QXDatabase &db) {
        EXPECT_TRUE(
            db.executeUpdate("insert or replace into recent_open (uuid, symbol, secType, market, date) "
                             "values (?, ?, ?, ?, ?)",
                             {"u1", hostile, "STK", "US", 1700000000.5}));
        EXPECT_TRUE(db.executeUpdate("insert into recent_open values (?, ?, ?, ?, ?)",
                                     {"00700", "HK", "u1", "STK", qx::nullValue()}));
        EXPECT_EQ(db.changes(), 1);
        EXPECT_TRUE(db.tableExists("RECENT_OPEN"));

        QXResultSet rows =
            db.executeQuery("select * from recent_open where uuid = ? order by date desc", {"u1"});
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.stringForColumn("symbol"), hostile);
        EXPECT_EQ(rows.doubleForColumn("DATE"), 1700000000.5);
        EXPECT_EQ(rows.resultDictionary().value("market").toString(), "US");
        ASSERT_TRUE(rows.next());
        EXPECT_TRUE(rows.columnIsNull("date"));
        EXPECT_TRUE(rows.stringForColumn("date").isNull());
        EXPECT_EQ(rows.longLongIntForColumn("date"), 0);
        EXPECT_TRUE(rows.stringForColumn("no such column").isNull());
        EXPECT_FALSE(rows.next());
        EXPECT_FALSE(rows.isOpen());

        QXResultSet mode = db.executeQuery("pragma journal_mode");
        ASSERT_TRUE(mode.next());
        EXPECT_EQ(mode.stringForColumnIndex(0), "wal");
    });
    EXPECT_EQ(count(*queue), 2);
}

TEST_F(DatabaseQueue, RefusesStatementsThatCarryMoreThanBoundValues) {
    auto queue = open();
    ASSERT_TRUE(queue);
    createTable(*queue);
    queue->inDatabase([](QXDatabase &db) {
        qx::Error error;
        EXPECT_FALSE(db.executeUpdate("delete from recent_open; drop table recent_open", {}, &error));
        EXPECT_EQ(error.code, QXDatabaseErrors::Misuse);
        EXPECT_FALSE(db.executeUpdate("insert into recent_open values (?, ?, ?, ?, ?)", {"a", "b"}, &error));
        EXPECT_TRUE(db.hadError());
        EXPECT_FALSE(db.executeQuery("select * from recent_open where uuid = ?").isOpen());
        EXPECT_FALSE(db.executeUpdate("insert into recent_open values (?, ?, ?, ?, ?)",
                                      {"a", "b", "c", "d", QVariant::fromValue(QSize(1, 1))}, &error));
        EXPECT_FALSE(db.executeUpdate("not sql at all", {}, &error));
        EXPECT_TRUE(db.executeUpdate("delete from recent_open;  "));
        EXPECT_FALSE(db.hadError());
        EXPECT_TRUE(db.tableExists("recent_open"));
    });
}

TEST_F(DatabaseQueue, BlocksAreSerialAndCannotNest) {
    auto queue = open();
    ASSERT_TRUE(queue);
    createTable(*queue);
    bool innerRan = false;
    qx::Error nested;
    queue->inDatabase([&](QXDatabase &) {
        EXPECT_FALSE(queue->inDatabase([&](QXDatabase &) { innerRan = true; }, &nested));
    });
    EXPECT_FALSE(innerRan);
    EXPECT_EQ(nested.code, QXDatabaseErrors::Misuse);
    // Nor can a block close its own queue (it would wait for itself).
    queue->inDatabase([&](QXDatabase &) { queue->close(); });
    EXPECT_TRUE(queue->inDatabase([](QXDatabase &db) { EXPECT_TRUE(db.tableExists("recent_open")); }));

    constexpr int kThreads = 4;
    constexpr int kRows = 50;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&queue, t] {
            for (int i = 0; i < kRows; ++i)
                queue->inDatabase([&](QXDatabase &db) {
                    db.executeUpdate("insert into recent_open values (?, 'US', ?, 'STK', ?)",
                                     {QStringLiteral("S%1").arg(i), QStringLiteral("u%1").arg(t), i});
                });
        });
    for (auto &writer : writers)
        writer.join();
    EXPECT_EQ(count(*queue), kThreads * kRows);
}

TEST_F(DatabaseQueue, TransactionsCommitOrRollBack) {
    auto queue = open();
    ASSERT_TRUE(queue);
    createTable(*queue);
    const QString insert = "insert into recent_open values (?, 'US', 'u', 'STK', 0)";
    EXPECT_TRUE(queue->inTransaction([&](QXDatabase &db, bool &) {
        db.executeUpdate(insert, {"A"});
        db.executeUpdate(insert, {"B"});
    }));
    EXPECT_EQ(count(*queue), 2);

    EXPECT_FALSE(queue->inTransaction([&](QXDatabase &db, bool &rollback) {
        db.executeUpdate(insert, {"C"});
        // The primary key refuses a second "A": the block rolls everything back.
        if (!db.executeUpdate(insert, {"A"})) rollback = true;
    }));
    EXPECT_EQ(count(*queue), 2);

    // A result set left open does not keep the transaction from committing.
    EXPECT_TRUE(queue->inTransaction([&](QXDatabase &db, bool &) {
        QXResultSet open = db.executeQuery("select * from recent_open");
        open.next();
        db.executeUpdate(insert, {"D"});
    }));
    EXPECT_EQ(count(*queue), 3);
}

TEST_F(DatabaseQueue, ResultSetsEndWithTheirBlock) {
    auto queue = open();
    ASSERT_TRUE(queue);
    createTable(*queue);
    QXResultSet escaped;
    queue->inDatabase([&](QXDatabase &db) {
        db.executeUpdate("insert into recent_open values ('A', 'US', 'u', 'STK', 1)");
        escaped = db.executeQuery("select * from recent_open");
        EXPECT_TRUE(escaped.next());
    });
    EXPECT_FALSE(escaped.isOpen());
    EXPECT_FALSE(escaped.next());
    EXPECT_TRUE(escaped.stringForColumn("symbol").isNull());
}

TEST_F(DatabaseQueue, OneQueuePerFile) {
    auto first = open("same.sqlite");
    auto second = QXDatabaseQueue::databaseQueueWithPath(path("sub/../same.sqlite"));
    EXPECT_EQ(first, second);
    EXPECT_NE(first, open("other.sqlite"));
    first.reset();
    second.reset();
    auto reopened = open("same.sqlite");
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(
        reopened->inDatabase([](QXDatabase &db) { EXPECT_TRUE(db.executeUpdate("create table t (a)")); }));
    reopened->close();
    qx::Error error;
    EXPECT_FALSE(reopened->inDatabase([](QXDatabase &) {}, &error));
    EXPECT_FALSE(error.message.isEmpty());
}

TEST_F(DatabaseQueue, CorruptFileGivesAClearErrorAndStaysAsItIs) {
    const QByteArray garbage = QByteArray("this is not a database file at all ").repeated(200);
    {
        QFile file(path("broken.sqlite"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    qx::Error error;
    EXPECT_FALSE(QXDatabaseQueue::databaseQueueWithPath(path("broken.sqlite"), &error));
    EXPECT_TRUE(QXDatabaseErrors::isCorrupt(error)) << error.code;
    EXPECT_TRUE(error.message.contains("damaged or is not a database")) << error.message.toStdString();
    QFile file(path("broken.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST_F(DatabaseQueue, FileLockedByAnotherConnectionGivesALockedError) {
    auto queue = open("locked.sqlite");
    ASSERT_TRUE(queue);
    createTable(*queue);
    queue->setBusyTimeout(20);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path("locked.sqlite").toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    qx::Error error;
    queue->inDatabase([&](QXDatabase &db) {
        EXPECT_FALSE(
            db.executeUpdate("insert into recent_open values ('A', 'US', 'u', 'STK', 1)", {}, &error));
    });
    EXPECT_TRUE(QXDatabaseErrors::isLocked(error)) << error.code;
    EXPECT_TRUE(error.message.contains("locked by another connection"));
    EXPECT_FALSE(queue->inTransaction([](QXDatabase &, bool &) {}));
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(queue->inTransaction([](QXDatabase &db, bool &) {
        db.executeUpdate("insert into recent_open values ('A', 'US', 'u', 'STK', 1)");
    }));
    EXPECT_EQ(count(*queue), 1);
}

TEST_F(DatabaseQueue, ChartDatabaseOpensInTheSignedInUsersFolder) {
    QXDB::resetSharedInstances();
    auto anonymous = QXChartDB::sharedInstance();
    EXPECT_FALSE(anonymous->queue());
    EXPECT_TRUE(anonymous->dbPath().isEmpty());
    EXPECT_EQ(anonymous, QXChartDB::sharedInstance());

    signIn("10086");
    QXDB::resetSharedInstances();
    auto chart = QXChartDB::sharedInstance();
    ASSERT_TRUE(chart->queue());
    EXPECT_EQ(chart->dbPath(), path("Documents/User/10086/chart.sqlite"));
    EXPECT_TRUE(QFileInfo::exists(chart->dbPath()));
    QXDB::resetSharedInstances();
}

} // namespace
