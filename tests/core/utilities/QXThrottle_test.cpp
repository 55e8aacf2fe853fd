#include "core/utilities/QXThrottle.h"

#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <thread>

namespace QXThrottleTest {

using namespace std::chrono_literals;

void drainMain() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

struct Collector final : QXThrottleDelegate<QString> {
    QList<QList<QString>> batches;
    QList<qint64> moments;
    qx::Clock *clock = nullptr;
    bool onMain = true;
    void performExecutionOfThrottle(QXThrottle<QString> &throttle) override {
        onMain = onMain && qx::dispatch::isMainThread();
        moments.append(clock->monotonicMs());
        batches.append(throttle.takeRequests());
    }
};

class QXThrottleBatches : public ::testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
};

TEST_F(QXThrottleBatches, RequestsOfOneIntervalAreHandedOverTogether) {
    auto delegate = std::make_shared<Collector>();
    delegate->clock = &clock;
    const qint64 start = clock.monotonicMs();
    auto throttle = QXThrottle<QString>::create(delegate);
    EXPECT_EQ(throttle->throttleInterval(), 50);

    std::thread([&] { throttle->append(QStringLiteral("a")); }).join();
    clock.advance(5ms);
    std::thread([&] { throttle->append(QList<QString>{QStringLiteral("b"), QStringLiteral("c")}); }).join();
    clock.advance(44ms);
    drainMain();
    EXPECT_TRUE(delegate->batches.isEmpty());
    clock.advance(1ms);
    drainMain();
    ASSERT_EQ(delegate->batches.size(), 1);
    EXPECT_EQ(delegate->batches[0], (QList<QString>{"a", "b", "c"}));
    EXPECT_EQ(delegate->moments[0] - start, 50);
    EXPECT_TRUE(delegate->onMain);
    EXPECT_TRUE(throttle->takeRequests().isEmpty());

    // The next request opens the next interval.
    throttle->append(QStringLiteral("d"));
    clock.advance(50ms);
    drainMain();
    ASSERT_EQ(delegate->batches.size(), 2);
    EXPECT_EQ(delegate->batches[1], QList<QString>{"d"});
}

TEST_F(QXThrottleBatches, WithoutADelegateTheRequestsStayCollected) {
    auto delegate = std::make_shared<Collector>();
    auto throttle = QXThrottle<QString>::create(delegate, 20);
    delegate.reset();
    throttle->append(QStringLiteral("x"));
    clock.advance(20ms);
    drainMain();
    EXPECT_FALSE(throttle->isRunning());
    EXPECT_EQ(throttle->takeRequests(), QList<QString>{"x"});
}

TEST_F(QXThrottleBatches, TheScheduledHandOverKeepsTheThrottleAlive) {
    auto delegate = std::make_shared<Collector>();
    delegate->clock = &clock;
    std::weak_ptr<QXThrottle<QString>> weak;
    {
        auto throttle = QXThrottle<QString>::create(delegate, 20);
        weak = throttle;
        throttle->append(QStringLiteral("a"));
    }
    EXPECT_FALSE(weak.expired());
    clock.advance(20ms);
    drainMain();
    EXPECT_EQ(delegate->batches, QList<QList<QString>>{{"a"}});
    EXPECT_TRUE(weak.expired());
}

} // namespace QXThrottleTest
