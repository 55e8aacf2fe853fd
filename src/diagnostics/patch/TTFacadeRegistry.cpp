#include "diagnostics/patch/TTFacadeRegistry.h"

#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QSet>

#include <mutex>

namespace {

struct TTScriptOnlyClass {
    QString superclass;
};

struct TTFacadeState {
    std::recursive_mutex mutex;
    QHash<QString, TTFacade> facades;
    QHash<QString, QStringList> protocols;
    QHash<QString, QSet<QString>> properties; // class name -> property names as declared
    QHash<QString, TTScriptOnlyClass> scriptOnly;
};

TTFacadeState &ttFacadeState() {
    static TTFacadeState state;
    return state;
}

// Script property values live in dynamic properties under a prefix of their own, so that a
// script property never writes a declared property of the same name.
QByteArray ttStorageKey(const QString &storageName) {
    return "__tt_property_" + storageName.toUtf8();
}

std::optional<QMetaMethod> ttFindIn(const QMetaObject *meta, int firstIndex, const QString &keyword,
                                    int arity) {
    for (int i = meta->methodCount() - 1; i >= firstIndex; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() != QMetaMethod::Public) continue;
        if (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot) continue;
        if (method.parameterCount() != arity) continue;
        if (QLatin1String(method.name()) != keyword) continue;
        return method;
    }
    return std::nullopt;
}

QString ttKeyword(const QString &selector) {
    const qsizetype colon = selector.indexOf(QLatin1Char(':'));
    return colon < 0 ? selector : selector.left(colon);
}

QString ttLowerFirst(const QString &name) {
    return name.toLower();
}

} // namespace

void TTFacadeRegistry::registerFacade(const QMetaObject &meta, QObject *classObject) {
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    const QString name = QString::fromLatin1(meta.className());
    state.facades.insert(name, TTFacade{name, &meta, classObject});
}

void TTFacadeRegistry::registerClassObject(const QString &name, QObject *classObject) {
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    state.facades.insert(name, TTFacade{name, nullptr, classObject});
}

void TTFacadeRegistry::unregisterFacade(const QString &name) {
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    state.facades.remove(name);
}

std::optional<TTFacade> TTFacadeRegistry::facade(const QString &name) {
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    const auto it = state.facades.constFind(name);
    if (it == state.facades.cend()) return std::nullopt;
    return *it;
}

bool TTFacadeRegistry::isRegistered(const QString &name) {
    return facade(name).has_value();
}

QStringList TTFacadeRegistry::classChain(const QMetaObject *meta) {
    QStringList chain;
    for (const QMetaObject *m = meta; m && m != &QObject::staticMetaObject; m = m->superClass())
        chain.append(QString::fromLatin1(m->className()));
    return chain;
}

QStringList TTFacadeRegistry::classChain(const QString &name) {
    const auto entry = facade(name);
    if (entry && entry->instanceMeta) return classChain(entry->instanceMeta);
    return {name};
}

QString TTFacadeRegistry::superclassName(const QString &name) {
    const QStringList chain = classChain(name);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        if (isRegistered(chain[i])) return chain[i];
    }
    return {};
}

std::optional<QMetaMethod> TTFacadeRegistry::findInstanceMethod(const QMetaObject *meta,
                                                                const QString &selector) {
    const QString keyword = ttKeyword(selector);
    const int arity = int(selector.count(QLatin1Char(':')));
    for (const QMetaObject *m = meta; m && m != &QObject::staticMetaObject; m = m->superClass()) {
        if (!isRegistered(QString::fromLatin1(m->className()))) continue;
        const auto entry = facade(QString::fromLatin1(m->className()));
        if (!entry || entry->instanceMeta != m) continue;
        if (auto method = ttFindIn(m, m->methodOffset(), keyword, arity)) return method;
    }
    return std::nullopt;
}

std::optional<QMetaMethod> TTFacadeRegistry::findClassMethod(const QString &className,
                                                             const QString &selector) {
    const auto entry = facade(className);
    if (!entry || !entry->classObject) return std::nullopt;
    const QMetaObject *meta = entry->classObject->metaObject();
    return ttFindIn(meta, QObject::staticMetaObject.methodCount(), ttKeyword(selector),
                    int(selector.count(QLatin1Char(':'))));
}

void TTFacadeRegistry::addProtocols(const QString &className, const QStringList &protocols) {
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    QStringList &adopted = state.protocols[className];
    for (const QString &protocol : protocols) {
        const QString name = protocol.trimmed();
        if (!name.isEmpty() && !adopted.contains(name)) adopted.append(name);
    }
}

QStringList TTFacadeRegistry::protocols(const QString &className) {
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    return state.protocols.value(className);
}

void TTFacadeRegistry::addProperties(const QString &className, const QString &superclassName,
                                     const QStringList &names) {
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    if (!state.facades.contains(className) && !state.scriptOnly.contains(className))
        state.scriptOnly.insert(className, TTScriptOnlyClass{superclassName});
    QSet<QString> &declared = state.properties[className];
    for (const QString &name : names) {
        if (!name.isEmpty()) declared.insert(name);
    }
}

QString TTFacadeRegistry::propertyForGetter(const QMetaObject *meta, const QString &selector) {
    if (selector.isEmpty() || selector.contains(QLatin1Char(':'))) return {};
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    for (const QString &cls : classChain(meta)) {
        if (state.properties.value(cls).contains(selector)) return ttLowerFirst(selector);
    }
    return {};
}

QString TTFacadeRegistry::propertyForSetter(const QMetaObject *meta, const QString &selector) {
    // "setTitle:" writes the property "title" (declared as "title" or "Title").
    if (!selector.startsWith(QLatin1String("set")) || !selector.endsWith(QLatin1Char(':')) ||
        selector.count(QLatin1Char(':')) != 1 || selector.size() < 5)
        return {};
    const QString capitalised = selector.mid(3, selector.size() - 4);
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    for (const QString &cls : classChain(meta)) {
        for (const QString &name : state.properties.value(cls)) {
            if (name.isEmpty()) continue;
            const QString setterName = name.left(1).toUpper() + name.mid(1);
            if (setterName == capitalised) return ttLowerFirst(capitalised);
        }
    }
    return {};
}

bool TTFacadeRegistry::isScriptOnlyClass(const QString &className) {
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    return state.scriptOnly.contains(className);
}

QString TTFacadeRegistry::scriptOnlySuperclass(const QString &className) {
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    return state.scriptOnly.value(className).superclass;
}

QVariant TTFacadeRegistry::propertyValue(const QObject *object, const QString &storageName) {
    if (!object) return {};
    const QVariant stored = object->property(ttStorageKey(storageName).constData());
    if (stored.metaType() == QMetaType::fromType<QPointer<QObject>>()) {
        QObject *held = stored.value<QPointer<QObject>>().data();
        return held ? QVariant::fromValue(held) : QVariant();
    }
    return stored;
}

void TTFacadeRegistry::setPropertyValue(QObject *object, const QString &storageName, const QVariant &value) {
    if (!object) return;
    QVariant stored = value;
    // Objects are held weakly: a script property never keeps a deleted object's address.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        stored = QVariant::fromValue(QPointer<QObject>(value.value<QObject *>()));
    object->setProperty(ttStorageKey(storageName).constData(), stored);
}

void TTFacadeRegistry::resetScriptAdditions() {
    auto &state = ttFacadeState();
    std::lock_guard lock(state.mutex);
    state.protocols.clear();
    state.properties.clear();
    state.scriptOnly.clear();
}
