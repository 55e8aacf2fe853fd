// Batching of requests that arrive in bursts: the owner caches each object (or each object
// under a key) as it comes, from any thread; the first object after a quiet period opens a
// window of the throttle interval (50 ms by default); when it closes, the delegate is called
// once on the main thread and drains everything gathered with objects() and objectsMap().
// Keyed caching coalesces: a later object under the same key replaces the earlier one.
#pragma once

#include "core/utilities/QXSemaphoreLock.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/executor.h"

#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <mutex>

template <class Object, class Key> class QXRunLoopWork;

template <class Object, class Key = QString> class QXRunLoopWorkDelegate {
public:
    virtual ~QXRunLoopWorkDelegate() = default;
    virtual void performExecutionOfRunLoopWork(QXRunLoopWork<Object, Key> &work) = 0;
};

template <class Object, class Key = QString>
class QXRunLoopWork : public std::enable_shared_from_this<QXRunLoopWork<Object, Key>> {
public:
    using Delegate = QXRunLoopWorkDelegate<Object, Key>;
    static constexpr double kDefaultThrottleInterval = 50; // milliseconds

    // The window ends on `executor` (the main thread), timed on `clock`.
    static std::shared_ptr<QXRunLoopWork> create(std::weak_ptr<Delegate> delegate,
                                                 double throttleInterval = kDefaultThrottleInterval,
                                                 qx::Executor &executor = qx::mainExecutor(),
                                                 qx::Clock &clock = qx::Clock::current()) {
        return std::shared_ptr<QXRunLoopWork>(
            new QXRunLoopWork(std::move(delegate), throttleInterval, executor, clock));
    }

    void setDelegate(std::weak_ptr<Delegate> delegate) {
        std::lock_guard lock(m_lock);
        m_delegate = std::move(delegate);
    }
    double throttleInterval() const { return m_throttleInterval; }
    bool isRunning() const {
        std::lock_guard lock(m_lock);
        return m_isRunning;
    }

    void cacheObject(const Object &object) { cacheObjects(QList<Object>{object}); }
    void cacheObjects(const QList<Object> &objects) {
        if (objects.isEmpty()) return;
        bool wasRunning;
        {
            std::lock_guard lock(m_lock);
            wasRunning = m_isRunning;
            m_isRunning = true;
            m_objectsCache += objects;
        }
        if (!wasRunning) scheduleCallback();
    }
    void cacheObjectForKey(const Object &object, const Key &key) { cacheObjectsMap(QHash<Key, Object>{{key, object}}); }
    void cacheObjectsMap(const QHash<Key, Object> &objects) {
        if (objects.isEmpty()) return;
        bool wasRunning;
        {
            std::lock_guard lock(m_lock);
            wasRunning = m_isRunning;
            m_isRunning = true;
            m_objectsMapCache.insert(objects);
        }
        if (!wasRunning) scheduleCallback();
    }

    // Take the gathered objects and leave the caches empty.
    QList<Object> objects() {
        std::lock_guard lock(m_lock);
        return std::exchange(m_objectsCache, {});
    }
    QHash<Key, Object> objectsMap() {
        std::lock_guard lock(m_lock);
        return std::exchange(m_objectsMapCache, {});
    }

    // The window's end; run by the work itself on its executor.
    void callback() {
        bool hasObjects;
        std::shared_ptr<Delegate> delegate;
        {
            std::lock_guard lock(m_lock);
            m_isRunning = false;
            hasObjects = !m_objectsCache.isEmpty() || !m_objectsMapCache.isEmpty();
            delegate = m_delegate.lock();
        }
        if (hasObjects && delegate) delegate->performExecutionOfRunLoopWork(*this);
    }

private:
    QXRunLoopWork(std::weak_ptr<Delegate> delegate, double throttleInterval, qx::Executor &executor,
                  qx::Clock &clock)
        : m_delegate(std::move(delegate))
        , m_throttleInterval(throttleInterval)
        , m_executor(executor)
        , m_clock(clock) {}

    void scheduleCallback() {
        const auto delay = std::chrono::duration_cast<qx::Clock::Duration>(
            std::chrono::duration<double, std::milli>(m_throttleInterval));
        std::weak_ptr<QXRunLoopWork> weak = this->weak_from_this();
        m_executor.postAfter(
            delay,
            [weak] {
                if (const auto work = weak.lock()) work->callback();
            },
            m_clock);
    }

    mutable QXSemaphoreLock m_lock;
    bool m_isRunning = false;
    std::weak_ptr<Delegate> m_delegate;
    double m_throttleInterval;
    qx::Executor &m_executor;
    qx::Clock &m_clock;
    QList<Object> m_objectsCache;
    QHash<Key, Object> m_objectsMapCache;
};
