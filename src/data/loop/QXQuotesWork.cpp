#include "data/loop/QXQuotesWork.h"

#include "core/trading/QXTradingSessionMonitor.h"
#include "core/utilities/QXCodePredicates.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXUserCore.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTTopic.h"
#include "platform/dispatch.h"

namespace {

using Codes = QXCodePredicates;

bool isOption(const QXSecurity &security) {
    return security.qx_secType() == QXSecTypeOPT || security.qx_secType() == QXSecTypeFOPT;
}

bool isUS(const QXSecurity &security) {
    return Codes::isUSMarketType(security.market());
}

bool isHK(const QXSecurity &security) {
    return Codes::isHKMarketType(security.market());
}

// A copy of a member, read under the lock that guards it.
template <class T, class Mutex> T quotesWorkLockedRead(Mutex &mutex, const T &member) {
    std::lock_guard lock(mutex);
    return member;
}

// A member made by `make` the first time it is asked for, under the lock that guards it.
template <class T, class Make>
std::shared_ptr<T> quotesWorkMadeOnce(std::mutex &mutex, std::shared_ptr<T> &member, Make make) {
    std::lock_guard lock(mutex);
    if (!member) member = make();
    return member;
}

} // namespace

QXQuotesWork::~QXQuotesWork() {
    for (const auto token : m_tokens)
        qx::NotificationCenter::defaultCenter().removeObserver(token);
}

std::shared_ptr<QXUserCore> QXQuotesWork::userCore() const {
    const auto quotes = core();
    return quotes ? std::dynamic_pointer_cast<QXUserCore>(quotes->parent()) : nullptr;
}

QXUserQuotePermissions QXQuotesWork::permissions() const {
    const auto user = userCore();
    return user ? user->userInfo()->quotePermissions() : QXUserQuotePermissions{};
}

QXPanelStatusModel QXQuotesWork::panelOfMarket(const QString &market) const {
    const auto user = userCore();
    if (!user) return QXPanelStatusModel{false};
    return user->panelStatusWork()->statusOfMarket(market);
}

QXPanelStatusModel QXQuotesWork::panelOfSecurity(const QXSecurity &security) const {
    return panelOfMarket(security.market());
}

// --- Set-up ---

void QXQuotesWork::workInitialize() {
    const auto quotes = core();
    const auto application = quotes ? quotes->application() : QXApplication::sharedApplication();
    const auto frequencies = application ? application->frequencies() : nullptr;
    const double quoteInterval = frequencies ? frequencies->marketQuote() : 0;
    const double corporatesInterval = frequencies ? frequencies->marketCorporates() : 0;
    const double thumbnailInterval = frequencies ? frequencies->watchlistThumbnail() : 0;
    const std::weak_ptr<QXQuotesWork> weak = std::static_pointer_cast<QXQuotesWork>(shared_from_this());
    auto action = [weak](void (QXQuotesWork::*member)()) {
        return [weak, member] {
            if (const auto self = weak.lock()) (self.get()->*member)();
        };
    };
    loopWithIdentifier(kDetailLoopIdentifier, quoteInterval, action(&QXQuotesWork::quotesLoopAction));
    loopWithIdentifier(kBriefLoopIdentifier, quoteInterval, action(&QXQuotesWork::quoteBriefAction));
    loopWithIdentifier(kCorporatesLoopIdentifier, corporatesInterval,
                       action(&QXQuotesWork::corporatesLoopAction));
    loopWithIdentifier(kThumbnailLoopIdentifier, thumbnailInterval,
                       action(&QXQuotesWork::thumbnailTrendLoopAction));
    loopWithIdentifier(kIndependentLoopIdentifier, 3, action(&QXQuotesWork::independentQuotesLoopAction));

    if (const auto user = userCore())
        user->addPanelStatusChangedMonitor(std::static_pointer_cast<QXQuotesWork>(shared_from_this()));
    m_tokens.append(qx::NotificationCenter::defaultCenter().observe(
        kQXUserQuotesLevelChangedNotification,
        [weak](const qx::Notification &) {
            if (const auto self = weak.lock()) self->quotesLevelChanged();
        },
        qx::NotificationCenter::Delivery::Main));
    m_tokens.append(qx::NotificationCenter::defaultCenter().observe(
        kQXGreyMarketStateChangedNotification,
        [weak](const qx::Notification &notification) {
            if (const auto self = weak.lock()) self->greyMarketStateDidChange(notification);
        },
        qx::NotificationCenter::Delivery::PostingThread));
    for (const QString &name : {QXTradingSessionMonitor::stateChangedNotification,
                                QXTradingSessionMonitor::listRefreshNeededNotification}) {
        m_tokens.append(qx::NotificationCenter::defaultCenter().observe(
            name,
            [weak](const qx::Notification &) {
                if (const auto self = weak.lock()) self->tradingSessionStateDidChange();
            },
            qx::NotificationCenter::Delivery::Main));
    }
}

