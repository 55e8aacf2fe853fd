#include "data/loop/QXTradeTickWork.h"

#include "core/models/QXHKStockModel.h"
#include "core/utilities/JSONObjectMappable.h"
#include "core/utilities/QXCodePredicates.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXLoopFrequencyWork.h"
#include "data/loop/QXPanelStatusWork.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXTradeTickBriefWork.h"
#include "data/loop/QXUserCore.h"
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/services/QXGreyStockEngine.h"
#include "net/services/QXStockEngine.h"
#include "platform/dispatch.h"

namespace {

bool tradeTicksShowGrey(const QXSecurity &security) {
    const auto hk = security.hkStockModel();
    return hk && hk->isShowGreyMarketData();
}

// Whether two index ranges overlap or touch.
bool tradeTicksConnects(const QXTradeTickResponse &a, const QXTradeTickResponse &b) {
    return !(b.endIndex() < a.beginIndex() - 1 || b.beginIndex() > a.endIndex() + 1);
}

// `page` merged into a copy of `into` (which it connects to).
std::shared_ptr<const QXTradeTickResponse> tradeTicksMerged(const QXTradeTickResponse &into,
                                                            const QXTradeTickResponse &page) {
    if (page.beginIndex() <= into.beginIndex() && page.endIndex() >= into.endIndex())
        return std::make_shared<QXTradeTickResponse>(page);
    const auto merged = into.copy();
    if (page.endIndex() > into.endIndex())
        merged->mergeToEnd(page);
    else
        merged->mergeFromHead(page);
    return merged;
}

// A tick page from an answer: the payload itself, or the "data" of an envelope left on it.
std::shared_ptr<QXTradeTickResponse> tradeTicksPageOf(const qx::Value &answer) {
    if (answer.typeId() != QMetaType::QVariantMap) return nullptr;
    QVariantMap map = answer.toMap();
    if (!map.contains(QStringLiteral("items")) &&
        map.value(QStringLiteral("data")).typeId() == QMetaType::QVariantMap)
        map = map.value(QStringLiteral("data")).toMap();
    if (map.value(QStringLiteral("items")).typeId() != QMetaType::QVariantList) return nullptr;
    return JSONObject::modelFromJSON<QXTradeTickResponse>(map);
}

} // namespace

std::shared_ptr<QXTradeTicksWork> QXTradeTicksWork::self() {
    return std::static_pointer_cast<QXTradeTicksWork>(shared_from_this());
}

void QXTradeTicksWork::workInitialize() {
    const auto quotes = core();
    const auto application = quotes ? quotes->application() : QXApplication::sharedApplication();
    const auto frequencies = application ? application->frequencies() : nullptr;
    const std::weak_ptr<QXTradeTicksWork> weak = self();
    loopWithIdentifier(kLoopIdentifier, frequencies ? frequencies->tick() : 2, [weak] {
        if (const auto work = weak.lock()) work->loopAction();
    });
}

void QXTradeTicksWork::workTeardown() {
    for (const auto &request : requests())
        request->removeTaskControlStateObserver(self());
    QXCoreWork::workTeardown();
    std::lock_guard lock(m_cacheMutex);
    m_tradeTickResponses.clear();
    m_detachedResponses.clear();
}

qx::Executor &QXTradeTicksWork::workQueue() {
    const auto quotes = core();
    const auto application = quotes ? quotes->application() : QXApplication::sharedApplication();
    if (application) return application->coreWorkQueue();
    return qx::ConcurrentQueue::global();
}

QList<std::shared_ptr<QXTradeTickRequest>> QXTradeTicksWork::requests() {
    QList<std::shared_ptr<QXTradeTickRequest>> out;
    for (const auto &model : models())
        if (auto request = std::dynamic_pointer_cast<QXTradeTickRequest>(model)) out.append(request);
    return out;
}

// --- Registration ---

