#include "core/utilities/QXSemaphoreLock.h"

QXSemaphoreLock::QXSemaphoreLock()
    : QXSemaphoreLock(1) {}

QXSemaphoreLock::QXSemaphoreLock(std::int64_t value)
    : m_semaphore(value >= 2 ? value : 1) {}

bool QXSemaphoreLock::lockWithTimeout(Deadline deadline) {
    if (deadline == Forever) {
        lock();
        return true;
    }
    if (m_semaphore.tryLock()) return true;
    qx::Clock &clock = qx::Clock::current();
    if (clock.advancesOnItsOwn()) {
        const Deadline now = clock.monotonic();
        return now < deadline && m_semaphore.tryLockFor(deadline - now);
    }
    // A clock that moves only when a test moves it: wait in short real slices and look at
    // the clock between them, so the deadline passes when the test says so.
    constexpr auto slice = std::chrono::milliseconds(1);
    while (clock.monotonic() < deadline) {
        if (m_semaphore.tryLockFor(slice)) return true;
    }
    return m_semaphore.tryLock();
}

QXSemaphoreLock::Deadline QXSemaphoreLock::deadlineAfter(qx::Clock::Duration timeout) {
    const Deadline now = qx::Clock::current().monotonic();
    if (timeout >= Forever - now) return Forever;
    return now + timeout;
}
