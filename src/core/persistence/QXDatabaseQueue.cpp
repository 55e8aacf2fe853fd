#include "core/persistence/QXDatabaseQueue.h"

#include "platform/decimal.h"
#include "platform/log.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <limits>
#include <map>

struct QXResultSet::Statement {
    sqlite3_stmt *statement = nullptr;
    bool hasRow = false;
    QString path;
    mutable QHash<QString, int> columns; // lower-case names, filled on first use

    ~Statement() { finalize(); }
    void finalize() {
        if (statement) sqlite3_finalize(statement);
        statement = nullptr;
        hasRow = false;
    }
};

namespace {

constexpr int kDefaultBusyTimeoutMs = 5000;

struct Registry {
    std::mutex mutex;
    std::map<QString, std::weak_ptr<QXDatabaseQueue>> queues;
};

Registry &registry() {
    static Registry instance;
    return instance;
}

QString describe(int code, const QString &path, const QString &detail) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("the database file %1 is damaged or is not a database (%2)").arg(path, detail);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("the database file %1 is locked by another connection (%2)").arg(path, detail);
    case SQLITE_CANTOPEN:
        return QStringLiteral("the database file %1 cannot be opened (%2)").arg(path, detail);
    default:
        return QStringLiteral("database %1: %2").arg(path, detail);
    }
}

QString errorText(sqlite3 *handle) {
    return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("no connection");
}

// Only white space and semicolons may follow the one statement.
bool isBlankTail(const char *tail) {
    for (; tail && *tail; ++tail)
        if (*tail != ';' && *tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r') return false;
    return true;
}

int bindValue(sqlite3_stmt *statement, int index, const qx::Value &value) {
    if (qx::isNullValue(value)) return sqlite3_bind_null(statement, index);
    if (qx::isDecimalValue(value)) {
        const QByteArray text = value.value<qx::Decimal>().toString().toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 number = value.toULongLong();
        if (number <= quint64(std::numeric_limits<qint64>::max()))
            return sqlite3_bind_int64(statement, index, qint64(number));
        const QByteArray text = QByteArray::number(number);
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QString: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return sqlite3_bind_blob(statement, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: // seconds since 1970, as a real
        return sqlite3_bind_double(statement, index, double(value.toDateTime().toMSecsSinceEpoch()) / 1000.0);
    default:
        return SQLITE_MISMATCH;
    }
}

} // namespace

// ---- errors ---------------------------------------------------------------------------------

const QString &QXDatabaseErrors::errorDomain() {
    static const QString domain = QStringLiteral("qx.sqlite");
    return domain;
}

bool QXDatabaseErrors::isCorrupt(const qx::Error &error) {
    return error.domain == errorDomain() && (error.code == Corrupt || error.code == NotADatabase);
}

bool QXDatabaseErrors::isLocked(const qx::Error &error) {
    return error.domain == errorDomain() && (error.code == Busy || error.code == Locked);
}

qx::Error QXDatabaseErrors::make(qint64 code, const QString &message) {
    return qx::Error{errorDomain(), code, message, {}};
}

// ---- result sets ----------------------------------------------------------------------------

QXResultSet::QXResultSet(std::shared_ptr<Statement> statement)
    : m_statement(std::move(statement)) {}

bool QXResultSet::next() {
    if (!m_statement || !m_statement->statement) return false;
    const int rc = sqlite3_step(m_statement->statement);
    if (rc == SQLITE_ROW) {
        m_statement->hasRow = true;
        return true;
    }
    if (rc != SQLITE_DONE) {
        sqlite3 *handle = sqlite3_db_handle(m_statement->statement);
        qx::log::error("%1", describe(rc, m_statement->path, errorText(handle)));
    }
    m_statement->finalize();
    return false;
}

void QXResultSet::close() {
    if (m_statement) m_statement->finalize();
}

bool QXResultSet::isOpen() const {
    return m_statement && m_statement->statement;
}

int QXResultSet::columnCount() const {
    return isOpen() ? sqlite3_column_count(m_statement->statement) : 0;
}

int QXResultSet::columnIndexForName(const QString &name) const {
    if (!isOpen()) return -1;
    if (m_statement->columns.isEmpty()) {
        const int count = sqlite3_column_count(m_statement->statement);
        for (int i = 0; i < count; ++i)
            m_statement->columns.insert(
                QString::fromUtf8(sqlite3_column_name(m_statement->statement, i)).toLower(), i);
    }
    return m_statement->columns.value(name.toLower(), -1);
}

QString QXResultSet::columnNameForIndex(int index) const {
    if (!isOpen() || index < 0 || index >= columnCount()) return {};
    return QString::fromUtf8(sqlite3_column_name(m_statement->statement, index));
}

sqlite3_stmt *QXResultSet::row(int index) const {
    if (!isOpen() || !m_statement->hasRow || index < 0 || index >= columnCount()) return nullptr;
    return m_statement->statement;
}

bool QXResultSet::columnIsNull(const QString &name) const {
    return columnIndexIsNull(columnIndexForName(name));
}

bool QXResultSet::columnIndexIsNull(int index) const {
    sqlite3_stmt *statement = row(index);
    return !statement || sqlite3_column_type(statement, index) == SQLITE_NULL;
}

QString QXResultSet::stringForColumn(const QString &name) const {
    return stringForColumnIndex(columnIndexForName(name));
}

QString QXResultSet::stringForColumnIndex(int index) const {
    sqlite3_stmt *statement = row(index);
    if (!statement || sqlite3_column_type(statement, index) == SQLITE_NULL) return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, index));
}

