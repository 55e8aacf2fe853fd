#include "core/utilities/QXActionThrottle.h"

#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace QXActionThrottleTest {

using namespace std::chrono_literals;
using Policy = QXActionThrottle::Policy;
using DelayType = QXActionThrottle::DelayType;

void drainMain() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

class QXActionThrottleClock : public ::testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
    const qint64 start = clock.monotonicMs();

    qint64 now() const { return clock.monotonicMs() - start; }

    // Moves the clock in 10 ms steps up to `endMs`, letting due work run at each step before
    // the calls of that moment are made.
    void runTimeline(const std::multimap<qint64, std::function<void()>> &calls, qint64 endMs) {
        for (qint64 t = 0; t <= endMs; t += 10) {
            if (t > now()) clock.advanceMs(t - now());
            drainMain();
            auto [from, to] = calls.equal_range(t);
            for (auto it = from; it != to; ++it)
                it->second();
        }
    }
};

struct WindowCase {
    const char *name;
    Policy policy;
    DelayType delayType;
    double delay;
    std::vector<std::pair<qint64, std::string>> calls;
    std::vector<std::pair<qint64, std::string>> runs; // moment and label of every run
};

TEST_F(QXActionThrottleClock, Windows) {
    std::vector<std::pair<qint64, std::string>> everyTenth;
    for (int i = 0; i <= 10; ++i)
        everyTenth.push_back({i * 100, std::string(1, static_cast<char>('A' + i))});
    const WindowCase cases[] = {
        {"leading fixed runs the first call of a window",
         Policy::leading,
         DelayType::fixed,
         0.3,
         {{0, "A"}, {100, "B"}, {200, "C"}, {350, "D"}},
         {{0, "A"}, {350, "D"}}},
        {"trailing fixed runs the latest call when the window ends",
         Policy::trailing,
         DelayType::fixed,
         0.3,
         {{0, "A"}, {100, "B"}, {200, "C"}, {250, "D"}, {350, "E"}},
         {{300, "D"}, {650, "E"}}},
        {"trailing refreshed runs once, a delay after the last call",
         Policy::trailing,
         DelayType::refreshed,
         0.2,
         everyTenth,
         {{1200, "K"}}},
        {"leading refreshed: a call in the window neither runs nor extends it",
         Policy::leading,
         DelayType::refreshed,
         0.3,
         {{0, "A"}, {200, "B"}, {310, "C"}},
         {{0, "A"}, {310, "C"}}},
    };
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        QXActionThrottle throttle(c.policy, c.delayType, c.delay);
        std::vector<std::pair<qint64, std::string>> runs;
        std::multimap<qint64, std::function<void()>> calls;
        const qint64 offset = now();
        for (const auto &[t, label] : c.calls)
            calls.insert({offset + t, [&, label = label] {
                              throttle.perform([&, label] { runs.push_back({now() - offset, label}); });
                          }});
        runTimeline(calls, offset + 2000);
        EXPECT_EQ(runs, c.runs);
        EXPECT_FALSE(throttle.isProcessing());
    }
}

TEST_F(QXActionThrottleClock, ActionSubmittedWhileItsWindowEndsOpensANewWindow) {
    QXActionThrottle throttle(Policy::trailing, DelayType::fixed, 0.1);
    int runs = 0;
    std::function<void()> again = [&] {
        if (++runs == 1) throttle.perform(again);
    };
    throttle.perform(again);
    clock.advance(100ms);
    drainMain();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(throttle.isProcessing());
    clock.advance(100ms);
    drainMain();
    EXPECT_EQ(runs, 2);
}

TEST_F(QXActionThrottleClock, DestroyedThrottleDropsItsPendingAction) {
    int runs = 0;
    {
        QXActionThrottle throttle(Policy::trailing, DelayType::refreshed, 0.1);
        throttle.perform([&] { ++runs; });
    }
    clock.advance(1s);
    drainMain();
    EXPECT_EQ(runs, 0);
}

TEST_F(QXActionThrottleClock, DistinctThrottleOverATrailingWindow) {
    QXDistinctActionThrottle<int> throttle(Policy::trailing, DelayType::fixed, 0.3);
    std::vector<int> runs;
    auto record = [&](const int &v) { runs.push_back(v); };

    throttle.perform(5, record);
    throttle.perform(6, record);
    throttle.perform(5, record);
    clock.advance(300ms);
    drainMain();
    EXPECT_EQ(runs, std::vector<int>{5}); // once, with the last value

    throttle.perform(6, record);
    throttle.perform(5, record); // back to the value that last ran: nothing to do
    clock.advance(300ms);
    drainMain();
    EXPECT_EQ(runs, std::vector<int>{5});

    throttle.reset();
    throttle.perform(5, record);
    clock.advance(300ms);
    drainMain();
    EXPECT_EQ(runs, (std::vector<int>{5, 5}));
}

TEST_F(QXActionThrottleClock, DistinctThrottleOverALeadingWindowKeepsDroppedValuesSubmittable) {
    QXDistinctActionThrottle<int> throttle(Policy::leading, DelayType::fixed, 0.3);
    std::vector<int> runs;
    auto record = [&](const int &v) { runs.push_back(v); };

    throttle.perform(5, record);
    throttle.perform(5, record); // equal in a row: dropped before the window
    throttle.perform(6, record); // the window is open: not executed
    EXPECT_EQ(runs, std::vector<int>{5});
    EXPECT_EQ(throttle.lastInputValue(), 5);

    clock.advance(300ms);
    drainMain();
    throttle.perform(6, record); // the value dropped by the window goes through later
    EXPECT_EQ(runs, (std::vector<int>{5, 6}));
}

TEST(QXActionThrottle, MultipleClicks) {
    struct Case {
        std::optional<QXInputEvent> event;
        bool multiple;
    };
    const Case cases[] = {
        {QXInputEvent{QXInputEvent::LeftMouseUp, 2}, true},
        {QXInputEvent{QXInputEvent::RightMouseDown, 3}, true},
        {QXInputEvent{QXInputEvent::OtherMouseUp, 2}, true},
        {QXInputEvent{QXInputEvent::LeftMouseUp, 1}, false},
        {QXInputEvent{QXInputEvent::KeyDown, 2}, false},
        {std::nullopt, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXActionThrottle::isMultipleClick(c.event), c.multiple);

    QXActionThrottle throttle(Policy::leading, DelayType::fixed, 0.0);
    int runs = 0;
    EXPECT_FALSE(throttle.perform(QXInputEvent{QXInputEvent::LeftMouseUp, 2}, [&] { ++runs; }));
    EXPECT_TRUE(throttle.perform(QXInputEvent{QXInputEvent::KeyDown, 1}, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);

    // Without an event the application's current event is asked.
    QXHookOverride inputEvent = QXActionThrottle::currentInputEvent().override([] {
        return std::optional(QXInputEvent{QXInputEvent::LeftMouseDown, 2});
    });
    EXPECT_TRUE(QXActionThrottle::isMultipleClick(std::nullopt));
    inputEvent.release();
    EXPECT_FALSE(QXActionThrottle::isMultipleClick(std::nullopt));
}

} // namespace QXActionThrottleTest
