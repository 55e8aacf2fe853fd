// The push module's own small settings: its log records, the module-wide log level and the
// one log delegate, and the shared enumerations that travel in topics and gateway requests.
//
// Every module client writes QXMQ::LogInfo records; the level of QXMQ::shared() filters them
// and the surviving ones go to the `logger` delegate (the push manager, which writes them to
// the application log). The MQTT client library's own log lines come in through a mediator
// and become records of category `clientLibrary`.
#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>

// Payload format of topics and gateway requests.
enum class QXMQTTDataType : int { json = 0, pb = 1 };
std::optional<QXMQTTDataType> QXMQTTDataTypeFromRaw(int raw);
// "json" or "pb".
QString QXMQTTDataTypeText(QXMQTTDataType type);

// Language of topics and gateway requests.
enum class QXMQTTLanguage : int { simplifiedChinese = 0, traditionalChinese = 1, english = 2 };
std::optional<QXMQTTLanguage> QXMQTTLanguageFromRaw(int raw);
// "zh_CN", "zh_TW" or "en_US".
QString QXMQTTLanguageCode(QXMQTTLanguage language);

// Module log levels, ordered by raw value; `off` is above every level.
enum class QXMQTTLogLevel : int { debug = 0, info = 1, warning = 2, error = 3, off = 999 };
std::optional<QXMQTTLogLevel> QXMQTTLogLevelFromRaw(int raw);
// "Debug", "Info", "Warn", "Error"; the empty text for `off`.
QString QXMQTTLogLevelText(QXMQTTLogLevel level);

class QXMQTTLoggerDelegate;

class QXMQ {
public:
    class Client;    // QXMQClient.h
    class Connector; // QXMQConnector.h
    class HTTPChannel; // QXMQHTTPChannel.h
    struct ChannelError;
    class ClientLibraryLoggerMediator;

    // Which kind of module client wrote a record.
    enum class ClientCategory { base, mqtt, gateway, clientLibrary };
    // "Base", "MQTT", "Gateway", the library's name; "Unknown" for none.
    static QString categoryText(std::optional<ClientCategory> category);

    struct LogInfo {
        QDateTime date;
        QString file; // the caller's file name without its folder
        QString function;
        std::optional<ClientCategory> category;
        std::optional<QString> clientID;
        QString message;
        qint64 line = 0;
        QXMQTTLogLevel level = QXMQTTLogLevel::info;
        // The caller's place as the compiler gave it (static storage), for the application log;
        // empty for library records.
        std::source_location where{};

        // "[QXMQ: <level>] <category> <file>: <function>[<line>] <message>"
        QString description() const;
    };

    static QXMQ &shared();

    QXMQTTLogLevel logLevel() const { return m_logLevel.load(std::memory_order_relaxed); }
    // Also sets the MQTT client library's minimum log level.
    void setLogLevel(QXMQTTLogLevel level);
    bool debugLogEnable() const { return m_debugLogEnable.load(std::memory_order_relaxed); }
    // Switches the MQTT client library's own logging on or off.
    void setDebugLogEnable(bool enable);
    std::shared_ptr<QXMQTTLoggerDelegate> logger() const;
    void setLogger(std::weak_ptr<QXMQTTLoggerDelegate> logger);

    // A module record of `level`: built only when the module level admits it, then handed to
    // the logger (dropped without one).
    void log(QXMQTTLogLevel level, const QString &message, std::optional<ClientCategory> category,
             std::optional<QString> clientID, const std::source_location &where);
    // A record of the MQTT client library, already mapped to a module level.
    void logLibrary(QXMQTTLogLevel level, const QString &message);

    // The part of `path` after its last "/", or the whole path.
    static QString fileName(const char *path);

    QXMQ(const QXMQ &) = delete;
    QXMQ &operator=(const QXMQ &) = delete;

private:
    QXMQ();
    ~QXMQ();
    void deliver(const LogInfo &info);

    std::atomic<QXMQTTLogLevel> m_logLevel{QXMQTTLogLevel::info};
    std::atomic<bool> m_debugLogEnable{false};
    mutable std::mutex m_loggerMutex;
    std::weak_ptr<QXMQTTLoggerDelegate> m_logger;
    std::unique_ptr<ClientLibraryLoggerMediator> m_clientLibraryLoggerMediator;
};

class QXMQTTLoggerDelegate {
public:
    virtual ~QXMQTTLoggerDelegate() = default;
    virtual void log(const QXMQ::LogInfo &info) = 0;
};

// Receives the MQTT client library's log lines and turns them into module records.
class QXMQ::ClientLibraryLoggerMediator {
public:
    ClientLibraryLoggerMediator();
    ~ClientLibraryLoggerMediator();
};
