// The provider of the typed layer: sends a service's configuration, first offering it to the
// configuration's insertion work (the push gateway), over HTTP when there is none or the work
// declines. Plugins see every outgoing HTTP request and every response.
//
// HTTP goes through the engines' transport (QXTransport; the session's transport is the one
// the engine session managers are made with). A service that names its business name has its
// failing hosts reported to the host selection (QXDomains) by the engines' failover rule.
//
// Data and upload requests whose metrics are on (the configuration's or the service's switch)
// are measured by the network metrics (QXNetworkMetrics) when they finish.
//
// Every request completes exactly once, always posted to the callback queue (the main thread
// by default): successes, HTTP failures, an insertion work's failure, a request that has no
// address (emptyData) and one that cannot be built (aferror, -999 "发起请求失败").
#pragma once

#include "net/http/QXBusinessName.h"
#include "net/http/QXHTTP.h"
#include "net/http/QXHTTPConfigs.h"
#include "net/http/QXHTTPResposne.h"
#include "net/http/QXTransport.h"
#include "platform/executor.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// What the provider asks of a service. Read anew whenever needed.
class QXHTTPService {
public:
    virtual ~QXHTTPService() = default;

    // Scheme, host and an optional leading path; empty when the service has none.
    virtual QString baseURL() const = 0;
    // Sent when the configuration has no headers of its own.
    virtual QXHTTPHeaderMap headers() const = 0;
    // Query items of every request of the service.
    virtual qx::ValueMap params() const = 0;
    virtual std::shared_ptr<QXHTTPConfigs::Base> configs() const = 0;
    // Record the network metrics of every data and upload request.
    virtual bool isAllMetricsEnabled() const = 0;
    // The business name whose hosts the base address comes from: HTTP failures that name a
    // bad host move it to its next host. None: no failover.
    virtual std::optional<QXBusinessName> failoverBusinessName() const { return std::nullopt; }
};

// The HTTP client session of a provider: the transport and the queue raw answers arrive on.
class QXHTTPSession {
public:
    QXHTTPSession(std::shared_ptr<QXTransport> transport, qx::Executor *answerQueue = nullptr);

    // A session on a transport from the engines' transport factory (QXHTTPSessionsManager),
    // answering on the main thread.
    static std::shared_ptr<QXHTTPSession> defaultSession();

    const std::shared_ptr<QXTransport> &transport() const { return m_transport; }
    qx::Executor &answerQueue() const { return *m_answerQueue; }

private:
    std::shared_ptr<QXTransport> m_transport;
    qx::Executor *m_answerQueue;
};

class QXHTTPPlugin {
public:
    using PrepareResult = std::variant<QXURLRequest, qx::Error>;

    virtual ~QXHTTPPlugin() = default;
    // Before an HTTP request goes out (data requests and uploads of bytes): the request to
    // send, or an error that fails it (the caller gets aferror). Any thread.
    virtual PrepareResult prepare(const QXURLRequest &request, const QXHTTPSession &session) {
        Q_UNUSED(session);
        return request;
    }
    // Every response, HTTP or insertion work, before it is delivered.
    virtual QXHTTPResposne process(const QXHTTPResposne &response) { return response; }
};

// The untyped core of QXHTTPProvider<S>.
class QXHTTPProviderCore {
public:
    using Completion = std::function<void(const QXHTTP::Result &result)>;

    QXHTTPProviderCore(std::shared_ptr<QXHTTPSession> session, QList<std::shared_ptr<QXHTTPPlugin>> plugins);
    virtual ~QXHTTPProviderCore() = default;

    const QList<std::shared_ptr<QXHTTPPlugin>> &plugins() const { return m_plugins; }
    const std::shared_ptr<QXHTTPSession> &session() const { return m_session; }

    // Any thread; returns at once. `callbackQueue` null: the main thread.
    void requestService(std::shared_ptr<const QXHTTPService> service, qx::Executor *callbackQueue,
                        Completion completion) const;

    // The service's base address joined to `path` with one "/" between, its public parameters
    // then `queries` (a query replaces a parameter of the same key) after the base's own query
    // items, names and values fully escaped; none when no valid address can be formed.
    static std::optional<QUrl> requestURL(const QString &path, const std::optional<qx::ValueMap> &queries,
                                          const QXHTTPService &service);
    // A query value's text: texts as they are, integers in digits, floating-point numbers
    // always with a fractional part, Booleans as true and false.
    static QString queryValueText(const qx::Value &value);

private:
    struct Call;
    static void handleInsertionResult(const std::shared_ptr<Call> &call, QXInsertionResult result);
    static void sendOverHTTP(const std::shared_ptr<Call> &call);
    static void startTransfer(const std::shared_ptr<Call> &call, QXURLRequest request, QXTransferKind kind,
                              bool runsPlugins);
    static void handleDataAnswer(const std::shared_ptr<Call> &call, const QXURLRequest &sent,
                                 QXTransferResult answer);
    static void handleDownloadAnswer(const std::shared_ptr<Call> &call, const QXURLRequest &sent,
                                     QXTransferResult answer);
    static QXHTTP::Result finishResponse(const Call &call, QXHTTPResposne response);
    static void reportFailover(const Call &call, const QXTransferResult &answer);
    // The plugins' preparation chain: the request each returns goes to the next.
    static QXHTTPPlugin::PrepareResult willSend(const Call &call, QXURLRequest request);
    static void deliver(const std::shared_ptr<Call> &call, QXHTTP::Result result);

    std::shared_ptr<QXHTTPSession> m_session;
    QList<std::shared_ptr<QXHTTPPlugin>> m_plugins;
};

// A provider bound to one service type S (a value type deriving from QXHTTPService).
template <class S> class QXHTTPProvider : public QXHTTPProviderCore {
public:
    explicit QXHTTPProvider(std::shared_ptr<QXHTTPSession> session = QXHTTPSession::defaultSession(),
                            QList<std::shared_ptr<QXHTTPPlugin>> plugins = {})
        : QXHTTPProviderCore(std::move(session), std::move(plugins)) {}

    // Sends the service's configuration; `completion` runs once on `callbackQueue` (the main
    // thread when null), always posted.
    void request(S service, qx::Executor *callbackQueue, Completion completion) const {
        requestService(std::make_shared<const S>(std::move(service)), callbackQueue, std::move(completion));
    }
    void request(S service, Completion completion) const {
        request(std::move(service), nullptr, std::move(completion));
    }
};
