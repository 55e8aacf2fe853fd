#include "platform/dispatch.h"
#include "platform/serial_queue.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(DispatchTest, RunOnMainIsSynchronousOnMainAndPostToMainAlwaysPosts) {
    ASSERT_TRUE(qx::dispatch::isMainThread());
    std::vector<int> order;
    qx::dispatch::runOnMain([&] { order.push_back(1); });
    qx::dispatch::postToMain([&] { order.push_back(3); });
    order.push_back(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(qx::test::waitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    qx::dispatch::runOnMain(nullptr); // nothing happens
}

TEST(DispatchTest, WorkFromAnotherThreadRunsOnMainInTheOrderPosted) {
    std::vector<int> order;
    std::atomic<bool> returnedFirst{false};
    bool allOnMain = true;
    std::thread worker([&] {
        EXPECT_FALSE(qx::dispatch::isMainThread());
        for (int i = 0; i < 100; ++i)
            qx::dispatch::runOnMain([&, i] {
                allOnMain = allOnMain && qx::dispatch::isMainThread();
                order.push_back(i);
            });
        returnedFirst = order.empty(); // main is blocked in join(): nothing ran yet
    });
    worker.join();
    EXPECT_TRUE(returnedFirst.load());
    ASSERT_TRUE(qx::test::waitUntil([&] { return order.size() == 100; }));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(order[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST(DispatchTest, ANestedEventLoopInATaskKeepsTheOrder) {
    std::vector<int> order;
    qx::dispatch::postToMain([&] {
        order.push_back(1);
        qx::dispatch::postToMain([&] { order.push_back(3); });
        // A modal loop inside a task: task 2, queued before task 3, still runs first.
        qx::test::waitUntil([&] { return order.size() == 3; }, 2s);
    });
    qx::dispatch::postToMain([&] { order.push_back(2); });
    EXPECT_TRUE(qx::test::waitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(DispatchTest, DelayedWorkOnAManualClockRunsWhenDueUnlessCancelled) {
    qx::ManualClock clock;
    qx::ScopedClock scope(clock);
    QStringList ran;
    qx::dispatch::runOnMainAfter(300, [&] { ran << QStringLiteral("a"); });
    auto cancelled = qx::dispatch::runOnMainAfter(200ms, [&] { ran << QStringLiteral("cancelled"); });
    qx::dispatch::runOnMainAfter(100ms, [&] { ran << QStringLiteral("b"); });
    cancelled.cancel();
    clock.advanceMs(299);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, QStringList{QStringLiteral("b")});
    clock.advanceMs(1);
    EXPECT_TRUE(qx::test::waitUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran.back(), QStringLiteral("a"));
    EXPECT_TRUE(cancelled.isCancelled());
}

TEST(DispatchTest, CancellingAfterTheTaskWasPostedStillStopsIt) {
    qx::ManualClock clock;
    qx::ManualExecutor exec;
    int runs = 0;
    auto token = exec.postAfter(
        10ms, [&] { ++runs; }, clock);
    clock.advanceMs(10);
    EXPECT_EQ(exec.pendingCount(), 1u);
    token.cancel();
    exec.runUntilIdle();
    EXPECT_EQ(runs, 0);
}

TEST(ManualExecutorTest, RunPendingLeavesWorkPostedMeanwhile) {
    qx::ManualExecutor exec;
    std::vector<int> order;
    exec.post([&] {
        order.push_back(1);
        EXPECT_TRUE(exec.isCurrent());
        exec.post([&] { order.push_back(3); });
    });
    exec.post([&] { order.push_back(2); });
    EXPECT_FALSE(exec.isCurrent());
    EXPECT_EQ(exec.runPending(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(exec.runUntilIdle(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SerialQueueTest, RunsTasksOneAtATimeInOrderOffTheCallingThread) {
    qx::SerialQueue queue(QStringLiteral("qx.test.serial"));
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<int> order;
    for (int i = 0; i < 500; ++i) {
        queue.post([&, i] {
            if (inside.fetch_add(1) != 0) overlapped = true;
            EXPECT_EQ(qx::SerialQueue::currentLabel(), QStringLiteral("qx.test.serial"));
            order.push_back(i);
            inside.fetch_sub(1);
        });
    }
    queue.sync([] {});
    ASSERT_EQ(order.size(), 500u);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(order[i], i);
    EXPECT_FALSE(overlapped.load());
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_TRUE(qx::SerialQueue::currentLabel().isEmpty());
}

TEST(SerialQueueTest, SyncFromInsideTheQueueRunsInlineAndDestructionWaitsForQueuedWork) {
    std::atomic<int> done{0};
    {
        qx::SerialQueue queue(QStringLiteral("qx.test.inline"));
        queue.sync([&] {
            EXPECT_TRUE(queue.isCurrent());
            queue.sync([&] { ++done; }); // would deadlock if it queued
        });
        EXPECT_EQ(done.load(), 1);
        for (int i = 0; i < 50; ++i)
            queue.post([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 51);
}

TEST(SerialQueueTest, ManyQueuesWaitingOnEachOtherDoNotStarveThePool) {
    // More blocked queues than pool threads: each sync lends its thread while waiting.
    const int count = QThread::idealThreadCount() * 2 + 8;
    std::vector<std::unique_ptr<qx::SerialQueue>> queues;
    for (int i = 0; i < count; ++i)
        queues.push_back(std::make_unique<qx::SerialQueue>(QStringLiteral("qx.test.chain.%1").arg(i)));
    std::atomic<int> reached{0};
    // Queue i waits synchronously for queue i+1; the last one just counts.
    std::function<void(int)> step = [&](int i) {
        ++reached;
        if (i + 1 < count) queues[i + 1]->sync([&, i] { step(i + 1); });
    };
    queues[0]->sync([&] { step(0); });
    EXPECT_EQ(reached.load(), count);
}

TEST(ConcurrentQueueTest, RunsTasksInParallelAndKnowsItsOwnTasks) {
    qx::ConcurrentQueue queue(QStringLiteral("qx.test.concurrent"));
    std::atomic<int> started{0};
    std::atomic<bool> sawCurrent{true};
    for (int i = 0; i < 2; ++i)
        queue.post([&] {
            sawCurrent = sawCurrent && queue.isCurrent();
            ++started;
            // Both tasks must be inside at once to pass the gate.
            while (started.load() < 2)
                std::this_thread::yield();
        });
    EXPECT_TRUE(qx::test::waitUntil([&] { return started.load() == 2; }));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(sawCurrent.load());
    EXPECT_FALSE(queue.isCurrent());
}

} // namespace
