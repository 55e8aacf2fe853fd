#include "data/accounts/QXAccountCore.h"

#include "asset_and_position_snapshot.pb.h"
#include "core/trading/QXOrderModel.h"
#include "core/trading/QXPortfolioPositionModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXSecType.h"
#include "core/utilities/QXXTools.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXTimeManager.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTPublisher.h"
#include "platform/assert.h"
#include "platform/dispatch.h"
#include "platform/log.h"
#include "unified_asset_snapshot.pb.h"

namespace {

std::mutex g_environmentMutex;
std::optional<QXAccountCore::Environment> g_environment;

QXAccountCore::Environment environment() {
    std::lock_guard lock(g_environmentMutex);
    if (g_environment) return *g_environment;
    QXAccountCore::Environment env;
    env.pushManager = [] { return &MQTTManager::shared(); };
    env.registerTick = [](const std::weak_ptr<void> &owner, std::function<void()> action) {
        QXTimeManager::shared().addTimerUpdatedObserver(owner, std::move(action));
    };
    return env;
}

namespace asset_pb = com::quarnhold::alpha::asset;

// Adds a view's request to the context's list once, naming the context it is filed in.
template <class R>
void fileRequest(QXRequestList<R> &list, const std::shared_ptr<R> &request, const QXAccountContext &context) {
    if (list.contains(request)) return;
    request->setContextID(context.contextIdentifier());
    list.add(request);
}

} // namespace

void QXAccountCore::setEnvironment(std::optional<Environment> env) {
    std::lock_guard lock(g_environmentMutex);
    g_environment = std::move(env);
}

bool QXLoopIntervals::due(double &last, double now, double limitMs) {
    const double elapsed = now - last;
    if (elapsed >= limitMs || elapsed < 0) {
        last = now;
        return true;
    }
    return false;
}

QXAccountCore::~QXAccountCore() {
    if (m_observedManager)
        for (auto token : m_pushTokens)
            m_observedManager->notificationCenter().removeObserver(token);
    m_subscriptionCheck.cancel();
}

void QXAccountCore::coreInitialize() {
    // The tick always runs; whether account data is polled is asked on every tick, so an
    // institution whose data arrives late is polled once it is there.
    std::weak_ptr<QXBaseCore> weak = weak_from_this();
    const auto env = environment();
    if (env.registerTick)
        env.registerTick(std::weak_ptr<void>(shared_from_this()), [weak] {
            if (auto self = std::static_pointer_cast<QXAccountCore>(weak.lock()))
                self->timestampUpdatedAction();
        });
    addMQTTMonitor();
}

void QXAccountCore::teardown() {
    if (m_observedManager)
        for (auto token : m_pushTokens)
            m_observedManager->notificationCenter().removeObserver(token);
    m_pushTokens.clear();
    m_observedManager = nullptr;
    m_subscriptionCheck.cancel();
    for (const auto &work : m_accountWorks)
        work->workTeardown();
    QXBaseCore::teardown();
}

MQTTManager *QXAccountCore::pushManager() const {
    const auto env = environment();
    return env.pushManager ? env.pushManager() : nullptr;
}

std::shared_ptr<QXAccountCore>
QXAccountCore::accountCoreOfUserCore(const std::shared_ptr<QXBaseCore> &userCore) {
    if (!userCore) return nullptr;
    static const QString key = QStringLiteral("QXAccountCore");
    if (auto existing = std::dynamic_pointer_cast<QXAccountCore>(userCore->coreForKey(key))) return existing;
    auto core = QXBaseCore::coreWithParent<QXAccountCore>(userCore);
    userCore->setCoreForKey(key, core);
    return core;
}

// ---- contexts and works ------------------------------------------------------------------------

std::shared_ptr<QXAccountContext> QXAccountCore::generateContext() {
    auto context = std::make_shared<QXAccountContext>();
    const auto user = QXAccountUserInfo::current();
    const auto institution = user && user->isInstitutionLogin() ? user->institution() : nullptr;
    if (institution)
        context->setupAccountType(QStringLiteral("bs"), institution->accountId(),
                                  user->userCurrentTradeAccountCustomId(), institution->isGroup());
    else if (user)
        context->setupAccountType(user->isInstitutionLogin() ? QStringLiteral("bs")
                                                             : user->userCurrentTradeAccount(),
                                  user->accountID(), user->userCurrentTradeAccountCustomId(), false);
    else
        context->setupAccountType(QString(), QString(), std::nullopt, false);
    context->setAccountCore(std::static_pointer_cast<QXAccountCore>(shared_from_this()));
    return context;
}

std::shared_ptr<QXAccountContext> QXAccountCore::defaultContext() {
    if (!m_defaultContext) m_defaultContext = generateContext();
    return m_defaultContext;
}

