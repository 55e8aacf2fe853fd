#include "net/services/QXBffMobileEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"
#include "net/services/QXServiceProviders.h"

namespace {

using BffPtr = QXBffMobileEngine::Ptr;
using BffMaker = QXBffMobileEngine::Maker;

BffPtr bffEndpoint(BffMaker maker, QXRequestHTTPMethod method, const QString &path) {
    return qx_services::endpoint<QXBffMobileEngine>(maker, method, path);
}

BffPtr bffInvalid(BffMaker maker, const char *selector) {
    return qx_services::invalid<QXBffMobileEngine>(maker, selector);
}

bool bffPresent(const qx::Value &value) {
    return value.isValid() && !value.isNull();
}

// `base` + "/" + one segment of the texts joined by "," (each text percent-encoded, the commas
// kept), so that a key can never add segments or a query of its own.
QString bffJoinedPath(const QString &base, const QStringList &texts) {
    QStringList encoded;
    for (const QString &text : texts)
        encoded.append(qx_services::segment(text));
    return base + QLatin1Char('/') + encoded.join(QLatin1Char(','));
}

bool bffAllUsable(const QStringList &texts) {
    if (texts.isEmpty()) return false;
    for (const QString &text : texts)
        if (text.isEmpty()) return false;
    return true;
}

// GET "/personalization/v3/config/module_type" {"module_type": type}.
BffPtr bffModuleType(BffMaker maker, const char *type) {
    BffPtr engine =
        bffEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/personalization/v3/config/module_type"));
    engine->appendQuery({{QStringLiteral("module_type"), QString::fromLatin1(type)}});
    return engine;
}

QString bffUserUUID() {
    const auto user = QXHTTPProviders::userInfo();
    return user ? user->uuid() : QString();
}

} // namespace

QString QXBffMobileEngine::baseURLString() const {
    return QXAPIManager::shared().bffMobileBase();
}

std::optional<QXHTTPHeaderMap> QXBffMobileEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXBffMobileEngine::defaultInspectorProxy() const {
    return &QXBffMobileInspectorProxy::shared();
}

