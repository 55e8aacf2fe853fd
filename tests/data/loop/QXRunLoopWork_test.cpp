#include "data/loop/QXGroupEnumerator.h"
#include "data/loop/QXRunLoopWork.h"
#include "data/loop/QXTaskControl.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

namespace qx_run_loop_work_test {

using namespace std::chrono_literals;
using Work = QXRunLoopWork<int>;

void drainMain() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

struct Owner : QXRunLoopWorkDelegate<int> {
    std::vector<QList<int>> batches;
    std::vector<QHash<QString, int>> keyed;
    std::function<void(Work &)> during;
    bool drainKeyed = true;
    void performExecutionOfRunLoopWork(Work &work) override {
        batches.push_back(work.objects());
        if (drainKeyed) keyed.push_back(work.objectsMap());
        if (during) during(work);
    }
};

class RunLoopWorkTest : public ::testing::Test {
protected:
    qx::ManualClock clock;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<Work> work = Work::create(owner, Work::kDefaultThrottleInterval, qx::mainExecutor(), clock);

    void pass(qint64 ms) {
        clock.advanceMs(ms);
        drainMain();
    }
};

TEST_F(RunLoopWorkTest, OneDelegateCallPerWindow) {
    work->cacheObject(1);
    pass(20);
    work->cacheObjects({2, 3});
    work->cacheObjects({}); // opens nothing
    pass(29);
    EXPECT_TRUE(owner->batches.empty());
    pass(1);
    ASSERT_EQ(owner->batches.size(), 1u);
    EXPECT_EQ(owner->batches[0], (QList<int>{1, 2, 3}));
    EXPECT_TRUE(work->objects().isEmpty());
    pass(100);
    EXPECT_EQ(owner->batches.size(), 1u);
}

TEST_F(RunLoopWorkTest, KeyedObjectsCoalesceAndCachingInsideTheDelegateOpensANewWindow) {
    work->cacheObjectForKey(1, "AAPL");
    work->cacheObjectForKey(2, "AAPL");
    owner->during = [&](Work &w) {
        if (owner->batches.size() == 1) w.cacheObject(9);
    };
    pass(50);
    ASSERT_EQ(owner->keyed.size(), 1u);
    EXPECT_EQ(owner->keyed[0], (QHash<QString, int>{{"AAPL", 2}}));
    EXPECT_TRUE(owner->batches[0].isEmpty());
    pass(50);
    ASSERT_EQ(owner->batches.size(), 2u);
    EXPECT_EQ(owner->batches[1], (QList<int>{9}));
}

TEST_F(RunLoopWorkTest, ObjectsStayWhileTheDelegateIsGoneAndManyThreadsLoseNothing) {
    owner.reset();
    work->cacheObject(1);
    pass(50);
    EXPECT_FALSE(work->isRunning());

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 100; ++i)
                work->cacheObject(t * 1000 + i);
        });
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(work->objects().size(), 401);
}

struct Observer : QXTaskControlDelegate {
    std::vector<QXTaskControlState> events;
    void taskProviderTaskControlStateChanged(QXTaskProvider &, QXTaskControlState state) override {
        events.push_back(state);
    }
};

TEST(QXTaskProvider, StatesAndEvents) {
    QXTaskProvider provider;
    auto observer = std::make_shared<Observer>();
    provider.addTaskControlStateObserver(observer);
    provider.addTaskControlStateObserver(observer);
    EXPECT_EQ(provider.taskState(), QXTaskStateRunning);
    provider.resumeTask(); // already running: nothing told
    provider.suspendTask();
    provider.suspendTask();
    provider.refreshTask();
    EXPECT_EQ(provider.taskState(), QXTaskStateSuspended);
    provider.removeTask();
    provider.removeTask();
    provider.resumeTask();
    EXPECT_EQ(observer->events,
              (std::vector<QXTaskControlState>{QXTaskControlStateSuspend, QXTaskControlStateRefresh,
                                               QXTaskControlStateRemove, QXTaskControlStateRemove,
                                               QXTaskControlStateResume}));
    std::weak_ptr<Observer> weak = observer;
    observer.reset();
    provider.refreshTask(); // a released observer hears nothing (and nothing crashes)
    EXPECT_TRUE(weak.expired());
}

TEST(QXGroupEnumerators, GroupsInListOrder) {
    struct Case {
        int count;
        std::optional<qsizetype> maximum;
        QList<qsizetype> sizes;
    };
    const Case cases[] = {
        {1201, std::nullopt, {500, 500, 201}},
        {1000, std::nullopt, {500, 500}},
        {250, 100, {100, 100, 50}},
        {0, std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        QList<int> objects(c.count);
        std::iota(objects.begin(), objects.end(), 0);
        QXQuotesBatchEnumerater<int> batches(objects);
        ASSERT_TRUE(batches.setMaxCountEachGroup(c.maximum));
        QList<qsizetype> sizes;
        int expectedFirst = 0;
        while (!batches.isEnd()) {
            const auto group = batches.nextGroup();
            ASSERT_TRUE(group);
            EXPECT_EQ(group->first(), expectedFirst);
            expectedFirst += group->size();
            sizes.append(group->size());
        }
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_FALSE(batches.nextGroup());
    }

    QXQuotesBatchEnumerater<int> refused({1, 2, 3});
    EXPECT_FALSE(refused.setMaxCountEachGroup(0));
    EXPECT_EQ(refused.nextGroup(), (QList<int>{1, 2, 3}));

    EXPECT_FALSE(QXGroupEnumerator<int>::enumberatorWithObjects({1, 2}, 0));
    QList<int> items(25);
    std::iota(items.begin(), items.end(), 0);
    const auto groups = QXGroupEnumerator<int>::enumberatorWithObjects(items, 10);
    EXPECT_EQ(groups->next()->size(), 10);
    EXPECT_EQ(groups->next()->size(), 10);
    EXPECT_EQ(groups->next(), (QList<int>{20, 21, 22, 23, 24}));
    EXPECT_FALSE(groups->next());
    groups->reset();
    EXPECT_EQ(groups->next()->first(), 0);
    EXPECT_FALSE(QXGroupEnumerator<int>::enumberatorWithObjects({}, 3)->next());
}

} // namespace qx_run_loop_work_test
