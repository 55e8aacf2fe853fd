#include "diagnostics/patch/QXPatch.h"

#include "core/persistence/QXFileManager.h"
#include "diagnostics/patch/QXPatchArchive.h"
#include "diagnostics/patch/QXPatchBox.h"
#include "diagnostics/patch/QXPatchCrypto.h"
#include "diagnostics/patch/TTContext.h"
#include "diagnostics/patch/TTEngine.h"
#include "diagnostics/patch/TTJSObject.h"
#include "net/services/QXPlayAnalyticsEngine.h"
#include "platform/dispatch.h"
#include "platform/json.h"
#include "platform/repeating_timer.h"
#include "platform/user_defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cstdio>

namespace {

QString patchJsonText(const qx::ValueMap &map) {
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// Downloads through the request engines, and so through the transport, into the hot-fix
// folder under the server's file name reduced to a safe base name.
void patchTransportDownload(const QString &url, const QString &folder, QXPatch::DownloadDone done) {
    const QString fallbackName = QXPatch::fileName(url) + QStringLiteral(".zip");
    auto engine = QXUpgradePackageEngine::downloadWithURLString(url, QDir(folder).filePath(fallbackName));
    engine->setDestinationBlock([folder, url](const QString &, const QXURLResponsePtr &response) {
        return QDir(folder).filePath(QXPatch::packageFileName(response ? response->suggestedFilename() : QString(), url));
    });
    engine->innerExecute(
        [done](const qx::Value &answer, const std::optional<qx::Error> &error) {
            if (error)
                done({}, error->message.isEmpty() ? QStringLiteral("download failed") : error->message);
            else
                done(answer.toString(), std::nullopt);
        },
        0);
}

} // namespace

// ---- configuration and record ------------------------------------------------------------------

const QString &QXPatchConfiguration::unzipPasswordSetting() {
    static const QString key = QStringLiteral("hotfix.unzipPassword");
    return key;
}

const QString &QXPatchConfiguration::scriptDecryptKeySetting() {
    static const QString key = QStringLiteral("hotfix.scriptDecryptKey");
    return key;
}

const QString &QXPatchConfiguration::scriptPublicKeySetting() {
    static const QString key = QStringLiteral("hotfix.scriptPublicKey");
    return key;
}

bool QXPatchUpgradeModel::isFullPackagePatch() const {
    return !downloadUrl.isEmpty() && !downloadUrl.endsWith(QLatin1String("zip"));
}

QXPatchUpgradeModelPtr QXPatchUpgradeModel::modelWithKeyValues(const qx::Value &keyValues) {
    if (keyValues.typeId() != QMetaType::QVariantMap) return nullptr;
    const qx::ValueMap map = keyValues.toMap();
    auto model = std::make_shared<QXPatchUpgradeModel>();
    model->changelog = map.value(QStringLiteral("changelog")).toString();
    model->downloadUrl = map.value(QStringLiteral("downloadUrl")).toString();
    return model;
}

// ---- the manager --------------------------------------------------------------------------------

QXPatch &QXPatch::shared() {
    static QXPatch *patch = new QXPatch();
    return *patch;
}

QXPatch::QXPatch() : QXPatch(Options{}) {}

QXPatch::QXPatch(Options options, QObject *parent) : QObject(parent), m_options(std::move(options)) {}

QXPatch::~QXPatch() {
    *m_alive = false;
    // The shared engine outlives this manager: its exception handler goes back to the default.
    if (m_handlerInstalled)
        if (TTEngine *engine = TTEngine::shareInstance()) engine->setExceptionHandler({});
}

const QString &QXPatch::downloadZipFileNameKey() {
    static const QString key = QStringLiteral("com.iquarn.qxpatch.download.zip.filename");
    return key;
}

qx::UserDefaults &QXPatch::defaults() const {
    return m_options.defaults ? *m_options.defaults : qx::UserDefaults::standard();
}

void QXPatch::log(const QString &line) const {
    if (!m_configuration.logEnabled) return;
    if (m_configuration.customLogBlock) {
        m_configuration.customLogBlock(line);
        return;
    }
    std::fprintf(stdout, "----> QXPatch Log: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void QXPatch::setFinished() {
    if (m_finished.exchange(true)) return;
    emit finishedChanged(true);
}

void QXPatch::start(const QXPatchConfiguration &configuration) {
    if (configuration.appVersion.isEmpty() || configuration.unzipPassword.isEmpty()) return;
    m_configuration = configuration;
    if (m_configuration.cacheFilePath.isEmpty())
        m_configuration.cacheFilePath = QDir(QXFileManager::documentPath()).filePath(QStringLiteral("Patch"));
    initSDK();
    m_started = true;
    if (m_configuration.runMode != 0) {
        const auto interval = std::chrono::seconds(std::max<qint64>(1, m_configuration.queryTimeInterval));
        std::weak_ptr<bool> alive = m_alive;
        m_timer = std::make_unique<qx::RepeatingTimer>(
            interval, qx::mainExecutor(),
            [this, alive] {
                if (alive.lock()) queryHotfixInfo();
            },
            m_options.clock ? *m_options.clock : qx::Clock::current());
        m_timer->start();
        m_timer->fireAfter(qx::Clock::Duration::zero());
    } else {
        enterLocaDebugMode();
    }
}

void QXPatch::initSDK() {
    if (m_options.evaluator) return; // an injected evaluator needs no engine
    TTEngine *engine = TTEngine::initSDK();
    if (!engine) return;
    std::weak_ptr<bool> alive = m_alive;
    engine->setExceptionHandler([this, alive](const QString &text) {
        if (alive.lock()) log(QStringLiteral("JS Exception: %1").arg(text));
    });
    m_handlerInstalled = true;
    TTContext *context = engine->context();
    if (!context) return;
    context->registerGlobal(QStringLiteral("QXLog"), [this, alive](TTContext &, const QJSValueList &arguments) {
        if (alive.lock())
            log(QStringLiteral("JS Log: %1").arg(arguments.isEmpty() ? QString() : arguments.first().toString()));
        return QJSValue();
    });
    const auto targetIs = [this, alive](quint64 target) {
        return [this, alive, target](TTContext &, const QJSValueList &) {
            return QJSValue(alive.lock() && m_configuration.target == target);
        };
    };
    context->registerGlobal(QStringLiteral("isTargetQT"), targetIs(0));
    context->registerGlobal(QStringLiteral("isTargetQTL"), targetIs(2));
    context->registerGlobal(QStringLiteral("isTargetPX"), targetIs(1));
    // Boxes: "weak" holds an object without keeping it alive, "strong" takes it out again.
    context->registerGlobal(QStringLiteral("weak"), [](TTContext &ctx, const QJSValueList &arguments) {
        const QJSValue value = TTJSObject::unwrap(arguments.value(0));
        QXPatchBox *box = QXPatchBox::weakBox(TTJSObject::objectOf(value), ctx.holderParent());
        const QString className = TTJSObject::isNullMarker(value) ? QStringLiteral("QXPatchBox")
                                                                  : TTJSObject::classNameOf(value);
        return TTJSObject::boxNative(ctx.engine(), QVariant::fromValue<QObject *>(box), className, true);
    });
    context->registerGlobal(QStringLiteral("strong"), [](TTContext &ctx, const QJSValueList &arguments) {
        const QJSValue value = TTJSObject::unwrap(arguments.value(0));
        if (TTJSObject::isNullMarker(value)) return QJSValue(QJSValue::NullValue);
        if (auto *box = qobject_cast<QXPatchBox *>(TTJSObject::objectOf(value))) {
            QObject *object = box->unbox();
            return TTJSObject::boxNative(ctx.engine(), QVariant::fromValue(object),
                                         QString::fromLatin1(object->metaObject()->className()), true);
        }
        return TTJSObject::createJSObject(ctx.engine(), value, TTJSObject::classNameOf(value), true);
    });
    context->registerGlobal(QStringLiteral("NSStringFromClass"), [](TTContext &, const QJSValueList &arguments) {
        return QJSValue(TTJSObject::classNameOf(TTJSObject::unwrap(arguments.value(0))));
    });
}

bool QXPatch::evaluate(const QString &script, const QString &name) {
    QString exception;
    bool ok = false;
    if (m_options.evaluator) {
        ok = m_options.evaluator(script, name, &exception);
    } else {
        TTEngine *engine = TTEngine::shareInstance();
        // After a revocation the context is gone: make it again with the globals.
        if (!engine || !engine->context()) {
            initSDK();
            engine = TTEngine::shareInstance();
        }
        ok = engine && engine->evaluateScript(script, name, &exception);
        if (!engine) exception = QStringLiteral("no script engine");
    }
    if (!ok && !exception.isEmpty()) log(QStringLiteral("JS evaluate exception: %1").arg(exception));
    return ok;
}

// ---- the query cycle --------------------------------------------------------------------------

void QXPatch::queryHotfixInfo() {
    const auto delegate = m_delegate.lock();
    if (!delegate) return;
    if (m_downloading) {
        // A second download would empty the folder the first one is unpacking into.
        log(QStringLiteral("Download in progress, query skipped."));
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    delegate->queryServerPatchInfos(
        [this, alive](const QXPatchUpgradeModelPtr &model, const std::optional<qx::Error> &error) {
            qx::dispatch::runOnMain([this, alive, model, error] {
                if (!alive.lock()) return;
                if (error) {
                    log(QStringLiteral("Query hotfix info failed: %1").arg(error->message));
                    setFinished();
                    return;
                }
                m_upgradeModel = model;
                handleHotfixInfo();
            });
        });
}

void QXPatch::handleHotfixInfo() {
    const QXPatchUpgradeModelPtr model = m_upgradeModel;
    if (!model || model->isFullPackagePatch()) {
        log(QStringLiteral("UpgradeModel is nil."));
        setFinished();
        return;
    }
    const auto changelog = dictionaryWithJsonString(model->changelog);
    const qx::Value enableDebug = changelog ? changelog->value(QStringLiteral("enableDebug")) : qx::Value();
    if (enableDebug.typeId() == QMetaType::Bool && enableDebug.toBool() && m_configuration.runMode != 1) {
        log(QStringLiteral("Server enable debug mode, but local debug switch is disable."));
        setFinished();
        return;
    }
    const QString name = fileName(model->downloadUrl);
    if (model->downloadUrl.isEmpty() || name.isEmpty()) {
        log(QStringLiteral("File name in download url is empty! Will not apply local patch(Url empty means don't "
                           "need patch)."));
        removeAllLocalPatch();
        setFinished();
        return;
    }
    if (!QXFileManager::isSafeFileName(name)) {
        log(QStringLiteral("File name in download url is unsafe, patch refused: %1").arg(model->downloadUrl));
        setFinished();
        return;
    }
    if (name.toLower() == lastDownloadPatchFileName().toLower()) {
        if (m_appliedNames.contains(name.toLower())) {
            log(QStringLiteral("Patch already applied in this run: %1").arg(name));
        } else {
            log(QStringLiteral("Patch already download, will apply local patch."));
            applyLatestPatch();
        }
        setFinished();
        return;
    }
    removeAllLocalPatch();
    downloadLatestPatch();
}

void QXPatch::downloadLatestPatch() {
    const QString url = m_upgradeModel ? m_upgradeModel->downloadUrl : QString();
    if (url.isEmpty()) {
        setFinished();
        return;
    }
    log(QStringLiteral("Will download server patch file, url: %1").arg(url));
    const QString folder = hotfixDirectoryPath();
    QDir().mkpath(folder);
    m_downloading = true;
    std::weak_ptr<bool> alive = m_alive;
    const Downloader downloader = m_options.downloader ? m_options.downloader : Downloader(&patchTransportDownload);
    downloader(url, folder, [this, alive](const QString &path, const std::optional<QString> &error) {
        qx::dispatch::runOnMain([this, alive, path, error] {
            if (!alive.lock()) return;
            if (error || path.isEmpty()) {
                m_downloading = false;
                log(QStringLiteral("Download finished, error: %1").arg(error.value_or(QStringLiteral("no file"))));
                setFinished();
                return;
            }
            log(QStringLiteral("Download finished, filePath: %1").arg(QUrl::fromLocalFile(path).toString()));
            unzipPatchFile(path);
        });
    });
}

void QXPatch::unzipPatchFile(const QString &path) {
    const QString folder = hotfixDirectoryPath();
    const QString password = m_configuration.unzipPassword;
    const QString name = m_upgradeModel ? fileName(m_upgradeModel->downloadUrl) : QString();
    m_downloading = true;
    std::weak_ptr<bool> alive = m_alive;
    qx::Executor &queue = m_options.unpackQueue ? *m_options.unpackQueue : qx::ConcurrentQueue::global();
    queue.post([this, alive, path, folder, password, name] {
        QString error;
        const bool ok = QXPatchArchive::unzip(path, folder, password, &error);
        // Scripts run on the engine's thread only.
        qx::dispatch::postToMain([this, alive, path, folder, name, ok, error] {
            if (!alive.lock()) return;
            m_downloading = false;
            if (ok && QXFileManager::isSafeFileName(name)) {
                QFile::remove(path);
                saveDownloadPatchFileName(name);
                log(QStringLiteral("Unzip finished, will apply latest patch: %1").arg(path));
                applyLatestPatch();
            } else {
                // Nothing of a refused package stays, so the next query fetches it afresh.
                QFile::remove(path);
                log(QStringLiteral("Unzip patch file:%1 , to path: %2, occur error: %3.")
                        .arg(path, folder, ok ? QStringLiteral("unsafe package name") : error));
            }
            setFinished();
        });
    });
}

// ---- applying -----------------------------------------------------------------------------------

void QXPatch::applyLatestPatch() {
    if (!qx::dispatch::isMainThread()) {
        std::weak_ptr<bool> alive = m_alive;
        qx::dispatch::postToMain([this, alive] {
            if (alive.lock()) applyLatestPatch();
        });
        return;
    }
    const QString name = lastDownloadPatchFileName();
    const QString package = QDir(hotfixDirectoryPath()).filePath(name);
    if (m_configuration.appVersion.isEmpty()) {
        log(QStringLiteral("当前App版本号为空，请检查 configuration 中 appVersion 字段配置!"));
        return;
    }
    const QString manifestPath = QDir(package).filePath(QStringLiteral("manifest.json"));
    if (!QXFileManager::isSafeFileName(name)) {
        log(QStringLiteral("Manifest 文件读取失败，%1").arg(manifestPath));
        return;
    }
    // The manifest names what runs: it must carry the upgrade service's signature too, or an
    // old signed script could be listed again. A manifest that fails discards the package.
    QFile manifestFile(manifestPath);
    const QByteArray manifestBytes = manifestFile.open(QIODevice::ReadOnly) ? manifestFile.readAll() : QByteArray();
    if (!manifestBytes.isEmpty()) {
        QFile signatureFile(QXPatchCrypto::signaturePathOf(manifestPath));
        const QByteArray signature = signatureFile.open(QIODevice::ReadOnly) ? signatureFile.readAll() : QByteArray();
        QString reason;
        if (!QXPatchCrypto::verify(manifestBytes, signature, m_configuration.scriptPublicKey, &reason)) {
            log(QStringLiteral("Manifest signature check failed, package discarded: %1, reason: %2")
                    .arg(manifestPath, reason));
            removeAllLocalPatch();
            return;
        }
    }
    const std::optional<qx::ValueMap> manifest = parseManifest(manifestBytes, manifestPath);
    if (!manifest) {
        log(QStringLiteral("Manifest 文件读取失败，%1").arg(manifestPath));
        return;
    }
    // Once per process and package name, whatever the scripts do.
    m_appliedNames.insert(name.toLower());
    const qx::Value entry = manifest->value(m_configuration.appVersion);
    const qx::ValueList scripts = entry.typeId() == QMetaType::QVariantList ? entry.toList() : qx::ValueList();
    if (scripts.isEmpty()) {
        log(QStringLiteral("Manifest文件中，当前版本未匹配到任何热修复脚本，curVersion: %1, manifest: %2")
                .arg(m_configuration.appVersion, patchJsonText(*manifest)));
        return;
    }
    const QString scriptsFolder = QDir(package).filePath(QStringLiteral("scripts"));
    for (const qx::Value &item : scripts) {
        const QString script = item.toString();
        if (!QXFileManager::isSafeRelativePath(script)) {
            log(QStringLiteral("热修复脚本名称不安全，已跳过: %1").arg(script));
            continue;
        }
        applyPatchFile(QDir(scriptsFolder).filePath(script));
    }
}

void QXPatch::applyPatchFile(const QString &path) {
    QFile file(path);
    QByteArray bytes;
    QString readError;
    if (!file.open(QIODevice::ReadOnly))
        readError = file.errorString();
    else
        bytes = file.readAll();
    if (bytes.isEmpty()) {
        log(QStringLiteral("热修复脚本应用时，读取错误，Path: %1, Error: %2")
                .arg(path, readError.isEmpty() ? QStringLiteral("empty file") : readError));
        return;
    }
    // The stored bytes are checked before anything is decrypted or run.
    QFile signatureFile(QXPatchCrypto::signaturePathOf(path));
    const QByteArray signature = signatureFile.open(QIODevice::ReadOnly) ? signatureFile.readAll() : QByteArray();
    QString reason;
    if (!QXPatchCrypto::verify(bytes, signature, m_configuration.scriptPublicKey, &reason)) {
        log(QStringLiteral("热修复脚本签名校验失败，Path: %1, Error: %2").arg(path, reason));
        return;
    }
    const bool ran = runScript(QString::fromUtf8(bytes), QFileInfo(path).fileName());
    log(QStringLiteral("热修复脚本应用完成，Path: %1").arg(path));
    if (ran) emit scriptApplied(path);
}

void QXPatch::evaluateScript(const QString &script, const QString &name) {
    if (!qx::dispatch::isMainThread()) {
        std::weak_ptr<bool> alive = m_alive;
        qx::dispatch::postToMain([this, alive, script, name] {
            if (alive.lock()) evaluateScript(script, name);
        });
        return;
    }
    runScript(script, name);
}

bool QXPatch::runScript(const QString &script, const QString &name) {
    if (script.isEmpty()) {
        log(QStringLiteral("脚本内容为空，无法执行!"));
        return false;
    }
    QString text = script;
    if (m_configuration.isScriptEncrypted) {
        const QString key = scriptAESkey();
        if (key.isEmpty()) {
            log(QStringLiteral("AES 密钥为空，无法解密!"));
            return false;
        }
        const auto plain = decryptScript(script, key);
        if (!plain || plain->isEmpty()) {
            log(QStringLiteral("脚本内容解密失败，无法执行, %1").arg(script));
            return false;
        }
        text = *plain;
    }
    return evaluate(text, name);
}

void QXPatch::enterLocaDebugMode() {
    evaluateScript(readLocalDebugHotfixScript().value_or(QString()), QStringLiteral("debugLocalPatchScript"));
}

std::optional<QString> QXPatch::readLocalDebugHotfixScript() {
    const auto delegate = m_delegate.lock();
    if (!delegate || !delegate->respondsToDebugLocalPatchScript()) {
        log(QStringLiteral("Enter debug mode, but delegate: '%1' not respond method: '%2'")
                .arg(delegate ? QStringLiteral("QXPatchProtocol") : QStringLiteral("(null)"),
                     QStringLiteral("debugLocalPatchScript")));
        return std::nullopt;
    }
    const auto text = delegate->debugLocalPatchScript();
    if (!text || text->isEmpty()) {
        log(QStringLiteral("Enter debug mode, but method: '%1' return value is nil.")
                .arg(QStringLiteral("debugLocalPatchScript")));
        return std::nullopt;
    }
    return text;
}

void QXPatch::removeAllLocalPatch() {
    const QString folder = hotfixDirectoryPath();
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        log(QStringLiteral("Remove all local patch failed!, error: %1").arg(QStringLiteral("cannot remove ") + folder));
    removeSavedPatchFileName();
}

void QXPatch::revocationAppliedPatch() {
    if (m_options.evaluator) return;
    TTEngine::deInitSDK();
}

// ---- helpers ------------------------------------------------------------------------------------

QString QXPatch::hotfixDirectoryPath() const {
    return m_configuration.cacheFilePath.isEmpty()
               ? QDir(QXFileManager::documentPath()).filePath(QStringLiteral("Patch"))
               : QDir::cleanPath(m_configuration.cacheFilePath);
}

QString QXPatch::lastDownloadPatchFileName() const {
    return defaults().string(downloadZipFileNameKey());
}

void QXPatch::saveDownloadPatchFileName(const QString &name) {
    defaults().setValue(downloadZipFileNameKey(), name);
    defaults().synchronize();
}

void QXPatch::removeSavedPatchFileName() {
    defaults().remove(downloadZipFileNameKey());
    defaults().synchronize();
}

QString QXPatch::scriptAESkey() const {
    return QXPatchCrypto::aesKeyBytes(m_configuration.scriptDecryptKey) ? m_configuration.scriptDecryptKey
                                                                        : QString();
}

std::optional<qx::ValueMap> QXPatch::readManifestWith(const QString &path) {
    QFile file(path);
    return parseManifest(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), path);
}

std::optional<qx::ValueMap> QXPatch::parseManifest(const QByteArray &bytes, const QString &path) const {
    if (bytes.isEmpty()) {
        log(QStringLiteral("Manifest 文件内容为空: %1").arg(path));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        log(QStringLiteral("Manifest 文件反序列化失败: result: %1, error: %2")
                .arg(QString::fromUtf8(bytes), parseError.errorString()));
        return std::nullopt;
    }
    if (!document.isObject()) {
        log(QStringLiteral("Manifest 文件反序列化后，非字典结构， result: %1").arg(QString::fromUtf8(bytes)));
        return std::nullopt;
    }
    return document.object().toVariantMap();
}

std::optional<qx::ValueMap> QXPatch::dictionaryWithJsonString(const QString &text) {
    if (text.isEmpty()) return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object().toVariantMap();
}

std::optional<QString> QXPatch::decryptScript(const QString &base64Text, const QString &key) {
    return QXPatchCrypto::decryptScript(base64Text, key);
}

std::optional<QByteArray> QXPatch::decryptData(const QByteArray &data, const QString &key) {
    return QXPatchCrypto::decryptData(data, key);
}

QString QXPatch::packageFileName(const QString &suggested, const QString &url) {
    QString name = QXFileManager::safeFileName(suggested);
    const QString base = fileName(url);
    if (name.isEmpty() && !base.isEmpty()) name = QXFileManager::safeFileName(base + QStringLiteral(".zip"));
    return name.isEmpty() ? QStringLiteral("patch.zip") : name;
}

QString QXPatch::fileName(const QString &url) {
    const QString last = QUrl(url).fileName(QUrl::FullyDecoded);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? last.left(dot) : last;
}