void QXQuotesWork::workTeardown() {
    for (const auto token : std::exchange(m_tokens, {}))
        qx::NotificationCenter::defaultCenter().removeObserver(token);
    QXCoreWork::workTeardown();
    // Nothing is shown any more: the topics go too.
    resubscribeAlltopics();
}

std::shared_ptr<QXQuoteDetailWork> QXQuotesWork::detailWork() {
    return quotesWorkMadeOnce(m_membersMutex, m_detailWork,
                              [&] { return workWithCore<QXQuoteDetailWork>(core()); });
}

std::shared_ptr<QXQuotesBriefWork> QXQuotesWork::briefWork() {
    return quotesWorkMadeOnce(m_membersMutex, m_briefWork,
                              [&] { return workWithCore<QXQuotesBriefWork>(core()); });
}

std::shared_ptr<QXQuotesFUTWork> QXQuotesWork::futWork() {
    return quotesWorkMadeOnce(m_membersMutex, m_futWork,
                              [&] { return workWithCore<QXQuotesFUTWork>(core()); });
}

std::shared_ptr<QXQuotesWork::RunLoopWork> QXQuotesWork::runLoopWork() {
    return quotesWorkMadeOnce(m_membersMutex, m_runLoopWork, [&] {
        std::weak_ptr<RunLoopWork::Delegate> delegate = std::static_pointer_cast<RunLoopWork::Delegate>(
            std::static_pointer_cast<QXQuotesWork>(shared_from_this()));
        return RunLoopWork::create(delegate);
    });
}

// --- Registration ---

void QXQuotesWork::get(const QXQuoteRequestPtr &request) {
    if (!request) return;
    cacheModel(request);
    resubscribeAlltopics();
    runLoopWork()->cacheObjectForKey(request, request->runloopCacheKey());
}

void QXQuotesWork::remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &userInfo) {
    if (!std::dynamic_pointer_cast<QXQuoteDetailRequest>(model)) return;
    QXCoreWork::remove(model, userInfo);
    resubscribeAlltopics();
}

QList<QXQuoteRequestPtr> QXQuotesWork::allRequests() {
    QList<QXQuoteRequestPtr> requests;
    for (const auto &model : models()) {
        if (auto request = std::dynamic_pointer_cast<QXQuoteDetailRequest>(model))
            requests.append(std::move(request));
    }
    return requests;
}

QList<QXQuoteRequestPtr> QXQuotesWork::validRequestsWithBehavior(quint64 behavior) {
    QList<QXQuoteRequestPtr> requests;
    for (const auto &request : allRequests()) {
        if (request->behavior() == behavior) requests.append(request);
    }
    return requests;
}

QList<QXQuoteRequestPtr> QXQuotesWork::chosen(const std::optional<QList<QXQuoteRequestPtr>> &requests) {
    return requests ? *requests : allRequests();
}

void QXQuotesWork::performExecutionOfRunLoopWork(RunLoopWork &work) {
    const auto gathered = work.objectsMap();
    for (const auto &request : gathered)
        HTTPRequestWithRequst(request);
}

void QXQuotesWork::HTTPRequestWithRequst(const QXQuoteRequestPtr &request) {
    if (!request) return;
    const QList<QXQuoteRequestPtr> one{request};
    switch (request->behavior()) {
    case QXQuoteDetailBehaviorIndependent:
        fetchIndependentDetailWithRequests(one, false);
        break;
    case QXQuoteDetailBehaviorThumbnail:
        fetchThumbnailTrendWithRequests(one, false);
        break;
    default:
        fetchDetailWithRequests(one, false);
        fetchBriefWithRequests(one, false);
        fetchCorporatesWithRequests(one, false);
        break;
    }
}

