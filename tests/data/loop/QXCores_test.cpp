#include "data/loop/QXApplication.h"
#include "data/loop/QXLoopFrequencyWork.h"

#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace qx_cores_test {

using namespace std::chrono_literals;

void drainMain() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

class FakeReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override {
        m_changed = std::move(changed);
        m_changed(m_status);
    }
    qint64 currentStatus() const override { return m_status; }
    // The source reports every status it sees, repeats included.
    void report(qint64 status) {
        m_status = status;
        if (m_changed) m_changed(status);
    }
    // The status changes without a report (the report was lost while asleep).
    void setSilently(qint64 status) { m_status = status; }

private:
    std::function<void(qint64)> m_changed;
    qint64 m_status = -1;
};

struct NetworkMonitor : QXApplicationMonitor {
    QList<quint64> codes;
    void applicationNetworkStatusChanged(QXApplication &, quint64 status) override { codes.append(status); }
};

struct Model : QXCoreRequestModel {};

class CoresTest : public ::testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
    QXLoop loop{qx::mainExecutor(), clock};
    qx::PowerEvents power;
    FakeReachability *reachability = nullptr;
    std::shared_ptr<QXApplication> application;
    QStringList posted;
    QXHookOverride postNotification; // ended in TearDown

    void SetUp() override {
        QXLoop::setShared(&loop);
        auto source = std::make_unique<FakeReachability>();
        reachability = source.get();
        application = QXApplication::create(std::move(source), power, loop);
        QXApplication::setSharedApplication(application);
        postNotification = QXNetWorkPostNotificationHook().override(
            [this](const QString &title, const QString &) { posted.append(title); });
    }
    void TearDown() override {
        postNotification.release();
        QXApplication::setSharedApplication(nullptr);
        application.reset();
        QXLoop::setShared(nullptr);
    }
};

TEST_F(CoresTest, TreeReferencesAndModelCaches) {
    const auto user = application->activateUserCoreWithUUID("U1");
    const auto quotes = user->quotesCore();
    EXPECT_EQ(quotes->application(), application);
    EXPECT_EQ(user->application(), application);
    EXPECT_EQ(quotes->parent(), user);
    EXPECT_EQ(application->userCoreWithUUID("U1"), user);

    // Records asked for anywhere are the current user's shared records.
    const auto stock = std::make_shared<QXStockModel>("US", "AAPL", "STK");
    EXPECT_EQ(QXSecurityRegistryHook()(stock), quotes->securityWithStock(stock));

    auto loose = std::make_shared<QXQuotesCore>(); // no parent: the process's application core
    EXPECT_EQ(loose->application(), application);

    auto kept = std::make_shared<Model>();
    auto released = std::make_shared<Model>();
    quotes->cacheModel(kept);
    quotes->cacheModel(released);
    const QString releasedId = released->identifier();
    released.reset();
    EXPECT_EQ(quotes->models().size(), 1u);
    EXPECT_FALSE(quotes->modelForIdentifier(releasedId));
    quotes->QXBaseCore::remove(std::make_shared<Model>()); // never registered: no change
    EXPECT_EQ(quotes->models().size(), 1u);
    quotes->remove(kept);
    EXPECT_TRUE(quotes->models().empty());

    const auto work = QXCoreWork::workWithCore<QXCoreWork>(quotes);
    auto monitor = std::make_shared<NetworkMonitor>();
    work->addMonitor(monitor);
    work->addMonitor(monitor);
    work->addMonitor(nullptr);
    EXPECT_EQ(work->monitors().size(), 1u);
    EXPECT_EQ(work->coreTargetID(), work->coreTargetID());
    EXPECT_NE(work->coreTargetID(), user->coreTargetID());
}

