#include "data/loop/QXTradeTickBriefWork.h"

#include "core/models/QXHKStockModel.h"
#include "core/utilities/JSONObjectMappable.h"
#include "core/utilities/QXCodePredicates.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXAuthInfoWork.h"
#include "data/loop/QXLoopFrequencyWork.h"
#include "data/loop/QXNetWork.h"
#include "data/loop/QXPanelStatusWork.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXTradeTickBriefPush.h"
#include "data/loop/QXUserCore.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTPublisher.h"
#include "net/push/QXMQTTTopics.h"
#include "net/services/QXCryptoEngine.h"
#include "net/services/QXFutQuotesEngine.h"
#include "net/services/QXGreyStockEngine.h"
#include "net/services/QXOptionEngine.h"
#include "net/services/QXStockEngine.h"
#include "platform/dispatch.h"
#include "quote_tick.pb.h"

namespace {

bool briefTicksIsOption(const QXSecurity &security) {
    return security.qx_secType() == QXSecTypeOPT || security.qx_secType() == QXSecTypeFOPT;
}

bool briefTicksShowGrey(const QXSecurity &security) {
    const auto hk = security.hkStockModel();
    return hk && hk->isShowGreyMarketData();
}

// The tick page an answer holds: the payload, or the "data" of an envelope left on it; nothing
// unless it has an "items" list.
std::optional<QVariantMap> briefTicksPageOf(const qx::Value &answer) {
    if (answer.typeId() != QMetaType::QVariantMap) return std::nullopt;
    QVariantMap map = answer.toMap();
    if (!map.contains(QStringLiteral("items")) &&
        map.value(QStringLiteral("data")).typeId() == QMetaType::QVariantMap)
        map = map.value(QStringLiteral("data")).toMap();
    if (map.value(QStringLiteral("items")).typeId() != QMetaType::QVariantList) return std::nullopt;
    return map;
}

// The pushed messages of one security, one level of nesting flattened; the holders keep them.
void briefTicksFlatten(const QVariant &value, QXTradeTickBriefPush::Messages &out, QVariantList &holders) {
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant &inner : value.toList())
            if (const auto *tick = QXMQTTProtoAs<com::quarnhold::quote::QuoteTick>(inner)) {
                out.append(tick);
                holders.append(inner);
            }
        return;
    }
    if (const auto *tick = QXMQTTProtoAs<com::quarnhold::quote::QuoteTick>(value)) {
        out.append(tick);
        holders.append(value);
    }
}

} // namespace

QXHook<std::optional<bool>(const QXTradeTickBriefRequest &)> &QXTradeTicksBriefWork::canLoopBriefTickFor() {
    static QXHook<std::optional<bool>(const QXTradeTickBriefRequest &)> hook(
        [](const QXTradeTickBriefRequest &) -> std::optional<bool> { return std::nullopt; });
    return hook;
}

QXTradeTicksBriefWork::~QXTradeTicksBriefWork() {
    for (const auto token : m_stateTokens)
        qx::NotificationCenter::defaultCenter().removeObserver(token);
    if (m_pushManager)
        for (const auto token : m_pushTokens)
            m_pushManager->notificationCenter().removeObserver(token);
}

std::shared_ptr<QXTradeTicksBriefWork> QXTradeTicksBriefWork::self() {
    return std::static_pointer_cast<QXTradeTicksBriefWork>(shared_from_this());
}

void QXTradeTicksBriefWork::workInitialize() {
    m_pushManagerHold = QXQuotesCore::installedPushManager();
    m_pushManager = m_pushManagerHold ? m_pushManagerHold.get() : &MQTTManager::shared();
    const auto quotes = core();
    const auto application = quotes ? quotes->application() : QXApplication::sharedApplication();
    const auto frequencies = application ? application->frequencies() : nullptr;
    const std::weak_ptr<QXTradeTicksBriefWork> weak = self();
    loopWithIdentifier(kLoopIdentifier, frequencies ? frequencies->tick() : 2, [weak] {
        if (const auto work = weak.lock()) work->loopAction();
    });
    // addStateMonitor
    for (const QString &name : {kQXUserQuotesLevelChangedNotification, kQXMarketStatusChangedNotification}) {
        m_stateTokens.append(qx::NotificationCenter::defaultCenter().observe(
            name,
            [weak](const qx::Notification &) {
                if (const auto work = weak.lock()) work->refreshAllTasks();
            },
            qx::NotificationCenter::Delivery::PostingThread));
    }
}

