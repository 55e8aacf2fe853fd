#include "data/accounts/QXAccountWork.h"

#include "core/models/QXProtoDecimal.h"
#include "core/security/QXSecurity.h"
#include "core/trading/QXOrderModel.h"
#include "core/trading/QXPortfolioPositionModel.h"
#include "core/trading/QXTradeContract.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXSecType.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTPublisher.h"
#include "net/push/QXMQTTTopic.h"
#include "platform/dispatch.h"
#include "platform/log.h"
#include "quote.pb.h"

std::shared_ptr<QXAccountWork>
QXAccountWork::workWithCore(const std::shared_ptr<QXAccountCore> &core,
                            const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo) {
    auto work = QXCoreWork::workWithCore<QXAccountWork>(core);
    work->m_basicInfo = basicInfo;
    std::weak_ptr<QXAccountWork> weak = work;
    qx::dispatch::postToMain([weak] {
        if (auto self = weak.lock()) self->fetchAssetsWithLoopState(false, true);
    });
    return work;
}

std::shared_ptr<QXAccountCore> QXAccountWork::accountCore() const {
    return std::static_pointer_cast<QXAccountCore>(core());
}

bool QXAccountWork::isAvailableRequest() const {
    const auto user = QXAccountUserInfo::current();
    if (!user) return false;
    if (user->isInstitutionLogin()) return true;
    if (user->accountOpenType() == 0) return false;
    // The work's own account, not the one the user has selected: a second context of another
    // account is gated by that account's funding.
    return isDeposite();
}

bool QXAccountWork::isInstMOMaster() const {
    const auto user = QXAccountUserInfo::current();
    if (!user || !user->isInstitutionLogin()) return false;
    const auto institution = user->institution();
    return institution && institution->isMOMaster();
}

bool QXAccountWork::isAvailableLoopOrder() const {
    return !isInstMOMaster() && isAvailableRequest();
}

bool QXAccountWork::accountRelatedRequestsAllowed() const {
    const auto core = accountCore();
    const auto app = core ? core->application() : nullptr;
    return app && app->needAccountRelatedRequest();
}

std::shared_ptr<QXBasePositionWork> QXAccountWork::positionWork() {
    if (!m_positionWork)
        m_positionWork =
            QXBasePositionWork::workForAccount(core(), shared_from_this(), m_basicInfo);
    return m_positionWork;
}

std::shared_ptr<QXBaseOrderWork> QXAccountWork::pendingOrdersWork() {
    if (!m_pendingOrdersWork)
        m_pendingOrdersWork = QXBaseOrderWork::pendingWorkForAccount(
            core(), shared_from_this(), m_basicInfo);
    return m_pendingOrdersWork;
}

std::shared_ptr<QXBaseOrderWork> QXAccountWork::cancelledOrdersWork() {
    if (!m_cancelledOrdersWork)
        m_cancelledOrdersWork = QXBaseOrderWork::cancelledWorkForAccount(
            core(), shared_from_this(), m_basicInfo);
    return m_cancelledOrdersWork;
}

std::shared_ptr<QXBaseOrderWork> QXAccountWork::completedOrdersWork() {
    if (!m_completedOrdersWork)
        m_completedOrdersWork = QXBaseOrderWork::completedWorkForAccount(
            core(), shared_from_this(), m_basicInfo);
    return m_completedOrdersWork;
}

std::shared_ptr<QXAccountAssetWork> QXAccountWork::assetWork() {
    if (!m_assetWork) m_assetWork = QXCoreWork::workWithCore<QXAccountAssetWork>(core(), shared_from_this());
    return m_assetWork;
}

std::shared_ptr<QXTradingContractWork> QXAccountWork::contractWork() {
    if (!m_contractWork)
        m_contractWork = QXBaseAccountSubWork::workWithCore<QXTradingContractWork>(core(), shared_from_this(),
                                                                                   m_basicInfo);
    return m_contractWork;
}

std::shared_ptr<QXTradeSummaryWork> QXAccountWork::tradeSummaryWork() {
    if (!m_tradeSummaryWork) {
        m_tradeSummaryWork = QXCoreWork::workWithCore<QXTradeSummaryWork>(core(), shared_from_this());
        m_tradeSummaryWork->setAccountID(accountID());
        m_tradeSummaryWork->setAccountType(accountType());
        m_tradeSummaryWork->setIsInstitutionGroup(isInstitutionGroup());
    }
    return m_tradeSummaryWork;
}