TEST_F(CoresTest, NetworkChangesAreFilteredAndReachTheMonitorsAndTheCoreTree) {
    auto monitor = std::make_shared<NetworkMonitor>();
    application->addNetworkReachabilityMonitor(monitor);
    struct Case {
        qint64 status;
        QList<quint64> codesAfter;
        int notificationsAfter;
    };
    // -1 at start is dropped; 2 2 2 is one change; 2 → 1 before any loss shows nothing.
    const Case cases[] = {
        {2, {3}, 0}, {2, {3}, 0}, {1, {3, 2}, 0}, {0, {3, 2, 1}, 1}, {2, {3, 2, 1, 3}, 2}, {1, {3, 2, 1, 3, 2}, 3},
    };
    for (const Case &c : cases) {
        reachability->report(c.status);
        EXPECT_EQ(monitor->codes, c.codesAfter) << c.status;
        EXPECT_EQ(posted.size(), c.notificationsAfter) << c.status;
    }
    EXPECT_TRUE(application->networkWork()->hadOfflineTip());
    QStringList cleared;
    QXHookOverride removeNotifications =
        QXNetWorkRemoveNotificationsHook().override([&](const QStringList &titles) { cleared = titles; });
    clock.advance(3s);
    drainMain();
    removeNotifications.release();
    EXPECT_EQ(cleared, (QStringList{QXNetWork::disconnectedTitle(), QXNetWork::reconnectedTitle()}));
    EXPECT_EQ(posted, (QStringList{QXNetWork::disconnectedTitle(), QXNetWork::reconnectedTitle(),
                               QXNetWork::reconnectedTitle()}));
}

TEST_F(CoresTest, SleepSuspendsEveryLoopWorkAndWakeReportsWhatChangedMeanwhile) {
    auto monitor = std::make_shared<NetworkMonitor>();
    application->addNetworkReachabilityMonitor(monitor);
    reachability->report(2);
    int runs = 0, gated = 0;
    loop.loopWithWork([&] { ++runs; }, "any", 1);
    loop.loopWithWork([&] { ++gated; }, "__HKmarket_x", 1);
    loop.suspendWorkWithIdentifierLike("__HKmarket_.*");

    power.notify(qx::PowerEvents::Event::ScreensSleep);
    EXPECT_TRUE(application->isScreenSleeped());
    reachability->report(0); // lost while asleep: not passed on
    clock.advance(3s);
    drainMain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(monitor->codes, QList<quint64>{3});

    power.notify(qx::PowerEvents::Event::ScreensWake);
    EXPECT_EQ(monitor->codes, (QList<quint64>{3, 1})); // reported on wake
    clock.advance(1s);
    drainMain();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(gated, 1); // still closed by its pattern
}

// Counts the runs of whichever user's quote work registered the fixed loop identifier.
int *g_runs = nullptr;

struct LoopingWork : QXCoreWork {
    int *runs = g_runs;
    void workInitialize() override {
        loopWithIdentifier("com.iquarn.quotesDetailLoopWorkIdentifier", 5, [this] { ++*runs; });
    }
};

TEST_F(CoresTest, SignOutTearsDownSoTheNextUsersWorksAreNotDiscarded) {
    QXQuotesCore::registerWorkFactory(QXQuotesWorkKind::quotesWork, [](const std::shared_ptr<QXQuotesCore> &core) {
        return QXCoreWork::workWithCore<LoopingWork>(core);
    });
    int first = 0, second = 0;
    g_runs = &first;
    const auto user1 = application->activateUserCoreWithUUID("U1");
    std::weak_ptr<QXCoreWork> firstWork = user1->quotesCore()->work(QXQuotesWorkKind::quotesWork);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(user1->quotesCore()->work(QXQuotesWorkKind::quotesWork), firstWork.lock()); // made once

    application->signOutUserCore("U1");
    EXPECT_FALSE(application->userCore());
    EXPECT_FALSE(loop.existsForWorkWithIdentifier("com.iquarn.quotesDetailLoopWorkIdentifier"));

    g_runs = &second;
    const auto user2 = application->activateUserCoreWithUUID("U2");
    user2->quotesCore()->work(QXQuotesWorkKind::quotesWork);
    clock.advance(5s);
    drainMain();
    EXPECT_EQ(first, 1); // the first user's work never runs again
    EXPECT_EQ(second, 2); // registered, run at once, then ticked
    QXQuotesCore::unregisterWorkFactory(QXQuotesWorkKind::quotesWork);
    g_runs = nullptr;
}

