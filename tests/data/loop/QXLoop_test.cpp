#include "data/loop/QXLoop.h"

#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QThread>

#include <thread>

namespace qx_loop_test {

using namespace std::chrono_literals;

void drainMain() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

struct Counter {
    int runs = 0;
    void fire() { ++runs; }
};

class LoopTest : public ::testing::Test {
protected:
    qx::ManualClock clock;
    QXLoop loop{qx::mainExecutor(), clock};

    // Moves the clock by whole seconds, one at a time, letting every due tick run.
    void pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1s);
            drainMain();
        }
    }
    std::shared_ptr<Counter> registered(const QString &identifier, double interval) {
        auto counter = std::make_shared<Counter>();
        loop.loopWithTarget(counter, &Counter::fire, identifier, interval);
        return counter;
    }
};

TEST_F(LoopTest, RegistrationRunsOnceAtOnceThenEveryInterval) {
    const auto counter = registered("quotes", 3);
    EXPECT_EQ(counter->runs, 1);
    EXPECT_TRUE(loop.isTimerRunning(3));
    pass(2);
    EXPECT_EQ(counter->runs, 1);
    pass(1);
    EXPECT_EQ(counter->runs, 2);
    pass(6);
    EXPECT_EQ(counter->runs, 4);
}

TEST_F(LoopTest, RefusedRegistrationsCreateNothing) {
    int runs = 0;
    const auto block = [&] { ++runs; };
    loop.loopWithWork(block, QString(), 3);
    loop.loopWithWork(block, "", 3);
    loop.loopWithWork(block, "zero", 0);
    loop.loopWithWork(block, "negative", -1);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(loop.timerIntervals().isEmpty());
    EXPECT_TRUE(loop.loopWorksWithInterval(0).isEmpty());
}

TEST_F(LoopTest, DuplicateIdentifierAtOneIntervalIsDroppedWithoutRunning) {
    const auto first = registered("detail", 3);
    const auto second = registered("detail", 3);
    EXPECT_EQ(second->runs, 0);
    pass(3);
    EXPECT_EQ(first->runs, 2);
    EXPECT_EQ(second->runs, 0);

    // The same identifier at another interval is a second work on a second timer.
    const auto slow = registered("detail", 5);
    EXPECT_EQ(loop.loopWorksWithIdentifier("detail").size(), 2);
    loop.suspendWorkWithIdentifier("detail");
    EXPECT_FALSE(loop.isTimerRunning(3));
    EXPECT_FALSE(loop.isTimerRunning(5));
    loop.removeLoopWorkWithIdentifier("detail");
    EXPECT_TRUE(loop.timerIntervals().isEmpty());
}

TEST_F(LoopTest, RememberedSuspensionsApplyToLaterRegistrations) {
    loop.suspendWorkWithIdentifier("trend");
    const auto counter = registered("trend", 4);
    EXPECT_EQ(counter->runs, 1); // forced first run
    EXPECT_FALSE(loop.isTimerRunning(4));
    EXPECT_EQ(loop.loopWorkWithIdentifier("trend", 4)->state(), QXLoopWorkStateSuspended);
    loop.resumeWorkWithIdentifier("trend");
    EXPECT_TRUE(loop.isTimerRunning(4));
    pass(4);
    EXPECT_EQ(counter->runs, 2);

    loop.suspendWorkWithIdentifierLike("__HKmarket_.*");
    const auto hk = registered("__HKmarket_quotes", 2);
    const auto us = registered("__USmarket_quotes", 2);
    pass(2);
    EXPECT_EQ(hk->runs, 1);
    EXPECT_EQ(us->runs, 2);
}

TEST(LoopPattern, UnanchoredCaseSensitiveSearch) {
    struct Case {
        const char *identifier;
        QString pattern;
        bool like;
    };
    const Case cases[] = {
        {"__HKmarket_detail", "__HKmarket_.*", true},
        {"com.__HKmarket_detail.x", "__HKmarket_.*", true},
        {"__hkmarket_detail", "__HKmarket_.*", false},
        {"__SZmarket_detail", "__(CN|SZ|SH)market_.*", true},
        {"__HKmarket_detail", "__(CN|SZ|SH)market_.*", false},
        {"quotesDetail", "Detail", true},
        {"quotesDetail", QString(), false},
        {"quotesDetail", "(", false}, // invalid: matches nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(QXLoop::loopWork_like(c.identifier, c.pattern), c.like);
    }
}

