// The work of one warrant statistics type: the requests registered for it, by identifier.
//
// Every unit starts with an empty map and a lock of its own. The map is read and changed only
// while the lock is held, whichever thread registers, removes or walks the requests; the lock
// is not re-entrant and waits without a time limit, so no call out of the unit (the walker's
// function included) runs while it is held.
#pragma once

#include "core/utilities/QXSemaphoreLock.h"
#include "terminal/market/warrants/QXWARStatRequest.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QXWARStatUnitWork {
public:
    QXWARStatUnitWork() = default;
    QXWARStatUnitWork(const QXWARStatUnitWork &) = delete;
    QXWARStatUnitWork &operator=(const QXWARStatUnitWork &) = delete;

    // Stores the request under its identifier, replacing one stored there; none is ignored.
    void addRequest(const std::shared_ptr<QXWARStatRequest> &request);
    void removeRequest(const std::shared_ptr<QXWARStatRequest> &request);
    // The registered requests, taken under the lock; `visit` runs after it is given back.
    QList<std::shared_ptr<QXWARStatRequest>> requests();
    void forEachRequest(const std::function<void(const std::shared_ptr<QXWARStatRequest> &)> &visit);

    // The guard of the requests.
    QXSemaphoreLock &lock() { return m_lock; }

private:
    QHash<QString, std::shared_ptr<QXWARStatRequest>> m_requests;
    QXSemaphoreLock m_lock;
};