std::shared_ptr<QXOptionExerciseWork> QXAccountWork::optionExerciseWork() {
    if (!m_optionExerciseWork)
        m_optionExerciseWork = QXCoreWork::workWithCore<QXOptionExerciseWork>(core(), shared_from_this());
    return m_optionExerciseWork;
}

std::shared_ptr<QXAccountRepayContraWork> QXAccountWork::repayContraWork() {
    if (!m_repayContraWork)
        m_repayContraWork = QXCoreWork::workWithCore<QXAccountRepayContraWork>(core(), shared_from_this());
    return m_repayContraWork;
}

void QXAccountWork::resubscribeTopicsWithIsDigiAccount(bool isDigi) {
    const auto core = accountCore();
    MQTTManager *manager = core ? core->pushManager() : nullptr;
    if (!manager) return;
    const auto connector = manager->defaultMQ();
    if (!connector) return;
    const quint64 mask = isDigi ? quint64(QXAccountSegmentDIGI) : quint64(QXAccountSegmentSEC | QXAccountSegmentFUT);
    QStringList symbols;
    for (const QString &symbol :
         positionWork()->symbolsOfAccountSubType(mask) + pendingOrdersWork()->symbolsOfAccountSubType(mask))
        if (!symbol.isEmpty() && !symbols.contains(symbol) && QXMQTTTopic::isValidTopicPart(symbol))
            symbols.append(symbol);
    const QStringList topics = QXMQTTTopic::simpleQuoteTopicsWithSymbols(symbols, manager->getAppLanguage());
    auto &field = isDigi ? m_subscribedCryptoTopics : m_subscribedSimpleTopics;
    field = connector->differentiatedSubscribeWithOldTopics(
        field, topics.isEmpty() ? std::nullopt : std::optional<QStringList>(topics), QXMQTTTopicCategory::simpleQuote);
}

std::vector<std::shared_ptr<QXAccountContext>> QXAccountWork::accountContexts() const {
    std::vector<std::shared_ptr<QXAccountContext>> mine;
    if (const auto core = accountCore())
        for (const auto &c : core->allContexts())
            if (c->specifyAccountIdentifier() == workID()) mine.push_back(c);
    return mine;
}

std::shared_ptr<QXAccountContext> QXAccountWork::context() const {
    const auto mine = accountContexts();
    return mine.empty() ? nullptr : mine.front();
}

void QXAccountWork::reloadWithContext(const std::shared_ptr<QXAccountContext> &context) {
    reloadAssetsOfContext(context);
    reloadPositionsOfContext(context);
    reloadPendingOrdersOfContext(context);
    reloadCancelledOrdersOfContext(context);
    reloadCompletedOrdersOfContext(context);
    reloadTradingContractOfContext(context);
    fetchAnalyticAssetOf({context});
    fetchTradeSummaryWithContext(context);
}

// ---- analytic assets and trade history ---------------------------------------------------------

std::shared_ptr<QXAccountAnalyticWork> QXAccountWork::analyticWork() {
    if (!m_analyticWork)
        if (const auto factory = QXAccountFeatureWorks::factories().analytic)
            m_analyticWork = factory(std::static_pointer_cast<QXAccountWork>(shared_from_this()));
    return m_analyticWork;
}

std::shared_ptr<QXAccountTradeHistoryWork> QXAccountWork::tradeHistoryWork() {
    if (!m_tradeHistoryWork)
        if (const auto factory = QXAccountFeatureWorks::factories().tradeHistory)
            m_tradeHistoryWork = factory(std::static_pointer_cast<QXAccountWork>(shared_from_this()));
    return m_tradeHistoryWork;
}

void QXAccountWork::fetchAnalyticAssetWith(const std::shared_ptr<QXAnalyticAssetRequest> &request,
                                           const std::shared_ptr<QXAccountContext> &context) {
    if (!request) return;
    if (const auto work = analyticWork()) return work->fetchAnalyticAssetWith(request, context);
    QXAccountFeatureRequest::answer(request, {}, QXAccountFeatureWorks::unservedError(QStringLiteral("Asset analysis")));
}

