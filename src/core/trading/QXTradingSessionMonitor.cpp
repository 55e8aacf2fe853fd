#include "core/trading/QXTradingSessionMonitor.h"

#include "core/security/QXSecurity.h"
#include "platform/timer_service.h"

#include <algorithm>
#include <mutex>

// A watched security's sessions. Not file-local: the monitor's state holds them.
struct QXTradingSessionWatch {
    QList<QXTradingSessionEntry> entries;
    qint64 market = 0;
    std::optional<qint64> status; // last evaluated
    bool refreshRequested = false;
};

namespace {

constexpr qint64 kGuardIntervalMs = 60000;

const QXTradingSessionEntry *entryAt(const QList<QXTradingSessionEntry> &entries, qint64 now) {
    for (const QXTradingSessionEntry &entry : entries)
        if (entry.startMs <= now && now < entry.endMs) return &entry;
    return nullptr;
}

// The four session codes of the session queries; other types give none.
std::optional<qint64> sessionCode(const QString &type) {
    if (type == QLatin1String("CLOSE")) return 0;
    if (type == QLatin1String("GTH")) return 1;
    if (type == QLatin1String("RTH")) return 2;
    if (type == QLatin1String("CURB")) return 3;
    return std::nullopt;
}

} // namespace

struct QXTradingSessionMonitor::State : std::enable_shared_from_this<QXTradingSessionMonitor::State> {
    qx::Clock *clock = nullptr;
    qx::NotificationCenter *center = nullptr;
    mutable std::mutex mutex;
    QHash<QString, QXTradingSessionWatch> watches;
    QHash<QString, std::weak_ptr<QXSecurity>> tracked; // by symbol
    std::uint64_t timerId = 0;
    int listenerId = 0;
    bool alive = true;

    qint64 now() const { return clock->wallMs(); }

    qint64 statusAt(const QXTradingSessionWatch &watch, qint64 time) const {
        const QXTradingSessionEntry *entry = entryAt(watch.entries, time);
        if (!entry) return StatusClosed;
        return statusOfSessionType(entry->type).value_or(StatusClosed);
    }

    void scheduleNextLocked(qint64 wallNow) {
        qint64 next = wallNow + kGuardIntervalMs;
        for (const QXTradingSessionWatch &watch : std::as_const(watches))
            for (const QXTradingSessionEntry &entry : watch.entries) {
                if (entry.startMs > wallNow) next = std::min(next, entry.startMs);
                if (entry.endMs > wallNow) next = std::min(next, entry.endMs);
            }
        if (timerId) qx::TimerService::shared().cancel(timerId);
        const qx::Clock::Duration deadline = clock->monotonic() + std::chrono::milliseconds(next - wallNow);
        std::weak_ptr<State> weak = weak_from_this();
        timerId = qx::TimerService::shared().schedule(*clock, deadline, [weak](qx::Clock::Duration) {
            if (const std::shared_ptr<State> state = weak.lock()) state->refresh();
            return std::optional<qx::Clock::Duration>();
        });
    }

    void refresh() {
        QList<QXTradingSessionNotificationData> changed;
        QList<QXTradingSessionNotificationData> exhausted;
        QList<std::shared_ptr<QXSecurity>> securities; // tracked ones whose session changed
        {
            std::lock_guard lock(mutex);
            if (!alive) return;
            const qint64 time = now();
            for (auto it = watches.begin(); it != watches.end(); ++it) {
                QXTradingSessionWatch &watch = it.value();
                const qint64 status = statusAt(watch, time);
                if (watch.status && *watch.status != status)
                    changed.append({it.key(), *watch.status, status});
                watch.status = status;
                const bool ranOut =
                    std::none_of(watch.entries.cbegin(), watch.entries.cend(),
                                 [&](const QXTradingSessionEntry &e) { return e.endMs > time; });
                if (ranOut && !watch.refreshRequested) {
                    watch.refreshRequested = true;
                    exhausted.append({it.key(), status, status});
                }
            }
            for (const QXTradingSessionNotificationData &change : std::as_const(changed))
                if (const std::shared_ptr<QXSecurity> security = tracked.value(change.identifier).lock())
                    securities.append(security);
            scheduleNextLocked(time);
        }
        for (const std::shared_ptr<QXSecurity> &security : std::as_const(securities))
            security->informMonitorTradingSessionChanged();
        if (!changed.isEmpty()) center->post(stateChangedNotification, QVariant::fromValue(changed));
        if (!exhausted.isEmpty()) center->post(listRefreshNeededNotification, QVariant::fromValue(exhausted));
    }

