// A list of shared objects that several threads add to, remove from, test and walk. The storage is
// chosen at creation: an ordered list that keeps its objects alive (duplicates allowed), or a set
// of weak references from which an object drops out once it is freed elsewhere (no duplicates, no
// order of addition promised). Every call takes the list's lock; walks run on a snapshot outside
// it, so a block may call back into the same list.
#pragma once

#include "platform/weak_containers.h"

#include <QList>

#include <functional>
#include <memory>

using QXSaftyObjCArrayStrategy = unsigned;
inline constexpr QXSaftyObjCArrayStrategy QXSaftyObjCArrayStrategyStrong = 0;
inline constexpr QXSaftyObjCArrayStrategy QXSaftyObjCArrayStrategyWeak = 1;

template <class T> class QXSaftyObjCArray {
public:
    using Object = std::shared_ptr<T>;

    // Strategy 0 keeps objects strongly; any other strategy creates the weak storage, but only
    // strategy 1 uses it: other values make every call a no-op.
    explicit QXSaftyObjCArray(QXSaftyObjCArrayStrategy strategy)
        : m_strategy(strategy) {
        if (strategy == QXSaftyObjCArrayStrategyStrong)
            m_objectsArray = std::make_unique<qx::LockedList<Object>>();
        else
            m_hashTable = std::make_unique<qx::LockedWeakSet<T>>();
    }

    QXSaftyObjCArrayStrategy strategy() const { return m_strategy; }

    void addObject(const Object &object) {
        if (!object) return;
        if (isStrong())
            m_objectsArray->append(object);
        else if (isWeak())
            m_hashTable->add(object);
    }

    // Strong: removes every entry of the object.
    void removeObject(const Object &object) {
        if (!object) return;
        if (isStrong())
            m_objectsArray->removeAll(object);
        else if (isWeak())
            m_hashTable->remove(object.get());
    }

    bool containsObject(const Object &object) const {
        if (!object) return false;
        if (isStrong()) return m_objectsArray->contains(object);
        if (isWeak()) return m_hashTable->contains(object.get());
        return false;
    }

    // A snapshot of the living objects; never affected by later changes.
    QList<Object> allObjects() const {
        if (isStrong()) {
            const auto items = m_objectsArray->snapshot();
            return QList<Object>(items.begin(), items.end());
        }
        if (isWeak()) {
            const auto items = m_hashTable->snapshot();
            return QList<Object>(items.begin(), items.end());
        }
        return {};
    }

    // Against the living objects at the moment of the call; null past the end.
    Object objectAtIndex(qsizetype index) const {
        const QList<Object> objects = allObjects();
        if (index < 0 || index >= objects.size()) return nullptr;
        return objects.at(index);
    }

    qsizetype count() const {
        if (isStrong()) return qsizetype(m_objectsArray->size());
        if (isWeak()) return qsizetype(m_hashTable->size());
        return 0;
    }

    // Runs the block over a snapshot in index order, without the lock; setting `stop` ends the walk.
    void enumerateObjectsUsingBlock(
        const std::function<void(const Object &object, qsizetype index, bool &stop)> &block) const {
        if (!block) return;
        const QList<Object> objects = allObjects();
        bool stop = false;
        for (qsizetype i = 0; i < objects.size() && !stop; ++i)
            block(objects.at(i), i, stop);
    }

private:
    bool isStrong() const { return m_strategy == QXSaftyObjCArrayStrategyStrong; }
    bool isWeak() const { return m_strategy == QXSaftyObjCArrayStrategyWeak; }

    QXSaftyObjCArrayStrategy m_strategy;
    // The containers carry the lock; only the chosen strategy's storage exists.
    std::unique_ptr<qx::LockedWeakSet<T>> m_hashTable;
    std::unique_ptr<qx::LockedList<Object>> m_objectsArray;
};