void QXAccountWork::fetchAnalyticAssetOf(const std::vector<std::shared_ptr<QXAccountContext>> &contexts) {
    if (const auto work = analyticWork()) return work->fetchAnalyticAssetOf(contexts);
    for (const auto &context : contexts)
        if (context)
            for (const auto &request : context->analyticAssetRequests.allObjects())
                QXAccountFeatureRequest::answer(request, {},
                                                QXAccountFeatureWorks::unservedError(QStringLiteral("Asset analysis")));
}

void QXAccountWork::fetchTradeHistoryWith(const std::shared_ptr<QXTradeHistoryRequest> &request,
                                          const std::shared_ptr<QXAccountContext> &context) {
    if (!request) return;
    if (const auto work = tradeHistoryWork()) return work->fetchTradeHistoryWith(request, context);
    QXAccountFeatureRequest::answer(request, {}, QXAccountFeatureWorks::unservedError(QStringLiteral("Trade history")));
}

void QXAccountWork::fetchAnalyticTradeHistoryOf(const std::vector<std::shared_ptr<QXAccountContext>> &contexts) {
    if (const auto work = tradeHistoryWork()) return work->fetchAnalyticTradeHistoryOf(contexts);
    for (const auto &context : contexts)
        if (context)
            for (const auto &request : context->tradeHistoryRequests.allObjects())
                QXAccountFeatureRequest::answer(request, {},
                                                QXAccountFeatureWorks::unservedError(QStringLiteral("Trade history")));
}

// ---- orders --------------------------------------------------------------------------------

template <class R>
QXOrderList QXAccountWork::ordersOfRequest(const QXBaseOrderWork &work, const R &request) const {
    if (request.securities() && !request.securities()->isEmpty())
        return work.ordersOfSecurities(*request.securities());
    return work.ordersOfSegment(QXAccountSegmentFromName(request.subType().value_or(QString())));
}

namespace {

template <class R, class Call>
void answerOnMain(const std::shared_ptr<QXAccountContext> &context, const std::shared_ptr<R> &request,
                  Call call) {
    qx::dispatch::runOnMain([context, request, call] {
        if (auto responder = request->responder()) call(*responder, context, request);
    });
}

template <class R>
void answerOrders(const std::shared_ptr<QXAccountContext> &context, const std::shared_ptr<R> &request,
                  const QXOrderList &orders, const std::optional<qx::Error> &error, bool changed);

template <>
void answerOrders(const std::shared_ptr<QXAccountContext> &context,
                  const std::shared_ptr<QXPendingOrderRequest> &request, const QXOrderList &orders,
                  const std::optional<qx::Error> &error, bool changed) {
    answerOnMain(context, request, [=](QXPendingOrderResponseDelegate &r, auto &c, auto &q) {
        r.pendingOrderOfContext(c, orders, error, q, changed);
    });
}

template <>
void answerOrders(const std::shared_ptr<QXAccountContext> &context,
                  const std::shared_ptr<QXCancelledOrderRequest> &request, const QXOrderList &orders,
                  const std::optional<qx::Error> &error, bool changed) {
    answerOnMain(context, request, [=](QXCancelledOrdersResponseDelegate &r, auto &c, auto &q) {
        r.cancelledOrdersOfContext(c, orders, error, q, changed);
    });
}

template <>
void answerOrders(const std::shared_ptr<QXAccountContext> &context,
                  const std::shared_ptr<QXCompletedOrderRequest> &request, const QXOrderList &orders,
                  const std::optional<qx::Error> &error, bool changed) {
    answerOnMain(context, request, [=](QXCompletedOrdersResponseDelegate &r, auto &c, auto &q) {
        r.completedOrdersOfContext(c, orders, error, q, changed);
    });
}

} // namespace

void QXAccountWork::fetchPendingOrdersWithRequest(const std::shared_ptr<QXPendingOrderRequest> &request,
                                                  const std::shared_ptr<QXAccountContext> &context) {
    if (!accountRelatedRequestsAllowed()) return answerOrders(context, request, {}, std::nullopt, true);
    answerOrders(context, request, ordersOfRequest(*pendingOrdersWork(), *request), std::nullopt, true);
    pendingOrdersWork()->sendRequest();
}

