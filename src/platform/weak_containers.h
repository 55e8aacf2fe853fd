// Thread-safe containers that hold their objects weakly or hand out snapshots, so callers
// never run foreign code while the container's lock is held.
// - WeakValueMap<K, V>: key → weak_ptr<V>; dead values are purged when met.
// - LockedList<T>: an ordered list under a lock.
// - LockedWeakSet<T>: a set of weakly held objects (by identity), purged when met.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qx {

template <class K, class V, class Compare = std::less<K>> class WeakValueMap {
public:
    // The live value under `key`, or null (a dead entry is removed).
    std::shared_ptr<V> value(const K &key) {
        std::lock_guard lock(m_mutex);
        auto it = m_map.find(key);
        if (it == m_map.end()) return nullptr;
        auto strong = it->second.lock();
        if (!strong) m_map.erase(it);
        return strong;
    }

    // Returns the live value under `key`, or stores and returns make() (called under the lock).
    template <class Make> std::shared_ptr<V> valueOrInsert(const K &key, Make &&make) {
        std::lock_guard lock(m_mutex);
        auto &slot = m_map[key];
        if (auto strong = slot.lock()) return strong;
        std::shared_ptr<V> created = std::forward<Make>(make)();
        slot = created;
        return created;
    }

    void insert(const K &key, const std::shared_ptr<V> &value) {
        std::lock_guard lock(m_mutex);
        m_map[key] = value;
    }

    bool remove(const K &key) {
        std::lock_guard lock(m_mutex);
        return m_map.erase(key) > 0;
    }

    void clear() {
        std::lock_guard lock(m_mutex);
        m_map.clear();
    }

    // Live entries only; dead ones are purged.
    std::vector<std::pair<K, std::shared_ptr<V>>> snapshot() {
        std::lock_guard lock(m_mutex);
        std::vector<std::pair<K, std::shared_ptr<V>>> out;
        for (auto it = m_map.begin(); it != m_map.end();) {
            if (auto strong = it->second.lock()) {
                out.emplace_back(it->first, std::move(strong));
                ++it;
            } else {
                it = m_map.erase(it);
            }
        }
        return out;
    }

    std::size_t purge() {
        std::lock_guard lock(m_mutex);
        std::size_t removed = 0;
        for (auto it = m_map.begin(); it != m_map.end();) {
            if (it->second.expired()) {
                it = m_map.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
        return removed;
    }

    // Number of live values (purges dead ones).
    std::size_t size() {
        purge();
        std::lock_guard lock(m_mutex);
        return m_map.size();
    }

private:
    std::mutex m_mutex;
    std::map<K, std::weak_ptr<V>, Compare> m_map;
};

template <class T> class LockedList {
public:
    void append(T value) {
        std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(value));
    }

    // Removes every element equal to `value`; returns how many went.
    std::size_t removeAll(const T &value) {
        std::lock_guard lock(m_mutex);
        const auto before = m_items.size();
        m_items.erase(std::remove(m_items.begin(), m_items.end(), value), m_items.end());
        return before - m_items.size();
    }

    template <class Pred> std::size_t removeIf(Pred &&pred) {
        std::lock_guard lock(m_mutex);
        const auto before = m_items.size();
        m_items.erase(std::remove_if(m_items.begin(), m_items.end(), std::forward<Pred>(pred)),
                      m_items.end());
        return before - m_items.size();
    }

    bool contains(const T &value) const {
        std::lock_guard lock(m_mutex);
        return std::find(m_items.begin(), m_items.end(), value) != m_items.end();
    }

    std::vector<T> snapshot() const {
        std::lock_guard lock(m_mutex);
        return m_items;
    }

    // Calls `fn` for each element of a snapshot, outside the lock: `fn` may change the list.
    template <class F> void forEach(F &&fn) const {
        for (const T &item : snapshot())
            fn(item);
    }

    std::size_t size() const {
        std::lock_guard lock(m_mutex);
        return m_items.size();
    }

    void clear() {
        std::lock_guard lock(m_mutex);
        m_items.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<T> m_items;
};

template <class T> class LockedWeakSet {
public:
    // Adds `object` unless it is already there; returns whether it was added.
    bool add(const std::shared_ptr<T> &object) {
        if (!object) return false;
        std::lock_guard lock(m_mutex);
        purgeLocked();
        for (const auto &entry : m_items)
            if (entry.key == object.get()) return false;
        m_items.push_back({object.get(), object});
        return true;
    }

    bool remove(const T *object) {
        std::lock_guard lock(m_mutex);
        purgeLocked();
        const auto before = m_items.size();
        m_items.erase(
            std::remove_if(m_items.begin(), m_items.end(), [&](const Entry &e) { return e.key == object; }),
            m_items.end());
        return m_items.size() != before;
    }

    bool contains(const T *object) {
        std::lock_guard lock(m_mutex);
        purgeLocked();
        return std::any_of(m_items.begin(), m_items.end(), [&](const Entry &e) { return e.key == object; });
    }

    // The live objects, in the order added.
    std::vector<std::shared_ptr<T>> snapshot() {
        std::lock_guard lock(m_mutex);
        std::vector<std::shared_ptr<T>> out;
        out.reserve(m_items.size());
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (auto strong = it->object.lock()) {
                out.push_back(std::move(strong));
                ++it;
            } else {
                it = m_items.erase(it);
            }
        }
        return out;
    }

    std::size_t size() {
        std::lock_guard lock(m_mutex);
        purgeLocked();
        return m_items.size();
    }

    void clear() {
        std::lock_guard lock(m_mutex);
        m_items.clear();
    }

private:
    struct Entry {
        const T *key; // identity only; never dereferenced
        std::weak_ptr<T> object;
    };

    void purgeLocked() {
        m_items.erase(
            std::remove_if(m_items.begin(), m_items.end(), [](const Entry &e) { return e.object.expired(); }),
            m_items.end());
    }

    std::mutex m_mutex;
    std::vector<Entry> m_items;
};

} // namespace qx