// --- Passes ---

void QXQuotesWork::fetchDetailWithRequests(const std::optional<QList<QXQuoteRequestPtr>> &requests,
                                           bool isLoop) {
    QList<QXQuoteRequestPtr> detailList, contractList;
    for (const auto &request : chosen(requests)) {
        if (isLoop && request->temporary()) continue;
        switch (request->behavior()) {
        case QXQuoteDetailBehaviorCompact:
            (isLoop && !request->isNeedAddToDetail() ? contractList : detailList).append(request);
            break;
        case QXQuoteDetailBehaviorFull:
            detailList.append(request);
            break;
        case QXQuoteDetailBehaviorList:
            (isLoop ? contractList : detailList).append(request);
            break;
        default:
            break;
        }
    }
    // Futures without a contract record need it even in brief-only passes.
    QXSymbolSet missingContracts;
    if (!contractList.isEmpty()) {
        if (const auto briefSets = symbolsFromBriefRequests(contractList, isLoop))
            missingContracts = briefSets->futNoContractSymbolsSet;
    }
    const auto sets = symbolsFromRequests(detailList, isLoop);
    QStringList contracts;
    for (const QString &symbol : missingContracts.toStringList()) {
        if (!sets || !sets->futSecurities.contains(symbol)) contracts.append(symbol);
    }
    const auto detail = detailWork();
    const auto futures = futWork();
    if (sets) {
        detail->fetchGlobalStockWithSymbols(sets->stockExceptBondsSymbols(), isLoop);
        QStringList bonds = sets->bondStockSymbols() + sets->bondYieldStockSymbols();
        detail->fetchBOUNDSDetailsWithSymbols(bonds, isLoop);
        detail->fetchGlobalOptionWithSymbols(sets->usOptParamsSet.toList(), isLoop);
        detail->fetchGreyStockWithSymbols(sets->hkGreyStockSymbols(), isLoop);
        detail->fetchGlobalOptionByMarket(QStringLiteral("HK"), sets->hkOptParamsSet.toList(), isLoop);
        detail->fetchMlegOptionWithSymbols(sets->usMlegOptParamsSet.toList(), QStringLiteral("US"), isLoop);
        detail->fetchMlegOptionWithSymbols(sets->hkMlegOptParamsSet.toList(), QStringLiteral("HK"), isLoop);
        detail->fetchGlobalCCDetailsWithSymbols(sets->digiSymbols(), isLoop);
        futures->fetchFUTPriceWithSymbols(sets->futSymbols(), isLoop);
    }
    // Futures that fetch their whole package do not fetch their contract as well.
    futures->fetchFUTContractsWithSymbols(contracts, isLoop);
    if (sets) futures->fetchFUTPackageWithSecurities(sets->futSecurities, isLoop);
}

void QXQuotesWork::fetchBriefWithRequests(const std::optional<QList<QXQuoteRequestPtr>> &requests,
                                          bool isLoop) {
    QList<QXQuoteRequestPtr> taken;
    for (const auto &request : chosen(requests)) {
        if (isLoop && request->temporary()) continue;
        if (request->behavior() == QXQuoteDetailBehaviorList ||
            (request->behavior() == QXQuoteDetailBehaviorCompact && isLoop && !request->isNeedAddToDetail()))
            taken.append(request);
    }
    if (taken.isEmpty()) return;
    const auto sets = symbolsFromBriefRequests(taken, isLoop);
    if (!sets) return;
    const auto user = userCore();
    const QStringList hkWatchlist =
        user ? user->watchListSymbolsWithGroupID(QStringLiteral("-2")) : QStringList();
    QStringList symbols;
    for (const QVariant &member : sets->briefStockSymbols(permissions().isHKRealTimeQuote, hkWatchlist))
        symbols.append(member.toString());
    briefWork()->fetchBriefsWithSymbols(symbols, isLoop);
    futWork()->fetchFUTBriefsWithSymbols(sets->futSymbols(), isLoop);
}