void QXAccountWork::fetchPendingOrdersOfContexts(const std::vector<std::shared_ptr<QXAccountContext>> &) {
    pendingOrdersWork()->sendRequest();
}

void QXAccountWork::reloadPendingOrdersOfContext(const std::shared_ptr<QXAccountContext> &context) {
    callbackOrders(QXBaseOrderWork::Kind::pending, std::nullopt, true, context);
    fetchPendingOrdersOfContexts({context});
}

void QXAccountWork::fetchCancelledOrdersWithRequest(const std::shared_ptr<QXCancelledOrderRequest> &request,
                                                    const std::shared_ptr<QXAccountContext> &context) {
    if (!accountRelatedRequestsAllowed()) return answerOrders(context, request, {}, std::nullopt, true);
    answerOrders(context, request, ordersOfRequest(*cancelledOrdersWork(), *request), std::nullopt, true);
    cancelledOrdersWork()->sendRequest();
}

void QXAccountWork::fetchCancelledOrdersOfContexts(
    const std::vector<std::shared_ptr<QXAccountContext>> &contexts) {
    for (const auto &c : contexts)
        if (c && c->cancelledOrderRequests.count() > 0) return cancelledOrdersWork()->sendRequest();
}

void QXAccountWork::reloadCancelledOrdersOfContext(const std::shared_ptr<QXAccountContext> &context) {
    callbackOrders(QXBaseOrderWork::Kind::cancelled, std::nullopt, true, context);
    fetchCancelledOrdersOfContexts({context});
}

void QXAccountWork::fetchCompletedOrdersWithRequest(const std::shared_ptr<QXCompletedOrderRequest> &request,
                                                    const std::shared_ptr<QXAccountContext> &context) {
    if (!accountRelatedRequestsAllowed()) return answerOrders(context, request, {}, std::nullopt, true);
    const QXOrderList cached = ordersOfRequest(*completedOrdersWork(), *request);
    answerOrders(context, request, cached, std::nullopt, true);
    if (cached.isEmpty() || isNeedRequestAnytime()) completedOrdersWork()->sendRequest();
}

void QXAccountWork::sendCompletedOrdersLoopRequest() {
    completedOrdersWork()->sendRequest();
}

void QXAccountWork::reloadCompletedOrdersOfContext(const std::shared_ptr<QXAccountContext> &context) {
    for (const auto &request : context->completedOrderRequests.allObjects())
        fetchCompletedOrdersWithRequest(request, context);
}

void QXAccountWork::orderWorkResponse(QXBaseOrderWork &work, const std::optional<qx::Error> &error,
                                      bool listChanged) {
    if (listChanged && work.kind() == QXBaseOrderWork::Kind::pending) refreshTask();
    callbackOrders(work.kind(), error, listChanged);
}

void QXAccountWork::callbackOrders(QXBaseOrderWork::Kind kind, const std::optional<qx::Error> &error,
                                   bool listChanged, const std::shared_ptr<QXAccountContext> &only) {
    for (const auto &context : accountContexts()) {
        if (only && context != only) continue;
        switch (kind) {
        case QXBaseOrderWork::Kind::pending:
            for (const auto &r : context->pendingOrderRequests.allObjects())
                answerOrders(context, r, ordersOfRequest(*pendingOrdersWork(), *r), error, listChanged);
            break;
        case QXBaseOrderWork::Kind::cancelled:
            for (const auto &r : context->cancelledOrderRequests.allObjects())
                answerOrders(context, r, ordersOfRequest(*cancelledOrdersWork(), *r), error, listChanged);
            break;
        case QXBaseOrderWork::Kind::completed:
            for (const auto &r : context->completedOrderRequests.allObjects())
                answerOrders(context, r, ordersOfRequest(*completedOrdersWork(), *r), error, listChanged);
            break;
        }
    }
}

// ---- positions -----------------------------------------------------------------------------

QXPositionList QXAccountWork::positionsOfRequest(const QXPositionRequest &request) {
    if (request.securities())
        return positionWork()->positionsOfSecurities(*request.securities(), request.positionMode());
    return positionWork()->positionsOfSubType(QXAccountSegmentFromName(request.subType().value_or(QString())),
                                              request.positionMode());
}

