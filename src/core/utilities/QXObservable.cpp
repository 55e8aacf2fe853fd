#include "core/utilities/QXObservable.h"

#include <unordered_map>

namespace QXObservableDetail {

struct OwnerSlot {
    std::weak_ptr<void> sharedOwner; // empty for QObject owners
    bool isShared = false;
    std::unique_ptr<QXObserverEntryContainer> container;

    bool ownerGone() const { return isShared && sharedOwner.expired(); }
};

class OwnerTable {
public:
    static OwnerTable &shared() {
        static OwnerTable *table = new OwnerTable; // lives for the process
        return *table;
    }

    // Returns true when the owner had no container yet.
    bool add(const void *key, const std::shared_ptr<void> &sharedOwner,
             std::unique_ptr<QXObserverEntry> entry) {
        std::vector<std::unique_ptr<QXObserverEntryContainer>> released;
        bool created = false;
        {
            std::lock_guard lock(m_mutex);
            purgeLocked(released);
            OwnerSlot &slot = m_slots[key];
            if (!slot.container) {
                slot.container = std::make_unique<QXObserverEntryContainer>();
                slot.isShared = sharedOwner != nullptr;
                slot.sharedOwner = sharedOwner;
                created = true;
            }
            slot.container->entries.push_back(std::move(entry));
        }
        // Containers are released (and their cleanups run) outside the lock.
        return created;
    }

    void remove(const void *key) {
        std::vector<std::unique_ptr<QXObserverEntryContainer>> released;
        {
            std::lock_guard lock(m_mutex);
            purgeLocked(released);
            auto it = m_slots.find(key);
            if (it != m_slots.end()) {
                released.push_back(std::move(it->second.container));
                m_slots.erase(it);
            }
        }
    }

    std::size_t count() {
        std::vector<std::unique_ptr<QXObserverEntryContainer>> released;
        std::lock_guard lock(m_mutex);
        purgeLocked(released);
        return m_slots.size();
    }

private:
    void purgeLocked(std::vector<std::unique_ptr<QXObserverEntryContainer>> &released) {
        for (auto it = m_slots.begin(); it != m_slots.end();) {
            if (it->second.ownerGone()) {
                released.push_back(std::move(it->second.container));
                it = m_slots.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::unordered_map<const void *, OwnerSlot> m_slots;
};

} // namespace QXObservableDetail

void QXObserverEntryContainer::attach(QObject *owner, std::unique_ptr<QXObserverEntry> entry) {
    if (!owner || !entry) return;
    const void *key = owner;
    if (QXObservableDetail::OwnerTable::shared().add(key, nullptr, std::move(entry))) {
        // Runs on the destroying thread, before the owner's memory can be reused.
        QObject::connect(owner, &QObject::destroyed,
                         [key] { QXObservableDetail::OwnerTable::shared().remove(key); });
    }
}

void QXObserverEntryContainer::attach(const std::shared_ptr<void> &owner,
                                      std::unique_ptr<QXObserverEntry> entry) {
    if (!owner || !entry) return;
    QXObservableDetail::OwnerTable::shared().add(owner.get(), owner, std::move(entry));
}

void QXObserverEntryContainer::dispose(const void *owner) {
    if (owner) QXObservableDetail::OwnerTable::shared().remove(owner);
}

std::size_t QXObserverEntryContainer::ownerCount() {
    return QXObservableDetail::OwnerTable::shared().count();
}
