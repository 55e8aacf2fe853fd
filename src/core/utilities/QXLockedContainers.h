// Containers shared between work units on the polling queue and views on the main thread: an
// array, a dictionary and a weak-object table, each pairing its storage with one non-recursive
// lock so that every single operation is atomic. Holders share one instance (hold them by
// std::shared_ptr). A read followed by a write is two atomic steps, not one.
//
// Walks run over a copy taken under the lock and call the closure outside it, so a closure may
// use the same container without deadlock (copies are cheap: the storage is implicitly shared).
#pragma once

#include "platform/weak_containers.h"

#include <QHash>
#include <QList>

#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

template <class Element> class QXArray {
public:
    explicit QXArray(QList<Element> elements = {})
        : m_objectsArray(std::move(elements)) {}

    void append(Element element) {
        std::lock_guard lock(m_lock);
        m_objectsArray.append(std::move(element));
    }

    // 0 <= index <= count (count appends); any other index changes nothing.
    void insert(Element element, qsizetype at) {
        std::lock_guard lock(m_lock);
        if (at < 0 || at > m_objectsArray.size()) return;
        m_objectsArray.insert(at, std::move(element));
    }

    std::optional<Element> element(qsizetype at) const {
        std::lock_guard lock(m_lock);
        if (at < 0 || at >= m_objectsArray.size()) return std::nullopt;
        return m_objectsArray.at(at);
    }

    QList<Element> objects() const {
        std::lock_guard lock(m_lock);
        return m_objectsArray;
    }

    qsizetype count() const {
        std::lock_guard lock(m_lock);
        return m_objectsArray.size();
    }

    // (element, index, stop) in index order; setting stop ends the walk after that element.
    void enumerate(const std::function<void(const Element &, qsizetype, bool &)> &body) const {
        const QList<Element> elements = objects();
        bool stop = false;
        for (qsizetype i = 0; i < elements.size() && !stop; ++i)
            body(elements.at(i), i, stop);
    }

    // Removes the first equal element.
    void remove(const Element &element) requires std::equality_comparable<Element> {
        std::lock_guard lock(m_lock);
        const qsizetype index = m_objectsArray.indexOf(element);
        if (index >= 0) m_objectsArray.removeAt(index);
    }

    bool contains(const Element &element) const requires std::equality_comparable<Element> {
        std::lock_guard lock(m_lock);
        return m_objectsArray.contains(element);
    }

private:
    mutable std::mutex m_lock;
    QList<Element> m_objectsArray;
};

template <class Key, class Value> class QXDictionary {
public:
    // What storing nothing under a key does.
    enum class SetStrategy { nilForRemove, ignoreNil };

    explicit QXDictionary(QHash<Key, Value> dictionary = {}, SetStrategy strategy = SetStrategy::nilForRemove)
        : m_dictionary(std::move(dictionary))
        , m_strategy(strategy) {}

    SetStrategy strategy() const { return m_strategy; }

    std::optional<Value> value(const Key &key) const {
        std::lock_guard lock(m_lock);
        const auto it = m_dictionary.constFind(key);
        if (it == m_dictionary.constEnd()) return std::nullopt;
        return *it;
    }

    // A value stores it; nothing removes the key (nilForRemove) or changes nothing (ignoreNil).
    void setValue(const Key &key, std::optional<Value> value) {
        std::lock_guard lock(m_lock);
        if (value)
            m_dictionary.insert(key, std::move(*value));
        else if (m_strategy == SetStrategy::nilForRemove)
            m_dictionary.remove(key);
    }

    // Reads, lets `change` alter the value, writes it back by setValue's rule: two locked steps.
    template <class F> void modifyValue(const Key &key, F &&change) {
        std::optional<Value> current = value(key);
        std::forward<F>(change)(current);
        setValue(key, std::move(current));
    }

    std::optional<Value> removeValue(const Key &key) {
        std::lock_guard lock(m_lock);
        const auto it = m_dictionary.find(key);
        if (it == m_dictionary.end()) return std::nullopt;
        Value removed = std::move(*it);
        m_dictionary.erase(it);
        return removed;
    }

    QList<Key> keys() const {
        std::lock_guard lock(m_lock);
        return m_dictionary.keys();
    }

    QList<Value> values() const {
        std::lock_guard lock(m_lock);
        return m_dictionary.values();
    }

    qsizetype count() const {
        std::lock_guard lock(m_lock);
        return m_dictionary.size();
    }

    // (key, value, stop) for each entry; setting stop ends the walk after that entry.
    void enumerate(const std::function<void(const Key &, const Value &, bool &)> &body) const {
        QHash<Key, Value> entries;
        {
            std::lock_guard lock(m_lock);
            entries = m_dictionary;
        }
        bool stop = false;
        for (auto it = entries.constBegin(); it != entries.constEnd() && !stop; ++it)
            body(it.key(), it.value(), stop);
    }

private:
    mutable std::mutex m_lock;
    QHash<Key, Value> m_dictionary;
    SetStrategy m_strategy;
};

// Objects held weakly: one that is freed elsewhere is no longer in the table.
template <class T> class QXHashTable {
public:
    explicit QXHashTable(const QList<std::shared_ptr<T>> &objects = {}) {
        for (const auto &object : objects)
            add(object);
    }

    void add(const std::shared_ptr<T> &object) { m_hashTable.add(object); }
    void remove(const std::shared_ptr<T> &object) { m_hashTable.remove(object.get()); }
    bool contains(const std::shared_ptr<T> &object) const {
        return object && m_hashTable.contains(object.get());
    }

    QList<std::shared_ptr<T>> allObjects() const {
        const auto objects = m_hashTable.snapshot();
        return QList<std::shared_ptr<T>>(objects.begin(), objects.end());
    }

    qsizetype count() const { return qsizetype(m_hashTable.size()); }

    // (object, stop) for each object alive at the start; setting stop ends the walk.
    void enumerate(const std::function<void(const std::shared_ptr<T> &, bool &)> &body) const {
        const auto objects = m_hashTable.snapshot();
        bool stop = false;
        for (auto it = objects.begin(); it != objects.end() && !stop; ++it)
            body(*it, stop);
    }

private:
    // Its own lock guards it; it purges freed objects as it meets them.
    mutable qx::LockedWeakSet<T> m_hashTable;
};