QSet<QString> QXAccountWork::subTypesOfAccountRelatedRequest(const QXPositionRequest &request) const {
    QSet<QString> names;
    if (request.securities() && !request.securities()->isEmpty()) {
        for (const auto &security : *request.securities()) {
            if (security) names.insert(QXAccountSubTypeOfSecurity(*security));
            if (names.size() == 4) break;
        }
        return names;
    }
    if (!request.subType()) return names;
    if (*request.subType() == QLatin1String("ALL")) {
        const auto user = QXAccountUserInfo::current();
        for (qint64 segment : user ? user->segmentTypes() : QList<qint64>())
            if (auto name = QXAccountSegmentName(quint64(segment))) names.insert(*name);
    } else {
        names.insert(*request.subType());
    }
    return names;
}

QSet<QString> QXAccountWork::subTypesOfPositionRequestContexts(
    const std::vector<std::shared_ptr<QXAccountContext>> &contexts) const {
    QSet<QString> names;
    for (const auto &context : contexts)
        for (const auto &request : context->positionRequests.allObjects()) {
            names.unite(subTypesOfAccountRelatedRequest(*request));
            if (names.size() == 4) return names;
        }
    return names;
}

void QXAccountWork::fetchPositionsWithRequest(const std::shared_ptr<QXPositionRequest> &request,
                                              const std::shared_ptr<QXAccountContext> &context) {
    if (!accountRelatedRequestsAllowed()) {
        answerOnMain(context, request, [](QXPositionResponseDelegate &r, auto &c, auto &q) {
            r.positionOfContext(c, {}, std::nullopt, q, true);
        });
        return;
    }
    const QXPositionList cached = positionsOfRequest(*request);
    answerOnMain(context, request, [cached](QXPositionResponseDelegate &r, auto &c, auto &q) {
        r.positionOfContext(c, cached, std::nullopt, q, true);
    });
    const QSet<QString> subTypes = subTypesOfAccountRelatedRequest(*request);
    if (!subTypes.isEmpty()) positionWork()->requestWithSubTypes(subTypes, true);
}

void QXAccountWork::fetchPositionsOfContexts(const std::vector<std::shared_ptr<QXAccountContext>> &contexts,
                                             bool revocable) {
    const bool any = std::any_of(contexts.begin(), contexts.end(),
                                 [](const auto &c) { return c && c->positionRequests.count() > 0; });
    if (!any) return;
    positionWork()->requestWithSubTypes(subTypesOfPositionRequestContexts(contexts), revocable);
}

void QXAccountWork::fetchPositionsOfContext(const std::shared_ptr<QXAccountContext> &, const QString &segment,
                                            bool revocable) {
    if (!segment.isEmpty()) positionWork()->requestWithSubTypes({segment}, revocable);
}

void QXAccountWork::reloadPositionsOfContext(const std::shared_ptr<QXAccountContext> &context) {
    callbackPositionsWithContext(context, std::nullopt, QStringLiteral("ALL"), true);
    fetchPositionsOfContexts({context}, false);
}

void QXAccountWork::positionWorkResponse(QXBasePositionWork &, const std::optional<qx::Error> &error,
                                         const QString &segment, bool listChanged) {
    if (listChanged) refreshTask();
    for (const auto &context : accountContexts())
        callbackPositionsWithContext(context, error, segment, listChanged);
}

void QXAccountWork::callbackPositionsWithContext(const std::shared_ptr<QXAccountContext> &context,
                                                 const std::optional<qx::Error> &error,
                                                 const QString &segment, bool listChanged) {
    if (!context || context->specifyAccountIdentifier() != workID()) return;
    for (const auto &request : context->positionRequests.allObjects()) {
        if (!request->containsSegment(segment)) continue;
        const QXPositionList positions = positionsOfRequest(*request);
        answerOnMain(context, request, [=](QXPositionResponseDelegate &r, auto &c, auto &q) {
            r.positionOfContext(c, positions, error, q, listChanged);
        });
    }
}

// ---- assets --------------------------------------------------------------------------------

