// Block observers of an object's properties: a model that derives from QXBlockObservable
// reports each change from its setter (didChangeValueForKey), and every block registered
// for that key is called with the object, the key, the old and the new value.
//
// An observer is held weakly: once it is gone its registration is dropped the next time the
// key changes. Blocks run on the thread of the setter, outside any lock, the latest
// registration first. Registering one observer twice calls its block twice.
#pragma once

#include "platform/value.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class QXBlockObservable {
public:
    using Block = std::function<void(QXBlockObservable &object, const QString &key, const qx::Value &oldValue,
                                     const qx::Value &newValue)>;

    // Registers a block for the key, kept while `observer` lives. Nothing happens without an
    // observer, a non-empty key or a block.
    void addObserver(const std::shared_ptr<const void> &observer, const QString &keyPath, Block block);
    void addObserver(const QObject *observer, const QString &keyPath, Block block);

    // Live registrations for the key (dead ones are counted until the next change).
    qsizetype observerCountForKey(const QString &key) const;

protected:
    QXBlockObservable() = default;
    QXBlockObservable(const QXBlockObservable &) {}
    QXBlockObservable &operator=(const QXBlockObservable &) { return *this; }
    ~QXBlockObservable() = default;

    // Setters call this after storing the new value.
    void didChangeValueForKey(const QString &key, const qx::Value &oldValue, const qx::Value &newValue);

private:
    struct Registration {
        std::weak_ptr<const void> sharedObserver;
        QPointer<const QObject> qobjectObserver;
        bool isQObject = false;
        std::shared_ptr<const Block> block;
        bool alive() const { return isQObject ? !qobjectObserver.isNull() : !sharedObserver.expired(); }
    };
    void add(const QString &key, Registration registration);

    mutable std::mutex m_observersMutex;
    QHash<QString, QList<Registration>> m_observers;
};
