// The grouped key-value store of one user on this machine: window frames, cached user
// information, chosen groups and columns, flags. A store holds one in-memory model split
// into named groups (group name -> key -> property-list value); the whole model is one XML
// property list, "<identifier>.plist", in the default directory, or in its sub-folder
// `relatedPath` when one is set. Operations without a group use the group "Default".
//
// Two stores are used: defaultPersistence() (identifier "Default", never switched) and
// sharedPersistence() (no identifier until sign-in registers the signed-in user's id).
// A store without an identifier is inert: writers do nothing, readers give their default.
// With an identifier but no default directory, or with an identifier or related path
// that cannot name a file (see QXFileManager::isValidUserID), it works in memory only.
//
// Reads never touch the disk after the first load. synchronize() writes the whole model on
// the process-wide serial queue "com.iquarn.persistence.synchronize.queue", in call order,
// as a whole-file replacement: the file on disk is always either the old or the new one.
// Loading a file first waits for the write-backs of that file still queued, so a user
// switched away from and straight back to reads what was written for them.
// Only property-list values are accepted, so a write-back never fails on a value. A file
// that cannot be read is reported (loadError()) and kept beside the new one as
// "<file>.corrupt" before the first write-back, never overwritten.
//
// Any thread may call a store; each store guards its model with its own recursive lock.
#pragma once

#include "platform/value.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace qx {
class SerialQueue;
}

class QXPersistence {
public:
    // The group of the operations that take none.
    static const QString &defaultGroup();
    // The identifier of the default store.
    static const QString &defaultIdentifier();

    // ---- process-wide ------------------------------------------------------------------

    // Sets the default directory: created when missing; taken only when it is a readable
    // and writable folder, otherwise the directory stays as it was.
    static void setupDefaultPersistencePath(const QString &path);
    static QString defaultPersistencePath();
    // Unsets the default directory (tests): stores then work in memory only.
    static void clearDefaultPersistencePath();

    // The default store ("Default", never switched) and the shared store of the signed-in
    // user; each created on first request.
    static QXPersistence &defaultPersistence();
    static QXPersistence &sharedPersistence();
    // One store per identifier, created on first request; null for an invalid identifier.
    static QXPersistence *sharedPersistenceWithUserIdentifier(const QString &identifier);

    // The serial queue of every file write.
    static qx::SerialQueue &persistenceQueue();
    // Returns once every write-back requested before the call has run.
    static void waitForPendingWrites();

    // ---- a store -----------------------------------------------------------------------

    QXPersistence();
    explicit QXPersistence(const QString &identifier);
    // Writes the model back and waits for the write.
    ~QXPersistence();
    QXPersistence(const QXPersistence &) = delete;
    QXPersistence &operator=(const QXPersistence &) = delete;

    QString userIdentifier() const;
    QString relatedPath() const;
    bool isIdentifierFixed() const;

    // Switches the store to another user: ignored on the default store, for an invalid
    // identifier, or when the identifier is the current one. Otherwise writes the current
    // model back, drops it, and takes the identifier and related path (none when null);
    // the new user's file is read on first use.
    void registerWithUserIdentifier(const QString &identifier);
    void registerWithUserIdentifierRelatedPath(const QString &identifier, const QString &relatedPath);
    // Sign-out: writes the current model back, drops it and leaves the store without an
    // identifier (inert). Ignored on the default store.
    void unregisterUser();

    // Told after every change of identifier, on the switching thread, outside the store's
    // lock. Removing an observer waits for a call of it that is running on another thread,
    // so an observer may capture an object that removes it when destroyed.
    using IdentifierObserver = std::function<void()>;
    using ObserverToken = std::uint64_t;
    ObserverToken observeIdentifierChange(IdentifierObserver observer);
    void removeIdentifierObserver(ObserverToken token);

    // The file of the store; empty when the store has none (see the header comment).
    QString persistencePath() const;

    // Writes the model back on the persistence queue; returns at once.
    void synchronize();
    // The same: files are never enciphered, the password has no effect.
    void synchronizeWithPassword(const QString &password);
    void setEncryptPassword(const QString &password);

