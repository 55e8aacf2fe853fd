#include "diagnostics/logging/QXLogan.h"

#include "core/persistence/QXFileManager.h"
#include "diagnostics/logging/QXLoganBridgeHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>

namespace {

QString loganDescription(const std::optional<qx::Error> &error) {
    return error ? error->message : QStringLiteral("(null)");
}

} // namespace

// One collection run: the walk counts as one pending entry until it has queued every upload.
struct QXLogan::Run {
    std::atomic<int> pending{1};
    std::atomic<bool> success{false};
};

std::optional<QXLoganQueryModel> QXLoganQueryModel::fromValue(const qx::Value &value) {
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = value.toMap();
    QXLoganQueryModel model;
    model.ret = map.value(QStringLiteral("ret")).toLongLong();
    model.upload = map.value(QStringLiteral("upload")).toBool();
    const QVariant dates = map.value(QStringLiteral("dates"));
    if (dates.typeId() == QMetaType::QVariantList) {
        QStringList days;
        for (const QVariant &day : dates.toList())
            if (day.typeId() == QMetaType::QString) days.append(day.toString());
        model.dates = days;
    }
    return model;
}

QXLogan &QXLogan::shared() {
    // Lives to the end of the process: its timer and queue must not be torn down after the
    // timer service during exit.
    static QXLogan *const logan = new QXLogan();
    return *logan;
}

QXLogan::QXLogan()
    : QXLogan(Options()) {}

QXLogan::QXLogan(Options options)
    : m_options(std::move(options)) {
    if (m_options.workDirectory.isEmpty())
        m_options.workDirectory = QXFileManager::cachePath() + QStringLiteral("/QXLogan");
    if (!m_options.convert) m_options.convert = &QXLoganBridgeHandler::convertLoganFile;
    if (!m_options.clearConverter) m_options.clearConverter = &QXLoganBridgeHandler::clear;
    m_logDirectory = m_options.workDirectory + QStringLiteral("/Log");
    m_loganDirectory = m_options.workDirectory + QStringLiteral("/Logan");
    m_serialQueue = std::make_unique<qx::SerialQueue>(QStringLiteral("com.iquarn.qxlogan.serialQueue"));
}

QXLogan::~QXLogan() {
    std::unique_ptr<qx::RepeatingTimer> timer;
    {
        std::lock_guard lock(m_mutex);
        timer = std::move(m_timer);
    }
    timer.reset();
    m_serialQueue.reset(); // waits for queued work
}

