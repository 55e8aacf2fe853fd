#include "core/utilities/QXActionThrottle.h"

#include "platform/dispatch.h"

#include <chrono>
#include <cmath>

struct QXActionThrottle::State {
    State(Policy p, DelayType d, double seconds)
        : policy(p)
        , delayType(d)
        , delay(seconds) {}

    const Policy policy;
    const DelayType delayType;
    const double delay;
    bool isProcessing = false;
    Action pendingAction;
    // The end of the open window.
    qx::CancelToken windowEnd;

    qx::Clock::Duration delayDuration() const {
        const double seconds = std::isfinite(delay) && delay > 0 ? delay : 0.0;
        return std::chrono::duration_cast<qx::Clock::Duration>(std::chrono::duration<double>(seconds));
    }

    // (Re)starts the timer that ends the window one delay from now.
    static void scheduleEnd(const std::shared_ptr<State> &self) {
        self->windowEnd.cancel();
        std::weak_ptr<State> weak = self;
        self->windowEnd = qx::dispatch::runOnMainAfter(self->delayDuration(), [weak] {
            if (auto state = weak.lock()) state->endWindow();
        });
    }

    void endWindow() {
        // The state is cleared before the action runs: an action that submits again opens a
        // new window instead of being emptied with the old one.
        Action action = std::exchange(pendingAction, nullptr);
        isProcessing = false;
        windowEnd = {};
        if (action) action();
    }
};

QXActionThrottle::QXActionThrottle(Policy policy, DelayType delayType, double interval)
    : m_state(std::make_shared<State>(policy, delayType, interval)) {}

QXActionThrottle::QXActionThrottle(double delay, bool isLeading, bool isFixed)
    : QXActionThrottle(isLeading ? Policy::leading : Policy::trailing,
                       isFixed ? DelayType::fixed : DelayType::refreshed, delay) {}

QXActionThrottle::~QXActionThrottle() {
    m_state->windowEnd.cancel();
}

bool QXActionThrottle::perform(Action action) {
    // Keeps the state alive should the action destroy this throttle.
    const std::shared_ptr<State> state = m_state;
    const bool open = state->isProcessing;
    if (state->policy == Policy::leading) {
        if (open) return false; // dropped; a refreshed window is not extended either
        state->isProcessing = true;
        State::scheduleEnd(state);
        if (action) action();
        return true;
    }
    state->pendingAction = std::move(action);
    if (!open) {
        state->isProcessing = true;
        State::scheduleEnd(state);
    } else if (state->delayType == DelayType::refreshed) {
        State::scheduleEnd(state);
    }
    return true;
}

bool QXActionThrottle::perform(const std::optional<QXInputEvent> &event, Action action) {
    if (isMultipleClick(event)) return false;
    return perform(std::move(action));
}

bool QXActionThrottle::isMultipleClick(const std::optional<QXInputEvent> &given) {
    const std::optional<QXInputEvent> event = given ? given : currentInputEvent()();
    if (!event) return false;
    switch (event->type) {
    case QXInputEvent::LeftMouseDown:
    case QXInputEvent::LeftMouseUp:
    case QXInputEvent::RightMouseDown:
    case QXInputEvent::RightMouseUp:
    case QXInputEvent::OtherMouseDown:
    case QXInputEvent::OtherMouseUp:
        return event->clickCount > 1;
    default:
        return false;
    }
}

QXHook<std::optional<QXInputEvent>()> &QXActionThrottle::currentInputEvent() {
    static QXHook<std::optional<QXInputEvent>()> hook([] { return std::optional<QXInputEvent>(); });
    return hook;
}

bool QXActionThrottle::isProcessing() const {
    return m_state->isProcessing;
}

QXActionThrottle::Policy QXActionThrottle::policy() const {
    return m_state->policy;
}

QXActionThrottle::DelayType QXActionThrottle::delayType() const {
    return m_state->delayType;
}

double QXActionThrottle::delay() const {
    return m_state->delay;
}
