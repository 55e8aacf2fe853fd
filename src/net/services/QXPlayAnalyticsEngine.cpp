#include "net/services/QXPlayAnalyticsEngine.h"

#include "core/utilities/QXXDevice.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXRequestHeader.h"
#include "net/http/QXRequestParam.h"
#include "net/services/QXServiceEngineKit.h"

#include <QHostAddress>
#include <QUrl>

namespace {

QString upgradeEngineUserUUID() {
    const auto user = QXHTTPProviders::userInfo();
    return user ? user->uuid() : QString();
}

} // namespace

QString QXPlayAnalyticsEngine::baseURLString() const {
    return QXAPIManager::shared().analyticsBase();
}

std::optional<QXHTTPHeaderMap> QXPlayAnalyticsEngine::defaultHeader() const {
    return QXRequestHeader::baseHeader();
}

const QXInspectorProxy *QXPlayAnalyticsEngine::defaultInspectorProxy() const {
    return &QXPlayAnalyticsEngineInspectorProxy::shared();
}

QXPlayAnalyticsEngine::Ptr QXPlayAnalyticsEngine::queryUpgradeWithStatus(quint64 status, Maker maker) {
    const QString path = status == 1 ? QStringLiteral("/app/upgrade/stable") : QStringLiteral("/app/upgrade");
    auto engine = qx_services::endpoint<QXPlayAnalyticsEngine>(maker, QXRequestHTTPMethodGET, path);
    qx::ValueMap query{{QStringLiteral("platform"), QStringLiteral("darwin")},
                       {QStringLiteral("os"), QStringLiteral("Mac")}};
    const auto domains = QXDomains::shared();
    if (domains) qx_services::put(query, QStringLiteral("target"), domains->routeHostTarget());
    qx_services::put(query, QStringLiteral("uuid"), upgradeEngineUserUUID());
    engine->appendQuery(query);
    return engine;
}

QXPlayAnalyticsEngine::Ptr QXPlayAnalyticsEngine::queryAppHotfixInfo(Maker maker) {
    auto engine = qx_services::endpoint<QXPlayAnalyticsEngine>(maker, QXRequestHTTPMethodGET,
                                                               QStringLiteral("/app/upgrade/hot"));
    qx::ValueMap query{{QStringLiteral("platform"), QStringLiteral("darwin")},
                       {QStringLiteral("os"), QStringLiteral("Mac")}};
    qx_services::put(query, QStringLiteral("uuid"), upgradeEngineUserUUID());
    engine->appendQuery(query);
    return engine;
}

QXPlayAnalyticsEngine::Ptr QXPlayAnalyticsEngine::queryH5HotfixInfoWithVersion(const QString &version,
                                                                               Maker maker) {
    auto engine = qx_services::endpoint<QXPlayAnalyticsEngine>(maker, QXRequestHTTPMethodGET,
                                                               QStringLiteral("/app/upgrade"));
    qx::ValueMap query = QXRequestParam::publicParams();
    query.insert(QStringLiteral("osVer"), QStringLiteral("1.") + QXXDevice::shared().systemVersion());
    query.insert(QStringLiteral("platform"), QStringLiteral("desktopWeb"));
    query.insert(QStringLiteral("os"), QStringLiteral("Mac"));
    if (version.isNull())
        query.remove(QStringLiteral("appVer"));
    else
        query.insert(QStringLiteral("appVer"), version);
    engine->appendQuery(query);
    return engine;
}

const QXInspectorProxy *QXUpgradePackageEngine::defaultInspectorProxy() const {
    return &QXRawInspectorProxy::shared();
}

bool QXUpgradePackageEngine::isAcceptedPackageURL(const QString &url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    // Plain http only reaches this machine (the local back-end of the tests and the demo).
    const QString host = parsed.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QXUpgradePackageEngine::Ptr QXUpgradePackageEngine::downloadWithURLString(const QString &url,
                                                                          const QString &destination) {
    if (!isAcceptedPackageURL(url) || destination.isEmpty())
        return incorrectParamsFailedWithSEL<QXUpgradePackageEngine>(QStringLiteral("downloadWithURLString:"));
    auto engine = std::make_shared<QXUpgradePackageEngine>();
    engine->setHTTPMethod(QXRequestHTTPMethodGET);
    engine->setDataType(QXRequestDataType::download);
    engine->setHost(url);
    engine->setDestinationBlock(
        [destination](const QString &, const QXURLResponsePtr &) { return destination; });
    return engine;
}
