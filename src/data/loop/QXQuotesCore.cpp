#include "data/loop/QXQuotesCore.h"

#include "data/loop/QXApplication.h"
#include "data/loop/QXQuotesWork.h"
#include "data/loop/QXSecurityQuotePushApplier.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTTopicCategory.h"

#include <typeinfo>

namespace {

struct Registry {
    std::mutex mutex;
    QHash<int, QXQuotesCore::WorkFactory> factories;
    QList<QXQuotesCore::RemovalRoute> routes;
    std::shared_ptr<QXQuotePushApplier> applier;
    std::shared_ptr<MQTTManager> pushManager;
};

Registry &registry() {
    static Registry *r = new Registry(); // lives for the process
    return *r;
}

} // namespace

QXQuotesCore::~QXQuotesCore() {
    if (!m_pushManager) return;
    for (const auto token : std::as_const(m_pushTokens))
        m_pushManager->notificationCenter().removeObserver(token);
}

void QXQuotesCore::setPushManager(std::shared_ptr<MQTTManager> manager) {
    std::lock_guard lock(registry().mutex);
    registry().pushManager = std::move(manager);
}

std::shared_ptr<MQTTManager> QXQuotesCore::installedPushManager() {
    std::lock_guard lock(registry().mutex);
    return registry().pushManager;
}

MQTTManager &QXQuotesCore::pushManager() {
    const auto installed = installedPushManager();
    return installed ? *installed : MQTTManager::shared();
}

// --- Registration ---

void QXQuotesCore::registerWorkFactory(QXQuotesWorkKind kind, WorkFactory factory) {
    std::lock_guard lock(registry().mutex);
    registry().factories.insert(int(kind), std::move(factory));
}

void QXQuotesCore::unregisterWorkFactory(QXQuotesWorkKind kind) {
    std::lock_guard lock(registry().mutex);
    registry().factories.remove(int(kind));
}

void QXQuotesCore::addRemovalRoute(RemovalRoute route) {
    if (!route) return;
    std::lock_guard lock(registry().mutex);
    registry().routes.append(std::move(route));
}

void QXQuotesCore::clearRemovalRoutes() {
    std::lock_guard lock(registry().mutex);
    registry().routes.clear();
}

void QXQuotesCore::setQuotePushApplier(std::shared_ptr<QXQuotePushApplier> applier) {
    std::lock_guard lock(registry().mutex);
    registry().applier = std::move(applier);
}

std::shared_ptr<QXQuotePushApplier> QXQuotesCore::quotePushApplier() {
    static const auto standard = std::make_shared<QXSecurityQuotePushApplier>();
    std::lock_guard lock(registry().mutex);
    return registry().applier ? registry().applier : standard;
}

// --- Security registry ---

std::shared_ptr<QXSecurity> QXQuotesCore::securityWithStock(const std::shared_ptr<QXStockModel> &stock) {
    if (!stock) return nullptr;
    const QString key = stock->uniqueSymbol();
    if (key.isEmpty()) return nullptr;
    std::shared_ptr<QXSecurity> security;
    {
        // Lookup and insertion are one critical section: one key never yields two records.
        std::lock_guard lock(m_lock);
        security = m_securityCache.value(key);
        if (!security) {
            security = QXSecurity::securityWithStock(stock); // holds a detached copy
            m_securityCache.insert(key, security);
        }
    }
    // A record without a stock takes the given one when it is a plain stock model, else its
    // plain copy.
    if (!security->stock())
        security->setStock(typeid(*stock) == typeid(QXStockModel) ? stock : stock->baseStock());
    return security;
}

std::shared_ptr<QXSecurity> QXQuotesCore::securityWithIdentifier(const QString &identifier) {
    if (identifier.isNull()) return nullptr;
    std::lock_guard lock(m_lock);
    return m_securityCache.value(identifier);
}

QList<std::shared_ptr<QXSecurity>>
QXQuotesCore::securitiesWithStocks(const QList<std::shared_ptr<QXStockModel>> &stocks) {
    QList<std::shared_ptr<QXSecurity>> securities;
    for (const auto &stock : stocks)
        if (auto security = securityWithStock(stock)) securities.append(std::move(security));
    return securities;
}

QList<std::shared_ptr<QXSecurity>> QXQuotesCore::securitiesWithIdentifiers(const QStringList &identifiers) {
    QList<std::shared_ptr<QXSecurity>> securities;
    for (const QString &identifier : identifiers)
        if (auto security = securityWithIdentifier(identifier)) securities.append(std::move(security));
    return securities;
}

std::shared_ptr<QXSecurity> QXQuotesCore::securityWithStockParams(const std::optional<QVariantMap> &params) {
    if (!params) return nullptr;
    return securityWithStock(QXStockModel::stockWithKeyValues(*params));
}

// --- Works ---

std::shared_ptr<QXCoreWork> QXQuotesCore::work(QXQuotesWorkKind kind) {
    std::lock_guard lock(m_worksMutex);
    if (auto made = m_works.value(int(kind))) return made;
    WorkFactory factory;
    {
        std::lock_guard registryLock(registry().mutex);
        factory = registry().factories.value(int(kind));
    }
    const auto self = std::static_pointer_cast<QXQuotesCore>(shared_from_this());
    std::shared_ptr<QXCoreWork> made;
    if (factory)
        made = factory(self);
    else if (kind == QXQuotesWorkKind::quotesWork)
        made = QXCoreWork::workWithCore<QXQuotesWork>(self);
    else
        return nullptr;
    if (made) m_works.insert(int(kind), made);
    return made;
}

