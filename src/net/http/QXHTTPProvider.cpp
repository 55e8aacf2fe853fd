#include "net/http/QXHTTPProvider.h"

#include "net/http/QXBaseRequestEngine.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXNetworkMetrics.h"
#include "net/http/QXURLEncoding.h"
#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/dispatch.h"
#include "platform/json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <atomic>
#include <cmath>

namespace qx_http_provider {

// A request that could not be built; the engines' "发起请求失败".
qx::Error requestNotBuiltError(const QString &why) {
    return qx::Error{QXHTTPErrorDomain, QXRequestErrorCodeParams, QStringLiteral("发起请求失败: ") + why, {}};
}

} // namespace qx_http_provider

// One request on its way; shared by the callbacks handed to the insertion work and the
// transport.
struct QXHTTPProviderCore::Call {
    std::shared_ptr<QXHTTPSession> session;
    QList<std::shared_ptr<QXHTTPPlugin>> plugins;
    std::shared_ptr<const QXHTTPService> service;
    std::shared_ptr<QXHTTPConfigs::Base> configs;
    qx::Executor *callbackQueue = nullptr;
    Completion completion;
    std::atomic<bool> delivered{false};
    std::atomic<bool> insertionAnswered{false};
};

QXHTTPSession::QXHTTPSession(std::shared_ptr<QXTransport> transport, qx::Executor *answerQueue)
    : m_transport(std::move(transport))
    , m_answerQueue(answerQueue ? answerQueue : &qx::mainExecutor()) {}

std::shared_ptr<QXHTTPSession> QXHTTPSession::defaultSession() {
    return std::make_shared<QXHTTPSession>(QXHTTPSessionsManager::sharedManager().makeTransport());
}

QXHTTPProviderCore::QXHTTPProviderCore(std::shared_ptr<QXHTTPSession> session,
                                       QList<std::shared_ptr<QXHTTPPlugin>> plugins)
    : m_session(session ? std::move(session) : QXHTTPSession::defaultSession())
    , m_plugins(std::move(plugins)) {}

void QXHTTPProviderCore::requestService(std::shared_ptr<const QXHTTPService> service,
                                        qx::Executor *callbackQueue, Completion completion) const {
    auto call = std::make_shared<Call>();
    call->session = m_session;
    call->plugins = m_plugins;
    call->service = std::move(service);
    call->configs = call->service ? call->service->configs() : nullptr;
    call->callbackQueue = callbackQueue ? callbackQueue : &qx::mainExecutor();
    call->completion = std::move(completion);
    if (!call->configs) {
        deliver(call, QXHTTP::ReqError::aferror(
                          qx_http_provider::requestNotBuiltError(QStringLiteral("no configuration"))));
        return;
    }
    const std::shared_ptr<QXHTTPInsertionWork> work = call->configs->insertionWork;
    if (!work) {
        sendOverHTTP(call);
        return;
    }
    work->perform(call->configs, [call](QXInsertionResult result) {
        // A work reports once; a second report would answer a finished request.
        if (call->insertionAnswered.exchange(true)) return;
        handleInsertionResult(call, std::move(result));
    });
}

void QXHTTPProviderCore::handleInsertionResult(const std::shared_ptr<Call> &call, QXInsertionResult result) {
    switch (result.kind()) {
    case QXInsertionResult::Kind::successed: {
        const QXHTTP::RespType respType = result.respType().value_or(QXHTTP::RespType::data(result.data()));
        QXHTTPResposne response =
            QXHTTPResposne::gatewayData(result.data(), respType, call->configs->responseType);
        deliver(call, finishResponse(*call, std::move(response)));
        return;
    }
    case QXInsertionResult::Kind::failure:
        if (result.error()) {
            // Through the callback queue like every other outcome, not on the work's thread.
            deliver(call, *result.error());
            return;
        }
        break;
    case QXInsertionResult::Kind::reconnection:
        break;
    }
    sendOverHTTP(call);
}

