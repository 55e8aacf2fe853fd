#include "core/trading/QXTradingSessionMonitor.h"

#include "core/security/QXSecurity.h"
#include "platform/clock.h"
#include "platform/notification_center.h"
#include "support/wait.h"

#include <QTimeZone>

#include <atomic>

#include <gtest/gtest.h>

namespace {

const QTimeZone kNewYork("America/New_York");

qint64 newYork(int y, int m, int d, int h, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), kNewYork).toMSecsSinceEpoch();
}

// The extended-hours day of a US option's underlying, in New York time.
const QList<QXTradingSessionSchedule::LocalSession> kUSSessions{
    {"GTH", QTime(4, 0), QTime(9, 30)},
    {"RTH", QTime(9, 30), QTime(16, 0)},
    {"CURB", QTime(16, 0), QTime(20, 0)},
    {"OVERNIGHT", QTime(20, 0), QTime(4, 0)},
};

class QXTradingSessionMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_token = m_center.observe(
            QXTradingSessionMonitor::stateChangedNotification, [this](const qx::Notification &n) {
                for (const auto &data : n.objectAs<QList<QXTradingSessionNotificationData>>())
                    m_changes.append(data);
            });
        m_refreshToken = m_center.observe(
            QXTradingSessionMonitor::listRefreshNeededNotification, [this](const qx::Notification &n) {
                for (const auto &data : n.objectAs<QList<QXTradingSessionNotificationData>>())
                    m_refreshes.append(data.identifier);
            });
    }

    // Moves the manual clock to a wall time (forward only).
    void moveTo(qint64 wallMs) { m_clock.advanceMs(wallMs - m_clock.wallMs()); }

    qx::NotificationCenter m_center;
    qx::ManualClock m_clock{newYork(2024, 3, 8, 3, 0)}; // Friday before the spring change
    QList<QXTradingSessionNotificationData> m_changes;
    QStringList m_refreshes;
    qx::NotificationCenter::Token m_token = 0;
    qx::NotificationCenter::Token m_refreshToken = 0;
};

} // namespace

TEST_F(QXTradingSessionMonitorTest, FollowsSessionsAcrossADaylightSavingChange) {
    QXTradingSessionMonitor monitor(m_clock, m_center);
    // Friday 8 March to Tuesday 12 March 2024; clocks go forward on Sunday 10 March.
    monitor.monitorTradingSessionWithIdentifier(
        "AAPL", 1, QXTradingSessionSchedule::daily(kNewYork, QDate(2024, 3, 8), 5, kUSSessions, {}));
    EXPECT_EQ(monitor.marketStatusWithIdentifier("AAPL"), QXTradingSessionMonitor::StatusClosed);

    struct Step {
        qint64 at;
        qint64 status;
        std::optional<qint64> session;
    };
    const Step steps[] = {
        {newYork(2024, 3, 8, 4, 0), 1, 1}, // pre-market opens
        {newYork(2024, 3, 8, 9, 29), 1, 1},
        {newYork(2024, 3, 8, 9, 30), 2, 2},            // regular
        {newYork(2024, 3, 8, 16, 0), 3, 3},            // after hours
        {newYork(2024, 3, 8, 20, 0), 5, std::nullopt}, // overnight: a status, no session code
        {newYork(2024, 3, 9, 4, 0), 0, 0},             // Saturday: closed
        {newYork(2024, 3, 11, 9, 30), 2, 2},           // Monday after the change: 13:30 UTC, not 14:30
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(QDateTime::fromMSecsSinceEpoch(step.at, kNewYork).toString().toStdString());
        moveTo(step.at);
        EXPECT_EQ(monitor.marketStatusWithIdentifier("AAPL"), step.status);
        EXPECT_EQ(monitor.currentSessionOf("AAPL"), step.session);
    }
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(newYork(2024, 3, 11, 9, 30), Qt::UTC).time(), QTime(13, 30));

    // Every change was posted once, in order, with the status before and after.
    QList<qint64> newStates;
    for (const auto &change : m_changes) {
        EXPECT_EQ(change.identifier, "AAPL");
        newStates.append(change.newState);
    }
    EXPECT_EQ(newStates, (QList<qint64>{1, 2, 3, 5, 0, 2}));
    EXPECT_EQ(m_changes.first().oldState, 0);
}