    // Why the file could not be read (the model is loaded first); empty when it was fine or
    // absent.
    QString loadError() const;
    // The last write failure; empty after a successful write.
    QString writeError() const;

    // ---- writers (need an identifier and valid names; a null value changes nothing) ------

    // Stores a property-list value; false (logged) when the value has no property-list form.
    bool setObjectForKey(const qx::Value &value, const QString &key);
    bool setObjectForKeyInGroup(const qx::Value &value, const QString &key, const QString &group);
    // Replaces a whole group by the map.
    bool setObjects(const qx::ValueMap &objects);
    bool setObjectsInGroup(const qx::ValueMap &objects, const QString &group);
    // Adds or replaces the map's entries in the group, creating it.
    bool updateObjects(const qx::ValueMap &objects);
    bool updateObjectsInGroup(const qx::ValueMap &objects, const QString &group);
    // Removes one key; the group is created (empty) when it did not exist.
    void removeObjectForKey(const QString &key);
    void removeObjectForKeyInGroup(const QString &key, const QString &group);
    void removeAllObjectsInGroup(const QString &group);
    void removeAllObjectsInDefaultGroup();
    void removeAllObjects();

    // ---- readers (a missing key, group or an empty group give none) ---------------------

    qx::Value objectForKey(const QString &key) const;
    qx::Value objectForKeyInGroup(const QString &key, const QString &group) const;
    // The value only when it is of `validType` (any type when invalid).
    qx::Value objectForKeyInGroupValidClass(const QString &key, const QString &group,
                                            QMetaType validType) const;
    QDateTime dateForKey(const QString &key) const;
    QDateTime dateForKeyInGroup(const QString &key, const QString &group) const;
    // Snapshots, never the live maps; empty when nothing is there.
    qx::ValueMap objectsInGroup(const QString &group) const;
    qx::ValueMap objectsInDefaultGroup() const;
    qx::ValueMap allObjects() const;

    // ---- typed values -------------------------------------------------------------------
    // A typed reader gives its default unless the stored value is a number; a number of any
    // kind converts as a cast would (non-zero is true, reals truncate toward zero).

    void setBoolValueForKey(bool value, const QString &key) {
        setBoolValueForKeyInGroup(value, key, defaultGroup());
    }
    void setBoolValueForKeyInGroup(bool value, const QString &key, const QString &group);
    bool boolForKey(const QString &key) const { return boolForKeyInGroupDefault(key, defaultGroup(), false); }
    bool boolForKeyDefault(const QString &key, bool defaultValue) const {
        return boolForKeyInGroupDefault(key, defaultGroup(), defaultValue);
    }
    bool boolForKeyInGroup(const QString &key, const QString &group) const {
        return boolForKeyInGroupDefault(key, group, false);
    }
    bool boolForKeyInGroupDefault(const QString &key, const QString &group, bool defaultValue) const;

    void setIntegerValueForKey(qint64 value, const QString &key) {
        setIntegerValueForKeyInGroup(value, key, defaultGroup());
    }
    void setIntegerValueForKeyInGroup(qint64 value, const QString &key, const QString &group);
    qint64 integerForKey(const QString &key) const {
        return integerForKeyInGroupDefault(key, defaultGroup(), 0);
    }
    qint64 integerForKeyDefault(const QString &key, qint64 defaultValue) const {
        return integerForKeyInGroupDefault(key, defaultGroup(), defaultValue);
    }
    qint64 integerForKeyInGroup(const QString &key, const QString &group) const {
        return integerForKeyInGroupDefault(key, group, 0);
    }
    qint64 integerForKeyInGroupDefault(const QString &key, const QString &group, qint64 defaultValue) const;

    void setUIntegerValueForKey(quint64 value, const QString &key) {
        setUIntegerValueForKeyInGroup(value, key, defaultGroup());
    }
    void setUIntegerValueForKeyInGroup(quint64 value, const QString &key, const QString &group);
    quint64 uintegerForKey(const QString &key) const {
        return uintegerForKeyInGroupDefault(key, defaultGroup(), 0);
    }
    quint64 uintegerForKeyDefault(const QString &key, quint64 defaultValue) const {
        return uintegerForKeyInGroupDefault(key, defaultGroup(), defaultValue);
    }
    quint64 uintegerForKeyInGroup(const QString &key, const QString &group) const {
        return uintegerForKeyInGroupDefault(key, group, 0);
    }
    quint64 uintegerForKeyInGroupDefault(const QString &key, const QString &group,
                                         quint64 defaultValue) const;