void QXQuotesWork::fetchCorporatesWithRequests(const std::optional<QList<QXQuoteRequestPtr>> &requests,
                                               bool isLoop) {
    const auto taken = chosen(requests);
    if (!taken.isEmpty()) {
        if (const auto sets = symbolsFromRequests(taken, isLoop))
            briefWork()->fetchCorporatesWithSymbols(sets->stockSymbols(), isLoop);
    }
    // Fundamentals follow every registered full view, whatever list was passed.
    const auto full = validRequestsWithBehavior(QXQuoteDetailBehaviorFull);
    if (full.isEmpty()) return;
    if (const auto fundamentals = fundamentalSymbolsFromRequests(full, isLoop)) {
        const auto detail = detailWork();
        detail->fetchGlobalFundamentalWithSymbols(fundamentals->othersSymbols.toStringList(), isLoop);
        detail->fetchSTKFundamentalWithSymbols(fundamentals->stkSymbols.toStringList(), isLoop);
    }
}

void QXQuotesWork::fetchThumbnailTrendWithRequests(const std::optional<QList<QXQuoteRequestPtr>> &requests,
                                                   bool isLoop) {
    // Thumbnail trends are drawn by the chart widgets, which are not built yet: their requests
    // are gathered (they take part in corporate actions and push topics) and not fetched here.
    Q_UNUSED(requests);
    Q_UNUSED(isLoop);
}

void QXQuotesWork::fetchIndependentDetailWithRequests(const std::optional<QList<QXQuoteRequestPtr>> &requests,
                                                      bool isLoop) {
    QList<QXQuoteRequestPtr> taken;
    for (const auto &request : chosen(requests)) {
        if (request->behavior() != QXQuoteDetailBehaviorIndependent) continue;
        if (isLoop && request->temporary()) continue;
        taken.append(request);
    }
    if (taken.isEmpty()) return;
    if (const auto sets = symbolsFromRequests(taken, isLoop))
        detailWork()->fetchUnitShareStockDetailWithSymbols(sets->siStockSymbols(), QXMarketTypeSI, isLoop);
}

void QXQuotesWork::quotesLoopAction() {
    fetchDetailWithRequests(std::nullopt, true);
}

void QXQuotesWork::quoteBriefAction() {
    fetchBriefWithRequests(std::nullopt, true);
}

void QXQuotesWork::corporatesLoopAction() {
    fetchCorporatesWithRequests(std::nullopt, true);
}

void QXQuotesWork::thumbnailTrendLoopAction() {
    fetchThumbnailTrendWithRequests(std::nullopt, true);
}

void QXQuotesWork::independentQuotesLoopAction() {
    fetchIndependentDetailWithRequests(std::nullopt, true);
}

void QXQuotesWork::quotesLevelChanged() {
    fetchDetailWithRequests(std::nullopt, false);
    fetchBriefWithRequests(std::nullopt, false);
    fetchIndependentDetailWithRequests(std::nullopt, false);
    fetchThumbnailTrendWithRequests(std::nullopt, false);
}

void QXQuotesWork::tradingSessionStateDidChange() {
    const auto requests = allRequests();
    if (requests.isEmpty()) return;
    if (const auto sets = symbolsFromRequests(requests, false))
        detailWork()->fetchGlobalOptionWithSymbols(sets->usOptParams(), false);
    if (const auto briefs = symbolsFromBriefRequests(requests, false)) {
        QStringList symbols;
        for (const QVariant &symbol : briefs->usOptParams())
            symbols.append(symbol.toString());
        briefWork()->fetchBriefsWithSymbols(symbols, false);
    }
}

void QXQuotesWork::greyMarketStateDidChange(const qx::Notification &notification) {
    if (notification.object.typeId() != QMetaType::QVariantList) return;
    const QVariantList elements = notification.object.toList();
    const std::weak_ptr<QXQuotesWork> weak = std::static_pointer_cast<QXQuotesWork>(shared_from_this());
    qx::dispatch::runOnMainAfter(1000, [weak, elements] {
        const auto self = weak.lock();
        if (!self) return;
        for (const QVariant &element : elements) {
            if (element.metaType() != QMetaType::fromType<std::shared_ptr<QXSecurity>>()) continue;
            const auto security = element.value<std::shared_ptr<QXSecurity>>();
            if (security) self->detailWork()->fetchGreyStockWithSymbols({security->symbol()}, false);
        }
        self->resubscribeGreyMarketTopics();
    });
}

