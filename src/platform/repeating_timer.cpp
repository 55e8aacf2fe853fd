#include "platform/repeating_timer.h"

#include "platform/timer_service.h"

#include <mutex>

namespace qx {

struct RepeatingTimer::Core : std::enable_shared_from_this<RepeatingTimer::Core> {
    enum class State { Stopped, Running, Invalid };

    Clock *clock = nullptr;
    Executor *target = nullptr;
    Duration interval{};
    bool repeats = true;

    mutable std::mutex mutex;
    State state = State::Stopped;
    std::uint64_t generation = 0; // moves on every start from stop, pause, fireAfter, invalidate
    std::uint64_t entry = 0;      // timer-service entry while running
    std::function<void()> handler;

    // Callers hold `mutex`.
    void scheduleLocked(Duration firstDeadline) {
        const std::uint64_t gen = generation;
        std::weak_ptr<Core> weak = weak_from_this();
        entry = TimerService::shared().schedule(*clock, firstDeadline, [weak, gen](Duration now) {
            auto self = weak.lock();
            return self ? self->fire(gen, now) : std::nullopt;
        });
    }

    void cancelEntryLocked() {
        if (entry != 0) TimerService::shared().cancel(entry);
        entry = 0;
    }

    // On the timer thread (or the thread moving a manual clock).
    std::optional<Duration> fire(std::uint64_t gen, Duration now) {
        std::lock_guard lock(mutex);
        if (gen != generation || state != State::Running) return std::nullopt;
        // The deadline that fell due is the entry's; work out how many intervals passed.
        const Duration due = nextDeadline;
        const auto passed = (now - due) / interval + 1;
        const int ticks = repeats ? static_cast<int>(std::min<std::int64_t>(passed, kMaxCatchUp)) : 1;
        std::weak_ptr<Core> weak = weak_from_this();
        for (int i = 0; i < ticks; ++i) {
            const bool last = !repeats;
            // Posting under the lock: invalidate() waits for it, so the target is alive.
            target->post([weak, gen, last] {
                if (auto self = weak.lock()) self->deliver(gen, last);
            });
        }
        if (!repeats) {
            state = State::Stopped;
            entry = 0;
            return std::nullopt;
        }
        nextDeadline = due + passed * interval;
        return nextDeadline;
    }

    void deliver(std::uint64_t gen, bool last) {
        std::function<void()> fn;
        {
            std::lock_guard lock(mutex);
            if (gen != generation || state == State::Invalid) return;
            if (!last && state != State::Running) return;
            fn = handler;
        }
        if (fn) fn();
        if (last) invalidate();
    }

    void invalidate() {
        std::function<void()> released;
        {
            std::lock_guard lock(mutex);
            if (state == State::Invalid) return;
            state = State::Invalid;
            ++generation;
            cancelEntryLocked();
            released = std::move(handler);
        }
        // `released` goes here, outside the lock: the handler may own things that lock.
    }

    Duration nextDeadline{};
};

RepeatingTimer::RepeatingTimer(Duration interval, Executor &target, std::function<void()> handler,
                               Clock &clock)
    : m_core(std::make_shared<Core>()) {
    m_core->clock = &clock;
    m_core->target = &target;
    m_core->interval = std::max(interval, kMinInterval);
    m_core->handler = std::move(handler);
    // Register with the clock now, so that start() never does it under the core's lock.
    TimerService::shared().attach(clock);
}

std::unique_ptr<RepeatingTimer> RepeatingTimer::singleShot(Duration delay, Executor &target,
                                                           std::function<void()> handler, Clock &clock) {
    auto timer = std::make_unique<RepeatingTimer>(delay, target, std::move(handler), clock);
    timer->m_core->repeats = false;
    timer->fireAfter(delay);
    return timer;
}

RepeatingTimer::~RepeatingTimer() {
    m_core->invalidate();
}

void RepeatingTimer::start() {
    Core &c = *m_core;
    std::lock_guard lock(c.mutex);
    if (c.state != Core::State::Stopped) return;
    c.state = Core::State::Running;
    ++c.generation;
    c.nextDeadline = c.clock->monotonic() + c.interval;
    c.scheduleLocked(c.nextDeadline);
}

void RepeatingTimer::pause() {
    Core &c = *m_core;
    std::lock_guard lock(c.mutex);
    if (c.state != Core::State::Running) return;
    c.state = Core::State::Stopped;
    ++c.generation;
    c.cancelEntryLocked();
}

void RepeatingTimer::fireAfter(Duration delay) {
    Core &c = *m_core;
    std::lock_guard lock(c.mutex);
    if (c.state == Core::State::Invalid) return;
    c.cancelEntryLocked();
    c.state = Core::State::Running;
    ++c.generation;
    c.nextDeadline = c.clock->monotonic() + std::max(delay, Duration::zero());
    c.scheduleLocked(c.nextDeadline);
}

void RepeatingTimer::invalidate() {
    m_core->invalidate();
}

bool RepeatingTimer::isValid() const {
    std::lock_guard lock(m_core->mutex);
    return m_core->state != Core::State::Invalid;
}

bool RepeatingTimer::isRunning() const {
    std::lock_guard lock(m_core->mutex);
    return m_core->state == Core::State::Running;
}

RepeatingTimer::Duration RepeatingTimer::interval() const {
    return m_core->interval;
}

} // namespace qx
