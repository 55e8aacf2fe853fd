#include "net/http/QXHTTPSessionsManager.h"

#include "core/persistence/QXFileManager.h"
#include "net/http/QXAPISignature.h"
#include "net/http/QXMultipartFormData.h"
#include "net/http/QXNetworkMetrics.h"
#include "net/http/QXNetworkTransport.h"
#include "net/http/QXRequestParam.h"
#include "net/http/QXURLEncoding.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/json.h"
#include "platform/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qx_http_session {

// The user agent of every request.
const QByteArray kUserAgent = QByteArrayLiteral("QuarnTrade-Desktop/MAC");

const QString kJSONErrorDomain = QStringLiteral("com.iquarn.JSONErrorDomain");

bool is2xx(int status) {
    return status >= 200 && status <= 299;
}

bool isHttp(QXSerializerType type) {
    return type == QXSerializerType::http;
}

bool encodesParametersInURI(const QByteArray &method) {
    return method == "GET" || method == "HEAD" || method == "DELETE";
}

std::optional<QUrl> withQueryAppended(const QUrl &url, const QByteArray &query) {
    if (query.isEmpty()) return url;
    QByteArray encoded = url.toEncoded();
    encoded += url.hasQuery() ? '&' : '?';
    encoded += query;
    const QUrl result = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!result.isValid()) return std::nullopt;
    return result;
}

qx::Error noURLError() {
    return QXErrorConstructor::errorWithDomain(QXHTTPErrorDomain, -999, QStringLiteral("no usable URL for the request"));
}

bool isBlank(const QByteArray &data) {
    for (char c : data) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return false;
    }
    return true;
}

// The decoded answer of a transfer without transport error; fills `error` on a bad status,
// an unacceptable content type or an undecodable body.
qx::Value decodeAnswer(QXSerializerType responseType, const QXURLResponsePtr &response, const QByteArray &data,
                       std::optional<qx::Error> &error) {
    const bool json = !isHttp(responseType);
    bool contentTypeRejected = false;
    if (response) {
        const QString mime = response->MIMEType();
        static const QStringList acceptable = {QStringLiteral("application/json"), QStringLiteral("text/html"),
                                               QStringLiteral("text/json"), QStringLiteral("text/plain")};
        if (json && !acceptable.contains(mime) && !(mime.isEmpty() && data.isEmpty())) {
            contentTypeRejected = true;
            error = QXURLError(QXURLErrorCannotDecodeContentData,
                               QStringLiteral("Request failed: unacceptable content-type: %1").arg(mime),
                               response->URL(), response);
        }
        if (!is2xx(response->statusCode())) {
            error = QXURLError(QXURLErrorBadServerResponse,
                               QStringLiteral("Request failed: HTTP status %1").arg(response->statusCode()),
                               response->URL(), response);
        }
    }
    if (!json) return data;
    if (contentTypeRejected || isBlank(data)) return {};
    qx::JsonError jsonError;
    const std::optional<qx::Value> parsed = qx::parseJson(data, &jsonError);
    if (!parsed) {
        if (!error) error = qx::Error{kJSONErrorDomain, 3840, jsonError.message, qx::ValueMap{}};
        return {};
    }
    return *parsed;
}

bool moveFile(const QString &from, const QString &to) {
    if (from == to) return true;
    QFile::remove(to);
    if (QFile::rename(from, to)) return true;
    if (QFile::copy(from, to)) {
        QFile::remove(from);
        return true;
    }
    return false;
}

} // namespace qx_http_session

// ---- QXURLSessionTask ---------------------------------------------------------------------

QXURLSessionTask::QXURLSessionTask(std::weak_ptr<QXHTTPSessionManager> manager, QXURLRequest request,
                                   QXTransferKind kind)
    : m_manager(std::move(manager))
    , m_request(std::move(request))
    , m_kind(kind) {}

QXURLSessionTask::~QXURLSessionTask() = default;

