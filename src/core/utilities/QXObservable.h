// A value holder that tells its subscribers when the value is set.
//
// The order-ticket models and views declare their editable fields as observables and bind
// to them. An observable can replay its current value to a new subscriber (behaviorRelay),
// drop settings that do not change the value (distinctUntilChanged) and deliver only the
// last setting of a burst, on the main thread, once the value has been quiet for the
// debounce interval.
//
// Threads: the lock guards the value and the subscriber lists; handlers are always called
// outside it, so a handler may read the value, subscribe or unsubscribe. Without a debounce
// interval the handlers run on the setting thread, with one on the main thread.
//
// Subscriptions come in three kinds:
// - closures, by identifier (subscribe / unsubscribe);
// - target and member function, the target held weakly (a shared_ptr or a QObject); a pair
//   whose target is gone is skipped at every notification but stays until unsubscribed;
// - owner-bound closures, ended by the owner's destruction or disposeSubscriptions(owner).
#pragma once

#include "platform/clock.h"
#include "platform/dispatch.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// One owner-bound subscription: runs its cleanup when it is destroyed.
class QXObserverEntry {
public:
    explicit QXObserverEntry(std::function<void()> cleanup)
        : m_cleanup(std::move(cleanup)) {}
    ~QXObserverEntry() {
        if (m_cleanup) m_cleanup();
    }
    QXObserverEntry(const QXObserverEntry &) = delete;
    QXObserverEntry &operator=(const QXObserverEntry &) = delete;

private:
    std::function<void()> m_cleanup;
};

// The owner-bound subscriptions of one owner, kept in a side table keyed by the owner and
// released with it: a QObject owner releases its container when it is destroyed; a shared
// owner's container is released the next time the table is touched after the owner is gone
// (its handlers never run once the owner is gone).
class QXObserverEntryContainer {
public:
    std::vector<std::unique_ptr<QXObserverEntry>> entries;

    // Adds the entry to the owner's container (made on first use).
    static void attach(QObject *owner, std::unique_ptr<QXObserverEntry> entry);
    static void attach(const std::shared_ptr<void> &owner, std::unique_ptr<QXObserverEntry> entry);
    // Ends every owner-bound subscription of the owner (by identity) and drops its container.
    static void dispose(const void *owner);
    // Owners that still have a container (tests).
    static std::size_t ownerCount();
};