void QXTradeTicksWork::fetchTradeTicksWithRequest(const std::shared_ptr<QXTradeTickRequest> &request) {
    if (!request) return;
    const auto work = self();
    {
        std::lock_guard lock(m_requestMutex);
        cacheModel(request);
        request->addTaskControlStateObserver(work);
    }
    // The security's monitor table lives on the main thread.
    if (const auto security = request->security()) {
        const std::weak_ptr<QXTradeTicksWork> weak = work;
        qx::dispatch::runOnMain([weak, security] {
            if (const auto self = weak.lock()) security->addUpdateMonitor(self);
        });
    }
    const std::weak_ptr<QXTradeTicksWork> weak = work;
    workQueue().post([weak, request] {
        if (const auto self = weak.lock()) self->transferAsyncRequest(request);
    });
}

void QXTradeTicksWork::remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &userInfo) {
    const auto request = std::dynamic_pointer_cast<QXTradeTickRequest>(model);
    if (!request) {
        QXCoreWork::remove(model, userInfo);
        return;
    }
    const bool dropCache = userInfo.value(kRemoveCacheDataUserInfoKey).toBool();
    std::lock_guard lock(m_requestMutex);
    const auto security = request->security();
    const QString identifier = security ? security->identifier() : QString();
    QXCoreWork::remove(request, userInfo);
    request->removeTaskControlStateObserver(self());
    bool securityStillShown = false;
    if (!identifier.isEmpty()) {
        for (const auto &other : requests()) {
            const auto otherSecurity = other->security();
            if (otherSecurity && otherSecurity->identifier() == identifier) securityStillShown = true;
        }
    }
    // Other requests of the security still hear its grey-market changes.
    if (security && !securityStillShown) {
        const std::weak_ptr<QXTradeTicksWork> weak = self();
        qx::dispatch::runOnMain([weak, security] {
            const auto work = weak.lock();
            if (!work) return;
            // A request of the security may have come back meanwhile.
            for (const auto &other : work->requests())
                if (other->security() && other->security()->identifier() == security->identifier()) return;
            security->removeUpdateMonitor(work.get());
        });
    }
    std::lock_guard cacheLock(m_cacheMutex);
    m_detachedResponses.remove(request->identifier());
    if (dropCache && !identifier.isEmpty() && !securityStillShown) m_tradeTickResponses.remove(identifier);
}

// --- Serving ---

std::shared_ptr<const QXTradeTickResponse>
QXTradeTicksWork::cachedResponseOf(const QString &securityIdentifier) const {
    std::lock_guard lock(m_cacheMutex);
    return m_tradeTickResponses.value(securityIdentifier);
}

std::shared_ptr<const QXTradeTickResponse>
QXTradeTicksWork::responseForRequest(const QXTradeTickRequest &request) const {
    std::lock_guard lock(m_cacheMutex);
    if (const auto own = m_detachedResponses.value(const_cast<QXTradeTickRequest &>(request).identifier()))
        return own;
    const auto security = request.security();
    return security ? m_tradeTickResponses.value(security->identifier()) : nullptr;
}

void QXTradeTicksWork::transferAsyncRequest(const std::shared_ptr<QXTradeTickRequest> &request) {
    if (!request) return;
    const auto cached = responseForRequest(*request);
    if (!cached) return fetchTradeTicksWithRequestIsLoop(request, false);
    if (request->timeinterval() != 0) {
        const qint64 minute = request->timeinterval() / 60000 * 60000;
        const QXTradeTickMinuteStatList stats = cached->stats();
        for (qsizetype i = 0; i < stats.size(); ++i) {
            const qint64 start = stats[i]->timestamp();
            if (i == 0 && start > minute) return fetchTradeTicksWithRequestIsLoop(request, false);
            if (start == minute) {
                const auto next = i + 1 < stats.size() ? stats[i + 1] : nullptr;
                if (next && next->beginIndex() - cached->beginIndex() >= request->limit())
                    return callbackRequest(request, false);
                return fetchTradeTicksWithRequestIsLoop(request, false);
            }
            if (start > minute) {
                QXHTTPFailedInfoModel record;
                record.setError_code(kEmptyMinuteErrorCode);
                return callbackRequest(request, QXErrorConstructor::errorWithFailedInfo(record.keyValues()),
                                       false);
            }
        }
        return fetchTradeTicksWithRequestIsLoop(request, false);
    }
    if (request->beginIndex() < cached->beginIndex() || request->endIndex() > cached->endIndex())
        return fetchTradeTicksWithRequestIsLoop(request, false);
    callbackRequest(request, false);
}

