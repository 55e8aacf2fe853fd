#include "net/push/GCDTimer.h"

struct GCDTimer::State {
    qx::Clock *clock = nullptr;
    qx::Executor *queue = nullptr;
    Duration interval{};
    Duration firstDeadline{}; // on the clock's monotonic time
    bool repeats = true;
    std::unique_ptr<qx::RepeatingTimer> timer;

    mutable std::mutex lock; // guards start and stop
    std::function<void()> action;
    std::weak_ptr<GCDTimerDelegate> delegate;
    bool isResumed = false;
    bool isInvalidated = false;

    void tick() {
        std::function<void()> fn;
        std::shared_ptr<GCDTimerDelegate> target;
        {
            std::lock_guard guard(lock);
            if (isInvalidated || !timer) return;
            fn = action;
            target = delegate.lock();
        }
        if (fn) fn();
        if (target) target->timerDidFire();
        if (!repeats) invalidate();
    }

    void invalidate() {
        std::unique_ptr<qx::RepeatingTimer> old;
        std::function<void()> released;
        {
            std::lock_guard guard(lock);
            old = std::move(timer);
            isResumed = false;
            isInvalidated = true;
            released = std::move(action);
        }
        if (old) old->invalidate();
    }
};

GCDTimer::GCDTimer(Duration interval, std::optional<Duration> startDelay, bool repeats, qx::Executor &queue,
                   qx::Clock &clock)
    : m_state(std::make_shared<State>()) {
    m_state->clock = &clock;
    m_state->queue = &queue;
    m_state->interval = interval;
    m_state->repeats = repeats;
    m_state->firstDeadline = clock.monotonic() + (startDelay ? *startDelay : interval);
    std::weak_ptr<State> weak = m_state;
    m_state->timer = std::make_unique<qx::RepeatingTimer>(
        interval, queue,
        [weak] {
            if (auto state = weak.lock()) state->tick();
        },
        clock);
}

GCDTimer::~GCDTimer() {
    m_state->invalidate();
}

void GCDTimer::resumeOnce() {
    std::lock_guard guard(m_state->lock);
    if (!m_state->timer || m_state->isResumed) return;
    m_state->isResumed = true;
    const Duration remaining = m_state->firstDeadline - m_state->clock->monotonic();
    if (remaining > Duration::zero()) {
        m_state->timer->fireAfter(remaining);
        return;
    }
    // The first deadline was fixed at creation and has passed: a tick at once, then one every
    // interval.
    std::weak_ptr<State> weak = m_state;
    m_state->queue->post([weak] {
        if (auto state = weak.lock()) state->tick();
    });
    if (m_state->repeats) m_state->timer->fireAfter(m_state->interval);
}

GCDTimer &GCDTimer::start(std::function<void()> action) {
    {
        std::lock_guard guard(m_state->lock);
        m_state->action = std::move(action);
    }
    resumeOnce();
    return *this;
}

GCDTimer &GCDTimer::start(std::weak_ptr<GCDTimerDelegate> delegate) {
    {
        std::lock_guard guard(m_state->lock);
        m_state->delegate = std::move(delegate);
    }
    resumeOnce();
    return *this;
}

void GCDTimer::invalidate() {
    m_state->invalidate();
}

bool GCDTimer::isResumed() const {
    std::lock_guard guard(m_state->lock);
    return m_state->isResumed;
}

bool GCDTimer::isInvalidated() const {
    std::lock_guard guard(m_state->lock);
    return m_state->isInvalidated;
}