    void setEntries(const QString &identifier, qint64 market, const QList<QXTradingSessionEntry> &entries) {
        {
            std::lock_guard lock(mutex);
            QXTradingSessionWatch &watch = watches[identifier];
            watch.entries = entries;
            std::sort(watch.entries.begin(), watch.entries.end(),
                      [](const QXTradingSessionEntry &a, const QXTradingSessionEntry &b) {
                          return a.startMs < b.startMs;
                      });
            watch.market = market;
            watch.refreshRequested = false;
        }
        refresh();
    }

    const QXTradingSessionWatch *watchLocked(const QString &identifier) const {
        auto it = watches.constFind(identifier);
        return it == watches.constEnd() ? nullptr : &it.value();
    }
};

QXHook<std::optional<QList<QXTradingSessionEntry>>(const QXSecurity &)> &
QXTradingSessionMonitor::sessionListOfSecurity() {
    static QXHook<std::optional<QList<QXTradingSessionEntry>>(const QXSecurity &)> hook(
        [](const QXSecurity &) { return std::optional<QList<QXTradingSessionEntry>>(); });
    return hook;
}

QXHook<std::optional<qint64>(const QXSecurity &)> &QXTradingSessionMonitor::panelStatusOfSecurity() {
    static QXHook<std::optional<qint64>(const QXSecurity &)> hook(
        [](const QXSecurity &) { return std::optional<qint64>(); });
    return hook;
}

QXTradingSessionMonitor &QXTradingSessionMonitor::shared() {
    static QXTradingSessionMonitor *monitor = new QXTradingSessionMonitor(); // lives for the process
    return *monitor;
}

QXTradingSessionMonitor::QXTradingSessionMonitor(qx::Clock &clock, qx::NotificationCenter &center)
    : m_state(std::make_shared<State>()) {
    m_state->clock = &clock;
    m_state->center = &center;
    qx::TimerService::shared().attach(clock);
    // A test clock that jumps (a wall-time correction) is re-evaluated at once.
    std::weak_ptr<State> weak = m_state;
    if (!clock.advancesOnItsOwn())
        m_state->listenerId = clock.addChangeListener([weak] {
            if (const std::shared_ptr<State> state = weak.lock()) state->refresh();
        });
}

QXTradingSessionMonitor::~QXTradingSessionMonitor() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->alive = false;
        if (m_state->timerId) qx::TimerService::shared().cancel(m_state->timerId);
    }
    if (m_state->listenerId) m_state->clock->removeChangeListener(m_state->listenerId);
}

std::optional<qint64> QXTradingSessionMonitor::statusOfSessionType(const QString &type) {
    if (type == QLatin1String("OVERNIGHT")) return StatusOvernight;
    return sessionCode(type);
}

void QXTradingSessionMonitor::trackSecurity(const std::shared_ptr<QXSecurity> &security) {
    if (!security || security->symbol().isEmpty()) return;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->tracked.insert(security->symbol(), security);
    }
    securityDetailUpdated(security);
}

void QXTradingSessionMonitor::untrackSecurity(const std::shared_ptr<QXSecurity> &security) {
    if (!security) return;
    std::lock_guard lock(m_state->mutex);
    m_state->tracked.remove(security->symbol());
    m_state->watches.remove(security->symbol());
}

void QXTradingSessionMonitor::securityDetailUpdated(const std::shared_ptr<QXSecurity> &security) {
    if (!security) return;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->tracked.contains(security->symbol())) return;
    }
    const std::optional<QList<QXTradingSessionEntry>> entries = sessionListOfSecurity()(*security);
    if (entries) m_state->setEntries(security->symbol(), security->qx_market(), *entries);
}