std::shared_ptr<QXAccountContext> QXAccountCore::contextWithIdentifier(const QString &identifier) const {
    return m_contexts.value(identifier);
}

void QXAccountCore::destroyContext(const std::shared_ptr<QXAccountContext> &context) {
    if (!context) return;
    m_contexts.remove(context->contextIdentifier());
    m_contextOrder.removeAll(context->contextIdentifier());
    updateContextCache();
}

void QXAccountCore::updateContextCache() {
    QMap<QString, std::vector<std::shared_ptr<QXAccountContext>>> cache;
    for (const auto &context : allContexts())
        cache[context->specifyAccountIdentifier()].push_back(context);
    m_contextsCache = std::move(cache);
}

std::vector<std::shared_ptr<QXAccountContext>> QXAccountCore::allContexts() const {
    std::vector<std::shared_ptr<QXAccountContext>> all;
    for (const QString &id : m_contextOrder)
        if (auto c = m_contexts.value(id)) all.push_back(c);
    return all;
}

std::shared_ptr<QXAccountWork>
QXAccountCore::accountWorkForContext(const std::shared_ptr<QXAccountContext> &context) {
    if (!context) return nullptr;
    if (!m_contexts.contains(context->contextIdentifier())) {
        m_contexts.insert(context->contextIdentifier(), context);
        m_contextOrder.append(context->contextIdentifier());
        updateContextCache();
    } else if (const auto grouped = m_contextsCache.value(context->specifyAccountIdentifier());
               std::find(grouped.begin(), grouped.end(), context) == grouped.end()) {
        // The context changed account since the last rebuild: route it by its account now.
        updateContextCache();
    }
    const QString key = context->specifyAccountIdentifier();
    auto work = m_accountWorks.value(key);
    if (!work) {
        auto info = QXAccountCoreWorkBasicInfo::instanceWithAccountType(
            context->accountType(), context->accountId(), context->customerID(), key,
            context->isInstitutionGroup());
        work = QXAccountWork::workWithCore(std::static_pointer_cast<QXAccountCore>(shared_from_this()), info);
        m_accountWorks.insert(key, work);
    }
    return work;
}

std::shared_ptr<QXAccountWork> QXAccountCore::accountWorkForAccountID(const qx::Value &accountID) const {
    QString id;
    if (accountID.typeId() == QMetaType::LongLong || accountID.typeId() == QMetaType::ULongLong ||
        accountID.typeId() == QMetaType::Int)
        id = QString::number(accountID.toLongLong());
    else if (accountID.typeId() == QMetaType::QString)
        id = accountID.toString();
    if (id.trimmed().isEmpty()) {
        qx::log::error("获取账户任务失败，账户ID无效: %1", accountID.toString());
        return nullptr;
    }
    for (const auto &work : m_accountWorks)
        if (work->accountID() == id) return work;
    return nullptr;
}

std::shared_ptr<QXAccountWork> QXAccountCore::activeWork() {
    return accountWorkForContext(defaultContext());
}

void QXAccountCore::addAccountMonitor(const std::shared_ptr<QXAccountStateDelegate> &monitor,
                                      std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    orDefault(context)->stateMonitors.add(monitor);
}

void QXAccountCore::removeAccountMonitor(const std::shared_ptr<QXAccountStateDelegate> &monitor,
                                         std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    orDefault(context)->stateMonitors.remove(monitor);
}

// ---- switching ---------------------------------------------------------------------------------

bool QXAccountCore::isSwitchingAccount(std::shared_ptr<QXAccountContext> context) {
    return orDefault(context)->isChanging();
}

void QXAccountCore::switchAccountWithAccountType(const QString &accountType, const QString &accountID,
                                                 std::optional<qint64> customerID,
                                                 std::shared_ptr<QXAccountContext> context,
                                                 QXAccountContext::Completion complete) {
    context = orDefault(context);
    std::weak_ptr<QXBaseCore> weak = weak_from_this();
    context->switchAccountWithAccountType(
        accountType, accountID, customerID, [weak, context, complete](const std::optional<qx::Error> &error) {
            auto self = std::static_pointer_cast<QXAccountCore>(weak.lock());
            if (self && !error) {
                self->accountWorkForContext(context)->resetPortfolioUnifyPushTime();
                self->updateContextCache();
                self->accountWorkForContext(context)->reloadWithContext(context);
                self->checkPortfolioUnifyPushSubscribers(true);
            }
            if (complete) complete(error);
        });
}