void QXAccountWork::fetchAssetsWithLoopState(bool loop, bool revocable) {
    const auto ctx = context();
    const auto work = assetWork();
    bool fetchLoop = loop;
    if (!isDeposite()) {
        // Unfunded accounts are not polled; once a fetch has answered they are served from
        // the cache (a skipped or failed first fetch is tried again, never reported as done).
        if (loop) return;
        if (work->hasAnswered()) return assetWorkRequestError(*work, std::nullopt);
        fetchLoop = false;
    }
    work->fetchAssetWithAccountType(accountType(), accountID(), isInstitutionGroup(),
                                    QXAccountHooks::displayCurrency()(), ctx && ctx->isContraAccount(),
                                    ctx ? ctx->institutionWrapType() : 0, fetchLoop, revocable);
}

void QXAccountWork::reloadAssetsOfContext(const std::shared_ptr<QXAccountContext> &context) {
    fetchAssetsWithLoopState(false, true);
    if (context) reloadRepayCondition(context->repayRequests.allObjects());
}

std::shared_ptr<QXAssetValues> QXAccountWork::accountAsset() {
    if (QXCodePredicates::isIBAccountType(accountType())) return ibAsset();
    return bsAsset();
}

std::shared_ptr<QXMaxAvailableCash> QXAccountWork::ibAvailableCash(const QString &currency) {
    for (const auto &cash : assetWork()->ibAvailableCashs())
        if (cash && !cash->currency().isEmpty() && cash->currency() == currency) return cash;
    return nullptr;
}

// ---- repay conditions and contra -----------------------------------------------------------

void QXAccountWork::fetchRepayCondition(const std::shared_ptr<QXAccountAssetRepayRequest> &request) {
    if (!request || !isAvailableRequest()) return;
    std::weak_ptr<QXAccountWork> weak = std::static_pointer_cast<QXAccountWork>(shared_from_this());
    repayContraWork()->fetchRepayCondition(
        request, accountID(), isInstitutionGroup(), QXCodePredicates::isIBAccountType(accountType()),
        QXCodePredicates::isVirtualAccountType(accountType()), [weak](const std::optional<qx::Error> &error) {
            if (auto self = weak.lock()) self->assetWorkRequestError(*self->assetWork(), error);
        });
}

void QXAccountWork::reloadRepayCondition(const std::vector<std::shared_ptr<QXAccountAssetRepayRequest>> &requests) {
    if (!isAvailableRequest() || requests.empty()) return;
    std::weak_ptr<QXAccountWork> weak = std::static_pointer_cast<QXAccountWork>(shared_from_this());
    repayContraWork()->reloadRepayCondition(
        accountID(), isInstitutionGroup(), QXCodePredicates::isIBAccountType(accountType()),
        QXCodePredicates::isVirtualAccountType(accountType()), requests,
        [weak](const std::optional<qx::Error> &error) {
            if (auto self = weak.lock()) self->assetWorkRequestError(*self->assetWork(), error);
        });
}

void QXAccountWork::reloadContraAsset() {
    const auto ctx = context();
    if (!ctx || !ctx->isContraAccount() || !isDeposite()) return;
    std::weak_ptr<QXAccountWork> weak = std::static_pointer_cast<QXAccountWork>(shared_from_this());
    repayContraWork()->reloadContraAssetWithAccountType(
        accountType(), accountID(), QXAccountHooks::displayCurrency()(), ctx->institutionWrapType(),
        [weak](const std::optional<qx::Error> &error) {
            if (auto self = weak.lock()) self->assetWorkRequestError(*self->assetWork(), error);
        });
}

bool QXAccountWork::allowRepayForMoney(const qx::Decimal &money, const QString &currency, quint64 segment) {
    const auto conditions = repayConditions();
    const auto ctx = context();
    return conditions && conditions->allowRepayWithMoney(money, currency, segment,
                                                         QXCodePredicates::isIBAccountType(accountType()),
                                                         ctx ? ctx->institMasterAccountCategoryType() : 0);
}

// ---- trade summaries -----------------------------------------------------------------------

