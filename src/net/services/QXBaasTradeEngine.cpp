#include "net/services/QXBaasTradeEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"

QString QXBaasTradeEngine::baseURLString() const {
    return QXAPIManager::shared().baasTradeBase();
}

std::optional<QXHTTPHeaderMap> QXBaasTradeEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

const QXInspectorProxy *QXBaasTradeEngine::defaultInspectorProxy() const {
    return &QXBaasTradeInspenctProxy::shared();
}