QXURLSessionTask::State QXURLSessionTask::state() const {
    std::lock_guard lock(m_mutex);
    return m_state;
}

void QXURLSessionTask::resume() {
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::suspended || m_cancelled) return;
        m_state = State::waiting;
    }
    if (auto manager = m_manager.lock()) {
        manager->enqueue(shared_from_this());
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_state = State::completed;
    }
    if (m_callback)
        m_callback(nullptr, {},
                   QXURLError(QXURLErrorCannotLoadFromNetwork, QStringLiteral("the session is gone"), m_request.URL()));
}

void QXURLSessionTask::cancel() {
    std::shared_ptr<QXTransportTask> transfer;
    bool notStarted = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled || m_state == State::completed) return;
        m_cancelled = true;
        if (m_state == State::suspended || m_state == State::waiting) {
            m_state = State::completed;
            notStarted = true;
        } else {
            transfer = m_transfer;
        }
    }
    if (notStarted) {
        if (auto manager = m_manager.lock()) manager->taskCancelledBeforeStart(shared_from_this());
        return;
    }
    // A running task without its transfer yet is cancelled right after the transfer starts.
    if (transfer) transfer->cancel();
}

// ---- QXHTTPSessionManager -----------------------------------------------------------------

QXHTTPSessionManager::QXHTTPSessionManager(QXSerializerType requestType, QXSerializerType responseType,
                                           std::shared_ptr<QXTransport> transport)
    : m_requestType(requestType)
    , m_responseType(responseType)
    , m_transport(std::move(transport)) {}

int QXHTTPSessionManager::runningCount() const {
    std::lock_guard lock(m_queueMutex);
    return m_running;
}

int QXHTTPSessionManager::waitingCount() const {
    std::lock_guard lock(m_queueMutex);
    int count = 0;
    for (const auto &task : m_waiting) {
        if (task->state() == QXURLSessionTask::State::waiting) ++count;
    }
    return count;
}

QXURLRequest QXHTTPSessionManager::serializerRequest(const QUrl &url, const QByteArray &method) const {
    QXURLRequest request(url, method);
    request.setValueForHTTPHeaderField(qx_http_session::isHttp(m_requestType)
                                           ? QByteArrayLiteral("application/x-www-form-urlencoded")
                                           : QByteArrayLiteral("application/json;charset=UTF-8"),
                                       "Content-Type");
    request.setValueForHTTPHeaderField(qx_http_session::kUserAgent, "User-Agent");
    request.setTimeoutInterval(kTimeoutMilliseconds);
    return request;
}

std::optional<QUrl> QXHTTPSessionManager::requestURLOfEngine(const QXBaseRequestEngine &engine, const QString &host) {
    const QString baseText = engine.host().isNull() ? host : engine.host();
    if (baseText.isEmpty()) return std::nullopt;
    const QUrl base(baseText, QUrl::StrictMode);
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty()) return std::nullopt;
    if (engine.path().isNull()) return base;

    QByteArray encoded = base.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (encoded.endsWith('/'))
        encoded.chop(1);
    QByteArray path = QXURLEncoding::encodePath(engine.path());
    while (path.startsWith('/'))
        path.remove(0, 1);
    encoded += '/';
    encoded += path;
    QByteArray query = base.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray publicQuery =
        QXURLEncoding::queryString(QXRequestParam::publicParamsAppend(engine.query().value_or(qx::ValueMap())));
    if (!publicQuery.isEmpty()) {
        if (!query.isEmpty()) query += '&';
        query += publicQuery;
    }
    if (!query.isEmpty()) encoded += '?' + query;
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

void QXHTTPSessionManager::appendHeaderFields(const std::optional<QXHTTPHeaderMap> &fields, QXURLRequest &request) {
    if (!fields) return;
    for (auto it = fields->constBegin(); it != fields->constEnd(); ++it)
        request.setValueForHTTPHeaderField(it.value().toUtf8(), it.key().toUtf8());
}

