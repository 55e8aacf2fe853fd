// A small reactive layer of our own.
//
// A Signal<T> is cold: nothing happens until subscribe(), and every subscription runs the
// producer again. A subscriber receives any number of values, then at most one terminal
// event (an error or completion); after it, or after the subscription is disposed, it
// receives nothing more. Ending a subscription (terminal event or dispose) disposes what
// the producer set up, upstream subscriptions included.
//
// Threads: a signal delivers on the thread where its producer sends, unless an operator
// says otherwise (deliverOn, debounce, throttle, timeout use an executor, the main thread
// by default). Operators that merge several sources serialise their downstream calls.
//
// Subjects are hot: Subject (publish), BehaviorSubject (holds a current value) and
// ReplaySubject (replays its last value). DisposeBag ends subscriptions with its owner.
#pragma once

#include "platform/dispatch.h"
#include "platform/error.h"
#include "platform/executor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace qx {

// The value of sources that only say "now".
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

namespace detail {

struct DisposableState {
    std::atomic<bool> disposed{false};
    std::mutex mutex;
    std::function<void()> action;
    std::vector<std::shared_ptr<DisposableState>> children;

    void dispose() {
        std::function<void()> fn;
        std::vector<std::shared_ptr<DisposableState>> kids;
        {
            std::lock_guard lock(mutex);
            if (disposed.exchange(true, std::memory_order_acq_rel)) return;
            fn = std::move(action);
            kids = std::move(children);
        }
        if (fn) fn();
        for (auto &k : kids)
            k->dispose();
    }

    void add(const std::shared_ptr<DisposableState> &child) {
        if (!child || child.get() == this) return;
        {
            std::lock_guard lock(mutex);
            if (!disposed.load(std::memory_order_acquire)) {
                children.push_back(child);
                return;
            }
        }
        child->dispose();
    }

    void remove(const DisposableState *child) {
        std::lock_guard lock(mutex);
        for (auto it = children.begin(); it != children.end(); ++it) {
            if (it->get() == child) {
                children.erase(it);
                return;
            }
        }
    }
};

} // namespace detail

// A handle to something that can be ended once: an action, and children ended with it.
// Copies share the state. An empty handle (default-constructed) holds nothing.
class Disposable {
public:
    Disposable() = default;

    static Disposable create() {
        Disposable d;
        d.m_state = std::make_shared<detail::DisposableState>();
        return d;
    }

    static Disposable action(std::function<void()> fn) {
        Disposable d = create();
        d.m_state->action = std::move(fn);
        return d;
    }

    void dispose() const {
        if (m_state) m_state->dispose();
    }

    // An empty handle counts as disposed: there is nothing live behind it.
    bool isDisposed() const { return !m_state || m_state->disposed.load(std::memory_order_acquire); }
    bool isEmpty() const { return !m_state; }

    // `child` is disposed with this one (at once when this one already is).
    void add(const Disposable &child) const {
        if (m_state && child.m_state)
            m_state->add(child.m_state);
        else if (!m_state)
            child.dispose();
    }

    void remove(const Disposable &child) const {
        if (m_state && child.m_state) m_state->remove(child.m_state.get());
    }

    // A new child that leaves this one's list when it is disposed, so long-lived parents
    // do not collect finished children.
    Disposable makeChild() const {
        Disposable child = create();
        std::weak_ptr<detail::DisposableState> parent = m_state;
        const detail::DisposableState *raw = child.m_state.get();
        child.m_state->action = [parent, raw] {
            if (auto p = parent.lock()) p->remove(raw);
        };
        add(child);
        return child;
    }

private:
    std::shared_ptr<detail::DisposableState> m_state;
};

// Disposes everything added to it when it is destroyed (owner-bound subscriptions).
class DisposeBag {
public:
    DisposeBag() = default;
    ~DisposeBag() { dispose(); }
    DisposeBag(const DisposeBag &) = delete;
    DisposeBag &operator=(const DisposeBag &) = delete;

    void add(const Disposable &d) { m_all.add(d); }
    DisposeBag &operator+=(const Disposable &d) {
        add(d);
        return *this;
    }
    // Ends everything held so far; the bag can be used again afterwards.
    void dispose() {
        Disposable old = std::exchange(m_all, Disposable::create());
        old.dispose();
    }

private:
    Disposable m_all = Disposable::create();
};

template <class T> class Signal;

