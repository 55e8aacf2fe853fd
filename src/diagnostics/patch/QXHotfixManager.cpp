#include "diagnostics/patch/QXHotfixManager.h"

#include "core/persistence/QXFileManager.h"
#include "core/utilities/QXXApp.h"
#include "diagnostics/updates/QXSparkleManger.h"
#include "net/services/QXPlayAnalyticsEngine.h"
#include "platform/dispatch.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

std::shared_ptr<QXHotfixManager> QXHotfixManager::shared() {
    static const std::shared_ptr<QXHotfixManager> manager = create({});
    return manager;
}

std::shared_ptr<QXHotfixManager> QXHotfixManager::create(Options options) {
    return std::shared_ptr<QXHotfixManager>(new QXHotfixManager(std::move(options)));
}

QXPatch &QXHotfixManager::patch() const {
    return m_options.patch ? *m_options.patch : QXPatch::shared();
}

void QXHotfixManager::setup() {
    patch().setDelegate(weak_from_this());
    patch().start(configuration());
}

const QXPatchConfiguration &QXHotfixManager::configuration() {
    if (!m_configuration) {
        const qx::Settings &settings = qx::Settings::shared();
        QXPatchConfiguration c;
        c.appVersion = QXXApp::appVersion();
        c.target = 0;
        // The secrets are handed to the patch layer only; they are never logged.
        c.unzipPassword = settings.string(QXPatchConfiguration::unzipPasswordSetting());
        c.scriptDecryptKey = settings.string(QXPatchConfiguration::scriptDecryptKeySetting());
        c.scriptPublicKey = settings.string(QXPatchConfiguration::scriptPublicKeySetting()).trimmed();
        c.queryTimeInterval = 3600;
        c.runMode = 2;
        c.isScriptEncrypted = true;
        c.cacheFilePath = QXFileManager::hotfixDirectoryPath();
        c.logEnabled = true;
        c.customLogBlock = [](const QString &line) { qx::log::info("------->Patch Log: %1", line); };
        m_configuration = std::move(c);
    }
    return *m_configuration;
}

void QXHotfixManager::queryServerPatchInfos(QueryCompletion completion) {
    Answer answer = [hotFix = m_options.hotFix, completion](const qx::Value &value,
                                                           const std::optional<qx::Error> &error) {
        const QXPatchUpgradeModelPtr record = error ? nullptr : QXPatchUpgradeModel::modelWithKeyValues(value);
        const QXSettingUpgradeModelPtr hotCheck = error ? nullptr : QXSettingUpgradeModel::hotFixModelFromKeyValues(value);
        if (hotFix)
            hotFix(hotCheck);
        else
            QXSparkleManger::shared().hotFixWithModel(hotCheck);
        if (completion) completion(record, error);
    };
    if (m_options.query) {
        m_options.query(std::move(answer));
        return;
    }
    QXPlayAnalyticsEngine::queryAppHotfixInfo()->execute(std::move(answer));
}

std::optional<QString> QXHotfixManager::debugLocalPatchScript() {
    QStringList candidates = {QStringLiteral(":/_QL_TestScript.js")};
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("_QL_TestScript.js"));
    for (const QString &path : candidates) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
    }
    return std::nullopt;
}

qx::Signal<qx::Unit> QXHotfixManager::finishedSignal(qx::Clock::Duration wait) {
    QXPatch &layer = patch();
    if (layer.finished()) return qx::Signal<qx::Unit>::just(qx::Unit{});
    QPointer<QXPatch> watched(&layer);
    const auto finished = qx::Signal<qx::Unit>::create([watched](const qx::Observer<qx::Unit> &observer) {
        if (!watched) return;
        const QMetaObject::Connection connection =
            QObject::connect(watched.data(), &QXPatch::finishedChanged, [observer](bool done) {
                if (!done) return;
                observer.sendNext(qx::Unit{});
                observer.sendCompleted();
            });
        observer.onDispose([connection] { QObject::disconnect(connection); });
        if (watched->finished()) {
            observer.sendNext(qx::Unit{});
            observer.sendCompleted();
        }
    });
    const auto timeout = qx::Signal<qx::Unit>::create([wait](const qx::Observer<qx::Unit> &observer) {
        qx::CancelToken token = qx::dispatch::runOnMainAfter(wait, [observer] {
            observer.sendNext(qx::Unit{});
            observer.sendCompleted();
        });
        observer.onDispose([token]() mutable { token.cancel(); });
    });
    return qx::Signal<qx::Unit>::merge({finished, timeout}).take(1);
}
