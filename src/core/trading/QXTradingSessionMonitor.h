// The process-wide monitor of trading sessions: the extended-hours sessions of tracked securities
// (options and their underlyings) and the external schedules of identifiers that composite
// answers hand it. It follows the platform clock's wall time, re-evaluates at every session
// boundary (and at least once a minute, and whenever a test clock moves), tells a tracked security
// whose session changed (informMonitorTradingSessionChanged), and posts:
//   - "com.iquarn.notification.tradingSessionStateChangedNotification" when the status of monitored
//     identifiers changes, with the list of QXTradingSessionNotificationData as object;
//   - "com.iquarn.notification.tradingSessionListRefreshNeededNotification" once an identifier's
//     schedule has run out (no session ends after now), with the same kind of list.
//
// Session types and the status they give: "CLOSE" 0, "GTH" 1 (pre-market), "RTH" 2 (regular),
// "CURB" 3 (after hours), "OVERNIGHT" 5. Entries cover [start, end) in ms since 1970.
#pragma once

#include "core/utilities/QXHook.h"
#include "platform/clock.h"
#include "platform/notification_center.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <memory>
#include <optional>

class QXSecurity;

struct QXTradingSessionEntry {
    QString type; // "CLOSE", "GTH", "RTH", "CURB", "OVERNIGHT"
    qint64 startMs = 0;
    qint64 endMs = 0;

    friend bool operator==(const QXTradingSessionEntry &, const QXTradingSessionEntry &) = default;
};

// Builds schedules from an exchange's local session times, so daylight-saving changes and market
// holidays fall where the exchange has them.
class QXTradingSessionSchedule {
public:
    struct LocalSession {
        QString type;
        QTime start;
        QTime end; // at or before start: the session ends on the next day
    };
    // The sessions of each weekday from `from` for `days` days in the zone; holidays have none.
    static QList<QXTradingSessionEntry> daily(const QTimeZone &zone, const QDate &from, int days,
                                              const QList<LocalSession> &sessions,
                                              const QSet<QDate> &holidays);
    // Entries from a composite answer's list of {"type", "start", "end"} dictionaries; entries
    // without a type or with end not after start are dropped.
    static QList<QXTradingSessionEntry> fromList(const QVariantList &list);
};

struct QXTradingSessionNotificationData {
    QString identifier;
    qint64 oldState = 0;
    qint64 newState = 0;

    friend bool operator==(const QXTradingSessionNotificationData &,
                           const QXTradingSessionNotificationData &) = default;
};
Q_DECLARE_METATYPE(QXTradingSessionNotificationData)
Q_DECLARE_METATYPE(QList<QXTradingSessionNotificationData>)

class QXTradingSessionMonitor {
public:
    static inline const QString stateChangedNotification =
        QStringLiteral("com.iquarn.notification.tradingSessionStateChangedNotification");
    static inline const QString listRefreshNeededNotification =
        QStringLiteral("com.iquarn.notification.tradingSessionListRefreshNeededNotification");

    enum Status : qint64 {
        StatusClosed = 0,
        StatusPreMarket = 1,
        StatusRegular = 2,
        StatusAfterHours = 3,
        StatusOvernight = 5
    };

    // The session schedule of a security with extended-hours quotes (its option detail's session
    // list), or none while the detail is not ready or the security has none. The quotes core
    // installs it.
    static QXHook<std::optional<QList<QXTradingSessionEntry>>(const QXSecurity &security)> &
    sessionListOfSecurity();
    // The trading status of the market status record that applies to the security, or none.
    static QXHook<std::optional<qint64>(const QXSecurity &security)> &panelStatusOfSecurity();

    static QXTradingSessionMonitor &shared();

    explicit QXTradingSessionMonitor(
        qx::Clock &clock = qx::Clock::current(),
        qx::NotificationCenter &center = qx::NotificationCenter::defaultCenter());
    ~QXTradingSessionMonitor();
    QXTradingSessionMonitor(const QXTradingSessionMonitor &) = delete;
    QXTradingSessionMonitor &operator=(const QXTradingSessionMonitor &) = delete;

    // Follows the security's sessions (under its symbol): at once when its schedule is known,
    // otherwise after securityDetailUpdated(). A null security is ignored.
    void trackSecurity(const std::shared_ptr<QXSecurity> &security);
    void untrackSecurity(const std::shared_ptr<QXSecurity> &security);
    // The quotes core tells the monitor a security's detail changed.
    void securityDetailUpdated(const std::shared_ptr<QXSecurity> &security);
    // Starts or refreshes the watch of an identifier from a session list; none keeps the list it
    // has.
    void monitorTradingSessionWithIdentifier(const QString &identifier, qint64 market,
                                             const std::optional<QList<QXTradingSessionEntry>> &sessionList);

    // The status of the security's current session from its monitored schedule (0 between
    // sessions), else the market status record's, else 2.
    qint64 marketStatusForSecurity(const QXSecurity &security) const;
    // The status of a monitored identifier (0 between sessions); 2 when no schedule is known.
    qint64 marketStatusWithIdentifier(const QString &identifier) const;
    // The same, but none when no schedule is known for the identifier.
    std::optional<qint64> scheduledStatusWithIdentifier(const QString &identifier) const;
    // The session code (0 to 3) the security is in; 0 between sessions; none without a schedule or
    // for a session of another type.
    std::optional<qint64> currentSession(const QXSecurity &security) const;
    // The same for a symbol's external schedule.
    std::optional<qint64> currentSessionOf(const QString &symbol) const;
    // The status of the security's session now, 0 between sessions; none without a schedule.
    std::optional<qint64> sessionList(const QXSecurity &security) const;
    // The type (status) of the symbol's schedule entry holding now; none when no entry does.
    std::optional<qint64> currentExternalScheduleType(const QString &symbol) const;

    // Re-evaluates every monitored identifier now and posts what changed.
    void refresh();

    static std::optional<qint64> statusOfSessionType(const QString &type);

    struct State;

private:
    std::shared_ptr<State> m_state;
};