namespace detail {

template <class T> struct ObserverState {
    std::function<void(const T &)> next;
    std::function<void(const Error &)> error;
    std::function<void()> completed;
    Disposable subscription;
    std::atomic<bool> terminated{false};
};

template <class T> struct IsSignal : std::false_type {};
template <class T> struct IsSignal<Signal<T>> : std::true_type {};

// The inner signal type of a flat-mapping function `F` over values of `T`, and its values.
template <class F, class T> struct FlatMapTypes {
    using Inner = std::decay_t<std::invoke_result_t<F &, const T &>>;
    static_assert(IsSignal<Inner>::value, "flat-mapping needs a function returning a Signal");
    using Value = typename Inner::value_type;
};

} // namespace detail

// The sending side of one subscription. Copies share the state.
template <class T> class Observer {
public:
    explicit Observer(std::shared_ptr<detail::ObserverState<T>> state)
        : m_state(std::move(state)) {}

    void sendNext(const T &value) const {
        const auto &s = *m_state;
        if (s.terminated.load(std::memory_order_acquire) || s.subscription.isDisposed()) return;
        if (s.next) s.next(value);
    }

    void sendError(const Error &error) const {
        auto &s = *m_state;
        if (s.terminated.exchange(true, std::memory_order_acq_rel) || s.subscription.isDisposed()) return;
        if (s.error) s.error(error);
        s.subscription.dispose();
    }

    void sendCompleted() const {
        auto &s = *m_state;
        if (s.terminated.exchange(true, std::memory_order_acq_rel) || s.subscription.isDisposed()) return;
        if (s.completed) s.completed();
        s.subscription.dispose();
    }

    // True once the subscriber is gone or the stream has ended: a producer may stop early.
    bool isDisposed() const {
        return m_state->terminated.load(std::memory_order_acquire) || m_state->subscription.isDisposed();
    }

    // The subscription; what is added to it ends with it.
    const Disposable &disposable() const { return m_state->subscription; }
    void onDispose(std::function<void()> fn) const {
        m_state->subscription.add(Disposable::action(std::move(fn)));
    }

private:
    std::shared_ptr<detail::ObserverState<T>> m_state;
};

namespace detail {

// What debounce and throttle share: a value waiting for a timer, under one lock.
template <class T> struct TimedPending {
    std::recursive_mutex mutex;
    std::optional<T> pending;
    CancelToken timer;

    void cancelTimer() {
        std::lock_guard lock(mutex);
        timer.cancel();
    }
    // Sends the waiting value, if any.
    void flush(const Observer<T> &down) {
        if (!pending) return;
        T value = std::move(*pending);
        pending.reset();
        down.sendNext(value);
    }
    // An error drops the waiting value.
    void fail(const Observer<T> &down, const Error &e) {
        std::lock_guard lock(mutex);
        timer.cancel();
        pending.reset();
        down.sendError(e);
    }
    // Completion sends the waiting value first.
    void finish(const Observer<T> &down) {
        std::lock_guard lock(mutex);
        timer.cancel();
        flush(down);
        down.sendCompleted();
    }
};

// Forwarding to `down` under the operator's lock (`st->mutex`), so that several sources
// never call one subscriber at once.
template <class T, class S>
std::function<void(const T &)> nextLocked(const Observer<T> &down, std::shared_ptr<S> st) {
    return [down, st](const T &v) {
        std::lock_guard lock(st->mutex);
        down.sendNext(v);
    };
}

template <class T, class S>
std::function<void(const Error &)> errorLocked(const Observer<T> &down, std::shared_ptr<S> st) {
    return [down, st](const Error &e) {
        std::lock_guard lock(st->mutex);
        down.sendError(e);
    };
}

// The lock of operators that need nothing else.
struct OperatorLock {
    std::recursive_mutex mutex;
};

} // namespace detail