void QXHTTPProviderCore::sendOverHTTP(const std::shared_ptr<Call> &call) {
    const QXHTTPConfigs::Base &configs = *call->configs;
    const std::optional<QUrl> url = requestURL(configs.path(), configs.queries, *call->service);
    if (!url) {
        deliver(call, QXHTTP::ReqError::emptyData());
        return;
    }
    QXURLRequest request(*url, QXHTTP::methodName(configs.method()));
    // The configuration's headers replace the service's; the two are never merged.
    const QXHTTPHeaderMap headers = configs.headers ? configs.headers->headers : call->service->headers();
    if (const auto fields = QXHTTP::httpHeaders(headers)) request.setAllHTTPHeaderFields(*fields);

    const auto encode = [&](const QXHTTPConfigs::Datas &datas) -> std::optional<qx::Error> {
        if (datas.paramEncodeType.isEncoder())
            return datas.paramEncodeType.encoderValue()->encode(request, datas.parametersData());
        return datas.paramEncodeType.encodingValue()->encode(request, datas.parameters);
    };

    // A download is also a Datas: test it first.
    if (const auto download = std::dynamic_pointer_cast<QXHTTPConfigs::Download>(call->configs)) {
        if (auto error = encode(*download)) return deliver(call, QXHTTP::ReqError::aferror(*error));
        startTransfer(call, std::move(request), QXTransferKind::download, true);
        return;
    }
    if (const auto upload = std::dynamic_pointer_cast<QXHTTPConfigs::Upload>(call->configs)) {
        if (upload->data) {
            request.setHTTPBody(*upload->data);
            startTransfer(call, std::move(request), QXTransferKind::upload, true);
            return;
        }
        if (upload->fileURL) {
            QFile file(upload->fileURL->toLocalFile());
            if (!upload->fileURL->isLocalFile() || !file.open(QIODevice::ReadOnly)) {
                deliver(call, QXHTTP::ReqError::aferror(QXURLError(
                                  QXURLErrorUnsupportedURL,
                                  QStringLiteral("the file to upload cannot be read"), *upload->fileURL)));
                return;
            }
            request.setHTTPBody(file.readAll());
            startTransfer(call, std::move(request), QXTransferKind::upload, false);
            return;
        }
        if (upload->multipartFormData) {
            QXMultipartFormData form;
            upload->multipartFormData(form);
            request.setValueForHTTPHeaderField(form.contentType(), "Content-Type");
            request.setHTTPBody(form.body());
            request.setHasBodyStream(true);
            startTransfer(call, std::move(request), QXTransferKind::upload, false);
            return;
        }
        deliver(call, QXHTTP::ReqError::aferror(
                          qx_http_provider::requestNotBuiltError(QStringLiteral("nothing to upload"))));
        return;
    }
    if (const auto datas = std::dynamic_pointer_cast<QXHTTPConfigs::Datas>(call->configs)) {
        if (auto error = encode(*datas)) return deliver(call, QXHTTP::ReqError::aferror(*error));
        startTransfer(call, std::move(request), QXTransferKind::data, true);
        return;
    }
    deliver(call, QXHTTP::ReqError::aferror(
                      qx_http_provider::requestNotBuiltError(QStringLiteral("no kind of request to send"))));
}

