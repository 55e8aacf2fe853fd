#include "data/loop/QXServerTimeEngineSource.h"
#include "data/loop/QXTimeManager.h"

#include "core/utilities/QXCalendar.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "platform/dispatch.h"
#include "platform/notification_center.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace qx_time_manager_test {

using namespace std::chrono_literals;

void drainMain() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

// Answers only when the test says so.
class FakeServer : public QXServerTimeSource {
public:
    void fetchSystemTime(std::function<void(std::optional<quint64>)> completion) override {
        pending.push_back(std::move(completion));
    }
    void answer(std::optional<quint64> serverMs) {
        auto completion = std::move(pending.front());
        pending.erase(pending.begin());
        completion(serverMs);
    }
    std::vector<std::function<void(std::optional<quint64>)>> pending;
};

QDateTime at(const char *zone, int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(zone));
}

class TimeManagerTest : public ::testing::Test {
protected:
    qx::ManualClock clock;
    qx::PowerEvents power;
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    QXTimeManager manager{clock, qx::mainExecutor(), &qx::mainExecutor()};
    int dayChanges = 0;
    qx::NotificationCenter::Token token = 0;

    void SetUp() override {
        QXCalendar::setLocalTimeZoneForTesting(QTimeZone("America/New_York"));
        token = qx::NotificationCenter::defaultCenter().observe(QXCurrentDayChangeNotification,
                                                                [this](const qx::Notification &) { ++dayChanges; });
        manager.setServerTimeSource(server);
        manager.initlization(power);
    }
    void TearDown() override {
        qx::NotificationCenter::defaultCenter().removeObserver(token);
        QXCalendar::setLocalTimeZoneForTesting(QTimeZone());
    }
    void pass(std::chrono::milliseconds d) {
        clock.advance(d);
        drainMain();
    }
    // Synchronises to `serverMs` with no round trip.
    void syncTo(qint64 serverMs) {
        manager.syncServerTime();
        server->answer(quint64(serverMs));
    }
};

TEST_F(TimeManagerTest, SynchronisationAddsHalfTheRoundTripOnTheBootClock) {
    // Until the first answer: the local clock.
    EXPECT_EQ(manager.currentTimeStamp(), quint64(clock.wallMs()));
    ASSERT_EQ(server->pending.size(), 1u);
    const quint64 t = 1'700'000'000'000;
    clock.advanceMs(200);
    server->answer(t);
    EXPECT_EQ(manager.currentTimeStamp(), t + 100);
    // The wall clock is skewed by the user: the server time does not follow it.
    clock.setWallMs(clock.wallMs() - 3'600'000);
    clock.suspend(5s); // sleeping counts
    EXPECT_EQ(manager.currentTimeStamp(), t + 5100);
    EXPECT_EQ(manager.integerTimestamp(), qint64(t + 5100));
    // A failed request changes nothing.
    manager.syncServerTime();
    server->answer(std::nullopt);
    EXPECT_EQ(manager.currentTimeStamp(), t + 5100);
}

TEST_F(TimeManagerTest, TicksSynchroniseEveryTenthSecondAndTellObservers) {
    server->pending.clear();
    syncTo(1'699'999'999'000);
    auto observer = std::make_shared<int>(0);
    manager.addTimerUpdatedObserver(observer, [o = observer.get()] { ++*o; });
    pass(1s); // 1,700,000,000,000: a tenth second
    EXPECT_EQ(server->pending.size(), 1u);
    EXPECT_EQ(*observer, 1);
    pass(1s); // 1,700,000,001,000
    EXPECT_EQ(server->pending.size(), 1u);
    EXPECT_EQ(*observer, 2);
    std::weak_ptr<int> weak = observer;
    observer.reset();
    pass(1s);
    EXPECT_TRUE(weak.expired());
}

TEST_F(TimeManagerTest, DayChangeComesOnceAfterLocalMidnightIncludingDaylightSavingDays) {
    struct Case {
        QDateTime dayStart;
        qint64 dayLengthMs;
    };
    const Case cases[] = {
        {at("America/New_York", 2024, 1, 15, 0, 0), 86'400'000},
        {at("America/New_York", 2024, 3, 10, 0, 0), 23 * 3'600'000}, // spring forward
        {at("America/New_York", 2024, 11, 3, 0, 0), 25 * 3'600'000}, // fall back
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dayStart.toString(Qt::ISODate).toStdString());
        const qint64 start = c.dayStart.toMSecsSinceEpoch();
        syncTo(start + 1000);
        manager.calculateDayChange(); // a new day against the old start: moves it
        drainMain();
        dayChanges = 0;
        ASSERT_EQ(manager.previousTime(), double(start));

        syncTo(start + c.dayLengthMs); // exactly the next midnight: not yet
        manager.calculateDayChange();
        drainMain();
        EXPECT_EQ(dayChanges, 0);
        syncTo(start + c.dayLengthMs + 1);
        manager.calculateDayChange();
        manager.calculateDayChange();
        drainMain();
        EXPECT_EQ(dayChanges, 1);
        EXPECT_EQ(manager.previousTime(), double(start + c.dayLengthMs));
    }
}