template <class T> class Signal {
public:
    using value_type = T;
    using Producer = std::function<Disposable(const Observer<T> &)>;
    using NextFn = std::function<void(const T &)>;
    using ErrorFn = std::function<void(const Error &)>;
    using CompletedFn = std::function<void()>;

    // A default signal completes at once.
    Signal() = default;
    explicit Signal(Producer producer)
        : m_producer(std::make_shared<const Producer>(std::move(producer))) {}

    // A producer that needs no cleanup of its own (it may still use observer.onDispose()).
    static Signal create(std::function<void(const Observer<T> &)> producer) {
        return Signal([producer = std::move(producer)](const Observer<T> &o) {
            producer(o);
            return Disposable();
        });
    }

    static Signal just(T value) {
        return Signal([value = std::move(value)](const Observer<T> &o) {
            o.sendNext(value);
            o.sendCompleted();
            return Disposable();
        });
    }

    static Signal fromList(std::vector<T> values) {
        return Signal([values = std::move(values)](const Observer<T> &o) {
            for (const T &v : values) {
                if (o.isDisposed()) return Disposable();
                o.sendNext(v);
            }
            o.sendCompleted();
            return Disposable();
        });
    }

    static Signal empty() { return Signal(); }

    static Signal never() {
        return Signal([](const Observer<T> &) { return Disposable(); });
    }

    static Signal fail(Error error) {
        return Signal([error = std::move(error)](const Observer<T> &o) {
            o.sendError(error);
            return Disposable();
        });
    }

    Disposable subscribe(NextFn next, ErrorFn error = {}, CompletedFn completed = {}) const {
        Disposable sub = Disposable::create();
        subscribeInto(sub, std::move(next), std::move(error), std::move(completed));
        return sub;
    }

    // Subscribes under `subscription`, which the caller created (operators use a child of
    // their downstream subscription so that disposal reaches upstream at once).
    void subscribeInto(const Disposable &subscription, NextFn next, ErrorFn error,
                       CompletedFn completed) const {
        if (subscription.isDisposed()) return;
        auto state = std::make_shared<detail::ObserverState<T>>();
        state->next = std::move(next);
        state->error = std::move(error);
        state->completed = std::move(completed);
        state->subscription = subscription;
        Observer<T> observer(state);
        if (!m_producer) {
            observer.sendCompleted();
            return;
        }
        subscription.add((*m_producer)(observer));
    }

    // Subscribes as a child of `parent` (a downstream subscription); returns the child.
    Disposable subscribeChild(const Disposable &parent, NextFn next, ErrorFn error,
                              CompletedFn completed) const {
        Disposable child = parent.makeChild();
        subscribeInto(child, std::move(next), std::move(error), std::move(completed));
        return child;
    }

    // Forwards errors and completion to `down`, values through `next`.
    template <class U> Disposable forwardTo(const Observer<U> &down, NextFn next) const {
        return subscribeChild(
            down.disposable(), std::move(next), [down](const Error &e) { down.sendError(e); },
            [down] { down.sendCompleted(); });
    }

    // ---- operators ----

    template <class F> auto map(F f) const {
        using U = std::decay_t<std::invoke_result_t<F &, const T &>>;
        Signal self = *this;
        return Signal<U>([self, f = std::move(f)](const Observer<U> &down) {
            self.forwardTo(down, [down, f](const T &v) mutable { down.sendNext(f(v)); });
            return Disposable();
        });
    }

    template <class P> Signal filter(P pred) const {
        Signal self = *this;
        return Signal([self, pred = std::move(pred)](const Observer<T> &down) {
            self.forwardTo(down, [down, pred](const T &v) mutable {
                if (pred(v)) down.sendNext(v);
            });
            return Disposable();
        });
    }

    // The first `count` values, then completion.
    Signal take(std::size_t count) const {
        if (count == 0) return empty();
        Signal self = *this;
        return Signal([self, count](const Observer<T> &down) {
            auto seen = std::make_shared<std::atomic<std::size_t>>(0);
            self.forwardTo(down, [down, seen, count](const T &v) {
                const std::size_t k = ++*seen;
                if (k > count) return;
                down.sendNext(v);
                if (k == count) down.sendCompleted();
            });
            return Disposable();
        });
    }

    // Drops a value equal to the one before it.
    Signal distinctUntilChanged() const {
        Signal self = *this;
        return Signal([self](const Observer<T> &down) {
            struct State {
                std::mutex mutex;
                std::optional<T> last;
            };
            auto st = std::make_shared<State>();
            self.forwardTo(down, [down, st](const T &v) {
                {
                    std::lock_guard lock(st->mutex);
                    if (st->last && *st->last == v) return;
                    st->last = v;
                }
                down.sendNext(v);
            });
            return Disposable();
        });
    }

    // Sends `value` first, then this signal's events.
    Signal startWith(T value) const { return concat({just(std::move(value)), *this}); }

    // This signal's events, then (after its completion) those of `next`.
    Signal concatWith(const Signal &next) const { return concat({*this, next}); }

    static Signal concat(std::vector<Signal> sources) {
        return Signal([sources = std::move(sources)](const Observer<T> &down) {
            struct State {
                std::recursive_mutex mutex;
                std::vector<Signal> sources;
                std::size_t next = 0;
                bool running = false;
                bool pending = false;
            };
            auto st = std::make_shared<State>();
            st->sources = sources;
            // A trampoline: sources that complete during subscription do not nest calls.
            auto step = std::make_shared<std::function<void()>>();
            std::weak_ptr<std::function<void()>> weakStep = step;
            *step = [st, down, weakStep] {
                std::lock_guard lock(st->mutex);
                if (st->running) {
                    st->pending = true;
                    return;
                }
                st->running = true;
                do {
                    st->pending = false;
                    if (down.isDisposed()) break;
                    if (st->next == st->sources.size()) {
                        down.sendCompleted();
                        break;
                    }
                    const Signal s = st->sources[st->next++];
                    s.subscribeChild(
                        down.disposable(), [down](const T &v) { down.sendNext(v); },
                        [down](const Error &e) { down.sendError(e); },
                        [weakStep] {
                            if (auto fn = weakStep.lock()) (*fn)();
                        });
                } while (st->pending);
                st->running = false;
            };
            down.onDispose([step] {}); // the subscription keeps the step alive
            (*step)();
            return Disposable();
        });
    }

    // Values of all sources as they come; completes when all have completed, fails with
    // the first error.
    static Signal merge(std::vector<Signal> sources) {
        return Signal([sources = std::move(sources)](const Observer<T> &down) {
            if (sources.empty()) {
                down.sendCompleted();
                return Disposable();
            }
            struct State {
                std::recursive_mutex mutex;
                std::size_t active = 0;
            };
            auto st = std::make_shared<State>();
            st->active = sources.size();
            for (const Signal &s : sources) {
                if (down.isDisposed()) break;
                s.subscribeChild(down.disposable(), detail::nextLocked(down, st),
                                 detail::errorLocked(down, st), [down, st] {
                                     std::lock_guard lock(st->mutex);
                                     if (--st->active == 0) down.sendCompleted();
                                 });
            }
            return Disposable();
        });
    }

    Signal mergeWith(const Signal &other) const { return merge({*this, other}); }

    // Maps each value to a signal and merges them all; completes when this signal and
    // every inner signal have completed.
    template <class F> auto flatMap(F f) const {
        using Inner = typename detail::FlatMapTypes<F, T>::Inner;
        using U = typename detail::FlatMapTypes<F, T>::Value;
        Signal self = *this;
        return Signal<U>([self, f = std::move(f)](const Observer<U> &down) {
            struct State {
                std::recursive_mutex mutex;
                std::size_t active = 1; // the outer signal
            };
            auto st = std::make_shared<State>();
            auto innerDone = [down, st] {
                std::lock_guard lock(st->mutex);
                if (--st->active == 0) down.sendCompleted();
            };
            self.subscribeChild(
                down.disposable(),
                [down, st, f, innerDone](const T &v) mutable {
                    Inner inner = f(v);
                    {
                        std::lock_guard lock(st->mutex);
                        ++st->active;
                    }
                    inner.subscribeChild(down.disposable(), detail::nextLocked(down, st),
                                         detail::errorLocked(down, st), innerDone);
                },
                detail::errorLocked(down, st), innerDone);
            return Disposable();
        });
    }

    // Like flatMap, but a new value ends the inner signal of the previous one.
    template <class F> auto flatMapLatest(F f) const {
        using Inner = typename detail::FlatMapTypes<F, T>::Inner;
        using U = typename detail::FlatMapTypes<F, T>::Value;
        Signal self = *this;
        return Signal<U>([self, f = std::move(f)](const Observer<U> &down) {
            struct State {
                std::recursive_mutex mutex;
                Disposable current;
                std::uint64_t generation = 0;
                bool outerDone = false;
                bool innerActive = false;
            };
            auto st = std::make_shared<State>();
            self.subscribeChild(
                down.disposable(),
                [down, st, f](const T &v) mutable {
                    Inner inner = f(v);
                    std::lock_guard lock(st->mutex);
                    const std::uint64_t gen = ++st->generation;
                    st->current.dispose();
                    st->innerActive = true;
                    st->current = inner.subscribeChild(
                        down.disposable(),
                        [down, st, gen](const U &u) {
                            std::lock_guard lock(st->mutex);
                            if (gen == st->generation) down.sendNext(u);
                        },
                        [down, st, gen](const Error &e) {
                            std::lock_guard lock(st->mutex);
                            if (gen == st->generation) down.sendError(e);
                        },
                        [down, st, gen] {
                            std::lock_guard lock(st->mutex);
                            if (gen != st->generation) return;
                            st->innerActive = false;
                            if (st->outerDone) down.sendCompleted();
                        });
                },
                detail::errorLocked(down, st),
                [down, st] {
                    std::lock_guard lock(st->mutex);
                    st->outerDone = true;
                    if (!st->innerActive) down.sendCompleted();
                });
            return Disposable();
        });
    }

    // Completes when `trigger` sends a value or completes (its errors are ignored).
    template <class U> Signal takeUntil(const Signal<U> &trigger) const {
        Signal self = *this;
        return Signal([self, trigger](const Observer<T> &down) {
            auto st = std::make_shared<detail::OperatorLock>();
            auto stop = [down, st] {
                std::lock_guard lock(st->mutex);
                down.sendCompleted();
            };
            trigger.subscribeChild(
                down.disposable(), [stop](const U &) { stop(); }, [](const Error &) {}, stop);
            if (down.isDisposed()) return Disposable();
            self.subscribeChild(down.disposable(), detail::nextLocked(down, st),
                                detail::errorLocked(down, st), stop);
            return Disposable();
        });
    }

    // Replaces an error by the events of handler(error).
    template <class F> Signal catchError(F handler) const {
        Signal self = *this;
        return Signal([self, handler = std::move(handler)](const Observer<T> &down) {
            self.subscribeChild(
                down.disposable(), [down](const T &v) { down.sendNext(v); },
                [down, handler](const Error &e) mutable {
                    Signal replacement = handler(e);
                    replacement.forwardTo(down, [down](const T &v) { down.sendNext(v); });
                },
                [down] { down.sendCompleted(); });
            return Disposable();
        });
    }

    // Sends every event on `executor`, in order (the executor must be serial).
    Signal deliverOn(Executor &executor) const {
        Signal self = *this;
        Executor *ex = &executor;
        return Signal([self, ex](const Observer<T> &down) {
            self.subscribeChild(
                down.disposable(), [down, ex](const T &v) { ex->post([down, v] { down.sendNext(v); }); },
                [down, ex](const Error &e) { ex->post([down, e] { down.sendError(e); }); },
                [down, ex] { ex->post([down] { down.sendCompleted(); }); });
            return Disposable();
        });
    }

    Signal deliverOnMain() const { return deliverOn(mainExecutor()); }

    // Sends a value once `interval` has passed without a newer one, on `executor`.
    // Completion first sends a value still waiting; an error drops it.
    Signal debounce(Clock::Duration interval, Executor &executor = mainExecutor(),
                    Clock &clock = Clock::current()) const {
        Signal self = *this;
        Executor *ex = &executor;
        Clock *clk = &clock;
        return Signal([self, interval, ex, clk](const Observer<T> &down) {
            struct State : detail::TimedPending<T> {
                std::uint64_t generation = 0;
            };
            auto st = std::make_shared<State>();
            down.onDispose([st] { st->cancelTimer(); });
            self.subscribeChild(
                down.disposable(),
                [down, st, interval, ex, clk](const T &v) {
                    std::lock_guard lock(st->mutex);
                    st->pending = v;
                    st->timer.cancel();
                    const std::uint64_t gen = ++st->generation;
                    st->timer = ex->postAfter(
                        interval,
                        [down, st, gen] {
                            std::lock_guard lock(st->mutex);
                            if (gen == st->generation) st->flush(down);
                        },
                        *clk);
                },
                [down, st](const Error &e) { st->fail(down, e); }, [down, st] { st->finish(down); });
            return Disposable();
        });
    }

    // At most one value per `interval`: the first value of a quiet period goes out at once
    // (on the sending thread); with `latest`, the last value received during the window
    // goes out when it closes (on `executor`) and opens a new window.
    Signal throttle(Clock::Duration interval, bool latest = true, Executor &executor = mainExecutor(),
                    Clock &clock = Clock::current()) const {
        Signal self = *this;
        Executor *ex = &executor;
        Clock *clk = &clock;
        return Signal([self, interval, latest, ex, clk](const Observer<T> &down) {
            struct State : detail::TimedPending<T> {
                bool windowOpen = false;

                // Opens a window that closes after `interval`: a value that waited goes out
                // then and opens the next one. The timer task holds the state weakly and the
                // state never holds the subscriber, so an abandoned subscription leaves no cycle.
                static void openWindow(const std::shared_ptr<State> &s, const Observer<T> &down,
                                       Clock::Duration interval, Executor *ex, Clock *clk) {
                    s->windowOpen = true;
                    std::weak_ptr<State> weak = s;
                    s->timer = ex->postAfter(
                        interval,
                        [weak, down, interval, ex, clk] {
                            auto s2 = weak.lock();
                            if (!s2) return;
                            std::lock_guard lock(s2->mutex);
                            if (!s2->pending) {
                                s2->windowOpen = false;
                                return;
                            }
                            openWindow(s2, down, interval, ex, clk);
                            s2->flush(down);
                        },
                        *clk);
                }
            };
            auto st = std::make_shared<State>();
            const auto openWindow = [st, down, interval, ex, clk] { State::openWindow(st, down, interval, ex, clk); };
            down.onDispose([st] { st->cancelTimer(); });
            self.subscribeChild(
                down.disposable(),
                [down, st, latest, openWindow](const T &v) {
                    std::lock_guard lock(st->mutex);
                    if (!st->windowOpen) {
                        openWindow();
                        down.sendNext(v);
                    } else if (latest) {
                        st->pending = v;
                    }
                },
                [down, st](const Error &e) { st->fail(down, e); }, [down, st] { st->finish(down); });
            return Disposable();
        });
    }

    // Fails with Error::timedOut() unless the signal ends within `interval` (measured on
    // `clock`, signalled on `executor`).
    Signal timeout(Clock::Duration interval, Executor &executor = mainExecutor(),
                   Clock &clock = Clock::current()) const {
        Signal self = *this;
        Executor *ex = &executor;
        Clock *clk = &clock;
        return Signal([self, interval, ex, clk](const Observer<T> &down) {
            auto st = std::make_shared<detail::OperatorLock>();
            const auto fail = detail::errorLocked(down, st);
            CancelToken timer = ex->postAfter(
                interval, [fail] { fail(Error::timedOut()); }, *clk);
            down.onDispose([timer] { timer.cancel(); });
            self.subscribeChild(down.disposable(), detail::nextLocked(down, st), fail, [down, st] {
                std::lock_guard lock(st->mutex);
                down.sendCompleted();
            });
            return Disposable();
        });
    }

    // Runs `fn` for each value before passing it on.
    template <class F> Signal doNext(F fn) const {
        return map([fn = std::move(fn)](const T &v) mutable {
            fn(v);
            return v;
        });
    }

    // Completion and errors only.
    Signal<Unit> ignoreValues() const {
        Signal self = *this;
        return Signal<Unit>([self](const Observer<Unit> &down) {
            self.forwardTo(down, [](const T &) {});
            return Disposable();
        });
    }

private:
    std::shared_ptr<const Producer> m_producer;
};

