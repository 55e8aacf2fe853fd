#include "net/services/QXStockWebEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

namespace {

QXStockWebEngine::Ptr webSurvey(QXStockWebEngine::Maker maker, QXRequestHTTPMethod method, const char *path) {
    auto engine = qx_services::endpoint<QXStockWebEngine>(maker, method, QString::fromLatin1(path));
    engine->appendParams({{QStringLiteral("type"), QXStockWebEngine::clientType()}});
    return engine;
}

} // namespace

QString QXStockWebEngine::baseURLString() const {
    return QXAPIManager::shared().stockWebBase();
}

std::optional<QXHTTPHeaderMap> QXStockWebEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXStockWebEngine::defaultInspectorProxy() const {
    return &QXStockWebEngineInspectorProxy::shared();
}

QXStockWebEngine::Ptr QXStockWebEngine::fetchOmnibusUpgradeAvailable(Maker maker) {
    return qx_services::endpoint<QXStockWebEngine>(maker, QXRequestHTTPMethodGET,
                                                   QStringLiteral("/api/v1/omnibus/upgrade/available"));
}

QXStockWebEngine::Ptr QXStockWebEngine::fetchAuthTicketWithService(const QString &service, Maker maker) {
    if (service.isEmpty())
        return qx_services::invalid<QXStockWebEngine>(maker, "fetchAuthTicketWithService:");
    auto engine = qx_services::endpoint<QXStockWebEngine>(maker, QXRequestHTTPMethodGET,
                                                          QStringLiteral("/xapi/auth/ticket"));
    engine->appendParams({{QStringLiteral("service"), service}});
    return engine;
}

QXStockWebEngine::Ptr QXStockWebEngine::fetchNPSTagsPath(Maker maker) {
    return webSurvey(maker, QXRequestHTTPMethodGET, "/xapi/nps-v2/tags");
}

QXStockWebEngine::Ptr QXStockWebEngine::checkNPSRateStatus(Maker maker) {
    return webSurvey(maker, QXRequestHTTPMethodGET, "/xapi/nps-v2/check");
}

QXStockWebEngine::Ptr QXStockWebEngine::sendNPSRateWithContent(const qx::ValueMap &content, Maker maker) {
    qx::ValueMap params = content;
    params.insert(QStringLiteral("type"), clientType());
    auto engine = qx_services::endpoint<QXStockWebEngine>(maker, QXRequestHTTPMethodPOST,
                                                          QStringLiteral("/xapi/nps-v2/submit"));
    engine->appendParams(params);
    return engine;
}

QXStockWebEngine::Ptr QXStockWebEngine::closeNPSRateWindowRequest(Maker maker) {
    return webSurvey(maker, QXRequestHTTPMethodPOST, "/xapi/nps-v2/close");
}
