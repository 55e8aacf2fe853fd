#include "core/utilities/QXBlockTimer.h"

namespace QXBlockTimerDetail {
qx::Clock::Duration secondsToDuration(double seconds) {
    if (!(seconds > 0)) return qx::Clock::Duration::zero();
    // Anything beyond a century is as good as never.
    constexpr double centurySeconds = 100.0 * 365 * 24 * 3600;
    if (seconds > centurySeconds) seconds = centurySeconds;
    return std::chrono::duration_cast<qx::Clock::Duration>(std::chrono::duration<double>(seconds));
}
} // namespace QXBlockTimerDetail

QXBlockTimer::QXBlockTimer(double interval, bool repeats, Block block)
    : m_interval(interval)
    , m_repeats(repeats)
    , m_block(std::move(block)) {}

QXBlockTimer::~QXBlockTimer() = default;

std::shared_ptr<QXBlockTimer> QXBlockTimer::qx_scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                                              Block block,
                                                                              qx::Executor &target) {
    std::shared_ptr<QXBlockTimer> timer(new QXBlockTimer(interval, repeats, std::move(block)));
    timer->m_firstFireDate = qx::Clock::current().wallTime().addMSecs(
        qx::Clock::toMs(QXBlockTimerDetail::secondsToDuration(interval)));
    timer->schedule(target);
    return timer;
}

std::shared_ptr<QXBlockTimer> QXBlockTimer::qx_scheduledWithFireDate(const QDateTime &fireDate,
                                                                     double interval, bool repeats,
                                                                     Block block) {
    std::shared_ptr<QXBlockTimer> timer(new QXBlockTimer(interval, repeats, std::move(block)));
    timer->m_firstFireDate = fireDate;
    return timer;
}

void QXBlockTimer::qx_blockInvoke(QXBlockTimer *timer) {
    if (!timer) return;
    Block block;
    {
        std::lock_guard lock(timer->m_mutex);
        if (!timer->m_valid) return;
        block = timer->m_block;
    }
    if (block) block(*timer);
}

void QXBlockTimer::schedule(qx::Executor &target) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_valid || m_timer) return;
    }
    std::weak_ptr<QXBlockTimer> weak = weak_from_this();
    auto handler = [weak] {
        if (auto self = weak.lock()) self->fireFromTimer();
    };
    // Made outside the lock: a new timer registers with the clock.
    auto timer = std::make_unique<qx::RepeatingTimer>(QXBlockTimerDetail::secondsToDuration(m_interval),
                                                      target, std::move(handler));
    std::lock_guard lock(m_mutex);
    if (!m_valid || m_timer) return;
    m_timer = std::move(timer);
    m_self = shared_from_this();
    if (m_paused || !m_firstFireDate.isValid()) return;
    const qint64 delayMs = qx::Clock::current().wallTime().msecsTo(m_firstFireDate);
    m_timer->fireAfter(std::chrono::milliseconds(std::max<qint64>(delayMs, 0)));
}

void QXBlockTimer::fireFromTimer() {
    qx_blockInvoke(this);
    if (!m_repeats) invalidate();
}

void QXBlockTimer::moveFireDate(qx::Clock::Duration delay) {
    std::lock_guard lock(m_mutex);
    if (!m_valid) return;
    const bool never = delay < qx::Clock::Duration::zero();
    if (!m_timer) {
        m_paused = never;
        if (!never) m_firstFireDate = qx::Clock::current().wallTime().addMSecs(qx::Clock::toMs(delay));
        return;
    }
    if (never)
        m_timer->pause();
    else
        m_timer->fireAfter(delay);
}

void QXBlockTimer::pause() {
    moveFireDate(qx::Clock::Duration(-1));
}

void QXBlockTimer::resume() {
    moveFireDate(qx::Clock::Duration::zero());
}

void QXBlockTimer::resumeWithDelay(double seconds) {
    moveFireDate(QXBlockTimerDetail::secondsToDuration(seconds));
}

void QXBlockTimer::invalidate() {
    Block released;
    std::unique_ptr<qx::RepeatingTimer> timer;
    std::shared_ptr<QXBlockTimer> self;
    {
        std::lock_guard lock(m_mutex);
        if (!m_valid) return;
        m_valid = false;
        released = std::move(m_block);
        timer = std::move(m_timer);
        self = std::move(m_self);
    }
    // Released outside the lock: the block may own things that lock, and `self` may be the
    // last reference to this timer.
    if (timer) timer->invalidate();
}

bool QXBlockTimer::isValid() const {
    std::lock_guard lock(m_mutex);
    return m_valid;
}
