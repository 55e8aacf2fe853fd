// A task that loads one data set, keeps it, and reloads it periodically.
//
// loadAll() hands out the load signal: cold (each subscription runs the request once and
// handles its answer) and never failing (a failed load sends one empty value and completes),
// so a start-up loader that waits on it is never held up. While a built load signal has not
// answered yet, later loadAll() calls hand out the same signal. Every loadAll() also checks the
// polling settings: with polling on and a positive interval, a repeating timer on the current
// clock, ticking on the main thread, runs one load per interval; it is restarted only when the
// interval changes.
//
// Subclasses supply createRequest() and handleResponse(), and may override the polling
// settings, handleError() and didFinishLoad(). Tasks are held by std::shared_ptr: loads and
// timer ticks hold them weakly.
#pragma once

#include "platform/error.h"
#include "platform/signal.h"
#include "platform/value.h"

#include <memory>
#include <mutex>
#include <optional>

namespace qx {
class RepeatingTimer;
}

class QXPreloadBaseTask : public std::enable_shared_from_this<QXPreloadBaseTask> {
public:
    QXPreloadBaseTask();
    virtual ~QXPreloadBaseTask();
    QXPreloadBaseTask(const QXPreloadBaseTask &) = delete;
    QXPreloadBaseTask &operator=(const QXPreloadBaseTask &) = delete;

    virtual bool isPollingEnabled() const { return false; }
    // Seconds; 0, negative or not a number stops polling.
    virtual double pollingInterval() const { return 0; }
    virtual qx::Signal<qx::Value> loadAll();

    // A load signal has been handed out and has not answered yet.
    bool isLoading() const;
    // The interval of the running polling timer; 0 when none runs.
    double activePollingInterval() const;
    bool hasPollingTimer() const;

protected:
    // The request whose value is the data set. The base logs that a subclass must override it
    // and answers one empty value.
    virtual qx::Signal<qx::Value> createRequest();
    virtual void handleResponse(const qx::Value &response);
    // Logs "Request error: " and the error's message ("--" without one).
    virtual void handleError(const std::optional<qx::Error> &error);
    virtual void didFinishLoad() {}

    void setupPollingIfNeeded();

private:
    void finishLoad();

    mutable std::mutex m_mutex;
    bool m_isLoading = false;
    std::optional<qx::Signal<qx::Value>> m_querySignal;
    std::unique_ptr<qx::RepeatingTimer> m_pollingTimer;
    double m_activePollingInterval = 0;
};