TEST(QXCoreWork, ADestroyedWorkFreesItsLoopIdentifiersAtOnce) {
    qx::ManualClock clock;
    QXLoop loop{qx::mainExecutor(), clock};
    QXLoop::setShared(&loop);
    int runs = 0;
    g_runs = &runs;
    auto work = QXCoreWork::workWithCore<LoopingWork>(nullptr);
    EXPECT_TRUE(loop.existsForWorkWithIdentifier("com.iquarn.quotesDetailLoopWorkIdentifier"));
    work.reset();
    EXPECT_TRUE(loop.timerIntervals().isEmpty());
    QXLoop::setShared(nullptr);
    g_runs = nullptr;
}

TEST(QXLoopFrequencyWork, BoundsDefaultsRequestsAndFallbacks) {
    QXLoopFrequencyWork work;
    // Without a table every name answers its fallback.
    work.startWorkWithAsset({});
    EXPECT_EQ(work.askBid(), 2);
    EXPECT_EQ(work.deepAskbid(), 15);
    EXPECT_EQ(work.quotesExpire(), 3600);
    EXPECT_EQ(work.priceTickSizeTable(), 1800);
    EXPECT_EQ(QXLoopFrequencyWork::names().size(), 37);

    const QVariantMap asset{{"loopwork", QVariantMap{{"frequency", QVariantMap{{"tick", 5}, {"askBid", 8},
                                                                              {"marketQuote", "7"},
                                                                              {"watchlistThumbnail", 600},
                                                                              {"position", 0},
                                                                              {"assets", true}}}}}};
    work.startWorkWithAsset(asset);
    struct Case {
        const char *name;
        double expected;
    };
    const Case defaults[] = {{"tick", 5},   {"askBid", 8},   {"marketQuote", 7}, {"watchlistThumbnail", 600},
                             {"position", 3}, {"assets", 5}, {"orderList", 5},   {"noSuchName", 0}};
    for (const Case &c : defaults)
        EXPECT_EQ(work.frequency(c.name), c.expected) << c.name;

    auto requested = std::make_shared<QXLoopFrequencyModel>();
    requested->setValue("askBid", 4);
    requested->setValue("tick", 5.5);
    work.setRequestedFrequencies(requested);
    EXPECT_EQ(work.askBid(), 4);
    EXPECT_EQ(work.tick(), 5); // out of bounds: the default
    requested->setValue("askBid", 12);
    EXPECT_EQ(work.askBid(), 8);
    work.startWorkWithAsset({{"loopwork", QVariantMap{{"frequency", QVariantMap{{"askBid", 0}}}}}});
    EXPECT_EQ(work.askBid(), 2);
    work.startWorkWithAsset({{"loopwork", QVariantList{}}});
    EXPECT_FALSE(work.defaultFrequencies());
}

TEST(QXLoopFrequencyWork, TheShippedTableLiesWithinEveryBound) {
    const auto frequencies = QXLoopFrequencyWork::pickUpFrequencies(QXLoopFrequencyWork::loopFrequencies());
    ASSERT_TRUE(frequencies);
    for (const QString &name : QXLoopFrequencyWork::names()) {
        const auto bounds = *QXLoopFrequencyWork::boundsOf(name);
        const double value = frequencies->value(name).toDouble();
        EXPECT_TRUE(value >= bounds.minimum && value <= bounds.maximum) << name.toStdString();
    }
}

} // namespace qx_cores_test
