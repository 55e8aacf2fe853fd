#include "core/persistence/QXPreloadBaseTask.h"

#include "platform/dispatch.h"
#include "platform/log.h"
#include "platform/repeating_timer.h"

#include <chrono>
#include <cmath>

QXPreloadBaseTask::QXPreloadBaseTask() = default;

QXPreloadBaseTask::~QXPreloadBaseTask() {
    std::unique_ptr<qx::RepeatingTimer> timer;
    {
        std::lock_guard lock(m_mutex);
        timer = std::move(m_pollingTimer);
    }
}

bool QXPreloadBaseTask::isLoading() const {
    std::lock_guard lock(m_mutex);
    return m_isLoading;
}

double QXPreloadBaseTask::activePollingInterval() const {
    std::lock_guard lock(m_mutex);
    return m_activePollingInterval;
}

bool QXPreloadBaseTask::hasPollingTimer() const {
    std::lock_guard lock(m_mutex);
    return m_pollingTimer != nullptr;
}

qx::Signal<qx::Value> QXPreloadBaseTask::loadAll() {
    setupPollingIfNeeded();
    {
        std::lock_guard lock(m_mutex);
        if (m_isLoading && m_querySignal) return *m_querySignal;
        m_isLoading = true;
    }
    const std::weak_ptr<QXPreloadBaseTask> weak = weak_from_this();
    const qx::Signal<qx::Value> load = createRequest()
                                           .doNext([weak](const qx::Value &response) {
                                               const auto self = weak.lock();
                                               if (!self) return;
                                               self->handleResponse(response);
                                               self->finishLoad();
                                           })
                                           .catchError([weak](const qx::Error &error) {
                                               if (const auto self = weak.lock()) {
                                                   self->handleError(error);
                                                   self->finishLoad();
                                               }
                                               return qx::Signal<qx::Value>::just(qx::Value());
                                           });
    std::lock_guard lock(m_mutex);
    m_querySignal = load;
    return load;
}

void QXPreloadBaseTask::finishLoad() {
    {
        std::lock_guard lock(m_mutex);
        m_isLoading = false;
        m_querySignal.reset();
    }
    didFinishLoad();
}

void QXPreloadBaseTask::setupPollingIfNeeded() {
    std::unique_ptr<qx::RepeatingTimer> replaced; // invalidated outside the lock
    if (!isPollingEnabled()) {
        std::lock_guard lock(m_mutex);
        replaced = std::move(m_pollingTimer);
        m_activePollingInterval = 0;
        return;
    }
    const double interval = pollingInterval();
    if (!(interval > 0) || !std::isfinite(interval)) {
        {
            std::lock_guard lock(m_mutex);
            replaced = std::move(m_pollingTimer);
            m_activePollingInterval = 0;
        }
        qx::log::error("Invalid polling interval: %1", interval);
        return;
    }
    std::lock_guard lock(m_mutex);
    if (m_pollingTimer && m_activePollingInterval == interval) return;
    replaced = std::move(m_pollingTimer);
    m_activePollingInterval = interval;
    const std::weak_ptr<QXPreloadBaseTask> weak = weak_from_this();
    const auto period =
        std::chrono::duration_cast<qx::Clock::Duration>(std::chrono::duration<double>(interval));
    m_pollingTimer = std::make_unique<qx::RepeatingTimer>(period, qx::mainExecutor(), [weak] {
        if (const auto self = weak.lock()) self->loadAll().subscribe([](const qx::Value &) {});
    });
    m_pollingTimer->start();
}

qx::Signal<qx::Value> QXPreloadBaseTask::createRequest() {
    qx::log::error("Subclass must override createRequest()");
    return qx::Signal<qx::Value>::just(qx::Value());
}

void QXPreloadBaseTask::handleResponse(const qx::Value &) {
    qx::log::error("Subclass must override handleResponse(_:)");
}

void QXPreloadBaseTask::handleError(const std::optional<qx::Error> &error) {
    qx::log::error("Request error: %1", error ? error->message : QStringLiteral("--"));
}
