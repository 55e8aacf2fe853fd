#include "core/utilities/QXBlockTimer.h"
#include "core/utilities/QXMainThreadExecute.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace QXBlockTimerTest {

using namespace std::chrono_literals;

class QXBlockTimerFixture : public ::testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
    qx::ManualExecutor executor;
    int fired = 0;

    QXBlockTimer::Block counting() {
        return [this](QXBlockTimer &) { ++fired; };
    }
    // Runs what the timer posted so far.
    void runPosted() { executor.runUntilIdle(); }
    // Runs posted ticks until `expected` have fired. A tick that falls due may be posted by
    // the timer thread just after the clock moved, so the test waits for it rather than
    // assuming it was posted before advance() returned.
    bool firesUpTo(int expected) {
        const bool reached = qx::test::waitUntil([&] {
            executor.runUntilIdle();
            return fired >= expected;
        });
        return reached && fired == expected;
    }
};

TEST_F(QXBlockTimerFixture, RepeatingTimerFiresEveryIntervalUntilInvalidated) {
    auto timer = QXBlockTimer::qx_scheduledTimerWithTimeInterval(1.0, true, counting(), executor);
    clock.advance(999ms);
    runPosted();
    EXPECT_EQ(fired, 0);
    clock.advance(1ms);
    EXPECT_TRUE(firesUpTo(1));
    clock.advance(3s);
    EXPECT_TRUE(firesUpTo(4));

    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    clock.advance(5s);
    runPosted();
    EXPECT_EQ(fired, 4);
    timer->resume(); // never revives an invalidated timer
    clock.advance(5s);
    runPosted();
    EXPECT_EQ(fired, 4);
}

TEST_F(QXBlockTimerFixture, PauseThenResumeFiresAtOnceThenEveryInterval) {
    auto timer = QXBlockTimer::qx_scheduledTimerWithTimeInterval(1.0, true, counting(), executor);
    timer->pause();
    clock.advance(10s);
    runPosted();
    EXPECT_EQ(fired, 0);

    timer->resume();
    EXPECT_TRUE(firesUpTo(1)); // at once, without the clock moving
    clock.advance(1s);
    EXPECT_TRUE(firesUpTo(2));

    timer->pause();
    timer->resumeWithDelay(2.0);
    clock.advance(1999ms);
    runPosted();
    EXPECT_EQ(fired, 2);
    clock.advance(1ms);
    EXPECT_TRUE(firesUpTo(3));
    timer->invalidate();
}

TEST_F(QXBlockTimerFixture, OneShotFiresOnceAndKeepsItselfAliveUntilThen) {
    std::weak_ptr<QXBlockTimer> weak;
    {
        auto timer = QXBlockTimer::qx_scheduledTimerWithTimeInterval(0.5, false, counting(), executor);
        weak = timer;
    }
    ASSERT_FALSE(weak.expired()); // scheduled: the timer holds itself
    clock.advance(500ms);
    EXPECT_TRUE(firesUpTo(1));
    EXPECT_TRUE(weak.expired()); // fired and invalid: released
    clock.advance(5s);
    runPosted();
    EXPECT_EQ(fired, 1);
}

TEST_F(QXBlockTimerFixture, FireDateTimerWaitsForScheduleAndBlockMayInvalidate) {
    const QDateTime fireDate = clock.wallTime().addSecs(2);
    auto timer = QXBlockTimer::qx_scheduledWithFireDate(fireDate, 1.0, true, [this](QXBlockTimer &t) {
        if (++fired == 2) t.invalidate();
    });
    clock.advance(3s); // past the fire date, but not scheduled yet
    runPosted();
    EXPECT_EQ(fired, 0);

    timer->schedule(executor); // the fire date has passed: fires at once
    EXPECT_TRUE(firesUpTo(1));
    clock.advance(1s);
    EXPECT_TRUE(firesUpTo(2));
    EXPECT_FALSE(timer->isValid());
    clock.advance(5s);
    runPosted();
    EXPECT_EQ(fired, 2);

    // The block is released with the timer: invoking it calls nothing.
    QXBlockTimer::qx_blockInvoke(timer.get());
    QXBlockTimer::qx_blockInvoke(nullptr);
    EXPECT_EQ(fired, 2);
}

TEST(QXMainThreadExecute, RunsAtOnceOnMainAndQueuesInOrderFromOtherThreads) {
    bool ranAtOnce = false;
    QXMainThreadExecute([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);

    std::vector<int> order;
    std::atomic<bool> ranBeforeReturn{true};
    // The main thread is blocked in join() meanwhile, so nothing queued can have run yet.
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
            QXMainThreadExecute([&order, i] { order.push_back(i); });
        ranBeforeReturn = !order.empty();
    }).join();
    EXPECT_FALSE(ranBeforeReturn.load());
    ASSERT_TRUE(qx::test::waitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    QXMainThreadExecute({}); // nothing to run: nothing happens
}

} // namespace QXBlockTimerTest