void QXTradeTicksWork::fetchTradeTicksWithRequestIsLoop(const std::shared_ptr<QXTradeTickRequest> &request,
                                                        bool isLoop) {
    const auto security = request ? request->security() : nullptr;
    if (!security) return;
    QXTradeTickFetch fetch;
    fetch.security = security;
    fetch.limit = request->limit();
    fetch.isLoop = isLoop;
    fetch.engine =
        tradeTicksShowGrey(*security) ? QXTradeTickFetch::Engine::grey : QXTradeTickFetch::Engine::stock;
    if (isLoop) {
        const auto cached = cachedResponseOf(security->identifier());
        fetch.beginIndex = cached && !cached->stats().isEmpty() ? cached->endIndex() : -1;
    } else if (request->timeinterval() != 0) {
        fetch.engine = QXTradeTickFetch::Engine::minute;
        fetch.timestamp = request->timeinterval();
    } else {
        fetch.beginIndex = request->beginIndex();
        fetch.endIndex = request->endIndex();
    }
    const std::weak_ptr<QXTradeTicksWork> weak = self();
    // A history page belongs to the request that asked; live pages to the shared cache.
    const QString asking = isLoop || request->needLoop() ? QString() : request->identifier();
    const qint64 limit = fetch.limit;
    startFetch(fetch, [weak, request, security, isLoop, limit,
                       asking](const qx::Value &answer, const std::optional<qx::Error> &error) {
        const auto work = weak.lock();
        if (!work) return;
        std::optional<qx::Error> failure = error;
        std::shared_ptr<QXTradeTickResponse> page;
        if (!failure) {
            page = tradeTicksPageOf(answer);
            if (!page)
                failure = QXErrorConstructor::errorWithDomain(
                    QXHTTPErrorDomain, -1, QStringLiteral("The tick page is not a tick list."));
        }
        if (failure) {
            if (!isLoop) work->callbackRequest(request, failure, false);
            return;
        }
        work->cacheResponse(page, *security, isLoop, limit, asking);
    });
}

void QXTradeTicksWork::startFetch(const QXTradeTickFetch &fetch, Completion completion) {
    std::shared_ptr<QXBaseRequestEngine> engine;
    switch (fetch.engine) {
    case QXTradeTickFetch::Engine::minute:
        engine = QXStockEngine::fetchTradeTickWithSecurityTimestampLimit(fetch.security, fetch.timestamp,
                                                                         fetch.limit);
        break;
    case QXTradeTickFetch::Engine::grey:
        engine = QXGreyStockEngine::fetchGreyTradeTickWithSecurityBeginIndexEndIndexLimitManualRefresh(
            fetch.security, fetch.beginIndex, fetch.endIndex, fetch.limit, false);
        break;
    case QXTradeTickFetch::Engine::stock:
        engine = QXStockEngine::fetchTradeTickWithSecurityBeginIndexEndIndexLimitManualRefresh(
            fetch.security, fetch.beginIndex, fetch.endIndex, fetch.limit, false);
        break;
    }
    if (!engine) return;
    engine->setKeepCurrentThread(true);
    engine->execute([completion](const qx::Value &answer, const std::optional<qx::Error> &error) {
        completion(answer, error);
    });
}

