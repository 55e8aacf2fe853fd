#include "net/services/QXStockNewsEngine.h"

#include "core/persistence/QXPreference.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

QString QXStockNewsEngine::baseURLString() const {
    return QXAPIManager::shared().stockNews();
}

std::optional<QXHTTPHeaderMap> QXStockNewsEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXStockNewsEngine::defaultInspectorProxy() const {
    return &QXStockNewsInspectorProxy::shared();
}

QString QXStockNewsEngine::highlightMarketText(QXMarketType marketType) {
    switch (marketType) {
    case QXMarketTypeUS:
        return QStringLiteral("us");
    case QXMarketTypeHK:
        return QStringLiteral("hk");
    case QXMarketTypeFUT:
        return QStringLiteral("fut");
    default:
        return QStringLiteral("ALL");
    }
}

QXStockNewsEngine::Ptr
QXStockNewsEngine::fetchHighlightNewsWithPageMarketTranslateEnable(qint64 pageCount, QXMarketType marketType,
                                                                   bool translateEnable, Maker maker) {
    Ptr engine = qx_services::endpoint<QXStockNewsEngine>(maker, QXRequestHTTPMethodGET,
                                                          QStringLiteral("v2/highlight/list"));
    qx::ValueMap params{{QStringLiteral("pageCount"), pageCount},
                        {QStringLiteral("is_translate"), translateEnable},
                        {QStringLiteral("market"), highlightMarketText(marketType)}};
    const QString contentLang = QXPreference::shared().contentLang();
    if (!contentLang.isEmpty()) params.insert(QStringLiteral("lang_content"), contentLang);
    engine->appendParams(params);
    return engine;
}

QXStockNewsEngine::Ptr QXStockNewsEngine::fetchNoticeDetailWithId(const QString &noticeId, Maker maker) {
    if (!qx_services::usable(noticeId))
        return qx_services::invalid<QXStockNewsEngine>(maker, "fetchNoticeDetailWithId:");
    Ptr engine =
        qx_services::endpoint<QXStockNewsEngine>(maker, QXRequestHTTPMethodGET, QStringLiteral("/notice"));
    engine->appendParams({{QStringLiteral("id"), noticeId}});
    return engine;
}