QXBffMobileEngine::Ptr QXBffMobileEngine::fetchMobileLocalization(Maker maker) {
    BffPtr engine = bffEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/v1/mobile/localization"));
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

QXBffMobileEngine::Ptr QXBffMobileEngine::fetchMobileCostAlgorithm(Maker maker) {
    return bffEndpoint(maker, QXRequestHTTPMethodGET,
                       QStringLiteral("/personalization/v1/config/portfolioCostAlgo"));
}

QXBffMobileEngine::Ptr QXBffMobileEngine::updateMobileCostAlgorithm(const qx::Value &updateData,
                                                                    Maker maker) {
    if (!bffPresent(updateData)) return bffInvalid(maker, "updateMobileCostAlgorithm:");
    BffPtr engine = bffEndpoint(maker, QXRequestHTTPMethodPOST,
                                QStringLiteral("/personalization/v1/config/portfolioCostAlgo"));
    engine->appendParams({{QStringLiteral("portfolioCostAlgo"), updateData}});
    return engine;
}

QXBffMobileEngine::Ptr QXBffMobileEngine::fetchDrawingGraphs(const QString &symbol,
                                                             const qx::Value &syncTimestamp,
                                                             const qx::Value &queryDrawings, Maker maker) {
    if (symbol.isEmpty() || !bffPresent(syncTimestamp) || !bffPresent(queryDrawings))
        return bffInvalid(maker, "fetchDrawingGraphs:syncTimestamp:queryDrawings:");
    BffPtr engine = bffEndpoint(maker, QXRequestHTTPMethodPOST,
                                QStringLiteral("/v1/mobile/graph/query/") + qx_services::segment(symbol));
    engine->appendQuery({{QStringLiteral("syncTimestamp"), syncTimestamp}});
    engine->appendParams({{QStringLiteral("graphIdAndTimestamp"), queryDrawings}});
    return engine;
}

QXBffMobileEngine::Ptr QXBffMobileEngine::fetchBatchDrawingGraphs(const qx::ValueList &symbolInfo,
                                                                  Maker maker) {
    if (symbolInfo.isEmpty()) return bffInvalid(maker, "fetchBatchDrawingGraphs:");
    BffPtr engine =
        bffEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/v1/mobile/graph/query/multiple_symbol"));
    engine->appendParams({{QStringLiteral("symbolInfo"), symbolInfo}});
    return engine;
}

QXBffMobileEngine::Ptr QXBffMobileEngine::updateDrawingGraphs(const QString &symbol,
                                                              const qx::ValueList &addGraphInfos,
                                                              const qx::ValueList &modifyGraphInfos,
                                                              const qx::ValueList &delInfos, Maker maker) {
    if (symbol.isEmpty())
        return bffInvalid(maker, "updateDrawingGraphs:addGraphInfos:modifyGraphInfos:delInfos:");
    BffPtr engine = bffEndpoint(maker, QXRequestHTTPMethodPOST,
                                QStringLiteral("/v1/mobile/graph/update/") + qx_services::segment(symbol));
    engine->appendParams({{QStringLiteral("insertGraphInfo"), addGraphInfos},
                          {QStringLiteral("modifyGraphInfo"), modifyGraphInfos},
                          {QStringLiteral("delIdAndTimestamp"), delInfos}});
    return engine;
}

QXBffMobileEngine::Ptr
QXBffMobileEngine::updateChartData(const QString &dataType, const qx::ValueList &addGraphInfos,
                                   const qx::ValueList &modifyGraphInfos, const qx::ValueList &delInfos,
                                   const QString &symbol, const QString &layoutId, Maker maker) {
    if (dataType.isEmpty())
        return bffInvalid(maker, "updateChartData:addGraphInfos:modifyGraphInfos:delInfos:symbol:layoutId:");
    qx::ValueMap change{{QStringLiteral("dataType"), dataType},
                        {QStringLiteral("insertData"), addGraphInfos},
                        {QStringLiteral("modifyData"), modifyGraphInfos},
                        {QStringLiteral("delIdAndTimestamp"), delInfos}};
    qx_services::put(change, QStringLiteral("symbol"), symbol);
    qx_services::put(change, QStringLiteral("layoutId"), layoutId);
    const QString uuid = bffUserUUID();
    BffPtr engine =
        bffEndpoint(maker, QXRequestHTTPMethodPOST, QStringLiteral("/v1/mobile/graph/update/userId"));
    engine->appendParams({{QStringLiteral("uuid"), uuid.isEmpty() ? QStringLiteral("--") : uuid},
                          {QStringLiteral("data"), qx::ValueList{change}}});
    return engine;
}

QXBffMobileEngine::Ptr QXBffMobileEngine::fetchChartData(const QString &dataType, qint64 syncTimestamp,
                                                         const QString &prefixId, const QString &layoutId,
                                                         qint64 size, qint64 page, Maker maker) {
    if (dataType.isEmpty() || size <= 0)
        return bffInvalid(maker, "fetchChartData:syncTimestamp:prefixId:layoutId:size:page:");
    qx::ValueMap params{{QStringLiteral("dataType"), dataType},
                        {QStringLiteral("syncTimestamp"), QString::number(syncTimestamp)},
                        {QStringLiteral("size"), size},
                        {QStringLiteral("page"), page}};
    qx_services::put(params, QStringLiteral("id"), prefixId);
    qx_services::put(params, QStringLiteral("layoutId"), layoutId);
    BffPtr engine =
        bffEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/v1/mobile/graph/query/incremental/page"));
    engine->appendParams(params);
    return engine;
}

qx::Value QXBffMobileEngine::positionModeOfAnswer(const qx::Value &answer) {
    const qx::Value rules = qx_services::at(answer, {"personalizeRuleList"});
    if (!qx_services::isList(rules) || rules.toList().isEmpty()) return {};
    return qx_services::at(rules.toList().first(), {"data"});
}

QXBffMobileEngine::Ptr QXBffMobileEngine::fetchPositionModeInfo(Maker maker) {
    BffPtr engine = bffModuleType(maker, "portfolioMode");
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return positionModeOfAnswer(answer); });
    return engine;
}