void QXTradeTicksWork::cacheResponse(const std::shared_ptr<QXTradeTickResponse> &response,
                                     const QXSecurity &security, bool isLoop, qint64 limit,
                                     const QString &requestIdentifier) {
    if (!response) return;
    const QString key = security.identifier();
    {
        std::lock_guard lock(m_cacheMutex);
        const auto cached = m_tradeTickResponses.value(key);
        const QXTradeTickResponse &page = *response;
        if (!cached || cached->stats().isEmpty()) {
            m_tradeTickResponses.insert(key, response);
        } else if (page.beginIndex() >= cached->beginIndex() && page.endIndex() <= cached->endIndex()) {
            // Nothing new.
        } else if (!tradeTicksConnects(*cached, page)) {
            if (isLoop) {
                if (page.endIndex() - page.beginIndex() + 1 >= limit)
                    m_tradeTickResponses.insert(key, response);
            } else if (!requestIdentifier.isEmpty()) {
                const auto own = m_detachedResponses.value(requestIdentifier);
                m_detachedResponses.insert(requestIdentifier,
                                           own && !own->stats().isEmpty() && tradeTicksConnects(*own, page)
                                               ? tradeTicksMerged(*own, page)
                                               : response);
            } else {
                m_tradeTickResponses.insert(key, response);
            }
        } else {
            m_tradeTickResponses.insert(key, tradeTicksMerged(*cached, page));
            // The request's range now joins the shared page.
            if (!requestIdentifier.isEmpty()) m_detachedResponses.remove(requestIdentifier);
        }
    }
    callbackWithLoopState(isLoop);
}

// --- Answers ---

void QXTradeTicksWork::callbackWithLoopState(bool isLoop) {
    for (const auto &request : requests())
        callbackRequest(request, isLoop);
}

void QXTradeTicksWork::callbackRequest(const std::shared_ptr<QXTradeTickRequest> &request, bool isLoop) {
    callbackRequest(request, std::nullopt, isLoop);
}

void QXTradeTicksWork::callbackRequest(const std::shared_ptr<QXTradeTickRequest> &request,
                                       const std::optional<qx::Error> &error, bool) {
    if (!request || !request->responseTarget()) return;
    deliver(request, error);
}

void QXTradeTicksWork::deliver(const std::shared_ptr<QXTradeTickRequest> &request,
                               const std::optional<qx::Error> &error) {
    const std::weak_ptr<QXTradeTicksWork> weak = self();
    qx::dispatch::runOnMain([weak, request, error] {
        const auto work = weak.lock();
        const auto target = request->responseTarget();
        if (!work || !target) return;
        target->tradeTickRequest(request, work->responseForRequest(*request), error);
    });
}

// --- Loop ---

void QXTradeTicksWork::loopAction() {
    const std::weak_ptr<QXTradeTicksWork> weak = self();
    workQueue().post([weak] {
        if (const auto work = weak.lock()) work->transferLoopAction();
    });
}

void QXTradeTicksWork::transferLoopAction() {
    QList<std::shared_ptr<QXTradeTickRequest>> due;
    {
        std::lock_guard lock(m_requestMutex);
        QSet<QString> handled;
        for (const auto &request : requests()) {
            if (!request->needLoop() || request->taskState() != QXTaskStateRunning) continue;
            const auto security = request->security();
            const QString identifier = security ? security->identifier() : QString();
            if (identifier.isEmpty() || handled.contains(identifier)) continue;
            if (!isLoopEnableOf(security)) continue;
            handled.insert(identifier);
            due.append(request);
        }
    }
    for (const auto &request : due)
        fetchTradeTicksWithRequestIsLoop(request, true);
}