void QXQuotesWork::userUpdatePanelStatus(QXUserCore *, const QString &, qint64) {
    fetchDetailWithRequests(std::nullopt, false);
    fetchBriefWithRequests(std::nullopt, false);
    fetchCorporatesWithRequests(std::nullopt, false);
    fetchThumbnailTrendWithRequests(std::nullopt, false);
    fetchIndependentDetailWithRequests(std::nullopt, false);
}

// --- Gathering ---

template <class Result, class Rule>
std::optional<Result> QXQuotesWork::gather(const QList<QXQuoteRequestPtr> &requests, Rule rule) {
    if (requests.isEmpty()) return std::nullopt;
    Result result;
    std::lock_guard lock(m_lock);
    for (const auto &request : requests) {
        if (!request) continue;
        for (const auto &security : request->securities()) {
            if (!security || security->isQuoteUnsupported() || security->symbol().isEmpty()) continue;
            rule(result, *request, security);
        }
    }
    return result;
}

std::optional<QXRequestSymbolEnumerate>
QXQuotesWork::symbolsFromRequests(const QList<QXQuoteRequestPtr> &requests, bool isLoop) {
    return gather<QXRequestSymbolEnumerate>(requests, [&](QXRequestSymbolEnumerate &sets,
                                                          const QXQuoteDetailRequest &request,
                                                          const std::shared_ptr<QXSecurity> &pointer) {
        const QXSecurity &security = *pointer;
        const QString &symbol = security.symbol();
        const QString &secType = security.secType();
        const auto enabled = [&] { return !isLoop || requestEnableOfSecurity(security); };
        const auto marketEnabled = [&] { return !isLoop || requestEnableOfMarket(security.market()); };
        if (isOption(security)) {
            if (!enabled()) return;
            const auto params = security.stock() ? security.stock()->optionBriefRequestParam() : std::nullopt;
            if (!params) return;
            sets.optParamsSet.insert(*params);
            if (isUS(security))
                sets.usOptParamsSet.insert(*params);
            else if (isHK(security))
                sets.hkOptParamsSet.insert(*params);
        } else if (Codes::isMLEGSecType(secType)) {
            if (!enabled()) return;
            const auto params = security.stock() ? security.stock()->mlegOptRequestParam() : std::nullopt;
            if (!params) return;
            sets.mlegOptParamsSet.insert(*params);
            if (isUS(security))
                sets.usMlegOptParamsSet.insert(*params);
            else if (isHK(security))
                sets.hkMlegOptParamsSet.insert(*params);
        } else if (Codes::isFUTSecType(secType)) {
            if (!isLoop || requestEnableOfFUTSecurity(security)) sets.futSymbolsSet.insert(symbol);
            if (!security.future().contractModel()) sets.futSecurities.insert(security.identifier(), pointer);
        } else if (Codes::isForexSecType(secType)) {
            if (enabled()) sets.forexStockSymbolsSet.insert(symbol);
        } else if (Codes::isBONDSecType(secType)) {
            if (enabled()) sets.bondStockSymbolsSet.insert(symbol);
        } else if (Codes::isBONDYIELDSecType(secType)) {
            if (enabled()) sets.bondYieldStockSymbolsSet.insert(symbol);
        } else if (security.qx_secType() == QXSecTypeCC) {
            if (enabled()) sets.digiStockSymbolSet.insert(symbol);
        } else if (isUS(security)) {
            bool take = true;
            if (isLoop && symbol != QLatin1String("VIX")) {
                take = Codes::isPLATESecType(secType) ? panelOfMarket(QStringLiteral("US")).tradingStatus == 2
                                                      : requestEnableOfSecurity(security);
            }
            if (take) sets.usStockSymbolsSet.insert(symbol);
        } else if (isHK(security)) {
            if (security.isHKGreyInTradingExtended() && request.behavior() != QXQuoteDetailBehaviorThumbnail)
                sets.hkGreyStockSymbolsSet.insert(symbol);
            else if (marketEnabled())
                sets.hkStockSymbolsSet.insert(symbol);
        } else if (Codes::isUKMarketType(security.market())) {
            if (marketEnabled()) sets.ukStockSymbolsSet.insert(symbol);
        } else if (Codes::isAMarketType(security.market())) {
            if (marketEnabled()) sets.aStockSymbolsSet.insert(symbol);
        } else if (Codes::isSIMarketType(security.market())) {
            if (marketEnabled()) sets.siStockSymbolsSet.insert(symbol);
        } else if (Codes::isAUMarketType(security.market())) {
            if (marketEnabled()) sets.auStockSymbolsSet.insert(symbol);
        } else if (security.qx_market() == QXMarketTypeNZ) {
            if (marketEnabled()) sets.nzStockSymbolsSet.insert(symbol);
        }
    });
}

