#include "net/services/QXVirtualTradeEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"

QString QXVirtualTradeEngine::baseURLString() const {
    return QXAPIManager::shared().virtualTradeBase();
}

std::optional<QXHTTPHeaderMap> QXVirtualTradeEngine::defaultHeader() const {
    return QXRequestHeader::tradeHeader();
}

const QXInspectorProxy *QXVirtualTradeEngine::defaultInspectorProxy() const {
    return &QXOminibusTradeEngineInspectorProxy::shared();
}

std::optional<qx::ValueMap> QXVirtualTradeEngine::query() const {
    qx::ValueMap items = QXBaseRequestEngine::query().value_or(qx::ValueMap());
    const QString code = currentTradeVirtualAccountCode()();
    if (!code.isEmpty()) items.insert(QStringLiteral("__v_account__"), code);
    return items;
}

QXHook<QString()> &QXVirtualTradeEngine::currentTradeVirtualAccountCode() {
    static QXHook<QString()> hook([] { return QString(); });
    return hook;
}
