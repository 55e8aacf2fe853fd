#include "diagnostics/patch/TTContext.h"

#include "diagnostics/patch/TTBridge.h"
#include "diagnostics/patch/TTEngine.h"

#include <QHash>
#include <QJSEngine>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Interrupts a script that runs past its time limit. One waiting thread per context, started on
// the first entry into the script.
class TTWatchdog {
public:
    explicit TTWatchdog(QJSEngine &engine)
        : m_engine(engine) {}

    ~TTWatchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    void arm(std::chrono::milliseconds limit) {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
        m_deadline = std::chrono::steady_clock::now() + limit;
        m_armed = true;
        m_fired = false;
        m_wake.notify_all();
    }

    // Ends the watch; true when the script was interrupted. The engine accepts scripts again.
    bool disarm() {
        std::lock_guard lock(m_mutex);
        m_armed = false;
        const bool fired = m_fired;
        m_fired = false;
        if (fired) m_engine.setInterrupted(false);
        return fired;
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            if (!m_armed) {
                m_wake.wait(lock);
                continue;
            }
            if (m_wake.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed && !m_stop &&
                std::chrono::steady_clock::now() >= m_deadline) {
                m_engine.setInterrupted(true);
                m_fired = true;
                m_armed = false;
            }
        }
    }

    QJSEngine &m_engine;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_fired = false;
    bool m_stop = false;
};

struct TTContext::Natives {
    QHash<QString, NativeFunction> functions;
    QJSValue factory; // name -> script function calling the bridge
};

namespace {

// Script globals with the bridge actions' names. The bridge object is only captured here, never
// left in the global object.
const char *const kTTBridgeBootstrap = R"JS(
(function (bridge, global) {
    global.Utils_Log = function (level, value) { bridge.log(level, value); };
    global.MessageQueue_oc_define = function (text) { return bridge.define(text); };
    global.MessageQueue_oc_sendMsg = function (target, isSuper, flag, name, args) {
        return bridge.sendMsg(target, isSuper, flag, name, args);
    };
    global.MessageQueue_oc_block = function (holder, args, signature) {
        return bridge.callBlock(holder, args, signature);
    };
    global.MessageQueue_oc_replaceMethod = function (cls, text, name, isInstance, list) {
        bridge.replaceMethod(cls, text, name, isInstance, list, undefined);
    };
    global.MessageQueue_oc_replaceDynamicMethod = function (cls, text, name, isInstance, list, signature) {
        bridge.replaceMethod(cls, text, name, isInstance, list, signature);
    };
    global.MessageQueue_oc_addPropertys = function (cls, superName, list) {
        bridge.addPropertys(cls, superName, list);
    };
    global.MessageQueue_oc_setBlock = function (value) {};
    global.APP_IsDebug = function () { return false; };
    global.ProjectConfig_IS_USE_NATIVE_DATA = function () { return bridge.isUseNativeData(); };
    return function (name) {
        return function () { return bridge.callNative(name, Array.prototype.slice.call(arguments)); };
    };
})
)JS";

// Counts the entries into the script; the outermost one runs under the watchdog.
class TTEntryGuard {
public:
    TTEntryGuard(int &depth, TTWatchdog &watchdog)
        : m_depth(depth)
        , m_watchdog(watchdog) {
        if (m_depth++ == 0) m_watchdog.arm(TTEngine::scriptTimeLimit());
    }
    ~TTEntryGuard() { finish(); }
    // True when the watchdog interrupted the outermost entry.
    bool finish() {
        if (m_done) return m_fired;
        m_done = true;
        if (--m_depth == 0) m_fired = m_watchdog.disarm();
        return m_fired;
    }

private:
    int &m_depth;
    TTWatchdog &m_watchdog;
    bool m_done = false;
    bool m_fired = false;
};

QString ttExceptionText(const QJSValue &error) {
    return error.toString();
}

} // namespace

TTContext::TTContext()
    : m_engine(std::make_unique<QJSEngine>())
    , m_bridge(std::make_unique<TTBridge>(*this))
    , m_natives(std::make_unique<Natives>()) {
    m_watchdog = std::make_unique<TTWatchdog>(*m_engine);
    QJSEngine::setObjectOwnership(m_bridge.get(), QJSEngine::CppOwnership);
}

