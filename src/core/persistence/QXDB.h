// The databases of the signed-in user: one object per database class for the process,
// each with its database queue (QXDatabaseQueue) or none when it could not be opened.
#pragma once

#include "core/persistence/QXDatabaseQueue.h"

#include <QString>

#include <functional>
#include <memory>
#include <typeindex>

class QXDB {
public:
    virtual ~QXDB() = default;
    QXDB(const QXDB &) = delete;
    QXDB &operator=(const QXDB &) = delete;

    // The queue of the open database; null when none was opened.
    std::shared_ptr<QXDatabaseQueue> queue() const { return m_queue; }
    // The path of the open database; empty when none.
    QString dbPath() const { return m_queue ? m_queue->path() : QString(); }
    // Why no database is open; empty when one is.
    qx::Error openError() const { return m_openError; }

    // The one instance of the database class `T` (created on first use).
    template <class T> static std::shared_ptr<T> sharedInstanceOf() {
        return std::static_pointer_cast<T>(
            instanceFor(typeid(T), [] { return std::shared_ptr<QXDB>(new T()); }));
    }
    // Drops every instance (sign-out, user switch): the next use opens the new user's files.
    static void resetSharedInstances();

protected:
    QXDB() = default;
    // Opens `fileName` in the signed-in user's folder; false when nobody with a valid id is
    // signed in or the file cannot be opened.
    bool openInCurrentUserFolder(const QString &fileName);
    bool openAtPath(const QString &path);

private:
    static std::shared_ptr<QXDB> instanceFor(std::type_index type,
                                             const std::function<std::shared_ptr<QXDB>()> &make);

    std::shared_ptr<QXDatabaseQueue> m_queue;
    qx::Error m_openError;
};

// The chart database, "chart.sqlite" in the signed-in user's folder.
class QXChartDB : public QXDB {
public:
    static std::shared_ptr<QXChartDB> sharedInstance() { return sharedInstanceOf<QXChartDB>(); }

private:
    friend class QXDB;
    QXChartDB();
};
