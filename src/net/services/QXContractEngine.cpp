#include "net/services/QXContractEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

QString QXContractEngine::baseURLString() const {
    return QXAPIManager::shared().contractBase();
}

std::optional<QXHTTPHeaderMap> QXContractEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXContractEngine::defaultInspectorProxy() const {
    return &QXFuturesEngineInspectorProxy::shared();
}

QXContractEngine::Ptr QXContractEngine::fetchAllExchanges(Maker maker) {
    Ptr engine = qx_services::endpoint<QXContractEngine>(maker, QXRequestHTTPMethodGET, QStringLiteral("/fut/exchange/all"));
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::listOrNull(answer); });
    return engine;
}
