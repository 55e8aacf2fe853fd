// The request batcher: collects requests for a short interval, then hands the whole batch
// to its delegate at once, on the main thread, so that many single requests become one
// back-end call.
//
// It may be fed from any thread. The first request after a hand-over schedules the next
// one `interval` milliseconds later; the scheduled hand-over keeps the batcher alive until
// it runs. The delegate is held weakly: without it the requests stay collected.
#pragma once

#include "core/utilities/QXSemaphoreLock.h"
#include "platform/dispatch.h"

#include <QList>

#include <memory>
#include <mutex>
#include <utility>

template <class T> class QXThrottle;

template <class T> class QXThrottleDelegate {
public:
    virtual ~QXThrottleDelegate() = default;
    // Takes the collected requests with QXThrottle::takeRequests().
    virtual void performExecutionOfThrottle(QXThrottle<T> &throttle) = 0;
};

template <class T> class QXThrottle : public std::enable_shared_from_this<QXThrottle<T>> {
public:
    static constexpr qint64 kDefaultInterval = 50; // milliseconds

    static std::shared_ptr<QXThrottle> create(const std::shared_ptr<QXThrottleDelegate<T>> &delegate,
                                              qint64 interval = kDefaultInterval) {
        return std::shared_ptr<QXThrottle>(new QXThrottle(delegate, interval));
    }

    QXThrottle(const QXThrottle &) = delete;
    QXThrottle &operator=(const QXThrottle &) = delete;

    void append(const T &request) { append(QList<T>{request}); }
    void append(const QList<T> &requests) {
        bool schedule = false;
        {
            std::lock_guard guard(m_lock);
            schedule = !std::exchange(m_isRunning, true);
            m_requests.append(requests);
        }
        if (schedule)
            qx::dispatch::runOnMainAfter(m_throttleInterval,
                                         [self = this->shared_from_this()] { self->fire(); });
    }

    // Every collected request in order; the list is left empty.
    QList<T> takeRequests() {
        std::lock_guard guard(m_lock);
        return std::exchange(m_requests, {});
    }

    // The scheduled hand-over; calls the delegate outside the lock.
    void fire() {
        {
            std::lock_guard guard(m_lock);
            m_isRunning = false;
        }
        if (auto delegate = m_delegate.lock()) delegate->performExecutionOfThrottle(*this);
    }

    qint64 throttleInterval() const { return m_throttleInterval; }
    bool isRunning() {
        std::lock_guard guard(m_lock);
        return m_isRunning;
    }

private:
    QXThrottle(const std::shared_ptr<QXThrottleDelegate<T>> &delegate, qint64 interval)
        : m_delegate(delegate)
        , m_throttleInterval(interval < 0 ? 0 : interval) {}

    QXSemaphoreLock m_lock;
    QList<T> m_requests;
    bool m_isRunning = false;
    std::weak_ptr<QXThrottleDelegate<T>> m_delegate;
    const qint64 m_throttleInterval;
};
