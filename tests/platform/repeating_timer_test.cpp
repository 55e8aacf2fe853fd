#include "platform/dispatch.h"
#include "platform/repeating_timer.h"
#include "platform/timer_service.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

using namespace std::chrono_literals;

namespace {

enum class TimerOp { Start, Pause, Advance, Suspend, FireAfter, Invalidate, AdvanceWithoutRunning };

struct TimerStep {
    TimerOp op;
    qint64 ms;
    int ticks; // total handler calls expected after the step (and after running the target)
};

struct TimerCase {
    const char *name;
    std::vector<TimerStep> steps;
    bool validAtEnd = true;
};

void PrintTo(const TimerCase &c, std::ostream *os) {
    *os << c.name;
}

class TimerContractTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerContractTest, FollowsTheTimerContract) {
    qx::ManualClock clock;
    qx::ManualExecutor target;
    int ticks = 0;
    qx::RepeatingTimer timer(
        1s, target, [&] { ++ticks; }, clock);
    int index = 0;
    for (const TimerStep &step : GetParam().steps) {
        SCOPED_TRACE(::testing::Message() << "step " << index++);
        switch (step.op) {
        case TimerOp::Start:
            timer.start();
            break;
        case TimerOp::Pause:
            timer.pause();
            break;
        case TimerOp::Advance:
        case TimerOp::AdvanceWithoutRunning:
            clock.advanceMs(step.ms);
            break;
        case TimerOp::Suspend:
            clock.suspend(std::chrono::milliseconds(step.ms));
            break;
        case TimerOp::FireAfter:
            timer.fireAfter(std::chrono::milliseconds(step.ms));
            break;
        case TimerOp::Invalidate:
            timer.invalidate();
            break;
        }
        if (step.op == TimerOp::AdvanceWithoutRunning) {
            EXPECT_EQ(target.pendingCount(), static_cast<std::size_t>(step.ticks));
            continue;
        }
        if (step.op == TimerOp::FireAfter && step.ms == 0) {
            // A tick due at once is picked up by the timer thread.
            EXPECT_TRUE(qx::test::waitUntil([&] {
                target.runUntilIdle();
                return ticks >= step.ticks;
            }));
        }
        target.runUntilIdle();
        EXPECT_EQ(ticks, step.ticks);
    }
    EXPECT_EQ(timer.isValid(), GetParam().validAtEnd);
}