TTContext::~TTContext() {
    m_alive.reset();
    m_watchdog.reset();
    m_natives.reset();
    m_engine.reset();
    m_bridge.reset();
}

void TTContext::configJSBrigeActions() {
    const QJSValue bootstrap =
        m_engine->evaluate(QString::fromUtf8(kTTBridgeBootstrap), QStringLiteral("TTBridge.js"));
    m_natives->factory = bootstrap.call({m_engine->newQObject(m_bridge.get()), m_engine->globalObject()});
}

void TTContext::registerGlobal(const QString &name, NativeFunction function) {
    m_natives->functions.insert(name, std::move(function));
    if (m_natives->factory.isCallable())
        m_engine->globalObject().setProperty(name, m_natives->factory.call({QJSValue(name)}));
}

QJSValue TTContext::callNative(const QString &name, const QJSValueList &arguments) {
    const auto it = m_natives->functions.constFind(name);
    if (it == m_natives->functions.cend() || !*it) return {};
    return (*it)(*this, arguments);
}

QJSValue TTContext::evaluate(const QString &script, const QString &sourceName, QString *exceptionText) {
    TTEntryGuard entry(m_depth, *m_watchdog);
    QJSValue result = m_engine->evaluate(script, sourceName);
    const bool interrupted = entry.finish();
    if (interrupted || result.isError() || m_engine->hasError()) {
        const QJSValue error = m_engine->hasError() ? m_engine->catchError() : result;
        const QString text = interrupted ? QStringLiteral("Interrupted: the script ran longer than %1 ms")
                                               .arg(TTEngine::scriptTimeLimit().count())
                                         : ttExceptionText(error);
        if (exceptionText) *exceptionText = text;
        return error.isError() ? error : m_engine->newErrorObject(QJSValue::GenericError, text);
    }
    return result;
}

QJSValue TTContext::call(QJSValue function, const QJSValueList &arguments, const QJSValue &thisObject) {
    if (!function.isCallable()) return {};
    TTEntryGuard entry(m_depth, *m_watchdog);
    QJSValue result = thisObject.isUndefined() ? function.call(arguments)
                                               : function.callWithInstance(thisObject, arguments);
    const bool interrupted = entry.finish();
    if (interrupted || result.isError() || m_engine->hasError()) {
        const QJSValue error = m_engine->hasError() ? m_engine->catchError() : result;
        const QString text = interrupted ? QStringLiteral("Interrupted: the script ran longer than %1 ms")
                                               .arg(TTEngine::scriptTimeLimit().count())
                                         : ttExceptionText(error);
        if (m_depth > 0) {
            // Inside an outer entry the error travels on to it as a script exception.
            m_engine->throwError(error.isError() ? error
                                                 : m_engine->newErrorObject(QJSValue::GenericError, text));
            return {};
        }
        if (TTEngine *engine = TTEngine::shareInstance())
            engine->reportException(text);
        else
            TTEngine::console(true, QStringLiteral("JS Exception: %1").arg(text));
        return {};
    }
    return result;
}

QJSValue TTContext::callGlobal(const QString &name, const QJSValueList &arguments) {
    return call(m_engine->globalObject().property(name), arguments);
}

QJSValue TTContext::getBlockFunc() {
    return m_engine->globalObject().property(QStringLiteral("jsBlock"));
}

QJSValue TTContext::execFuncParamsBlockWithBlockKey(const QJSValue &key, const QJSValueList &arguments) {
    QJSValueList all{key};
    all.append(arguments);
    return call(getBlockFunc(), all);
}

void TTContext::throwError(const QString &message, const QString &name) {
    QJSValue error = m_engine->newErrorObject(QJSValue::GenericError, message);
    if (!name.isEmpty()) error.setProperty(QStringLiteral("name"), name);
    m_engine->throwError(error);
}

void TTContext::interrupt() {
    m_engine->setInterrupted(true);
}

QObject *TTContext::holderParent() {
    return m_bridge.get();
}
