#include "net/services/QXDiscoveryEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

QString QXDiscoveryEngine::baseURLString() const {
    return QXAPIManager::shared().discoveryBase();
}

std::optional<QXHTTPHeaderMap> QXDiscoveryEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXDiscoveryEngine::defaultInspectorProxy() const {
    return &QXStockDiscoveryInspectorProxy::shared();
}

namespace {

void discoveryDataAnswer(const QXDiscoveryEngine::Ptr &engine) {
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
        return qx_services::mapOrNull(qx_services::at(answer, {"data"}));
    });
}

} // namespace

QXDiscoveryEngine::Ptr QXDiscoveryEngine::fetchActivitiesWithMarket(QXMarketType marketType, Maker maker) {
    Ptr engine = qx_services::endpoint<QXDiscoveryEngine>(maker, QXRequestHTTPMethodGET,
                                                          QStringLiteral("/api/v2/activities/market/list"));
    engine->appendParams({{QStringLiteral("market"),
                           marketType == QXMarketTypeUS ? QStringLiteral("US") : QStringLiteral("HK")},
                          {QStringLiteral("pageSize"), 50}});
    discoveryDataAnswer(engine);
    return engine;
}

QXDiscoveryEngine::Ptr QXDiscoveryEngine::fetchActivitiesWithMarketSymbols(QXMarketType marketType,
                                                                           const QStringList &symbols,
                                                                           Maker maker) {
    if (symbols.isEmpty() || (marketType != QXMarketTypeUS && marketType != QXMarketTypeHK))
        return qx_services::invalid<QXDiscoveryEngine>(maker, "fetchActivitiesWithMarket:symbols:");
    Ptr engine = qx_services::endpoint<QXDiscoveryEngine>(maker, QXRequestHTTPMethodGET,
                                                          QStringLiteral("/api/v2/activities/symbols/list"));
    engine->appendParams(
        {{marketType == QXMarketTypeUS ? QStringLiteral("usSymbols") : QStringLiteral("hkSymbols"),
          symbols.join(QLatin1Char(','))},
         {QStringLiteral("pageSize"), 50}});
    discoveryDataAnswer(engine);
    return engine;
}
