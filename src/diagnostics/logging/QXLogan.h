// Log collection: on a timer and on every log-upload push the engine asks the server (through
// its delegate) whether it wants logs; for the days it names it copies every log file of that
// day, converts each copy into the upload format, uploads it, and tells the server when at
// least one upload worked.
//
// A run's bookkeeping (the processing flag, the pending uploads, the success flag) is atomic
// or lives on the engine's serial queue "com.iquarn.qxlogan.serialQueue", where the copies
// are converted one at a time. The work folders are private (0700) folders of the user's
// cache, never the shared temporary folder. A later start() replaces the earlier timer.
#pragma once

#include "platform/error.h"
#include "platform/repeating_timer.h"
#include "platform/serial_queue.h"
#include "platform/value.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct QXLoganConfiguration {
    bool logEnabled = true;
    QString uuid;
    qint64 queryTimeInterval = 3600; // seconds
    // Receives the engine's messages; none: standard output.
    std::function<void(const QString &message)> customLogBlock;
};

struct QXLoganQueryModel {
    qint64 ret = 0;
    bool upload = false;
    std::optional<QStringList> dates; // none when the answer has no list

    // The model of a JSON object answer; none for anything else.
    static std::optional<QXLoganQueryModel> fromValue(const qx::Value &value);
};

class QXLoganProtocol {
public:
    using QueryCompletion =
        std::function<void(std::optional<QXLoganQueryModel> model, std::optional<qx::Error> error)>;
    // Day -> its log files, newest first.
    using FilesCompletion = std::function<void(const QMap<QString, QStringList> &files)>;
    using ResultCompletion = std::function<void(bool success, std::optional<qx::Error> error)>;

    virtual ~QXLoganProtocol() = default;
    virtual void queryServerLoganInfo(QueryCompletion completion) = 0;
    virtual void filterNeedUploadLogs(const QStringList &days, FilesCompletion completion) = 0;
    // Called on the engine's serial queue: the file must be read before this returns.
    virtual void uploadLoganFile(const QString &path, const QString &fileDate,
                                 ResultCompletion completion) = 0;
    virtual void notifyServerUploadFinished(ResultCompletion completion) = 0;
};

class QXLogan {
public:
    struct Options {
        QString workDirectory; // holds "Log" and "Logan"; empty: "QXLogan" in the user's caches
        // Converts a copy into the folder; empty text or none for failure.
        std::function<std::optional<QString>(const QString &path, const QString &destDirectory)> convert;
        std::function<void()> clearConverter;
        qx::Clock *clock = nullptr;          // the timer's clock; none: the current clock
        qx::Executor *timerTarget = nullptr; // where ticks run; none: the serial queue
    };

    static QXLogan &shared();
    QXLogan();
    explicit QXLogan(Options options);
    ~QXLogan();

    void setDelegate(std::weak_ptr<QXLoganProtocol> delegate);
    // Starts the periodic query (the first at once) for a configuration with a uuid.
    void start(std::shared_ptr<QXLoganConfiguration> configuration);

    void timerAction() { queryServerLoganInfo(); }
    void invokeQueryLoganInfos() { queryServerLoganInfo(); }
    void queryServerLoganInfo();
    void handleUploadLogs();
    void processLogFiles(const QMap<QString, QStringList> &files);
    // The converted file's path, or empty.
    QString convertLogFormat(const QString &path);
    void clear();

    bool isProcessing() const { return m_isProcessing.load(); }
    std::optional<QXLoganQueryModel> queryModel() const;
    const QString &logDirectory() const { return m_logDirectory; }
    const QString &loganDirectory() const { return m_loganDirectory; }
    std::shared_ptr<QXLoganConfiguration> configuration() const;
    bool hasTimer() const;

    static std::optional<qint64> fileSizeAtPath(const QString &path);
    static void checkDirectoryPath(const QString &path);
    static void clearFolderAtPath(const QString &path);

private:
    struct Run;
    void log(const QString &message) const;
    void finishRun(const std::shared_ptr<Run> &run);

    Options m_options;
    QString m_logDirectory, m_loganDirectory;
    std::atomic<bool> m_isProcessing{false};
    mutable std::mutex m_mutex; // delegate, configuration, model, timer
    std::weak_ptr<QXLoganProtocol> m_delegate;
    std::shared_ptr<QXLoganConfiguration> m_configuration;
    std::optional<QXLoganQueryModel> m_queryModel;
    std::unique_ptr<qx::SerialQueue> m_serialQueue;
    std::unique_ptr<qx::RepeatingTimer> m_timer;
};
