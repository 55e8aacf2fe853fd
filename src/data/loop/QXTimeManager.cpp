#include "data/loop/QXTimeManager.h"

#include "core/utilities/QXCalendar.h"
#include "platform/dispatch.h"
#include "platform/notification_center.h"

#include <chrono>

namespace {

std::atomic<QXTimeManager *> g_sharedTimeManager{nullptr};

} // namespace

QXTimeManager &QXTimeManager::shared() {
    if (QXTimeManager *manager = g_sharedTimeManager.load()) return *manager;
    static QXTimeManager *manager = new QXTimeManager(qx::Clock::system()); // lives for the process
    return *manager;
}

void QXTimeManager::setShared(QXTimeManager *manager) {
    g_sharedTimeManager.store(manager);
}

QXTimeManager::QXTimeManager(qx::Clock &clock, qx::Executor &mainExecutor, qx::Executor *tickExecutor)
    : m_clock(clock)
    , m_mainExecutor(mainExecutor)
    , m_tickExecutor(tickExecutor)
    , m_self(std::make_shared<QXTimeManager *>(this)) {
    // Until start-up: the local clock.
    setAnchor(double(m_clock.wallMs()), m_clock.bootTime());
}

QXTimeManager::~QXTimeManager() {
    if (m_powerEvents) m_powerEvents->removeListener(m_powerListener);
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
    m_queue.reset(); // waits for a tick in progress
    m_self.reset();
}

void QXTimeManager::initlization(qx::PowerEvents &powerEvents) {
    if (m_timer) return;
    setAnchor(double(m_clock.wallMs()), m_clock.bootTime());
    m_previousTime.store(localDayStartMs(double(m_clock.wallMs())));
    if (!m_tickExecutor) {
        m_queue = std::make_unique<qx::SerialQueue>(QStringLiteral("loop_timer_queue_identifier"));
        m_tickExecutor = m_queue.get();
    }
    std::weak_ptr<QXTimeManager *> weak = m_self;
    m_timer = std::make_unique<qx::RepeatingTimer>(
        std::chrono::seconds(1), *m_tickExecutor,
        [weak] {
            if (const auto self = weak.lock()) (*self)->fireAction();
        },
        m_clock);
    m_timer->start();
    m_powerEvents = &powerEvents;
    m_powerListener = powerEvents.addListener([weak](qx::PowerEvents::Event event) {
        const auto self = weak.lock();
        if (!self) return;
        if (event == qx::PowerEvents::Event::ScreensSleep)
            (*self)->receivedSleepNotification();
        else
            (*self)->receivedWeekupNotification();
    });
    syncServerTime();
}

void QXTimeManager::setServerTimeSource(std::shared_ptr<QXServerTimeSource> source) {
    std::lock_guard lock(m_sourceMutex);
    m_source = std::move(source);
}

QXTimeManager::Anchor QXTimeManager::anchor() const {
    std::lock_guard lock(m_anchorMutex);
    return m_anchor;
}

void QXTimeManager::setAnchor(double serverMs, qx::Clock::Duration bootTime) {
    std::lock_guard lock(m_anchorMutex);
    m_anchor = {serverMs, bootTime};
}

double QXTimeManager::timestamp() const {
    const Anchor a = anchor();
    const double elapsed = std::chrono::duration<double, std::milli>(m_clock.bootTime() - a.bootTime).count();
    return a.serverMs + elapsed;
}

quint64 QXTimeManager::currentTimeStamp() const {
    const Anchor a = anchor();
    const qint64 elapsed = qx::Clock::toMs(m_clock.bootTime() - a.bootTime);
    const double sum = a.serverMs + double(elapsed);
    return sum > 0 ? quint64(sum) : 0;
}

qint64 QXTimeManager::integerTimestamp() const {
    return qint64(currentTimeStamp());
}

QDateTime QXTimeManager::date() const {
    return QDateTime::fromMSecsSinceEpoch(qint64(timestamp()), Qt::UTC);
}

double QXTimeManager::previousTime() const {
    return m_previousTime.load();
}

double QXTimeManager::localDayStartMs(double ms) {
    const QTimeZone zone = QXCalendar::localTimeZone();
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(ms), zone).date();
    return double(day.startOfDay(zone).toMSecsSinceEpoch());
}

void QXTimeManager::syncServerTime() {
    std::shared_ptr<QXServerTimeSource> source;
    {
        std::lock_guard lock(m_sourceMutex);
        source = m_source;
    }
    if (!source) return;
    const qx::Clock::Duration sent = m_clock.bootTime();
    std::weak_ptr<QXTimeManager *> weak = m_self;
    source->fetchSystemTime([weak, sent](std::optional<quint64> serverMs) {
        const auto self = weak.lock();
        if (!self || !serverMs) return;
        QXTimeManager &manager = **self;
        const qx::Clock::Duration now = manager.m_clock.bootTime();
        const double roundTrip = double(qx::Clock::toMs(now - sent));
        manager.setAnchor(double(*serverMs) + roundTrip * 0.5, now);
    });
}

void QXTimeManager::addTimerUpdatedObserver(const std::weak_ptr<void> &observer, std::function<void()> action,
                                            qx::Executor &executor) {
    const auto object = observer.lock();
    if (!object || !action) return;
    std::lock_guard lock(m_observersMutex);
    m_observers.push_back({observer, object.get(), std::move(action), &executor});
}

void QXTimeManager::removeTimerUpdateObserver(const void *observer) {
    std::lock_guard lock(m_observersMutex);
    std::erase_if(m_observers, [observer](const Observer &record) {
        return record.identity == observer || record.object.expired();
    });
}

void QXTimeManager::fireAction() {
    if ((currentTimeStamp() / 1000) % 10 == 0) syncServerTime();
    calculateDayChange();
    respondForAllObservers();
}

void QXTimeManager::calculateDayChange() {
    const double now = double(currentTimeStamp());
    const double previous = m_previousTime.load();
    const QTimeZone zone = QXCalendar::localTimeZone();
    const QDate previousDay = QDateTime::fromMSecsSinceEpoch(qint64(previous), zone).date();
    const double nextDayStart = double(previousDay.addDays(1).startOfDay(zone).toMSecsSinceEpoch());
    if (!(now > nextDayStart)) return;
    m_mainExecutor.post([] { qx::NotificationCenter::defaultCenter().post(QXCurrentDayChangeNotification); });
    m_previousTime.store(localDayStartMs(now));
}

void QXTimeManager::respondForAllObservers() {
    std::lock_guard lock(m_observersMutex);
    std::erase_if(m_observers, [](const Observer &record) { return record.object.expired(); });
    for (const Observer &record : m_observers) {
        std::weak_ptr<void> object = record.object;
        record.executor->post([object, action = record.action] {
            if (object.lock()) action();
        });
    }
}

void QXTimeManager::receivedSleepNotification() {
    if (m_timer) m_timer->pause();
}

void QXTimeManager::receivedWeekupNotification() {
    syncServerTime();
    if (m_timer) m_timer->start();
}

bool QXTimeManager::isTicking() const {
    return m_timer && m_timer->isRunning();
}