void QXTradeTicksBriefWork::workTeardown() {
    for (const auto token : std::exchange(m_stateTokens, {}))
        qx::NotificationCenter::defaultCenter().removeObserver(token);
    for (const auto &request : requests())
        if (request->isLatestRequest()) removeMqtt(request);
    QXCoreWork::workTeardown();
    std::lock_guard lock(m_ticksMutex);
    m_tradeTicks.clear();
}

QList<std::shared_ptr<QXTradeTickBriefRequest>> QXTradeTicksBriefWork::requests() {
    QList<std::shared_ptr<QXTradeTickBriefRequest>> out;
    for (const auto &model : models())
        if (auto request = std::dynamic_pointer_cast<QXTradeTickBriefRequest>(model)) out.append(request);
    return out;
}

QXTradeTicksBriefWork::ModelPtr
QXTradeTicksBriefWork::cachedModelOf(const QString &securityIdentifier) const {
    std::lock_guard lock(m_ticksMutex);
    return m_tradeTicks.value(securityIdentifier);
}

QSet<QString> QXTradeTicksBriefWork::requestingSymbols() const {
    std::lock_guard lock(m_requestingMutex);
    return m_requestingSymbols;
}

std::optional<QStringList> QXTradeTicksBriefWork::topicsOf(const QString &securityIdentifier) const {
    std::lock_guard lock(m_topicsMutex);
    const auto it = m_topicsMap.constFind(securityIdentifier);
    if (it == m_topicsMap.cend()) return std::nullopt;
    return *it;
}

// --- Registration ---

void QXTradeTicksBriefWork::fetchTradeTicksWithRequest(
    const std::shared_ptr<QXTradeTickBriefRequest> &request) {
    if (!request) return;
    const auto security = request->security();
    if (!security || !security->isSupportBriefTick() || !security->isHaveBriefTickQuotesLevel()) {
        callbackWithRequest(request, nullptr, std::nullopt);
        return;
    }
    {
        std::lock_guard lock(m_requestMutex);
        cacheModel(request);
    }
    requestWithRequest(request, false);
    if (!request->isLatestRequest()) return;
    setupMqtt(request);
    if (const auto cached = cachedModelOf(security->identifier()))
        callbackWithRequest(request, cached, std::nullopt);
}

void QXTradeTicksBriefWork::remove(const std::shared_ptr<QXCoreRequestModel> &model,
                                   const QVariantMap &userInfo) {
    const auto request = std::dynamic_pointer_cast<QXTradeTickBriefRequest>(model);
    if (!request) {
        QXCoreWork::remove(model, userInfo);
        return;
    }
    std::lock_guard lock(m_requestMutex);
    QXCoreWork::remove(request, userInfo);
    const auto security = request->security();
    if (!security) return;
    const QString identifier = security->identifier();
    {
        std::lock_guard requesting(m_requestingMutex);
        m_requestingSymbols.remove(identifier);
    }
    if (!request->isLatestRequest()) return;
    for (const auto &other : requests()) {
        const auto otherSecurity = other->security();
        if (other->isLatestRequest() && otherSecurity && otherSecurity->identifier() == identifier) return;
    }
    removeMqtt(request);
    std::lock_guard ticks(m_ticksMutex);
    m_tradeTicks.remove(identifier);
}

// --- Fetching ---

bool QXTradeTicksBriefWork::networkDisconnected() const {
    const auto quotes = core();
    const auto application = quotes ? quotes->application() : nullptr;
    return application && application->networkWork() &&
           application->networkWork()->networkReachabilityStatus() == 0;
}

bool QXTradeTicksBriefWork::isNeedManualFresh(const QXSecurity &security) const {
    if (!QXCodePredicates::isAUMarketType(security.market()) || security.qx_secType() != QXSecTypeSTK)
        return false;
    const auto quotes = core();
    const auto user = quotes ? std::dynamic_pointer_cast<QXUserCore>(quotes->parent()) : nullptr;
    return user && user->userInfo()->currentTradeAccountAUQuoteLevel() == 0;
}

