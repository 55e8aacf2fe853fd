// The main thread and the shared worker queues.
//
// The main thread is the thread of the QCoreApplication (the GUI thread). Work posted to it
// runs in the order posted, one task per turn of its event loop at most in batches, and is
// never coalesced. Delayed work is timed on the current qx::Clock.
#pragma once

#include "platform/executor.h"

#include <QString>

#include <deque>
#include <mutex>

class QThreadPool;

namespace qx {

// The executor of the main thread. Needs a QCoreApplication; work posted before one exists
// waits until the application runs its event loop.
Executor &mainExecutor();

namespace dispatch {

bool isMainThread();
// Runs `fn` at once when called on the main thread (it has run when this returns);
// otherwise posts it. An empty function does nothing.
void runOnMain(Task fn);
// Always posts, even from the main thread.
void postToMain(Task fn);
// Posts `fn` to the main thread after `delay`; cancel the token to drop it.
CancelToken runOnMainAfter(Clock::Duration delay, Task fn);
CancelToken runOnMainAfter(qint64 delayMs, Task fn);

} // namespace dispatch

// Tasks on a QThreadPool, run in parallel. A task learns through isCurrent() whether it runs
// on this queue.
class ConcurrentQueue final : public Executor {
public:
    enum class Priority { Background = 0, Low = 1, Default = 2, High = 3 };

    explicit ConcurrentQueue(QString label, Priority priority = Priority::Default,
                             QThreadPool *pool = nullptr);

    // Process-wide queues of each priority on the global thread pool.
    static ConcurrentQueue &global(Priority priority = Priority::Default);

    void post(Task task) override;
    bool isCurrent() const override;
    const QString &label() const { return m_label; }

private:
    QString m_label;
    Priority m_priority;
    QThreadPool *m_pool;
};

// Runs nothing by itself: a test decides when posted work runs.
class ManualExecutor final : public Executor {
public:
    void post(Task task) override;
    bool isCurrent() const override;

    // Runs the tasks queued when called (not those they post); returns how many ran.
    std::size_t runPending();
    // Runs until nothing is queued (at most `limit` tasks); returns how many ran.
    std::size_t runUntilIdle(std::size_t limit = 100000);
    std::size_t pendingCount() const;

private:
    bool runOne();

    mutable std::mutex m_mutex;
    std::deque<Task> m_tasks;
};

} // namespace qx
