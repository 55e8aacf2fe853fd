#include "net/services/QXStockThemeEngine.h"

#include "core/persistence/QXI18nModel.h"
#include "core/utilities/QXLanguageUtil.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

QString QXStockThemeEngine::baseURLString() const {
    return QXAPIManager::shared().stockThemeBase();
}

std::optional<QXHTTPHeaderMap> QXStockThemeEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXStockThemeEngine::defaultInspectorProxy() const {
    return &QXStockThemeEngineInspectorProxy::shared();
}

QXStockThemeEngine::Ptr QXStockThemeEngine::scenePushList(Maker maker) {
    Ptr engine = qx_services::endpoint<QXStockThemeEngine>(maker, QXRequestHTTPMethodGET,
                                                           QStringLiteral("/api/v1/scene/push/list"));
    qx::ValueMap params{
        {QStringLiteral("lang"), QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish
                                     ? QStringLiteral("en_US")
                                     : QStringLiteral("zh_CN")}};
    if (const std::shared_ptr<const QXI18nModel> region = QXHTTPProviders::userI18nModel())
        qx_services::put(params, QStringLiteral("license"), region->license());
    engine->appendParams(params);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value list = qx_services::listOrNull(qx_services::at(answer, {"list"}));
        return list.isNull() || list.toList().isEmpty() ? qx::Value() : list;
    });
    return engine;
}