void QXTradingSessionMonitor::monitorTradingSessionWithIdentifier(
    const QString &identifier, qint64 market,
    const std::optional<QList<QXTradingSessionEntry>> &sessionList) {
    if (identifier.isEmpty()) return;
    if (sessionList) {
        m_state->setEntries(identifier, market, *sessionList);
        return;
    }
    {
        std::lock_guard lock(m_state->mutex);
        m_state->watches[identifier].market = market;
    }
    m_state->refresh();
}

qint64 QXTradingSessionMonitor::marketStatusWithIdentifier(const QString &identifier) const {
    return scheduledStatusWithIdentifier(identifier).value_or(StatusRegular);
}

std::optional<qint64>
QXTradingSessionMonitor::scheduledStatusWithIdentifier(const QString &identifier) const {
    std::lock_guard lock(m_state->mutex);
    const QXTradingSessionWatch *watch = m_state->watchLocked(identifier);
    if (!watch || watch->entries.isEmpty()) return std::nullopt;
    return m_state->statusAt(*watch, m_state->now());
}

qint64 QXTradingSessionMonitor::marketStatusForSecurity(const QXSecurity &security) const {
    {
        std::lock_guard lock(m_state->mutex);
        const QXTradingSessionWatch *watch = m_state->watchLocked(security.symbol());
        if (watch && !watch->entries.isEmpty()) return m_state->statusAt(*watch, m_state->now());
    }
    return panelStatusOfSecurity()(security).value_or(StatusRegular);
}

std::optional<qint64> QXTradingSessionMonitor::currentSessionOf(const QString &symbol) const {
    std::lock_guard lock(m_state->mutex);
    const QXTradingSessionWatch *watch = m_state->watchLocked(symbol);
    if (!watch || watch->entries.isEmpty()) return std::nullopt;
    const QXTradingSessionEntry *entry = entryAt(watch->entries, m_state->now());
    if (!entry) return 0;
    return sessionCode(entry->type);
}

std::optional<qint64> QXTradingSessionMonitor::currentSession(const QXSecurity &security) const {
    return currentSessionOf(security.symbol());
}

std::optional<qint64> QXTradingSessionMonitor::sessionList(const QXSecurity &security) const {
    std::lock_guard lock(m_state->mutex);
    const QXTradingSessionWatch *watch = m_state->watchLocked(security.symbol());
    if (!watch || watch->entries.isEmpty()) return std::nullopt;
    return m_state->statusAt(*watch, m_state->now());
}

std::optional<qint64> QXTradingSessionMonitor::currentExternalScheduleType(const QString &symbol) const {
    std::lock_guard lock(m_state->mutex);
    const QXTradingSessionWatch *watch = m_state->watchLocked(symbol);
    if (!watch) return std::nullopt;
    const QXTradingSessionEntry *entry = entryAt(watch->entries, m_state->now());
    if (!entry) return std::nullopt;
    return statusOfSessionType(entry->type);
}

void QXTradingSessionMonitor::refresh() {
    m_state->refresh();
}

QList<QXTradingSessionEntry> QXTradingSessionSchedule::daily(const QTimeZone &zone, const QDate &from,
                                                             int days, const QList<LocalSession> &sessions,
                                                             const QSet<QDate> &holidays) {
    QList<QXTradingSessionEntry> entries;
    for (int i = 0; i < days; ++i) {
        const QDate day = from.addDays(i);
        if (day.dayOfWeek() > 5 || holidays.contains(day)) continue;
        for (const LocalSession &session : sessions) {
            const QDateTime start(day, session.start, zone);
            const QDateTime end(session.end <= session.start ? day.addDays(1) : day, session.end, zone);
            if (!start.isValid() || !end.isValid()) continue;
            entries.append({session.type, start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch()});
        }
    }
    return entries;
}

QList<QXTradingSessionEntry> QXTradingSessionSchedule::fromList(const QVariantList &list) {
    QList<QXTradingSessionEntry> entries;
    for (const QVariant &item : list) {
        const QVariantMap map = item.toMap();
        QXTradingSessionEntry entry{map.value("type").toString(), map.value("start").toLongLong(),
                                    map.value("end").toLongLong()};
        if (!entry.type.isEmpty() && entry.endMs > entry.startMs) entries.append(entry);
    }
    return entries;
}
