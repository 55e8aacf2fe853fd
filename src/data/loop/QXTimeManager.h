// The terminal's clock of the back-end's time.
//
// The server time is the time of the last synchronisation plus the time elapsed since then on
// the boot-time clock (which keeps counting while the machine sleeps); the pair is stored
// together so a reader never mixes a new server time with an old start. A one-second tick on
// its own queue re-synchronises every ten seconds (GET "/time", adding half the round trip),
// announces the change of the local calendar day on the main thread and ticks the registered
// observers on the executor they registered with. The tick pauses while the screens sleep; on
// waking the manager synchronises at once and ticks again a second later.
//
// Day change: announced at the first tick after the start of the next local calendar day
// (calendar arithmetic, so 23- and 25-hour days change at midnight too). A server time that
// goes back never announces a day twice.
#pragma once

#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/executor.h"
#include "platform/power_events.h"
#include "platform/repeating_timer.h"
#include "platform/serial_queue.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

inline const QString QXCurrentDayChangeNotification = QStringLiteral("com.iquarn.notification.currentDayChangeNotification");

// Asks the back-end for its time (the futures quote service's "/time", {"data": {"time": ms}}); the
// services layer provides it at start-up. The completion may run on any thread; nothing means
// the request failed or answered nothing.
class QXServerTimeSource {
public:
    virtual ~QXServerTimeSource() = default;
    virtual void fetchSystemTime(std::function<void(std::optional<quint64> serverMs)> completion) = 0;
};

class QXTimeManager {
public:
    // The process's manager; main() makes it and calls initlization() before the application
    // starts. Tests install their own with setShared().
    static QXTimeManager &shared();
    static QXTimeManager &sharedInstance() { return shared(); }
    static void setShared(QXTimeManager *manager);

    // `clock` gives the boot time, the wall time and the timer's time; `mainExecutor` receives
    // the day-change notification; the ticks run on `tickExecutor` (a serial queue of the
    // manager's own when none is given).
    explicit QXTimeManager(qx::Clock &clock = qx::Clock::current(),
                           qx::Executor &mainExecutor = qx::mainExecutor(), qx::Executor *tickExecutor = nullptr);
    ~QXTimeManager();
    QXTimeManager(const QXTimeManager &) = delete;
    QXTimeManager &operator=(const QXTimeManager &) = delete;

    // Start-up: the local clock until the first synchronisation, today's start, the tick,
    // sleep and wake, then a synchronisation.
    void initlization(qx::PowerEvents &powerEvents = qx::PowerEvents::shared());
    void setServerTimeSource(std::shared_ptr<QXServerTimeSource> source);

    // Milliseconds since 1970 on the server's clock.
    double timestamp() const;
    quint64 currentTimeStamp() const;
    qint64 integerTimestamp() const;
    QDateTime date() const;
    // The start of the current local day (milliseconds since 1970) as last computed.
    double previousTime() const;

    void syncServerTime();

    // Ticks `action` once a second on `executor` while `observer` lives (nothing without an
    // observer or an action).
    void addTimerUpdatedObserver(const std::weak_ptr<void> &observer, std::function<void()> action,
                                 qx::Executor &executor = qx::mainExecutor());
    // Removes the observer's records and those of observers that are gone.
    void removeTimerUpdateObserver(const void *observer);

    // One tick: synchronisation on every tenth second, the day change, the observers.
    void fireAction();
    void calculateDayChange();
    void respondForAllObservers();

    void receivedSleepNotification();
    void receivedWeekupNotification();
    bool isTicking() const;

private:
    struct Anchor {
        double serverMs = 0;
        qx::Clock::Duration bootTime{};
    };
    struct Observer {
        std::weak_ptr<void> object;
        const void *identity = nullptr;
        std::function<void()> action;
        qx::Executor *executor = nullptr;
    };

    Anchor anchor() const;
    void setAnchor(double serverMs, qx::Clock::Duration bootTime);
    static double localDayStartMs(double ms);

    qx::Clock &m_clock;
    qx::Executor &m_mainExecutor;
    mutable std::mutex m_anchorMutex;
    Anchor m_anchor;
    std::atomic<double> m_previousTime{0};
    std::mutex m_observersMutex;
    std::vector<Observer> m_observers;
    std::mutex m_sourceMutex;
    std::shared_ptr<QXServerTimeSource> m_source;
    std::unique_ptr<qx::SerialQueue> m_queue;
    qx::Executor *m_tickExecutor = nullptr;
    std::unique_ptr<qx::RepeatingTimer> m_timer;
    qx::PowerEvents *m_powerEvents = nullptr;
    int m_powerListener = 0;
    // Completions of requests still out hold this weakly.
    std::shared_ptr<QXTimeManager *> m_self;
};
