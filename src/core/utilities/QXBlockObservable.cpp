#include "core/utilities/QXBlockObservable.h"

void QXBlockObservable::addObserver(const std::shared_ptr<const void> &observer, const QString &keyPath,
                                    Block block) {
    if (!observer || keyPath.isEmpty() || !block) return;
    Registration r;
    r.sharedObserver = observer;
    r.block = std::make_shared<const Block>(std::move(block));
    add(keyPath, std::move(r));
}

void QXBlockObservable::addObserver(const QObject *observer, const QString &keyPath, Block block) {
    if (!observer || keyPath.isEmpty() || !block) return;
    Registration r;
    r.qobjectObserver = observer;
    r.isQObject = true;
    r.block = std::make_shared<const Block>(std::move(block));
    add(keyPath, std::move(r));
}

void QXBlockObservable::add(const QString &key, Registration registration) {
    std::lock_guard lock(m_observersMutex);
    m_observers[key].append(std::move(registration));
}

qsizetype QXBlockObservable::observerCountForKey(const QString &key) const {
    std::lock_guard lock(m_observersMutex);
    return m_observers.value(key).size();
}

void QXBlockObservable::didChangeValueForKey(const QString &key, const qx::Value &oldValue,
                                             const qx::Value &newValue) {
    QList<std::shared_ptr<const Block>> blocks;
    {
        std::lock_guard lock(m_observersMutex);
        auto it = m_observers.find(key);
        if (it == m_observers.end()) return;
        QList<Registration> &list = it.value();
        // Latest registration first; dead observers leave as they are met.
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            if (!list.at(i).alive()) {
                list.removeAt(i);
                continue;
            }
            blocks.append(list.at(i).block);
        }
        if (list.isEmpty()) m_observers.erase(it);
    }
    for (const auto &block : blocks)
        (*block)(*this, key, oldValue, newValue);
}
