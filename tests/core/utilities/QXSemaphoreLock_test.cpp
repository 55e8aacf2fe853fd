#include "core/utilities/QXSemaphoreLock.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace QXSemaphoreLockTest {

using namespace std::chrono_literals;

// A deadline that has already passed: the call only tries.
QXSemaphoreLock::Deadline passed() {
    return qx::Clock::current().monotonic();
}

TEST(QXSemaphoreLock, CountAdmitsThatManyHolders) {
    const struct {
        std::int64_t value;
        int admitted;
    } cases[] = {{3, 3}, {1, 1}, {0, 1}, {-5, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        QXSemaphoreLock lock(c.value);
        for (int i = 0; i < c.admitted; ++i)
            EXPECT_TRUE(lock.lockWithTimeout(passed()));
        EXPECT_FALSE(lock.lockWithTimeout(passed()));
        lock.unlock();
        EXPECT_TRUE(lock.lockWithTimeout(passed()));
    }
}

TEST(QXSemaphoreLock, TimedWaitReportsTheTimeoutAndHoldsNothing) {
    qx::ManualClock clock;
    qx::ScopedClock scoped(clock);
    QXSemaphoreLock lock;
    lock.lock();

    const QXSemaphoreLock::Deadline deadline = QXSemaphoreLock::deadlineAfter(100ms);
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = lock.lockWithTimeout(deadline) ? 1 : 0; });
    clock.advance(50ms);
    EXPECT_EQ(result.load(), -1); // the deadline has not passed: still waiting
    clock.advance(50ms);
    EXPECT_TRUE(qx::test::waitUntil([&] { return result.load() != -1; }));
    waiter.join();
    EXPECT_EQ(result.load(), 0);

    // The failed waiter took nothing: one unlock frees the lock for exactly one holder.
    lock.unlock();
    EXPECT_TRUE(lock.lockWithTimeout(passed()));
    EXPECT_FALSE(lock.lockWithTimeout(passed()));
}

TEST(QXSemaphoreLock, TimedWaitGetsTheLockGivenBackBeforeTheDeadline) {
    qx::ManualClock clock;
    qx::ScopedClock scoped(clock);
    QXSemaphoreLock lock;
    lock.lock();
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = lock.lockWithTimeout(QXSemaphoreLock::deadlineAfter(1s)) ? 1 : 0; });
    // Given back by another thread than the one that took it: the lock has no owner.
    std::thread([&] { lock.unlock(); }).join();
    EXPECT_TRUE(qx::test::waitUntil([&] { return result.load() != -1; }));
    waiter.join();
    EXPECT_EQ(result.load(), 1);
    lock.unlock();
}

TEST(QXSemaphoreLock, ForeverWaitsUntilGivenBackAndGuardsWork) {
    QXSemaphoreLock lock;
    int counter = 0;
    std::thread workers[4];
    for (auto &w : workers)
        w = std::thread([&] {
            for (int i = 0; i < 1000; ++i) {
                if (i % 2) {
                    std::lock_guard guard(lock);
                    ++counter;
                } else {
                    ASSERT_TRUE(lock.lockWithTimeout(QXSemaphoreLock::Forever));
                    ++counter;
                    lock.unlock();
                }
            }
        });
    for (auto &w : workers)
        w.join();
    EXPECT_EQ(counter, 4000);
}

} // namespace QXSemaphoreLockTest
