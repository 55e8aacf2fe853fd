#include "diagnostics/updates/QXSparkleManger.h"

#include "core/persistence/QXFileManager.h"
#include "diagnostics/updates/QXPackageVerifier.h"
#include "diagnostics/updates/QXUpdaterManger.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/services/QXPlayAnalyticsEngine.h"
#include "platform/dispatch.h"
#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace {

// Downloads through the request engines (and so through the transport).
class QXTransportPackageFetcher final : public QXUpdatePackageFetcher {
public:
    void fetch(const QString &url, const QString &destination, Started started, Received received,
               Done done) override {
        auto engine = QXUpgradePackageEngine::downloadWithURLString(url, destination);
        auto state = std::make_shared<std::pair<qint64, bool>>(0, false);
        engine->setProgressBlock([state, started, received](qint64 now, qint64 total) {
            // Progress comes on the transport's thread; the manager lives on the main thread.
            qx::dispatch::postToMain([state, started, received, now, total] {
                if (!state->second && total > 0) {
                    state->second = true;
                    if (started) started(static_cast<quint64>(total));
                }
                if (now > state->first) {
                    const qint64 chunk = now - state->first;
                    state->first = now;
                    if (received) received(static_cast<quint64>(chunk));
                }
            });
        });
        m_task = engine->innerExecute(
            [done](const qx::Value &, const std::optional<qx::Error> &error) {
                // After the progress posted before it.
                qx::dispatch::postToMain([done, error] {
                    if (error)
                        done(error->message.isEmpty() ? QStringLiteral("download failed") : error->message);
                    else
                        done(std::nullopt);
                });
            },
            0);
    }
    void cancel() override {
        if (auto task = std::exchange(m_task, nullptr)) task->cancel();
    }

private:
    std::shared_ptr<QXURLSessionTask> m_task;
};

const QString &sparkleNoVersionText() {
    static const QString text = QStringLiteral("无有效版本号");
    return text;
}

QString sparkleBuildText(const QXSettingUpgradeModelPtr &model, const QString &fallback) {
    const QString build = model ? model->buildVersionStr() : QString();
    return build.isEmpty() ? fallback : build;
}

// The running application's build number, as the appcast writes versions.
QString sparkleRunningBuild() {
    QXSettingUpgradeModel running;
    running.version = QXSettingUpgradeModel::runningVersion();
    return running.buildVersionStr();
}

void sparkleAppendChainLevel(QString &text, qulonglong level, const qx::ValueMap &error) {
    text += QStringLiteral("Error Level %1:\n").arg(level);
    text += QStringLiteral("Domain: %1\n").arg(error.value(QStringLiteral("domain")).toString());
    text += QStringLiteral("Code: %1\n").arg(error.value(QStringLiteral("code")).toLongLong());
    const QString description = error.value(QStringLiteral("message")).toString();
    if (!description.isEmpty()) text += QStringLiteral("Description: %1\n").arg(description);
    const QString reason = error.value(QStringLiteral("failureReason")).toString();
    if (!reason.isEmpty()) text += QStringLiteral("FailureReason: %1\n").arg(reason);
    text += QLatin1Char('\n');
}

} // namespace

QString QXSparkleManger::signatureURLOfPackage(const QString &packageURL) {
    QUrl url(packageURL);
    if (!url.isValid()) return {};
    url.setPath(url.path() + QStringLiteral(".sig"));
    return url.toString(QUrl::FullyEncoded);
}

// ---- update item ----------------------------------------------------------------------------

QXSparkleUpdateItemPtr QXSparkleUpdateItem::itemWithModel(const QXSettingUpgradeModelPtr &model) {
    auto item = std::make_shared<QXSparkleUpdateItem>();
    item->m_updateModel = model;
    return item;
}

void QXSparkleUpdateItem::finishLoadWithState(bool state) {
    m_isLoadFinish = state;
    notify();
}

void QXSparkleUpdateItem::finishWithAppCastItemIfNeeded(const QXAppcastItem &item) {
    if (m_isLoadFinish) return;
    if (m_updateModel && m_updateModel->canUpgrade() && !m_updateModel->version.isEmpty() &&
        !item.versionString.isEmpty() && item.versionString != m_updateModel->buildVersionStr())
        return; // another update than the one this item waits for
    finishLoadWithState(true);
}