    void setFloatValueForKey(float value, const QString &key) {
        setFloatValueForKeyInGroup(value, key, defaultGroup());
    }
    void setFloatValueForKeyInGroup(float value, const QString &key, const QString &group);
    float floatForKey(const QString &key) const {
        return floatForKeyInGroupDefault(key, defaultGroup(), 0.0f);
    }
    float floatForKeyDefault(const QString &key, float defaultValue) const {
        return floatForKeyInGroupDefault(key, defaultGroup(), defaultValue);
    }
    float floatForKeyInGroup(const QString &key, const QString &group) const {
        return floatForKeyInGroupDefault(key, group, 0.0f);
    }
    float floatForKeyInGroupDefault(const QString &key, const QString &group, float defaultValue) const;

    void setDoubleValueForKey(double value, const QString &key) {
        setDoubleValueForKeyInGroup(value, key, defaultGroup());
    }
    void setDoubleValueForKeyInGroup(double value, const QString &key, const QString &group);
    double doubleForKey(const QString &key) const {
        return doubleForKeyInGroupDefault(key, defaultGroup(), 0.0);
    }
    double doubleForKeyDefault(const QString &key, double defaultValue) const {
        return doubleForKeyInGroupDefault(key, defaultGroup(), defaultValue);
    }
    double doubleForKeyInGroup(const QString &key, const QString &group) const {
        return doubleForKeyInGroupDefault(key, group, 0.0);
    }
    double doubleForKeyInGroupDefault(const QString &key, const QString &group, double defaultValue) const;

    // Graphics coordinates are 64-bit reals: the double family under these names.
    void setCGFloatValueForKey(double value, const QString &key) { setDoubleValueForKey(value, key); }
    void setCGFloatValueForKeyInGroup(double value, const QString &key, const QString &group) {
        setDoubleValueForKeyInGroup(value, key, group);
    }
    double CGFloatForKey(const QString &key) const { return doubleForKey(key); }
    double CGFloatForKeyDefault(const QString &key, double defaultValue) const {
        return doubleForKeyDefault(key, defaultValue);
    }
    double CGFloatForKeyInGroup(const QString &key, const QString &group) const {
        return doubleForKeyInGroup(key, group);
    }
    double CGFloatForKeyInGroupDefault(const QString &key, const QString &group, double defaultValue) const {
        return doubleForKeyInGroupDefault(key, group, defaultValue);
    }

    // ---- names --------------------------------------------------------------------------

    // A key, group name or identifier: any non-null text (the empty text too).
    static bool isValidKey(const QString &key) { return !key.isNull(); }

private:
    QXPersistence(const QString &identifier, bool identifierFixed);

    // These need m_mutex held.
    qx::ValueMap *persistencedObject();
    QString persistencePathLocked() const;
    qx::ValueMap &effectiveGroup(qx::ValueMap &model, const QString &group);
    bool canWrite(const QString &group) const;
    void queueWriteBackLocked();
    void switchUser(const QString &identifier, const QString &relatedPath, bool clear);
    qx::Value numberForKey(const QString &key, const QString &group) const;

    mutable std::recursive_mutex m_mutex;
    bool m_isIdentifierFixed = false;
    QString m_userIdentifier;
    bool m_hasModel = false;
    qx::ValueMap m_persistencedObject;
    QString m_relatedPath;
    QString m_loadError;
    // Shared with the queued writes.
    struct WriteState;
    std::shared_ptr<WriteState> m_writeState;

    // Held while observers are told (recursive: an observer may add or remove observers).
    std::recursive_mutex m_observerMutex;
    ObserverToken m_nextObserverToken = 1;
    std::map<ObserverToken, IdentifierObserver> m_identifierObservers;
};
