// The base of every request to the back-end's HTTP services.
//
// One engine is one request: a builder makes it with a method and a path, chained setters
// fill it, and the caller runs it with execute() (a completion on the main thread) or
// subscribes to signal() (cold: every subscription sends again; disposing cancels). Each
// back-end service has a subclass that answers the service questions (business name, base
// URL, default headers, inspector, token dependence, signing); builders are templates so
// that a subclass's endpoints make engines of that subclass.
//
// Road of a request: abort check (-999 parameter error, -998 token not ready) -> the
// session manager builds the request (URL, public parameters, headers, signature) and the
// task -> transfer -> on the completion queue: error log, slow-request warning above 500 ms,
// the service's inspector, the transformers -> delivery on the main thread -> for transport
// failures that name a bad host (HTTP 404, host lookup, TLS), failover to the next host.
#pragma once

#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/http/QXURLResponse.h"
#include "platform/signal.h"
#include "platform/value.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QXMultipartFormData;
class QXURLSessionTask;

enum QXRequestHTTPMethod : quint64 {
    QXRequestHTTPMethodGET = 0,
    QXRequestHTTPMethodPOST = 1,
    QXRequestHTTPMethodPUT = 2,
    QXRequestHTTPMethodDELETE = 3,
    QXRequestHTTPMethodHEAD = 4,
    QXRequestHTTPMethodPATCH = 5,
    QXRequestHTTPMethodDOWNLOAD = 999, // a marker only: a download needs dataType download
};

enum class QXRequestDataType : quint64 {
    common = 0,       // parameters encoded by the serializer
    constructing = 1, // multipart form built by constructingBodyBlock, sent streamed
    download = 2,     // the answer is written to a file
    uploadFile = 3,   // multipart upload whose headers and body the inspector blocks may rewrite
};

enum class QXSerializerType : quint64 {
    none = 0, // behaves as json
    json = 1, // requests: JSON body; answers: JSON
    http = 2, // requests: form body; answers: raw bytes
};

// Failure codes of requests that were never sent.
inline constexpr qint64 QXRequestErrorCodeParams = -999;
inline constexpr qint64 QXRequestErrorCodeAccessToken = -998;

class QXBaseRequestEngine : public std::enable_shared_from_this<QXBaseRequestEngine> {
public:
    using Completion = std::function<void(const qx::Value &result, const std::optional<qx::Error> &error)>;
    using SuccessHandler = std::function<qx::Value(const QXURLResponsePtr &response, const qx::Value &result)>;
    using ResultHandler = std::function<qx::Value(const QXURLResponsePtr &response, const qx::Value &result,
                                                  const std::optional<qx::Error> &error)>;
    using ProgressBlock = std::function<void(qint64 done, qint64 total)>;
    // (temporary file, answer) -> where to keep the download; an empty text keeps it where it is.
    using DestinationBlock = std::function<QString(const QString &temporaryFile, const QXURLResponsePtr &response)>;
    using ConstructingBodyBlock = std::function<void(QXMultipartFormData &form)>;
    using HeaderInspectorBlock = std::function<QXHTTPHeaderMap(const QXHTTPHeaderMap &fields)>;
    using BodyInspectorBlock = std::function<QByteArray(const QByteArray &body)>;

    QXBaseRequestEngine() = default;
    virtual ~QXBaseRequestEngine() = default;
    QXBaseRequestEngine(const QXBaseRequestEngine &) = delete;
    QXBaseRequestEngine &operator=(const QXBaseRequestEngine &) = delete;

    // ---- builders -----------------------------------------------------------------------

    template <class E = QXBaseRequestEngine> static std::shared_ptr<E> GET(const QString &path) {
        return engineWithHTTPMethod<E>(QXRequestHTTPMethodGET, path);
    }
    template <class E = QXBaseRequestEngine> static std::shared_ptr<E> POST(const QString &path) {
        return engineWithHTTPMethod<E>(QXRequestHTTPMethodPOST, path);
    }
    template <class E = QXBaseRequestEngine> static std::shared_ptr<E> PUT(const QString &path) {
        return engineWithHTTPMethod<E>(QXRequestHTTPMethodPUT, path);
    }
    template <class E = QXBaseRequestEngine> static std::shared_ptr<E> DELETE(const QString &path) {
        return engineWithHTTPMethod<E>(QXRequestHTTPMethodDELETE, path);
    }
    template <class E = QXBaseRequestEngine> static std::shared_ptr<E> HEAD(const QString &path) {
        return engineWithHTTPMethod<E>(QXRequestHTTPMethodHEAD, path);
    }
    template <class E = QXBaseRequestEngine> static std::shared_ptr<E> PATCH(const QString &path) {
        return engineWithHTTPMethod<E>(QXRequestHTTPMethodPATCH, path);
    }
    template <class E = QXBaseRequestEngine> static std::shared_ptr<E> DOWNLOAD(const QString &path) {
        return engineWithHTTPMethod<E>(QXRequestHTTPMethodDOWNLOAD, path);
    }
    template <class E = QXBaseRequestEngine>
    static std::shared_ptr<E> engineWithHTTPMethod(QXRequestHTTPMethod method, const QString &path) {
        auto engine = std::make_shared<E>();
        engine->setHTTPMethod(method);
        engine->setDebugLogDescriptionEnable(true);
        engine->setPath(path);
        return engine;
    }
    // An engine that fails at once with -999 "参数错误" and sends nothing; endpoint builders
    // return it for unusable arguments. `selector` names the builder.
    template <class E = QXBaseRequestEngine>
    static std::shared_ptr<E> incorrectParamsFailedWithSEL(const QString &selector = QString()) {
        auto engine = std::make_shared<E>();
        engine->setParamsError(incorrectParamsError(engine->className(), selector));
        return engine;
    }
    // The error of incorrectParamsFailedWithSEL (also logged).
    static qx::Error incorrectParamsError(const QString &className, const QString &selector);