void QXAccountCore::switchInstitutionAccountWithAccountType(const QString &accountType,
                                                            std::optional<qint64> customerID,
                                                            const QXInstitutionWrapModel &wrapModel,
                                                            std::shared_ptr<QXAccountContext> context,
                                                            QXAccountContext::Completion callBack) {
    context = orDefault(context);
    std::weak_ptr<QXBaseCore> weak = weak_from_this();
    context->switchInstitutionWithAccounType(
        accountType, customerID, wrapModel, [weak, context, callBack](const std::optional<qx::Error> &error) {
            if (auto self = std::static_pointer_cast<QXAccountCore>(weak.lock())) {
                // A switch that failed after the institution moved still moved the context:
                // the polling follows the account the context names now.
                self->updateContextCache();
                if (!error) self->accountWorkForContext(context)->reloadWithContext(context);
            }
            if (callBack) callBack(error);
        });
}

// ---- polling -----------------------------------------------------------------------------------

void QXAccountCore::forEachCachedAccount(
    const std::function<void(const std::shared_ptr<QXAccountWork> &,
                             const std::vector<std::shared_ptr<QXAccountContext>> &)> &fn) {
    const auto cache = m_contextsCache;
    for (auto it = cache.constBegin(); it != cache.constEnd(); ++it)
        if (auto work = m_accountWorks.value(it.key())) fn(work, it.value());
}

void QXAccountCore::timestampUpdatedAction() {
    const auto app = application();
    if (!app || !app->needAccountRelatedRequest()) return;
    const double now = QXAccountHooks::serverTime()();
    forEachCachedAccount([now](const auto &work, const auto &) { work->timestampUpdated(now); });
    const auto frequencies = app->frequencies();
    const auto limit = [&](double (QXLoopFrequencyWork::*read)() const, double fallback) {
        return (frequencies ? (frequencies.get()->*read)() : fallback) * 1000;
    };
    if (QXLoopIntervals::due(m_loopIntervals.ordersTime, now, limit(&QXLoopFrequencyWork::orderList, 5)))
        forEachCachedAccount([](const auto &work, const auto &contexts) {
            if (!work->isAvailableLoopOrder()) return;
            work->fetchPendingOrdersOfContexts(contexts);
            work->fetchCancelledOrdersOfContexts(contexts);
            work->sendCompletedOrdersLoopRequest();
        });
    if (QXLoopIntervals::due(m_loopIntervals.positionsTime, now, limit(&QXLoopFrequencyWork::position, 3)))
        forEachCachedAccount([](const auto &work, const auto &contexts) {
            if (work->isAvailableRequest()) work->fetchPositionsOfContexts(contexts, true);
        });
    if (QXLoopIntervals::due(m_loopIntervals.repayConditionsTime, now,
                             limit(&QXLoopFrequencyWork::repayContion, 15)))
        forEachCachedAccount([](const auto &work, const auto &contexts) {
            if (!contexts.empty()) work->reloadRepayCondition(contexts.back()->repayRequests.allObjects());
        });
    if (QXLoopIntervals::due(m_loopIntervals.assetsTime, now, limit(&QXLoopFrequencyWork::assets, 5)))
        forEachCachedAccount(
            [](const auto &work, const auto &) { work->fetchAssetsWithLoopState(true, true); });
    if (QXLoopIntervals::due(m_loopIntervals.tradeSummariesTime, now,
                             limit(&QXLoopFrequencyWork::tradeSummary, 5)))
        forEachCachedAccount([](const auto &work, const auto &contexts) {
            if (work->isAvailableRequest() && !QXCodePredicates::isIBAccountType(work->accountType()))
                work->fetchTradeSummaryWithContexts(contexts);
        });
    if (QXLoopIntervals::due(m_loopIntervals.allocationAssetsTime, now, 60000))
        if (const auto work = allocationAssetWork()) work->fetchAssetsWithIsLoop(true);
    if (QXLoopIntervals::due(m_loopIntervals.optionExerciseTime, now, 6000))
        forEachCachedAccount([](const auto &work, const auto &contexts) {
            if (work->isAvailableRequest()) work->fetchOptionExerciseListWith(contexts);
        });
    if (QXLoopIntervals::due(m_loopIntervals.allocationSubOrdersTime, now, 5000))
        if (const auto work = allocationSubOrdersWork()) work->loopAction();
    if (QXLoopIntervals::due(m_loopIntervals.analyticAssetsTime, now, 60000))
        forEachCachedAccount([](const auto &work, const auto &contexts) {
            if (work->isAvailableRequest() && !contexts.empty()) work->fetchAnalyticAssetOf(contexts);
        });
    if (QXLoopIntervals::due(m_loopIntervals.analyticTradeHistoryTime, now, 60000))
        forEachCachedAccount([](const auto &work, const auto &contexts) {
            if (work->isAvailableRequest() && !contexts.empty()) work->fetchAnalyticTradeHistoryOf(contexts);
        });
}

// ---- analytic assets, trade history and allocation data ----------------------------------------

void QXAccountCore::fetchAnalyticAssetWithRequest(const std::shared_ptr<QXAnalyticAssetRequest> &request,
                                                  std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    context->analyticAssetRequests.add(request);
    accountWorkForContext(context)->fetchAnalyticAssetWith(request, context);
}