void QXSparkleUpdateItem::updateTotalLength(quint64 length) {
    m_totalLength = length;
}

void QXSparkleUpdateItem::updateDownloadLengthWithRecieveLength(quint64 length) {
    if (m_hasFailed) {
        m_progress = 0;
        notify();
        return;
    }
    m_recievedLength += length;
    m_progress =
        m_totalLength == 0 ? 0.0 : static_cast<double>(m_recievedLength) / static_cast<double>(m_totalLength);
    notify();
}

void QXSparkleUpdateItem::updateExtractProgress(double progress) {
    m_progress = progress;
    notify();
}

void QXSparkleUpdateItem::markAsFailed() {
    m_hasFailed = true;
    m_progress = 0;
    notify();
}

// ---- manager ----------------------------------------------------------------------------------

QXSparkleManger &QXSparkleManger::shared() {
    static QXSparkleManger *manager = [] {
        auto *created = new QXSparkleManger(Options{});
        created->setup();
        return created;
    }();
    return *manager;
}

QXSparkleManger::QXSparkleManger(Options options)
    : m_options(std::move(options)) {
    if (!m_options.fetcher) m_options.fetcher = std::make_shared<QXTransportPackageFetcher>();
}

QXSparkleManger::~QXSparkleManger() {
    *m_alive = false;
    m_nextCheck.cancel();
    m_options.fetcher->cancel();
}

QString QXSparkleManger::cacheXMLPath() const {
    return m_options.cacheXMLPath.isEmpty() ? QXFileManager::cacheUpdateXMLPath() : m_options.cacheXMLPath;
}

QString QXSparkleManger::defaultXML() const {
    return m_options.defaultXMLPath.isEmpty() ? QStringLiteral(":/config/default.xml")
                                              : m_options.defaultXMLPath;
}

void QXSparkleManger::setup() {
    if (!QXUpdaterManger::canExcute()) return;
    clearCacheXMLUpdate();
    if (!m_options.startUpdater || m_started) return;
    m_started = true;
    scheduleNextCheck();
}

QString QXSparkleManger::feedURLStringForUpdater() const {
    QString path = defaultXML();
    const QString cached = cacheXMLPath();
    if (!cached.isEmpty() && QFile::exists(cached)) path = cached;
    qx::log::info("Updater: 触发了xml检查 %1", path);
    return path.startsWith(QLatin1Char(':')) ? QStringLiteral("qrc") + path
                                             : QUrl::fromLocalFile(path).toString();
}

void QXSparkleManger::hotFixWithModel(const QXSettingUpgradeModelPtr &model) {
    if (!QXUpdaterManger::canExcute()) return;
    if (!m_hasInitialCheck) {
        m_hasInitialCheck = true;
        startInitialHotFixWithModel(model);
    } else {
        startNormalHotFixWithModel(model);
    }
}

void QXSparkleManger::startInitialHotFixWithModel(const QXSettingUpgradeModelPtr &model) {
    qx::log::info("Updater: 接受到接口第一次请求的数据");
    m_updateItem = QXSparkleUpdateItem::itemWithModel(model);
    m_initialUpdateItemSubject.sendNext(m_updateItem);
    m_initialUpdateItemSubject.sendCompleted();
    if (model && model->canUpgrade()) {
        qx::log::info("Updater: 使用initial数据更新本地的xml缓存数据, 版本号: %1",
                      sparkleBuildText(model, sparkleNoVersionText()));
        updateLocalXMLWithUpdateItem(m_updateItem);
        qx::log::info("Updater: 收到intial数据后发起的一次强制检查更新");
        ensureUpdateCheckWillRun();
    } else {
        m_updateItem->finishLoadWithState(true);
        qx::log::info("Updater: 接口第一次请求没有有效的升级数据, 直接返回");
    }
}