void QXHTTPSessionManager::appendSignatureFieldsOfEngine(const QXBaseRequestEngine &engine, QXURLRequest &request) {
    if (!engine.isNeedSignaure()) return;
    appendHeaderFields(QXAPISignature::headersForRequest(request), request);
}

QString QXHTTPSessionManager::defaultDownloadCachePath() {
    return QXFileManager::downloadCachePath();
}

QString QXHTTPSessionManager::defaultDownloadDestination(const QString &suggestedName) {
    // Only a base name ever names the file: no folders, no climbing out of the download folder.
    const QString name = QXFileManager::safeFileName(suggestedName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (name.isEmpty() || dot < 0) return {};
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(qx::Clock::current().wallMs());
    const QString stamp = now.toString(QStringLiteral("yyyyMMddHHmmss")) +
                          QStringLiteral("%1").arg(now.time().msec() / 10, 2, 10, QLatin1Char('0'));
    const QString folder = defaultDownloadCachePath();
    if (folder.isEmpty()) return {};
    return QDir(folder).filePath(name.left(dot) + stamp + QLatin1Char('.') + name.mid(dot + 1));
}

std::shared_ptr<QXURLSessionTask> QXHTTPSessionManager::makeTask(QXURLRequest request, QXTransferKind kind,
                                                                 const QXBaseRequestEngine &engine,
                                                                 ResponseCallback response) {
    std::shared_ptr<QXURLSessionTask> task(new QXURLSessionTask(weak_from_this(), std::move(request), kind));
    task->m_progress = engine.progressBlock();
    task->m_destination = engine.destinationBlock();
    task->m_callback = std::move(response);
    return task;
}

std::shared_ptr<QXURLSessionTask> QXHTTPSessionManager::assembleTask(
    const QXBaseRequestEngine &engine, const QString &host, QXTransferKind kind, EngineHeader engineHeader,
    const RequestBuilder &build, ResponseCallback response, qx::Error *buildError) {
    const std::optional<QUrl> url = requestURLOfEngine(engine, host);
    std::optional<QXURLRequest> request = url ? build(*url) : std::nullopt;
    if (!request) {
        if (buildError) *buildError = qx_http_session::noURLError();
        return nullptr;
    }
    if (engineHeader == EngineHeader::merged) appendHeaderFields(engine.header(), *request);
    appendSignatureFieldsOfEngine(engine, *request);
    return makeTask(std::move(*request), kind, engine, std::move(response));
}

std::shared_ptr<QXURLSessionTask> QXHTTPSessionManager::commonRequestWithEngine(const QXBaseRequestEngine &engine,
                                                                                const QString &host,
                                                                                ResponseCallback response,
                                                                                qx::Error *buildError) {
    const auto build = [&](const QUrl &base) -> std::optional<QXURLRequest> {
        const QByteArray method = engine.HTTPMethodString().toLatin1();
        std::optional<QUrl> url = base;
        QByteArray body;
        if (engine.params()) {
            const qx::ValueMap &params = *engine.params();
            if (qx_http_session::encodesParametersInURI(method))
                url = qx_http_session::withQueryAppended(base, QXURLEncoding::queryString(params));
            else
                body = qx_http_session::isHttp(m_requestType) ? QXURLEncoding::queryString(params)
                                                              : qx::toJson(params);
        }
        if (!url) return std::nullopt;
        QXURLRequest request = serializerRequest(*url, method);
        request.setHTTPBody(body);
        return request;
    };
    return assembleTask(engine, host, QXTransferKind::data, EngineHeader::merged, build, std::move(response),
                        buildError);
}

namespace qx_http_session {

// The multipart request of constructing and upload-file engines: parameters first, then the
// engine's parts.
QXURLRequest multipartRequest(QXURLRequest request, const QXBaseRequestEngine &engine) {
    QXMultipartFormData form;
    const qx::ValueMap params = engine.params().value_or(qx::ValueMap());
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        form.appendPartWithFormData(QXURLEncoding::parameterText(it.value()).toUtf8(), it.key());
    if (engine.constructingBodyBlock()) engine.constructingBodyBlock()(form);
    request.setValueForHTTPHeaderField(form.contentType(), "Content-Type");
    request.setHTTPBody(form.body());
    request.setHasBodyStream(true);
    return request;
}

} // namespace qx_http_session

std::shared_ptr<QXURLSessionTask> QXHTTPSessionManager::constructingRequestWithEngine(
    const QXBaseRequestEngine &engine, const QString &host, ResponseCallback response, qx::Error *buildError) {
    const auto build = [&](const QUrl &url) -> std::optional<QXURLRequest> {
        return qx_http_session::multipartRequest(serializerRequest(url, engine.HTTPMethodString().toLatin1()),
                                                 engine);
    };
    return assembleTask(engine, host, QXTransferKind::upload, EngineHeader::merged, build,
                        std::move(response), buildError);
}

std::shared_ptr<QXURLSessionTask> QXHTTPSessionManager::uploadFileRequestWithEngine(const QXBaseRequestEngine &engine,
                                                                                    const QString &host,
                                                                                    ResponseCallback response,
                                                                                    qx::Error *buildError) {
    // The engine's header map is not merged here: this kind sets its headers through the
    // header inspector.
    const auto build = [&](const QUrl &url) -> std::optional<QXURLRequest> {
        QXURLRequest request = qx_http_session::multipartRequest(
            serializerRequest(url, engine.HTTPMethodString().toLatin1()), engine);
        if (engine.headerInspectorBlock()) {
            QXHTTPHeaderMap current;
            for (const auto &field : request.allHTTPHeaderFields())
                current.insert(QString::fromUtf8(field.first), QString::fromUtf8(field.second));
            const QXHTTPHeaderMap replaced = engine.headerInspectorBlock()(current);
            request.setAllHTTPHeaderFields({});
            appendHeaderFields(replaced, request);
        }
        if (engine.bodyInspectorBlock()) {
            request.setHTTPBody(engine.bodyInspectorBlock()(request.HTTPBody()));
            request.setHasBodyStream(false);
        }
        return request;
    };
    return assembleTask(engine, host, QXTransferKind::upload, EngineHeader::setByKind, build,
                        std::move(response), buildError);
}

std::shared_ptr<QXURLSessionTask> QXHTTPSessionManager::downloadRequestWithEngine(const QXBaseRequestEngine &engine,
                                                                                  const QString &host,
                                                                                  ResponseCallback response,
                                                                                  qx::Error *buildError) {
    // A plain GET: neither the serializer's headers nor its time-out apply.
    const auto build = [](const QUrl &url) -> std::optional<QXURLRequest> {
        return QXURLRequest(url, QByteArrayLiteral("GET"));
    };
    return assembleTask(engine, host, QXTransferKind::download, EngineHeader::merged, build,
                        std::move(response), buildError);
}

// ---- running tasks ------------------------------------------------------------------------

void QXHTTPSessionManager::enqueue(const std::shared_ptr<QXURLSessionTask> &task) {
    {
        std::lock_guard lock(m_queueMutex);
        if (m_running >= kMaxConcurrentOperationCount) {
            m_waiting.push_back(task);
            return;
        }
        ++m_running;
    }
    startTransfer(task);
}

void QXHTTPSessionManager::startTransfer(const std::shared_ptr<QXURLSessionTask> &task) {
    {
        std::lock_guard lock(task->m_mutex);
        task->m_state = QXURLSessionTask::State::running;
        task->m_fetchStart = qx::Clock::current().monotonicMs() / 1000.0;
    }
    std::shared_ptr<QXHTTPSessionManager> self = shared_from_this();
    std::shared_ptr<QXTransportTask> transfer =
        m_transport->start(task->m_request, task->m_kind, task->m_progress,
                           [self, task](QXTransferResult result) { self->transferFinished(task, std::move(result)); });
    bool cancelNow = false;
    {
        std::lock_guard lock(task->m_mutex);
        task->m_transfer = transfer;
        cancelNow = task->m_cancelled && task->m_state == QXURLSessionTask::State::running;
    }
    if (cancelNow && transfer) transfer->cancel();
}

void QXHTTPSessionManager::transferFinished(const std::shared_ptr<QXURLSessionTask> &task, QXTransferResult result) {
    std::shared_ptr<QXURLSessionTask> next;
    {
        std::lock_guard lock(m_queueMutex);
        --m_running;
        while (!m_waiting.empty() && !next) {
            std::shared_ptr<QXURLSessionTask> candidate = std::move(m_waiting.front());
            m_waiting.pop_front();
            if (candidate->state() == QXURLSessionTask::State::waiting) next = std::move(candidate);
        }
        if (next) ++m_running;
    }
    if (next) startTransfer(next);
    recordMetrics(task, result);
    deliver(task, std::move(result));
}

void QXHTTPSessionManager::setupMetrics() {
    if (m_metricsInstalled.load()) return;
    if (!QXNetworkMetrics::shared()->isAllowedStatistics()) return; // the next task tries again
    m_metricsInstalled.store(true);
}

void QXHTTPSessionManager::recordMetrics(const std::shared_ptr<QXURLSessionTask> &task,
                                         const QXTransferResult &result) const {
    if (!m_metricsInstalled.load() || !task->isMetricsEnabled()) return;
    // A transfer cancelled by its caller measured nothing.
    if (result.error && result.error->domain == QXURLErrorDomain && result.error->code == QXURLErrorCancelled)
        return;
    double fetchStart = 0;
    {
        std::lock_guard lock(task->m_mutex);
        fetchStart = task->m_fetchStart;
    }
    const QXNetworkTransactionMetrics transaction = QXNetworkTransactionMetrics::ofTransfer(
        task->m_request, result, fetchStart, qx::Clock::current().monotonicMs() / 1000.0);
    QXNetworkMetrics::shared()->record(&transaction, MetricsSourceType::httpEngine);
}

void QXHTTPSessionManager::taskCancelledBeforeStart(const std::shared_ptr<QXURLSessionTask> &task) {
    QXTransferResult result;
    result.error = QXURLError(QXURLErrorCancelled, QStringLiteral("cancelled"), task->m_request.URL());
    deliver(task, std::move(result));
}

void QXHTTPSessionManager::deliver(const std::shared_ptr<QXURLSessionTask> &task, QXTransferResult result) {
    const QXSerializerType responseType = m_responseType;
    qx::ConcurrentQueue::global().post([task, responseType, result = std::move(result)]() mutable {
        std::optional<qx::Error> error = result.error;
        qx::Value object;
        const QXURLResponsePtr &response = result.response;
        if (task->m_kind == QXTransferKind::download) {
            if (!error && response && !qx_http_session::is2xx(response->statusCode())) {
                error = QXURLError(QXURLErrorBadServerResponse,
                                   QStringLiteral("Request failed: HTTP status %1").arg(response->statusCode()),
                                   response->URL(), response);
            }
            if (error) {
                if (!result.downloadedFile.isEmpty()) QFile::remove(result.downloadedFile);
            } else if (!result.downloadedFile.isEmpty()) {
                QString destination =
                    task->m_destination
                        ? task->m_destination(result.downloadedFile, response)
                        : QXHTTPSessionManager::defaultDownloadDestination(response ? response->suggestedFilename()
                                                                                    : QString());
                if (destination.isEmpty()) destination = result.downloadedFile;
                if (qx_http_session::moveFile(result.downloadedFile, destination)) {
                    object = destination;
                } else {
                    QFile::remove(result.downloadedFile);
                    error = QXURLError(QXURLErrorCannotMoveFile,
                                       QStringLiteral("cannot move the download to %1").arg(destination),
                                       task->m_request.URL(), response);
                }
            }
        } else if (!error) {
            object = qx_http_session::decodeAnswer(responseType, response, result.data, error);
        }
        QXURLSessionTask::ResponseCallback callback;
        {
            std::lock_guard lock(task->m_mutex);
            task->m_state = QXURLSessionTask::State::completed;
            task->m_transfer.reset();
            callback = std::move(task->m_callback);
            task->m_callback = nullptr;
            task->m_progress = nullptr;
        }
        if (callback) callback(response, object, error);
    });
}

// ---- QXHTTPSessionsManager ----------------------------------------------------------------

QXHTTPSessionsManager::QXHTTPSessionsManager()
    : m_factory([] { return std::make_shared<QXNetworkTransport>(); }) {}

QXHTTPSessionsManager &QXHTTPSessionsManager::sharedManager() {
    static QXHTTPSessionsManager manager;
    return manager;
}

QString QXHTTPSessionsManager::keyForSerializerTypes(QXSerializerType requestType, QXSerializerType responseType) {
    return QStringLiteral("req_%1_to_resp_%2")
        .arg(qx_http_session::isHttp(requestType) ? QStringLiteral("http") : QStringLiteral("json"),
             qx_http_session::isHttp(responseType) ? QStringLiteral("http") : QStringLiteral("json"));
}

std::shared_ptr<QXHTTPSessionManager>
QXHTTPSessionsManager::sessionManagerWithRequestSerializerType(QXSerializerType requestType,
                                                               QXSerializerType responseType) {
    const QString key = keyForSerializerTypes(requestType, responseType);
    std::lock_guard lock(m_mutex);
    std::shared_ptr<QXHTTPSessionManager> &manager = m_sessionManagers[key];
    if (!manager) {
        const QXSerializerType request = qx_http_session::isHttp(requestType) ? QXSerializerType::http
                                                                              : QXSerializerType::json;
        const QXSerializerType response = qx_http_session::isHttp(responseType) ? QXSerializerType::http
                                                                                : QXSerializerType::json;
        manager = std::make_shared<QXHTTPSessionManager>(request, response, m_factory());
    }
    return manager;
}

void QXHTTPSessionsManager::setTransportFactory(TransportFactory factory) {
    std::lock_guard lock(m_mutex);
    m_factory = factory ? std::move(factory) : TransportFactory([] { return std::make_shared<QXNetworkTransport>(); });
    m_sessionManagers.clear();
}

std::shared_ptr<QXTransport> QXHTTPSessionsManager::makeTransport() {
    TransportFactory factory;
    {
        std::lock_guard lock(m_mutex);
        factory = m_factory;
    }
    return factory();
}

std::shared_ptr<QXURLSessionTask> QXHTTPSessionsManager::taskWithEngine(const std::shared_ptr<QXBaseRequestEngine> &engine,
                                                                        const QString &host,
                                                                        QXURLSessionTask::ResponseCallback response,
                                                                        qx::Error *buildError) {
    if (!engine || !response) return nullptr;
    std::shared_ptr<QXHTTPSessionManager> manager =
        sessionManagerWithRequestSerializerType(engine->requestSerializerType(), engine->responseSerializerType());
    manager->setupMetrics();
    std::shared_ptr<QXURLSessionTask> task;
    switch (engine->dataType()) {
    case QXRequestDataType::download:
        task = manager->downloadRequestWithEngine(*engine, host, std::move(response), buildError);
        break;
    case QXRequestDataType::uploadFile:
        task = manager->uploadFileRequestWithEngine(*engine, host, std::move(response), buildError);
        break;
    case QXRequestDataType::constructing:
        task = manager->constructingRequestWithEngine(*engine, host, std::move(response), buildError);
        break;
    default:
        task = manager->commonRequestWithEngine(*engine, host, std::move(response), buildError);
        break;
    }
    if (task) task->setMetricsEnabled(engine->isAllMetricsEnabled() || engine->isMetricsEnabled());
    return task;
}