int QXResultSet::intForColumn(const QString &name) const {
    return intForColumnIndex(columnIndexForName(name));
}

int QXResultSet::intForColumnIndex(int index) const {
    sqlite3_stmt *statement = row(index);
    return statement ? sqlite3_column_int(statement, index) : 0;
}

qint64 QXResultSet::longLongIntForColumn(const QString &name) const {
    return longLongIntForColumnIndex(columnIndexForName(name));
}

qint64 QXResultSet::longLongIntForColumnIndex(int index) const {
    sqlite3_stmt *statement = row(index);
    return statement ? sqlite3_column_int64(statement, index) : 0;
}

double QXResultSet::doubleForColumn(const QString &name) const {
    return doubleForColumnIndex(columnIndexForName(name));
}

double QXResultSet::doubleForColumnIndex(int index) const {
    sqlite3_stmt *statement = row(index);
    return statement ? sqlite3_column_double(statement, index) : 0.0;
}

QByteArray QXResultSet::dataForColumn(const QString &name) const {
    return dataForColumnIndex(columnIndexForName(name));
}

QByteArray QXResultSet::dataForColumnIndex(int index) const {
    sqlite3_stmt *statement = row(index);
    if (!statement || sqlite3_column_type(statement, index) == SQLITE_NULL) return {};
    const void *blob = sqlite3_column_blob(statement, index);
    return QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(statement, index));
}

qx::ValueMap QXResultSet::resultDictionary() const {
    qx::ValueMap result;
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        sqlite3_stmt *statement = row(i);
        if (!statement) return {};
        qx::Value value;
        switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
            value = qx::Value::fromValue(qint64(sqlite3_column_int64(statement, i)));
            break;
        case SQLITE_FLOAT:
            value = sqlite3_column_double(statement, i);
            break;
        case SQLITE_TEXT:
            value = stringForColumnIndex(i);
            break;
        case SQLITE_BLOB:
            value = dataForColumnIndex(i);
            break;
        default:
            value = qx::nullValue();
        }
        result.insert(columnNameForIndex(i), value);
    }
    return result;
}

// ---- the connection -------------------------------------------------------------------------

bool QXDatabase::fail(int code, const QString &message, qx::Error *error) {
    m_lastError = QXDatabaseErrors::make(code & 0xff, message);
    qx::log::error("%1", message);
    if (error) *error = m_lastError;
    return false;
}

