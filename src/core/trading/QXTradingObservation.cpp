#include "core/trading/QXTradingObservation.h"

#include <vector>

void QXTradingObservation::Subscription::reset() {
    if (m_remove) {
        std::function<void()> remove = std::move(m_remove);
        m_remove = nullptr;
        remove();
    }
}

QXTradingObservation::QXTradingObservation()
    : m_registry(std::make_shared<Registry>()) {}

QXTradingObservation::QXTradingObservation(const QXTradingObservation &)
    : m_registry(std::make_shared<Registry>()) {}

QXTradingObservation &QXTradingObservation::operator=(const QXTradingObservation &) {
    return *this;
}

QXTradingObservation::Subscription QXTradingObservation::observe(const QString &keyPath,
                                                                 Observer observer) const {
    Subscription subscription;
    if (!observer) return subscription;
    quint64 id = 0;
    {
        std::lock_guard lock(m_registry->mutex);
        id = m_registry->nextId++;
        m_registry->observers.emplace(keyPath,
                                      std::make_pair(id, std::make_shared<Observer>(std::move(observer))));
    }
    std::weak_ptr<Registry> weak = m_registry;
    subscription.m_remove = [weak, keyPath, id] {
        const std::shared_ptr<Registry> registry = weak.lock();
        if (!registry) return;
        std::lock_guard lock(registry->mutex);
        auto [begin, end] = registry->observers.equal_range(keyPath);
        for (auto it = begin; it != end; ++it)
            if (it->second.first == id) {
                registry->observers.erase(it);
                return;
            }
    };
    return subscription;
}

void QXTradingObservation::notify(const QStringList &changedKeyPaths) const {
    for (const QString &keyPath : changedKeyPaths) {
        std::vector<std::weak_ptr<Observer>> observers;
        {
            std::lock_guard lock(m_registry->mutex);
            auto [begin, end] = m_registry->observers.equal_range(keyPath);
            for (auto it = begin; it != end; ++it)
                observers.push_back(it->second.second);
        }
        for (const std::weak_ptr<Observer> &weak : observers)
            if (const std::shared_ptr<Observer> observer = weak.lock()) (*observer)(keyPath);
    }
}
