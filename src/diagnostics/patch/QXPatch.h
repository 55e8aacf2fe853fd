// The hot-fix manager: keeps the running program patched with signed scripts from the
// upgrade service.
//
// In a server mode it asks its delegate on a timer for the current hot-fix record, downloads
// the package the record names (through the transport) into the hot-fix folder, unpacks it
// with the package password, checks the package's manifest and each listed script against
// their detached signatures, and has the script engine evaluate the scripts the manifest lists
// for the running version, in order. In local debug mode it evaluates one script from its
// delegate instead.
//
// What a package may do is bounded here:
// - nothing of a package runs unless its manifest and the script itself verify against the
//   configured public key; without a key every script is refused;
// - a manifest that fails its check discards the whole package;
// - archive entries, the server's file name, the address's base name and the manifest's script
//   names never lead outside the hot-fix folder;
// - the package password and the script key come from the settings and are never logged;
//   a script key of other than 16 bytes counts as missing;
// - scripts are evaluated on the engine's thread (main) only, and a package name is evaluated
//   once per process.
//
// Lives on the main thread; the download and the unpacking run elsewhere and come back.
#pragma once

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/executor.h"
#include "platform/value.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace qx {
class RepeatingTimer;
class UserDefaults;
} // namespace qx

struct QXPatchConfiguration {
    QString appVersion;
    quint64 target = 0;
    QString unzipPassword;
    QString scriptDecryptKey;
    bool isScriptEncrypted = true;
    qint64 queryTimeInterval = 3600;
    quint64 runMode = 2; // 0 local debug, 1 server with debug records accepted, 2 server
    QString cacheFilePath; // empty: the documents folder + "Patch/"
    bool logEnabled = true;
    std::function<void(const QString &)> customLogBlock;
    QString scriptPublicKey; // PEM; empty: every script is refused

    // The settings that carry the secrets and the key.
    static const QString &unzipPasswordSetting();    // "hotfix.unzipPassword"
    static const QString &scriptDecryptKeySetting(); // "hotfix.scriptDecryptKey"
    static const QString &scriptPublicKeySetting();  // "hotfix.scriptPublicKey"
};

class QXPatchUpgradeModel {
public:
    QString changelog;
    QString downloadUrl;

    // Not empty and not ending with "zip": a full application package, not handled here.
    bool isFullPackagePatch() const;
    // By field name from an answer; null when the answer is no object.
    static std::shared_ptr<QXPatchUpgradeModel> modelWithKeyValues(const qx::Value &keyValues);
};
using QXPatchUpgradeModelPtr = std::shared_ptr<QXPatchUpgradeModel>;

class QXPatchProtocol {
public:
    using QueryCompletion = std::function<void(const QXPatchUpgradeModelPtr &, const std::optional<qx::Error> &)>;
    virtual ~QXPatchProtocol() = default;
    // Asks the upgrade service; calls the completion once, on any thread.
    virtual void queryServerPatchInfos(QueryCompletion completion) = 0;
    // Optional: whether the delegate answers debugLocalPatchScript().
    virtual bool respondsToDebugLocalPatchScript() const { return false; }
    virtual std::optional<QString> debugLocalPatchScript() { return std::nullopt; }
};

class QXPatch : public QObject {
    Q_OBJECT
public:
    // Fetches `url` into `folder`; the completion (any thread) brings the file's path or an error.
    using DownloadDone = std::function<void(const QString &path, const std::optional<QString> &error)>;
    using Downloader = std::function<void(const QString &url, const QString &folder, DownloadDone done)>;
    // Evaluates one script; false with the exception text when it failed.
    using Evaluator = std::function<bool(const QString &script, const QString &name, QString *exception)>;

    struct Options {
        Downloader downloader;              // empty: the transport
        Evaluator evaluator;                // empty: the script engine (set up by start())
        qx::UserDefaults *defaults = nullptr; // empty: the standard user defaults
        qx::Clock *clock = nullptr;         // empty: the current clock
        qx::Executor *unpackQueue = nullptr; // empty: the default-priority global queue
    };

    static QXPatch &shared();
    QXPatch();
    explicit QXPatch(Options options, QObject *parent = nullptr);
    ~QXPatch() override;

    static const QString &downloadZipFileNameKey(); // "com.iquarn.qxpatch.download.zip.filename"

    void setDelegate(std::weak_ptr<QXPatchProtocol> delegate) { m_delegate = std::move(delegate); }
    const QXPatchConfiguration &configuration() const { return m_configuration; }
    const QXPatchUpgradeModelPtr &upgradeModel() const { return m_upgradeModel; }
    bool isStarted() const { return m_started; }
    // Set at the end of every query cycle and never reset; finishedChanged() tells the change.
    bool finished() const { return m_finished.load(); }

    void start(const QXPatchConfiguration &configuration);

    // The steps, callable one by one (main thread).
    void queryHotfixInfo();
    void handleHotfixInfo();
    void downloadLatestPatch();
    void unzipPatchFile(const QString &path);
    void applyLatestPatch();
    void applyPatchFile(const QString &path);
    void evaluateScript(const QString &script, const QString &name = {});
    void removeAllLocalPatch();
    void revocationAppliedPatch();
    void enterLocaDebugMode();

    QString hotfixDirectoryPath() const;
    QString lastDownloadPatchFileName() const;
    void saveDownloadPatchFileName(const QString &name);
    void removeSavedPatchFileName();
    // The script key when it is exactly 16 bytes; empty otherwise.
    QString scriptAESkey() const;
    std::optional<qx::ValueMap> readManifestWith(const QString &path);
    std::optional<QString> readLocalDebugHotfixScript();
    static std::optional<qx::ValueMap> dictionaryWithJsonString(const QString &text);
    static std::optional<QString> decryptScript(const QString &base64Text, const QString &key);
    static std::optional<QByteArray> decryptData(const QByteArray &data, const QString &key);
    // The last path component of an address without its extension.
    static QString fileName(const QString &url);
    // The name the downloaded package is stored under: the server's suggestion reduced to a
    // safe base name, else the address's base name + ".zip", else "patch.zip".
    static QString packageFileName(const QString &suggested, const QString &url);

    // Package names evaluated in this process (lower case).
    const QSet<QString> &appliedPackageNames() const { return m_appliedNames; }

    // Every line goes through the routing (the log block or the console).
    void log(const QString &line) const;

signals:
    void finishedChanged(bool finished);
    // A script of a package was evaluated (its path) — for tests and diagnostics.
    void scriptApplied(const QString &path);

private:
    void initSDK();
    void setFinished();
    bool evaluate(const QString &script, const QString &name);
    bool runScript(const QString &script, const QString &name);
    std::optional<qx::ValueMap> parseManifest(const QByteArray &bytes, const QString &path) const;
    qx::UserDefaults &defaults() const;

    Options m_options;
    QXPatchConfiguration m_configuration;
    std::weak_ptr<QXPatchProtocol> m_delegate;
    QXPatchUpgradeModelPtr m_upgradeModel;
    std::unique_ptr<qx::RepeatingTimer> m_timer;
    std::atomic<bool> m_finished{false};
    bool m_started = false;
    bool m_downloading = false;
    bool m_handlerInstalled = false;
    QSet<QString> m_appliedNames;
    QString m_applyingName;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