void QXAccountCore::fetchTradeHistoryWithRequest(const std::shared_ptr<QXTradeHistoryRequest> &request,
                                                 std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    context->tradeHistoryRequests.add(request);
    accountWorkForContext(context)->fetchTradeHistoryWith(request, context);
}

std::shared_ptr<QXAccountAllocationAssetWork> QXAccountCore::allocationAssetWork() {
    if (!m_allocationAssetWork)
        if (const auto factory = QXAccountFeatureWorks::factories().allocationAsset)
            m_allocationAssetWork = factory(std::static_pointer_cast<QXAccountCore>(shared_from_this()));
    return m_allocationAssetWork;
}

std::shared_ptr<QXAccountAllocationSubOrdersWork> QXAccountCore::allocationSubOrdersWork() {
    if (!m_allocationSubOrdersWork)
        if (const auto factory = QXAccountFeatureWorks::factories().allocationSubOrders)
            m_allocationSubOrdersWork = factory(std::static_pointer_cast<QXAccountCore>(shared_from_this()));
    return m_allocationSubOrdersWork;
}

std::shared_ptr<QXAccountAllocationSubPositionsWork> QXAccountCore::allocationSubPositionsWork() {
    if (!m_allocationSubPositionsWork)
        if (const auto factory = QXAccountFeatureWorks::factories().allocationSubPositions)
            m_allocationSubPositionsWork =
                factory(std::static_pointer_cast<QXAccountCore>(shared_from_this()));
    return m_allocationSubPositionsWork;
}

void QXAccountCore::fetchAllocationAssetWithRequest(const std::shared_ptr<QXAllocationAssetRequest> &request) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    if (const auto work = allocationAssetWork()) return work->fetchAssetWith(request);
    QXAccountFeatureRequest::answer(request, {},
                                    QXAccountFeatureWorks::unservedError(QStringLiteral("Allocation assets")));
}

std::optional<qx::Value>
QXAccountCore::getAllocationAssetWith(const std::shared_ptr<QXAllocationAssetRequest> &request) {
    const auto work = allocationAssetWork();
    return work && request ? work->getCacheAssetWith(request) : std::nullopt;
}

void QXAccountCore::fetchAllocationSubOrdersWithRequest(const std::shared_ptr<QXAllocationSubOrdersRequest> &request) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    if (const auto work = allocationSubOrdersWork()) return work->fetch(request);
    QXAccountFeatureRequest::answer(request, {},
                                    QXAccountFeatureWorks::unservedError(QStringLiteral("Allocation sub-orders")));
}

std::optional<qx::Value> QXAccountCore::getAllocationSubOrdersOfAllocationOrderID(const QString &allocationOrderID,
                                                                                  qint64 orderStatusType) {
    const auto work = allocationSubOrdersWork();
    return work ? work->subOrdersWithAllocationOrderID(allocationOrderID, orderStatusType) : std::nullopt;
}

void QXAccountCore::fetchAllocationSubOrdersOfAllocationOrderID(
    const QString &allocationOrderID, QXAccountAllocationSubOrdersWork::Completion completion) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (const auto work = allocationSubOrdersWork()) return work->fetchSubOrdersOf(allocationOrderID, std::move(completion));
    if (completion) completion({}, QXAccountFeatureWorks::unservedError(QStringLiteral("Allocation sub-orders")));
}

void QXAccountCore::fetchAllocationSubPositionsWithRequest(
    const std::shared_ptr<QXAllocationSubPositionsRequest> &request) {
    if (!request) return;
    fetchAllocationSubPositionsWithRequests({request});
}

void QXAccountCore::fetchAllocationSubPositionsWithRequests(
    const std::vector<std::shared_ptr<QXAllocationSubPositionsRequest>> &requests) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (requests.empty()) return;
    if (const auto work = allocationSubPositionsWork()) return work->fetch(requests);
    for (const auto &request : requests)
        QXAccountFeatureRequest::answer(request, {},
                                        QXAccountFeatureWorks::unservedError(QStringLiteral("Allocation sub-positions")));
}

void QXAccountCore::removeAllocationSubPositionsWithRequests(
    const std::vector<std::shared_ptr<QXAllocationSubPositionsRequest>> &requests) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!m_allocationSubPositionsWork) return;
    for (const auto &request : requests)
        if (request) m_allocationSubPositionsWork->remove(request);
}

std::optional<qx::Value> QXAccountCore::allocationSubPositionsOfGroupID(const QString &groupID,
                                                                        const QString &contractID) {
    const auto work = allocationSubPositionsWork();
    return work ? work->subPositionsOfGroupID(groupID, contractID) : std::nullopt;
}

// ---- push handling -----------------------------------------------------------------------------