void QXSparkleManger::startNormalHotFixWithModel(const QXSettingUpgradeModelPtr &model) {
    qx::log::info("Updater: 收到接口轮询升级数据，版本号：%1",
                  sparkleBuildText(model, QStringLiteral("无有效版本")));
    if (!model) {
        if (m_updateItem) {
            qx::log::info(
                "Updater: 轮询接口没有返回有效的升级数据, 清除本地可能的所有缓存，取消可能准备好的升级");
            clearReadyUpdateIfNeeded();
        }
        return;
    }
    if (m_updateItem && m_updateItem->updateModel()) {
        const QXSettingUpgradeModelPtr &current = m_updateItem->updateModel();
        // Only an item still on its way to the same version holds its place. A failed item,
        // one with nothing to wait for, or one for another version gives way to the new record.
        if (current->canUpgrade() && !m_updateItem->hasFailed() && current->version == model->version) {
            qx::log::info("Updater: 本地已经缓存有效的UpdateItem, 丢弃本次轮询数据");
            return;
        }
        qx::log::info("Updater: 本地缓存的UpdateItem已失效 (%1), 使用新的轮询数据", current->version);
        cancelInstallerInProgress();
    }
    m_updateItem = QXSparkleUpdateItem::itemWithModel(model);
    qx::log::info("Updater: 使用轮询接口更新本地的xml缓存数据, 版本号: %1",
                  sparkleBuildText(model, sparkleNoVersionText()));
    updateLocalXMLWithUpdateItem(m_updateItem);
}

void QXSparkleManger::ensureUpdateCheckWillRun() {
    if (!QXUpdaterManger::canExcute()) return;
    if (canCheckForUpdates()) {
        qx::log::info("Updater: 当前可以直接执行检查");
        resetUpdateCycle();
        return;
    }
    qx::log::info("Updater: 当前不可以直接执行检查，等待可以请求的信号发起检查更新");
    m_checkPending = true;
}

void QXSparkleManger::clearReadyUpdateIfNeeded() {
    if (!QXUpdaterManger::canExcute()) return;
    qx::log::info("Updater: 取消准备好的升级流程");
    m_updateItem = nullptr;
    updateLocalXMLWithUpdateItem(nullptr);
    cancelInstallerInProgress();
    std::weak_ptr<bool> alive = m_alive;
    qx::dispatch::runOnMainAfter(qint64(2000), [this, alive] {
        if (!alive.lock()) return;
        qx::log::info("Updater: 取消准备好的升级流程后，准备重置检查周期");
        ensureUpdateCheckWillRun();
    });
}

void QXSparkleManger::tryUpdateAndRelauchWithResponse(const std::function<void(bool)> &response) {
    qx::log::info("Updater: 尝试发起一次主动升级并重启的请求");
    if (m_updateItem && m_updateItem->updateModel() && m_updateItem->isLoadFinish() && hasPreparedUpdate()) {
        const bool began = installPreparedPackageHook()(m_preparedPackage);
        if (response) response(began);
        return;
    }
    qx::log::info("Updater: 本地没有缓存一个有效的UpdateItem，重启逻辑即将退出业务自行处理");
    if (response) response(false);
}

qx::Signal<QXSparkleUpdateItemPtr> QXSparkleManger::initialUpdateItemSignal() {
    if (!QXUpdaterManger::canExcute()) return qx::Signal<QXSparkleUpdateItemPtr>::just(nullptr);
    if (!m_hasInitialCheck) return m_initialUpdateItemSubject.signal();
    return qx::Signal<QXSparkleUpdateItemPtr>::just(m_updateItem);
}

