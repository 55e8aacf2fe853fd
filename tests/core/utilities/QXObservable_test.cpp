#include "core/utilities/QXObservable.h"

#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QThread>

#include <thread>
#include <vector>

namespace QXObservableTest {

using namespace std::chrono_literals;
using Observable = QXObservable<int>;

// Runs everything posted to the main thread so far.
void drainMain() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

struct ReplayCase {
    const char *name;
    Observable::Mode mode;
    bool distinct;
    std::vector<int> settings; // made after subscribing to an observable holding 1
    std::vector<int> heard;
};

TEST(QXObservable, ReplayAndDistinct) {
    const ReplayCase cases[] = {
        {"publish hears only later settings", Observable::Mode::publish, false, {2, 3}, {2, 3}},
        {"behaviorRelay replays the current value", Observable::Mode::behaviorRelay, false, {2}, {1, 2}},
        {"without distinct equal settings notify",
         Observable::Mode::publish,
         false,
         {1, 1, 2, 2},
         {1, 1, 2, 2}},
        {"distinct drops settings of the current value",
         Observable::Mode::publish,
         true,
         {1, 2, 2, 1},
         {2, 1}},
        {"distinct with replay", Observable::Mode::behaviorRelay, true, {1, 5, 5}, {1, 5}},
    };
    for (const ReplayCase &c : cases) {
        SCOPED_TRACE(c.name);
        Observable observable(1, c.mode, {}, c.distinct);
        std::vector<int> heard;
        observable.subscribe([&](const int &v) { heard.push_back(v); });
        for (int v : c.settings)
            observable = v;
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(observable.wrappedValue(), c.settings.back());
    }
}

TEST(QXObservable, UnsubscribedHandlerIsNotCalledAndHandlersMayUnsubscribeThemselves) {
    Observable observable(0);
    std::vector<int> first, second;
    const QUuid a = observable.subscribe([&](const int &v) { first.push_back(v); });
    QUuid b;
    b = observable.subscribe([&](const int &v) {
        second.push_back(v);
        observable.unsubscribe(b); // outside the lock: no deadlock
    });
    observable = 1;
    observable.unsubscribe(a);
    observable.unsubscribe(QUuid::createUuid()); // unknown: nothing happens
    observable = 2;
    EXPECT_EQ(first, std::vector<int>{1});
    EXPECT_EQ(second, std::vector<int>{1});
    EXPECT_EQ(observable.observerCount(), 0u);
}

TEST(QXObservable, ModifyWritesThroughTheSettingPath) {
    QXObservable<std::vector<int>> observable({1}, QXObservable<std::vector<int>>::Mode::publish, {}, true);
    int calls = 0;
    observable.subscribe([&](const std::vector<int> &) { ++calls; });
    observable.modify([](std::vector<int> &v) { v.push_back(2); });
    observable.modify([](std::vector<int> &) {}); // unchanged: dropped by distinct
    EXPECT_EQ(observable.wrappedValue(), (std::vector<int>{1, 2}));
    EXPECT_EQ(calls, 1);
}

class QXObservableDebounce : public ::testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
};

TEST_F(QXObservableDebounce, OnlyTheLastSettingOfABurstIsDeliveredOnMain) {
    Observable observable(0, Observable::Mode::publish, 300ms);
    std::vector<int> heard;
    std::vector<bool> onMain;
    observable.subscribe([&](const int &v) {
        heard.push_back(v);
        onMain.push_back(qx::dispatch::isMainThread());
    });
    // Settings from a worker thread at 0, 0.1 and 0.2 s.
    auto setFromWorker = [&](int v) { std::thread([&observable, v] { observable = v; }).join(); };
    setFromWorker(1);
    clock.advance(100ms);
    setFromWorker(2);
    clock.advance(100ms);
    setFromWorker(3);
    clock.advance(299ms);
    drainMain();
    EXPECT_TRUE(heard.empty());
    clock.advance(1ms); // 0.5 s: 0.3 s after the last setting
    drainMain();
    EXPECT_EQ(heard, std::vector<int>{3});
    EXPECT_EQ(onMain, std::vector<bool>{true});
    clock.advance(1s);
    drainMain();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(QXObservableDebounce, DestroyingTheObservableDropsThePendingNotification) {
    int calls = 0;
    {
        Observable observable(0, Observable::Mode::publish, 100ms);
        observable.subscribe([&](const int &) { ++calls; });
        observable = 1;
    }
    clock.advance(200ms);
    drainMain();
    EXPECT_EQ(calls, 0);
}

struct Listener {
    std::vector<int> a, b;
    void onA(const int &v) { a.push_back(v); }
    void onB(const int &v) { b.push_back(v); }
};

TEST(QXObservable, TargetsAreHeldWeaklyAndUnsubscribedTogether) {
    Observable observable(7, Observable::Mode::behaviorRelay);
    auto listener = std::make_shared<Listener>();
    observable.subscribe(listener, &Listener::onA);
    observable.subscribe(listener, &Listener::onB);
    EXPECT_EQ(listener->a, std::vector<int>{7}); // replayed at once
    observable = 8;
    EXPECT_EQ(listener->b, (std::vector<int>{7, 8}));

    observable.unsubscribe(listener); // both selectors
    EXPECT_EQ(observable.targetCount(), 0u);
    observable = 9;
    EXPECT_EQ(listener->a.size(), 2u);

    auto gone = std::make_shared<Listener>();
    observable.subscribe(gone, &Listener::onA);
    gone.reset();
    observable = 10; // skipped, not removed
    EXPECT_EQ(observable.targetCount(), 1u);
}

TEST(QXObservable, OwnerBoundSubscriptionsEndWithTheOwner) {
    Observable price(0);
    Observable quantity(0);
    std::vector<int> heard;

    auto *view = new QObject;
    price.subscribe<QObject>(view, [&](QObject &, const int &v) { heard.push_back(v); });
    auto model = std::make_shared<Listener>();
    price.subscribe<Listener>(model, [&](Listener &owner, const int &v) { owner.a.push_back(v); });
    EXPECT_EQ(price.observerCount(), 2u);

    price = 1;
    delete view;
    EXPECT_EQ(price.observerCount(), 1u);
    model.reset();
    EXPECT_EQ(price.observerCount(), 0u);
    price = 2;
    EXPECT_EQ(heard, std::vector<int>{1});

    // Disposing an owner ends its subscriptions on every observable.
    QObject panel;
    price.subscribe<QObject>(&panel, [&](QObject &, const int &v) { heard.push_back(v); });
    quantity.subscribe<QObject>(&panel, [&](QObject &, const int &v) { heard.push_back(v); });
    Observable::disposeSubscriptions(&panel);
    EXPECT_EQ(price.observerCount(), 0u);
    EXPECT_EQ(quantity.observerCount(), 0u);
    price = 3;
    quantity = 3;
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST(QXObservable, OwnerContainerOutlivingTheObservableIsHarmless) {
    QObject owner;
    {
        Observable observable(0);
        observable.subscribe<QObject>(&owner, [](QObject &, const int &) {});
    }
    Observable::disposeSubscriptions(&owner); // the cleanup finds the observable gone
    SUCCEED();
}

} // namespace QXObservableTest
