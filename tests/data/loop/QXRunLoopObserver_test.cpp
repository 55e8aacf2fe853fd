#include "data/loop/QXRunLoopObserver.h"

#include "support/wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace qx_run_loop_observer_test {

struct Recorder : QXRunLoopObserverDelegate {
    std::vector<quint64> activities;
    std::vector<QThread *> threads;
    void runLoopObserver(QXRunLoopObserver &, quint64 activity) override {
        activities.push_back(activity);
        threads.push_back(QThread::currentThread());
    }
    int count(quint64 activity) const {
        return int(std::count(activities.begin(), activities.end(), activity));
    }
};

// One pass of the main loop that has to wait for an event.
bool spinOnce() {
    bool fired = false;
    QTimer::singleShot(1, [&] { fired = true; });
    return qx::test::waitUntil([&] { return fired; });
}

TEST(QXRunLoopObserver, ActivityTexts) {
    const std::vector<std::pair<quint64, QString>> cases{{1, QStringLiteral("即将进入runloop")},
                                                         {2, QStringLiteral("即将处理timer事件")},
                                                         {4, QStringLiteral("即将处理source事件")},
                                                         {32, QStringLiteral("即将进入睡眠")},
                                                         {64, QStringLiteral("被唤醒")},
                                                         {128, QStringLiteral("runloop退出")},
                                                         {16, QStringLiteral("Unknown state")},
                                                         {0, QStringLiteral("Unknown state")}};
    for (const auto &[activity, text] : cases)
        EXPECT_EQ(QXRunLoopObserver::debugDescriptionOfActivity(activity), text) << activity;
}

TEST(QXRunLoopObserver, DefaultsAndModes) {
    QXRunLoopObserver observer{std::weak_ptr<QXRunLoopObserverDelegate>()};
    EXPECT_EQ(observer.activities(), 0x0FFFFFFFu);
    EXPECT_EQ(observer.mode(), 1u);
    EXPECT_EQ(observer.ref(), 1u);
    EXPECT_EQ(observer.observedRunLoopMode(), QStringLiteral("default"));
    observer.setMode(0);
    EXPECT_EQ(observer.observedRunLoopMode(), QStringLiteral("common"));
}

TEST(QXRunLoopObserver, MainLoopSleepAndWakeReachTheDelegateOnItsThread) {
    auto recorder = std::make_shared<Recorder>();
    QXRunLoopObserver observer(recorder);
    observer.runObserver();
    ASSERT_TRUE(observer.isObserving());
    ASSERT_TRUE(qx::test::waitUntil([&] { return recorder->count(32) > 0 && recorder->count(64) > 0; }));
    for (QThread *thread : recorder->threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    for (quint64 activity : recorder->activities)
        EXPECT_TRUE(activity == 32 || activity == 64) << activity;

    // A second run attaches nothing more: each wake is heard once.
    observer.runObserver();
    recorder->activities.clear();
    ASSERT_TRUE(spinOnce());
    const int sleeps = recorder->count(32);
    const int wakes = recorder->count(64);
    EXPECT_LE(std::abs(sleeps - wakes), 1);
}

TEST(QXRunLoopObserver, MaskSelectsTheActivities) {
    auto recorder = std::make_shared<Recorder>();
    QXRunLoopObserver observer(recorder);
    observer.setActivities(QXRunLoopObserver::QXRunLoopActivityAfterWaiting);
    observer.runObserver();
    ASSERT_TRUE(qx::test::waitUntil([&] { return recorder->count(64) > 0; }));
    ASSERT_TRUE(spinOnce());
    EXPECT_EQ(recorder->count(32), 0);
}

TEST(QXRunLoopObserver, GoneDelegateAttachesNothingAndStopsCalls) {
    {
        auto recorder = std::make_shared<Recorder>();
        QXRunLoopObserver observer(recorder);
        recorder.reset();
        observer.runObserver();
        EXPECT_FALSE(observer.isObserving());
    }
    auto recorder = std::make_shared<Recorder>();
    auto observer = std::make_unique<QXRunLoopObserver>(recorder);
    observer->runObserver();
    ASSERT_TRUE(qx::test::waitUntil([&] { return !recorder->activities.empty(); }));

    observer->setDelegate(std::weak_ptr<QXRunLoopObserverDelegate>());
    recorder->activities.clear();
    ASSERT_TRUE(spinOnce());
    EXPECT_TRUE(recorder->activities.empty());

    // Destroying the wrapper detaches it from the loop.
    observer->setDelegate(recorder);
    observer.reset();
    ASSERT_TRUE(spinOnce());
    EXPECT_TRUE(recorder->activities.empty());
}

TEST(QXRunLoopObserver, RefChoosesTheObservedLoop) {
    QAbstractEventDispatcher *mainDispatcher =
        QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    QAbstractEventDispatcher *fromZero = nullptr;
    QAbstractEventDispatcher *fromOne = reinterpret_cast<QAbstractEventDispatcher *>(1);
    auto recorder = std::make_shared<Recorder>();
    std::thread background([&] {
        QXRunLoopObserver observer(recorder);
        fromOne = observer.observedRunLoopRef(); // a plain thread has no event loop
        observer.setRef(0);
        fromZero = observer.observedRunLoopRef();
    });
    background.join();
    EXPECT_EQ(fromZero, mainDispatcher);
    EXPECT_EQ(fromOne, nullptr);
}

TEST(QXRunLoopObserver, BackgroundLoopIsHeardOnItsOwnThread) {
    std::atomic<int> wakes{0};
    struct Counting : QXRunLoopObserverDelegate {
        std::atomic<int> *wakes;
        std::atomic<QThread *> thread{nullptr};
        void runLoopObserver(QXRunLoopObserver &, quint64 activity) override {
            if (activity == 64) ++*wakes;
            thread = QThread::currentThread();
        }
    };
    auto delegate = std::make_shared<Counting>();
    delegate->wakes = &wakes;
    QThread worker;
    worker.start();
    std::unique_ptr<QXRunLoopObserver> observer;
    QObject anchor;
    anchor.moveToThread(&worker);
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            observer = std::make_unique<QXRunLoopObserver>(delegate);
            observer->runObserver();
        },
        Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(
        &anchor, [] {}, Qt::QueuedConnection);
    EXPECT_TRUE(qx::test::waitUntil([&] { return wakes.load() > 0; }));
    EXPECT_EQ(delegate->thread.load(), &worker);
    QMetaObject::invokeMethod(
        &anchor, [&] { observer.reset(); }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

} // namespace qx_run_loop_observer_test
