#include "net/push/GCDTimer.h"

#include "platform/dispatch.h"

#include <gtest/gtest.h>

namespace push_gcd_timer_test {

using namespace std::chrono_literals;

struct CountingDelegate final : GCDTimerDelegate {
    void timerDidFire() override { ++fired; }
    int fired = 0;
};

class GCDTimerTest : public ::testing::Test {
protected:
    qx::ManualClock clock;
    qx::ManualExecutor queue;

    // Moves the clock and runs the ticks it posted.
    void advance(std::chrono::milliseconds d) {
        clock.advance(d);
        queue.runUntilIdle();
    }
};

TEST_F(GCDTimerTest, FirstDeadlineIsFixedAtCreation) {
    GCDTimer timer(100ms, std::nullopt, true, queue, clock);
    int ticks = 0;
    advance(150ms); // not started: nothing
    EXPECT_EQ(ticks, 0);
    timer.start([&] { ++ticks; });
    queue.runUntilIdle();
    EXPECT_EQ(ticks, 1); // started after the deadline: at once
    advance(99ms);
    EXPECT_EQ(ticks, 1);
    advance(1ms);
    EXPECT_EQ(ticks, 2);
    advance(100ms);
    EXPECT_EQ(ticks, 3);
}

TEST_F(GCDTimerTest, StartDelayAndSecondStartOnlyReplacesTheAction) {
    GCDTimer timer(100ms, 300ms, true, queue, clock);
    int first = 0, second = 0;
    timer.start([&] { ++first; });
    advance(200ms);
    timer.start([&] { ++second; });
    EXPECT_TRUE(timer.isResumed());
    advance(100ms);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(GCDTimerTest, OneShotFiresActionThenDelegateOnceAndInvalidates) {
    auto delegate = std::make_shared<CountingDelegate>();
    GCDTimer timer(50ms, std::nullopt, false, queue, clock);
    QStringList order;
    timer.start([&] { order << "action"; });
    timer.start(delegate);
    advance(50ms);
    advance(500ms);
    EXPECT_EQ(order, QStringList({"action"}));
    EXPECT_EQ(delegate->fired, 1);
    EXPECT_TRUE(timer.isInvalidated());
    EXPECT_FALSE(timer.isResumed());
}

TEST_F(GCDTimerTest, InvalidateIsFinalAndReleasingStopsTicks) {
    int ticks = 0;
    {
        GCDTimer timer(10ms, std::nullopt, true, queue, clock);
        timer.start([&] { ++ticks; });
        advance(10ms);
        EXPECT_EQ(ticks, 1);
    }
    advance(100ms);
    EXPECT_EQ(ticks, 1);

    GCDTimer timer(10ms, std::nullopt, true, queue, clock);
    timer.invalidate();
    timer.invalidate();
    timer.start([&] { ++ticks; });
    advance(100ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(timer.isInvalidated());

    // A delegate that is gone is not told.
    GCDTimer withDelegate(10ms, std::nullopt, true, queue, clock);
    {
        auto delegate = std::make_shared<CountingDelegate>();
        withDelegate.start(delegate);
    }
    advance(10ms); // nothing to call, no crash
}

} // namespace push_gcd_timer_test