void QXAccountCore::addMQTTMonitor() {
    MQTTManager *manager = pushManager();
    if (!manager) return;
    m_observedManager = manager;
    std::weak_ptr<QXBaseCore> weak = weak_from_this();
    const auto bind = [weak](void (QXAccountCore::*handler)(const qx::Notification &)) {
        return [weak, handler](const qx::Notification &n) {
            if (auto self = std::static_pointer_cast<QXAccountCore>(weak.lock())) (self.get()->*handler)(n);
        };
    };
    using C = QXMQTTTopicCategory;
    using D = qx::NotificationCenter::Delivery;
    m_pushTokens.push_back(
        manager->observe(C::orderStatus, bind(&QXAccountCore::receiveOrderStatusAction), D::Main));
    m_pushTokens.push_back(
        manager->observe(C::simpleQuote, bind(&QXAccountCore::receiveSimpleQuoteAction), D::Main));
    m_pushTokens.push_back(
        manager->observe(C::asset, bind(&QXAccountCore::receiveAssetChangedAction), D::Main));
    m_pushTokens.push_back(
        manager->observe(C::portfolioUnifyPush, bind(&QXAccountCore::receivedPortfolioUnifyPush), D::Main));
}

void QXAccountCore::receiveOrderStatusAction(const qx::Notification &notification) {
    const auto contexts = allContexts();
    if (notification.object.typeId() == QMetaType::QVariantList) {
        // One push may carry several messages, each an array of events.
        QVariantList elements;
        for (const QVariant &item : notification.object.toList()) {
            if (item.typeId() == QMetaType::QVariantList)
                elements += item.toList();
            else
                elements.append(item);
        }
        QSet<QString> handled;
        for (const QVariant &element : elements) {
            const QVariantMap map = element.toMap();
            const QVariant omnibus = map.value(QStringLiteral("omnibus"));
            const bool isOmnibus =
                (omnibus.typeId() == QMetaType::Bool && omnibus.toBool()) ||
                ((omnibus.typeId() == QMetaType::LongLong || omnibus.typeId() == QMetaType::Int) &&
                 omnibus.toLongLong() != 0);
            if (!isOmnibus) continue;
            const QVariant accountValue = map.value(QStringLiteral("accountId"));
            if (accountValue.typeId() != QMetaType::QString) continue;
            const QString accountId = accountValue.toString();
            if (map.value(QStringLiteral("data")).typeId() != QMetaType::QVariantMap) continue;
            const auto order = QXOrderModel::orderWithKeyValues(map.value(QStringLiteral("data")).toMap());
            if (!order || !order->isTriggerPositionChanged() || handled.contains(accountId)) continue;
            bool positionsDone = false;
            for (const auto &context : contexts) {
                if (context->accountId() != accountId) continue;
                if (context->positionRequests.count() > 0) {
                    handled.insert(accountId);
                    QString segment = QStringLiteral("SEC");
                    if (QXCodePredicates::isFutureSecType(order->secType()))
                        segment = QStringLiteral("FUT");
                    else if (order->qx_secType() == QXSecTypeFUND)
                        segment = QStringLiteral("FUND");
                    else if (order->qx_secType() == QXSecTypeCC)
                        segment = QStringLiteral("DIGI");
                    accountWorkForContext(context)->fetchPositionsOfContext(context, segment, false);
                    positionsDone = true;
                }
                if (positionsDone) break;
            }
        }
    }
    if (auto work = activeWork()) work->fetchPendingOrdersOfContexts({defaultContext()});
}

void QXAccountCore::receiveSimpleQuoteAction(const qx::Notification &notification) {
    if (notification.object.typeId() != QMetaType::QVariantMap) return;
    if (auto work = activeWork()) work->updateOrderAndPostionWithMqttQuotes(notification.object);
}

void QXAccountCore::receiveAssetChangedAction(const qx::Notification &notification) {
    if (notification.object.typeId() != QMetaType::QVariantMap) return;
    if (auto work = activeWork()) work->updateWithMQTTAssets(notification.object);
}

