#include "net/http/QXBaseRequestEngine.h"

#include "core/utilities/QXXTools.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXRequestParam.h"
#include "net/http/QXTransport.h"
#include "net/http/QXURLEncoding.h"
#include "platform/dispatch.h"
#include "platform/json.h"
#include "platform/log.h"

namespace qx_http_engine {

QString errorText(const qx::Error &error) {
    return QStringLiteral("%1 (%2 %3)").arg(error.message, error.domain).arg(error.code);
}

bool isSecretHeader(const QString &name) {
    return name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("TradeToken"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("x-ca-signature"), Qt::CaseInsensitive) == 0;
}

QString mapText(const qx::ValueMap &map) {
    return QString::fromUtf8(qx::toJson(map));
}

} // namespace qx_http_engine

qx::Error QXBaseRequestEngine::incorrectParamsError(const QString &className, const QString &selector) {
    QXHTTPFailedInfoModel record = QXHTTPFailedInfoModel::httpFailedInfoModelWithCode(
        QXRequestErrorCodeParams, 0, QStringLiteral("参数错误"),
        QStringLiteral("请求参数错误，请输入正确的参数进行请求操作。"),
        QStringLiteral("请求参数错误，请输入正确的参数进行请求操作。"));
    const QString extra = selector.isEmpty()
                              ? className
                              : QStringLiteral("网络请求参数错误 --> [%1 %2]").arg(className, selector);
    record.setExtra(extra);
    qx::log::error("请求参数错误：%1", extra);
    return QXErrorConstructor::errorWithFailedMessage(record);
}

QString QXBaseRequestEngine::baseURLStringOfAccountID(const QString &) const {
    return {};
}

// ---- setters ------------------------------------------------------------------------------

QXBaseRequestEngine &QXBaseRequestEngine::appendHost(const QString &host) {
    m_host = host;
    return *this;
}

QXBaseRequestEngine &QXBaseRequestEngine::appendPath(const QString &path) {
    m_path = path;
    return *this;
}

QXBaseRequestEngine &QXBaseRequestEngine::appendParams(const qx::ValueMap &params) {
    m_params = params;
    return *this;
}

QXBaseRequestEngine &QXBaseRequestEngine::appendHeader(const QXHTTPHeaderMap &header) {
    m_header = header;
    return *this;
}

QXBaseRequestEngine &QXBaseRequestEngine::appendQuery(const qx::ValueMap &query) {
    m_query = query;
    return *this;
}

QXBaseRequestEngine &QXBaseRequestEngine::appendDataType(QXRequestDataType dataType) {
    m_dataType = dataType;
    return *this;
}

QXBaseRequestEngine &QXBaseRequestEngine::appendHTTPMethod(QXRequestHTTPMethod method) {
    m_HTTPMethod = method;
    return *this;
}

QXBaseRequestEngine &QXBaseRequestEngine::appendMetrics(bool enabled) {
    m_isMetricsEnabled = enabled;
    return *this;
}

QXBaseRequestEngine &QXBaseRequestEngine::setupDebugLogDescriptionEnable(bool enabled) {
    m_debugLogDescriptionEnable = enabled;
    return *this;
}

QXBaseRequestEngine &QXBaseRequestEngine::handler(ResultHandler handler) {
    if (handler) m_innerHandler = std::move(handler);
    return *this;
}

QXBaseRequestEngine &QXBaseRequestEngine::successed(SuccessHandler handler) {
    if (handler) m_innserSucHandler = std::move(handler);
    return *this;
}

std::optional<QXHTTPHeaderMap> QXBaseRequestEngine::header() const {
    return m_header ? m_header : defaultHeader();
}

const QXInspectorProxy *QXBaseRequestEngine::inspectorProxy() const {
    return m_inspectorProxy ? m_inspectorProxy : defaultInspectorProxy();
}

// ---- derived values -----------------------------------------------------------------------

QString QXBaseRequestEngine::HTTPMethodString() const {
    switch (m_HTTPMethod) {
    case QXRequestHTTPMethodGET:
        return QStringLiteral("GET");
    case QXRequestHTTPMethodPOST:
        return QStringLiteral("POST");
    case QXRequestHTTPMethodPUT:
        return QStringLiteral("PUT");
    case QXRequestHTTPMethodDELETE:
        return QStringLiteral("DELETE");
    case QXRequestHTTPMethodHEAD:
        return QStringLiteral("HEAD");
    case QXRequestHTTPMethodPATCH:
        return QStringLiteral("PATCH");
    case QXRequestHTTPMethodDOWNLOAD:
        return QStringLiteral("DOWNLOAD");
    }
    return QString(QLatin1String(""));
}

