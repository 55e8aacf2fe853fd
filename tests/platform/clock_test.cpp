#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

TEST(ClockTest, SystemClockMovesForwardAndBootTimeIsNotBehindMonotonic) {
    auto &c = qx::Clock::system();
    const auto m1 = c.monotonic();
    const auto b1 = c.bootTime();
    EXPECT_GE(c.monotonic(), m1);
    EXPECT_GE(c.bootTime(), b1);
    const qint64 wall = c.wallMs();
    EXPECT_LE(std::llabs(wall - QDateTime::currentMSecsSinceEpoch()), 5000);
    EXPECT_EQ(c.wallTime().timeSpec(), Qt::UTC);
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    qx::ManualClock clock(1'000'000);
    const auto m0 = clock.monotonic();
    const auto b0 = clock.bootTime();
    EXPECT_EQ(clock.wallMs(), 1'000'000);
    EXPECT_FALSE(clock.advancesOnItsOwn());

    clock.advanceMs(250);
    EXPECT_EQ(clock.monotonic() - m0, 250ms);
    EXPECT_EQ(clock.bootTime() - b0, 250ms);
    EXPECT_EQ(clock.wallMs(), 1'000'250);

    clock.suspend(10s); // sleep: monotonic stands still, boot and wall time go on
    EXPECT_EQ(clock.monotonic() - m0, 250ms);
    EXPECT_EQ(clock.bootTime() - b0, 10250ms);
    EXPECT_EQ(clock.wallMs(), 1'010'250);

    clock.setWallMs(5); // a correction moves the wall time only, backwards too
    EXPECT_EQ(clock.wallMs(), 5);
    EXPECT_EQ(clock.bootTime() - b0, 10250ms);

    clock.advance(-5s); // ignored
    EXPECT_EQ(clock.monotonic() - m0, 250ms);
}

TEST(ClockTest, ListenersHearEveryMoveUntilRemoved) {
    qx::ManualClock clock;
    std::atomic<int> heard{0};
    const int id = clock.addChangeListener([&] { ++heard; });
    clock.advanceMs(1);
    clock.suspend(1s);
    clock.setWallTime(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(heard.load(), 3);
    clock.removeChangeListener(id);
    clock.advanceMs(1);
    EXPECT_EQ(heard.load(), 3);
}

TEST(ClockTest, ScopedClockInstallsAndRestoresTheCurrentClock) {
    EXPECT_EQ(&qx::Clock::current(), &qx::Clock::system());
    qx::ManualClock outer;
    {
        qx::ScopedClock a(outer);
        EXPECT_EQ(&qx::Clock::current(), &outer);
        qx::ManualClock inner;
        {
            qx::ScopedClock b(inner);
            EXPECT_EQ(&qx::Clock::current(), &inner);
        }
        EXPECT_EQ(&qx::Clock::current(), &outer);
    }
    EXPECT_EQ(&qx::Clock::current(), &qx::Clock::system());
}