void QXSparkleManger::updateLocalXMLWithUpdateItem(const QXSparkleUpdateItemPtr &item) {
    const QXSettingUpgradeModelPtr model = item ? item->updateModel() : nullptr;
    const QString text = model ? model->updateXMLString() : QString();
    if (text.isEmpty()) {
        qx::log::error("Updater: UpdateItem没有找到有效的数据 %1, 准备删除所有缓存XML数据",
                       model ? model->description() : QString());
        clearCacheXMLUpdate();
        return;
    }
    const QString path = cacheXMLPath();
    if (path.isEmpty()) {
        qx::log::error("Updater: UpdateItem没有找到有效的缓存xml的地址, 准备删除所有缓存XML数据");
        clearCacheXMLUpdate();
        return;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        qx::log::info("Updater: 成功写入UpdateItem升级数据到 %1, 升级数据： %2", path, text);
    else
        qx::log::error("Updater: 写入UpdateItem升级数据失败到 %1, 升级数据：%2", path, text);
}

void QXSparkleManger::clearCacheXMLUpdate() {
    qx::log::info("Updater: 清除缓存在本地的升级xml数据");
    const QString path = cacheXMLPath();
    if (!path.isEmpty() && QFile::exists(path)) QFile::remove(path);
}

QString QXSparkleManger::errorChainDescription(const qx::Error &error) {
    QString text;
    qx::ValueMap level{{QStringLiteral("domain"), error.domain},
                       {QStringLiteral("code"), error.code},
                       {QStringLiteral("message"), error.message}};
    if (error.info.typeId() == QMetaType::QVariantMap) {
        const qx::ValueMap info = error.info.toMap();
        level.insert(QStringLiteral("failureReason"), info.value(QStringLiteral("failureReason")));
        level.insert(QStringLiteral("underlyingError"), info.value(QStringLiteral("underlyingError")));
    }
    for (qulonglong n = 0; n < 10; ++n) {
        sparkleAppendChainLevel(text, n, level);
        const qx::Value next = level.value(QStringLiteral("underlyingError"));
        if (next.typeId() != QMetaType::QVariantMap) break;
        level = next.toMap();
    }
    return text;
}

QXHook<bool(const QString &)> &QXSparkleManger::installPreparedPackageHook() {
    static QXHook<bool(const QString &)> hook([](const QString &) {
        qx::log::info("Updater: no installer for a prepared package in this program");
        return false;
    });
    return hook;
}

// ---- the updater ------------------------------------------------------------------------------

void QXSparkleManger::scheduleNextCheck() {
    m_nextCheck.cancel();
    qx::log::info("Updater: 将在%1后执行检查", kUpdateCheckIntervalSeconds);
    std::weak_ptr<bool> alive = m_alive;
    m_nextCheck = qx::dispatch::runOnMainAfter(kUpdateCheckIntervalSeconds * 1000, [this, alive] {
        if (!alive.lock()) return;
        if (canCheckForUpdates())
            resetUpdateCycle();
        else
            scheduleNextCheck();
    });
}

void QXSparkleManger::resetUpdateCycle() {
    if (m_sessionInProgress) {
        m_checkPending = true;
        return;
    }
    runCheck();
    if (m_started) scheduleNextCheck();
}

bool QXSparkleManger::matches(const QXAppcastItem &item) const {
    const QString build = m_updateItem && m_updateItem->updateModel()
                              ? m_updateItem->updateModel()->buildVersionStr()
                              : QString();
    return !build.isEmpty() && !item.versionString.isEmpty() && item.versionString == build;
}

void QXSparkleManger::runCheck() {
    m_sessionInProgress = true;
    const quint64 session = ++m_session;
    const QString feed = feedURLStringForUpdater();
    const QString feedPath = feed.startsWith(QLatin1String("qrc:")) ? feed.mid(3) : QUrl(feed).toLocalFile();
    QString feedError;
    const std::optional<QXAppcastItem> found = QXAppcast::bestItemOfFile(feedPath, &feedError);
    if (!found) {
        qx::log::info("Updater: 没有可用的升级 (%1)", feedError);
        return endSession();
    }
    const QXAppcastItem item = *found;
    // Never a downgrade, and nothing to do for the running build.
    const QString running = sparkleRunningBuild();
    const bool newer = running.isEmpty()
                           ? QXSettingUpgradeModel::compareVersions(
                                 item.displayVersionString, QXSettingUpgradeModel::runningVersion()) > 0
                           : QXSettingUpgradeModel::compareVersions(item.versionString, running) > 0;
    if (!newer) {
        qx::log::info("Updater: 升级数据 %1 不比当前版本新", item.displayVersionString);
        return endSession();
    }
    qx::log::info("Updater: 发现有效的升级数据 %1", item.displayVersionString);
    if (hasPreparedUpdate() && m_preparedVersion == item.versionString) return endSession();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->canCheckNowForManger(*this)) {
        qx::log::info("Updater: 当前不允许继续升级 %1", item.displayVersionString);
        return endSession();
    }
    if (!QXUpgradePackageEngine::isAcceptedPackageURL(item.fileURL))
        return failDownload(item, QStringLiteral("the package address is not accepted"));

    removePackageFiles();
    QString folder = m_options.packageFolder;
    if (folder.isEmpty()) folder = QXFileManager::cachePathWithFolderName(QStringLiteral("Updates"));
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return failDownload(item, QStringLiteral("no folder for the package"));
    QString safeVersion;
    for (const QChar c : item.versionString)
        if (c.isLetterOrNumber() && c.unicode() < 128) safeVersion += c;
    const QString package = QDir(folder).filePath(QStringLiteral("update-%1.package").arg(safeVersion));
    m_downloadingPackage = package;

    std::weak_ptr<bool> alive = m_alive;
    const auto current = [this, alive, session] { return alive.lock() && session == m_session; };
    m_options.fetcher->fetch(
        item.fileURL, package,
        [this, current, item](quint64 total) {
            if (current() && matches(item)) m_updateItem->updateTotalLength(total);
        },
        [this, current, item](quint64 chunk) {
            if (current() && matches(item)) m_updateItem->updateDownloadLengthWithRecieveLength(chunk);
        },
        [this, current, item, package](const std::optional<QString> &error) {
            if (!current()) return;
            if (error) return failDownload(item, *error);
            const QString signature = package + QStringLiteral(".sig");
            m_options.fetcher->fetch(
                signatureURLOfPackage(item.fileURL), signature, {}, {},
                [this, current, item, package, signature](const std::optional<QString> &sigError) {
                    if (!current()) return;
                    if (sigError) return failDownload(item, QStringLiteral("no signature: ") + *sigError);
                    QFile file(signature);
                    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                    file.close();
                    QFile::remove(signature);
                    QString reason;
                    if (!QXPackageVerifier::verifyFile(package, bytes, &reason))
                        return failDownload(item, reason);
                    if (matches(item)) m_updateItem->updateExtractProgress(1.0);
                    prepared(item, package);
                });
        });
}

