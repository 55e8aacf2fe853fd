// The classes scripts can reach. Only registered facades are: a name maps to the meta object
// of its instances (their Q_INVOKABLE methods and slots declared in a registered class) and to
// an optional class object whose methods are the class methods. Nothing of QObject itself, nor
// of classes that were not registered, is reachable.
//
// The registry also keeps what scripts add to classes: protocols ("MessageQueue_oc_define"),
// script properties ("MessageQueue_oc_addPropertys"), and script-only class records for names
// that no native class has.
#pragma once

#include <QMetaMethod>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

struct TTFacade {
    QString name;
    const QMetaObject *instanceMeta = nullptr;
    QPointer<QObject> classObject;
};

class TTFacadeRegistry {
public:
    // Registers `meta`'s class under its class name; `classObject` (not owned) answers class
    // methods. Registering a name again replaces the entry.
    static void registerFacade(const QMetaObject &meta, QObject *classObject = nullptr);
    // A class known only by its class object (class methods only).
    static void registerClassObject(const QString &name, QObject *classObject);
    static void unregisterFacade(const QString &name);

    static std::optional<TTFacade> facade(const QString &name);
    static bool isRegistered(const QString &name);

    // The names of `meta` and its ancestors, nearest first.
    static QStringList classChain(const QMetaObject *meta);
    // The chain of a registered class name (its meta object's chain, or the name alone).
    static QStringList classChain(const QString &name);
    // The nearest registered ancestor of a registered class, or empty.
    static QString superclassName(const QString &name);

    // The method a selector names on an instance of `meta`'s class: a public method or slot
    // named by the selector's first keyword with as many parameters as the selector has
    // colons, declared in a registered class of the chain.
    static std::optional<QMetaMethod> findInstanceMethod(const QMetaObject *meta,
                                                         const QString &selectorName);
    // The same among the class methods of a registered class (its class object's methods,
    // those of QObject excepted).
    static std::optional<QMetaMethod> findClassMethod(const QString &className, const QString &selectorName);

    // "MessageQueue_oc_define": adds the protocols a class does not adopt yet.
    static void addProtocols(const QString &className, const QStringList &protocols);
    static QStringList protocols(const QString &className);

    // "MessageQueue_oc_addPropertys": records script properties of a class; a name that is no
    // registered class becomes a script-only record with the given superclass name.
    static void addProperties(const QString &className, const QString &superclassName,
                              const QStringList &names);
    // The script property a selector reads ("title") or writes ("setTitle:") on an instance of
    // `meta`'s class, as its lower-case storage name; empty when none.
    static QString propertyForGetter(const QMetaObject *meta, const QString &selectorName);
    static QString propertyForSetter(const QMetaObject *meta, const QString &selectorName);
    static bool isScriptOnlyClass(const QString &className);
    static QString scriptOnlySuperclass(const QString &className);

    // Per-object storage of script property values.
    static QVariant propertyValue(const QObject *object, const QString &storageName);
    static void setPropertyValue(QObject *object, const QString &storageName, const QVariant &value);

    // Forgets protocols, script properties and script-only records (tests; the registered
    // facades stay).
    static void resetScriptAdditions();
};