const TimerCase kTimerCases[] = {
    {"CreatedStopped", {{TimerOp::Advance, 10000, 0}}},
    {"FirstTickOneIntervalAfterStart",
     {{TimerOp::Start, 0, 0},
      {TimerOp::Advance, 999, 0},
      {TimerOp::Advance, 1, 1},
      {TimerOp::Advance, 1000, 2}}},
    {"StartWhileRunningKeepsPhase",
     {{TimerOp::Start, 0, 0},
      {TimerOp::Advance, 600, 0},
      {TimerOp::Start, 0, 0},
      {TimerOp::Advance, 400, 1}}},
    {"PauseStopsAndStartBeginsANewInterval",
     {{TimerOp::Start, 0, 0},
      {TimerOp::Advance, 1500, 1},
      {TimerOp::Pause, 0, 1},
      {TimerOp::Advance, 5000, 1},
      {TimerOp::Start, 0, 1},
      {TimerOp::Advance, 999, 1},
      {TimerOp::Advance, 1, 2}}},
    {"TicksPostedBeforeAPauseAreDropped",
     {{TimerOp::Start, 0, 0}, {TimerOp::AdvanceWithoutRunning, 2000, 2}, {TimerOp::Pause, 0, 0}}},
    {"JumpOfSeveralIntervalsGivesOneTickEach",
     {{TimerOp::Start, 0, 0}, {TimerOp::AdvanceWithoutRunning, 3500, 3}, {TimerOp::Advance, 500, 4}}},
    {"InvalidateIsFinal",
     {{TimerOp::Start, 0, 0},
      {TimerOp::Invalidate, 0, 0},
      {TimerOp::Start, 0, 0},
      {TimerOp::FireAfter, 10, 0},
      {TimerOp::Advance, 5000, 0}},
     false},
    {"FireAfterZeroTicksAtOnceThenEveryInterval",
     {{TimerOp::FireAfter, 0, 1}, {TimerOp::Advance, 999, 1}, {TimerOp::Advance, 1, 2}}},
    {"FireAfterMovesThePhase",
     {{TimerOp::Start, 0, 0},
      {TimerOp::Advance, 500, 0},
      {TimerOp::FireAfter, 200, 0},
      {TimerOp::Advance, 200, 1},
      {TimerOp::Advance, 999, 1},
      {TimerOp::Advance, 1, 2}}},
    {"SuspendDoesNotCountTowardsATick",
     {{TimerOp::Start, 0, 0}, {TimerOp::Suspend, 10000, 0}, {TimerOp::Advance, 1000, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Table, TimerContractTest, ::testing::ValuesIn(kTimerCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RepeatingTimerTest, CatchUpAfterALongJumpIsBounded) {
    qx::ManualClock clock;
    qx::ManualExecutor target;
    int ticks = 0;
    qx::RepeatingTimer timer(
        1s, target, [&] { ++ticks; }, clock);
    timer.start();
    clock.advance(1h);
    target.runUntilIdle();
    EXPECT_EQ(ticks, qx::RepeatingTimer::kMaxCatchUp);
    clock.advance(1s); // phase kept: the next tick is on the original grid
    target.runUntilIdle();
    EXPECT_EQ(ticks, qx::RepeatingTimer::kMaxCatchUp + 1);
}

TEST(RepeatingTimerTest, SingleShotFiresOnceAndThenIsInvalid) {
    qx::ManualClock clock;
    qx::ManualExecutor target;
    int ticks = 0;
    auto timer = qx::RepeatingTimer::singleShot(
        500ms, target, [&] { ++ticks; }, clock);
    clock.advanceMs(499);
    EXPECT_EQ(target.runUntilIdle(), 0u);
    clock.advanceMs(5000);
    EXPECT_TRUE(timer->isValid()); // until its tick has run
    target.runUntilIdle();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer->isValid());
    timer->fireAfter(0ms);
    clock.advanceMs(1000);
    target.runUntilIdle();
    EXPECT_EQ(ticks, 1);
}

TEST(RepeatingTimerTest, DestroyingTheTimerDropsItsQueuedTicksAndReleasesTheHandler) {
    qx::ManualClock clock;
    qx::ManualExecutor target;
    auto owned = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owned;
    {
        qx::RepeatingTimer timer(
            1s, target, [owned] { ++*owned; }, clock);
        owned.reset();
        timer.start();
        clock.advanceMs(1000);
        EXPECT_EQ(target.pendingCount(), 1u);
    }
    EXPECT_TRUE(watch.expired());
    target.runUntilIdle();
    EXPECT_EQ(qx::TimerService::shared().pendingCount(clock), 0u);
}

TEST(RepeatingTimerTest, RealClockTicksArriveOnTheMainThread) {
    std::atomic<int> ticks{0};
    std::atomic<bool> offMain{false};
    qx::RepeatingTimer timer(
        5ms, qx::mainExecutor(),
        [&] {
            if (!qx::dispatch::isMainThread()) offMain = true;
            ++ticks;
        },
        qx::Clock::system());
    timer.start();
    EXPECT_TRUE(qx::test::waitUntil([&] { return ticks.load() >= 3; }));
    timer.pause();
    EXPECT_FALSE(offMain.load());
}

TEST(RepeatingTimerTest, ManualClockDestroyedWithPendingTimersIsForgotten) {
    qx::ManualExecutor target;
    auto clock = std::make_unique<qx::ManualClock>();
    int ticks = 0;
    qx::RepeatingTimer timer(
        1s, target, [&] { ++ticks; }, *clock);
    timer.start();
    qx::Clock *raw = clock.get();
    clock.reset();
    // Nothing is left in the queue of a clock that is gone.
    EXPECT_EQ(qx::TimerService::shared().pendingCount(*raw), 0u);
    timer.pause();
}

} // namespace