template <class T> class QXObservable {
public:
    enum class Mode { publish = 0, behaviorRelay = 1 };
    using Handler = std::function<void(const T &)>;
    using Duration = qx::Clock::Duration;

    explicit QXObservable(T value, Mode mode = Mode::publish, std::optional<Duration> debounceInterval = {},
                          bool distinctUntilChanged = false)
        : m_state(std::make_shared<State>(std::move(value), mode, debounceInterval, distinctUntilChanged)) {}

    ~QXObservable() {
        // A pending debounced notification is dropped with the observable.
        qx::CancelToken pending;
        {
            std::lock_guard lock(m_state->debounceMutex);
            pending = std::move(m_state->debounceWorkItem);
        }
        pending.cancel();
    }

    QXObservable(const QXObservable &) = delete;
    QXObservable &operator=(const QXObservable &) = delete;

    T wrappedValue() const {
        std::lock_guard lock(m_state->lock);
        return m_state->value;
    }
    void setWrappedValue(T value) { State::set(m_state, std::move(value)); }
    QXObservable &operator=(T value) {
        setWrappedValue(std::move(value));
        return *this;
    }
    // Reads the value, lets `change` edit the copy, and sets it through the same path.
    template <class F> void modify(F &&change) {
        T value = wrappedValue();
        change(value);
        setWrappedValue(std::move(value));
    }

    Mode mode() const { return m_state->mode; }
    bool distinctUntilChanged() const { return m_state->distinct; }
    std::optional<Duration> debounceInterval() const { return m_state->debounceInterval; }

    // In behaviorRelay mode the handler is called at once with the current value.
    QUuid subscribe(Handler handler) { return State::subscribe(m_state, std::move(handler), nullptr); }
    void unsubscribe(const QUuid &identifier) { m_state->unsubscribe(identifier); }

    // The target is held weakly; `selector` is called on it with the value.
    template <class Target, class Base>
    void subscribe(const std::shared_ptr<Target> &target, void (Base::*selector)(const T &)) {
        if (!target || !selector) return;
        std::weak_ptr<Target> weak = target;
        addTarget([weak](const void *p) { return p && weak.lock().get() == p; },
                  [weak, selector](const T &v) {
                      if (auto strong = weak.lock()) ((*strong).*selector)(v);
                  });
    }
    template <class Target, class Base> void subscribe(Target *target, void (Base::*selector)(const T &)) {
        static_assert(std::is_base_of_v<QObject, Target>, "a raw target must be a QObject");
        if (!target || !selector) return;
        QPointer<Target> weak(target);
        addTarget([weak](const void *p) { return p && weak.data() == p; },
                  [weak, selector](const T &v) {
                      if (Target *strong = weak.data()) (strong->*selector)(v);
                  });
    }
    // Removes every pair of this target (any selector); pairs of gone targets stay.
    void unsubscribe(const void *target) { m_state->unsubscribeTarget(target); }
    template <class Target> void unsubscribe(const std::shared_ptr<Target> &target) {
        unsubscribe(target.get());
    }

    // Owner-bound: the handler runs with (owner, value) while the owner lives, and the
    // subscription ends when the owner is destroyed or disposeSubscriptions(owner) is called.
    template <class Owner> QUuid subscribe(Owner *owner, std::function<void(Owner &, const T &)> handler) {
        static_assert(std::is_base_of_v<QObject, Owner>, "a raw owner must be a QObject");
        if (!owner || !handler) return {};
        QPointer<Owner> weak(owner);
        const QUuid id = State::subscribe(
            m_state,
            [weak, handler = std::move(handler)](const T &v) {
                if (Owner *strong = weak.data()) handler(*strong, v);
            },
            nullptr);
        QXObserverEntryContainer::attach(owner, makeEntry(id));
        return id;
    }
    template <class Owner>
    QUuid subscribe(const std::shared_ptr<Owner> &owner, std::function<void(Owner &, const T &)> handler) {
        if (!owner || !handler) return {};
        std::weak_ptr<Owner> weak = owner;
        const QUuid id = State::subscribe(
            m_state,
            [weak, handler = std::move(handler)](const T &v) {
                if (auto strong = weak.lock()) handler(*strong, v);
            },
            [weak] { return !weak.expired(); });
        QXObserverEntryContainer::attach(std::static_pointer_cast<void>(owner), makeEntry(id));
        return id;
    }

    // Ends every owner-bound subscription of `owner`, on every observable.
    static void disposeSubscriptions(const void *owner) { QXObserverEntryContainer::dispose(owner); }

    // Live closure subscriptions (owner-bound ones whose owner is gone are dropped first).
    std::size_t observerCount() const { return m_state->observerCount(); }
    std::size_t targetCount() const {
        std::lock_guard lock(m_state->lock);
        return m_state->targets.size();
    }

private:
    struct Observer {
        QUuid id;
        Handler handler;
        std::function<bool()> alive; // empty: always alive
    };
    struct Target {
        std::function<bool(const void *)> is; // false once the target is gone
        std::function<void(const T &)> call;  // does nothing once the target is gone
    };

    struct State {
        State(T v, Mode m, std::optional<Duration> d, bool distinctFlag)
            : value(std::move(v))
            , mode(m)
            , debounceInterval(d)
            , distinct(distinctFlag) {}

        mutable std::mutex lock;
        T value;
        std::vector<Observer> observers;
        std::vector<Target> targets;
        const Mode mode;
        const std::optional<Duration> debounceInterval;
        const bool distinct;

        std::mutex debounceMutex;
        qx::CancelToken debounceWorkItem;

        static void set(const std::shared_ptr<State> &self, T newValue) {
            std::vector<Observer> observers;
            std::vector<Target> targets;
            {
                std::lock_guard guard(self->lock);
                if (self->distinct && self->value == newValue) return;
                self->value = std::move(newValue);
                self->purgeLocked();
                observers = self->observers;
                targets = self->targets;
                newValue = self->value;
            }
            if (!self->debounceInterval) {
                notify(newValue, observers, targets);
                return;
            }
            std::weak_ptr<State> weak = self;
            qx::CancelToken next = qx::dispatch::runOnMainAfter(
                *self->debounceInterval, [weak, value = std::move(newValue), observers = std::move(observers),
                                          targets = std::move(targets)] {
                    if (weak.lock()) notify(value, observers, targets);
                });
            qx::CancelToken previous;
            {
                std::lock_guard guard(self->debounceMutex);
                previous = std::exchange(self->debounceWorkItem, next);
            }
            previous.cancel();
        }

        static void notify(const T &value, const std::vector<Observer> &observers,
                           const std::vector<Target> &targets) {
            for (const Observer &o : observers)
                if (!o.alive || o.alive()) o.handler(value);
            for (const Target &t : targets)
                t.call(value);
        }

        static QUuid subscribe(const std::shared_ptr<State> &self, Handler handler,
                               std::function<bool()> alive) {
            const QUuid id = QUuid::createUuid();
            if (!handler) return id;
            std::optional<T> replay;
            {
                std::lock_guard guard(self->lock);
                self->purgeLocked();
                self->observers.push_back(Observer{id, handler, std::move(alive)});
                if (self->mode == Mode::behaviorRelay) replay = self->value;
            }
            if (replay) handler(*replay);
            return id;
        }

        void unsubscribe(const QUuid &id) {
            std::lock_guard guard(lock);
            std::erase_if(observers, [&](const Observer &o) { return o.id == id; });
        }

        void unsubscribeTarget(const void *identity) {
            if (!identity) return;
            std::lock_guard guard(lock);
            std::erase_if(targets, [&](const Target &t) { return t.is(identity); });
        }

        std::size_t observerCount() {
            std::lock_guard guard(lock);
            purgeLocked();
            return observers.size();
        }

        // Owner-bound subscriptions of owners that are gone.
        void purgeLocked() {
            std::erase_if(observers, [](const Observer &o) { return o.alive && !o.alive(); });
        }
    };

    void addTarget(std::function<bool(const void *)> is, std::function<void(const T &)> call) {
        std::optional<T> replay;
        {
            std::lock_guard guard(m_state->lock);
            m_state->targets.push_back(Target{std::move(is), call});
            if (m_state->mode == Mode::behaviorRelay) replay = m_state->value;
        }
        if (replay) call(*replay);
    }

    std::unique_ptr<QXObserverEntry> makeEntry(const QUuid &id) {
        std::weak_ptr<State> weak = m_state;
        return std::make_unique<QXObserverEntry>([weak, id] {
            if (auto state = weak.lock()) state->unsubscribe(id);
        });
    }

    std::shared_ptr<State> m_state;
};