std::optional<QXRequestSymbolEnumerate>
QXQuotesWork::symbolsFromBriefRequests(const QList<QXQuoteRequestPtr> &requests, bool isLoop) {
    const QXUserQuotePermissions user = permissions();
    return gather<QXRequestSymbolEnumerate>(requests, [&](QXRequestSymbolEnumerate &sets,
                                                          const QXQuoteDetailRequest &,
                                                          const std::shared_ptr<QXSecurity> &pointer) {
        const QXSecurity &security = *pointer;
        const QString &symbol = security.symbol();
        const QString &secType = security.secType();
        const auto enabled = [&] { return !isLoop || requestEnableOfSecurity(security); };
        if (isOption(security)) {
            const QString unique = security.stock() ? security.stock()->uniqueSymbol() : QString();
            if (unique.isEmpty()) return;
            sets.optParamsSet.insert(unique);
            if (isUS(security))
                sets.usOptParamsSet.insert(unique);
            else if (isHK(security))
                sets.hkOptParamsSet.insert(unique);
        } else if (Codes::isMLEGSecType(secType)) {
            const QString watchlistSymbol =
                security.stock() ? security.stock()->watchlistSymbol() : QString();
            if (watchlistSymbol.isEmpty()) return;
            sets.mlegOptParamsSet.insert(watchlistSymbol);
            if (isUS(security))
                sets.usMlegOptParamsSet.insert(watchlistSymbol);
            else if (isHK(security))
                sets.hkMlegOptParamsSet.insert(watchlistSymbol);
        } else if (Codes::isFUTSecType(secType)) {
            sets.futSymbolsSet.insert(symbol);
            if (!security.future().contractModel()) sets.futNoContractSymbolsSet.insert(symbol);
        } else if (Codes::isForexSecType(secType)) {
            if (enabled()) sets.forexStockSymbolsSet.insert(symbol);
        } else if (Codes::isBONDSecType(secType)) {
            if (enabled()) sets.bondStockSymbolsSet.insert(symbol);
        } else if (Codes::isBONDYIELDSecType(secType)) {
            if (enabled()) sets.bondYieldStockSymbolsSet.insert(symbol);
        } else if (security.qx_secType() == QXSecTypeCC) {
            sets.digiStockSymbolSet.insert(symbol);
        } else if (isUS(security)) {
            sets.usStockSymbolsSet.insert(symbol);
        } else if (isHK(security)) {
            if (!isLoop || user.isHKRealTimeQuote || security.isHKGreyInTradingExtended())
                sets.hkStockSymbolsSet.insert(symbol);
        } else if (Codes::isUKMarketType(security.market())) {
            sets.ukStockSymbolsSet.insert(symbol);
        } else if (Codes::isAMarketType(security.market())) {
            if (!isLoop || user.aQuoteLevel == 1) sets.aStockSymbolsSet.insert(symbol);
        } else if (Codes::isSIMarketType(security.market())) {
            sets.siStockSymbolsSet.insert(symbol);
        } else if (Codes::isAUMarketType(security.market())) {
            if (!isLoop || user.auQuoteLevel != 0) sets.auStockSymbolsSet.insert(symbol);
        } else if (security.qx_market() == QXMarketTypeNZ) {
            sets.nzStockSymbolsSet.insert(symbol);
        }
    });
}

