#include "diagnostics/patch/TTURLSession.h"

#include "diagnostics/patch/TTContext.h"
#include "diagnostics/patch/TTEngine.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXTransport.h"
#include "platform/dispatch.h"

#include <QPointer>

namespace {

QXURLRequest ttRequestFrom(const QVariant &request) {
    if (request.metaType() != QMetaType::fromType<QVariantMap>())
        return QXURLRequest(QUrl(request.toString()));
    const QVariantMap map = request.toMap();
    QXURLRequest urlRequest(QUrl(map.value(QStringLiteral("url")).toString()),
                            map.value(QStringLiteral("method"), QStringLiteral("GET")).toString().toUtf8());
    QXURLRequest::HeaderFields fields;
    const QVariantMap headers = map.value(QStringLiteral("headers")).toMap();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        fields.append({it.key().toUtf8(), it.value().toString().toUtf8()});
    urlRequest.setAllHTTPHeaderFields(fields);
    if (map.contains(QStringLiteral("body")))
        urlRequest.setHTTPBody(map.value(QStringLiteral("body")).toString().toUtf8());
    return urlRequest;
}

QObject *ttSessionParent() {
    TTEngine *engine = TTEngine::shareInstance();
    return engine && engine->context() ? engine->context()->holderParent() : nullptr;
}

} // namespace

TTURLSessionTask::TTURLSessionTask(QVariant request, TTBlock completion, QObject *parent)
    : QObject(parent)
    , m_request(std::move(request))
    , m_completion(std::move(completion)) {}

TTURLSessionTask::~TTURLSessionTask() {
    if (m_task) m_task->cancel();
}

void TTURLSessionTask::resume() {
    if (m_started) return;
    m_started = true;
    const QXURLRequest request = ttRequestFrom(m_request);
    const std::shared_ptr<QXTransport> transport = QXHTTPSessionsManager::sharedManager().makeTransport();
    if (!transport) return;
    QPointer<TTURLSessionTask> self(this);
    const TTBlock completion = m_completion;
    m_task = transport->start(
        request, QXTransferKind::data, {}, [self, completion, transport](QXTransferResult result) {
            qx::dispatch::runOnMain([self, completion, result = std::move(result)] {
                if (self) self->m_task.reset();
                if (!completion) return;
                QVariant response;
                if (result.response) {
                    QVariantMap headers;
                    for (const auto &field : result.response->headerFields())
                        headers.insert(QString::fromUtf8(field.first), QString::fromUtf8(field.second));
                    response = QVariantMap{{QStringLiteral("statusCode"), result.response->statusCode()},
                                           {QStringLiteral("URL"), result.response->URL().toString()},
                                           {QStringLiteral("headers"), headers}};
                }
                QVariant error;
                if (result.error) {
                    error = QVariantMap{{QStringLiteral("code"), result.error->code},
                                        {QStringLiteral("message"), result.error->message}};
                }
                completion({QString::fromUtf8(result.data), response, error});
            });
        });
}

void TTURLSessionTask::cancel() {
    if (m_task) m_task->cancel();
}

TTURLSessionTask *TTURLSession::trelix_dataTaskWithRequest(const QVariant &request,
                                                           const TTBlock &completionHandler) {
    return new TTURLSessionTask(request, completionHandler, this);
}

TTURLSessionClass &TTURLSessionClass::instance() {
    static TTURLSessionClass *instance = new TTURLSessionClass();
    return *instance;
}

TTURLSession *TTURLSessionClass::sharedSession() {
    return new TTURLSession(ttSessionParent());
}
