// Method replacement by hook points. A patchable method declares a hook point once
// (declareHookPoint) and routes every call through TTHook::call, which runs the original
// unless a script has replaced the method:
//
//     QString QXPatchDemo::greeting() const {
//         return TTHook::call<QString>(this, "greeting", [this] { return defaultGreeting(); });
//     }
//
// The method must also be a Q_INVOKABLE of a registered facade so that scripts can call it.
// Replacements are kept in insertion order under the key "%@-%@%@" (class, selector, "+" for
// class methods, "-" for instance methods). A replaced method's call reaches the main
// script's "js_msgSend" on the engine's thread; on any other thread, after teardown, or while
// a script asks for the original (a super call, or the selector with "qt" in front), the
// original runs.
#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <type_traits>

// One replaced method.
struct TTMethodList_Node {
    QString clsName;
    QString methodName; // native selector name
    bool isClass = false;
    QString key; // "%@-%@%@"

    static TTMethodList_Node createNodeCls(const QString &clsName, const QString &methodName, bool isClass);
};

class TTHookRegistry {
public:
    // Declares that `className` routes `selectorName` (instance or class method) through
    // TTHook::call, so that scripts may replace it there and in its subclasses.
    static void declareHookPoint(const QString &className, const QString &selectorName, bool isClass);
    static bool hasHookPoint(const QString &className, const QString &selectorName, bool isClass);

    // Replaces a method: nothing when it is replaced already; otherwise an error text when the
    // selector is blacklisted ("Selector %@ is blacklisted."), the class is no registered
    // facade ("Invalid parameter not satisfying: klass") or neither it nor an ancestor has a
    // hook point for the selector ("Invalid parameter not satisfying: selector").
    static QString replaceMethod(const QString &className, const QString &selectorName, bool isClass);

    // The replaced methods, in the order they were replaced.
    static QList<TTMethodList_Node> replaceMethodMap();
    static bool isBlacklisted(const QString &selectorName);
    // Empties the map: every hook point runs its original again.
    static void clean();

    static bool hasReplacements() { return s_replacements.load(std::memory_order_acquire) > 0; }

    // The class name under which a call on a receiver of `receiverChain` (nearest class first)
    // is handed to the script: the nearest class with a replacement of this selector and kind.
    static QString replacementClassFor(const QStringList &receiverChain, const QString &selectorName,
                                       bool isClass);

    // Makes the next hook call of `selectorName` on `receiver` (this thread) run its original;
    // the returned guard ends it when the call did not come.
    class OriginalScope {
    public:
        OriginalScope(const void *receiver, const QString &selectorName);
        ~OriginalScope();
        OriginalScope(const OriginalScope &) = delete;
        OriginalScope &operator=(const OriginalScope &) = delete;

    private:
        const void *m_previousReceiver;
        QString m_previousSelector;
    };

    // Runs a replaced method's script function: false when the call should run its original.
    // `receiver` is null for class methods (then `classMeta` names the class).
    static bool dispatch(QObject *receiver, const QMetaObject *classMeta, const QString &selectorName,
                         const QVariantList &arguments, const QList<QMetaType> &argumentTypes,
                         QMetaType returnType, QVariant *result);

    // Told after every change of the replaced methods (on the thread that made it), for views
    // that show what a hook point answers.
    static void addChangeObserver(std::function<void()> observer);

private:
    static std::atomic<int> s_replacements;
};

// Restores replaced methods (the teardown of the engine).
class TTMethodCleaner {
public:
    static void clean() {
        cleanClass(QString());
        TTHookRegistry::clean();
    }
    // Every recorded method answers natively again; the argument is not used.
    static void cleanClass(const QString &) {}
};

namespace TTHook {

// The call of an instance method's hook point.
template <typename R, typename F, typename... A>
R call(const QObject *receiver, const char *selectorName, F &&original, const A &...arguments) {
    if (!TTHookRegistry::hasReplacements()) return original();
    QVariant result;
    if (!TTHookRegistry::dispatch(const_cast<QObject *>(receiver), nullptr, QString::fromLatin1(selectorName),
                                  QVariantList{QVariant::fromValue(arguments)...},
                                  QList<QMetaType>{QMetaType::fromType<A>()...}, QMetaType::fromType<R>(),
                                  &result))
        return original();
    if constexpr (!std::is_void_v<R>) return result.template value<R>();
}

// The call of a class method's hook point.
template <typename R, typename F, typename... A>
R callClass(const QMetaObject &classMeta, const char *selectorName, F &&original, const A &...arguments) {
    if (!TTHookRegistry::hasReplacements()) return original();
    QVariant result;
    if (!TTHookRegistry::dispatch(nullptr, &classMeta, QString::fromLatin1(selectorName),
                                  QVariantList{QVariant::fromValue(arguments)...},
                                  QList<QMetaType>{QMetaType::fromType<A>()...}, QMetaType::fromType<R>(),
                                  &result))
        return original();
    if constexpr (!std::is_void_v<R>) return result.template value<R>();
}

} // namespace TTHook