TEST_F(LoopTest, ResumeRules) {
    const auto a = registered("a", 1);
    const auto b = registered("__HKmarket_b", 1);
    const auto c = registered("c", 1);
    loop.suspendWorkWithIdentifier("c");

    // All suspended while the screens sleep; one identifier resumed by name polls alone.
    loop.suspendAllWorks();
    EXPECT_FALSE(loop.isTimerRunning(1));
    loop.resumeWorkWithIdentifier("a");
    pass(1);
    EXPECT_EQ(a->runs, 2);
    EXPECT_EQ(b->runs, 1);

    // Waking resumes the others except those suspended by identifier or pattern.
    loop.suspendWorkWithIdentifierLike("__HKmarket_.*");
    loop.resumeAllWorks(false);
    pass(1);
    EXPECT_EQ(a->runs, 3);
    EXPECT_EQ(b->runs, 1);
    EXPECT_EQ(c->runs, 1);

    // Suspending twice, resuming once.
    loop.suspendWorkWithIdentifier("a");
    loop.suspendWorkWithIdentifier("a");
    loop.resumeWorkWithIdentifier("a");
    pass(1);
    EXPECT_EQ(a->runs, 4);

    // A pattern resume overrides an identifier suspension (which stays remembered) and may
    // name a pattern never suspended.
    loop.resumeWorkWithIdentifierLike("^c$");
    pass(1);
    EXPECT_EQ(c->runs, 2);
    EXPECT_TRUE(loop.suspendWorkIdentifiers().contains("c"));

    // Resume with execution runs at once.
    loop.resumeWorkWithIdentifierLike("__HKmarket_.*", true);
    EXPECT_EQ(b->runs, 2);
}

TEST_F(LoopTest, SuspensionsAreCountedPerOwner) {
    const auto hk = registered("__HKmarket_detail", 1);
    loop.suspendWorkWithIdentifierLike("__HKmarket_.*", "quoteLevel");
    loop.suspendWorkWithIdentifierLike("__HKmarket_.*", "marketStatus");
    loop.resumeWorkWithIdentifierLike("__HKmarket_.*", false, "quoteLevel");
    pass(2);
    EXPECT_EQ(hk->runs, 1); // still closed for the other owner
    loop.resumeWorkWithIdentifierLike("__HKmarket_.*", false, "marketStatus");
    pass(1);
    EXPECT_EQ(hk->runs, 2);

    loop.suspendWorkWithIdentifier("__HKmarket_detail", "one");
    loop.suspendWorkWithIdentifier("__HKmarket_detail", "two");
    loop.resumeWorkWithIdentifier("__HKmarket_detail", false, "one");
    pass(1);
    EXPECT_EQ(hk->runs, 2);
    loop.resumeWorkWithIdentifier("__HKmarket_detail", false, "two");
    pass(1);
    EXPECT_EQ(hk->runs, 3);
}

TEST_F(LoopTest, FinishedWorksAreDroppedAtTheirNextTick) {
    auto gone = registered("gone", 2);
    const auto stays = registered("stays", 3);
    gone.reset();
    EXPECT_EQ(loop.timerIntervals(), (QList<double>{2, 3}));
    pass(2);
    EXPECT_EQ(loop.timerIntervals(), (QList<double>{3}));

    // No target at all: never runs, holds its identifier until the next tick.
    loop.loopWithTarget(std::shared_ptr<Counter>(), &Counter::fire, "nobody", 5);
    EXPECT_TRUE(loop.loopWorkWithIdentifier("nobody", 5));
    EXPECT_FALSE(loop.existsForWorkWithIdentifier("nobody")); // purged on the way
    EXPECT_FALSE(loop.loopWorkWithIdentifier("nobody", 5));

    // A plain base work is dropped at its first tick; its forced run does nothing.
    loop.loopWithWork(QXLoopBaseWork::workWithInterval(7, "plain"));
    EXPECT_TRUE(loop.loopWorkWithIdentifier("plain", 7));
    pass(7);
    EXPECT_FALSE(loop.loopWorkWithIdentifier("plain", 7));
    EXPECT_EQ(stays->runs, 4);
}

TEST_F(LoopTest, TickWalksASnapshotAndWorksMayCallTheLoop) {
    // Each removes the other: whichever the tick runs first, the other counts as finished.
    int aRuns = 0, bRuns = 0;
    bool armed = false;
    loop.loopWithWork([&] { ++aRuns, armed ? loop.removeLoopWorkWithIdentifier("b") : void(); }, "a", 1);
    loop.loopWithWork([&] { ++bRuns, armed ? loop.removeLoopWorkWithIdentifier("a") : void(); }, "b", 1);
    armed = true;
    pass(1);
    EXPECT_EQ(aRuns + bRuns, 3);
    EXPECT_NE(loop.existsForWorkWithIdentifier("a"), loop.existsForWorkWithIdentifier("b"));
}

struct Page : QXLoopDependence {
    explicit Page(int id)
        : id(id) {}
    bool isEqualToDependence(const QXLoopDependence &other) const override {
        const auto *page = dynamic_cast<const Page *>(&other);
        return page && page->id == id;
    }
    int id;
};