sqlite3_stmt *QXDatabase::prepare(const QString &sql, const qx::ValueList &arguments, qx::Error *error) {
    if (!m_handle) {
        fail(SQLITE_MISUSE, QStringLiteral("database %1 is closed").arg(m_path), error);
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &statement, &tail);
    if (rc != SQLITE_OK || !statement) {
        fail(rc == SQLITE_OK ? SQLITE_MISUSE : rc,
             describe(rc, m_path, errorText(m_handle) + QStringLiteral(" in: ") + sql), error);
        sqlite3_finalize(statement);
        return nullptr;
    }
    // One statement at a time, its values bound: nothing may ride along in the text.
    if (!isBlankTail(tail)) {
        sqlite3_finalize(statement);
        fail(SQLITE_MISUSE, QStringLiteral("refused: more than one statement in: %1").arg(sql), error);
        return nullptr;
    }
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != arguments.size()) {
        sqlite3_finalize(statement);
        fail(SQLITE_MISUSE,
             QStringLiteral("refused: %1 values for %2 parameters in: %3")
                 .arg(arguments.size())
                 .arg(expected)
                 .arg(sql),
             error);
        return nullptr;
    }
    for (int i = 0; i < expected; ++i) {
        const int bound = bindValue(statement, i + 1, arguments.at(i));
        if (bound != SQLITE_OK) {
            sqlite3_finalize(statement);
            fail(bound,
                 QStringLiteral("cannot bind value %1 (%2) in: %3")
                     .arg(i + 1)
                     .arg(arguments.at(i).typeName(), sql),
                 error);
            return nullptr;
        }
    }
    m_lastError = {};
    return statement;
}

QXResultSet QXDatabase::executeQuery(const QString &sql, const qx::ValueList &arguments, qx::Error *error) {
    sqlite3_stmt *statement = prepare(sql, arguments, error);
    if (!statement) return QXResultSet();
    auto holder = std::make_shared<QXResultSet::Statement>();
    holder->statement = statement;
    holder->path = m_path;
    m_openResultSets.push_back(holder);
    return QXResultSet(std::move(holder));
}

bool QXDatabase::executeUpdate(const QString &sql, const qx::ValueList &arguments, qx::Error *error) {
    sqlite3_stmt *statement = prepare(sql, arguments, error);
    if (!statement) return false;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return fail(rc, describe(rc, m_path, errorText(m_handle) + QStringLiteral(" in: ") + sql), error);
    return true;
}

qint64 QXDatabase::lastInsertRowId() const {
    return m_handle ? sqlite3_last_insert_rowid(m_handle) : 0;
}

int QXDatabase::changes() const {
    return m_handle ? sqlite3_changes(m_handle) : 0;
}

bool QXDatabase::tableExists(const QString &tableName) {
    QXResultSet rows = executeQuery(
        QStringLiteral("select name from sqlite_master where type = 'table' and lower(name) = lower(?)"),
        {tableName});
    const bool exists = rows.next();
    rows.close();
    return exists;
}

void QXDatabase::closeOpenResultSets() {
    for (const auto &weak : m_openResultSets)
        if (auto statement = weak.lock()) statement->finalize();
    m_openResultSets.clear();
}

// ---- the queue ------------------------------------------------------------------------------

std::shared_ptr<QXDatabaseQueue> QXDatabaseQueue::databaseQueueWithPath(const QString &path,
                                                                        qx::Error *error) {
    auto failed = [&](int code, const QString &message) -> std::shared_ptr<QXDatabaseQueue> {
        qx::log::error("%1", message);
        if (error) *error = QXDatabaseErrors::make(code & 0xff, message);
        return nullptr;
    };
    if (path.isEmpty()) return failed(SQLITE_CANTOPEN, QStringLiteral("no database path"));
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());

    std::lock_guard lock(registry().mutex);
    std::erase_if(registry().queues, [](const auto &entry) { return entry.second.expired(); });
    if (auto existing = registry().queues[absolute].lock()) return existing;

    QDir().mkpath(QFileInfo(absolute).path());
    sqlite3 *handle = nullptr;
    const QByteArray file = absolute.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = describe(rc, absolute, errorText(handle));
        sqlite3_close_v2(handle);
        return failed(rc, message);
    }
    sqlite3_busy_timeout(handle, kDefaultBusyTimeoutMs);

    // The first statements read the file's header and schema: a file that is no database,
    // or a damaged one, fails here rather than at the caller's first statement.
    auto run = [&](const char *sql, QByteArray *firstColumn) {
        sqlite3_stmt *statement = nullptr;
        int code = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_step(statement);
            if (code == SQLITE_ROW && firstColumn)
                *firstColumn = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            if (code == SQLITE_ROW || code == SQLITE_DONE) code = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        return code;
    };
    QByteArray mode;
    rc = run("select count(*) from sqlite_master", nullptr);
    if (rc == SQLITE_OK) rc = run("pragma journal_mode = wal", &mode);
    if (rc != SQLITE_OK) {
        const QString message = describe(rc, absolute, errorText(handle));
        sqlite3_close_v2(handle);
        return failed(rc, message);
    }
    if (mode.toLower() != "wal")
        qx::log::warning("database %1 stays in journal mode %2", absolute, QString(mode));

    std::shared_ptr<QXDatabaseQueue> queue(new QXDatabaseQueue());
    queue->m_path = absolute;
    queue->m_database.m_handle = handle;
    queue->m_database.m_path = absolute;
    registry().queues[absolute] = queue;
    return queue;
}

