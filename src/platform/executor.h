// Where work runs: the common interface of the main thread, serial queues, concurrent
// queues and the manual executor of tests, and the token that cancels delayed work.
#pragma once

#include "platform/clock.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace qx {

using Task = std::function<void()>;

// Cancels work scheduled for later. Copies share one state; an empty token cancels nothing.
class CancelToken {
public:
    CancelToken() = default;
    static CancelToken create();

    // Work not yet started never starts. Work already running is not interrupted.
    void cancel() const;
    bool isCancelled() const { return m_state && m_state->cancelled.load(std::memory_order_acquire); }
    bool isValid() const { return m_state != nullptr; }

    // Runs `fn` once on cancel (at once when already cancelled); used to drop timer entries.
    void onCancel(std::function<void()> fn) const;

private:
    struct State {
        std::atomic<bool> cancelled{false};
        std::mutex mutex;
        std::function<void()> onCancel;
    };
    std::shared_ptr<State> m_state;
};

class Executor {
public:
    virtual ~Executor() = default;

    // Queues `task`; tasks posted from one thread run in the order posted.
    virtual void post(Task task) = 0;
    // Whether the calling code runs on this executor.
    virtual bool isCurrent() const = 0;

    // Runs `task` at once when already on this executor, otherwise posts it.
    void dispatch(Task task) {
        if (isCurrent())
            task();
        else
            post(std::move(task));
    }

    // Posts `task` once `delay` has passed on `clock` (the current clock by default).
    // The executor must outlive the delay unless the token is cancelled first.
    CancelToken postAfter(Clock::Duration delay, Task task, Clock &clock = Clock::current());
};

} // namespace qx
