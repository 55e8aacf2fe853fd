// Locks.
// - SemaphoreLock: a counting-semaphore lock without owner (any thread may give it back),
//   not re-entrant; the timed form tells whether it got the lock.
// - Monitor<T>: a value guarded by a recursive mutex ("lock on the object itself").
// Never call out to observers while holding a lock that observers may take.
#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace qx {

class SemaphoreLock {
public:
    // Admits `holders` takers at once; values below 1 give 1.
    explicit SemaphoreLock(qint64 holders = 1)
        : m_available(holders < 1 ? 1 : holders) {}

    SemaphoreLock(const SemaphoreLock &) = delete;
    SemaphoreLock &operator=(const SemaphoreLock &) = delete;

    // Waits without deadline. A second lock() by the same holder of a one-holder lock waits for ever.
    void lock() {
        std::unique_lock guard(m_mutex);
        m_released.wait(guard, [this] { return m_available > 0; });
        --m_available;
    }

    bool tryLock() {
        std::lock_guard guard(m_mutex);
        if (m_available <= 0) return false;
        --m_available;
        return true;
    }

    // Waits up to `timeout` (real time); returns whether the lock was taken. When it was
    // not, the caller holds nothing and must not unlock.
    template <class Rep, class Period>
    [[nodiscard]] bool tryLockFor(std::chrono::duration<Rep, Period> timeout) {
        std::unique_lock guard(m_mutex);
        if (!m_released.wait_for(guard, timeout, [this] { return m_available > 0; })) return false;
        --m_available;
        return true;
    }

    void unlock() {
        {
            std::lock_guard guard(m_mutex);
            ++m_available;
        }
        m_released.notify_one();
    }

    // For std::unique_lock and std::scoped_lock.
    bool try_lock() { return tryLock(); }
    template <class Rep, class Period> bool try_lock_for(std::chrono::duration<Rep, Period> timeout) {
        return tryLockFor(timeout);
    }

    qint64 available() const {
        std::lock_guard guard(m_mutex);
        return m_available;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    qint64 m_available;
};

// A value and the recursive mutex that guards it. withLock() hands the value to a function
// under the lock (re-entrant from the same thread); snapshot() returns a copy.
template <class T> class Monitor {
public:
    template <class... Args>
    explicit Monitor(Args &&...args)
        : m_value(std::forward<Args>(args)...) {}

    template <class F> decltype(auto) withLock(F &&f) {
        std::lock_guard guard(m_mutex);
        return std::forward<F>(f)(m_value);
    }

    template <class F> decltype(auto) withLock(F &&f) const {
        std::lock_guard guard(m_mutex);
        return std::forward<F>(f)(m_value);
    }

    T snapshot() const {
        std::lock_guard guard(m_mutex);
        return m_value;
    }

    void set(T value) {
        std::lock_guard guard(m_mutex);
        m_value = std::move(value);
    }

    // For nesting with other locks in a fixed order.
    std::recursive_mutex &mutex() const { return m_mutex; }

private:
    mutable std::recursive_mutex m_mutex;
    T m_value;
};

} // namespace qx
