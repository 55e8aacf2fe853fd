#include "diagnostics/patch/TTHookRegistry.h"

#include "diagnostics/patch/TTContext.h"
#include "diagnostics/patch/TTEngine.h"
#include "diagnostics/patch/TTFacadeRegistry.h"
#include "diagnostics/patch/TTJSObject.h"
#include "diagnostics/patch/TTTypeEncoding.h"

#include <QHash>
#include <QJSEngine>
#include <QSet>
#include <QThread>

#include <mutex>
#include <vector>

namespace {

struct TTHookState {
    // One permit: replacements and teardown from any thread are serialised.
    std::mutex mutex;
    QSet<QString> hookPoints;
    QList<TTMethodList_Node> nodes; // insertion order
    QHash<QString, qsizetype> indexByKey;
    std::vector<std::function<void()>> observers;
};

TTHookState &ttHookState() {
    static TTHookState state;
    return state;
}

QString ttNodeKey(const QString &clsName, const QString &methodName, bool isClass) {
    return QStringLiteral("%1-%2%3").arg(clsName, methodName,
                                         isClass ? QStringLiteral("+") : QStringLiteral("-"));
}

thread_local const void *tl_originalReceiver = nullptr;
thread_local QString tl_originalSelector;

void ttNotifyHookObservers() {
    std::vector<std::function<void()>> observers;
    {
        auto &state = ttHookState();
        std::lock_guard lock(state.mutex);
        observers = state.observers;
    }
    for (const auto &observer : observers) {
        if (observer) observer();
    }
}

} // namespace

std::atomic<int> TTHookRegistry::s_replacements{0};

TTMethodList_Node TTMethodList_Node::createNodeCls(const QString &clsName, const QString &methodName,
                                                   bool isClass) {
    return TTMethodList_Node{clsName, methodName, isClass, ttNodeKey(clsName, methodName, isClass)};
}

void TTHookRegistry::declareHookPoint(const QString &className, const QString &selectorName, bool isClass) {
    auto &state = ttHookState();
    std::lock_guard lock(state.mutex);
    state.hookPoints.insert(ttNodeKey(className, selectorName, isClass));
}

bool TTHookRegistry::hasHookPoint(const QString &className, const QString &selectorName, bool isClass) {
    auto &state = ttHookState();
    std::lock_guard lock(state.mutex);
    return state.hookPoints.contains(ttNodeKey(className, selectorName, isClass));
}

bool TTHookRegistry::isBlacklisted(const QString &selectorName) {
    static const QSet<QString> blacklist{QStringLiteral("retain"), QStringLiteral("release"),
                                         QStringLiteral("autorelease"), QStringLiteral("forwardInvocation:")};
    return blacklist.contains(selectorName);
}

QString TTHookRegistry::replaceMethod(const QString &className, const QString &selectorName, bool isClass) {
    const QStringList chain = TTFacadeRegistry::classChain(className);
    const bool known = TTFacadeRegistry::isRegistered(className);
    {
        auto &state = ttHookState();
        std::lock_guard lock(state.mutex);
        const QString key = ttNodeKey(className, selectorName, isClass);
        if (state.indexByKey.contains(key)) return {};
        if (isBlacklisted(selectorName))
            return QStringLiteral("Selector %1 is blacklisted.").arg(selectorName);
        if (!known)
            return QStringLiteral("Invalid parameter not satisfying: %1").arg(QStringLiteral("klass"));
        bool hooked = false;
        for (const QString &cls : chain)
            hooked = hooked || state.hookPoints.contains(ttNodeKey(cls, selectorName, isClass));
        if (selectorName.isEmpty() || !hooked)
            return QStringLiteral("Invalid parameter not satisfying: %1").arg(QStringLiteral("selector"));
        state.indexByKey.insert(key, state.nodes.size());
        state.nodes.append(TTMethodList_Node::createNodeCls(className, selectorName, isClass));
        s_replacements.store(int(state.nodes.size()), std::memory_order_release);
    }
    ttNotifyHookObservers();
    return {};
}

QList<TTMethodList_Node> TTHookRegistry::replaceMethodMap() {
    auto &state = ttHookState();
    std::lock_guard lock(state.mutex);
    return state.nodes;
}