void QXHTTPProviderCore::startTransfer(const std::shared_ptr<Call> &call, QXURLRequest request,
                                       QXTransferKind kind, bool runsPlugins) {
    if (runsPlugins) {
        QXHTTPPlugin::PrepareResult prepared = willSend(*call, request);
        if (auto *error = std::get_if<qx::Error>(&prepared)) {
            // The refused request fails like a transfer: the answer handlers make the response.
            QXTransferResult failed{nullptr, {}, {}, *error};
            qx::Executor &queue = call->session->answerQueue();
            queue.post([call, request, kind, failed = std::move(failed)]() mutable {
                if (kind == QXTransferKind::download)
                    handleDownloadAnswer(call, request, std::move(failed));
                else
                    handleDataAnswer(call, request, std::move(failed));
            });
            return;
        }
        request = std::get<QXURLRequest>(std::move(prepared));
    }
    const std::shared_ptr<QXTransport> transport = call->session->transport();
    if (!transport) {
        deliver(call, QXHTTP::ReqError::aferror(QXURLError(QXURLErrorCannotLoadFromNetwork,
                                                           QStringLiteral("no transport"), request.URL())));
        return;
    }
    qx::Executor *queue = &call->session->answerQueue();
    const bool measured =
        kind != QXTransferKind::download &&
        (call->configs->isMetricsEnabled || (call->service && call->service->isAllMetricsEnabled()));
    const double fetchStart = qx::Clock::current().monotonicMs() / 1000.0;
    transport->start(
        request, kind, {},
        [call, request, kind, queue, measured, fetchStart](QXTransferResult answer) mutable {
            if (measured && !(answer.error && answer.error->domain == QXURLErrorDomain &&
                              answer.error->code == QXURLErrorCancelled)) {
                const QXNetworkTransactionMetrics transaction = QXNetworkTransactionMetrics::ofTransfer(
                    request, answer, fetchStart, qx::Clock::current().monotonicMs() / 1000.0);
                QXNetworkMetrics::shared()->record(&transaction, MetricsSourceType::httpSecondLayer);
            }
            queue->post([call, request = std::move(request), kind, answer = std::move(answer)]() mutable {
                if (kind == QXTransferKind::download)
                    handleDownloadAnswer(call, request, std::move(answer));
                else
                    handleDataAnswer(call, request, std::move(answer));
            });
        });
}

void QXHTTPProviderCore::handleDataAnswer(const std::shared_ptr<Call> &call, const QXURLRequest &sent,
                                          QXTransferResult answer) {
    reportFailover(*call, answer);
    QXHTTPDataResponse raw;
    raw.request = sent;
    raw.response = answer.response;
    if (!answer.error && !answer.data.isEmpty()) raw.data = answer.data;
    raw.error = answer.error;
    deliver(call, finishResponse(*call, QXHTTPResposne::dataResponse(raw, call->configs->responseType)));
}

void QXHTTPProviderCore::handleDownloadAnswer(const std::shared_ptr<Call> &call, const QXURLRequest &sent,
                                              QXTransferResult answer) {
    reportFailover(*call, answer);
    QXHTTPDownloadResponse raw;
    raw.request = sent;
    raw.response = answer.response;
    raw.error = answer.error;
    const auto download = std::dynamic_pointer_cast<QXHTTPConfigs::Download>(call->configs);
    if (!answer.error && !answer.downloadedFile.isEmpty()) {
        QString file = answer.downloadedFile;
        if (download && download->destination) {
            const auto options = download->destination(QUrl::fromLocalFile(file), answer.response);
            const QString target = options.fileURL.toLocalFile();
            bool moved = options.fileURL.isLocalFile() && !target.isEmpty();
            if (moved && options.createIntermediateDirectories)
                moved = QDir().mkpath(QFileInfo(target).absolutePath());
            if (moved && options.removePreviousFile && QFileInfo::exists(target))
                moved = QFile::remove(target);
            if (moved) moved = QFile::rename(file, target);
            if (moved) {
                file = target;
            } else {
                QFile::remove(file);
                file.clear();
                raw.error =
                    QXURLError(QXURLErrorCannotMoveFile, QStringLiteral("the download cannot be moved"),
                               sent.URL(), answer.response);
            }
        }
        if (!file.isEmpty()) raw.fileURL = QUrl::fromLocalFile(file);
    }
    deliver(call, finishResponse(*call, QXHTTPResposne::downloadResponse(raw)));
}

QXHTTP::Result QXHTTPProviderCore::finishResponse(const Call &call, QXHTTPResposne response) {
    const QXHTTPConfigs::Base &configs = *call.configs;
    if (configs.responseType == QXHTTP::ResponseType::json) {
        if (configs.completion) response.setResult(configs.completion(response.result()));
        if (configs.successed) {
            if (auto value = response.value()) response.setResult(configs.successed(std::move(*value)));
        }
    }
    for (const auto &plugin : call.plugins)
        if (plugin) response = plugin->process(response);
    return response.result();
}