QString QXBaseRequestEngine::keyPath() const {
    QString key = m_path;
    return key.remove(QLatin1Char('%'));
}

bool QXBaseRequestEngine::isHTTPMethodsEncodingParametersInURI() const {
    return m_HTTPMethod == QXRequestHTTPMethodGET || m_HTTPMethod == QXRequestHTTPMethodDELETE ||
           m_HTTPMethod == QXRequestHTTPMethodHEAD;
}

std::optional<qx::Error> QXBaseRequestEngine::abortRequestError() const {
    if (m_paramsError) return m_paramsError;
    if (shouldDependenOnAccessToken() && !QXHTTPProviders::isAccessTokenReady()) {
        const QXHTTPFailedInfoModel record = QXHTTPFailedInfoModel::httpFailedInfoModelWithCode(
            QXRequestErrorCodeAccessToken, 0, QStringLiteral("AccessToken过期"),
            QStringLiteral("AccessToken过期，请重新登录"), QStringLiteral("AccessToken过期，请重新登录"));
        return QXErrorConstructor::errorWithFailedMessage(record);
    }
    return std::nullopt;
}

QString QXBaseRequestEngine::getRealBaseURL() const {
    if (!m_accountID.isEmpty()) {
        const QString accountBase = baseURLStringOfAccountID(m_accountID);
        if (!accountBase.isNull()) return accountBase;
    }
    return baseURLString();
}

// ---- running ------------------------------------------------------------------------------

std::shared_ptr<QXBaseRequestEngine> QXBaseRequestEngine::execute(Completion completion) {
    return execute(std::move(completion), 0);
}

std::shared_ptr<QXBaseRequestEngine> QXBaseRequestEngine::execute(Completion completion, int responseLevel) {
    innerExecute(std::move(completion), responseLevel);
    return shared_from_this();
}

std::shared_ptr<QXURLSessionTask> QXBaseRequestEngine::innerExecute(Completion completion, int responseLevel) {
    if (!completion) {
        qx::log::warning("网络请求没有设置回调的block，所以无法发起网络请求");
        return nullptr;
    }
    if (std::optional<qx::Error> abort = abortRequestError()) {
        completion(qx::Value(), abort);
        return nullptr;
    }
    const QXInspectorProxy *inspector = inspectorProxy();
    const std::uint64_t startTick = QXXTools::absoluteTick();
    std::shared_ptr<QXBaseRequestEngine> self = shared_from_this();

    // The inspector's verdict, transformed and delivered.
    auto deliverResult = [self, completion, responseLevel](const QXURLResponsePtr &response, const qx::Value &result,
                                                           const std::optional<qx::Error> &error) {
        qx::Value value = result;
        // The engine's own copy of the error: a result handler may amend its failure record.
        std::optional<qx::Error> delivered = error;
        if (self->m_innerHandler) value = self->m_innerHandler(response, result, delivered);
        if (!delivered && self->m_innserSucHandler && !self->m_innerHandler && responseLevel == 0)
            value = self->m_innserSucHandler(response, result);
        if (self->m_keepCurrentThread) {
            completion(value, delivered);
        } else {
            qx::dispatch::postToMain([completion, value, delivered] { completion(value, delivered); });
        }
    };

    auto onResponse = [self, inspector, startTick, deliverResult](const QXURLResponsePtr &response,
                                                                   const qx::Value &responseObject,
                                                                   const std::optional<qx::Error> &error) {
        const double elapsed = QXXTools::intervalFromAbsoluteBegining(startTick);
        QString urlText = response ? response->URL().toString(QUrl::FullyEncoded) : QString();
        if (urlText.isEmpty() && error) urlText = QXErrorConstructor::failingURLString(*error);
        if (error) qx::log::error("请求出错: %1, Error: %2", urlText, qx_http_engine::errorText(*error));
        if (elapsed > kSlowRequestMilliseconds) qx::log::warning("慢请求(%1ms): %2", elapsed, urlText);
        // Only transport failures move hosts; failures the inspector finds never do. The move
        // comes before delivery, so a retry made by the caller already goes to the next host.
        if (error) self->domainSwitchFor(response, *error, elapsed);
        inspector->inspectorForURLResponse(
            response, responseObject, error,
            [&deliverResult, &response](const qx::Value &result, const std::optional<qx::Error> &verdict) {
                deliverResult(response, result, verdict);
            });
    };

    qx::Error buildError;
    std::shared_ptr<QXURLSessionTask> task =
        QXHTTPSessionsManager::sharedManager().taskWithEngine(self, getRealBaseURL(), onResponse, &buildError);
    if (task) {
        task->resume();
        return task;
    }
    qx::log::error("请求出错: %1, Error: %2", m_path, qx_http_engine::errorText(buildError));
    const QXHTTPFailedInfoModel record = QXHTTPFailedInfoModel::httpFailedInfoModelWithCode(
        QXRequestErrorCodeParams, 0, QStringLiteral("发起请求失败"),
        QStringLiteral("请求参数配置有错，无法发起网络请求。"), QStringLiteral("请求参数配置有错，无法发起网络请求。"));
    completion(qx::Value(), QXErrorConstructor::errorWithFailedMessage(record));
    return nullptr;
}

