// Timers that run a block, and can be paused and resumed by moving their next firing.
//
// A scheduled timer keeps itself alive until it is invalidated (a timer that does not repeat
// invalidates itself after firing), so a caller may keep only a weak reference. Ticks run on
// the executor the timer was scheduled on (the main thread by default) and are timed on
// qx::Clock::current(), so tests drive them with a manual clock.
#pragma once

#include "platform/dispatch.h"
#include "platform/repeating_timer.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <mutex>

class QXBlockTimer : public std::enable_shared_from_this<QXBlockTimer> {
public:
    using Block = std::function<void(QXBlockTimer &timer)>;

    // A timer firing `interval` seconds from now (then every interval when it repeats),
    // already scheduled on `target`.
    static std::shared_ptr<QXBlockTimer>
    qx_scheduledTimerWithTimeInterval(double interval, bool repeats, Block block,
                                      qx::Executor &target = qx::mainExecutor());
    // A timer whose first firing is at `fireDate` (wall time), then every interval when it
    // repeats. It is not scheduled yet: the caller calls schedule().
    static std::shared_ptr<QXBlockTimer> qx_scheduledWithFireDate(const QDateTime &fireDate, double interval,
                                                                  bool repeats, Block block);
    // Calls the timer's block with the timer when the block is there and the timer is valid.
    static void qx_blockInvoke(QXBlockTimer *timer);

    // Starts the timer on `target`; a second call, or a call on an invalid timer, does nothing.
    void schedule(qx::Executor &target = qx::mainExecutor());

    // The next firing moves to the distant future (nothing fires until resumed).
    void pause();
    // The next firing is now, then every interval.
    void resume();
    // The next firing is `seconds` from now, then every interval.
    void resumeWithDelay(double seconds);
    // Final: the block is released and never called again. Pausing and resuming never
    // revive an invalidated timer.
    void invalidate();

    bool isValid() const;
    double timeInterval() const { return m_interval; }
    bool repeats() const { return m_repeats; }

    QXBlockTimer(const QXBlockTimer &) = delete;
    QXBlockTimer &operator=(const QXBlockTimer &) = delete;
    ~QXBlockTimer();

private:
    QXBlockTimer(double interval, bool repeats, Block block);
    // Moves the next firing `delay` from now; a negative delay means the distant future.
    void moveFireDate(qx::Clock::Duration delay);
    void fireFromTimer();

    const double m_interval;
    const bool m_repeats;
    mutable std::mutex m_mutex;
    Block m_block;
    bool m_valid = true;
    // Before schedule(): the delay of the first firing from the moment of scheduling, as
    // the wall date it stands for; a null date after pause().
    QDateTime m_firstFireDate;
    bool m_paused = false;
    std::unique_ptr<qx::RepeatingTimer> m_timer;
    std::shared_ptr<QXBlockTimer> m_self; // the "run loop" reference while scheduled
};