void QXTradeTicksBriefWork::requestWithRequest(const std::shared_ptr<QXTradeTickBriefRequest> &request,
                                               bool isLoop) {
    const auto security = request ? request->security() : nullptr;
    if (networkDisconnected() || !security) return;
    const QString identifier = security->identifier();
    const bool latest = request->isLatestRequest();
    if (latest) {
        std::lock_guard lock(m_requestingMutex);
        if (m_requestingSymbols.contains(identifier)) return;
        m_requestingSymbols.insert(identifier);
    }
    const bool futures = security->qx_secType() == QXSecTypeFUT;
    QXTradeTickBriefFetch fetch;
    fetch.security = security;
    fetch.limit = request->limit();
    fetch.isLoop = isLoop;
    fetch.manualRefresh = isNeedManualFresh(*security);
    if (futures)
        fetch.engine = QXTradeTickBriefFetch::Engine::futures;
    else if (QXCodePredicates::isCCSecType(security->secType()))
        fetch.engine = QXTradeTickBriefFetch::Engine::crypto;
    else if (briefTicksIsOption(*security))
        fetch.engine = QXTradeTickBriefFetch::Engine::option;
    else if (briefTicksShowGrey(*security) &&
             (isLoop || QXCodePredicates::isHKMarketType(security->market())))
        fetch.engine = QXTradeTickBriefFetch::Engine::grey;
    else
        fetch.engine = QXTradeTickBriefFetch::Engine::stock;
    bool isLoopLatestRequest = false;
    if (isLoop) {
        const auto cached = cachedModelOf(identifier);
        qint64 anchor = -1;
        if (cached && !cached->items().isEmpty()) {
            anchor = cached->items().last()->index();
            if (futures) anchor = QXTradeTickBriefPush::futTickId(anchor);
        }
        fetch.beginIndex = anchor;
        fetch.endIndex = -1;
        fetch.pageDirection = -1;
        isLoopLatestRequest = anchor == -1;
    } else {
        fetch.beginIndex = request->beginIndex();
        fetch.endIndex = request->endIndex();
        fetch.pageDirection = latest ? -1 : 1;
    }
    const std::weak_ptr<QXTradeTicksBriefWork> weak = self();
    startFetch(fetch, [weak, request, identifier, security, isLoop, isLoopLatestRequest, latest,
                       futures](const qx::Value &answer, const std::optional<qx::Error> &error) {
        const auto work = weak.lock();
        if (!work) return;
        if (latest) {
            std::lock_guard lock(work->m_requestingMutex);
            work->m_requestingSymbols.remove(identifier);
        }
        std::optional<QVariantMap> page;
        if (!error)
            page = futures ? QXTradeTickBriefPush::convertFromFutResponse(
                                 briefTicksPageOf(answer).value_or(QVariantMap()))
                           : briefTicksPageOf(answer);
        if (page) {
            work->handleResponse(*page, request, isLoop, isLoopLatestRequest);
            return;
        }
        if (isLoop) return;
        const qx::Error failure =
            error ? *error
                  : QXErrorConstructor::errorWithDomain(QXHTTPErrorDomain, -1,
                                                        QStringLiteral("The tick page is not a tick list."));
        if (latest)
            work->callbackOfSecurity(security, nullptr, failure);
        else
            work->callbackWithRequest(request, nullptr, failure);
    });
}

void QXTradeTicksBriefWork::startFetch(const QXTradeTickBriefFetch &fetch, Completion completion) {
    std::shared_ptr<QXBaseRequestEngine> engine;
    const auto &security = fetch.security;
    switch (fetch.engine) {
    case QXTradeTickBriefFetch::Engine::futures:
        engine = QXFutQuotesEngine::fetchTickDataWithContractCodeTidCountPageDirection(
            security->symbol(), fetch.beginIndex, fetch.limit, fetch.pageDirection);
        break;
    case QXTradeTickBriefFetch::Engine::crypto:
        engine = QXCryptoEngine::fetchTradeTickWithSecurityBeginIndexEndIndexLimit(
            security, fetch.beginIndex, fetch.endIndex, fetch.limit);
        break;
    case QXTradeTickBriefFetch::Engine::option:
        engine = QXOptionEngine::fetchOptionTradeTickWithSecurityBeginIndexEndIndexLimit(
            security, fetch.beginIndex, fetch.endIndex, fetch.limit);
        break;
    case QXTradeTickBriefFetch::Engine::grey:
        engine = QXGreyStockEngine::fetchGreyTradeTickWithSecurityBeginIndexEndIndexLimitManualRefresh(
            security, fetch.beginIndex, fetch.endIndex, fetch.limit, fetch.manualRefresh);
        break;
    case QXTradeTickBriefFetch::Engine::stock:
        engine = QXStockEngine::fetchTradeTickWithSecurityBeginIndexEndIndexLimitManualRefresh(
            security, fetch.beginIndex, fetch.endIndex, fetch.limit, fetch.manualRefresh);
        break;
    }
    if (!engine) return completion({}, std::nullopt);
    engine->execute([completion](const qx::Value &answer, const std::optional<qx::Error> &error) {
        completion(answer, error);
    });
}