TEST_F(LoopTest, DistributionServesEveryUnitAndLateSubscribers) {
    int fetches = 0;
    int price = 10;
    const auto fetch = [&](const QXLoopDistributer &distributer) {
        ++fetches;
        distributer.distributeObj(price, QVariant());
    };
    QList<QVariantList> first, second;
    auto page1 = std::make_shared<Page>(1);
    auto page2 = std::make_shared<Page>(2);
    const QString unit1 = loop.loopWork(fetch, 2, page1, "prices", [&](const QVariantList &a) { first.append(a); });
    EXPECT_EQ(fetches, 1);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0], (QVariantList{10, QVariant()}));

    price = 11;
    loop.loopWork(fetch, 2, page2, "prices", [&](const QVariantList &a) { second.append(a); });
    // The kept result first, then a forced fetch that serves both.
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0], (QVariantList{10, QVariant()}));
    EXPECT_EQ(second[1], (QVariantList{11, QVariant()}));
    EXPECT_EQ(first.size(), 2);
    EXPECT_EQ(fetches, 2);

    pass(2);
    EXPECT_EQ(fetches, 3);
    EXPECT_EQ(first.size(), 3);
    EXPECT_TRUE(loop.existsForUnitWithIdentifier(unit1));

    // A dependence equal by value removes the unit; a released one ends its unit at the tick.
    loop.removeLoopDependence(std::make_shared<Page>(1).get());
    EXPECT_FALSE(loop.existsForUnitWithIdentifier(unit1));
    page2.reset();
    pass(2);
    EXPECT_TRUE(loop.timerIntervals().isEmpty());
    EXPECT_EQ(second.size(), 3);
}

TEST_F(LoopTest, DistributedArgumentsKeepTheirPositions) {
    std::shared_ptr<QXLoopDistributionWork> work =
        QXLoopDistributionWork::work([](const QXLoopDistributer &) {}, 1, "args");
    work->setDeliveryExecutor(qx::mainExecutor());
    QList<QVariantList> calls;
    work->addCallback([&](const QVariantList &a) { calls.append(a); });
    work->distributer().distributeObj(1, 2, 3, 4, 5, 6, QVariantList{7, 8});
    work->distributer().distribute();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].size(), 7);
    EXPECT_EQ(calls[0][6], (QVariantList{7, 8})); // the last one passed as one object
    EXPECT_TRUE(calls[1].isEmpty());
    EXPECT_EQ(work->previouseObjects()->size(), 7); // nothing distributed keeps the result

    EXPECT_FALSE(QXLoopDistributionWork::work({}, 1, "x"));
    EXPECT_FALSE(QXLoopDistributionWork::work([](const QXLoopDistributer &) {}, 0, "x"));
}

TEST_F(LoopTest, DistributionIsRefusedWhereAnActionWorkHoldsTheIdentifier) {
    const auto counter = registered("shared", 3);
    const QString unit = loop.loopWork([](const QXLoopDistributer &) {}, 3, "shared", [](const QVariantList &) {});
    EXPECT_TRUE(unit.isNull());
    EXPECT_TRUE(std::dynamic_pointer_cast<QXLoopActionWork>(loop.loopWorkWithIdentifier("shared", 3)));
}

TEST_F(LoopTest, DataArrivingOnAnotherThreadIsServedOnMainOutsideTheUnitsLock) {
    const QXLoopDistributer *distributer = nullptr;
    QString unit;
    bool onMain = false;
    int served = 0;
    unit = loop.loopWork([&](const QXLoopDistributer &d) { distributer = &d; }, 5, "async",
                         [&](const QVariantList &) {
                             onMain = qx::dispatch::isMainThread();
                             ++served;
                             // Calling the loop from the callback must not deadlock.
                             EXPECT_TRUE(loop.existsForUnitWithIdentifier(unit));
                             loop.removeCallbackWithUnitID(unit);
                         });
    ASSERT_TRUE(distributer);
    std::thread worker([&] { distributer->distributeObj(QStringLiteral("quote")); });
    worker.join();
    ASSERT_TRUE(qx::test::waitUntil([&] { return served == 1; }));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(loop.timerIntervals().isEmpty());
}

TEST_F(LoopTest, DescriptionListsTimersWorksAndUnits) {
    registered("quotes", 3);
    loop.loopWork([](const QXLoopDistributer &) {}, 3, "web", [](const QVariantList &) {});
    const QString text = loop.description();
    EXPECT_TRUE(text.contains(". . interval : 3.00s"));
    EXPECT_TRUE(text.contains(". . Works<count:2> : "));
    EXPECT_TRUE(text.contains(". . . . . . identifier : quotes"));
    EXPECT_TRUE(text.contains("[QXLoopWorkUnit]"));
    EXPECT_TRUE(text.contains(QString(72, '*')));
}

} // namespace qx_loop_test
