// Keeping bursts of calls from turning into bursts of work.
//
// QXActionThrottle lets through, per burst, either the first action (leading) or the last
// one (trailing), over a window that is either fixed from the first call or refreshed by
// every call (it ends one delay after the last restart). QXDistinctActionThrottle puts a
// value filter in front of it: equal values in a row are dropped, and the action never runs
// twice in a row with the same value.
//
// Both are used on the main thread only; their windows are timed on qx::Clock::current()
// and end on the main thread. Destroying a throttle drops its open window and pending action.
#pragma once

#include "core/utilities/QXHook.h"
#include "platform/clock.h"
#include "platform/executor.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The few facts of an input event the throttles look at; the user-interface layer makes it
// from its mouse and key events. Types keep the desktop's event-type numbers.
struct QXInputEvent {
    enum Type : int {
        LeftMouseDown = 1,
        LeftMouseUp = 2,
        RightMouseDown = 3,
        RightMouseUp = 4,
        KeyDown = 10,
        KeyUp = 11,
        OtherMouseDown = 25,
        OtherMouseUp = 26,
    };
    int type = 0;
    // The click count of a mouse event (2 for the second click of a double click).
    qint64 clickCount = 0;
};

class QXActionThrottle {
public:
    enum class Policy { leading = 0, trailing = 1 };
    enum class DelayType { fixed = 0, refreshed = 1 };
    using Action = std::function<void()>;

    static constexpr double kDefaultDelay = 0.2; // seconds

    explicit QXActionThrottle(Policy policy, DelayType delayType = DelayType::fixed,
                              double interval = kDefaultDelay);
    QXActionThrottle(double delay, bool isLeading, bool isFixed);
    ~QXActionThrottle();
    QXActionThrottle(const QXActionThrottle &) = delete;
    QXActionThrottle &operator=(const QXActionThrottle &) = delete;

    // Submits an action. Returns false when the call was dropped (a leading throttle with an
    // open window); true when it ran or waits as the pending action.
    bool perform(Action action);
    bool performWithAction(Action action) { return perform(std::move(action)); }
    // Drops the action for the second or later click of a multiple click.
    bool perform(const std::optional<QXInputEvent> &event, Action action);

    // True for a mouse-button event whose click count is above 1. Without an event, the
    // current input event of the application (currentInputEvent()) is asked.
    static bool isMultipleClick(const std::optional<QXInputEvent> &event);
    // The user-interface layer installs the event it is dispatching; nothing by default.
    static QXHook<std::optional<QXInputEvent>()> &currentInputEvent();

    bool isProcessing() const;
    Policy policy() const;
    DelayType delayType() const;
    double delay() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

template <class T> class QXDistinctActionThrottle {
public:
    using Policy = QXActionThrottle::Policy;
    using DelayType = QXActionThrottle::DelayType;

    explicit QXDistinctActionThrottle(Policy policy, DelayType delayType = DelayType::fixed,
                                      double interval = QXActionThrottle::kDefaultDelay)
        : m_throttle(policy, delayType, interval) {}
    QXDistinctActionThrottle(const QXDistinctActionThrottle &) = delete;
    QXDistinctActionThrottle &operator=(const QXDistinctActionThrottle &) = delete;

    // A value equal to the last accepted one is dropped. A value the inner throttle drops
    // (a leading window is open) is not remembered, so it can be submitted again later.
    void perform(const T &value, std::function<void(const T &)> action) {
        if (m_lastInputValue && *m_lastInputValue == value) return;
        std::optional<T> previousInput = std::exchange(m_lastInputValue, value);
        std::optional<T> previousPending = std::exchange(m_pendingValue, value);
        // The inner throttle is a member: its actions never outlive this object.
        const bool accepted = m_throttle.perform([this, action = std::move(action)] {
            if (!m_pendingValue) return;
            if (m_lastExecutedValue && *m_lastExecutedValue == *m_pendingValue) return;
            m_lastExecutedValue = m_pendingValue;
            const T v = *m_pendingValue;
            if (action) action(v);
        });
        if (!accepted) {
            m_lastInputValue = std::move(previousInput);
            m_pendingValue = std::move(previousPending);
        }
    }

    void reset() {
        m_lastInputValue.reset();
        m_lastExecutedValue.reset();
        m_pendingValue.reset();
    }

    const std::optional<T> &lastInputValue() const { return m_lastInputValue; }
    const std::optional<T> &lastExecutedValue() const { return m_lastExecutedValue; }
    const std::optional<T> &pendingValue() const { return m_pendingValue; }

private:
    std::optional<T> m_lastInputValue;
    std::optional<T> m_lastExecutedValue;
    std::optional<T> m_pendingValue;
    QXActionThrottle m_throttle;
};
