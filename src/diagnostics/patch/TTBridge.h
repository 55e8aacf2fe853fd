// The native side of the bridge actions. The context makes thin script globals with the
// actions' names ("MessageQueue_oc_sendMsg", ...) that call these methods; the bridge object
// itself stays out of the script's reach.
#pragma once

#include <QJSValue>
#include <QObject>

class TTContext;

class TTBridge : public QObject {
    Q_OBJECT
public:
    explicit TTBridge(TTContext &context);

    // "Utils_Log" (level, value).
    Q_INVOKABLE void log(const QJSValue &level, const QJSValue &value);
    // "MessageQueue_oc_define" (class definition text) -> {"self", "super"}.
    Q_INVOKABLE QJSValue define(const QJSValue &text);
    // "MessageQueue_oc_sendMsg" (target, super flag, ignored flag, method name, arguments).
    Q_INVOKABLE QJSValue sendMsg(const QJSValue &target, const QJSValue &isSuper, const QJSValue &ignored,
                                 const QJSValue &methodName, const QJSValue &arguments);
    // "MessageQueue_oc_block" (block holder, arguments, signature text).
    Q_INVOKABLE QJSValue callBlock(const QJSValue &holder, const QJSValue &arguments,
                                   const QJSValue &signature);
    // "MessageQueue_oc_replaceMethod" / "MessageQueue_oc_replaceDynamicMethod".
    Q_INVOKABLE void replaceMethod(const QJSValue &className, const QJSValue &ignoredText,
                                   const QJSValue &methodName, const QJSValue &isInstance,
                                   const QJSValue &ignoredList, const QJSValue &signature);
    // "MessageQueue_oc_addPropertys" (class name, superclass name, property descriptions).
    Q_INVOKABLE void addPropertys(const QJSValue &className, const QJSValue &superclassName,
                                  const QJSValue &descriptions);
    // "ProjectConfig_IS_USE_NATIVE_DATA".
    Q_INVOKABLE bool isUseNativeData() const;
    // A native global registered with TTContext::registerGlobal.
    Q_INVOKABLE QJSValue callNative(const QString &name, const QJSValue &arguments);

private:
    TTContext &m_context;
};