qx::Signal<qx::Value> QXBaseRequestEngine::signal() {
    if (std::optional<qx::Error> abort = abortRequestError()) return qx::Signal<qx::Value>::fail(*abort);
    std::shared_ptr<QXBaseRequestEngine> self = shared_from_this();
    return qx::Signal<qx::Value>([self](const qx::Observer<qx::Value> &observer) {
        std::shared_ptr<QXURLSessionTask> task = self->innerExecute(
            [observer](const qx::Value &value, const std::optional<qx::Error> &error) {
                if (error) {
                    observer.sendError(*error);
                } else {
                    observer.sendNext(value);
                    observer.sendCompleted();
                }
            },
            0);
        if (!task) return qx::Disposable();
        std::weak_ptr<QXURLSessionTask> weakTask = task;
        return qx::Disposable::action([weakTask] {
            if (auto running = weakTask.lock()) running->cancel();
        });
    });
}

// ---- failover -----------------------------------------------------------------------------

bool QXBaseRequestEngine::hasToSwithDomainBy(int statusCode, qint64 errorCode) {
    if (statusCode == 404) return true;
    switch (errorCode) {
    case QXURLErrorDNSLookupFailed:
    case QXURLErrorSecureConnectionFailed:
    case QXURLErrorServerCertificateHasBadDate:
    case QXURLErrorServerCertificateUntrusted:
    case QXURLErrorServerCertificateHasUnknownRoot:
    case QXURLErrorServerCertificateNotYetValid:
    case QXURLErrorClientCertificateRejected:
    case QXURLErrorClientCertificateRequired:
    case QXURLErrorCannotLoadFromNetwork:
        return true;
    default:
        return false;
    }
}

void QXBaseRequestEngine::domainSwitchFor(const QXURLResponsePtr &response, const qx::Error &error,
                                          double duration) const {
    Q_UNUSED(duration);
    const int status = response ? response->statusCode() : 0;
    if (!hasToSwithDomainBy(status, error.code)) return;
    QUrl url = response ? response->URL() : QUrl();
    const QString failing = QXErrorConstructor::failingURLString(error);
    if (!failing.isEmpty()) url = QUrl(failing);
    QXDomains::shared()->domainSwitchFor(businessName(), m_accountID,
                                         url.isValid() ? std::optional<QUrl>(url) : std::nullopt, status,
                                         error.message);
}

// ---- texts --------------------------------------------------------------------------------

QString QXBaseRequestEngine::getSignatureQuery() const {
    qx::ValueMap all = QXRequestParam::publicParamsAppend(query().value_or(qx::ValueMap()));
    if (isHTTPMethodsEncodingParametersInURI() && m_params) {
        for (auto it = m_params->constBegin(); it != m_params->constEnd(); ++it)
            all.insert(it.key(), it.value());
    }
    // Names and values are encoded, so a value cannot add or cut parameters of a URL built
    // from this text.
    return QString::fromLatin1(QXURLEncoding::queryString(all));
}

QString QXBaseRequestEngine::description() const {
    QString text;
    if (!m_host.isNull()) text += QStringLiteral("baseURLString:%1\n").arg(m_host);
    if (!m_path.isNull()) text += QStringLiteral("URLString:%1\n").arg(m_path);
    if (m_params) text += QStringLiteral("params:%1\n").arg(qx_http_engine::mapText(*m_params));
    if (const std::optional<QXHTTPHeaderMap> fields = header()) {
        qx::ValueMap masked;
        for (auto it = fields->constBegin(); it != fields->constEnd(); ++it)
            masked.insert(it.key(), qx_http_engine::isSecretHeader(it.key()) ? QStringLiteral("<redacted>") : it.value());
        text += QStringLiteral("header:%1\n").arg(qx_http_engine::mapText(masked));
    }
    if (const std::optional<qx::ValueMap> items = query()) text += QStringLiteral("query:%1\n").arg(qx_http_engine::mapText(*items));
    text += QStringLiteral("HTTPMethod:%1\n").arg(HTTPMethodString());
    return text;
}