void QXSparkleManger::failDownload(const QXAppcastItem &item, const QString &reason) {
    qx::log::error("Updater: 下载一个升级包数据失败，版本号: %1, 下载地址：%2 (%3)",
                   item.displayVersionString.isEmpty() ? QStringLiteral("无效版本")
                                                       : item.displayVersionString,
                   item.fileURL.isEmpty() ? QStringLiteral("无效的下载地址") : item.fileURL, reason);
    if (matches(item)) m_updateItem->markAsFailed();
    removePackageFiles();
    endSession();
}

void QXSparkleManger::prepared(const QXAppcastItem &item, const QString &package) {
    m_downloadingPackage.clear();
    m_preparedPackage = package;
    m_preparedVersion = item.versionString;
    m_sessionInProgress = false;
    qx::log::info("Updater: 已准备好升级，版本号：%1", item.displayVersionString.isEmpty()
                                                           ? QStringLiteral("暂无有效版本号")
                                                           : item.displayVersionString);
    if (!m_updateItem) {
        qx::log::info("Updater: 本地的缓存的UpdateItem被撤销，主动撤销准备好的升级");
        std::weak_ptr<bool> alive = m_alive;
        qx::dispatch::postToMain([this, alive] {
            if (alive.lock()) clearReadyUpdateIfNeeded();
        });
        return endSession();
    }
    m_updateItem->finishWithAppCastItemIfNeeded(item);
    const QXSparkleUpdateItemPtr itemNow = m_updateItem;
    if (auto delegate = m_delegate.lock(); delegate && itemNow->updateModel() && itemNow->isLoadFinish())
        delegate->manger(*this, itemNow);
    endSession();
}

void QXSparkleManger::endSession() {
    m_sessionInProgress = false;
    if (m_checkPending && canCheckForUpdates()) {
        m_checkPending = false;
        qx::log::info("Updater: 接受到可以执行检查的信号，执行检查");
        resetUpdateCycle();
    }
}

void QXSparkleManger::removePackageFiles() {
    for (const QString &path : {m_downloadingPackage, m_preparedPackage}) {
        if (path.isEmpty()) continue;
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".sig"));
    }
    m_downloadingPackage.clear();
    m_preparedPackage.clear();
    m_preparedVersion.clear();
}

void QXSparkleManger::cancelInstallerInProgress() {
    ++m_session; // callbacks of the running session end here
    m_options.fetcher->cancel();
    removePackageFiles();
    m_sessionInProgress = false;
}