    // ---- what each service answers ------------------------------------------------------

    // The class's name in texts (diagnostics).
    virtual QString className() const { return QStringLiteral("QXBaseRequestEngine"); }
    // The service name used for host failover ("hqlist", "trade", ...); null in the base.
    virtual QString businessName() const { return {}; }
    virtual QString baseURLString() const { return {}; }
    virtual QString baseURLStringOfAccountID(const QString &accountID) const;
    virtual std::optional<QXHTTPHeaderMap> defaultHeader() const { return std::nullopt; }
    virtual const QXInspectorProxy *defaultInspectorProxy() const { return &QXDefaultInspectorProxy::shared(); }
    virtual bool shouldDependenOnAccessToken() const { return false; }
    virtual bool isAllMetricsEnabled() const { return false; }
    // Signed with the gateway signature (sign-in and geolocation services).
    virtual bool isNeedSignaure() const { return false; }

    // ---- chained setters (each returns this engine) ---------------------------------------

    QXBaseRequestEngine &appendHost(const QString &host);
    QXBaseRequestEngine &appendPath(const QString &path);
    QXBaseRequestEngine &appendParams(const qx::ValueMap &params);
    QXBaseRequestEngine &appendHeader(const QXHTTPHeaderMap &header);
    QXBaseRequestEngine &appendQuery(const qx::ValueMap &query);
    QXBaseRequestEngine &appendDataType(QXRequestDataType dataType);
    QXBaseRequestEngine &appendHTTPMethod(QXRequestHTTPMethod method);
    QXBaseRequestEngine &appendMetrics(bool enabled);
    QXBaseRequestEngine &setupDebugLogDescriptionEnable(bool enabled);
    // Set the transformers; an empty function leaves them unchanged.
    QXBaseRequestEngine &handler(ResultHandler handler);
    QXBaseRequestEngine &successed(SuccessHandler handler);

    // ---- properties -----------------------------------------------------------------------

    const std::optional<qx::Error> &paramsError() const { return m_paramsError; }
    void setParamsError(std::optional<qx::Error> error) { m_paramsError = std::move(error); }
    const SuccessHandler &innserSucHandler() const { return m_innserSucHandler; }
    void setInnserSucHandler(SuccessHandler handler) { m_innserSucHandler = std::move(handler); }
    const ResultHandler &innerHandler() const { return m_innerHandler; }
    void setInnerHandler(ResultHandler handler) { m_innerHandler = std::move(handler); }
    const QString &host() const { return m_host; }
    void setHost(const QString &host) { m_host = host; }
    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    const std::optional<qx::ValueMap> &params() const { return m_params; }
    void setParams(std::optional<qx::ValueMap> params) { m_params = std::move(params); }
    // The header set on this engine, else the class's default header.
    std::optional<QXHTTPHeaderMap> header() const;
    void setHeader(std::optional<QXHTTPHeaderMap> header) { m_header = std::move(header); }
    // The query items of the URL; an engine may add items of its own when the request is built.
    virtual std::optional<qx::ValueMap> query() const { return m_query; }
    void setQuery(std::optional<qx::ValueMap> query) { m_query = std::move(query); }
    QXRequestDataType dataType() const { return m_dataType; }
    void setDataType(QXRequestDataType dataType) { m_dataType = dataType; }
    QXRequestHTTPMethod HTTPMethod() const { return m_HTTPMethod; }
    void setHTTPMethod(QXRequestHTTPMethod method) { m_HTTPMethod = method; }
    bool isMetricsEnabled() const { return m_isMetricsEnabled; }
    void setMetricsEnabled(bool enabled) { m_isMetricsEnabled = enabled; }
    const QString &accountID() const { return m_accountID; }
    void setAccountID(const QString &accountID) { m_accountID = accountID; }
    const ProgressBlock &progressBlock() const { return m_progressBlock; }
    void setProgressBlock(ProgressBlock block) { m_progressBlock = std::move(block); }
    const DestinationBlock &destinationBlock() const { return m_destinationBlock; }
    void setDestinationBlock(DestinationBlock block) { m_destinationBlock = std::move(block); }
    const ConstructingBodyBlock &constructingBodyBlock() const { return m_constructingBodyBlock; }
    void setConstructingBodyBlock(ConstructingBodyBlock block) { m_constructingBodyBlock = std::move(block); }
    const HeaderInspectorBlock &headerInspectorBlock() const { return m_headerInspectorBlock; }
    void setHeaderInspectorBlock(HeaderInspectorBlock block) { m_headerInspectorBlock = std::move(block); }
    const BodyInspectorBlock &bodyInspectorBlock() const { return m_bodyInspectorBlock; }
    void setBodyInspectorBlock(BodyInspectorBlock block) { m_bodyInspectorBlock = std::move(block); }
    // The inspector of this request, else the class's default one.
    virtual const QXInspectorProxy *inspectorProxy() const;
    void setInspectorProxy(const QXInspectorProxy *inspector) { m_inspectorProxy = inspector; }
    QXSerializerType requestSerializerType() const { return m_requestSerializerType; }
    void setRequestSerializerType(QXSerializerType type) { m_requestSerializerType = type; }
    QXSerializerType responseSerializerType() const { return m_responseSerializerType; }
    void setResponseSerializerType(QXSerializerType type) { m_responseSerializerType = type; }
    bool keepCurrentThread() const { return m_keepCurrentThread; }
    void setKeepCurrentThread(bool keep) { m_keepCurrentThread = keep; }
    bool debugLogDescriptionEnable() const { return m_debugLogDescriptionEnable; }
    void setDebugLogDescriptionEnable(bool enabled) { m_debugLogDescriptionEnable = enabled; }

