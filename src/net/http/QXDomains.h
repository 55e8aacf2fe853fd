// Host selection: which host serves each back-end service now, and failover between hosts.
//
// The configuration is a set of entries, one per service ("business"), each listing
// candidate hosts per value of one regional dimension (licence, region, location, entity).
// At start the built-in table (a JSON file named by the setting "network.hostTableFile")
// is read; then the live set of the user's location is fetched from "/tenant/config" on the
// primary, then the backup configuration host (settings "network.configHostPrimary" and
// "network.configHostBackup"), kept in a cache file per location, and readiness is posted
// ("com.iquarn.notification.remoteHostReplaceCompleteNotification", on the main thread).
//
// Lookups take the active fetched set, else the built-in set of the current location, else
// the built-in "common" set. A failed request that names a bad host moves its service's host
// list to the next host (never past the end); 300 s after the first switch the list goes
// back to its first host. Failures are counted and logged every 30 minutes.
//
// Refresh cycles are serialised per environment: the answer of an older cycle never
// replaces the set of a newer one, and a failed cycle keeps a good set fetched earlier for
// the same location.
#pragma once

#include "core/utilities/QXSemaphoreLock.h"
#include "net/http/QXBusinessName.h"
#include "net/http/QXTransport.h"
#include "platform/value.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace qx {
class RepeatingTimer;
}

inline const QString QXRemoteHostReplaceCompleteNotification =
    QStringLiteral("com.iquarn.notification.remoteHostReplaceCompleteNotification");

class QXDomains : public std::enable_shared_from_this<QXDomains> {
public:
    // ---- value types --------------------------------------------------------------------

    enum class Dimension { license, region, location, entityId };
    static QString DimensionRawValue(Dimension dimension);
    static std::optional<Dimension> DimensionFromRawValue(const QString &rawValue);

    // The caller's dimension value for an entry's dimension (which may be absent).
    using DimensionValue = std::function<std::optional<QString>(std::optional<Dimension>)>;

    // The candidate hosts under one dimension value, and which of them is in use.
    class DomainItem {
    public:
        DomainItem(std::optional<QString> dimensionKey, std::optional<QString> ping, QStringList domainNames);
        DomainItem(const DomainItem &) = delete;
        DomainItem &operator=(const DomainItem &) = delete;

        const std::optional<QString> &dimensionKey() const { return m_dimensionKey; }
        const std::optional<QString> &ping() const { return m_ping; }
        const QStringList &domainNames() const { return m_domainNames; }
        qint64 validIndex() const;
        // Seconds since 1970 of the first switch away from the first host.
        std::optional<double> domainFailedTimeStamp() const;

        // The host in use; back to the first host more than 300 s after the first switch.
        std::optional<QString> currentDomain();
        // Moves to the next host when `failedHost` is the URL host of the host in use.
        void switchDomain(const std::optional<QString> &failedHost);

    private:
        std::optional<QString> m_dimensionKey;
        std::optional<QString> m_ping;
        QStringList m_domainNames;
        mutable QXSemaphoreLock m_mutext;
        qint64 m_validIndex = 0;
        std::optional<double> m_domainFailedTimeStamp;
    };
    using DomainItemPtr = std::shared_ptr<DomainItem>;

    // One configuration entry: one service.
    class DomainModel {
    public:
        // Nothing unless "businessName" is a text, "domainConfigs" a non-empty map and
        // "dimension" a text.
        static std::shared_ptr<DomainModel> fromKeyValues(const qx::ValueMap &keyValues);

        const qx::ValueMap &keyValues() const { return m_keyValues; }
        std::optional<QXBusinessName> businessName() const { return m_businessName; }
        const QString &businessNameRawValue() const { return m_businessNameRawValue; }
        std::optional<Dimension> dimension() const { return m_dimension; }
        const QString &dimensionRawValue() const { return m_dimensionRawValue; }
        std::optional<QString> ping() const { return std::nullopt; }
        const QList<DomainItemPtr> &domainConfigList() const { return m_domainConfigList; }
        const QMap<QString, QList<DomainItemPtr>> &dimensionMap() const { return m_dimensionMap; }

