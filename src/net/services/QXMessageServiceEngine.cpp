#include "net/services/QXMessageServiceEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

namespace {

QString messageServiceUUID() {
    const auto user = QXHTTPProviders::userInfo();
    const QString uuid = user ? user->uuid() : QString();
    return uuid.isEmpty() ? QStringLiteral("--") : uuid;
}

bool messageServiceUsable(const QStringList &texts) {
    if (texts.isEmpty()) return false;
    for (const QString &text : texts)
        if (text.isEmpty()) return false;
    return true;
}

} // namespace

QString QXMessageServiceEngine::baseURLString() const {
    return QXAPIManager::shared().messageServiceBase();
}

std::optional<QXHTTPHeaderMap> QXMessageServiceEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXMessageServiceEngine::Ptr QXMessageServiceEngine::fetchStreamPublicPopupWithGorupTypeList(const QStringList &groupTypes,
                                                                                          Maker maker) {
    if (!messageServiceUsable(groupTypes))
        return qx_services::invalid<QXMessageServiceEngine>(maker, "fetchStreamPublicPopupWithGorupTypeList:");
    auto engine = qx_services::endpoint<QXMessageServiceEngine>(maker, QXRequestHTTPMethodPOST,
                                                                QStringLiteral("/stream/public/v2/popup"));
    engine->appendParams({{QStringLiteral("uuid"), messageServiceUUID()},
                          {QStringLiteral("groupTypeList"), QVariant(groupTypes).toList()}});
    return engine;
}

QXMessageServiceEngine::Ptr QXMessageServiceEngine::setupStreamPopupForbiddenOfMaterialIDList(const QStringList &materialIds,
                                                                                            Maker maker) {
    if (!messageServiceUsable(materialIds))
        return qx_services::invalid<QXMessageServiceEngine>(maker, "setupStreamPopupForbiddenOfMaterialIDList:");
    auto engine = qx_services::endpoint<QXMessageServiceEngine>(maker, QXRequestHTTPMethodPOST,
                                                                QStringLiteral("/stream/public/popup/forbidden"));
    engine->appendParams({{QStringLiteral("uuid"), messageServiceUUID()},
                          {QStringLiteral("materialIdList"), QVariant(materialIds).toList()}});
    return engine;
}

QXMessageServiceEngine::Ptr QXMessageServiceEngine::fetchClientUpdatePack(bool institution, Maker maker) {
    auto engine = qx_services::endpoint<QXMessageServiceEngine>(maker, QXRequestHTTPMethodGET,
                                                                QStringLiteral("/stream/public/popup_pack"));
    engine->appendQuery({{QStringLiteral("userType"),
                          institution ? QStringLiteral("Institution") : QStringLiteral("Individual")}});
    return engine;
}
