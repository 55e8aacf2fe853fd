#include "platform/executor.h"

#include "platform/timer_service.h"

namespace qx {

CancelToken CancelToken::create() {
    CancelToken token;
    token.m_state = std::make_shared<State>();
    return token;
}

void CancelToken::cancel() const {
    if (!m_state) return;
    std::function<void()> fn;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->cancelled.exchange(true, std::memory_order_acq_rel)) return;
        fn = std::move(m_state->onCancel);
    }
    if (fn) fn();
}

void CancelToken::onCancel(std::function<void()> fn) const {
    if (!m_state || !fn) return;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->cancelled.load(std::memory_order_acquire)) {
            m_state->onCancel = std::move(fn);
            return;
        }
    }
    fn();
}

CancelToken Executor::postAfter(Clock::Duration delay, Task task, Clock &clock) {
    CancelToken token = CancelToken::create();
    auto guarded = [token, task = std::move(task)] {
        if (!token.isCancelled()) task();
    };
    if (delay <= Clock::Duration::zero()) {
        post(std::move(guarded));
        return token;
    }
    auto &service = TimerService::shared();
    const std::uint64_t id =
        service.schedule(clock, clock.monotonic() + delay,
                         [this, token, guarded](Clock::Duration) -> std::optional<Clock::Duration> {
                             if (!token.isCancelled()) post(guarded);
                             return std::nullopt;
                         });
    token.onCancel([id] { TimerService::shared().cancel(id); });
    return token;
}

} // namespace qx