void QXAccountWork::fetchTradeSummaryWithRequest(const std::shared_ptr<QXTradeSummaryRequest> &request,
                                                 const std::shared_ptr<QXAccountContext> &context) {
    if (!request || !context) return;
    context->tradeSummaryRequests.add(request);
    const auto responder = request->responder();
    if (QXCodePredicates::isIBAccountType(accountType())) {
        // Broker-routed accounts have no summaries: say so rather than leave the view waiting.
        if (responder)
            responder->tradeSummaryRequestFailed(
                request, qx::Error{QStringLiteral("QXAccountWork"), -1,
                                   QStringLiteral("trade summaries are not available for this account"), {}});
        return;
    }
    if (!accountRelatedRequestsAllowed() || !request->security() || !responder) return;
    tradeSummaryWork()->fetchTradeSummariesWithSecurities({request->security()});
}

void QXAccountWork::fetchTradeSummaryWithContexts(const std::vector<std::shared_ptr<QXAccountContext>> &contexts) {
    if (contexts.empty() || !accountRelatedRequestsAllowed() || QXCodePredicates::isIBAccountType(accountType()))
        return;
    QList<std::shared_ptr<QXSecurity>> securities;
    for (const auto &context : contexts) {
        if (!context) continue;
        for (const auto &request : context->tradeSummaryRequests.allObjects())
            if (request->security()) securities.append(request->security());
    }
    if (!securities.isEmpty()) tradeSummaryWork()->fetchTradeSummariesWithSecurities(securities);
}

std::optional<qx::Value> QXAccountWork::tradeSummaryOfSecuirty(const std::shared_ptr<QXSecurity> &security) {
    if (!security || QXCodePredicates::isIBAccountType(accountType()) || !accountRelatedRequestsAllowed())
        return std::nullopt;
    return tradeSummaryWork()->tradeSummaryOfSecuirty(security);
}

void QXAccountWork::tradeSummaryWorkRequestedSymbols(QXTradeSummaryWork &, const QSet<QString> &identifiers,
                                                     const std::optional<qx::Error> &error) {
    for (const auto &context : accountContexts())
        for (const auto &request : context->tradeSummaryRequests.allObjects()) {
            if (!request->security() || !identifiers.contains(request->security()->identifier())) continue;
            const auto responder = request->responder();
            if (!responder) continue;
            if (const auto summary = tradeSummaryOfSecuirty(request->security()))
                responder->tradeSummaryRequest(request, *summary);
            else if (error)
                responder->tradeSummaryRequestFailed(request, *error);
        }
}

// ---- option exercise lists -----------------------------------------------------------------

void QXAccountWork::fetchOptionExerciseListWithRequest(const std::shared_ptr<QXOptionExerciseListRequest> &request) {
    if (request) optionExerciseWork()->fetchListWith(request, accountID());
}

void QXAccountWork::fetchOptionExerciseListWith(const std::vector<std::shared_ptr<QXAccountContext>> &contexts) {
    if (contexts.empty() || !contexts.front()) return;
    const auto &first = contexts.front();
    for (auto *list : {&first->optionPositionExerciseRequests, &first->optionPositionLapseRequests,
                       &first->optionOrderExerciseLapseRequests}) {
        const auto requests = list->allObjects();
        if (!requests.empty()) fetchOptionExerciseListWithRequest(requests.front());
    }
}

void QXAccountWork::optionExerciseWork(QXOptionExerciseWork &work, bool listChanged,
                                       const std::shared_ptr<QXOptionExerciseListRequest> &answered,
                                       const std::optional<qx::Error> &error) {
    if (!answered) return;
    const auto list = work.getRequestCacheWith(*answered);
    for (const auto &context : accountContexts()) {
        if (answered->isPositionExerciseRequest() || answered->isPositionLapseRequest()) {
            for (const auto &request : context->optionExerciseRequestsOf(*answered).allObjects())
                if (auto responder = request->responder()) responder->positionList(list, listChanged, request, error);
        } else if (answered->isOrderRequest()) {
            for (const auto &request : context->optionOrderExerciseLapseRequests.allObjects())
                if (auto responder = request->responder()) responder->orderList(list, listChanged, request, error);
        }
    }
}

