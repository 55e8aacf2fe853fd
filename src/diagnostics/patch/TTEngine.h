// The patch script engine: one script context on the main thread that patch scripts run in.
//
// Scripts reach native code only through registered facades (TTFacadeRegistry) and replace
// only methods that declare a hook point (TTHookRegistry). The main script "Trelix.js"
// (":/QXPatch_Trelix.bundle/Trelix.js", else "QXPatch_Trelix.bundle/Trelix.js" beside the
// executable) defines the script-side library:
//
//     defineClass("QXPatchDemo", {               // instance methods to replace
//         greeting: function () { return "patched " + self.qtgreeting(); }
//     }, {});                                   // class methods to replace
//     sendMsg("QXPatchDemo", "shared").greeting();   // or: cls("QXPatchDemo").shared()
//
// Every entry into the script (evaluation, a replaced method's call, a block's call) runs
// under a watchdog that interrupts the script once it has run longer than scriptTimeLimit().
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class TTContext;

// The engine's settings.
struct TTConfigModel {
    bool isUserNativeData = false;
    bool isOpenLog = true;

    static TTConfigModel defaultConfig() { return {}; }
};

class TTEngine {
public:
    // Creates the shared engine on the first call and loads the context (the main script is
    // evaluated once per context). Main thread. Returns the shared engine.
    static TTEngine *initSDK();
    // Tears the context down: every replaced method answers natively again, the context goes.
    static void deInitSDK();
    // The shared engine, or null before the first initSDK().
    static TTEngine *shareInstance();

    // Evaluates `script` in the context, named `sourceName` in error messages. False (with the
    // reason in `error` when given) for an empty script, a missing context, a call off the
    // engine's thread, or a script that ended with an exception or was interrupted; the
    // exception is also handed to the exception handler ("JS Exception: %@" by default).
    bool evaluateScript(const QString &script, const QString &sourceName = {}, QString *error = nullptr);
    // The text unchanged.
    QString formatterJS(const QString &script) const { return script; }

    // Restores every replaced method and drops the context; a later loadTTJSKit() makes a
    // fresh one.
    void clearContext();
    // Same as clearContext().
    void cleanContext() { clearContext(); }
    // Makes the context when there is none: bridge actions, default settings, main script.
    // A missing main script is logged and leaves no context, so later evaluations are refused.
    void loadTTJSKit();

    // The context, or null when none is loaded.
    TTContext *context() const { return m_context.get(); }
    const TTConfigModel &config() const { return m_config; }
    void projectConfig(const TTConfigModel &config) { m_config = config; }

    // Called with the text of every uncaught script exception, in place of the default that
    // logs "JS Exception: %@". An empty function restores the default.
    void setExceptionHandler(std::function<void(const QString &exceptionText)> handler);

    // How long one entry into the script may run before the watchdog interrupts it
    // (default 3 s). Process-wide; tests shorten it.
    static void setScriptTimeLimit(std::chrono::milliseconds limit);
    static std::chrono::milliseconds scriptTimeLimit();

    // Where the main script is looked for; empty (the default): the resource, then beside
    // the executable. Tests point it at a folder of their own, or at one that does not exist.
    static void setMainScriptLocations(const QStringList &bundleFolders);

    // Console lines of the engine ("Utils_Log", refusals, exceptions). Default: the logging
    // core (error lines as errors, the rest as info). Tests capture them.
    using ConsoleWriter = std::function<void(bool isError, const QString &line)>;
    static void setConsoleWriter(ConsoleWriter writer);
    static void console(bool isError, const QString &line);

    // True on the thread the loaded context lives on (false while no context is loaded). Safe
    // from any thread: only that thread ever makes or drops the context.
    static bool isEngineThread();

    // Hands an exception text to the handler (or logs "JS Exception: %@").
    void reportException(const QString &exceptionText);

    ~TTEngine();

private:
    TTEngine();
    bool runMainJS();

    std::unique_ptr<TTContext> m_context;
    TTConfigModel m_config = TTConfigModel::defaultConfig();
    std::function<void(const QString &)> m_exceptionHandler;
};
