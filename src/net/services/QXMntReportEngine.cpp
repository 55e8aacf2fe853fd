#include "net/services/QXMntReportEngine.h"

#include "core/utilities/QXXTools.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

#include <cmath>

QString QXMntReportEngine::baseURLString() const {
    return QXAPIManager::shared().mntReportBase();
}

std::optional<QXHTTPHeaderMap> QXMntReportEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXMntReportEngine::Ptr QXMntReportEngine::uploadStatistics(const QByteArray &body, Maker maker) {
    auto engine =
        qx_services::endpoint<QXMntReportEngine>(maker, QXRequestHTTPMethodPOST, QStringLiteral("/report"));
    const auto user = QXHTTPProviders::userInfo();
    const QString permVersion = user ? user->permVersion() : QString();
    engine->setQuery(qx::ValueMap{
        {QStringLiteral("format"), 1},
        {QStringLiteral("compress"), 1},
        {QStringLiteral("encrypt"), 0},
        {QStringLiteral("signMethod"), 0},
        {QStringLiteral("timestamp"), static_cast<qint64>(std::floor(QXHTTPProviders::serverTimestamp()()))},
        {QStringLiteral("nonce"), QXXTools::genUUID()},
        {QStringLiteral("sign"), QString(QLatin1String(""))},
        {QStringLiteral("permVersion"), permVersion.isNull() ? QString(QLatin1String("")) : permVersion},
    });
    engine->setDataType(QXRequestDataType::uploadFile);
    engine->setHeaderInspectorBlock([](const QXHTTPHeaderMap &) {
        QXHTTPHeaderMap fields = QXRequestHeader::authorizationHeader();
        fields.insert(QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream"));
        return fields;
    });
    engine->setBodyInspectorBlock([body](const QByteArray &) { return body; });
    return engine;
}