void QXLogan::setDelegate(std::weak_ptr<QXLoganProtocol> delegate) {
    std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

std::shared_ptr<QXLoganConfiguration> QXLogan::configuration() const {
    std::lock_guard lock(m_mutex);
    return m_configuration;
}

std::optional<QXLoganQueryModel> QXLogan::queryModel() const {
    std::lock_guard lock(m_mutex);
    return m_queryModel;
}

bool QXLogan::hasTimer() const {
    std::lock_guard lock(m_mutex);
    return m_timer != nullptr;
}

void QXLogan::log(const QString &message) const {
    const auto configuration = this->configuration();
    if (!configuration || !configuration->logEnabled) return;
    if (configuration->customLogBlock) {
        configuration->customLogBlock(message);
    } else {
        std::printf("---->QXLogan Log: %s\n", message.toUtf8().constData());
        std::fflush(stdout);
    }
}

void QXLogan::start(std::shared_ptr<QXLoganConfiguration> configuration) {
    if (!configuration || configuration->uuid.isEmpty()) return;
    std::unique_ptr<qx::RepeatingTimer> previous;
    const auto interval = std::chrono::seconds(std::max<qint64>(1, configuration->queryTimeInterval));
    auto timer = std::make_unique<qx::RepeatingTimer>(
        interval, m_options.timerTarget ? *m_options.timerTarget : *m_serialQueue, [this] { timerAction(); },
        m_options.clock ? *m_options.clock : qx::Clock::current());
    {
        std::lock_guard lock(m_mutex);
        m_configuration = configuration;
        // One timer at a time: a second start replaces the first.
        previous = std::move(m_timer);
        m_timer = std::move(timer);
    }
    previous.reset();
    log(QStringLiteral("current uuid: %1").arg(configuration->uuid));
    std::lock_guard lock(m_mutex);
    m_timer->start();
    m_timer->fireAfter(qx::RepeatingTimer::Duration::zero());
}

void QXLogan::queryServerLoganInfo() {
    std::shared_ptr<QXLoganProtocol> delegate;
    {
        std::lock_guard lock(m_mutex);
        delegate = m_delegate.lock();
    }
    if (!delegate) return;
    delegate->queryServerLoganInfo([this](std::optional<QXLoganQueryModel> model,
                                          std::optional<qx::Error> error) {
        if (error) {
            log(QStringLiteral("queryServerLoganInfo error: %1").arg(error->message));
            return;
        }
        if (!model) {
            log(QStringLiteral("queryServerLoganInfo fail: model is nil"));
            return;
        }
        if (!model->upload) {
            log(QStringLiteral("queryServerLoganInfo complete, no need upload."));
            return;
        }
        if (!model->dates || model->dates->isEmpty()) {
            log(QStringLiteral("queryServerLoganInfo complete, 'upload' flag is true, but 'dates' is nil: %1")
                    .arg(model->dates ? QStringLiteral("()") : QStringLiteral("(null)")));
            return;
        }
        log(QStringLiteral("queryServerLoganInfo complete, will handle: %1")
                .arg(model->dates->join(QLatin1Char('|'))));
        {
            std::lock_guard lock(m_mutex);
            m_queryModel = model;
        }
        handleUploadLogs();
    });
}

void QXLogan::handleUploadLogs() {
    if (m_isProcessing.exchange(true)) {
        log(QStringLiteral("handleUploadLogs is processing!"));
        return;
    }
    std::shared_ptr<QXLoganProtocol> delegate;
    QStringList days;
    {
        std::lock_guard lock(m_mutex);
        delegate = m_delegate.lock();
        if (m_queryModel && m_queryModel->dates) days = *m_queryModel->dates;
    }
    if (!delegate) {
        m_isProcessing = false;
        return;
    }
    delegate->filterNeedUploadLogs(days, [this](const QMap<QString, QStringList> &files) {
        if (files.isEmpty()) log(QStringLiteral("filterNeedUploadLogs complete: no files"));
        log(QStringLiteral("filterNeedUploadLogs complete, will process files."));
        processLogFiles(files);
    });
}

void QXLogan::processLogFiles(const QMap<QString, QStringList> &files) {
    if (files.isEmpty()) {
        m_isProcessing = false;
        return;
    }
    auto run = std::make_shared<Run>();
    m_serialQueue->post([this, files, run] {
        clearFolderAtPath(m_logDirectory);
        for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
            const QString &day = it.key();
            // Every file of the day, not only the newest: a day that rolled over keeps its
            // earlier lines in an earlier file.
            for (const QString &path : it.value()) {
                if (path.isEmpty()) continue;
                const std::optional<qint64> size = fileSizeAtPath(path);
                if (size && *size == 0) {
                    log(QStringLiteral(
                            "log file size check failed, the size needs to be greater than zero. %1")
                            .arg(path));
                    continue;
                }
                const QString copy = QDir(m_logDirectory).filePath(QFileInfo(path).fileName());
                QFile::remove(copy);
                QFile source(path);
                if (!source.copy(copy)) {
                    log(QStringLiteral("copy file failed, error: %1").arg(source.errorString()));
                    continue;
                }
                log(QStringLiteral("will convertLogFormat"));
                const QString converted = convertLogFormat(copy);
                if (converted.isEmpty()) continue;
                log(QStringLiteral("convertLogFormat complete, will upload"));
                std::shared_ptr<QXLoganProtocol> delegate;
                {
                    std::lock_guard lock(m_mutex);
                    delegate = m_delegate.lock();
                }
                if (!delegate) continue;
                ++run->pending;
                delegate->uploadLoganFile(converted, day,
                                          [this, run](bool success, std::optional<qx::Error> error) {
                                              if (success && !error) {
                                                  log(QStringLiteral("uploadLoganFile succeed."));
                                                  run->success = true;
                                              } else {
                                                  log(QStringLiteral("uploadLoganFile failed, error: %1")
                                                          .arg(loganDescription(error)));
                                              }
                                              if (--run->pending == 0)
                                                  m_serialQueue->post([this, run] { finishRun(run); });
                                          });
            }
        }
        if (--run->pending == 0) finishRun(run);
    });
}

void QXLogan::finishRun(const std::shared_ptr<Run> &run) {
    if (run->success) {
        std::shared_ptr<QXLoganProtocol> delegate;
        {
            std::lock_guard lock(m_mutex);
            delegate = m_delegate.lock();
        }
        if (delegate) {
            delegate->notifyServerUploadFinished([this](bool, std::optional<qx::Error> error) {
                if (error)
                    log(QStringLiteral("notifyServerUploadFinished, error: %1").arg(error->message));
                else
                    log(QStringLiteral("notifyServerUploadFinished, succeed."));
            });
        }
    }
    clear();
}

QString QXLogan::convertLogFormat(const QString &path) {
    if (path.isEmpty()) {
        log(QStringLiteral("convertLogFormat error! logFilePath is nil: %1").arg(path));
        return QString();
    }
    if (!QFileInfo::exists(path)) {
        log(QStringLiteral("convertLogFormat error! logFile not found: %1").arg(path));
        return QString();
    }
    clearFolderAtPath(m_loganDirectory);
    const std::optional<QString> result = m_options.convert(path, m_loganDirectory);
    if (!result || result->isEmpty()) {
        log(QStringLiteral("convertLogFormat failed! log path: %1").arg(path));
        return QString();
    }
    if (!QFileInfo::exists(*result)) {
        log(QStringLiteral("convertLogFormat succeed, but logan file not found. path: %1").arg(*result));
        return QString();
    }
    log(QStringLiteral("convertLogFormat succeed, path: %1").arg(*result));
    return *result;
}

void QXLogan::clear() {
    m_options.clearConverter();
    clearFolderAtPath(m_logDirectory);
    clearFolderAtPath(m_loganDirectory);
    m_isProcessing = false;
}

std::optional<qint64> QXLogan::fileSizeAtPath(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    return info.size();
}

void QXLogan::checkDirectoryPath(const QString &path) {
    if (QFileInfo::exists(path)) return;
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void QXLogan::clearFolderAtPath(const QString &path) {
    if (path.isEmpty()) return;
    QDir(path).removeRecursively();
    QFile::remove(path);
    // The parent is private too.
    checkDirectoryPath(QFileInfo(path).absolutePath());
    checkDirectoryPath(path);
}
