// Injectable time source. Everything that measures elapsed time, schedules a timer or
// stamps a wall-clock time asks qx::Clock::current(), so tests can drive time by hand
// with qx::ManualClock instead of sleeping.
#pragma once

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace qx {

class Clock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;

    // Time since an arbitrary origin that never goes back; stops while the machine sleeps.
    virtual Duration monotonic() const = 0;
    // Like monotonic(), but keeps counting while the machine is suspended (CLOCK_BOOTTIME).
    virtual Duration bootTime() const = 0;
    // Wall-clock time in milliseconds since 1970-01-01T00:00:00Z. May jump either way.
    virtual qint64 wallMs() const = 0;

    // Wall-clock time as a UTC QDateTime (use toLocalTime() for the user's zone).
    QDateTime wallTime() const;

    qint64 monotonicMs() const { return toMs(monotonic()); }
    qint64 bootTimeMs() const { return toMs(bootTime()); }

    // False for clocks that only move when told to (ManualClock): a waiter must not sleep
    // in real time for them, but wait for a change notification.
    virtual bool advancesOnItsOwn() const { return true; }

    // Called, on the thread that moved the clock, after a clock that does not advance on
    // its own has moved. The system clock never calls it. Returns an id for removal.
    virtual int addChangeListener(std::function<void()> listener);
    virtual void removeChangeListener(int id);

    // The process-wide clock: the system clock unless a test installed another one.
    static Clock &current();
    // Installs `clock` as current (nullptr restores the system clock). The caller keeps
    // ownership and must reset before destroying it.
    static void setCurrent(Clock *clock);
    static Clock &system();

    static qint64 toMs(Duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    }
};

// The real clocks of the machine (steady clock, CLOCK_BOOTTIME, system time).
class SystemClock final : public Clock {
public:
    Duration monotonic() const override;
    Duration bootTime() const override;
    qint64 wallMs() const override;
};

// A clock for tests. It starts at a fixed moment and only moves when told to; every
// move notifies the change listeners (timer threads re-check their deadlines).
class ManualClock final : public Clock {
public:
    // Wall time starts at `wallStartMs` (default 2024-01-02T03:04:05Z); monotonic and
    // boot time start at 1000 s.
    explicit ManualClock(qint64 wallStartMs = 1704164645000);
    ~ManualClock() override;

    Duration monotonic() const override;
    Duration bootTime() const override;
    qint64 wallMs() const override;
    bool advancesOnItsOwn() const override { return false; }

    int addChangeListener(std::function<void()> listener) override;
    void removeChangeListener(int id) override;

    // Moves all three times forward by `d` (negative durations are ignored).
    void advance(Duration d);
    void advanceMs(qint64 ms) { advance(std::chrono::milliseconds(ms)); }
    // The machine sleeps for `d`: boot and wall time move, monotonic time does not.
    void suspend(Duration d);
    // Sets the wall time only (a user or NTP correction); monotonic and boot time stay.
    void setWallMs(qint64 ms);
    void setWallTime(const QDateTime &t) { setWallMs(t.toMSecsSinceEpoch()); }

private:
    void notifyChanged();

    mutable std::mutex m_mutex;
    Duration m_monotonic;
    Duration m_boot;
    Duration m_wall; // since the epoch
    std::mutex m_listenersMutex;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextListenerId = 1;
};

namespace detail {
// Lets the timer service forget a manual clock before it is destroyed.
void setManualClockGoneHook(void (*hook)(Clock *));
} // namespace detail

// Installs a clock as current for one scope (tests).
class ScopedClock {
public:
    explicit ScopedClock(Clock &clock)
        : m_previous(&Clock::current()) {
        Clock::setCurrent(&clock);
    }
    ~ScopedClock() { Clock::setCurrent(m_previous == &Clock::system() ? nullptr : m_previous); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;

private:
    Clock *m_previous;
};

} // namespace qx
