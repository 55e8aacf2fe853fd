// The one place where the program asks for the base address of a back-end service. Every
// accessor reads the host selection at the moment of the call (so a request built after a
// failover gets the new host; do not keep the texts). A null text: no host for the service.
#pragma once

#include "net/http/QXDomains.h"
#include "platform/signal.h"
#include "platform/value.h"

#include <QString>

class QXAPIManager {
public:
    static QXAPIManager &sharedInstance();
    static QXAPIManager &shared() { return sharedInstance(); }

    QString oauthBase() const { return d()->oauthDomain(); }
    QString stockWebBase() const { return d()->portalDomain(); }
    QString portalGeneralBase() const { return d()->portalGeneralDomain(); }
    QString stockBase() const { return d()->stockDomain(); }
    QString watchlistBase() const { return d()->watchlistDomain(); }
    QString stockTradeBase() const { return d()->tradeDomain(); }
    QString optionBase() const { return d()->optionDomain(); }
    QString contractBase() const { return d()->futContractDomain(); }
    QString futQuotesBase() const { return d()->futQuotesDomain(); }
    QString virtualTradeBase() const { return d()->virtualTradeDomain(); }
    QString ominibusTradeBase() const { return d()->omnibusTradeDomain(); }
    QString baasTradeBase() const { return d()->baasTradeDomain(); }
    QString stockUsDeepBase() const { return d()->depthDomain(); }
    QString institutionGuardianBase() const { return d()->guardianDomain(); }
    QString customerInfoBase() const { return d()->customerDomain(); }
    QString customerSupportBase() const { return d()->customerSupportDomain(); }
    QString frontendCommunityBase() const { return d()->communityDomain(); }
    QString communityServiceBase() const { return d()->communityServiceDomain(); }
    QString communityPushBase() const { return d()->communityPushDomain(); }
    QString tesseractBase() const { return d()->tesseractDomain(); }
    QString analyticsBase() const { return d()->upgradeDomain(); }
    QString viDovoAnalyticsBase() const { return d()->vidovoDomain(); }
    QString exceptionLogFileUploadBase() const { return d()->exceptionLogDomain(); }
    QString wechatBase() const { return d()->wechatDomain(); }
    QString weiboBase() const { return d()->weiboDomain(); }
    QString facebookBase() const { return d()->facebookDomain(); }
    QString instAccountBase() const { return d()->instAccountDomain(); }
    QString pushBase() const { return d()->pushDomain(); }
    QString epsBase() const { return d()->epsDomain(); }
    QString paymentBase() const { return d()->paymentDomain(); }
    QString stockThemeBase() const { return d()->stockThemeDomain(); }
    QString discoveryBase() const { return d()->discoveryDomain(); }
    QString stockNews() const { return d()->stockNewsDomain(); }
    QString messageServiceBase() const { return d()->messageServiceDomain(); }
    QString MQTTHost() const { return d()->liveDomain(); }
    QString cryptoMQTTHost() const { return d()->cryptoPushDomain(); }
    QString gatewayHost() const { return d()->gatewayDomain(); }
    QString hqPermBase() const { return d()->hqPermDomain(); }
    QString gcsChatBase() const { return d()->gcsChatDomain(); }
    QString bffMobileBase() const { return d()->bffMobileDomain(); }
    QString mntReportBase() const { return d()->mntReportBase(); }
    QString optionDepth() const { return d()->optionDepthDomain(); }
    QString campaign() const { return d()->campaignDomain(); }
    QString ipipBase() const { return d()->ipipDomain(); }
    QString loganBase() const { return d()->loganBase(); }
    QString faBase() const { return d()->faDomain(); }
    QString accountManagementBase() const { return d()->accountManagementDomain(); }
    QString greyQuoteBase() const { return d()->greyQuoteDomain(); }
    QString sensorsURLString() const { return d()->sensorsDomain(); }
    QString securitiesBase() const { return d()->securitiesDomain(); }
    QString cryptoBase() const { return d()->cryptoDomain(); }

    // Any service's host by its raw business name.
    QString hostForKey(const QString &rawName) const { return d()->domainFor(rawName); }
    qx::ValueMap apiHosts() const { return d()->domainsForWeb(); }
    qx::ValueList rawApiHosts() const { return d()->rawDomainsForWeb(); }
    void respondsToWebWhenServerSwitched() const { d()->respondsToWebWhenServerSwitched(); }
    // Called when the user core has finished loading after sign-in.
    void resetCachedHosts() const { d()->respondsToWebWhenServerSwitched(); }
    // True once the host configuration has been loaded.
    bool isHostReplaced() const { return d()->isDomainsReady(); }
    void updateOauthWithTarget(const QString &target) const;
    static QString validTarget() { return QXDomains::shared()->validRouteTarget(); }

    // True at once when the hosts are ready; otherwise the readiness notification (as a map
    // {"name": …}) when it comes, or a time-out error after 3 s (timed on the main thread).
    qx::Signal<qx::Value> hostReadySignal() const;

private:
    QXAPIManager() = default;
    static std::shared_ptr<QXDomains> d() { return QXDomains::shared(); }
};
