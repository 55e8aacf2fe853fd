#include "net/services/QXInstitutionGuardianEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

QString QXInstitutionGuardianEngine::baseURLString() const {
    return QXAPIManager::shared().institutionGuardianBase();
}

std::optional<QXHTTPHeaderMap> QXInstitutionGuardianEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXInstitutionGuardianEngine::Ptr QXInstitutionGuardianEngine::fetchInstitutionGuardianInfo(Maker maker) {
    Ptr engine = qx_services::endpoint<QXInstitutionGuardianEngine>(maker, QXRequestHTTPMethodGET,
                                                                    QStringLiteral("/api/v1/user/info"));
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

QXInstitutionGuardianEngine::Ptr QXInstitutionGuardianEngine::fetchInstPermissionInfo(Maker maker) {
    return qx_services::endpoint<QXInstitutionGuardianEngine>(maker, QXRequestHTTPMethodGET,
                                                              QStringLiteral("/api/v2/user/permission"));
}
