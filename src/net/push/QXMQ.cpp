#include "net/push/QXMQ.h"

#include "net/push/mqtt_client.h"
#include "platform/clock.h"

#include <cstring>

std::optional<QXMQTTDataType> QXMQTTDataTypeFromRaw(int raw) {
    switch (raw) {
    case 0:
        return QXMQTTDataType::json;
    case 1:
        return QXMQTTDataType::pb;
    default:
        return std::nullopt;
    }
}

QString QXMQTTDataTypeText(QXMQTTDataType type) {
    return type == QXMQTTDataType::json ? QStringLiteral("json") : QStringLiteral("pb");
}

std::optional<QXMQTTLanguage> QXMQTTLanguageFromRaw(int raw) {
    switch (raw) {
    case 0:
        return QXMQTTLanguage::simplifiedChinese;
    case 1:
        return QXMQTTLanguage::traditionalChinese;
    case 2:
        return QXMQTTLanguage::english;
    default:
        return std::nullopt;
    }
}

QString QXMQTTLanguageCode(QXMQTTLanguage language) {
    switch (language) {
    case QXMQTTLanguage::simplifiedChinese:
        return QStringLiteral("zh_CN");
    case QXMQTTLanguage::traditionalChinese:
        return QStringLiteral("zh_TW");
    case QXMQTTLanguage::english:
        break;
    }
    return QStringLiteral("en_US");
}

std::optional<QXMQTTLogLevel> QXMQTTLogLevelFromRaw(int raw) {
    switch (raw) {
    case 0:
        return QXMQTTLogLevel::debug;
    case 1:
        return QXMQTTLogLevel::info;
    case 2:
        return QXMQTTLogLevel::warning;
    case 3:
        return QXMQTTLogLevel::error;
    case 999:
        return QXMQTTLogLevel::off;
    default:
        return std::nullopt;
    }
}

QString QXMQTTLogLevelText(QXMQTTLogLevel level) {
    switch (level) {
    case QXMQTTLogLevel::debug:
        return QStringLiteral("Debug");
    case QXMQTTLogLevel::info:
        return QStringLiteral("Info");
    case QXMQTTLogLevel::warning:
        return QStringLiteral("Warn");
    case QXMQTTLogLevel::error:
        return QStringLiteral("Error");
    case QXMQTTLogLevel::off:
        break;
    }
    return {};
}

namespace {

qx::mqtt::LibraryLogLevel pushLibraryLevelFor(QXMQTTLogLevel level) {
    switch (level) {
    case QXMQTTLogLevel::debug:
        return qx::mqtt::LibraryLogLevel::debug;
    case QXMQTTLogLevel::info:
        return qx::mqtt::LibraryLogLevel::info;
    case QXMQTTLogLevel::warning:
        return qx::mqtt::LibraryLogLevel::warning;
    case QXMQTTLogLevel::error:
        return qx::mqtt::LibraryLogLevel::error;
    case QXMQTTLogLevel::off:
        break;
    }
    return qx::mqtt::LibraryLogLevel::off;
}

QXMQTTLogLevel pushModuleLevelForLibrary(qx::mqtt::LibraryLogLevel level) {
    switch (level) {
    case qx::mqtt::LibraryLogLevel::debug:
    case qx::mqtt::LibraryLogLevel::info:
        return QXMQTTLogLevel::debug;
    case qx::mqtt::LibraryLogLevel::warning:
        return QXMQTTLogLevel::warning;
    case qx::mqtt::LibraryLogLevel::error:
        return QXMQTTLogLevel::error;
    case qx::mqtt::LibraryLogLevel::off:
        break;
    }
    return QXMQTTLogLevel::off;
}

} // namespace

QString QXMQ::categoryText(std::optional<ClientCategory> category) {
    if (!category) return QStringLiteral("Unknown");
    switch (*category) {
    case ClientCategory::base:
        return QStringLiteral("Base");
    case ClientCategory::mqtt:
        return QStringLiteral("MQTT");
    case ClientCategory::gateway:
        return QStringLiteral("Gateway");
    case ClientCategory::clientLibrary:
        return qx::mqtt::libraryName();
    }
    return QStringLiteral("Unknown");
}

QString QXMQ::LogInfo::description() const {
    return QStringLiteral("[QXMQ: ") + QXMQTTLogLevelText(level) + QStringLiteral("] ") +
           categoryText(category) + QLatin1Char(' ') + file + QStringLiteral(": ") + function +
           QLatin1Char('[') + QString::number(line) + QStringLiteral("] ") + message;
}

QXMQ &QXMQ::shared() {
    // Lives for the process: library log lines may arrive from its threads until the end.
    static QXMQ *instance = new QXMQ();
    return *instance;
}

QXMQ::QXMQ() {
    qx::mqtt::setLibraryLogging(false);
    m_clientLibraryLoggerMediator = std::make_unique<ClientLibraryLoggerMediator>();
}

QXMQ::~QXMQ() = default;

void QXMQ::setLogLevel(QXMQTTLogLevel level) {
    m_logLevel.store(level, std::memory_order_relaxed);
    qx::mqtt::setLibraryLogLevel(pushLibraryLevelFor(level));
}

void QXMQ::setDebugLogEnable(bool enable) {
    m_debugLogEnable.store(enable, std::memory_order_relaxed);
    qx::mqtt::setLibraryLogging(enable);
}

std::shared_ptr<QXMQTTLoggerDelegate> QXMQ::logger() const {
    std::lock_guard lock(m_loggerMutex);
    return m_logger.lock();
}

void QXMQ::setLogger(std::weak_ptr<QXMQTTLoggerDelegate> logger) {
    std::lock_guard lock(m_loggerMutex);
    m_logger = std::move(logger);
}

QString QXMQ::fileName(const char *path) {
    if (!path) return {};
    const char *slash = std::strrchr(path, '/');
    return QString::fromUtf8(slash ? slash + 1 : path);
}

void QXMQ::log(QXMQTTLogLevel level, const QString &message, std::optional<ClientCategory> category,
               std::optional<QString> clientID, const std::source_location &where) {
    if (static_cast<int>(logLevel()) > static_cast<int>(level)) return;
    LogInfo info;
    info.date = qx::Clock::current().wallTime();
    info.file = fileName(where.file_name());
    info.function = QString::fromUtf8(where.function_name());
    info.category = category;
    info.clientID = std::move(clientID);
    info.message = message;
    info.line = where.line();
    info.level = level;
    info.where = where;
    deliver(info);
}

void QXMQ::logLibrary(QXMQTTLogLevel level, const QString &message) {
    // Library info lines pass only while the module level is debug.
    if (static_cast<int>(level) < static_cast<int>(logLevel())) return;
    LogInfo info;
    info.date = qx::Clock::current().wallTime();
    info.category = ClientCategory::clientLibrary;
    info.message = message;
    info.level = level;
    deliver(info);
}

void QXMQ::deliver(const LogInfo &info) {
    if (auto delegate = logger()) delegate->log(info);
}

QXMQ::ClientLibraryLoggerMediator::ClientLibraryLoggerMediator() {
    qx::mqtt::setLibraryLogHandler([](qx::mqtt::LibraryLogLevel level, const QString &message) {
        QXMQ::shared().logLibrary(pushModuleLevelForLibrary(level), message);
    });
}

QXMQ::ClientLibraryLoggerMediator::~ClientLibraryLoggerMediator() {
    qx::mqtt::setLibraryLogHandler(nullptr);
}
