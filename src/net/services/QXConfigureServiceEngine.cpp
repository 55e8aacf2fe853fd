#include "net/services/QXConfigureServiceEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

namespace {

QXConfigureServiceEngine::Ptr configureLogEndpoint(QXConfigureServiceEngine::Maker maker,
                                                   const QString &path) {
    auto engine = qx_services::endpoint<QXConfigureServiceEngine>(maker, QXRequestHTTPMethodGET, path);
    const auto user = QXHTTPProviders::userInfo();
    const QString uuid = user ? user->uuid() : QString();
    engine->appendQuery({{QStringLiteral("uuid"), uuid.isNull() ? QStringLiteral("") : uuid}});
    return engine;
}

} // namespace

QString QXConfigureServiceEngine::baseURLString() const {
    return QXAPIManager::shared().viDovoAnalyticsBase();
}

std::optional<QXHTTPHeaderMap> QXConfigureServiceEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXConfigureServiceEngine::defaultInspectorProxy() const {
    return &QXConfigureServiceInspectorProxy::shared();
}

QXConfigureServiceEngine::Ptr QXConfigureServiceEngine::getConfigI18nInfo(Maker maker) {
    return qx_services::endpoint<QXConfigureServiceEngine>(maker, QXRequestHTTPMethodGET,
                                                           QStringLiteral("/config/i18n"));
}

QXConfigureServiceEngine::Ptr QXConfigureServiceEngine::fetchLogCheckInfo(Maker maker) {
    return configureLogEndpoint(maker, QStringLiteral("/app/log/check"));
}

QXConfigureServiceEngine::Ptr QXConfigureServiceEngine::updateLogHandleResult(Maker maker) {
    return configureLogEndpoint(maker, QStringLiteral("/app/log/handle"));
}
