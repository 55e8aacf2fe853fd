// Session managers: turn a filled request engine into a transfer task.
//
// The registry keeps one session manager per combination of request and response
// serializer ("req_json_to_resp_json", "req_http_to_resp_json", ...). A manager builds the
// request from the engine (URL with public parameters, method, parameters as query, JSON or
// form body, multipart forms, headers, the gateway signature), creates the task of the
// engine's transfer kind, runs at most 5 transfers at once (later ones wait in order), and
// decodes answers on the shared concurrent queue: a status outside 200-299 is an error that
// still carries the decoded body; JSON answers are accepted as "application/json",
// "text/html", "text/json" or "text/plain".
#pragma once

#include "net/http/QXBaseRequestEngine.h"
#include "net/http/QXTransport.h"
#include "net/http/QXURLRequest.h"

#include <QMap>
#include <QString>
#include <QUrl>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QXHTTPSessionManager;

// A transfer: created suspended, started by resume(), cancellable from any thread.
class QXURLSessionTask : public std::enable_shared_from_this<QXURLSessionTask> {
public:
    enum class State { suspended, waiting, running, completed };
    using ResponseCallback = std::function<void(const QXURLResponsePtr &response, const qx::Value &responseObject,
                                                const std::optional<qx::Error> &error)>;

    ~QXURLSessionTask();

    void resume();
    // The callback gets QXURLErrorCancelled unless the task already completed.
    void cancel();
    State state() const;
    const QXURLRequest &originalRequest() const { return m_request; }
    QXTransferKind kind() const { return m_kind; }
    bool isMetricsEnabled() const { return m_metricsEnabled; }
    void setMetricsEnabled(bool enabled) { m_metricsEnabled = enabled; }

private:
    friend class QXHTTPSessionManager;
    QXURLSessionTask(std::weak_ptr<QXHTTPSessionManager> manager, QXURLRequest request, QXTransferKind kind);

    std::weak_ptr<QXHTTPSessionManager> m_manager;
    QXURLRequest m_request;
    QXTransferKind m_kind;
    bool m_metricsEnabled = false;
    double m_fetchStart = 0; // seconds on the current clock, when the transfer started
    QXBaseRequestEngine::ProgressBlock m_progress;
    QXBaseRequestEngine::DestinationBlock m_destination;
    ResponseCallback m_callback;

    mutable std::mutex m_mutex;
    State m_state = State::suspended;
    bool m_cancelled = false;
    std::shared_ptr<QXTransportTask> m_transfer;
};

class QXHTTPSessionManager : public std::enable_shared_from_this<QXHTTPSessionManager> {
public:
    using ResponseCallback = QXURLSessionTask::ResponseCallback;
    static constexpr int kMaxConcurrentOperationCount = 5;
    static constexpr int kTimeoutMilliseconds = 10000;

    QXHTTPSessionManager(QXSerializerType requestType, QXSerializerType responseType,
                         std::shared_ptr<QXTransport> transport);

    QXSerializerType requestSerializerType() const { return m_requestType; }
    QXSerializerType responseSerializerType() const { return m_responseType; }

    // The builders of each transfer kind. Nothing (and `buildError` filled) when no request
    // can be made: no usable URL (-999 in QXHTTPErrorDomain) or a body that cannot be encoded.
    std::shared_ptr<QXURLSessionTask> commonRequestWithEngine(const QXBaseRequestEngine &engine, const QString &host,
                                                              ResponseCallback response, qx::Error *buildError);
    std::shared_ptr<QXURLSessionTask> constructingRequestWithEngine(const QXBaseRequestEngine &engine,
                                                                    const QString &host, ResponseCallback response,
                                                                    qx::Error *buildError);
    std::shared_ptr<QXURLSessionTask> uploadFileRequestWithEngine(const QXBaseRequestEngine &engine,
                                                                  const QString &host, ResponseCallback response,
                                                                  qx::Error *buildError);
    std::shared_ptr<QXURLSessionTask> downloadRequestWithEngine(const QXBaseRequestEngine &engine,
                                                                const QString &host, ResponseCallback response,
                                                                qx::Error *buildError);

