// The SQLite layer: one connection per database file, used one block at a time.
//
//     auto queue = QXDatabaseQueue::databaseQueueWithPath(path, &error);
//     queue->inDatabase([&](QXDatabase &db) {
//         QXResultSet rows = db.executeQuery("select * from recent_open where uuid = ?", {uuid});
//         while (rows.next()) list << rows.stringForColumn("symbol");
//     });
//
// Statements take their values only as bound parameters ("?"): a statement text with more
// than one statement, or with a parameter count that differs from the values given, is
// refused. Databases are opened in WAL mode. A file that is not a database or is damaged
// gives an error of kind corrupt, a file locked by another connection past the busy
// timeout an error of kind locked; nothing is deleted or recreated.
//
// A block runs on the calling thread while it holds the queue; blocks of one queue never
// overlap. Starting a block of a queue from inside one of its own blocks is refused (it
// would wait for itself). Result sets belong to their block: those still open when it
// returns are closed.
#pragma once

#include "platform/error.h"
#include "platform/value.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class QXDatabaseQueue;

// The error values of this layer: domain errorDomain(), code the SQLite result code.
class QXDatabaseErrors {
public:
    static const QString &errorDomain();
    enum Code : qint64 {
        Misuse = 21,  // refused statement, re-entry, closed database
        Busy = 5,     // locked by another connection
        Locked = 6,   // a table locked within the connection
        Corrupt = 11, // damaged database
        NotADatabase = 26,
    };
    static bool isCorrupt(const qx::Error &error);
    static bool isLocked(const qx::Error &error);
    static qx::Error make(qint64 code, const QString &message);
};

// The rows of one query, read with next(); column reads by name or index refer to the
// current row. After the end, after close() or after its block has returned, every read
// gives the empty value.
class QXResultSet {
public:
    QXResultSet() = default;

    bool next();
    void close();
    bool isOpen() const;

    int columnCount() const;
    int columnIndexForName(const QString &name) const; // -1 when there is none (any case)
    QString columnNameForIndex(int index) const;

    bool columnIsNull(const QString &name) const;
    bool columnIndexIsNull(int index) const;
    // A null text for SQL NULL.
    QString stringForColumn(const QString &name) const;
    QString stringForColumnIndex(int index) const;
    // 0 for SQL NULL.
    int intForColumn(const QString &name) const;
    int intForColumnIndex(int index) const;
    qint64 longLongIntForColumn(const QString &name) const;
    qint64 longLongIntForColumnIndex(int index) const;
    double doubleForColumn(const QString &name) const;
    double doubleForColumnIndex(int index) const;
    QByteArray dataForColumn(const QString &name) const;
    QByteArray dataForColumnIndex(int index) const;
    // The current row: column name -> text, integer, real, data or null.
    qx::ValueMap resultDictionary() const;

    struct Statement;

private:
    friend class QXDatabase;
    explicit QXResultSet(std::shared_ptr<Statement> statement);
    sqlite3_stmt *row(int index) const;

    std::shared_ptr<Statement> m_statement;
};

// The connection as a block sees it.
class QXDatabase {
public:
    // The rows of a query, or a closed result set with lastError() set.
    QXResultSet executeQuery(const QString &sql, const qx::ValueList &arguments = {},
                             qx::Error *error = nullptr);
    // Runs a statement that gives no rows; false with lastError() set on failure.
    bool executeUpdate(const QString &sql, const qx::ValueList &arguments = {}, qx::Error *error = nullptr);

    qint64 lastInsertRowId() const;
    int changes() const;
    // The last failure of this connection; empty after a success.
    qx::Error lastError() const { return m_lastError; }
    bool hadError() const { return m_lastError.code != 0; }
    QString databasePath() const { return m_path; }

    bool tableExists(const QString &tableName);

private:
    friend class QXDatabaseQueue;
    QXDatabase() = default;
    sqlite3_stmt *prepare(const QString &sql, const qx::ValueList &arguments, qx::Error *error);
    bool fail(int code, const QString &message, qx::Error *error);
    void closeOpenResultSets();

    sqlite3 *m_handle = nullptr;
    QString m_path;
    qx::Error m_lastError;
    std::vector<std::weak_ptr<QXResultSet::Statement>> m_openResultSets;
};

class QXDatabaseQueue {
public:
    // The queue of the database file at `path` (created when missing, in WAL mode): the
    // same queue while one is alive for that file. Null, with `error` set, when the file
    // cannot be opened or is not a usable database.
    static std::shared_ptr<QXDatabaseQueue> databaseQueueWithPath(const QString &path,
                                                                  qx::Error *error = nullptr);

    ~QXDatabaseQueue();
    QXDatabaseQueue(const QXDatabaseQueue &) = delete;
    QXDatabaseQueue &operator=(const QXDatabaseQueue &) = delete;

    QString path() const { return m_path; }

    // How long a statement waits for another connection's lock before it fails as busy.
    void setBusyTimeout(int milliseconds);

    // Runs `block` with the connection; false when it could not run (re-entry, closed).
    bool inDatabase(const std::function<void(QXDatabase &db)> &block, qx::Error *error = nullptr);
    // Runs `block` inside a transaction: committed unless the block sets `rollback`. False
    // when the transaction could not begin or commit (it is then rolled back) or was rolled
    // back by the block.
    bool inTransaction(const std::function<void(QXDatabase &db, bool &rollback)> &block,
                       qx::Error *error = nullptr);

    // Closes the connection (waiting for a running block; never from inside one); later
    // blocks are refused.
    void close();

private:
    QXDatabaseQueue() = default;
    bool enter(qx::Error *error);
    void leave();

    QString m_path;
    QXDatabase m_database;
    std::mutex m_mutex;
    std::mutex m_ownerMutex;
    std::thread::id m_owner;
};
