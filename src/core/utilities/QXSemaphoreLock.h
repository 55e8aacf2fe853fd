// The lock that guards the terminal's shared maps and caches: a counting semaphore that
// starts at 1 (a mutual-exclusion lock) or at a larger count of holders admitted at once.
//
// It has no owner: any thread may give it back. It is not re-entrant: a thread that takes
// a count-1 lock twice without giving it back waits for ever. It is BasicLockable, so
// std::lock_guard<QXSemaphoreLock> works. Keep the span between lock and unlock short and
// never call out to observers while holding it.
#pragma once

#include "platform/clock.h"
#include "platform/locks.h"

#include <cstdint>

class QXSemaphoreLock {
public:
    // A point on the monotonic time of qx::Clock::current().
    using Deadline = qx::Clock::Duration;
    static constexpr Deadline Forever = Deadline::max();

    QXSemaphoreLock();
    // Counts of 2 or more admit that many holders; anything less gives 1.
    explicit QXSemaphoreLock(std::int64_t value);

    QXSemaphoreLock(const QXSemaphoreLock &) = delete;
    QXSemaphoreLock &operator=(const QXSemaphoreLock &) = delete;

    // Waits without deadline.
    void lock() { m_semaphore.lock(); }
    // Waits until the deadline; true when the lock was taken, false when the deadline passed
    // first (the lock is then not held and must not be given back). A deadline already
    // passed only tries; Forever waits without deadline.
    [[nodiscard]] bool lockWithTimeout(Deadline deadline);
    // Gives the lock back and wakes one waiter.
    void unlock() { m_semaphore.unlock(); }

    // The deadline `timeout` from now on the current clock.
    static Deadline deadlineAfter(qx::Clock::Duration timeout);

private:
    qx::SemaphoreLock m_semaphore;
};
