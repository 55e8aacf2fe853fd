#include "platform/power_events.h"

#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(PowerEvents, RepeatsArePassedOnceAndListenersRunOnMain) {
    qx::PowerEvents events;
    std::vector<qx::PowerEvents::Event> seen;
    bool onMain = true;
    const int id = events.addListener([&](qx::PowerEvents::Event event) {
        seen.push_back(event);
        onMain = onMain && qx::dispatch::isMainThread();
    });
    events.notify(qx::PowerEvents::Event::ScreensWake); // awake already: nothing
    events.notify(qx::PowerEvents::Event::ScreensSleep);
    events.notify(qx::PowerEvents::Event::ScreensSleep);
    std::thread([&] { events.notify(qx::PowerEvents::Event::ScreensWake); }).join();
    ASSERT_TRUE(qx::test::waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<qx::PowerEvents::Event>{qx::PowerEvents::Event::ScreensSleep,
                                                         qx::PowerEvents::Event::ScreensWake}));
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(events.screensAsleep());
    events.removeListener(id);
    events.notify(qx::PowerEvents::Event::ScreensSleep);
    EXPECT_EQ(seen.size(), 2u);
}
