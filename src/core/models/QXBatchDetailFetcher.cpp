#include "core/models/QXBatchDetailFetcher.h"

#include "platform/dispatch.h"

QXHook<std::function<void()>(const QList<std::shared_ptr<QXSecurity>> &, quint64)> &QXBatchDetailRequestHook() {
    static QXHook<std::function<void()>(const QList<std::shared_ptr<QXSecurity>> &, quint64)> hook(
        [](const QList<std::shared_ptr<QXSecurity>> &, quint64) { return std::function<void()>(); });
    return hook;
}

std::shared_ptr<QXBatchDetailFetcher> QXBatchDetailFetcher::make() {
    return std::shared_ptr<QXBatchDetailFetcher>(new QXBatchDetailFetcher());
}

QXBatchDetailFetcher::~QXBatchDetailFetcher() {
    Pending pending;
    {
        std::lock_guard lock(m_lock);
        pending = takePendingLocked();
    }
    endPending(std::move(pending));
}

QXBatchDetailFetcher::Pending QXBatchDetailFetcher::takePendingLocked() {
    Pending pending;
    pending.removeRequest = std::exchange(m_removeRequest, {});
    pending.monitored = std::exchange(m_securities, {});
    pending.timeout = std::exchange(m_timeoutWorkItem, {});
    m_onFinished = {};
    m_readySecurities.clear();
    ++m_generation;
    return pending;
}

void QXBatchDetailFetcher::endPending(Pending pending) {
    pending.timeout.cancel();
    if (pending.removeRequest) pending.removeRequest();
    for (const std::shared_ptr<QXSecurity> &security : pending.monitored) {
        if (security) security->removeUpdateMonitor(this);
    }
}

void QXBatchDetailFetcher::cancelFetching() {
    Pending pending;
    {
        std::lock_guard lock(m_lock);
        pending = takePendingLocked();
    }
    endPending(std::move(pending));
}

bool QXBatchDetailFetcher::isFetching() const {
    std::lock_guard lock(m_lock);
    return bool(m_onFinished);
}

void QXBatchDetailFetcher::fetch(const QList<std::shared_ptr<QXSecurity>> &securities, OnFinished onFinished) {
    cancelFetching();
    if (securities.isEmpty()) {
        if (onFinished) onFinished(securities);
        return;
    }
    quint64 generation = 0;
    {
        std::lock_guard lock(m_lock);
        m_onFinished = std::move(onFinished);
        m_securities = securities;
        generation = m_generation;
    }
    const std::shared_ptr<QXBatchDetailFetcher> self = shared_from_this();
    for (const std::shared_ptr<QXSecurity> &security : securities) {
        if (security) security->addUpdateMonitor(self);
    }
    std::function<void()> remove = QXBatchDetailRequestHook()(securities, kDetailBehavior);
    const std::weak_ptr<QXBatchDetailFetcher> weak = self;
    qx::CancelToken timeout = qx::dispatch::runOnMainAfter(kTimeoutMs, [weak, generation] {
        if (const auto fetcher = weak.lock()) fetcher->finish(generation);
    });
    bool stale = false;
    {
        std::lock_guard lock(m_lock);
        stale = m_generation != generation; // finished or replaced while registering
        if (!stale) {
            m_removeRequest = remove;
            m_timeoutWorkItem = timeout;
        }
    }
    if (stale) {
        timeout.cancel();
        if (remove) remove();
    }
}

void QXBatchDetailFetcher::propertyUpdatedOfSecurity(QXSecurity &security) {
    if (!security.isDetailReady()) return;
    const QString identifier = security.identifier();
    quint64 generation = 0;
    {
        std::lock_guard lock(m_lock);
        if (!m_onFinished || m_readySecurities.contains(identifier)) return;
        m_readySecurities.insert(identifier);
        if (m_readySecurities.size() < m_securities.size()) return;
        generation = m_generation;
    }
    finish(generation);
}

void QXBatchDetailFetcher::finish(quint64 generation) {
    OnFinished onFinished;
    QList<std::shared_ptr<QXSecurity>> securities;
    Pending pending;
    {
        std::lock_guard lock(m_lock);
        if (generation != m_generation || !m_onFinished) return;
        onFinished = m_onFinished;
        securities = m_securities;
        pending = takePendingLocked();
    }
    endPending(std::move(pending));
    onFinished(securities);
}