        // The list for the caller's value, else the user's own value (only when the caller
        // gave none), else "COMMON", else "_Default", else empty.
        QList<DomainItemPtr> domainItems(const DimensionValue &dimensionValue) const;
        // The signed-in user's value of the entry's dimension.
        std::optional<QString> defaultDimensionValue() const;
        void add(const DomainItemPtr &item, const QString &key);

    private:
        DomainModel() = default;

        qx::ValueMap m_keyValues;
        std::optional<QXBusinessName> m_businessName;
        QString m_businessNameRawValue;
        std::optional<Dimension> m_dimension;
        QString m_dimensionRawValue;
        QList<DomainItemPtr> m_domainConfigList;
        QMap<QString, QList<DomainItemPtr>> m_dimensionMap;
    };
    using DomainModelPtr = std::shared_ptr<const DomainModel>;

    // One whole configuration set.
    class DomainGroup {
    public:
        DomainGroup(const qx::ValueList &items, double serverTime);

        const QMap<QString, DomainModelPtr> &domainModels() const { return m_domainModels; }
        const qx::ValueList &originDomains() const { return m_originDomains; }
        QSet<QString> business() const;
        double serverTime() const { return m_serverTime; }
        DomainModelPtr model(const QString &name) const { return m_domainModels.value(name); }

    private:
        QMap<QString, DomainModelPtr> m_domainModels;
        qx::ValueList m_originDomains;
        double m_serverTime = 0;
    };
    using DomainGroupPtr = std::shared_ptr<const DomainGroup>;

    struct FailedDomainInfo {
        QString route;
        qint64 count = 1;
        qint64 httpCode = 0;
        QString errMsg;
    };

    // ---- the instance -------------------------------------------------------------------

    struct Options {
        QString builtInTablePath;       // null: the setting "network.hostTableFile"
        QString cacheDirectory;         // null: the caches folder
        QString primaryHost;            // null: the setting "network.configHostPrimary"
        QString backupHost;             // null: the setting "network.configHostBackup"
        std::shared_ptr<QXTransport> transport; // null: the network transport
        bool requestOnStart = true;     // fetch the live set at once
        bool reportFailures = true;     // log the failure report every 30 minutes
    };

    // The shared instance, made with default options on first use; replaceable.
    static std::shared_ptr<QXDomains> shared();
    static void setShared(std::shared_ptr<QXDomains> domains);
    // Loads the built-in table, then (per options) starts the first fetch and the report timer.
    static std::shared_ptr<QXDomains> create();
    static std::shared_ptr<QXDomains> create(Options options);

    ~QXDomains();
    QXDomains(const QXDomains &) = delete;
    QXDomains &operator=(const QXDomains &) = delete;

    // Lookups; a null text when the service has no host (logged).
    QString domain(QXBusinessName business, const DimensionValue &dimensionValue = {}) const;
    QString domainFor(const QString &rawName) const;
    QString omnibusTradeOf(const QString &accountID) const;
    // The first "{cg.<name>}" placeholder (and its repeats, ignoring case) replaced by the
    // named service's host; the text unchanged when there is no placeholder or host.
    QString replacedDomainsOf(const QString &text) const;
    qx::ValueMap domainsForWeb() const;
    qx::ValueList rawDomainsForWeb() const;
    void respondsToWebWhenServerSwitched() const;

    QString routeHostTarget() const;
    void setRouteHostTarget(const QString &target);
    QString validRouteTarget() const;
    void updateOAuthWith(const QString &target);

    bool isUATEnvironment() const;
    void setUATEnvironment(bool isUAT);
    void switchEnvironment(bool isUAT);
    bool isDomainsReady() const;
    void setDomainsReady(bool ready);

