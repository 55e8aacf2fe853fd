#include "diagnostics/logging/QXLoganManager.h"

#include "data/loop/QXApplication.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXUserCore.h"
#include "diagnostics/logging/QXLogger.h"
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/push/MQTTManager.h"
#include "net/services/QXConfigureServiceEngine.h"
#include "net/services/QXLoganServiceEngine.h"
#include "platform/dispatch.h"
#include "platform/log.h"

#include <QFileInfo>

std::shared_ptr<QXLoganManager> QXLoganManager::shared() {
    static const std::shared_ptr<QXLoganManager> manager = std::make_shared<QXLoganManager>();
    return manager;
}

QXLoganManager::QXLoganManager()
    : QXLoganManager(Options()) {}

QXLoganManager::QXLoganManager(Options options)
    : m_options(std::move(options)) {
    if (!m_options.logFiles)
        m_options.logFiles = [] { return QXLogger::shared().fileLogger()->sortedLogFilePaths(); };
    if (!m_options.uuid) {
        m_options.uuid = [] {
            const auto core = QXApplication::sharedApplication()->userCore();
            return core ? core->userInfo()->uuid() : QString();
        };
    }
}

// The push observer holds the manager weakly; it stays registered for the process.
QXLoganManager::~QXLoganManager() = default;

QXLogan &QXLoganManager::engine() const {
    return m_options.engine ? *m_options.engine : QXLogan::shared();
}

std::shared_ptr<QXLoganConfiguration> QXLoganManager::configuration() {
    if (!m_configuration) {
        auto configuration = std::make_shared<QXLoganConfiguration>();
        configuration->uuid = m_options.uuid();
        configuration->queryTimeInterval = 3600;
        configuration->logEnabled = false;
        configuration->customLogBlock = [](const QString &message) {
            if (qx::log::enabled(qx::log::flag::Debug)) qx::log::debug("----->Logan log: %1", message);
        };
        m_configuration = configuration;
    }
    return m_configuration;
}

void QXLoganManager::setup() {
    // A new sign-in brings a new user.
    if (m_configuration && m_configuration->uuid != m_options.uuid()) m_configuration.reset();
    engine().setDelegate(weak_from_this());
    engine().start(configuration());
    addObserver();
}

void QXLoganManager::addObserver() {
    if (m_pushToken) return;
    std::weak_ptr<QXLoganManager> weak = weak_from_this();
    m_pushToken =
        QXQuotesCore::pushManager().observe(QXMQTTTopicCategory::logUpload, [weak](const qx::Notification &) {
            if (const auto self = weak.lock()) self->receiveUploadMessage();
        });
}

void QXLoganManager::receiveUploadMessage() {
    engine().invokeQueryLoganInfos();
}

void QXLoganManager::queryServerLoganInfo(QueryCompletion completion) {
    const auto engine = QXConfigureServiceEngine::fetchLogCheckInfo();
    qx::dispatch::runOnMain([engine, completion = std::move(completion)] {
        engine->execute([completion](const qx::Value &result, const std::optional<qx::Error> &error) {
            if (error) return completion(std::nullopt, error);
            completion(QXLoganQueryModel::fromValue(result), std::nullopt);
        });
    });
}

QMap<QString, QStringList> QXLoganManager::logFilesOfDays(const QStringList &days, const QStringList &files) {
    QMap<QString, QStringList> result;
    for (const QString &day : days) {
        if (day.size() != 10) continue;
        QStringList ofDay;
        for (const QString &path : files)
            if (QFileInfo(path).fileName().contains(day)) ofDay.append(path);
        if (!ofDay.isEmpty()) result.insert(day, ofDay);
    }
    return result;
}

void QXLoganManager::filterNeedUploadLogs(const QStringList &days, FilesCompletion completion) {
    if (!completion) return;
    // What is queued reaches the files before they are copied.
    qx::log::flush();
    completion(logFilesOfDays(days, m_options.logFiles()));
}

std::optional<qx::Error> QXLoganManager::uploadAnswerError(const qx::Value &answer,
                                                           const std::optional<qx::Error> &error) {
    if (error) return error;
    if (answer.typeId() != QMetaType::QVariantMap)
        return QXErrorConstructor::errorWithFailedInfo(QStringLiteral("the upload answer is not an object"));
    const QVariantMap map = answer.toMap();
    const QVariant code = map.value(QStringLiteral("code"));
    bool isNumber = false;
    const qint64 value = code.toLongLong(&isNumber);
    if (isNumber && code.typeId() != QMetaType::QString && value == 200) return std::nullopt;
    return QXErrorConstructor::errorWithFailedInfo(map.value(QStringLiteral("msg")));
}

void QXLoganManager::uploadLoganFile(const QString &path, const QString &fileDate,
                                     ResultCompletion completion) {
    // Built here: the converted file is read before the next conversion replaces it.
    const auto engine = QXLoganServiceEngine::uploadLoganFile(path, fileDate);
    qx::dispatch::runOnMain([engine, completion = std::move(completion)] {
        engine->execute([completion](const qx::Value &result, const std::optional<qx::Error> &error) {
            const std::optional<qx::Error> failure = uploadAnswerError(result, error);
            completion(!failure, failure);
        });
    });
}

void QXLoganManager::notifyServerUploadFinished(ResultCompletion completion) {
    const auto engine = QXConfigureServiceEngine::updateLogHandleResult();
    qx::dispatch::runOnMain([engine, completion = std::move(completion)] {
        engine->execute([completion](const qx::Value &, const std::optional<qx::Error> &error) {
            if (completion) completion(!error, error);
        });
    });
}