void TTHookRegistry::clean() {
    {
        auto &state = ttHookState();
        std::lock_guard lock(state.mutex);
        if (state.nodes.isEmpty()) return;
        state.nodes.clear();
        state.indexByKey.clear();
        s_replacements.store(0, std::memory_order_release);
    }
    ttNotifyHookObservers();
}

QString TTHookRegistry::replacementClassFor(const QStringList &receiverChain, const QString &selectorName,
                                            bool isClass) {
    auto &state = ttHookState();
    std::lock_guard lock(state.mutex);
    // The nearest class of the receiver with a replacement of this very selector and kind.
    for (const QString &cls : receiverChain) {
        if (state.indexByKey.contains(ttNodeKey(cls, selectorName, isClass))) return cls;
    }
    return {};
}

void TTHookRegistry::addChangeObserver(std::function<void()> observer) {
    auto &state = ttHookState();
    std::lock_guard lock(state.mutex);
    state.observers.push_back(std::move(observer));
}

TTHookRegistry::OriginalScope::OriginalScope(const void *receiver, const QString &selectorName)
    : m_previousReceiver(tl_originalReceiver)
    , m_previousSelector(tl_originalSelector) {
    tl_originalReceiver = receiver;
    tl_originalSelector = selectorName;
}

TTHookRegistry::OriginalScope::~OriginalScope() {
    tl_originalReceiver = m_previousReceiver;
    tl_originalSelector = m_previousSelector;
}

bool TTHookRegistry::dispatch(QObject *receiver, const QMetaObject *classMeta, const QString &selectorName,
                              const QVariantList &arguments, const QList<QMetaType> &argumentTypes,
                              QMetaType returnType, QVariant *result) {
    const void *identity =
        receiver ? static_cast<const void *>(receiver) : static_cast<const void *>(classMeta);
    if (tl_originalReceiver && tl_originalReceiver == identity && tl_originalSelector == selectorName) {
        // A script asked for the original: this call only.
        tl_originalReceiver = nullptr;
        tl_originalSelector.clear();
        return false;
    }
    const bool isClass = receiver == nullptr;
    if (isClass && !classMeta) return false;
    const QStringList chain = isClass ? TTFacadeRegistry::classChain(classMeta)
                                      : TTFacadeRegistry::classChain(receiver->metaObject());
    const QString className = replacementClassFor(chain, selectorName, isClass);
    if (className.isEmpty()) return false;

    // Off the engine's thread (or without a context) the original runs.
    if (!TTEngine::isEngineThread()) return false;
    TTEngine *engine = TTEngine::shareInstance();
    TTContext *context = engine ? engine->context() : nullptr;
    if (!context) return false;

    const QJSValue msgSend = context->engine().globalObject().property(QStringLiteral("js_msgSend"));
    const bool returnsValue = returnType.isValid() && returnType.id() != QMetaType::Void;
    if (!msgSend.isCallable()) {
        // No main script: the call does nothing and answers zero.
        if (result && returnsValue) *result = QVariant(returnType);
        return true;
    }
    QJSEngine &js = context->engine();
    const QJSValue self = isClass ? TTJSObject::classBox(js, className)
                                  : TTJSObject::boxNative(js, QVariant::fromValue(receiver), {}, true);
    QJSValueList values{self, QJSValue(className),
                        QJSValue(TTHookUtils::scriptNameFromSelectorName(selectorName)), QJSValue(!isClass)};
    QString error;
    if (arguments.isEmpty()) {
        // Without parameters of its own the call hands over its receiver.
        values.append(self);
    } else {
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString type = TTTypeEncoding::encodingForMetaType(argumentTypes.value(i));
            QJSValue value = TTJSObject::wrapValue(*context, arguments[i], type, false, &error);
            if (!error.isEmpty()) {
                TTEngine::console(true, error);
                error.clear();
                value = QJSValue(QJSValue::NullValue);
            }
            values.append(value);
        }
    }
    const QJSValue answer = context->call(msgSend, values);
    if (result && returnsValue) {
        const QString type = TTTypeEncoding::encodingForMetaType(returnType);
        *result = TTJSObject::unwrapValue(*context, answer, type, returnType, &error);
        if (!error.isEmpty()) TTEngine::console(true, error);
        if (!result->isValid() || result->metaType() != returnType) {
            QVariant fitted = *result;
            *result = fitted.convert(returnType) ? fitted : QVariant(returnType);
        }
    }
    return true;
}
