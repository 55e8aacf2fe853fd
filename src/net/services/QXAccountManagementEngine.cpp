#include "net/services/QXAccountManagementEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"
#include "net/services/QXServicePaging.h"

QString QXAccountManagementEngine::baseURLString() const {
    return QXAPIManager::shared().accountManagementBase();
}

std::optional<QXHTTPHeaderMap> QXAccountManagementEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXAccountManagementEngine::Ptr
QXAccountManagementEngine::fetchGroupWithPageNum(qint64 pageNum, qint64 pageSize, Maker maker) {
    Ptr engine = qx_services::endpoint<QXAccountManagementEngine>(
        maker, QXRequestHTTPMethodGET, QStringLiteral("/account-management/api/v1/account-groups"));
    engine->appendQuery({{QStringLiteral("pageNum"), pageNum}, {QStringLiteral("pageSize"), pageSize}});
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

qx::Signal<qx::Value> QXAccountManagementEngine::fetchGroupsSignal(Maker maker) {
    return qx_services::allPagesSignal(
        [maker](qint64 page) -> QXBaseRequestEnginePtr { return fetchGroupWithPageNum(page, 100, maker); });
}