namespace detail {

template <class Tuple, std::size_t... I> bool allSet(const Tuple &t, std::index_sequence<I...>) {
    return (std::get<I>(t).has_value() && ...);
}

template <class Out, class Tuple, std::size_t... I> Out valuesOf(const Tuple &t, std::index_sequence<I...>) {
    return Out{*std::get<I>(t)...};
}

template <class Tuple, std::size_t... I> bool anyReady(const Tuple &queues, std::index_sequence<I...>) {
    return (!std::get<I>(queues).empty() && ...);
}

template <class Out, class Tuple, std::size_t... I> Out popFronts(Tuple &queues, std::index_sequence<I...>) {
    Out out{std::move(std::get<I>(queues).front())...};
    (std::get<I>(queues).pop_front(), ...);
    return out;
}

} // namespace detail

// Once every source has sent a value, sends the tuple of their latest values on each new
// value. Completes when all sources completed, or when one completes without any value.
template <class... Ts> Signal<std::tuple<Ts...>> combineLatest(Signal<Ts>... sources) {
    using Out = std::tuple<Ts...>;
    auto all = std::make_tuple(sources...);
    return Signal<Out>([all](const Observer<Out> &down) {
        struct State {
            std::recursive_mutex mutex;
            std::tuple<std::optional<Ts>...> latest;
            std::size_t active = sizeof...(Ts);
        };
        auto st = std::make_shared<State>();
        constexpr auto seq = std::index_sequence_for<Ts...>{};
        auto subscribeOne = [&](auto index) {
            constexpr std::size_t I = decltype(index)::value;
            using V = std::tuple_element_t<I, Out>;
            if (down.isDisposed()) return;
            std::get<I>(all).subscribeChild(
                down.disposable(),
                [down, st](const V &v) {
                    std::lock_guard lock(st->mutex);
                    std::get<I>(st->latest) = v;
                    if (detail::allSet(st->latest, std::index_sequence_for<Ts...>{}))
                        down.sendNext(detail::valuesOf<Out>(st->latest, std::index_sequence_for<Ts...>{}));
                },
                detail::errorLocked(down, st),
                [down, st] {
                    std::lock_guard lock(st->mutex);
                    if (--st->active == 0 || !std::get<I>(st->latest).has_value()) down.sendCompleted();
                });
        };
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (subscribeOne(std::integral_constant<std::size_t, I>{}), ...);
        }
        (seq);
        return Disposable();
    });
}