    void locationUpdatedTo(const QString &location);
    void onlineDomainsChanged();

    // A request failed in a way that names a bad host (the engines decide). Counts the
    // failure and moves the service off the host when it is the one in use.
    void domainSwitchFor(const QString &businessName, const QString &accountID, const std::optional<QUrl> &url,
                         std::optional<qint64> httpCode, const QString &errMsg);
    void markFailedWithRoute(const QString &route, qint64 httpCode, const QString &errMsg);
    // Logs the failures since the last report and forgets them; returns the report.
    qx::ValueMap loopUploadFailed();

    // ---- parts, open for tests ----------------------------------------------------------

    std::optional<QString> currentLocation(bool useStoredDefault) const;
    void loadBuiltInDomains();
    void requestDomains(const std::optional<QString> &location, bool isUAT);
    static DomainGroupPtr parseDomainGroup(const QByteArray &data);
    void loadCachedDomains(const std::optional<QString> &cycleLocation = std::nullopt);
    DomainModelPtr domainModel(const QString &name) const;
    DomainItemPtr domainItem(const QString &name, const DimensionValue &dimensionValue,
                             const std::optional<QString> &accountID = std::nullopt) const;
    // Where the cache of a location lives; empty for a location that is no safe file name.
    QString cacheFilePath(const QString &location) const;
    DomainGroupPtr activeDomainGroup() const;
    QMap<QString, DomainGroupPtr> activeGlobalLocations() const;
    double globalServerTime() const;

    // ---- the services' hosts --------------------------------------------------------------

    QString oauthDomain() const { return domain(QXBusinessName::oauth); }
    QString portalDomain() const { return domain(QXBusinessName::portal); }
    QString portalActivity() const { return domain(QXBusinessName::portalActivity); }
    QString portalGeneralDomain() const { return domain(QXBusinessName::portalGeneral); }
    QString stockDomain() const { return domain(QXBusinessName::stock); }
    QString watchlistDomain() const { return domain(QXBusinessName::watchlist); }
    QString tradeDomain() const { return domain(QXBusinessName::trade); }
    QString optionDomain() const { return domain(QXBusinessName::option); }
    QString futContractDomain() const { return domain(QXBusinessName::futContract); }
    QString futQuotesDomain() const { return domain(QXBusinessName::futQuote); }
    QString virtualTradeDomain() const { return domain(QXBusinessName::virtualTrade); }
    QString omnibusTradeDomain() const { return domain(QXBusinessName::omnibusTrade); }
    QString baasTradeDomain() const { return domain(QXBusinessName::baasTrade); }
    QString communityDomain() const { return domain(QXBusinessName::community); }
    QString communityServiceDomain() const { return communityDomain(); }
    QString communityPushDomain() const { return communityDomain(); }
    QString tesseractDomain() const { return domain(QXBusinessName::tesseract); }
    QString upgradeDomain() const { return domain(QXBusinessName::upgrade); }
    QString exceptionLogDomain() const { return domain(QXBusinessName::exceptionLog); }
    QString liveDomain() const { return domain(QXBusinessName::live); }
    QString gatewayDomain() const { return domain(QXBusinessName::gateway); }
    QString cryptoPushDomain() const { return domain(QXBusinessName::cryptoPush); }
    QString sensorsDomain() const { return domain(QXBusinessName::sensors); }
    QString depthDomain() const { return domain(QXBusinessName::depth); }
    QString guardianDomain() const { return domain(QXBusinessName::guardian); }
    QString vidovoDomain() const { return domain(QXBusinessName::configAnalytics); }
    QString customerDomain() const { return domain(QXBusinessName::customer); }
    QString customerSupportDomain() const { return domain(QXBusinessName::customerSupport); }
    QString wechatDomain() const { return domain(QXBusinessName::wechat); }
    QString weiboDomain() const { return domain(QXBusinessName::weibo); }
    QString facebookDomain() const { return domain(QXBusinessName::facebook); }
    QString instAccountDomain() const { return domain(QXBusinessName::instAccountCenter); }
    QString pushDomain() const { return domain(QXBusinessName::push); }
    QString epsDomain() const { return domain(QXBusinessName::eps); }
    QString paymentDomain() const { return domain(QXBusinessName::payment); }
    QString stockThemeDomain() const { return domain(QXBusinessName::stockTheme); }
    QString stockNewsDomain() const { return domain(QXBusinessName::news); }
    QString messageServiceDomain() const { return domain(QXBusinessName::messageService); }
    QString securitiesDomain() const { return domain(QXBusinessName::securities); }
    QString cryptoDomain() const { return domain(QXBusinessName::crypto); }
    QString hqPermDomain() const { return domain(QXBusinessName::hqPerm); }
    QString gcsChatDomain() const { return domain(QXBusinessName::gcsChat); }
    QString bffMobileDomain() const { return domain(QXBusinessName::bffMobile); }
    QString optionDepthDomain() const { return domain(QXBusinessName::optionDepth); }
    QString campaignDomain() const { return domain(QXBusinessName::campaign); }
    QString ipipDomain() const { return domain(QXBusinessName::ipip); }
    QString merun8Domain() const { return domain(QXBusinessName::merun8); }
    QString loganBase() const { return domain(QXBusinessName::logan); }
    QString mntReportBase() const { return domain(QXBusinessName::mntReport); }
    QString accountDomain() const { return domain(QXBusinessName::account); }
    QString customerVirtualDomain() const { return domain(QXBusinessName::customerVirtual); }
    QString faDomain() const { return domain(QXBusinessName::fa); }
    QString accountManagementDomain() const { return domain(QXBusinessName::accountManagement); }
    QString greyQuoteDomain() const { return domain(QXBusinessName::greyQuote); }
    // The quote host followed by "/discovery" (one "/" between); null without a quote host.
    QString discoveryDomain() const;

private:
    explicit QXDomains(Options options);