void QXAccountCore::receivedPortfolioUnifyPush(const qx::Notification &notification) {
    if (notification.object.typeId() != QMetaType::QVariantList) return;
    // Per account, per segment the newest snapshot; the last message's total summary.
    QMap<QString, QXPositionSnapshots> grouped;
    std::shared_ptr<const asset_pb::TotalAssetSummarySnapshot> total;
    for (const QVariant &item : notification.object.toList()) {
        const auto message =
            std::dynamic_pointer_cast<const asset_pb::UnifiedAssetSnapshot>(item.value<QXMQTTProtoMessage>());
        if (!message || message->assetandpositionsnapshot_size() == 0) continue;
        total =
            std::shared_ptr<const asset_pb::TotalAssetSummarySnapshot>(message, &message->totalassetsummarysnapshot());
        for (const auto &snapshot : message->assetandpositionsnapshot()) {
            const QString segment = QString::fromStdString(snapshot.segtype());
            if (segment.trimmed().isEmpty() || !QXAccountSupportedSegments().contains(segment)) continue;
            const QString account = QString::number(snapshot.accountid());
            auto &kept = grouped[account][segment];
            if (kept && kept->timestamp() >= snapshot.timestamp()) continue;
            kept = std::shared_ptr<const asset_pb::AssetAndPositionSnapshot>(message, &snapshot);
        }
    }
    const auto active =
        m_defaultContext ? m_accountWorks.value(m_defaultContext->specifyAccountIdentifier()) : nullptr;
    for (auto it = grouped.constBegin(); it != grouped.constEnd(); ++it) {
        // Snapshots are subscribed for plain omnibus accounts only: a group work with the same
        // number is never the one meant.
        auto work =
            active && active->accountID() == it.key() && !active->isInstitutionGroup() ? active : nullptr;
        for (auto w = m_accountWorks.constBegin(); !work && w != m_accountWorks.constEnd(); ++w)
            if (w.value()->accountID() == it.key() && !w.value()->isInstitutionGroup()) work = w.value();
        if (!work) continue;
        work->updatePositionsWithSnapshots(it.value());
        if (total)
            work->updateAssetsWithSnapshots(it.value(), total);
        else
            qx::log::error("===> MQTT 收到数据错误，缺少聚合资产数据");
    }
}

QList<qint64> QXAccountCore::collectOmnibusAccountIds(
    const std::vector<std::shared_ptr<QXAccountContext>> &contexts) const {
    QList<qint64> ids;
    for (const auto &context : contexts) {
        if (QXCodePredicates::isIBAccountType(context->accountType()) ||
            QXCodePredicates::isVirtualAccountType(context->accountType()) || context->isInstitutionGroup())
            continue;
        if (context->positionRequests.count() == 0 && context->assetsRequests.count() == 0) continue;
        bool ok = false;
        const qint64 id = context->accountId().toLongLong(&ok);
        if (ok && !ids.contains(id)) ids.append(id);
    }
    return ids;
}

void QXAccountCore::checkPortfolioUnifyPushSubscribers(bool immediately) {
    m_subscriptionCheck.cancel();
    std::weak_ptr<QXBaseCore> weak = weak_from_this();
    const auto check = [weak] {
        auto self = std::static_pointer_cast<QXAccountCore>(weak.lock());
        if (!self) return;
        if (MQTTManager *manager = self->pushManager())
            manager->checkPortfolioUnifyPushSubscriptionOf(self->collectOmnibusAccountIds());
    };
    if (immediately)
        check();
    else
        m_subscriptionCheck = QXAccountHooks::runAfter()(1000, check);
}

void QXAccountCore::resubscribePortfolioUnifyPush() {
    if (MQTTManager *manager = pushManager())
        manager->resubscribePortfolioUnifyPushOf(collectOmnibusAccountIds());
}

// ---- entry points ------------------------------------------------------------------------------

void QXAccountCore::fetchPositionWithRequest(const std::shared_ptr<QXPositionRequest> &request,
                                             std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    fileRequest(context->positionRequests, request, *context);
    accountWorkForContext(context)->fetchPositionsWithRequest(request, context);
    checkPortfolioUnifyPushSubscribers(false);
}

void QXAccountCore::fetchPendingOrdersWithRequest(const std::shared_ptr<QXPendingOrderRequest> &request,
                                                  std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    fileRequest(context->pendingOrderRequests, request, *context);
    request->addTaskControlStateObserver(std::static_pointer_cast<QXAccountCore>(shared_from_this()));
    accountWorkForContext(context)->fetchPendingOrdersWithRequest(request, context);
}

void QXAccountCore::fetchCancelldOrdersWithRequest(const std::shared_ptr<QXCancelledOrderRequest> &request,
                                                   std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    fileRequest(context->cancelledOrderRequests, request, *context);
    accountWorkForContext(context)->fetchCancelledOrdersWithRequest(request, context);
}

void QXAccountCore::fetchCompletedOrdersWithRequest(const std::shared_ptr<QXCompletedOrderRequest> &request,
                                                    std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    fileRequest(context->completedOrderRequests, request, *context);
    accountWorkForContext(context)->fetchCompletedOrdersWithRequest(request, context);
}

void QXAccountCore::fetchContractWithRequest(const std::shared_ptr<QXContractRequest> &request,
                                             std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    fileRequest(context->contractRequests, request, *context);
    accountWorkForContext(context)->fetchContractWithRequest(request, context);
}

std::shared_ptr<QXOminibusContractModel>
QXAccountCore::contractOfSecurity(const std::shared_ptr<QXSecurity> &security,
                                  std::shared_ptr<QXAccountContext> context) {
    if (!security) return nullptr;
    return accountWorkForContext(orDefault(context))->contractOfSecurity(security);
}

