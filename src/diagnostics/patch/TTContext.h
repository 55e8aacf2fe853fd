// One script context: a QJSEngine with the bridge actions as global functions, the watchdog
// that interrupts runaway scripts, and the native globals other code adds (the hot-fix
// manager's "QXLog", "weak" and the like). Lives and is used on the thread that made it.
#pragma once

#include <QJSValue>
#include <QJSValueList>
#include <QString>

#include <functional>
#include <memory>

class QJSEngine;
class QObject;
class TTBridge;
class TTWatchdog;

class TTContext {
public:
    TTContext();
    ~TTContext();
    TTContext(const TTContext &) = delete;
    TTContext &operator=(const TTContext &) = delete;

    QJSEngine &engine() { return *m_engine; }
    TTBridge &bridge() { return *m_bridge; }

    // Registers the bridge actions ("MessageQueue_oc_sendMsg" and the rest) as globals.
    void configJSBrigeActions();

    // A native global function: called with the script's arguments; its result goes back to
    // the script. It may raise a script error with throwError().
    using NativeFunction = std::function<QJSValue(TTContext &context, const QJSValueList &arguments)>;
    void registerGlobal(const QString &name, NativeFunction function);

    // Evaluates under the watchdog. The result, or the error value when the script threw or
    // was interrupted (then `exceptionText` holds its text).
    QJSValue evaluate(const QString &script, const QString &sourceName, QString *exceptionText);
    // Calls a script function under the watchdog; an exception is reported to the engine's
    // exception handler and gives undefined.
    QJSValue call(QJSValue function, const QJSValueList &arguments, const QJSValue &thisObject = {});
    // Calls the global `name` (undefined when it is not a function).
    QJSValue callGlobal(const QString &name, const QJSValueList &arguments);

    // The global "jsBlock".
    QJSValue getBlockFunc();
    // Calls "jsBlock" with the key followed by the arguments.
    QJSValue execFuncParamsBlockWithBlockKey(const QJSValue &key, const QJSValueList &arguments);

    // Raises a script error in the running bridge action: an Error with `message`, named
    // `name` when given (e.g. "TrelixInvocationException").
    void throwError(const QString &message, const QString &name = {});

    // Interrupts whatever script runs now (any thread); the interruption ends with the entry.
    void interrupt();

    // Expires when the context goes: callables made for native code check it before calling.
    std::weak_ptr<void> aliveToken() const { return m_alive; }
    // The object that script-side holders (block holders, boxes) are parented to, so that they
    // go with the context.
    QObject *holderParent();

private:
    friend class TTBridge;
    QJSValue callNative(const QString &name, const QJSValueList &arguments);

    std::unique_ptr<QJSEngine> m_engine;
    std::unique_ptr<TTBridge> m_bridge;
    std::unique_ptr<TTWatchdog> m_watchdog;
    struct Natives;
    std::unique_ptr<Natives> m_natives;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    int m_depth = 0;
};
