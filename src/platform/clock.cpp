#include "platform/clock.h"

#include <atomic>
#include <ctime>

namespace qx {

namespace {

std::atomic<Clock *> g_currentClock{nullptr};
std::atomic<void (*)(Clock *)> g_manualClockGoneHook{nullptr};

Clock::Duration readPosixClock(clockid_t id) {
    timespec ts{};
    ::clock_gettime(id, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

} // namespace

QDateTime Clock::wallTime() const {
    return QDateTime::fromMSecsSinceEpoch(wallMs(), Qt::UTC);
}

int Clock::addChangeListener(std::function<void()>) {
    return 0;
}

void Clock::removeChangeListener(int) {}

Clock &Clock::system() {
    static SystemClock clock;
    return clock;
}

Clock &Clock::current() {
    Clock *c = g_currentClock.load(std::memory_order_acquire);
    return c ? *c : system();
}

void Clock::setCurrent(Clock *clock) {
    g_currentClock.store(clock, std::memory_order_release);
}

Clock::Duration SystemClock::monotonic() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

Clock::Duration SystemClock::bootTime() const {
#ifdef CLOCK_BOOTTIME
    return readPosixClock(CLOCK_BOOTTIME);
#else
    return readPosixClock(CLOCK_MONOTONIC);
#endif
}

qint64 SystemClock::wallMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

ManualClock::ManualClock(qint64 wallStartMs)
    : m_monotonic(std::chrono::seconds(1000))
    , m_boot(std::chrono::seconds(1000))
    , m_wall(std::chrono::milliseconds(wallStartMs)) {}

ManualClock::~ManualClock() {
    if (auto hook = g_manualClockGoneHook.load()) hook(this);
}

void detail::setManualClockGoneHook(void (*hook)(Clock *)) {
    g_manualClockGoneHook.store(hook);
}

Clock::Duration ManualClock::monotonic() const {
    std::lock_guard lock(m_mutex);
    return m_monotonic;
}

Clock::Duration ManualClock::bootTime() const {
    std::lock_guard lock(m_mutex);
    return m_boot;
}

qint64 ManualClock::wallMs() const {
    std::lock_guard lock(m_mutex);
    return toMs(m_wall);
}

int ManualClock::addChangeListener(std::function<void()> listener) {
    std::lock_guard lock(m_listenersMutex);
    const int id = m_nextListenerId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void ManualClock::removeChangeListener(int id) {
    // Waits for a notification in progress, so a listener is never called after removal.
    std::lock_guard lock(m_listenersMutex);
    m_listeners.erase(id);
}

void ManualClock::advance(Duration d) {
    if (d <= Duration::zero()) return;
    {
        std::lock_guard lock(m_mutex);
        m_monotonic += d;
        m_boot += d;
        m_wall += d;
    }
    notifyChanged();
}

void ManualClock::suspend(Duration d) {
    if (d <= Duration::zero()) return;
    {
        std::lock_guard lock(m_mutex);
        m_boot += d;
        m_wall += d;
    }
    notifyChanged();
}

void ManualClock::setWallMs(qint64 ms) {
    {
        std::lock_guard lock(m_mutex);
        m_wall = std::chrono::milliseconds(ms);
    }
    notifyChanged();
}

void ManualClock::notifyChanged() {
    // Listeners only wake waiters; they must not add or remove listeners themselves.
    std::lock_guard lock(m_listenersMutex);
    for (auto &[id, listener] : m_listeners)
        listener();
}

} // namespace qx