    void initialization();
    QMap<QString, DomainGroupPtr> locationGroups(const qx::ValueList &items, const QString &environment,
                                                 double serverTime) const;
    qx::ValueMap configRequestQuery(const std::optional<QString> &location, bool isUAT) const;
    void sendConfigRequest(bool isMain, const qx::ValueMap &query, const std::optional<QString> &location,
                           bool isUAT, quint64 cycle);
    void configRequestFinished(bool isMain, const qx::ValueMap &query, const std::optional<QString> &location,
                               bool isUAT, quint64 cycle, const QXTransferResult &result);
    bool isCurrentCycle(bool isUAT, quint64 cycle) const;
    QString hostOf(const QString &name, const DimensionValue &dimensionValue,
                   const std::optional<QString> &accountID) const;
    static void domainError(const QString &text);

    Options m_options;
    std::shared_ptr<QXTransport> m_transport;

    mutable std::mutex m_stateMutex;
    QMap<QString, DomainGroupPtr> m_globalLocations;
    QMap<QString, DomainGroupPtr> m_uatGlobalLocations;
    double m_globalServerTime = 0;
    DomainGroupPtr m_domainGroup;
    std::optional<QString> m_domainGroupLocation;
    DomainGroupPtr m_uatDomainGroup;
    std::optional<QString> m_routeHostTarget;
    std::optional<QString> m_lastLocation;
    bool m_isUATEnvironment = false;
    bool m_isDomainsReady = false;
    quint64 m_productionCycle = 0;
    quint64 m_uatCycle = 0;

    mutable QXSemaphoreLock m_mutex; // guards m_failedDomains
    QMap<QString, FailedDomainInfo> m_failedDomains;

    std::atomic<bool> m_trackingStarted{false};
    std::unique_ptr<qx::RepeatingTimer> m_reportTimer;
    quint64 m_pushObserver = 0;
};
