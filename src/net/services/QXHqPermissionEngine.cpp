#include "net/services/QXHqPermissionEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

QString QXHqPermissionEngine::baseURLString() const {
    return QXAPIManager::shared().hqPermBase();
}

std::optional<QXHTTPHeaderMap> QXHqPermissionEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXHqPermissionEngine::Ptr QXHqPermissionEngine::fetchUserHqPermission(Maker maker) {
    return qx_services::endpoint<QXHqPermissionEngine>(maker, QXRequestHTTPMethodGET,
                                                       QStringLiteral("/api/v1/permission"));
}

QXHqPermissionEngine::Ptr QXHqPermissionEngine::fetchUserHqPermissionRemain(Maker maker) {
    return qx_services::endpoint<QXHqPermissionEngine>(maker, QXRequestHTTPMethodGET,
                                                       QStringLiteral("/api/v1/permission/remain"));
}