// The list form: a vector of the latest value of each source. An empty list completes at once.
template <class T> Signal<std::vector<T>> combineLatest(std::vector<Signal<T>> sources) {
    using Out = std::vector<T>;
    return Signal<Out>([sources](const Observer<Out> &down) {
        if (sources.empty()) {
            down.sendCompleted();
            return Disposable();
        }
        struct State {
            std::recursive_mutex mutex;
            std::vector<std::optional<T>> latest;
            std::size_t missing = 0;
            std::size_t active = 0;
        };
        auto st = std::make_shared<State>();
        st->latest.resize(sources.size());
        st->missing = st->active = sources.size();
        for (std::size_t i = 0; i < sources.size() && !down.isDisposed(); ++i) {
            sources[i].subscribeChild(
                down.disposable(),
                [down, st, i](const T &v) {
                    std::lock_guard lock(st->mutex);
                    if (!st->latest[i]) --st->missing;
                    st->latest[i] = v;
                    if (st->missing != 0) return;
                    Out out;
                    out.reserve(st->latest.size());
                    for (const auto &x : st->latest)
                        out.push_back(*x);
                    down.sendNext(out);
                },
                detail::errorLocked(down, st),
                [down, st, i] {
                    std::lock_guard lock(st->mutex);
                    if (--st->active == 0 || !st->latest[i]) down.sendCompleted();
                });
        }
        return Disposable();
    });
}

