#include "platform/locks.h"
#include "platform/weak_containers.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

TEST(SemaphoreLockTest, AdmitsItsCountOfHoldersAndAtLeastOne) {
    struct Case {
        qint64 count;
        int admitted;
    };
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{0, 1}, Case{-5, 1}}) {
        SCOPED_TRACE(c.count);
        qx::SemaphoreLock lock(c.count);
        int taken = 0;
        while (lock.tryLock())
            ++taken;
        EXPECT_EQ(taken, c.admitted);
        lock.unlock();
        EXPECT_TRUE(lock.tryLock());
    }
}

TEST(SemaphoreLockTest, TimedLockReportsATimeOutAndTakesNothing) {
    qx::SemaphoreLock lock;
    lock.lock();
    EXPECT_FALSE(lock.tryLockFor(10ms));
    EXPECT_EQ(lock.available(), 0);
    lock.unlock();
    EXPECT_EQ(lock.available(), 1);
    EXPECT_TRUE(lock.tryLockFor(0ms));
    lock.unlock();
}

TEST(SemaphoreLockTest, AnotherThreadMayGiveTheLockBackAndWakesAWaiter) {
    qx::SemaphoreLock lock;
    lock.lock();
    std::atomic<bool> got{false};
    std::thread waiter([&] { got = lock.tryLockFor(30s); });
    std::thread releaser([&] { lock.unlock(); }); // no owner: any thread may release
    releaser.join();
    waiter.join();
    EXPECT_TRUE(got.load());
    EXPECT_EQ(lock.available(), 0);
    {
        std::unique_lock guard(lock, std::defer_lock); // works with the standard lock helpers
        lock.unlock();
        EXPECT_TRUE(guard.try_lock_for(1s));
    }
    EXPECT_EQ(lock.available(), 1);
}

TEST(SemaphoreLockTest, KeepsCountersConsistentUnderContention) {
    qx::SemaphoreLock lock;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                std::lock_guard guard(lock);
                ++counter;
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(counter, 8000);
}

TEST(MonitorTest, IsReentrantAndSnapshotsAreCopies) {
    qx::Monitor<std::vector<int>> monitor(std::vector<int>{1});
    monitor.withLock([&](std::vector<int> &v) {
        v.push_back(2);
        // A callback under the lock may come back to the same monitor.
        monitor.withLock([](std::vector<int> &inner) { inner.push_back(3); });
    });
    auto copy = monitor.snapshot();
    monitor.set({});
    EXPECT_EQ(copy, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(monitor.snapshot().empty());
}

TEST(WeakContainersTest, WeakValueMapForgetsDeadValues) {
    qx::WeakValueMap<QString, int> map;
    auto live = std::make_shared<int>(1);
    map.insert(QStringLiteral("live"), live);
    map.insert(QStringLiteral("dead"), std::make_shared<int>(2));
    EXPECT_EQ(map.value(QStringLiteral("dead")), nullptr);
    EXPECT_EQ(map.size(), 1u);
    auto again = map.valueOrInsert(QStringLiteral("live"), [] { return std::make_shared<int>(9); });
    EXPECT_EQ(again, live);
    auto made = map.valueOrInsert(QStringLiteral("new"), [] { return std::make_shared<int>(7); });
    EXPECT_EQ(*made, 7);
    live.reset();
    again.reset();
    const auto snap = map.snapshot();
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_EQ(snap[0].first, QStringLiteral("new"));
}

TEST(WeakContainersTest, WeakSetHoldsByIdentityAndPurges) {
    qx::LockedWeakSet<int> set;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(1); // equal value, different object
    EXPECT_TRUE(set.add(a));
    EXPECT_FALSE(set.add(a));
    EXPECT_TRUE(set.add(b));
    EXPECT_TRUE(set.contains(b.get()));
    b.reset();
    EXPECT_EQ(set.size(), 1u);
    EXPECT_TRUE(set.remove(a.get()));
    EXPECT_TRUE(set.snapshot().empty());
}

TEST(WeakContainersTest, LockedListVisitsASnapshotSoVisitorsMayChangeIt) {
    qx::LockedList<int> list;
    for (int i : {1, 2, 2, 3})
        list.append(i);
    std::vector<int> seen;
    list.forEach([&](int v) {
        seen.push_back(v);
        list.removeAll(v); // no deadlock: the lock is not held here
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(list.size(), 0u);
}

} // namespace
