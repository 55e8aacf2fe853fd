#include "platform/dispatch.h"
#include "platform/notification_center.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

const QString kName = QStringLiteral("com.iquarn.notification.test");

TEST(NotificationCenterTest, DeliversByNameSenderAndUserInfoInRegistrationOrder) {
    qx::NotificationCenter center;
    QStringList calls;
    center.observe(kName, [&](const qx::Notification &n) {
        calls << QStringLiteral("first:%1").arg(n.userInfo.value(QStringLiteral("k")).toString());
    });
    center.observe(kName, [&](const qx::Notification &) { calls << QStringLiteral("second"); });
    center.observe({}, [&](const qx::Notification &n) { calls << QStringLiteral("any:") + n.name; });
    center.observe(
        kName, [&](const qx::Notification &) { calls << QStringLiteral("fromA"); },
        qx::NotificationCenter::Delivery::PostingThread, QStringLiteral("A"));

    center.post(kName, QStringLiteral("B"), {{QStringLiteral("k"), 7}});
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first:7"), QStringLiteral("second"),
                                  QStringLiteral("any:") + kName}));
    calls.clear();
    center.post(kName, QStringLiteral("A"));
    EXPECT_EQ(calls.size(), 4);
    EXPECT_EQ(calls.last(), QStringLiteral("fromA"));
    calls.clear();
    center.post(QStringLiteral("other"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("any:other")});
}

TEST(NotificationCenterTest, RemovalDuringDeliveryStopsLaterCalls) {
    qx::NotificationCenter center;
    int secondCalls = 0;
    qx::NotificationCenter::Token second = 0;
    qx::NotificationCenter::Token first = center.observe(kName, [&](const qx::Notification &) {
        center.removeObserver(second);
        center.removeObserver(first);                           // removing itself while running is fine
        center.observe(kName, [](const qx::Notification &) {}); // so is registering
    });
    second = center.observe(kName, [&](const qx::Notification &) { ++secondCalls; });
    center.post(kName);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenterTest, DeliveryThreads) {
    qx::NotificationCenter center;
    std::atomic<int> postingOnWorker{0};
    std::atomic<int> mainOnMain{0};
    std::atomic<int> mainCalls{0};
    center.observe(kName, [&](const qx::Notification &) {
        if (!qx::dispatch::isMainThread()) ++postingOnWorker;
    });
    center.observe(
        kName,
        [&](const qx::Notification &) {
            ++mainCalls;
            if (qx::dispatch::isMainThread()) ++mainOnMain;
        },
        qx::NotificationCenter::Delivery::Main);

    // From the main thread both run before post() returns.
    center.post(kName);
    EXPECT_EQ(mainCalls.load(), 1);
    EXPECT_EQ(mainOnMain.load(), 1);

    std::thread worker([&] { center.post(kName); });
    worker.join();
    EXPECT_EQ(postingOnWorker.load(), 1); // synchronously on the worker
    EXPECT_EQ(mainCalls.load(), 1);       // queued for main
    EXPECT_TRUE(qx::test::waitUntil([&] { return mainCalls.load() == 2; }));
    EXPECT_EQ(mainOnMain.load(), 2);
}

TEST(NotificationCenterTest, AQueuedMainDeliveryIsDroppedWhenTheObserverIsRemovedFirst) {
    qx::NotificationCenter center;
    int calls = 0;
    auto token = center.observe(
        kName, [&](const qx::Notification &) { ++calls; }, qx::NotificationCenter::Delivery::Main);
    std::thread worker([&] { center.post(kName); });
    worker.join();
    center.removeObserver(token);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenterTest, OwnerBoundObserversGoWithTheirOwner) {
    qx::NotificationCenter center;
    struct Owner {
        int calls = 0;
    };
    auto owner = std::make_shared<Owner>();
    center.observe<Owner>(owner, kName, [](Owner &o, const qx::Notification &) { ++o.calls; });
    auto *qobject = new QObject;
    int qobjectCalls = 0;
    center.observe(qobject, kName, [&](const qx::Notification &) { ++qobjectCalls; });

    center.post(kName);
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(qobjectCalls, 1);
    EXPECT_EQ(center.observerCount(), 2u);

    delete qobject;
    EXPECT_EQ(center.observerCount(), 1u);
    owner.reset();
    center.post(kName);
    EXPECT_EQ(qobjectCalls, 1);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationCenterTest, RemoveObserversOfAnOwner) {
    qx::NotificationCenter center;
    auto owner = std::make_shared<int>(0);
    center.observe<int>(owner, kName, [](int &v, const qx::Notification &) { ++v; });
    center.observe<int>(owner, QStringLiteral("other"), [](int &v, const qx::Notification &) { ++v; });
    center.observe(kName, [](const qx::Notification &) {});
    center.removeObservers(owner.get());
    center.post(kName);
    center.post(QStringLiteral("other"));
    EXPECT_EQ(*owner, 0);
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenterTest, SharedRecordsTravelAsTheObject) {
    struct Record {
        QString symbol;
    };
    auto record = std::make_shared<Record>(Record{QStringLiteral("00700")});
    qx::NotificationCenter center;
    std::shared_ptr<Record> received;
    center.observe(
        kName, [&](const qx::Notification &n) { received = n.objectAs<std::shared_ptr<Record>>(); },
        qx::NotificationCenter::Delivery::PostingThread, QVariant::fromValue(record));
    center.post(kName, QVariant::fromValue(std::make_shared<Record>(Record{QStringLiteral("other")})));
    EXPECT_EQ(received, nullptr); // another sender
    center.post(kName, QVariant::fromValue(record));
    EXPECT_EQ(received, record);
}

} // namespace