TEST_F(TimeManagerTest, ABackwardCorrectionAnnouncesNoDayTwice) {
    const qint64 midnight = at("America/New_York", 2024, 5, 2, 0, 0).toMSecsSinceEpoch();
    syncTo(midnight - 86'400'000 + 5000);
    manager.calculateDayChange();
    syncTo(midnight + 2000);
    manager.calculateDayChange();
    drainMain();
    dayChanges = 0;

    syncTo(midnight - 60'000); // the server corrects a minute back, before midnight
    EXPECT_EQ(manager.currentTimeStamp(), quint64(midnight - 60'000));
    auto observer = std::make_shared<int>(0);
    manager.addTimerUpdatedObserver(observer, [o = observer.get()] { ++*o; });
    for (int i = 0; i < 70; ++i)
        clock.advance(1s);
    drainMain();
    EXPECT_EQ(dayChanges, 0);
    EXPECT_EQ(*observer, 70); // the ticks go on
}

TEST_F(TimeManagerTest, SleepPausesTheTickAndWakeSynchronisesAtOnce) {
    server->pending.clear();
    auto observer = std::make_shared<int>(0);
    manager.addTimerUpdatedObserver(observer, [o = observer.get()] { ++*o; });
    power.notify(qx::PowerEvents::Event::ScreensSleep);
    EXPECT_FALSE(manager.isTicking());
    for (int i = 0; i < 15; ++i)
        pass(1s);
    EXPECT_EQ(*observer, 0);
    EXPECT_TRUE(server->pending.empty());

    power.notify(qx::PowerEvents::Event::ScreensWake);
    EXPECT_EQ(server->pending.size(), 1u);
    pass(999ms);
    EXPECT_EQ(*observer, 0);
    pass(1ms);
    EXPECT_EQ(*observer, 1);
}

TEST(QXServerTimeEngineSource, ReadsTheTimeOfTheAnswer) {
    struct Case {
        qx::Value answer;
        std::optional<quint64> time;
    };
    const Case cases[] = {
        {QVariantMap{{"time", qint64(1'700'000'000'123)}}, 1'700'000'000'123},
        {QVariantMap{{"time", "1700000000123"}}, 1'700'000'000'123},
        {QVariantMap{{"time", -5}}, std::nullopt},
        {QVariantMap{{"time", "soon"}}, std::nullopt},
        {QVariantMap{{"other", 1}}, std::nullopt},
        {QVariantList{1}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXServerTimeEngineSource::timeFromAnswer(c.answer), c.time);
}

// The clock belongs to the futures quote service: its bearer header goes with the request, and
// the time is read from the service's envelope, never from a bare top-level "time".
TEST(QXServerTimeEngineSource, AsksTheFuturesServiceAndReadsItsEnvelope) {
    struct User final : QXHTTPUserInfo {
        QString uuid() const override { return QStringLiteral("42"); }
        QString access_token() const override { return QStringLiteral("tok"); }
        QString tradeToken() const override { return {}; }
        QString permVersion() const override { return {}; }
        std::shared_ptr<const QXI18nModel> i18nConfigModel() const override { return nullptr; }
        QString currentAccountEntityId() const override { return {}; }
        std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &) const override { return std::nullopt; }
        void handleUnauthorized() override {}
    };
    struct App final : QXHTTPApplication {
        bool isAccessTokenReady() const override { return true; }
        QString userID() const override { return QStringLiteral("42"); }
        std::shared_ptr<const QXI18nModel> defaultDeviceModel() const override { return nullptr; }
        bool hasUserCore() const override { return true; }
        std::shared_ptr<QXHTTPUserInfo> userInfo() const override { return user; }
        std::shared_ptr<QXHTTPUserInfo> user = std::make_shared<User>();
    };
    QXHTTPProviders::setApplication(std::make_shared<App>());
    const auto engine = QXServerTimeEngineSource::systemTimeEngine();
    auto task = QXHTTPSessionsManager::sharedManager().taskWithEngine(
        engine, QStringLiteral("https://fut.example/future-quote"),
        [](const QXURLResponsePtr &, const qx::Value &, const std::optional<qx::Error> &) {});
    QXHTTPProviders::setApplication(nullptr);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->originalRequest().HTTPMethod(), "GET");
    EXPECT_EQ(task->originalRequest().wirePath(), "/future-quote/time");
    EXPECT_EQ(task->originalRequest().valueForHTTPHeaderField("Authorization"), "Bearer tok");
    EXPECT_FALSE(engine->debugLogDescriptionEnable());

    struct Case {
        const char *name;
        qx::Value answer;
        std::optional<quint64> time;
    };
    const Case cases[] = {
        {"envelope", QVariantMap{{"data", QVariantMap{{"time", qint64(1'700'000'000'123)}}}}, 1'700'000'000'123},
        {"bare time", QVariantMap{{"time", qint64(1'700'000'000'123)}}, std::nullopt},
        {"no time in data", QVariantMap{{"data", QVariantMap{{"other", 1}}}}, std::nullopt},
        {"data not a map", QVariantMap{{"data", 5}}, std::nullopt},
    };
    for (const Case &c : cases) {
        std::optional<quint64> read;
        bool called = false;
        engine->inspectorProxy()->inspectorForURLResponse(
            nullptr, c.answer, std::nullopt, [&](const qx::Value &payload, const std::optional<qx::Error> &error) {
                called = true;
                ASSERT_FALSE(error) << c.name;
                const qx::Value value = engine->innserSucHandler()(nullptr, payload);
                if (!qx::isNullValue(value)) read = value.toULongLong();
            });
        EXPECT_TRUE(called) << c.name;
        EXPECT_EQ(read, c.time) << c.name;
    }
}

} // namespace qx_time_manager_test