bool QXTradeTicksWork::isLoopEnableOf(const std::shared_ptr<QXSecurity> &security) const {
    if (!security || !isRequestEnableOf(security)) return false;
    const auto quotes = core();
    const auto user = quotes ? std::dynamic_pointer_cast<QXUserCore>(quotes->parent()) : nullptr;
    if (!user) return false;
    const QXPanelStatusModel panel = user->panelStatusWork()->panelStatusOfSecurity(*security);
    if (QXCodePredicates::isUSMarketType(security->market()) && security->qx_secType() == QXSecTypeSTK &&
        panel.overnight)
        return security->isOvernightEnable();
    return panel.canLoop;
}

// --- Events ---

void QXTradeTicksWork::greyMarketStateChangedOfSecurity(QXSecurity &security) {
    if (!QXCodePredicates::isHKMarketType(security.market())) return;
    const auto hk = security.hkStockModel();
    if (!hk) return;
    if (hk->isShowGreyMarketData()) loopAction();
    // The grey-market day is over: the regular page follows at once.
    if (hk->greyMarketState() == 5) transferLoopAction();
}

std::shared_ptr<QXTradeTickRequest> QXTradeTicksWork::requestOf(QXTaskProvider &provider) {
    for (const auto &request : requests())
        if (static_cast<QXTaskProvider *>(request.get()) == &provider) return request;
    return nullptr;
}

void QXTradeTicksWork::taskProviderTaskControlStateChanged(QXTaskProvider &provider,
                                                           QXTaskControlState state) {
    if (state != QXTaskControlStateResume) return;
    const auto request = requestOf(provider);
    if (!request) return;
    const std::weak_ptr<QXTradeTicksWork> weak = self();
    workQueue().post([weak, request] {
        if (const auto work = weak.lock()) work->fetchTradeTicksWithRequestIsLoop(request, false);
    });
}

// --- The quotes core's side ---

void QXQuotesCoreFetchTradeTickWithRequest(QXQuotesCore &core,
                                           const std::shared_ptr<QXTradeTickRequest> &request) {
    if (const auto work = core.workAs<QXTradeTicksWork>(QXQuotesWorkKind::tradeTickWork))
        work->fetchTradeTicksWithRequest(request);
}

void QXQuotesCoreFetchTradeTickBriefWithRequest(QXQuotesCore &core,
                                                const std::shared_ptr<QXTradeTickBriefRequest> &request) {
    if (const auto work = core.workAs<QXTradeTicksBriefWork>(QXQuotesWorkKind::tradeTickBriefWork))
        work->fetchTradeTicksWithRequest(request);
}

void installTradeTickWorks() {
    QXQuotesCore::registerWorkFactory(QXQuotesWorkKind::tradeTickWork,
                                      [](const std::shared_ptr<QXQuotesCore> &core) {
                                          return QXCoreWork::workWithCore<QXTradeTicksWork>(core);
                                      });
    QXQuotesCore::registerWorkFactory(QXQuotesWorkKind::tradeTickBriefWork,
                                      [](const std::shared_ptr<QXQuotesCore> &core) {
                                          return QXCoreWork::workWithCore<QXTradeTicksBriefWork>(core);
                                      });
    static std::once_flag routes;
    std::call_once(routes, [] {
        QXQuotesCore::addRemovalRoute<QXTradeTickRequest>(
            [](QXQuotesCore &core, const std::shared_ptr<QXTradeTickRequest> &request,
               const QVariantMap &userInfo) {
                if (const auto work = core.existingWork(QXQuotesWorkKind::tradeTickWork))
                    work->remove(request, userInfo);
                core.baseRemove(request, userInfo);
            });
        QXQuotesCore::addRemovalRoute<QXTradeTickBriefRequest>(
            [](QXQuotesCore &core, const std::shared_ptr<QXTradeTickBriefRequest> &request,
               const QVariantMap &userInfo) {
                if (const auto work = core.existingWork(QXQuotesWorkKind::tradeTickBriefWork))
                    work->remove(request, userInfo);
                core.baseRemove(request, userInfo);
            });
    });
}
