#include "net/http/QXDomains.h"

#include "core/persistence/QXConstants.h"
#include "core/persistence/QXFileManager.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXNetworkTransport.h"
#include "net/http/QXRequestParam.h"
#include "net/http/QXURLEncoding.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/notification_center.h"
#include "platform/repeating_timer.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

namespace qx_http_domains {

const QString kCommon = QStringLiteral("COMMON");
const QString kDefault = QStringLiteral("_Default");
const QString kProduction = QStringLiteral("prod");
const QString kUAT = QStringLiteral("prod-uat-qxhk");
const QString kAppName = QStringLiteral("quarntrade");
const QString kUserLocationKey = QStringLiteral("com.iquarn.userdefaults.userLocationKey");
const QString kPushDomainNotification = QStringLiteral("com.iquarn.mqtt.category.pushDomain");
constexpr double kSwitchBackSeconds = 300.0;
constexpr int kConfigTimeoutMs = 5000;

std::mutex &sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<QXDomains> &sharedSlot() {
    static std::shared_ptr<QXDomains> instance;
    return instance;
}

double nowSeconds() {
    return static_cast<double>(qx::Clock::current().wallMs()) / 1000.0;
}

bool isNumber(const qx::Value &value) {
    if (qx::isDecimalValue(value)) return true;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

double numberOf(const qx::Value &value) {
    if (qx::isDecimalValue(value)) return value.toString().toDouble();
    return value.toDouble();
}

// A list whose elements are all maps.
std::optional<qx::ValueList> listOfMaps(const qx::Value &value) {
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    const qx::ValueList list = value.toList();
    for (const qx::Value &element : list) {
        if (element.typeId() != QMetaType::QVariantMap) return std::nullopt;
    }
    return list;
}

// {"serverTime": number, "data": {"items": [maps]}} -> items and time.
std::optional<std::pair<qx::ValueList, double>> configurationDocument(const qx::Value &document) {
    if (document.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const qx::ValueMap map = document.toMap();
    const qx::Value serverTime = map.value(QStringLiteral("serverTime"));
    if (!isNumber(serverTime)) return std::nullopt;
    const qx::Value data = map.value(QStringLiteral("data"));
    if (data.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const auto items = listOfMaps(data.toMap().value(QStringLiteral("items")));
    if (!items) return std::nullopt;
    return std::make_pair(*items, numberOf(serverTime));
}

std::optional<QString> nonEmpty(const QString &text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

} // namespace qx_http_domains

// ---- Dimension --------------------------------------------------------------------------

QString QXDomains::DimensionRawValue(Dimension dimension) {
    switch (dimension) {
    case Dimension::license:
        return QStringLiteral("license");
    case Dimension::region:
        return QStringLiteral("region");
    case Dimension::location:
        return QStringLiteral("location");
    case Dimension::entityId:
        return QStringLiteral("entityId");
    }
    return {};
}

std::optional<QXDomains::Dimension> QXDomains::DimensionFromRawValue(const QString &rawValue) {
    for (Dimension d : {Dimension::license, Dimension::region, Dimension::location, Dimension::entityId}) {
        if (DimensionRawValue(d) == rawValue) return d;
    }
    return std::nullopt;
}

// ---- DomainItem -------------------------------------------------------------------------

QXDomains::DomainItem::DomainItem(std::optional<QString> dimensionKey, std::optional<QString> ping,
                                  QStringList domainNames)
    : m_dimensionKey(std::move(dimensionKey))
    , m_ping(std::move(ping))
    , m_domainNames(std::move(domainNames)) {}

qint64 QXDomains::DomainItem::validIndex() const {
    std::lock_guard lock(m_mutext);
    return m_validIndex;
}

std::optional<double> QXDomains::DomainItem::domainFailedTimeStamp() const {
    std::lock_guard lock(m_mutext);
    return m_domainFailedTimeStamp;
}

std::optional<QString> QXDomains::DomainItem::currentDomain() {
    std::lock_guard lock(m_mutext);
    const double now = qx_http_domains::nowSeconds();
    if (m_domainFailedTimeStamp && now - *m_domainFailedTimeStamp > qx_http_domains::kSwitchBackSeconds) {
        m_validIndex = 0;
        m_domainFailedTimeStamp.reset();
    }
    if (m_validIndex >= 0 && m_validIndex < m_domainNames.size()) return m_domainNames.at(m_validIndex);
    return std::nullopt;
}

void QXDomains::DomainItem::switchDomain(const std::optional<QString> &failedHost) {
    if (!failedHost) return;
    std::lock_guard lock(m_mutext);
    if (m_validIndex < 0 || m_validIndex >= m_domainNames.size()) return;
    const QUrl inUse(m_domainNames.at(m_validIndex));
    if (!inUse.isValid() || inUse.host().isEmpty()) return;
    if (inUse.host() != *failedHost) return;
    const qint64 next = m_validIndex + 1;
    if (next < m_domainNames.size()) {
        m_validIndex = next;
        if (!m_domainFailedTimeStamp) m_domainFailedTimeStamp = qx_http_domains::nowSeconds();
    }
}

// ---- DomainModel ------------------------------------------------------------------------

std::shared_ptr<QXDomains::DomainModel> QXDomains::DomainModel::fromKeyValues(const qx::ValueMap &keyValues) {
    const qx::Value name = keyValues.value(QStringLiteral("businessName"));
    if (name.typeId() != QMetaType::QString) return nullptr;
    const qx::Value configs = keyValues.value(QStringLiteral("domainConfigs"));
    if (configs.typeId() != QMetaType::QVariantMap) return nullptr;
    const qx::Value dimension = keyValues.value(QStringLiteral("dimension"));
    if (dimension.typeId() != QMetaType::QString) return nullptr;
    const qx::ValueMap configMap = configs.toMap();
    if (configMap.isEmpty()) return nullptr;

    std::shared_ptr<DomainModel> model(new DomainModel);
    model->m_keyValues = keyValues;
    model->m_businessNameRawValue = name.toString();
    model->m_businessName = QXBusinessNameFromRawValue(model->m_businessNameRawValue);
    model->m_dimensionRawValue = dimension.toString();
    model->m_dimension = DimensionFromRawValue(model->m_dimensionRawValue);
    for (auto it = configMap.constBegin(); it != configMap.constEnd(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantList) continue;
        QStringList hosts;
        bool allTexts = true;
        for (const qx::Value &host : it.value().toList()) {
            if (host.typeId() != QMetaType::QString) {
                allTexts = false;
                break;
            }
            hosts.append(host.toString());
        }
        if (!allTexts || hosts.isEmpty()) continue;
        model->add(std::make_shared<DomainItem>(it.key(), std::nullopt, hosts), it.key());
    }
    return model;
}

void QXDomains::DomainModel::add(const DomainItemPtr &item, const QString &key) {
    m_dimensionMap[key].append(item);
    m_domainConfigList.append(item);
}

QList<QXDomains::DomainItemPtr> QXDomains::DomainModel::domainItems(const DimensionValue &dimensionValue) const {
    bool tryDefault = true;
    if (dimensionValue) {
        if (const std::optional<QString> value = dimensionValue(m_dimension)) {
            const auto it = m_dimensionMap.constFind(*value);
            if (it != m_dimensionMap.constEnd()) return *it;
            tryDefault = false;
        }
    }
    if (tryDefault) {
        if (const std::optional<QString> value = defaultDimensionValue()) {
            const auto it = m_dimensionMap.constFind(*value);
            if (it != m_dimensionMap.constEnd()) return *it;
        }
    }
    for (const QString &key : {qx_http_domains::kCommon, qx_http_domains::kDefault}) {
        const auto it = m_dimensionMap.constFind(key);
        if (it != m_dimensionMap.constEnd()) return *it;
    }
    return {};
}

std::optional<QString> QXDomains::DomainModel::defaultDimensionValue() const {
    if (!m_dimension) return std::nullopt;
    const auto model = QXHTTPProviders::userI18nModel();
    if (!model) return std::nullopt;
    switch (*m_dimension) {
    case Dimension::license:
        return model->license().isEmpty() ? qx_http_domains::nonEmpty(model->license_hint()) : model->license();
    case Dimension::region:
        return qx_http_domains::nonEmpty(model->region());
    case Dimension::location:
        return qx_http_domains::nonEmpty(model->location());
    case Dimension::entityId:
        return model->entityId().isEmpty() ? qx_http_domains::nonEmpty(model->entityIdHint()) : model->entityId();
    }
    return std::nullopt;
}

// ---- DomainGroup ------------------------------------------------------------------------

QXDomains::DomainGroup::DomainGroup(const qx::ValueList &items, double serverTime)
    : m_originDomains(items)
    , m_serverTime(serverTime) {
    for (const qx::Value &item : items) {
        if (item.typeId() != QMetaType::QVariantMap) continue;
        if (auto model = DomainModel::fromKeyValues(item.toMap()))
            m_domainModels.insert(model->businessNameRawValue(), model);
    }
}

QSet<QString> QXDomains::DomainGroup::business() const {
    QSet<QString> names;
    for (auto it = m_domainModels.constBegin(); it != m_domainModels.constEnd(); ++it)
        names.insert(it.key());
    return names;
}

// ---- the instance -----------------------------------------------------------------------

std::shared_ptr<QXDomains> QXDomains::shared() {
    std::lock_guard lock(qx_http_domains::sharedMutex());
    if (!qx_http_domains::sharedSlot()) qx_http_domains::sharedSlot() = create();
    return qx_http_domains::sharedSlot();
}

void QXDomains::setShared(std::shared_ptr<QXDomains> domains) {
    std::lock_guard lock(qx_http_domains::sharedMutex());
    qx_http_domains::sharedSlot() = std::move(domains);
}

std::shared_ptr<QXDomains> QXDomains::create() {
    return create(Options{});
}

std::shared_ptr<QXDomains> QXDomains::create(Options options) {
    std::shared_ptr<QXDomains> domains(new QXDomains(std::move(options)));
    domains->initialization();
    return domains;
}

QXDomains::QXDomains(Options options)
    : m_options(std::move(options)) {
    m_transport = m_options.transport ? m_options.transport : std::make_shared<QXNetworkTransport>();
}

QXDomains::~QXDomains() {
    if (m_pushObserver) qx::NotificationCenter::defaultCenter().removeObserver(m_pushObserver);
}

void QXDomains::initialization() {
    loadBuiltInDomains();
    if (m_options.requestOnStart) requestDomains(std::nullopt, false);
    if (m_options.reportFailures) {
        std::weak_ptr<QXDomains> weak = weak_from_this();
        m_reportTimer = std::make_unique<qx::RepeatingTimer>(std::chrono::seconds(1800),
                                                             qx::ConcurrentQueue::global(), [weak] {
                                                                 if (auto self = weak.lock()) self->loopUploadFailed();
                                                             });
        m_reportTimer->start();
    }
    // New domains announced by a push.
    std::weak_ptr<QXDomains> weak = weak_from_this();
    m_pushObserver = qx::NotificationCenter::defaultCenter().observe(qx_http_domains::kPushDomainNotification,
                                                                     [weak](const qx::Notification &) {
                                                                         if (auto self = weak.lock())
                                                                             self->onlineDomainsChanged();
                                                                     });
}

void QXDomains::domainError(const QString &text) {
    qx::log::error("--> Domains: %1", text);
}

// ---- built-in table ---------------------------------------------------------------------

QMap<QString, QXDomains::DomainGroupPtr> QXDomains::locationGroups(const qx::ValueList &items,
                                                                   const QString &environment,
                                                                   double serverTime) const {
    QMap<QString, DomainGroupPtr> groups;
    for (const qx::Value &value : items) {
        const qx::ValueMap set = value.toMap();
        const qx::Value appName = set.value(QStringLiteral("appName"));
        const qx::Value env = set.value(QStringLiteral("environment"));
        const qx::Value location = set.value(QStringLiteral("location"));
        if (appName.typeId() != QMetaType::QString || appName.toString() != qx_http_domains::kAppName) continue;
        if (env.typeId() != QMetaType::QString || env.toString() != environment) continue;
        if (location.typeId() != QMetaType::QString) continue;
        const auto setItems = qx_http_domains::listOfMaps(set.value(QStringLiteral("items")));
        if (!setItems) continue;
        groups.insert(location.toString(), std::make_shared<const DomainGroup>(*setItems, serverTime));
    }
    return groups;
}

void QXDomains::loadBuiltInDomains() {
    const QString path = m_options.builtInTablePath.isNull()
                             ? qx::Settings::shared().string(QStringLiteral("network.hostTableFile"))
                             : m_options.builtInTablePath;
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const std::optional<qx::Value> table = qx::parseJson(file.readAll());
    if (!table) return;
    const auto document = qx_http_domains::configurationDocument(*table);
    if (!document) return;
    const auto production = locationGroups(document->first, qx_http_domains::kProduction, document->second);
    const auto uat = locationGroups(document->first, qx_http_domains::kUAT, document->second);
    {
        std::lock_guard lock(m_stateMutex);
        m_globalLocations = production;
        m_uatGlobalLocations = uat;
        m_globalServerTime = document->second;
    }
    respondsToWebWhenServerSwitched();
}

double QXDomains::globalServerTime() const {
    std::lock_guard lock(m_stateMutex);
    return m_globalServerTime;
}

// ---- location ---------------------------------------------------------------------------

std::optional<QString> QXDomains::currentLocation(bool useStoredDefault) const {
    {
        std::lock_guard lock(m_stateMutex);
        if (m_lastLocation && !m_lastLocation->isEmpty()) return m_lastLocation;
    }
    if (const auto model = QXHTTPProviders::userI18nModel(); model && !model->location().isEmpty())
        return model->location();
    if (const auto app = QXHTTPProviders::application()) {
        if (const auto device = app->defaultDeviceModel(); device && !device->location().isEmpty())
            return device->location();
    }
    if (useStoredDefault) {
        const QString stored = qx::UserDefaults::standard().string(qx_http_domains::kUserLocationKey);
        if (!stored.isEmpty()) return QLocale().toLower(stored);
    }
    return std::nullopt;
}

void QXDomains::locationUpdatedTo(const QString &location) {
    bool isUAT = false;
    {
        std::lock_guard lock(m_stateMutex);
        if (m_lastLocation && *m_lastLocation == location) return;
        m_lastLocation = location;
        isUAT = m_isUATEnvironment;
    }
    requestDomains(location, isUAT);
}

void QXDomains::onlineDomainsChanged() {
    requestDomains(currentLocation(false), isUATEnvironment());
}

// ---- environment and readiness ----------------------------------------------------------

bool QXDomains::isUATEnvironment() const {
    std::lock_guard lock(m_stateMutex);
    return m_isUATEnvironment;
}

void QXDomains::setUATEnvironment(bool isUAT) {
    std::lock_guard lock(m_stateMutex);
    m_isUATEnvironment = isUAT;
}

void QXDomains::switchEnvironment(bool isUAT) {
    bool fetch = false;
    {
        std::lock_guard lock(m_stateMutex);
        m_isUATEnvironment = isUAT;
        fetch = !m_uatDomainGroup;
    }
    if (fetch) requestDomains(std::nullopt, true);
}

bool QXDomains::isDomainsReady() const {
    std::lock_guard lock(m_stateMutex);
    return m_isDomainsReady;
}

void QXDomains::setDomainsReady(bool ready) {
    {
        std::lock_guard lock(m_stateMutex);
        m_isDomainsReady = ready;
    }
    if (ready && !m_trackingStarted.exchange(true)) QXHTTPProviders::startTracking()();
    qx::dispatch::postToMain(
        [] { qx::NotificationCenter::defaultCenter().post(QXRemoteHostReplaceCompleteNotification); });
}

// ---- fetching the live set --------------------------------------------------------------

qx::ValueMap QXDomains::configRequestQuery(const std::optional<QString> &location, bool isUAT) const {
    qx::ValueMap query = QXRequestParam::defaultParams();
    query.insert(QStringLiteral("tenantId"), QXConstants::tenantID());
    query.insert(QStringLiteral("environment"), isUAT ? qx_http_domains::kUAT : qx_http_domains::kProduction);
    if (const auto app = QXHTTPProviders::application(); app && app->hasUserCore()) {
        const auto info = app->userInfo();
        const QString entity = info ? info->currentAccountEntityId() : QString();
        if (!entity.isNull()) query.insert(QStringLiteral("entityId"), entity);
    }
    if (location) query.insert(QStringLiteral("location"), *location);
    if (const auto app = QXHTTPProviders::application()) {
        const QString userID = app->userID();
        if (!userID.isEmpty()) query.insert(QStringLiteral("uuid"), userID);
    }
    return query;
}

void QXDomains::requestDomains(const std::optional<QString> &location, bool isUAT) {
    const std::optional<QString> cycleLocation = location ? location : currentLocation(false);
    quint64 cycle = 0;
    {
        std::lock_guard lock(m_stateMutex);
        cycle = isUAT ? ++m_uatCycle : ++m_productionCycle;
    }
    sendConfigRequest(true, configRequestQuery(cycleLocation, isUAT), cycleLocation, isUAT, cycle);
}

bool QXDomains::isCurrentCycle(bool isUAT, quint64 cycle) const {
    std::lock_guard lock(m_stateMutex);
    return cycle == (isUAT ? m_uatCycle : m_productionCycle);
}

void QXDomains::sendConfigRequest(bool isMain, const qx::ValueMap &query, const std::optional<QString> &location,
                                  bool isUAT, quint64 cycle) {
    const QString settingKey = isMain ? QStringLiteral("network.configHostPrimary")
                                      : QStringLiteral("network.configHostBackup");
    const QString optionHost = isMain ? m_options.primaryHost : m_options.backupHost;
    const QString host = optionHost.isNull() ? qx::Settings::shared().string(settingKey) : optionHost;
    QString base = host;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url = base.isEmpty() ? QUrl() : QUrl(base + QStringLiteral("/tenant/config"), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        if (isMain) {
            sendConfigRequest(false, query, location, isUAT, cycle);
        } else if (isCurrentCycle(isUAT, cycle)) {
            setDomainsReady(true);
        }
        return;
    }
    QByteArray encoded = url.toEncoded();
    encoded += url.hasQuery() ? '&' : '?';
    encoded += QXURLEncoding::queryString(query);
    QXURLRequest request(QUrl::fromEncoded(encoded, QUrl::StrictMode));
    request.setTimeoutInterval(qx_http_domains::kConfigTimeoutMs);
    std::weak_ptr<QXDomains> weak = weak_from_this();
    m_transport->start(request, QXTransferKind::data, {},
                       [weak, isMain, query, location, isUAT, cycle](QXTransferResult result) {
                           qx::ConcurrentQueue::global().post(
                               [weak, isMain, query, location, isUAT, cycle, result = std::move(result)] {
                                   if (auto self = weak.lock())
                                       self->configRequestFinished(isMain, query, location, isUAT, cycle, result);
                               });
                       });
}

void QXDomains::configRequestFinished(bool isMain, const qx::ValueMap &query, const std::optional<QString> &location,
                                      bool isUAT, quint64 cycle, const QXTransferResult &result) {
    // A newer cycle has started: its answer decides, not this one.
    if (!isCurrentCycle(isUAT, cycle)) return;
    DomainGroupPtr group = result.error ? nullptr : parseDomainGroup(result.data);
    if (group) {
        {
            std::lock_guard lock(m_stateMutex);
            if (isUAT) {
                m_uatDomainGroup = group;
            } else {
                m_domainGroup = group;
                m_domainGroupLocation = location;
            }
        }
        if (!isUAT && location && !result.data.isEmpty()) {
            const QString path = cacheFilePath(*location);
            if (!path.isEmpty()) {
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly)) {
                    file.write(result.data);
                    file.commit();
                }
            }
        }
        setDomainsReady(true);
        respondsToWebWhenServerSwitched();
        return;
    }
    const QString reason = result.error ? QStringLiteral("%1 (%2)").arg(result.error->message).arg(result.error->code)
                                        : QStringLiteral("nil");
    if (isMain) {
        sendConfigRequest(false, query, location, isUAT, cycle);
        domainError(QStringLiteral("request main failed ") + reason);
        return;
    }
    // The cached table is in place before readiness is announced, so that whoever waits for
    // it reads the cached hosts, not the built-in ones.
    if (!isUAT) loadCachedDomains(location);
    setDomainsReady(true);
    domainError(QStringLiteral("request backup failed ") + reason);
}

QXDomains::DomainGroupPtr QXDomains::parseDomainGroup(const QByteArray &data) {
    const std::optional<qx::Value> document = data.isEmpty() ? std::nullopt : qx::parseJson(data);
    const auto parts = document ? qx_http_domains::configurationDocument(*document) : std::nullopt;
    if (!parts) {
        domainError(QStringLiteral("no valid items of request data"));
        return nullptr;
    }
    return std::make_shared<const DomainGroup>(parts->first, parts->second);
}

QString QXDomains::cacheFilePath(const QString &location) const {
    const QString name = location + QStringLiteral("_v2");
    if (!QXFileManager::isSafeFileName(name)) return {};
    const QString folder = m_options.cacheDirectory.isNull() ? QXFileManager::cachePath() : m_options.cacheDirectory;
    if (folder.isEmpty()) return {};
    QDir().mkpath(folder);
    QString path = folder;
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path + QLatin1Char('/') + name;
}

void QXDomains::loadCachedDomains(const std::optional<QString> &cycleLocation) {
    const std::optional<QString> location = currentLocation(true);
    DomainGroupPtr cached;
    if (location) {
        const QString path = cacheFilePath(*location);
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
            const std::optional<qx::Value> document = qx::parseJson(file.readAll());
            if (const auto parts = document ? qx_http_domains::configurationDocument(*document) : std::nullopt) {
                if (parts->second >= globalServerTime())
                    cached = std::make_shared<const DomainGroup>(parts->first, parts->second);
            }
        }
    }
    std::lock_guard lock(m_stateMutex);
    if (cached) {
        m_domainGroup = cached;
        m_domainGroupLocation = location;
        return;
    }
    // A good set fetched earlier for the same location stays; one of another location goes.
    if (m_domainGroup && m_domainGroupLocation == cycleLocation && cycleLocation) return;
    m_domainGroup.reset();
    m_domainGroupLocation.reset();
}

// ---- lookups ----------------------------------------------------------------------------

QXDomains::DomainGroupPtr QXDomains::activeDomainGroup() const {
    std::lock_guard lock(m_stateMutex);
    return m_isUATEnvironment ? m_uatDomainGroup : m_domainGroup;
}

QMap<QString, QXDomains::DomainGroupPtr> QXDomains::activeGlobalLocations() const {
    std::lock_guard lock(m_stateMutex);
    return m_isUATEnvironment ? m_uatGlobalLocations : m_globalLocations;
}

QXDomains::DomainModelPtr QXDomains::domainModel(const QString &name) const {
    if (const DomainGroupPtr group = activeDomainGroup()) {
        if (DomainModelPtr model = group->model(name)) return model;
    }
    const QMap<QString, DomainGroupPtr> builtIn = activeGlobalLocations();
    if (const std::optional<QString> location = currentLocation(true)) {
        if (const DomainGroupPtr group = builtIn.value(*location)) {
            if (DomainModelPtr model = group->model(name)) return model;
        }
    }
    if (const DomainGroupPtr common = builtIn.value(QStringLiteral("common"))) return common->model(name);
    return nullptr;
}

QXDomains::DomainItemPtr QXDomains::domainItem(const QString &name, const DimensionValue &dimensionValue,
                                               const std::optional<QString> &accountID) const {
    DomainModelPtr model;
    DimensionValue chooser = dimensionValue;
    if (name == QXBusinessNameRawValue(QXBusinessName::oauth)) {
        model = domainModel(QXBusinessNameRawValue(QXBusinessName::oauthGlobal));
        const QString target = validRouteTarget();
        chooser = [target](std::optional<Dimension>) { return std::optional<QString>(target); };
    } else {
        model = domainModel(name);
        if (name == QXBusinessNameRawValue(QXBusinessName::community) ||
            name == QXBusinessNameRawValue(QXBusinessName::merun8)) {
            chooser = [caller = dimensionValue](std::optional<Dimension> dimension) -> std::optional<QString> {
                if (!dimension || *dimension == Dimension::region) {
                    if (const auto regional = QXHTTPProviders::userI18nModel()) {
                        if (!regional->community_region().isEmpty()) return regional->community_region();
                        if (!regional->region().isEmpty()) return regional->region();
                    }
                }
                return caller ? caller(dimension) : std::nullopt;
            };
        } else if (accountID) {
            chooser = [account = *accountID](std::optional<Dimension> dimension) -> std::optional<QString> {
                if (!dimension) return std::nullopt;
                const auto info = QXHTTPProviders::userInfo();
                const auto actual = info ? info->omnibusActualAccount(account) : std::nullopt;
                if (!actual) return std::nullopt;
                if (*dimension == Dimension::license) return qx_http_domains::nonEmpty(actual->license);
                if (*dimension == Dimension::entityId) return qx_http_domains::nonEmpty(actual->entityId);
                return std::nullopt;
            };
        }
    }
    if (!model) return nullptr;
    const QList<DomainItemPtr> items = model->domainItems(chooser);
    return items.isEmpty() ? nullptr : items.first();
}

QString QXDomains::hostOf(const QString &name, const DimensionValue &dimensionValue,
                          const std::optional<QString> &accountID) const {
    const DomainItemPtr item = domainItem(name, dimensionValue, accountID);
    const std::optional<QString> host = item ? item->currentDomain() : std::nullopt;
    if (!host) {
        qx::log::error("--> %1 url is empty", name);
        return {};
    }
    return *host;
}

QString QXDomains::domain(QXBusinessName business, const DimensionValue &dimensionValue) const {
    return hostOf(QXBusinessNameRawValue(business), dimensionValue, std::nullopt);
}

QString QXDomains::domainFor(const QString &rawName) const {
    if (rawName.isNull()) return {};
    return hostOf(rawName, {}, std::nullopt);
}

QString QXDomains::omnibusTradeOf(const QString &accountID) const {
    return hostOf(QXBusinessNameRawValue(QXBusinessName::omnibusTrade), {}, accountID);
}

QString QXDomains::discoveryDomain() const {
    QString stock = stockDomain();
    if (stock.isNull()) return {};
    while (stock.endsWith(QLatin1Char('/')))
        stock.chop(1);
    return stock + QStringLiteral("/discovery");
}

QString QXDomains::replacedDomainsOf(const QString &text) const {
    if (text.isNull()) return {};
    static const QRegularExpression placeholder(QStringLiteral(R"(\{cg\.\w+?\})"));
    const QRegularExpressionMatch match = placeholder.match(text);
    if (!match.hasMatch()) return text;
    const QString matched = match.captured(0);
    const QString name = matched.mid(4, matched.size() - 5).trimmed();
    const QString host = domainFor(name);
    if (host.isNull()) return text;
    QString result = text;
    return result.replace(matched, host, Qt::CaseInsensitive);
}

qx::ValueMap QXDomains::domainsForWeb() const {
    QSet<QString> names;
    if (const DomainGroupPtr group = activeDomainGroup()) names.unite(group->business());
    const QMap<QString, DomainGroupPtr> builtIn = activeGlobalLocations();
    for (const DomainGroupPtr &group : builtIn)
        names.unite(group->business());
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    qx::ValueMap hosts;
    for (const QString &name : sorted) {
        const QString host = hostOf(name, {}, std::nullopt);
        if (!host.isNull()) hosts.insert(name, host);
    }
    return hosts;
}

qx::ValueList QXDomains::rawDomainsForWeb() const {
    const DomainGroupPtr group = activeDomainGroup();
    return group ? group->originDomains() : qx::ValueList();
}

void QXDomains::respondsToWebWhenServerSwitched() const {
    if (!QXHTTPProviders::respondForBridge().isSet()) return;
    QXHTTPProviders::respondForBridge()(QStringLiteral("app/getAPIHosts"), domainsForWeb());
    QXHTTPProviders::respondForBridge()(QStringLiteral("app/getAPIHostsRaw"), rawDomainsForWeb());
}

// ---- route target -----------------------------------------------------------------------

QString QXDomains::routeHostTarget() const {
    std::lock_guard lock(m_stateMutex);
    return m_routeHostTarget.value_or(QString());
}

void QXDomains::setRouteHostTarget(const QString &target) {
    std::lock_guard lock(m_stateMutex);
    if (target.isNull())
        m_routeHostTarget.reset();
    else
        m_routeHostTarget = target;
}

QString QXDomains::validRouteTarget() const {
    std::lock_guard lock(m_stateMutex);
    return m_routeHostTarget.value_or(QStringLiteral("GLOBAL"));
}

void QXDomains::updateOAuthWith(const QString &target) {
    if (target.isNull()) return;
    setRouteHostTarget(target);
}

// ---- failover and failures --------------------------------------------------------------

void QXDomains::domainSwitchFor(const QString &businessName, const QString &accountID, const std::optional<QUrl> &url,
                                std::optional<qint64> httpCode, const QString &errMsg) {
    if (!url || !httpCode) return;
    QString path = url->path(QUrl::FullyEncoded);
    QString route;
    if (url->host().isEmpty()) {
        route = path;
    } else {
        if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
        route = url->host() + path;
    }
    markFailedWithRoute(route, *httpCode, errMsg.isNull() ? QString(QLatin1String("")) : errMsg);
    if (businessName.isNull()) return;
    const bool accountRule =
        businessName == QXBusinessNameRawValue(QXBusinessName::omnibusTrade) && !accountID.isEmpty();
    const DomainItemPtr item =
        domainItem(businessName, {}, accountRule ? std::optional<QString>(accountID) : std::nullopt);
    if (item) item->switchDomain(url->host());
}

void QXDomains::markFailedWithRoute(const QString &route, qint64 httpCode, const QString &errMsg) {
    const QString key = route + QString::number(httpCode);
    std::lock_guard lock(m_mutex);
    auto it = m_failedDomains.find(key);
    if (it != m_failedDomains.end())
        ++it->count;
    else
        m_failedDomains.insert(key, FailedDomainInfo{route, 1, httpCode, errMsg});
}

qx::ValueMap QXDomains::loopUploadFailed() {
    QMap<QString, FailedDomainInfo> failures;
    {
        std::lock_guard lock(m_mutex);
        failures.swap(m_failedDomains);
    }
    const QString location = currentLocation(false).value_or(QString(QLatin1String("")));
    const auto regional = QXHTTPProviders::userI18nModel();
    const auto app = QXHTTPProviders::application();
    const auto device = app ? app->defaultDeviceModel() : nullptr;
    auto pick = [&](QString (QXI18nModel::*field)() const) {
        if (regional && !(regional.get()->*field)().isNull()) return (regional.get()->*field)();
        if (device && !(device.get()->*field)().isNull()) return (device.get()->*field)();
        return QString(QLatin1String(""));
    };
    const QString region = pick(&QXI18nModel::region);
    const QString license = pick(&QXI18nModel::license);
    qx::ValueList elements;
    for (auto it = failures.constBegin(); it != failures.constEnd(); ++it) {
        const qx::ValueMap record = {
            {QStringLiteral("url"), it->route},           {QStringLiteral("total"), it->count},
            {QStringLiteral("http_code"), it->httpCode},  {QStringLiteral("error_msg"), it->errMsg},
            {QStringLiteral("app_name"), qx_http_domains::kAppName},    {QStringLiteral("location"), location},
            {QStringLiteral("region"), region},           {QStringLiteral("license"), license},
        };
        elements.append(qx::ValueMap{{it.key(), record}});
    }
    const qx::ValueMap report = {{QStringLiteral("域名报错"), elements}};
    qx::log::info([&report] { return QString::fromUtf8(qx::toJson(report)); });
    return report;
}
