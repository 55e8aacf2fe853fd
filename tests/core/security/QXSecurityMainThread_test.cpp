// Monitors and change subscriptions of a security record are made on the main thread, where
// they are told: from a worker they are logged and refused, and the record keeps working.
#include "core/security/QXSecurity.h"
#include "platform/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace security_main_thread_test {

struct CountingMonitor : QXSecurityMonitorProtocol {
    int updates = 0;
    void propertyUpdatedOfSecurity(QXSecurity &) override { ++updates; }
};

void runOnWorker(const std::function<void()> &call) {
    std::thread worker(call);
    worker.join();
}

TEST(QXSecurityMainThread, MonitorsAndSubscriptionsFromAWorkerAreRefused) {
    const auto record = QXSecurity::securityWithStock(std::make_shared<QXStockModel>("US", "AAPL", "STK"));
    const auto fromWorker = std::make_shared<CountingMonitor>();
    const auto fromMain = std::make_shared<CountingMonitor>();
    qx::test::ScopedCapture log;

    runOnWorker([&] { record->addUpdateMonitor(fromWorker); });
    QXChangeSubscription workerSubscription;
    runOnWorker([&] {
        workerSubscription = record->changeNotifier().observe(QStringLiteral("name"), [](const QString &) {});
    });
    EXPECT_FALSE(workerSubscription.isActive());
    EXPECT_TRUE(record->updateMonitors().empty());

    record->addUpdateMonitor(fromMain);
    int nameChanges = 0;
    const QXChangeSubscription subscription =
        record->changeNotifier().observe(QStringLiteral("name"), [&](const QString &) { ++nameChanges; });
    record->updateName(QStringLiteral("Apple"));
    record->informMonitorPropertyChanged();
    EXPECT_EQ(fromWorker->updates, 0);
    EXPECT_EQ(fromMain->updates, 1);
    EXPECT_EQ(nameChanges, 1);

    // A worker can neither drop one monitor nor all of them.
    runOnWorker([&] { record->removeUpdateMonitor(fromMain.get()); });
    runOnWorker([&] { record->removeAllUpdateMonitor(); });
    EXPECT_EQ(record->updateMonitors().size(), 1u);

    const QStringList lines = log.messages();
    ASSERT_EQ(lines.size(), 4) << qPrintable(lines.join('\n'));
    for (const QString &line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("Assertion failed: qx::dispatch::isMainThread() (QXS")) ||
                    line.startsWith(
                        QStringLiteral("Assertion failed: qx::dispatch::isMainThread() (QXChangeNotifier")))
            << qPrintable(line);
}

} // namespace security_main_thread_test
