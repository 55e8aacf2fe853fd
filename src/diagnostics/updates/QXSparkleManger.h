// The silent update path: our own updater.
//
// The hot check hands the manager an upgrade record that points to a full installer; the
// manager writes the record as an appcast into the cache and points its updater's feed at
// it. The updater reads the feed (the cached appcast, else the shipped default one, which
// offers nothing), and when the feed offers a build newer than the running one it downloads
// the package and its detached signature through the transport and verifies the signature
// (QXPackageVerifier) before the update counts as prepared. QXSparkleUpdateItem follows the
// download and preparation of that one update. Installing hands the verified package to the
// installer hook; without one the caller restarts by itself.
//
// Everything runs on the main thread.
#pragma once

#include "core/utilities/QXHook.h"
#include "diagnostics/updates/QXAppcast.h"
#include "diagnostics/updates/QXSettingUpgradeModel.h"
#include "platform/executor.h"
#include "platform/signal.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QXSparkleManger;

class QXSparkleUpdateItem {
public:
    static std::shared_ptr<QXSparkleUpdateItem> itemWithModel(const QXSettingUpgradeModelPtr &model);

    const QXSettingUpgradeModelPtr &updateModel() const { return m_updateModel; }
    bool isLoadFinish() const { return m_isLoadFinish; }
    bool hasFailed() const { return m_hasFailed; }
    double progress() const { return m_progress; }
    quint64 totalLength() const { return m_totalLength; }
    quint64 recievedLength() const { return m_recievedLength; }

    void finishLoadWithState(bool state);
    // Finished unless the record offers an upgrade and the prepared item is another build.
    void finishWithAppCastItemIfNeeded(const QXAppcastItem &item);
    void updateTotalLength(quint64 length);
    void updateDownloadLengthWithRecieveLength(quint64 length);
    void updateExtractProgress(double progress);
    void markAsFailed();

    // Told after each change of isLoadFinish or progress (the hot-update window watches them).
    std::function<void()> changed;

private:
    void notify() const {
        if (changed) changed();
    }
    QXSettingUpgradeModelPtr m_updateModel;
    bool m_isLoadFinish = false;
    bool m_hasFailed = false;
    double m_progress = 0;
    quint64 m_totalLength = 0;
    quint64 m_recievedLength = 0;
};
using QXSparkleUpdateItemPtr = std::shared_ptr<QXSparkleUpdateItem>;

class QXSparkleDelegate {
public:
    virtual ~QXSparkleDelegate() = default;
    // May the updater go on with an update now (false while the installer download is open).
    virtual bool canCheckNowForManger(QXSparkleManger &manager) = 0;
    // The item's update is prepared.
    virtual void manger(QXSparkleManger &manager, const QXSparkleUpdateItemPtr &item) = 0;
};

// Fetches one file through the transport: the expected size, then received chunks, then the end.
class QXUpdatePackageFetcher {
public:
    using Started = std::function<void(quint64 expectedLength)>;
    using Received = std::function<void(quint64 chunkLength)>;
    using Done = std::function<void(const std::optional<QString> &error)>;
    virtual ~QXUpdatePackageFetcher() = default;
    virtual void fetch(const QString &url, const QString &destination, Started started, Received received,
                       Done done) = 0;
    virtual void cancel() = 0;
};

class QXSparkleManger {
public:
    struct Options {
        std::shared_ptr<QXUpdatePackageFetcher> fetcher; // null: the transport
        QString cacheXMLPath;                            // empty: QXFileManager::cacheUpdateXMLPath()
        QString packageFolder;                           // empty: a private folder in the caches
        QString defaultXMLPath;                          // empty: the shipped default appcast
        bool startUpdater = true;                        // set-up starts the scheduled checks
    };

    static QXSparkleManger &shared();
    explicit QXSparkleManger(Options options);
    ~QXSparkleManger();
    QXSparkleManger(const QXSparkleManger &) = delete;
    QXSparkleManger &operator=(const QXSparkleManger &) = delete;

    void setDelegate(std::weak_ptr<QXSparkleDelegate> delegate) { m_delegate = std::move(delegate); }
    const QXSparkleUpdateItemPtr &updateItem() const { return m_updateItem; }
    bool hasInitialCheck() const { return m_hasInitialCheck; }

    void setup();
    // A hot-check answer (a record or none): the first goes to startInitialHotFixWithModel,
    // every later one to startNormalHotFixWithModel.
    void hotFixWithModel(const QXSettingUpgradeModelPtr &model);
    void startInitialHotFixWithModel(const QXSettingUpgradeModelPtr &model);
    void startNormalHotFixWithModel(const QXSettingUpgradeModelPtr &model);
    void ensureUpdateCheckWillRun();
    void clearReadyUpdateIfNeeded();
    // Installs the prepared update through the installer hook; false (or nothing) otherwise.
    void tryUpdateAndRelauchWithResponse(const std::function<void(bool)> &response);
    // The item of the first hot-check answer, then completion.
    qx::Signal<QXSparkleUpdateItemPtr> initialUpdateItemSignal();
    void updateLocalXMLWithUpdateItem(const QXSparkleUpdateItemPtr &item);
    void clearCacheXMLUpdate();
    QString defaultXML() const;
    QString cacheXMLPath() const;
    // The feed the updater reads: the cached appcast when it exists, else the default one.
    QString feedURLStringForUpdater() const;

    // Whether an update has been downloaded, verified and prepared.
    bool hasPreparedUpdate() const { return !m_preparedPackage.isEmpty(); }
    QString preparedPackagePath() const { return m_preparedPackage; }

    // ---- the updater --------------------------------------------------------------------
    bool canCheckForUpdates() const { return m_started && !m_sessionInProgress; }
    bool sessionInProgress() const { return m_sessionInProgress; }
    // A check now; the schedule (every 3,600 s) restarts.
    void resetUpdateCycle();
    // Drops a download in progress or a prepared update.
    void cancelInstallerInProgress();

    // Where the detached signature of a package is served: its path with ".sig" added (the
    // query, if any, kept).
    static QString signatureURLOfPackage(const QString &packageURL);

    // The error chain of an abort, at most 10 levels.
    static QString errorChainDescription(const qx::Error &error);

    // Installs a verified package (its path); answers whether the install and relaunch began.
    static QXHook<bool(const QString &)> &installPreparedPackageHook();

    static constexpr qint64 kUpdateCheckIntervalSeconds = 3600;

private:
    void runCheck();
    void endSession();
    void failDownload(const QXAppcastItem &item, const QString &reason);
    void prepared(const QXAppcastItem &item, const QString &package);
    bool matches(const QXAppcastItem &item) const;
    void scheduleNextCheck();
    void removePackageFiles();

    Options m_options;
    std::weak_ptr<QXSparkleDelegate> m_delegate;
    QXSparkleUpdateItemPtr m_updateItem;
    bool m_hasInitialCheck = false;
    qx::ReplaySubject<QXSparkleUpdateItemPtr> m_initialUpdateItemSubject;

    bool m_started = false;
    bool m_sessionInProgress = false;
    bool m_checkPending = false;
    quint64 m_session = 0; // ends callbacks of a cancelled session
    QString m_downloadingPackage;
    QString m_preparedPackage;
    QString m_preparedVersion;
    qx::CancelToken m_nextCheck;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