std::optional<QXFundamentalSymbols>
QXQuotesWork::fundamentalSymbolsFromRequests(const QList<QXQuoteRequestPtr> &requests, bool isLoop) {
    return gather<QXFundamentalSymbols>(requests, [&](QXFundamentalSymbols &sets,
                                                      const QXQuoteDetailRequest &,
                                                      const std::shared_ptr<QXSecurity> &pointer) {
        const QXSecurity &security = *pointer;
        const QString &symbol = security.symbol();
        const QString &secType = security.secType();
        if (Codes::isForexSecType(secType) || Codes::isBONDSecType(secType) ||
            Codes::isBONDYIELDSecType(secType)) {
            if (!isLoop || requestEnableOfSecurity(security)) sets.othersSymbols.insert(symbol);
        } else if (Codes::isPLATESecType(secType)) {
            if (!isLoop || panelOfSecurity(security).tradingStatus == 2) sets.othersSymbols.insert(symbol);
        } else if (isUS(security)) {
            if (!isLoop || symbol == QLatin1String("VIX") || requestEnableOfMarket(security.market()))
                sets.stkSymbols.insert(symbol);
        } else if (Codes::isSTKSecType(secType)) {
            if (!isLoop || requestEnableOfSecurity(security)) sets.stkSymbols.insert(symbol);
        }
    });
}

// --- Permissions ---

bool QXQuotesWork::requestEnableOfMarket(const QString &market) {
    const QXUserQuotePermissions user = permissions();
    if (Codes::isUSMarketType(market)) return panelOfMarket(QStringLiteral("US")).canLoop;
    if (Codes::isUKMarketType(market)) return panelOfMarket(QStringLiteral("UK")).canLoop;
    if (Codes::isHKMarketType(market))
        return user.isHKRealTimeQuote && panelOfMarket(QStringLiteral("HK")).canLoop;
    if (Codes::isAMarketType(market))
        return user.aQuoteLevel == 1 && panelOfMarket(QStringLiteral("CN")).canLoop;
    if (Codes::isSIMarketType(market)) return panelOfMarket(QStringLiteral("SI")).canLoop;
    if (Codes::isAUMarketType(market))
        return user.auQuoteLevel != 0 && panelOfMarket(QStringLiteral("AU")).canLoop;
    if (Codes::isNZMarketType(market)) return panelOfMarket(QStringLiteral("NZ")).canLoop;
    return true;
}

bool QXQuotesWork::requestEnableOfFUTSecurity(const QXSecurity &security) {
    if (!security.future().contractModel()) return true;
    return security.future().contractTradingState() < 2;
}

bool QXQuotesWork::requestEnableOfSecurity(const QXSecurity &security) {
    const QXPanelStatusModel panel = panelOfSecurity(security);
    switch (security.qx_secType()) {
    case QXSecTypeFUT:
        return requestEnableOfFUTSecurity(security);
    case QXSecTypeFOREX:
    case QXSecTypeBOND:
    case QXSecTypeBONDYIELD:
        return panel.canLoop;
    case QXSecTypeCC:
        return true;
    default:
        break;
    }
    if (security.isOptionHoursEnable()) return security.isDuringOptionHoursLoopWindow();
    const bool derivative = isOption(security) || security.qx_secType() == QXSecTypeMLEG;
    const QXUserQuotePermissions user = permissions();
    if (isHK(security)) {
        if (security.isHKGreyInTradingExtended()) return true;
        if (derivative) {
            if (security.isIndexOptionNeedAddToRequest()) return true;
            if (user.isHkOptionQuoteDelay && !panel.canLoop) return panel.isHkDuringDelay;
        } else if (!user.isHKRealTimeQuote) {
            return false;
        }
    }
    if (isUS(security)) {
        if (security.qx_secType() == QXSecTypeSTK && security.symbol() == QLatin1String("VIX")) return true;
        if (derivative && security.isIndexOptionNeedAddToRequest()) return true;
        if (panel.overnight) return security.isOvernightEnable();
    }
    if (Codes::isAMarketType(security.market()) && user.aQuoteLevel != 1) return false;
    return panel.canLoop;
}