void QXHTTPProviderCore::reportFailover(const Call &call, const QXTransferResult &answer) {
    const std::optional<QXBusinessName> business = call.service->failoverBusinessName();
    if (!business) return;
    const int status = answer.response ? answer.response->statusCode() : 0;
    const qint64 code = answer.error ? answer.error->code : 0;
    if (!QXBaseRequestEngine::hasToSwithDomainBy(status, code)) return;
    QUrl url = answer.response ? answer.response->URL() : QUrl();
    if (answer.error) {
        const QString failing = QXErrorConstructor::failingURLString(*answer.error);
        if (!failing.isEmpty()) url = QUrl(failing);
    }
    QXDomains::shared()->domainSwitchFor(QXBusinessNameRawValue(*business), QString(),
                                         url.isValid() ? std::optional<QUrl>(url) : std::nullopt, status,
                                         answer.error ? answer.error->message : QString());
}

QXHTTPPlugin::PrepareResult QXHTTPProviderCore::willSend(const Call &call, QXURLRequest request) {
    for (const auto &plugin : call.plugins) {
        if (!plugin) continue;
        QXHTTPPlugin::PrepareResult prepared = plugin->prepare(request, *call.session);
        if (std::holds_alternative<qx::Error>(prepared)) return prepared;
        request = std::get<QXURLRequest>(std::move(prepared));
    }
    return request;
}

void QXHTTPProviderCore::deliver(const std::shared_ptr<Call> &call, QXHTTP::Result result) {
    if (call->delivered.exchange(true)) return;
    Completion completion = std::move(call->completion);
    if (!completion) return;
    call->callbackQueue->post(
        [completion = std::move(completion), result = std::move(result)] { completion(result); });
}

// ---- addresses ----------------------------------------------------------------------------

QString QXHTTPProviderCore::queryValueText(const qx::Value &value) {
    if (qx::isNullValue(value)) return QString(QLatin1String(""));
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(d, 'f', 1);
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QString::fromUtf8(qx::toJson(value));
    default:
        return QXURLEncoding::parameterText(value);
    }
}

std::optional<QUrl> QXHTTPProviderCore::requestURL(const QString &path,
                                                   const std::optional<qx::ValueMap> &queries,
                                                   const QXHTTPService &service) {
    qx::ValueMap queryMap = service.params();
    if (queries)
        for (auto it = queries->constBegin(); it != queries->constEnd(); ++it)
            queryMap.insert(it.key(), it.value());

    const QString baseText = service.baseURL();
    if (baseText.isEmpty()) return std::nullopt;
    const QUrl base(baseText, QUrl::StrictMode);
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty()) return std::nullopt;

    QByteArray encodedPath = base.path(QUrl::FullyEncoded).toLatin1();
    if (!path.isEmpty()) {
        const QByteArray addition = QXURLEncoding::encodePath(path);
        if (encodedPath.isEmpty()) {
            encodedPath = addition;
        } else {
            const bool baseSlash = encodedPath.endsWith('/');
            const bool pathSlash = addition.startsWith('/');
            if (baseSlash && pathSlash)
                encodedPath += addition.mid(1);
            else if (!baseSlash && !pathSlash)
                encodedPath += '/' + addition;
            else
                encodedPath += addition;
        }
    }
    // A host followed by a path that does not begin with "/" is no address.
    if (!encodedPath.isEmpty() && !encodedPath.startsWith('/')) return std::nullopt;

    QByteArray query = base.query(QUrl::FullyEncoded).toLatin1();
    for (auto it = queryMap.constBegin(); it != queryMap.constEnd(); ++it) {
        if (!query.isEmpty()) query += '&';
        query += QXURLEncoding::encodeQueryComponent(it.key()) + '=' +
                 QXURLEncoding::encodeQueryComponent(queryValueText(it.value()));
    }

    QByteArray encoded = base.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    encoded += encodedPath;
    if (!query.isEmpty()) encoded += '?' + query;
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}