QXBffMobileEngine::Ptr QXBffMobileEngine::updatePositionModeInfo(const qx::Value &value, Maker maker) {
    if (!bffPresent(value)) return bffInvalid(maker, "updatePositionModeInfo:");
    BffPtr engine = bffEndpoint(maker, QXRequestHTTPMethodPOST,
                                QStringLiteral("/personalization/v3/config/personalizeRuleList"));
    const qx::ValueMap rule{{QStringLiteral("configItemDataKey"), QStringLiteral("portfolioMode")},
                            {QStringLiteral("configItemDataType"), 4},
                            {QStringLiteral("data"), value}};
    engine->appendParams({{QStringLiteral("personalizeRuleList"), qx::ValueList{rule}}});
    return engine;
}

QXBffMobileEngine::Ptr QXBffMobileEngine::fetchPersonalizeRuleList(Maker maker) {
    return bffModuleType(maker, "personalizeRuleList");
}

QXBffMobileEngine::Ptr QXBffMobileEngine::fetchGPTAuthorizationConfig(Maker maker) {
    return bffModuleType(maker, "quarnGpt");
}

QXBffMobileEngine::Ptr QXBffMobileEngine::fetchAllCloudConfigs(Maker maker) {
    return bffEndpoint(maker, QXRequestHTTPMethodGET, QStringLiteral("/personalization/v3/configs/all"));
}

QXBffMobileEngine::Ptr QXBffMobileEngine::fetchCloudConfigWith(const QStringList &configKeys, Maker maker) {
    if (!bffAllUsable(configKeys)) return bffInvalid(maker, "fetchCloudConfigWith:");
    BffPtr engine = bffEndpoint(maker, QXRequestHTTPMethodGET,
                                bffJoinedPath(QStringLiteral("/personalization/v3/config"), configKeys));
    qx::ValueMap params;
    qx_services::put(params, QStringLiteral("account_id"), QXServiceProviders::currentAccountID()());
    engine->appendParams(params);
    return engine;
}

QXBffMobileEngine::Ptr QXBffMobileEngine::updateCloudConfigWith(const qx::ValueList &moduleRules,
                                                                const qx::ValueList &personalRules,
                                                                Maker maker) {
    if (moduleRules.isEmpty() && personalRules.isEmpty())
        return bffInvalid(maker, "updateCloudConfigWith:personalConfig:");
    // Module rules first whenever both are sent.
    QStringList names;
    qx::ValueMap params;
    if (!moduleRules.isEmpty()) {
        names.append(QStringLiteral("moduleRuleList"));
        params.insert(QStringLiteral("moduleRuleList"), moduleRules);
    }
    if (!personalRules.isEmpty()) {
        names.append(QStringLiteral("personalizeRuleList"));
        params.insert(QStringLiteral("personalizeRuleList"), personalRules);
    }
    BffPtr engine = bffEndpoint(maker, QXRequestHTTPMethodPOST,
                                bffJoinedPath(QStringLiteral("/personalization/v3/config"), names));
    engine->appendParams(params);
    return engine;
}

QXBffMobileEngine::Ptr QXBffMobileEngine::restoreCloudConfigWith(const QStringList &configKeys, Maker maker) {
    if (!bffAllUsable(configKeys)) return bffInvalid(maker, "restoreCloudConfigWith:");
    BffPtr engine =
        bffEndpoint(maker, QXRequestHTTPMethodPOST,
                    bffJoinedPath(QStringLiteral("/personalization/v3/config/restore"), configKeys));
    engine->appendParams({{QStringLiteral("overwrite"), true}});
    return engine;
}