    // The engine's host (or `host`) with the path appended (one "/" between) and, when there
    // is a path, the public parameters merged with the engine's query.
    static std::optional<QUrl> requestURLOfEngine(const QXBaseRequestEngine &engine, const QString &host);
    static void appendHeaderFields(const std::optional<QXHTTPHeaderMap> &fields, QXURLRequest &request);
    static void appendSignatureFieldsOfEngine(const QXBaseRequestEngine &engine, QXURLRequest &request);
    // "QXDownloadCache" in the documents folder.
    static QString defaultDownloadCachePath();
    // Where a download named `suggestedName` is kept by default: the safe base name's stem,
    // the date "yyyyMMddHHmmss" with hundredths, "." and its extension, in the download folder;
    // empty (keep the temporary file) for a name without "." or no safe name.
    static QString defaultDownloadDestination(const QString &suggestedName);
    // Installs the network metrics of this manager's finished tasks once the metrics allow
    // statistics (until then it stays off, and the next task creation tries again). Only the
    // tasks marked isMetricsEnabled() are measured.
    void setupMetrics();
    bool isMetricsInstalled() const { return m_metricsInstalled.load(); }

    // Transfers running now, and waiting for a slot.
    int runningCount() const;
    int waitingCount() const;

private:
    friend class QXURLSessionTask;

    // Whether the engine's header map joins the kind's request (every kind but upload-file,
    // which sets its headers through the header inspector).
    enum class EngineHeader { merged, setByKind };
    // The request of one kind for the URL; nothing when it cannot be made.
    using RequestBuilder = std::function<std::optional<QXURLRequest>(const QUrl &url)>;
    // The steps every kind shares: the URL (nothing and -999 without one or without a request),
    // the kind's request, the engine's header fields, the signature headers, then the task.
    std::shared_ptr<QXURLSessionTask> assembleTask(const QXBaseRequestEngine &engine, const QString &host,
                                                   QXTransferKind kind, EngineHeader engineHeader,
                                                   const RequestBuilder &build, ResponseCallback response,
                                                   qx::Error *buildError);
    std::shared_ptr<QXURLSessionTask> makeTask(QXURLRequest request, QXTransferKind kind,
                                               const QXBaseRequestEngine &engine, ResponseCallback response);
    QXURLRequest serializerRequest(const QUrl &url, const QByteArray &method) const;
    void enqueue(const std::shared_ptr<QXURLSessionTask> &task);
    void startTransfer(const std::shared_ptr<QXURLSessionTask> &task);
    void transferFinished(const std::shared_ptr<QXURLSessionTask> &task, QXTransferResult result);
    void recordMetrics(const std::shared_ptr<QXURLSessionTask> &task, const QXTransferResult &result) const;
    void taskCancelledBeforeStart(const std::shared_ptr<QXURLSessionTask> &task);
    void deliver(const std::shared_ptr<QXURLSessionTask> &task, QXTransferResult result);

    QXSerializerType m_requestType;
    QXSerializerType m_responseType;
    std::shared_ptr<QXTransport> m_transport;

    mutable std::mutex m_queueMutex;
    int m_running = 0;
    std::atomic<bool> m_metricsInstalled{false};
    // Held strongly: nothing else keeps a waiting task alive, and its completion must run.
    std::deque<std::shared_ptr<QXURLSessionTask>> m_waiting;
};

class QXHTTPSessionsManager {
public:
    using TransportFactory = std::function<std::shared_ptr<QXTransport>()>;

    static QXHTTPSessionsManager &sharedManager();

    // A task for the engine (not started), or nothing with the reason in `buildError`.
    std::shared_ptr<QXURLSessionTask> taskWithEngine(const std::shared_ptr<QXBaseRequestEngine> &engine,
                                                     const QString &host, QXURLSessionTask::ResponseCallback response,
                                                     qx::Error *buildError = nullptr);
    std::shared_ptr<QXHTTPSessionManager> sessionManagerWithRequestSerializerType(QXSerializerType requestType,
                                                                                  QXSerializerType responseType);
    static QString keyForSerializerTypes(QXSerializerType requestType, QXSerializerType responseType);

    // Where new session managers get their transport (tests); drops the existing managers.
    void setTransportFactory(TransportFactory factory);
    // A transport from the current factory (the typed layer's sessions send through it too).
    std::shared_ptr<QXTransport> makeTransport();

private:
    QXHTTPSessionsManager();

    std::mutex m_mutex;
    QMap<QString, std::shared_ptr<QXHTTPSessionManager>> m_sessionManagers;
    TransportFactory m_factory;
};