void QXAccountCore::fetchAssetsWithRequest(const std::shared_ptr<QXAssetsRequest> &request,
                                           std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    context->assetsRequests.add(request);
    accountWorkForContext(context)->fetchAssetsWithLoopState(false, true);
}

void QXAccountCore::fetchRepayCondition(const std::shared_ptr<QXAccountAssetRepayRequest> &request,
                                        std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    context->repayRequests.add(request);
    accountWorkForContext(context)->fetchRepayCondition(request);
}

void QXAccountCore::fetchTradeSummaryWithRequest(const std::shared_ptr<QXTradeSummaryRequest> &request,
                                                 std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    accountWorkForContext(context)->fetchTradeSummaryWithRequest(request, context);
}

void QXAccountCore::fileOptionExerciseRequest(const std::shared_ptr<QXOptionExerciseListRequest> &request,
                                              std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    context = orDefault(context);
    fileRequest(context->optionExerciseRequestsOf(*request), request, *context);
    accountWorkForContext(context)->fetchOptionExerciseListWithRequest(request);
}

void QXAccountCore::fetchOptionPositionExerciseListWithRequest(
    const std::shared_ptr<QXOptionExerciseListRequest> &request, std::shared_ptr<QXAccountContext> context) {
    fileOptionExerciseRequest(request, std::move(context));
}

void QXAccountCore::fetchOptionPositionLapseListWithRequest(
    const std::shared_ptr<QXOptionExerciseListRequest> &request, std::shared_ptr<QXAccountContext> context) {
    fileOptionExerciseRequest(request, std::move(context));
}

void QXAccountCore::fetchOptionOrderExerciseLapseListWithRequest(
    const std::shared_ptr<QXOptionExerciseListRequest> &request, std::shared_ptr<QXAccountContext> context) {
    fileOptionExerciseRequest(request, std::move(context));
}

std::optional<qx::Value> QXAccountCore::tradeSummaryOfSecuirty(const std::shared_ptr<QXSecurity> &security,
                                                              std::shared_ptr<QXAccountContext> context) {
    if (!security) return std::nullopt;
    return accountWorkForContext(orDefault(context))->tradeSummaryOfSecuirty(security);
}

std::shared_ptr<QXAccountAssetRepayConditons>
QXAccountCore::repayConditionsOfContext(std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->repayConditions();
}

std::shared_ptr<QXContraAssetWrapModel> QXAccountCore::contraWrapOfContext(std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->contraWrapAsset();
}

bool QXAccountCore::allowRepayForMoney(const qx::Decimal &money, const QString &currency, quint64 segment,
                                       std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->allowRepayForMoney(money, currency, segment);
}

void QXAccountCore::reloadContraAssetsOfContext(std::shared_ptr<QXAccountContext> context) {
    accountWorkForContext(orDefault(context))->reloadContraAsset();
}

void QXAccountCore::reloadPositionsOfContext(std::shared_ptr<QXAccountContext> context) {
    context = orDefault(context);
    accountWorkForContext(context)->fetchPositionsOfContexts({context}, false);
    resubscribePortfolioUnifyPush();
}

void QXAccountCore::reloadAccountAssetsOfContext(std::shared_ptr<QXAccountContext> context) {
    const bool isDefault = !context;
    context = orDefault(context);
    accountWorkForContext(context)->fetchAssetsWithLoopState(false, false);
    // The default form also renews the portfolio push of the user's account.
    if (isDefault) resubscribePortfolioUnifyPush();
}

QXPositionList QXAccountCore::positionsOfSecurities(const QXSecurityList &securities,
                                                    std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->positionWork()->positionsOfSecurities(securities);
}

QXPositionList QXAccountCore::positionsOfMode(quint64 positionMode, quint64 segment,
                                              std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))
        ->positionWork()
        ->positionsOfSubType(segment, positionMode);
}

QXPositionList QXAccountCore::allSegmentPositionsOfMode(quint64 positionMode,
                                                        std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->positionWork()->allSegmentPositionsOfMode(positionMode);
}

std::shared_ptr<QXPositionSegmentSummary>
QXAccountCore::segmentSummaryOfSegment(quint64 segment, std::shared_ptr<QXAccountContext> context) {
    context = orDefault(context);
    const auto summary = accountWorkForContext(context)->positionWork()->segmentSummaryOfSegment(segment);
    if (!summary || summary->baseCurrency.isEmpty()) {
        qx::log::error("【持仓聚合资产】：持仓返回的聚合资产数据币种为空");
        return nullptr;
    }
    const QString display = displayAssetCurrencyOfContext(context);
    if (display != summary->baseCurrency) {
        qx::log::error("【持仓聚合资产】：持仓返回的聚合资产数据币种与展示币种不一致，展示币种：%1，聚合币种：%2", display,
                       summary->baseCurrency);
        return nullptr;
    }
    return summary;
}

