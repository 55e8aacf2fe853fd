// Waits until the detail quotes of a list of securities have arrived, then hands the list to
// its owner: one detail request for the whole list with the quotes core, each record watched
// as its update monitor, and a 5-second time-out (main queue, current qx::Clock), whichever
// comes first. A new fetch on the same fetcher drops the previous one, whose completion is then
// never called.
//
// The completion runs after the fetcher has let go of the fetch and released its lock, so it
// may start the next fetch on the same fetcher.
#pragma once

#include "core/security/QXSecurity.h"
#include "core/utilities/QXHook.h"
#include "platform/executor.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

// Registers a detail request (behaviour `behavior`) for the securities with the quotes core and
// answers the function that withdraws it. The data layer installs it; until then nothing is
// registered (the records then only become ready through other requests).
QXHook<std::function<void()>(const QList<std::shared_ptr<QXSecurity>> &securities, quint64 behavior)> &
QXBatchDetailRequestHook();

class QXBatchDetailFetcher : public QXSecurityMonitorProtocol,
                             public std::enable_shared_from_this<QXBatchDetailFetcher> {
public:
    using OnFinished = std::function<void(const QList<std::shared_ptr<QXSecurity>> &securities)>;

    static constexpr qint64 kTimeoutMs = 5000;
    static constexpr quint64 kDetailBehavior = 2; // the full quote views' detail

    static std::shared_ptr<QXBatchDetailFetcher> make();
    ~QXBatchDetailFetcher() override;
    QXBatchDetailFetcher(const QXBatchDetailFetcher &) = delete;
    QXBatchDetailFetcher &operator=(const QXBatchDetailFetcher &) = delete;

    // Starts a fetch; the completion gets the same list, in the same order. An empty list
    // completes at once and registers nothing. Main thread.
    void fetch(const QList<std::shared_ptr<QXSecurity>> &securities, OnFinished onFinished);
    // Drops the pending fetch without calling its completion.
    void cancelFetching();
    // Whether a fetch waits for its completion.
    bool isFetching() const;

    void propertyUpdatedOfSecurity(QXSecurity &security) override;

private:
    QXBatchDetailFetcher() = default;
    void finish(quint64 generation);
    // What a step takes out of the fetch under the lock and ends outside it.
    struct Pending {
        std::function<void()> removeRequest;
        QList<std::shared_ptr<QXSecurity>> monitored;
        qx::CancelToken timeout;
    };
    Pending takePendingLocked();
    void endPending(Pending pending);

    mutable std::mutex m_lock;
    quint64 m_generation = 0;
    OnFinished m_onFinished;
    std::function<void()> m_removeRequest;
    QList<std::shared_ptr<QXSecurity>> m_securities;
    QSet<QString> m_readySecurities;
    qx::CancelToken m_timeoutWorkItem;
};