void QXAccountWork::assetWorkRequestError(QXAccountAssetWork &, const std::optional<qx::Error> &error) {
    const auto core = accountCore();
    if (!core) return;
    for (const auto &context : core->allContexts()) {
        if (context->specifyAccountIdentifier() != workID()) {
            qx::log::error("【AssetsLoop】:资产回复失败,当前用户：%1, 轮询用户：%2",
                           context->specifyAccountIdentifier(), workID());
            continue;
        }
        for (const auto &request : context->assetsRequests.allObjects())
            if (auto responder = request->responder()) responder->assetsDidUpdatedOf(context, error);
    }
}

// ---- trading contracts ---------------------------------------------------------------------

std::shared_ptr<QXOminibusContractModel>
QXAccountWork::contractOfSecurity(const std::shared_ptr<QXSecurity> &security) {
    if (!security) return nullptr;
    return contractWork()->contractOfSecurity(security);
}

void QXAccountWork::fetchContractWithRequest(const std::shared_ptr<QXContractRequest> &request,
                                             const std::shared_ptr<QXAccountContext> &) {
    if (!request || !request->security()) return;
    const auto cached = contractOfSecurity(request->security()); // starts a fetch when missing or expired
    if (cached && !cached->isExpired()) request->respond(cached, std::nullopt, false);
}

void QXAccountWork::reloadTradingContractOfContext(const std::shared_ptr<QXAccountContext> &context) {
    for (const auto &request : context->contractRequests.allObjects()) {
        if (!request->security()) continue;
        if (const auto cached = contractOfSecurity(request->security()))
            request->respond(cached, std::nullopt, true);
    }
}

void QXAccountWork::contractWorkResponse(QXTradingContractWork &,
                                         const std::shared_ptr<QXOminibusContractModel> &contract,
                                         const std::optional<qx::Error> &error,
                                         const std::shared_ptr<QXSecurity> &security, bool isChanged) {
    for (const auto &context : accountContexts())
        for (const auto &request : context->contractRequests.allObjects())
            if (request->security() && request->security()->identifier() == security->identifier())
                request->respond(contract, error, isChanged);
}

// ---- pushed quotes -------------------------------------------------------------------------

QHash<QString, qx::Decimal> QXAccountWork::latestPricesOfQuotes(const qx::Value &quotes) {
    QHash<QString, qx::Decimal> prices;
    if (quotes.typeId() != QMetaType::QVariantMap) return prices;
    const QVariantMap map = quotes.toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const auto quote = std::dynamic_pointer_cast<const com::quarnhold::quote::Quote>(
            it.value().value<QXMQTTProtoMessage>());
        if (quote && quote->has_latestprice())
            prices.insert(it.key(), qx_proto::decimal(quote->latestprice()));
    }
    return prices;
}

void QXAccountWork::updateOrderAndPostionWithMqttQuotes(const qx::Value &quotes) {
    const QHash<QString, qx::Decimal> prices = latestPricesOfQuotes(quotes);
    if (prices.isEmpty()) return;
    bool ordersChanged = false;
    for (const auto &order : pendingOrdersWork()->ordersOfSegment(QXAccountSegmentSEC)) {
        if (!QXCodePredicates::isUSMarketType(order->market())) continue;
        const auto price = prices.constFind(order->uniqueSymbol());
        if (price != prices.constEnd()) ordersChanged |= order->updateLatestPriceWithSimpleMqtt(*price);
    }
    if (ordersChanged) callbackOrders(QXBaseOrderWork::Kind::pending, std::nullopt, false);

    const auto update = [&](const QXPositionList &positions) {
        bool changed = false;
        for (const auto &position : positions) {
            const bool futures = QXCodePredicates::isFUTSecType(position->secType());
            if (!futures && !QXCodePredicates::isUSMarketType(position->market())) continue;
            const auto price = prices.constFind(position->uniqueSymbol());
            if (price != prices.constEnd()) changed |= position->updateBriefPrice(*price);
        }
        return changed;
    };
    const auto work = positionWork();
    if (update(work->positionsOfSubType(QXAccountSegmentSEC, QXBasePositionWork::single)) |
        update(work->positionsOfSubType(QXAccountSegmentSEC, QXBasePositionWork::combination)))
        positionWorkResponse(*work, std::nullopt, QStringLiteral("SEC"), false);
    if (update(work->positionsOfSubType(QXAccountSegmentFUT, QXBasePositionWork::single)))
        positionWorkResponse(*work, std::nullopt, QStringLiteral("FUT"), false);
}
