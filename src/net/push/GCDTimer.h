// The push module's timer: one-shot or repeating, on an executor, calling a closure and/or a
// delegate on every tick. Created stopped; the first deadline is fixed at creation (start
// delay, else one interval); started once; stopped for good by invalidate() or destruction.
#pragma once

#include "platform/clock.h"
#include "platform/executor.h"
#include "platform/repeating_timer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class GCDTimerDelegate {
public:
    virtual ~GCDTimerDelegate() = default;
    virtual void timerDidFire() = 0;
};

class GCDTimer {
public:
    using Duration = qx::Clock::Duration;

    // `queue` must outlive the timer.
    GCDTimer(Duration interval, std::optional<Duration> startDelay, bool repeats, qx::Executor &queue,
             qx::Clock &clock = qx::Clock::current());
    ~GCDTimer();
    GCDTimer(const GCDTimer &) = delete;
    GCDTimer &operator=(const GCDTimer &) = delete;

    // Replaces the action (or delegate, held weakly) and starts the timer the first time.
    GCDTimer &start(std::function<void()> action);
    GCDTimer &start(std::weak_ptr<GCDTimerDelegate> delegate);
    void invalidate();

    bool isResumed() const;
    bool isInvalidated() const;

private:
    struct State;
    void resumeOnce();

    std::shared_ptr<State> m_state;
};
