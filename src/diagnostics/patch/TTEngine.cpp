#include "diagnostics/patch/TTEngine.h"

#include "diagnostics/patch/TTBuiltins.h"
#include "diagnostics/patch/TTContext.h"
#include "diagnostics/patch/TTHookRegistry.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QThread>

#include <atomic>
#include <mutex>

namespace {

const QString kTTBundleName = QStringLiteral("QXPatch_Trelix");
const QString kTTMainScriptName = QStringLiteral("Trelix.js");

std::unique_ptr<TTEngine> &ttSharedEngine() {
    static std::unique_ptr<TTEngine> engine;
    return engine;
}

std::atomic<qint64> g_ttScriptLimitMs{3000};
std::atomic<QThread *> g_ttEngineThread{nullptr};

struct TTEngineSettings {
    std::mutex mutex;
    QStringList locations;
    TTEngine::ConsoleWriter writer;
};

TTEngineSettings &ttEngineSettings() {
    static TTEngineSettings settings;
    return settings;
}

QStringList ttBundleFolders() {
    auto &settings = ttEngineSettings();
    {
        std::lock_guard lock(settings.mutex);
        if (!settings.locations.isEmpty()) return settings.locations;
    }
    const QString folder = QStringLiteral("%1.bundle").arg(kTTBundleName);
    QStringList folders{QStringLiteral(":/") + folder};
    if (QCoreApplication::instance())
        folders.append(QDir(QCoreApplication::applicationDirPath()).filePath(folder));
    return folders;
}

} // namespace

TTEngine::TTEngine() = default;

TTEngine::~TTEngine() {
    clearContext();
}

TTEngine *TTEngine::initSDK() {
    static std::once_flag builtins;
    std::call_once(builtins, [] { registerPatchBuiltinFacades(); });
    auto &engine = ttSharedEngine();
    if (!engine) {
        engine.reset(new TTEngine());
        // The context goes before the application does, never in the static destructors.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { TTEngine::deInitSDK(); });
    }
    engine->loadTTJSKit();
    return engine.get();
}

void TTEngine::deInitSDK() {
    if (auto &engine = ttSharedEngine()) engine->clearContext();
}

TTEngine *TTEngine::shareInstance() {
    return ttSharedEngine().get();
}

bool TTEngine::evaluateScript(const QString &script, const QString &sourceName, QString *error) {
    const auto refuse = [&](const QString &reason) {
        if (error) *error = reason;
        return false;
    };
    if (script.isEmpty()) {
        const QString line = QStringLiteral("[%1:%2][error] 执行脚本为空,请检查")
                                 .arg(QFileInfo(QString::fromLatin1(__FILE__)).fileName())
                                 .arg(__LINE__);
        console(true, line);
        return refuse(line);
    }
    if (!m_context) return refuse(QStringLiteral("The script engine has no context; nothing was evaluated."));
    if (QThread::currentThread() != m_context->engine().thread())
        return refuse(QStringLiteral("Scripts are evaluated on the script engine's thread only."));
    QString exceptionText;
    m_context->evaluate(formatterJS(script), sourceName, &exceptionText);
    if (!exceptionText.isEmpty()) {
        reportException(exceptionText);
        return refuse(exceptionText);
    }
    return true;
}

void TTEngine::clearContext() {
    TTMethodCleaner::clean();
    if (m_context) g_ttEngineThread.store(nullptr);
    m_context.reset();
}

bool TTEngine::isEngineThread() {
    QThread *thread = g_ttEngineThread.load();
    return thread && thread == QThread::currentThread();
}

void TTEngine::loadTTJSKit() {
    if (m_context) return;
    m_context = std::make_unique<TTContext>();
    m_context->configJSBrigeActions();
    projectConfig(TTConfigModel::defaultConfig());
    g_ttEngineThread.store(QThread::currentThread());
    if (!runMainJS()) {
        // Without the main script no replacement could be answered: keep no context, so that
        // every later evaluation is refused instead of half working.
        g_ttEngineThread.store(nullptr);
        m_context.reset();
    }
}

bool TTEngine::runMainJS() {
    for (const QString &folder : ttBundleFolders()) {
        QFile file(QDir(folder).filePath(kTTMainScriptName));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        QString exceptionText;
        m_context->evaluate(text, kTTMainScriptName, &exceptionText);
        if (!exceptionText.isEmpty()) reportException(exceptionText);
        return true;
    }
    console(true, QStringLiteral("unable to find bundle named %1").arg(kTTBundleName));
    return false;
}

void TTEngine::setExceptionHandler(std::function<void(const QString &)> handler) {
    m_exceptionHandler = std::move(handler);
}

void TTEngine::reportException(const QString &exceptionText) {
    if (m_exceptionHandler) {
        m_exceptionHandler(exceptionText);
        return;
    }
    console(true, QStringLiteral("JS Exception: %1").arg(exceptionText));
}

void TTEngine::setScriptTimeLimit(std::chrono::milliseconds limit) {
    g_ttScriptLimitMs.store(limit.count());
}

std::chrono::milliseconds TTEngine::scriptTimeLimit() {
    return std::chrono::milliseconds(g_ttScriptLimitMs.load());
}

void TTEngine::setMainScriptLocations(const QStringList &bundleFolders) {
    auto &settings = ttEngineSettings();
    std::lock_guard lock(settings.mutex);
    settings.locations = bundleFolders;
}

void TTEngine::setConsoleWriter(ConsoleWriter writer) {
    auto &settings = ttEngineSettings();
    std::lock_guard lock(settings.mutex);
    settings.writer = std::move(writer);
}

void TTEngine::console(bool isError, const QString &line) {
    ConsoleWriter writer;
    {
        auto &settings = ttEngineSettings();
        std::lock_guard lock(settings.mutex);
        writer = settings.writer;
    }
    if (writer) {
        writer(isError, line);
    } else if (isError) {
        qx::log::error("%1", line);
    } else {
        qx::log::info("%1", line);
    }
}