QXPositionList QXAccountCore::positionsOfSecurities(const QXSecurityList &securities, quint64 positionMode,
                                                    std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->positionWork()->positionsOfSecurities(securities, positionMode);
}

QXOrderList QXAccountCore::cancelledOrdersOfSecurities(const QXSecurityList &securities,
                                                       std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->cancelledOrdersWork()->ordersOfSecurities(securities);
}

void QXAccountCore::fetchContractsWithRequests(const std::vector<std::shared_ptr<QXContractRequest>> &requests,
                                               std::shared_ptr<QXAccountContext> context) {
    context = orDefault(context);
    for (const auto &request : requests)
        fetchContractWithRequest(request, context);
}

void QXAccountCore::taskProviderTaskControlStateChanged(QXTaskProvider &provider, QXTaskControlState state) {
    auto *request = dynamic_cast<QXPendingOrderRequest *>(&provider);
    if (!request) return;
    const auto context = contextWithIdentifier(request->contextID());
    if (!context) return;
    std::shared_ptr<QXPendingOrderRequest> filed;
    for (const auto &r : context->pendingOrderRequests.allObjects())
        if (r.get() == request) filed = r;
    if (!filed) return;
    if (state == QXTaskControlStateResume || state == QXTaskControlStateRefresh)
        accountWorkForContext(context)->fetchPendingOrdersWithRequest(filed, context);
    else if (state == QXTaskControlStateRemove)
        context->pendingOrderRequests.remove(filed);
}

QXOrderList QXAccountCore::pendingOrdersOfSegment(quint64 segment,
                                                  std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->pendingOrdersWork()->ordersOfSegment(segment);
}

QXOrderList QXAccountCore::pendingOrdersOfSecurities(const QXSecurityList &securities,
                                                     std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->pendingOrdersWork()->ordersOfSecurities(securities);
}

bool QXAccountCore::isPendingOrderExistsWithSymbol(const QString &symbol,
                                                   std::function<bool(const QXOrderModel &)> filterCondition,
                                                   std::shared_ptr<QXAccountContext> context) {
    if (!QXXTools::isLegalString(symbol)) return false;
    for (const auto &order : pendingOrdersOfContext(context))
        if (order->uniqueSymbol() == symbol && (!filterCondition || filterCondition(*order))) return true;
    return false;
}

QXOrderList QXAccountCore::cancelledOrdersOfSegment(quint64 segment,
                                                    std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->cancelledOrdersWork()->ordersOfSegment(segment);
}

QXOrderList QXAccountCore::completedOrdersOfSegment(quint64 segment,
                                                    std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->completedOrdersWork()->ordersOfSegment(segment);
}

std::shared_ptr<QXBSAccountAsset> QXAccountCore::bsAssetOfContext(std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->bsAsset();
}

std::shared_ptr<QXBSSubAccountAsset>
QXAccountCore::assetOfSegment(quint64 segment, std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->accountAssetOfSegment(segment);
}

std::shared_ptr<QXAggregateAsset>
QXAccountCore::aggregatedAssetOfContext(std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->aggregated();
}

QString QXAccountCore::assetCurrencyOfContext(std::shared_ptr<QXAccountContext> context) {
    return accountWorkForContext(orDefault(context))->assetWork()->currency();
}

QString QXAccountCore::displayAssetCurrencyOfContext(std::shared_ptr<QXAccountContext> context) {
    const QString currency = assetCurrencyOfContext(context);
    return currency.isEmpty() ? QStringLiteral("USD") : currency;
}

// ---- removal -----------------------------------------------------------------------------------

void QXAccountCore::remove(const std::shared_ptr<QXCoreRequestModel> &request, const QVariantMap &) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    remove(request, defaultContext());
}

void QXAccountCore::remove(const std::shared_ptr<QXCoreRequestModel> &request,
                           std::shared_ptr<QXAccountContext> context) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!request) return;
    if (const auto r = std::dynamic_pointer_cast<QXAllocationSubOrdersRequest>(request)) {
        if (m_allocationSubOrdersWork) m_allocationSubOrdersWork->remove(r);
    } else if (const auto r = std::dynamic_pointer_cast<QXAllocationSubPositionsRequest>(request)) {
        if (m_allocationSubPositionsWork) m_allocationSubPositionsWork->remove(r);
    } else if (const auto r = std::dynamic_pointer_cast<QXAllocationAssetRequest>(request)) {
        if (m_allocationAssetWork) m_allocationAssetWork->remove(r);
    }
    if (!context) return;
    if (std::dynamic_pointer_cast<QXPositionRequest>(request) ||
        std::dynamic_pointer_cast<QXAssetsRequest>(request))
        checkPortfolioUnifyPushSubscribers(false);
    context->removeRequest(request);
}
