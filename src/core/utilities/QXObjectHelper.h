// Object helpers: identifiers kept with an object for its life, weak references attached to
// an object under a key, type tests and nil-tolerant equality.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>

// A base for shared records that need a stable identity (works, windows' records): the
// identifier is made on first use (a new upper-case UUID) and kept; it may be replaced.
class QXIdentifiedObject {
public:
    QString objectIdentifier() const;
    void setObjectIdentifier(const QString &identifier);

protected:
    QXIdentifiedObject() = default;
    QXIdentifiedObject(const QXIdentifiedObject &) {}
    QXIdentifiedObject &operator=(const QXIdentifiedObject &) { return *this; }
    ~QXIdentifiedObject() = default;

private:
    mutable std::mutex m_identifierMutex;
    mutable QString m_objectIdentifier;
};

class QXObjectHelper {
public:
    // The identifier kept with a QObject (windows, views, cursors' owners): made on first
    // use and kept for the object's life. A null QString for a null object.
    static QString objectIdentifier(QObject *object);
    static void setObjectIdentifier(QObject *object, const QString &identifier);

    // Attaches `object` weakly to `receiver` under `key`; a null object removes the
    // attachment. Call on the receiver's thread.
    static void setWeakObject(QObject *receiver, QObject *object, const char *key);
    // The attached object, or null once it is gone or when nothing is attached.
    static QObject *weakObjectWithKey(const QObject *receiver, const char *key);

    // Whether the object is present and of the class T (or a subclass).
    template <class T> static bool isValidObject(const QObject *object) {
        return object && qobject_cast<const T *>(object) != nullptr;
    }
    // Whether the value holds a T.
    template <class T> static bool isValidObject(const QVariant &value) {
        return value.isValid() && value.metaType() == QMetaType::fromType<T>();
    }

    // Both missing: equal; one missing: not equal. Numbers by value (1 equals 1.0), texts by
    // text, lists element by element by this same test, anything else by its own equality.
    static bool isObject(const QVariant &a, const QVariant &b);
    template <class T> static bool isObject(const std::shared_ptr<T> &a, const std::shared_ptr<T> &b) {
        if (!a || !b) return !a && !b;
        return a == b || *a == *b;
    }

    // Whether some element equals the value; false for an empty collection.
    template <class T, class C> static bool isEqualToAny(const T &value, const C &collection) {
        for (const auto &item : collection)
            if (item == value) return true;
        return false;
    }
};