    // "GET" … "PATCH", "DOWNLOAD"; empty for other codes.
    QString HTTPMethodString() const;
    // The path without any "%" (polling works key their requests by it).
    QString keyPath() const;
    // GET, DELETE and HEAD put their parameters into the URL.
    bool isHTTPMethodsEncodingParametersInURI() const;

    // ---- running --------------------------------------------------------------------------

    // Runs the request; the completion gets (result, error) once, on the main thread unless
    // keepCurrentThread (failures before sending: at once, on the calling thread). Returns
    // this engine.
    std::shared_ptr<QXBaseRequestEngine> execute(Completion completion);
    std::shared_ptr<QXBaseRequestEngine> execute(Completion completion, int responseLevel);
    // The same, returning the transfer task (cancellable), or null when nothing was sent.
    std::shared_ptr<QXURLSessionTask> innerExecute(Completion completion, int responseLevel);
    // One value then completion, or an error; every subscription sends again; disposing the
    // subscription cancels the transfer.
    qx::Signal<qx::Value> signal();

    // The error that stops the request before sending, or nothing.
    std::optional<qx::Error> abortRequestError() const;
    // The base URL: the account's when there is an account and the class has one, else the class's.
    QString getRealBaseURL() const;

    // Host failover for a failed transfer (elapsed milliseconds are not used).
    void domainSwitchFor(const QXURLResponsePtr &response, const qx::Error &error, double duration) const;
    static bool hasToSwithDomainBy(int statusCode, qint64 errorCode);

    // The public parameters with query (and for GET/HEAD/DELETE the params), keys sorted,
    // "name=value" joined by "&", unencoded.
    QString getSignatureQuery() const;

    // Lines "baseURLString:", "URLString:", "params:", "header:", "query:" (when set) and
    // "HTTPMethod:"; secret header values are masked.
    QString description() const;

    // The slow-request threshold in milliseconds.
    static constexpr double kSlowRequestMilliseconds = 500.0;

private:
    std::optional<qx::Error> m_paramsError;
    SuccessHandler m_innserSucHandler;
    ResultHandler m_innerHandler;
    QString m_host;
    QString m_path;
    std::optional<qx::ValueMap> m_params;
    std::optional<QXHTTPHeaderMap> m_header;
    std::optional<qx::ValueMap> m_query;
    QXRequestDataType m_dataType = QXRequestDataType::common;
    QXRequestHTTPMethod m_HTTPMethod = QXRequestHTTPMethodGET;
    bool m_isMetricsEnabled = false;
    QString m_accountID;
    ProgressBlock m_progressBlock;
    DestinationBlock m_destinationBlock;
    ConstructingBodyBlock m_constructingBodyBlock;
    HeaderInspectorBlock m_headerInspectorBlock;
    BodyInspectorBlock m_bodyInspectorBlock;
    const QXInspectorProxy *m_inspectorProxy = nullptr;
    QXSerializerType m_requestSerializerType = QXSerializerType::none;
    QXSerializerType m_responseSerializerType = QXSerializerType::none;
    bool m_keepCurrentThread = false;
    bool m_debugLogDescriptionEnable = false;
};

using QXBaseRequestEnginePtr = std::shared_ptr<QXBaseRequestEngine>;