QXDatabaseQueue::~QXDatabaseQueue() {
    close();
}

void QXDatabaseQueue::setBusyTimeout(int milliseconds) {
    std::lock_guard lock(m_mutex);
    if (m_database.m_handle) sqlite3_busy_timeout(m_database.m_handle, milliseconds);
}

bool QXDatabaseQueue::enter(qx::Error *error) {
    {
        std::lock_guard owner(m_ownerMutex);
        if (m_owner == std::this_thread::get_id()) {
            const QString message =
                QStringLiteral("refused: a block of the database queue %1 cannot start another").arg(m_path);
            qx::log::error("%1", message);
            if (error) *error = QXDatabaseErrors::make(QXDatabaseErrors::Misuse, message);
            return false;
        }
    }
    m_mutex.lock();
    std::lock_guard owner(m_ownerMutex);
    m_owner = std::this_thread::get_id();
    return true;
}

void QXDatabaseQueue::leave() {
    m_database.closeOpenResultSets();
    {
        std::lock_guard owner(m_ownerMutex);
        m_owner = std::thread::id();
    }
    m_mutex.unlock();
}

bool QXDatabaseQueue::inDatabase(const std::function<void(QXDatabase &db)> &block, qx::Error *error) {
    if (!block || !enter(error)) return false;
    struct Leave {
        QXDatabaseQueue *queue;
        ~Leave() { queue->leave(); }
    } leaving{this};
    if (!m_database.m_handle) {
        m_database.fail(SQLITE_MISUSE, QStringLiteral("database %1 is closed").arg(m_path), error);
        return false;
    }
    block(m_database);
    return true;
}

bool QXDatabaseQueue::inTransaction(const std::function<void(QXDatabase &db, bool &rollback)> &block,
                                    qx::Error *error) {
    if (!block) return false;
    bool committed = false;
    const bool ran = inDatabase(
        [&](QXDatabase &db) {
            if (!db.executeUpdate(QStringLiteral("begin immediate transaction"), {}, error)) return;
            bool rollback = false;
            block(db, rollback);
            db.closeOpenResultSets();
            if (rollback) {
                db.executeUpdate(QStringLiteral("rollback transaction"));
                return;
            }
            committed = db.executeUpdate(QStringLiteral("commit transaction"), {}, error);
            if (!committed) {
                const qx::Error failure = db.lastError();
                db.executeUpdate(QStringLiteral("rollback transaction"));
                db.m_lastError = failure;
            }
        },
        error);
    return ran && committed;
}

void QXDatabaseQueue::close() {
    {
        std::lock_guard owner(m_ownerMutex);
        if (m_owner == std::this_thread::get_id()) {
            // The block holds the connection: closing here would wait for itself.
            qx::log::error("refused: the database queue %1 cannot be closed from one of its blocks", m_path);
            return;
        }
    }
    std::lock_guard lock(m_mutex);
    m_database.closeOpenResultSets();
    if (m_database.m_handle) sqlite3_close_v2(m_database.m_handle);
    m_database.m_handle = nullptr;
}