// Pairs the n-th values of all sources. Completes once a source has completed and every
// value it sent has been paired.
template <class... Ts> Signal<std::tuple<Ts...>> zipSignals(Signal<Ts>... sources) {
    using Out = std::tuple<Ts...>;
    auto all = std::make_tuple(sources...);
    return Signal<Out>([all](const Observer<Out> &down) {
        struct State {
            std::recursive_mutex mutex;
            std::tuple<std::deque<Ts>...> queues;
            std::array<bool, sizeof...(Ts)> done{};
        };
        auto st = std::make_shared<State>();
        auto finishedOne = [st] {
            // Caller holds the lock. A completed source with nothing queued ends the zip.
            bool finished = false;
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                ((finished = finished || (st->done[I] && std::get<I>(st->queues).empty())), ...);
            }
            (std::index_sequence_for<Ts...>{});
            return finished;
        };
        auto subscribeOne = [&](auto index) {
            constexpr std::size_t I = decltype(index)::value;
            using V = std::tuple_element_t<I, Out>;
            if (down.isDisposed()) return;
            std::get<I>(all).subscribeChild(
                down.disposable(),
                [down, st, finishedOne](const V &v) {
                    std::lock_guard lock(st->mutex);
                    std::get<I>(st->queues).push_back(v);
                    if (!detail::anyReady(st->queues, std::index_sequence_for<Ts...>{})) return;
                    down.sendNext(detail::popFronts<Out>(st->queues, std::index_sequence_for<Ts...>{}));
                    if (finishedOne()) down.sendCompleted();
                },
                detail::errorLocked(down, st),
                [down, st, finishedOne] {
                    std::lock_guard lock(st->mutex);
                    st->done[I] = true;
                    if (finishedOne()) down.sendCompleted();
                });
        };
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (subscribeOne(std::integral_constant<std::size_t, I>{}), ...);
        }
        (std::index_sequence_for<Ts...>{});
        return Disposable();
    });
}

