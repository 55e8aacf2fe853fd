#include "net/services/QXOAuthEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

QString QXOAuthEngine::baseURLString() const {
    return QXAPIManager::shared().oauthBase();
}

std::optional<QXHTTPHeaderMap> QXOAuthEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXOAuthEngine::Ptr QXOAuthEngine::stockAlertSymbol(const QString &symbol, int state, Maker maker) {
    if (symbol.trimmed().isEmpty() || (state != 0 && state != 1))
        return qx_services::invalid<QXOAuthEngine>(maker, "stockAlertSymbol:withPostOrGetState:");
    Ptr engine = qx_services::endpoint<QXOAuthEngine>(
        maker, state == 1 ? QXRequestHTTPMethodPOST : QXRequestHTTPMethodGET,
        QStringLiteral("/api/v1/stock/alert/") + qx_services::segment(symbol));
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

QXOAuthEngine::Ptr QXOAuthEngine::switchDevice(Maker maker) {
    Ptr engine =
        qx_services::endpoint<QXOAuthEngine>(maker, QXRequestHTTPMethodPOST, QStringLiteral("/api/v2/device/switch"));
    engine->setRequestSerializerType(QXSerializerType::http);
    return engine;
}
