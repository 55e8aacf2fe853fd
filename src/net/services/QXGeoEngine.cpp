#include "net/services/QXGeoEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

QString QXGeoEngine::baseURLString() const {
    return QXAPIManager::shared().ipipBase();
}

std::optional<QXHTTPHeaderMap> QXGeoEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXGeoEngine::Ptr QXGeoEngine::fetchUserLocation(Maker maker) {
    return qx_services::endpoint<QXGeoEngine>(maker, QXRequestHTTPMethodGET,
                                              QStringLiteral("/api/v1/ip/location"));
}