// --- Push subscriptions ---

void QXQuotesWork::resubscribeAlltopics() {
    resubscribeWithIsDIGIAccount(false);
    resubscribeWithIsDIGIAccount(true);
    resubscribeGreyMarketTopics();
}

void QXQuotesWork::resubscribeWithIsDIGIAccount(bool isDigi) {
    std::lock_guard lock(m_lock);
    QXSymbolSet detail, simple;
    for (const auto &request : allRequests()) {
        const quint64 behavior = request->behavior();
        if (behavior == QXQuoteDetailBehaviorIndependent || behavior > QXQuoteDetailBehaviorIndependent)
            continue;
        for (const auto &security : request->securities()) {
            if (!security || Codes::isCCSecType(security->secType()) != isDigi) continue;
            const QString mqttSymbol = security->mqttSymbol();
            if (mqttSymbol.isEmpty() || !QXMQTTTopic::isValidTopicPart(mqttSymbol)) continue;
            (behavior == QXQuoteDetailBehaviorFull ? detail : simple).insert(mqttSymbol);
        }
    }
    MQTTManager &manager = QXQuotesCore::pushManager();
    const QXMQTTLanguage language = manager.getAppLanguage();
    const auto connector = isDigi ? manager.cryptoMQ() : manager.defaultMQ();
    if (!connector) return;
    const QStringList detailTopics =
        QXMQTTTopic::quoteDetailTopicsWithSymbols(detail.toStringList(), language);
    const QStringList simpleTopics =
        QXMQTTTopic::simpleQuoteTopicsWithSymbols(simple.toStringList(), language);
    std::lock_guard topicsLock(m_topicsMutex);
    auto &detailField = isDigi ? m_digiDetailArr : m_otherDetailArr;
    auto &simpleField = isDigi ? m_digiSimpleArr : m_otherSimpleArr;
    detailField = connector->differentiatedSubscribeWithOldTopics(
        detailField, detailTopics.isEmpty() ? std::nullopt : std::optional<QStringList>(detailTopics),
        QXMQTTTopicCategory::quoteDetail);
    simpleField = connector->differentiatedSubscribeWithOldTopics(
        simpleField, simpleTopics.isEmpty() ? std::nullopt : std::optional<QStringList>(simpleTopics),
        QXMQTTTopicCategory::simpleQuote);
}

void QXQuotesWork::resubscribeGreyMarketTopics() {
    std::lock_guard lock(m_lock);
    QXSymbolSet grey;
    for (const auto &request : allRequests()) {
        if (request->behavior() > QXQuoteDetailBehaviorFull) continue;
        for (const auto &security : request->securities()) {
            if (security && security->isHKGreyInTradingExtended()) grey.insert(security->mqttSymbol());
        }
    }
    MQTTManager &manager = QXQuotesCore::pushManager();
    const auto connector = manager.defaultMQ();
    if (!connector) return;
    const QStringList topics =
        QXMQTTTopic::greyQuoteDetailTopicsWithSymbols(grey.toStringList(), manager.getAppLanguage());
    std::lock_guard topicsLock(m_topicsMutex);
    m_greyDetailArr = connector->differentiatedSubscribeWithOldTopics(
        m_greyDetailArr, topics.isEmpty() ? std::nullopt : std::optional<QStringList>(topics),
        QXMQTTTopicCategory::greyQuoteDetail);
}

std::optional<QStringList> QXQuotesWork::otherDetailArr() const {
    return quotesWorkLockedRead(m_topicsMutex, m_otherDetailArr);
}
std::optional<QStringList> QXQuotesWork::otherSimpleArr() const {
    return quotesWorkLockedRead(m_topicsMutex, m_otherSimpleArr);
}
std::optional<QStringList> QXQuotesWork::digiDetailArr() const {
    return quotesWorkLockedRead(m_topicsMutex, m_digiDetailArr);
}
std::optional<QStringList> QXQuotesWork::digiSimpleArr() const {
    return quotesWorkLockedRead(m_topicsMutex, m_digiSimpleArr);
}
std::optional<QStringList> QXQuotesWork::greyDetailArr() const {
    return quotesWorkLockedRead(m_topicsMutex, m_greyDetailArr);
}