std::shared_ptr<QXQuotesWork> QXQuotesCore::quotesWork() {
    return workAs<QXQuotesWork>(QXQuotesWorkKind::quotesWork);
}

void QXQuotesCore::get(const std::shared_ptr<QXQuoteDetailRequest> &request) {
    if (!request) return;
    if (const auto work = quotesWork()) work->get(request);
}

std::shared_ptr<QXCoreWork> QXQuotesCore::existingWork(QXQuotesWorkKind kind) const {
    std::lock_guard lock(m_worksMutex);
    return m_works.value(int(kind));
}

// --- Withdrawal ---

void QXQuotesCore::remove(const std::shared_ptr<QXCoreRequestModel> &request, const QVariantMap &userInfo) {
    if (!request) return;
    if (std::dynamic_pointer_cast<QXQuoteDetailRequest>(request)) {
        if (const auto work = quotesWork()) work->remove(request, userInfo);
        return;
    }
    QList<RemovalRoute> routes;
    {
        std::lock_guard lock(registry().mutex);
        routes = registry().routes;
    }
    for (const auto &route : std::as_const(routes))
        if (route(*this, request, userInfo)) return;
    QXBaseCore::remove(request, userInfo);
}

// --- Network ---

void QXQuotesCore::applicationNetworkStatusChanged(QXApplication &application, quint64 status) {
    for (const auto kind : {QXQuotesWorkKind::marketRankingWork, QXQuotesWorkKind::trendChartWork,
                            QXQuotesWorkKind::kchartWork, QXQuotesWorkKind::marketIndustryWork}) {
        if (const auto made = work(kind)) made->applicationNetworkStatusChanged(application, status);
    }
}

// --- Pushes ---

void QXQuotesCore::coreInitialize() {
    std::weak_ptr<QXBaseCore> weak = weak_from_this();
    m_pushManagerHold = installedPushManager();
    m_pushManager = m_pushManagerHold ? m_pushManagerHold.get() : &MQTTManager::shared();
    const auto observe = [&](QXMQTTTopicCategory category,
                             void (QXQuotesCore::*handler)(const std::optional<QXQuotePushMap> &)) {
        m_pushTokens.append(m_pushManager->observe(
            category,
            [weak, handler](const qx::Notification &notification) {
                const auto self = std::static_pointer_cast<QXQuotesCore>(weak.lock());
                if (!self || notification.object.typeId() != QMetaType::QVariantMap) return;
                ((*self).*handler)(notification.object.toMap());
            },
            qx::NotificationCenter::Delivery::Main));
    };
    observe(QXMQTTTopicCategory::quoteDetail, &QXQuotesCore::updateWithMQTTQuotesResponse);
    observe(QXMQTTTopicCategory::simpleQuote, &QXQuotesCore::transmitSimpleQuotesToWorks);
    observe(QXMQTTTopicCategory::greyQuoteDetail, &QXQuotesCore::updateWithGreyQuotesResponse);
}

void QXQuotesCore::relayToCharts(const QXQuotePushMap &quotes) {
    for (const auto kind : {QXQuotesWorkKind::trendChartWork, QXQuotesWorkKind::kchartWork}) {
        if (auto *relay = dynamic_cast<QXQuotesChartRelay *>(work(kind).get()))
            relay->quotesDetailUpdate(quotes);
    }
}

void QXQuotesCore::updateWithMQTTQuotesResponse(const std::optional<QXQuotePushMap> &quotes) {
    if (!quotes) return;
    {
        const auto applier = quotePushApplier();
        for (auto it = quotes->cbegin(); it != quotes->cend(); ++it) {
            const auto security = securityWithIdentifier(it.key()); // never registered here
            if (!security) continue;
            if (const auto timestamp = applier->assignQuote(*security, it.value()))
                applier->updateTimeStamp(*security, *timestamp);
        }
    }
    relayToCharts(*quotes);
}

void QXQuotesCore::updateWithGreyQuotesResponse(const std::optional<QXQuotePushMap> &quotes) {
    if (!quotes) return;
    const auto applier = quotePushApplier();
    QXQuotePushMap converted;
    {
        for (auto it = quotes->cbegin(); it != quotes->cend(); ++it) {
            if (!applier->isGreyQuote(it.value())) continue;
            if (const auto security = securityWithIdentifier(it.key())) {
                if (const auto timestamp = applier->assignGreyQuote(*security, it.value()))
                    applier->updateTimeStamp(*security, *timestamp);
            }
            const QVariant quote = applier->convertToQuoteMessage(it.value());
            if (quote.isValid()) converted.insert(it.key(), quote);
        }
    }
    relayToCharts(converted);
}

void QXQuotesCore::transmitSimpleQuotesToWorks(const std::optional<QXQuotePushMap> &quotes) {
    // The detail update already relays the dictionary to both chart works: once is enough.
    updateWithMQTTQuotesResponse(quotes);
}

// --- Sign-out ---

void QXQuotesCore::teardown() {
    QHash<int, std::shared_ptr<QXCoreWork>> works;
    {
        std::lock_guard lock(m_worksMutex);
        works = std::exchange(m_works, {});
    }
    for (const auto &made : std::as_const(works))
        made->workTeardown();
    QXBaseCore::teardown();
}