// --- Answers and caching ---

void QXTradeTicksBriefWork::handleResponse(const qx::Value &answer,
                                           const std::shared_ptr<QXTradeTickBriefRequest> &request,
                                           bool isLoop, bool isLoopLatestRequest) {
    const auto security = request ? request->security() : nullptr;
    if (!security || answer.typeId() != QMetaType::QVariantMap) return;
    const auto model = JSONObject::modelFromJSON<Model>(answer.toMap());
    if (!model) return;
    if (isLoop || request->isLatestRequest()) {
        const bool changed = cacheResponse(model, *security, false, isLoop, isLoopLatestRequest);
        if (isLoop && !changed) return;
        callbackOfSecurity(security, cachedModelOf(security->identifier()), std::nullopt);
        return;
    }
    // An older page goes to its request alone.
    callbackWithRequest(request, model, std::nullopt);
}

void QXTradeTicksBriefWork::handleMQTTResponse(const QVariantMap &page,
                                               const std::shared_ptr<QXSecurity> &security) {
    if (!security) return;
    const auto model = JSONObject::modelFromJSON<Model>(page);
    if (!model) return;
    if (!cacheResponse(model, *security, true, false, false)) return;
    const auto cached = cachedModelOf(security->identifier());
    if (cached && !cached->items().isEmpty()) callbackOfSecurity(security, cached, std::nullopt);
}

bool QXTradeTicksBriefWork::cacheResponse(const std::shared_ptr<Model> &model, const QXSecurity &security,
                                          bool isMqtt, bool isLoop, bool isLoopLatestRequest) {
    if (!model || model->items().isEmpty() || !model->items().last()) return false;
    const QString key = security.identifier();
    std::lock_guard lock(m_ticksMutex);
    const ModelPtr cached = m_tradeTicks.value(key);
    if (cached && !cached->items().isEmpty()) {
        const auto last = cached->items().last();
        if (!last) return false;
        const qint64 lastIndex = last->index();
        const double lastTime = last->time();
        QXTradeTickBriefItemList items = cached->items();
        bool appended = false;
        for (const auto &item : model->items()) {
            if (item && item->index() > lastIndex && !(item->time() < lastTime)) {
                items.append(item);
                appended = true;
            }
        }
        if (items.size() > kCacheLimit) items.remove(0, kCacheTrim);
        // Views may hold the previous list: the cache moves to a new model.
        auto next = std::make_shared<Model>(*cached);
        next->setItems(items);
        if (appended) {
            next->setEndIndex(std::max(cached->endIndex(), model->endIndex()));
            next->setServerTime(std::max(cached->serverTime(), model->serverTime()));
        }
        m_tradeTicks.insert(key, next);
        return appended;
    }
    if (isMqtt || (isLoop && !isLoopLatestRequest)) return false;
    m_tradeTicks.insert(key, model);
    return true;
}

void QXTradeTicksBriefWork::callbackOfSecurity(const std::shared_ptr<QXSecurity> &security,
                                               const ModelPtr &model, const std::optional<qx::Error> &error) {
    if (!security) return;
    QList<std::shared_ptr<QXTradeTickBriefRequest>> chosen;
    {
        std::lock_guard lock(m_requestMutex);
        for (const auto &request : requests()) {
            const auto own = request->security();
            if (request->taskState() == QXTaskStateRunning && request->isLatestRequest() && own &&
                own->isEqualTo(*security))
                chosen.append(request);
        }
    }
    for (const auto &request : chosen)
        callbackWithRequest(request, model, error);
}

void QXTradeTicksBriefWork::callbackWithRequest(const std::shared_ptr<QXTradeTickBriefRequest> &request,
                                                const ModelPtr &model,
                                                const std::optional<qx::Error> &error) {
    if (!request || !request->responseTarget()) return;
    qx::dispatch::runOnMain([request, model, error] {
        if (const auto target = request->responseTarget()) target->tradeTickRequest(request, model, error);
    });
}

// --- Loop and refresh ---

bool QXTradeTicksBriefWork::canLoop(const QXTradeTickBriefRequest &request) const {
    if (const std::optional<bool> allowed = canLoopBriefTickFor()(request)) return *allowed;
    const auto security = request.security();
    const auto quotes = core();
    const auto user = quotes ? std::dynamic_pointer_cast<QXUserCore>(quotes->parent()) : nullptr;
    return security && user && user->panelStatusWork()->panelStatusOfSecurity(*security).canLoop;
}