TEST_F(QXTradingSessionMonitorTest, AHolidayStaysClosedAndAnExhaustedListAsksForMore) {
    moveTo(newYork(2024, 7, 3, 12, 0));
    QXTradingSessionMonitor monitor(m_clock, m_center);
    monitor.monitorTradingSessionWithIdentifier(
        "SPY", 1,
        QXTradingSessionSchedule::daily(kNewYork, QDate(2024, 7, 3), 2, kUSSessions, {QDate(2024, 7, 4)}));
    EXPECT_EQ(monitor.marketStatusWithIdentifier("SPY"), QXTradingSessionMonitor::StatusRegular);
    moveTo(newYork(2024, 7, 4, 9, 45)); // Independence Day
    EXPECT_EQ(monitor.marketStatusWithIdentifier("SPY"), QXTradingSessionMonitor::StatusClosed);
    EXPECT_EQ(monitor.currentExternalScheduleType("SPY"), std::nullopt);
    // The 3rd's overnight session ended at 04:00 on the 4th: nothing is left, once.
    EXPECT_EQ(m_refreshes, QStringList{"SPY"});
    moveTo(newYork(2024, 7, 4, 12, 0));
    EXPECT_EQ(m_refreshes, QStringList{"SPY"});
    // A fresh list starts the watch again.
    monitor.monitorTradingSessionWithIdentifier(
        "SPY", 1, QXTradingSessionSchedule::daily(kNewYork, QDate(2024, 7, 5), 1, kUSSessions, {}));
    moveTo(newYork(2024, 7, 5, 10, 0));
    EXPECT_EQ(monitor.marketStatusWithIdentifier("SPY"), QXTradingSessionMonitor::StatusRegular);
    EXPECT_EQ(monitor.currentExternalScheduleType("SPY"), 2);
}

TEST_F(QXTradingSessionMonitorTest, SecuritiesAndUnknownIdentifiers) {
    moveTo(newYork(2024, 3, 8, 17, 0));
    QXTradingSessionMonitor monitor(m_clock, m_center);
    const auto option = std::make_shared<QXSecurity>("US", "AAPL 240119C00190000", "OPT");
    const auto plain = std::make_shared<QXSecurity>("US", "MSFT", "STK");

    // No schedule known: regular, and no session.
    EXPECT_EQ(monitor.marketStatusWithIdentifier("UNKNOWN"), QXTradingSessionMonitor::StatusRegular);
    EXPECT_EQ(monitor.currentSessionOf("UNKNOWN"), std::nullopt);
    EXPECT_EQ(monitor.marketStatusForSecurity(*plain), QXTradingSessionMonitor::StatusRegular);
    QXHookOverride panelStatus = QXTradingSessionMonitor::panelStatusOfSecurity().override(
        [](const QXSecurity &) { return std::optional<qint64>(3); });
    EXPECT_EQ(monitor.marketStatusForSecurity(*plain), 3);
    panelStatus.release();

    // The detail is not ready when tracking starts; the schedule follows its update.
    bool detailReady = false;
    const QXHookOverride sessionList = QXTradingSessionMonitor::sessionListOfSecurity().override(
        [&](const QXSecurity &) -> std::optional<QList<QXTradingSessionEntry>> {
            if (!detailReady) return std::nullopt;
            return QXTradingSessionSchedule::daily(kNewYork, QDate(2024, 3, 8), 1, kUSSessions, {});
        });
    monitor.trackSecurity(option);
    monitor.trackSecurity(nullptr);
    EXPECT_EQ(monitor.sessionList(*option), std::nullopt);
    detailReady = true;
    monitor.securityDetailUpdated(option);
    EXPECT_EQ(monitor.currentSession(*option), 3);
    EXPECT_EQ(monitor.sessionList(*option), 3);
    EXPECT_EQ(monitor.marketStatusForSecurity(*option), 3);
    // The security is told when its session changes (after-hours ends at 20:00).
    struct Monitor : QXSecurityMonitorProtocol {
        std::atomic<int> told{0};
        void tradingSessionChangedOfSecurity(QXSecurity &) override { ++told; }
    };
    const auto securityMonitor = std::make_shared<Monitor>();
    option->addUpdateMonitor(securityMonitor);
    moveTo(newYork(2024, 3, 8, 20, 0));
    EXPECT_TRUE(qx::test::waitUntil([&] { return securityMonitor->told > 0; }));
    EXPECT_EQ(monitor.sessionList(*option), QXTradingSessionMonitor::StatusOvernight);
    monitor.untrackSecurity(option);
    EXPECT_EQ(monitor.currentSession(*option), std::nullopt);

    // Composite answers hand their lists as dictionaries.
    const QVariantList list{
        QVariantMap{{"type", "GTH"}, {"start", m_clock.wallMs() - 1000}, {"end", m_clock.wallMs() + 1000}},
        QVariantMap{{"type", "RTH"}, {"start", 5}, {"end", 5}}};
    monitor.monitorTradingSessionWithIdentifier("TSLA", 1, QXTradingSessionSchedule::fromList(list));
    EXPECT_EQ(monitor.currentExternalScheduleType("TSLA"), 1);
}