namespace detail {

enum class SubjectMode { Publish, Behavior, ReplayLast };

template <class T> struct SubjectState {
    explicit SubjectState(SubjectMode m)
        : mode(m) {}

    using List = std::vector<std::pair<std::uint64_t, Observer<T>>>;

    const SubjectMode mode;
    mutable std::mutex mutex;
    // Replaced, never changed in place: a send takes the current list without copying it.
    std::shared_ptr<const List> observers = std::make_shared<const List>();
    std::uint64_t nextId = 1;
    std::optional<T> last;
    bool completed = false;
    std::optional<Error> error;

    bool terminatedLocked() const { return completed || error.has_value(); }

    void sendNext(const T &v) {
        std::shared_ptr<const List> targets;
        {
            std::lock_guard lock(mutex);
            if (terminatedLocked()) return;
            if (mode != SubjectMode::Publish) last = v;
            targets = observers;
        }
        for (const auto &[id, o] : *targets)
            o.sendNext(v);
    }

    template <class Send> void terminate(Send &&send, bool isError, const Error &e) {
        std::shared_ptr<const List> targets;
        {
            std::lock_guard lock(mutex);
            if (terminatedLocked()) return;
            if (isError)
                error = e;
            else
                completed = true;
            targets = std::exchange(observers, std::make_shared<const List>());
        }
        for (const auto &[id, o] : *targets)
            send(o);
    }

    Disposable subscribe(const std::shared_ptr<SubjectState> &self, const Observer<T> &o) {
        std::optional<T> replay;
        bool done;
        std::optional<Error> err;
        std::uint64_t id = 0;
        {
            std::lock_guard lock(mutex);
            done = terminatedLocked();
            err = error;
            // A behaviour subject that has ended sends only its end.
            if (last && !(done && mode == SubjectMode::Behavior)) replay = last;
            if (!done) {
                id = nextId++;
                auto grown = std::make_shared<List>(*observers);
                grown->emplace_back(id, o);
                observers = std::move(grown);
            }
        }
        if (replay) o.sendNext(*replay);
        if (done) {
            if (err)
                o.sendError(*err);
            else
                o.sendCompleted();
            return Disposable();
        }
        std::weak_ptr<SubjectState> weak = self;
        return Disposable::action([weak, id] {
            if (auto s = weak.lock()) {
                std::lock_guard lock(s->mutex);
                auto shrunk = std::make_shared<List>(*s->observers);
                for (auto it = shrunk->begin(); it != shrunk->end(); ++it) {
                    if (it->first == id) {
                        shrunk->erase(it);
                        break;
                    }
                }
                s->observers = std::move(shrunk);
            }
        });
    }
};

template <class T> class SubjectBase {
public:
    void sendNext(const T &value) const { m_state->sendNext(value); }
    void sendError(const Error &error) const {
        m_state->terminate([&](const Observer<T> &o) { o.sendError(error); }, true, error);
    }
    void sendCompleted() const {
        m_state->terminate([](const Observer<T> &o) { o.sendCompleted(); }, false, Error{});
    }

    Signal<T> signal() const {
        auto state = m_state;
        return Signal<T>([state](const Observer<T> &o) { return state->subscribe(state, o); });
    }

    std::size_t observerCount() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->observers->size();
    }

protected:
    explicit SubjectBase(SubjectMode mode)
        : m_state(std::make_shared<SubjectState<T>>(mode)) {}
    std::shared_ptr<SubjectState<T>> m_state;
};

} // namespace detail

// Sends to the subscribers it has at the time; a subscriber after the end gets the end.
template <class T> class Subject : public detail::SubjectBase<T> {
public:
    Subject()
        : detail::SubjectBase<T>(detail::SubjectMode::Publish) {}
};

// Holds a current value; a new subscriber gets it first.
template <class T> class BehaviorSubject : public detail::SubjectBase<T> {
public:
    explicit BehaviorSubject(T initial)
        : detail::SubjectBase<T>(detail::SubjectMode::Behavior) {
        this->m_state->last = std::move(initial);
    }

    T value() const {
        std::lock_guard lock(this->m_state->mutex);
        return *this->m_state->last;
    }
};

// Replays its last value, if any (also after it ended), then the end.
template <class T> class ReplaySubject : public detail::SubjectBase<T> {
public:
    ReplaySubject()
        : detail::SubjectBase<T>(detail::SubjectMode::ReplayLast) {}
};

} // namespace qx