void QXTradeTicksBriefWork::loopAction() {
    QList<std::shared_ptr<QXTradeTickBriefRequest>> due;
    {
        std::lock_guard lock(m_requestMutex);
        for (const auto &request : requests())
            if (request->taskState() == QXTaskStateRunning && request->isLatestRequest() && canLoop(*request))
                due.append(request);
    }
    for (const auto &request : due)
        requestWithRequest(request, true);
}

void QXTradeTicksBriefWork::refreshAllTasks() {
    {
        std::lock_guard lock(m_ticksMutex);
        m_tradeTicks.clear();
    }
    QList<std::shared_ptr<QXTradeTickBriefRequest>> running;
    {
        std::lock_guard lock(m_requestMutex);
        for (const auto &request : requests())
            if (request->taskState() == QXTaskStateRunning) running.append(request);
    }
    for (const auto &request : running) {
        const auto security = request->security();
        if (security && security->isHaveBriefTickQuotesLevel())
            requestWithRequest(request, false);
        else
            callbackWithRequest(request, nullptr, std::nullopt);
    }
}

// --- Pushes ---

void QXTradeTicksBriefWork::setupMqtt(const std::shared_ptr<QXTradeTickBriefRequest> &request) {
    const auto security = request ? request->security() : nullptr;
    if (!security) return;
    {
        std::lock_guard lock(m_requestMutex);
        for (const auto &other : requests()) {
            const auto otherSecurity = other->security();
            if (other != request && other->isLatestRequest() && otherSecurity &&
                otherSecurity->isEqualTo(*security))
                return;
        }
    }
    if (!m_pushManager) return;
    MQTTManager &manager = *m_pushManager;
    if (const auto connector = manager.defaultMQ()) {
        const QStringList topics = connector->subscribeWithCreator(
            QXMQTTTopics::tradeTickWithSymbol(security->mqttSymbol(), security->secType()));
        if (!topics.isEmpty()) {
            std::lock_guard lock(m_topicsMutex);
            m_topicsMap.insert(security->identifier(), topics);
        }
    }
    observePushes(security);
}

void QXTradeTicksBriefWork::observePushes(const std::shared_ptr<QXSecurity> &security) {
    const QString identifier = security->identifier();
    if (!m_pushManager) return;
    MQTTManager &manager = *m_pushManager;
    {
        std::lock_guard lock(m_topicsMutex);
        if (m_pushTokens.contains(identifier)) return;
    }
    const std::weak_ptr<QXTradeTicksBriefWork> weak = self();
    const QString mqttSymbol = security->mqttSymbol();
    const auto token = manager.observe(
        QXMQTTTopicCategory::tradeTick, [weak, security, mqttSymbol](const qx::Notification &notification) {
            const auto work = weak.lock();
            if (!work || notification.object.typeId() != QMetaType::QVariantMap) return;
            const QVariant entry = notification.object.toMap().value(mqttSymbol);
            if (entry.typeId() != QMetaType::QVariantList || entry.toList().isEmpty()) return;
            work->runPushTranslation([weak, security, entry] {
                const auto self = weak.lock();
                if (!self) return;
                QXTradeTickBriefPush::Messages messages;
                QVariantList holders;
                for (const QVariant &value : entry.toList())
                    briefTicksFlatten(value, messages, holders);
                if (messages.isEmpty()) return;
                self->handleMQTTResponse(QXTradeTickBriefPush::translate(messages, *security), security);
            });
        });
    std::lock_guard lock(m_topicsMutex);
    m_pushTokens.insert(identifier, token);
}

void QXTradeTicksBriefWork::runPushTranslation(std::function<void()> task) {
    qx::ConcurrentQueue::global(qx::ConcurrentQueue::Priority::High).post(std::move(task));
}

void QXTradeTicksBriefWork::removeMqtt(const std::shared_ptr<QXTradeTickBriefRequest> &request) {
    const auto security = request ? request->security() : nullptr;
    if (!security) return;
    std::optional<QStringList> topics;
    std::optional<qx::NotificationCenter::Token> token;
    {
        std::lock_guard lock(m_topicsMutex);
        if (m_topicsMap.contains(security->identifier())) topics = m_topicsMap.take(security->identifier());
        if (m_pushTokens.contains(security->identifier())) token = m_pushTokens.take(security->identifier());
    }
    if (!m_pushManager) return;
    MQTTManager &manager = *m_pushManager;
    if (token) manager.notificationCenter().removeObserver(*token);
    if (topics)
        if (const auto connector = manager.defaultMQ()) connector->unsubscribeWithTopics(topics);
}
