#include "data/loop/QXQuoteFetchers.h"

#include "core/models/QXBaseStock.h"
#include "core/models/QXBondStockModel.h"
#include "core/models/QXFUTExchanges.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXStockBriefModel.h"
#include "core/models/QXStockModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityRecords.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/JSONObjectMappable.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXGroupEnumerator.h"
#include "data/loop/QXQuotesCore.h"
#include "net/services/QXContractEngine.h"
#include "net/services/QXCryptoEngine.h"
#include "net/services/QXFutQuotesEngine.h"
#include "net/services/QXGreyStockEngine.h"
#include "net/services/QXOptionEngine.h"
#include "net/services/QXStockEngine.h"

namespace {

class QXQuoteEngineFetchService final : public QXQuoteFetchService {
public:
    void fetchGlobalStockDetail(const QStringList &symbols, bool lite, Completion completion) override {
        QXStockEngine::fetchGlobalStockDetailWithSymbolsWithLite(symbols, lite)
            ->execute(std::move(completion));
    }
    void fetchGlobalFundamental(const QStringList &symbols, bool lite, bool hkDelay,
                                Completion completion) override {
        QXStockEngine::fetchGlobalStockFundamentalWithSymbolsWithLiteHkDelay(symbols, lite, hkDelay)
            ->execute(std::move(completion));
    }
    void fetchStockBriefs(const QStringList &symbols, bool lite, Completion completion) override {
        QXStockEngine::fetchStockBriefAllWithSymbols(symbols, lite)->execute(std::move(completion));
    }
    void fetchCorporateActions(const QStringList &symbols, Completion completion) override {
        qx::ValueList codes;
        for (const QString &symbol : symbols)
            codes.append(symbol);
        QXStockEngine::fetchCorporateActionsWithCodes(codes)->execute(std::move(completion));
    }
    void fetchUnitShareDetail(const QStringList &symbols, QXMarketType market,
                              Completion completion) override {
        QXStockEngine::fetchUnitShareStockDetailWithSymbols(symbols, market)->execute(std::move(completion));
    }
    void fetchCryptoDetails(const QStringList &symbols, Completion completion) override {
        QXCryptoEngine::getCryptoDetailsWithSymbols(symbols)->execute(std::move(completion));
    }
    void fetchGreyMarketDetail(const QString &symbol, Completion completion) override {
        QXGreyStockEngine::fetchGreyMarketDetailWithSymbol(symbol)->execute(std::move(completion));
    }
    void fetchFuturesPrices(const QStringList &contractCodes, Completion completion) override {
        QXFutQuotesEngine::fetchMarketPriceWithContractCodes(contractCodes)->execute(std::move(completion));
    }
    void fetchFuturesBriefs(const QStringList &contractCodes, Completion completion) override {
        QXFutQuotesEngine::fetchMarketBriefPriceWithContractCodes(contractCodes)
            ->execute(std::move(completion));
    }
    void fetchFuturesContracts(const QStringList &contractCodes, Completion completion) override {
        QXContractEngine::fetchContractsInfoWithContractCodes(contractCodes)->execute(std::move(completion));
    }
    void fetchFuturesTradingTimes(const QStringList &contractCodes, Completion completion) override {
        QXContractEngine::fetchContractTradingTimesWithContractCodes(contractCodes)
            ->execute(std::move(completion));
    }
    void fetchFuturesMarketStatuses(const QStringList &contractCodes, Completion completion) override {
        QXContractEngine::fetchContractsNextMarketStatusWithContractCodes(contractCodes)
            ->execute(std::move(completion));
    }
    void fetchFuturesRefers(const QStringList &mainContractCodes, Completion completion) override {
        QXContractEngine::fetchMainContractReferWithContractCodes(mainContractCodes)
            ->execute(std::move(completion));
    }
    void fetchOptionDetails(const QVariantList &items, const std::optional<QString> &market,
                            const std::optional<QString> &hashKey, Completion completion) override {
        (market ? QXOptionEngine::fetchGlobalOptionDetailByMarketOptItemsHashKey(*market, items, hashKey)
                : QXOptionEngine::fetchGlobalOptionDetailsWithOPTItemsHashKey(items, hashKey))
            ->execute(std::move(completion));
    }
    void fetchMlegOptionDetails(const QVariantList &items, const QString &market,
                                Completion completion) override {
        QXOptionEngine::fetchMlegOptionDetailsWithMarket(items, market)->execute(std::move(completion));
    }
};

std::mutex g_serviceMutex;
std::shared_ptr<QXQuoteFetchService> g_service;

QVariantList listOf(const qx::Value &answer) {
    return answer.typeId() == QMetaType::QVariantList ? answer.toList() : QVariantList();
}

// A completion that applies the answer through `apply` while the work lives.
template <class W>
QXQuoteFetchService::Completion applying(W *work, void (W::*apply)(const qx::Value &,
                                                                   const std::optional<qx::Error> &)) {
    const std::weak_ptr<W> weak = std::static_pointer_cast<W>(work->shared_from_this());
    return [weak, apply](const qx::Value &answer, const std::optional<qx::Error> &error) {
        if (const auto self = weak.lock()) (self.get()->*apply)(answer, error);
    };
}

} // namespace

qx::Error QXQuoteFetchService::unsupportedError() {
    return qx::Error{
        QStringLiteral("QXQuoteFetchService"), -1, QStringLiteral("not served by this quote service"), {}};
}

void QXQuoteFetchService::fetchOptionDetails(const QVariantList &, const std::optional<QString> &,
                                             const std::optional<QString> &, Completion completion) {
    if (completion) completion({}, unsupportedError());
}

void QXQuoteFetchService::fetchMlegOptionDetails(const QVariantList &, const QString &,
                                                 Completion completion) {
    if (completion) completion({}, unsupportedError());
}

void QXQuoteFetchService::fetchCryptoDetails(const QStringList &, Completion completion) {
    if (completion) completion({}, unsupportedError());
}

void QXQuoteFetchService::fetchGreyMarketDetail(const QString &, Completion completion) {
    if (completion) completion({}, unsupportedError());
}

void QXQuoteFetchService::fetchFuturesPrices(const QStringList &, Completion completion) {
    if (completion) completion({}, unsupportedError());
}

void QXQuoteFetchService::fetchFuturesBriefs(const QStringList &, Completion completion) {
    if (completion) completion({}, unsupportedError());
}

void QXQuoteFetchService::fetchFuturesContracts(const QStringList &, Completion completion) {
    if (completion) completion({}, unsupportedError());
}

void QXQuoteFetchService::fetchFuturesTradingTimes(const QStringList &, Completion completion) {
    if (completion) completion({}, unsupportedError());
}

void QXQuoteFetchService::fetchFuturesMarketStatuses(const QStringList &, Completion completion) {
    if (completion) completion({}, unsupportedError());
}

void QXQuoteFetchService::fetchFuturesRefers(const QStringList &, Completion completion) {
    if (completion) completion({}, unsupportedError());
}

QXQuoteFetchService &QXQuoteFetchService::shared() {
    std::lock_guard lock(g_serviceMutex);
    if (!g_service) g_service = std::make_shared<QXQuoteEngineFetchService>();
    return *g_service;
}

std::shared_ptr<QXQuoteFetchService> QXQuoteFetchService::makeEngineService() {
    return std::make_shared<QXQuoteEngineFetchService>();
}

void QXQuoteFetchService::setShared(std::shared_ptr<QXQuoteFetchService> service) {
    std::lock_guard lock(g_serviceMutex);
    g_service = std::move(service);
}

std::shared_ptr<QXStockModel> QXQuoteModelOfRecord(const QXSecurity &security, const QVariantMap &keyValues) {
    // The record's own quote class (as the record makes it), mapped from the dictionary.
    switch (security.qx_secType()) {
    case QXSecTypeOPT:
    case QXSecTypeFOPT:
        return JSONObject::modelFromJSON<QXUSOptionModel>(keyValues);
    case QXSecTypeMLEG:
        return JSONObject::modelFromJSON<QXMLegOptionModel>(keyValues);
    case QXSecTypeCC:
        return JSONObject::modelFromJSON<QXCCStockModel>(keyValues);
    case QXSecTypeFOREX:
        return JSONObject::modelFromJSON<QXForexStockModel>(keyValues);
    case QXSecTypeBOND:
        return JSONObject::modelFromJSON<QXBondStockModel>(keyValues);
    case QXSecTypeBONDYIELD:
        return JSONObject::modelFromJSON<QXBondYieldStockModel>(keyValues);
    default:
        break;
    }
    switch (security.qx_market()) {
    case QXMarketTypeUS:
        return JSONObject::modelFromJSON<QXUSStockModel>(keyValues);
    case QXMarketTypeSH:
    case QXMarketTypeSZ:
    case QXMarketTypeCN:
        return JSONObject::modelFromJSON<QXAStockModel>(keyValues);
    case QXMarketTypeHK:
        return JSONObject::modelFromJSON<QXHKStockModel>(keyValues);
    case QXMarketTypeUK:
        return JSONObject::modelFromJSON<QXUKStockModel>(keyValues);
    case QXMarketTypeSI:
        return JSONObject::modelFromJSON<QXSIStockModel>(keyValues);
    case QXMarketTypeAU:
        return JSONObject::modelFromJSON<QXAUStockModel>(keyValues);
    case QXMarketTypeNZ:
        return JSONObject::modelFromJSON<QXNZStockModel>(keyValues);
    default:
        return nullptr;
    }
}

// --- Shared ---

std::shared_ptr<QXQuotesCore> QXQuoteFetchWork::quotesCore() const {
    return std::dynamic_pointer_cast<QXQuotesCore>(core());
}

void QXQuoteFetchWork::forEachGroup(const QStringList &symbols,
                                    const std::function<void(const QStringList &)> &send) {
    if (symbols.isEmpty()) return;
    QXQuotesBatchEnumerater<QString> batches(symbols);
    while (const auto group = batches.nextGroup()) {
        if (!group->isEmpty()) send(*group);
    }
}

void QXQuoteFetchWork::forEachRecord(
    const qx::Value &answer, const std::optional<qx::Error> &error,
    const std::function<void(QXSecurity &, const QVariantMap &, double)> &apply) {
    const auto quotes = quotesCore();
    if (error || !quotes) return;
    const double now = serverTime();
    for (const QVariant &entry : listOf(answer)) {
        const QVariantMap keyValues = entry.toMap();
        if (const auto security =
                quotes->securityWithIdentifier(keyValues.value(QStringLiteral("symbol")).toString()))
            apply(*security, keyValues, now);
    }
}

double QXQuoteFetchWork::serverTime() {
    return QXServerTimestampHook()();
}

// --- Details ---

void QXQuoteDetailWork::fetchGlobalStockWithSymbols(const QStringList &symbols, bool isLoop) {
    forEachGroup(symbols, [&](const QStringList &group) {
        QStringList distinct = group;
        distinct.removeDuplicates();
        QXQuoteFetchService::shared().fetchGlobalStockDetail(
            distinct, isLoop, applying(this, &QXQuoteDetailWork::applyDetails));
    });
}

void QXQuoteDetailWork::fetchBOUNDSDetailsWithSymbols(const QStringList &symbols, bool) {
    // Bonds come from the global detail service too; it answers bond details in full.
    forEachGroup(symbols, [&](const QStringList &group) {
        QXQuoteFetchService::shared().fetchGlobalStockDetail(
            group, false, applying(this, &QXQuoteDetailWork::applyDetails));
    });
}

void QXQuoteDetailWork::applyDetails(const qx::Value &answer, const std::optional<qx::Error> &error) {
    forEachRecord(answer, error, [&](QXSecurity &security, const QVariantMap &keyValues, double now) {
        const auto model = QXQuoteModelOfRecord(security, keyValues);
        if (!model) return;
        security.setStockModel(model);
        security.updateTimeStamp(now);
    });
}

void QXQuoteDetailWork::fetchGlobalFundamentalWithSymbols(const QStringList &symbols, bool isLoop) {
    forEachGroup(symbols, [&](const QStringList &group) {
        QXQuoteFetchService::shared().fetchGlobalFundamental(
            group, isLoop, false, applying(this, &QXQuoteDetailWork::cacheFundamentals));
    });
}

void QXQuoteDetailWork::fetchSTKFundamentalWithSymbols(const QStringList &symbols, bool isLoop) {
    // Stock fundamentals of users without Hong Kong real-time quotes are the delayed ones.
    forEachGroup(symbols, [&](const QStringList &group) {
        bool hkDelay = false;
        if (const auto quotes = quotesCore()) {
            if (const auto application = quotes->application(); application && application->userCore())
                hkDelay = !application->userCore()->userInfo()->isHKRealTimeQuote();
        }
        QXQuoteFetchService::shared().fetchGlobalFundamental(
            group, isLoop, hkDelay, applying(this, &QXQuoteDetailWork::cacheFundamentals));
    });
}

void QXQuoteDetailWork::cacheFundamentals(const qx::Value &answer, const std::optional<qx::Error> &error) {
    forEachRecord(answer, error, [&](QXSecurity &security, const QVariantMap &keyValues, double now) {
        security.updateFundamental(JSONObject::modelFromJSON<QXStockFundamentalModel>(keyValues));
        security.updateTimeStamp(now);
    });
}

void QXQuoteDetailWork::fetchUnitShareStockDetailWithSymbols(const QStringList &symbols, QXMarketType market,
                                                             bool) {
    forEachGroup(symbols, [&](const QStringList &group) {
        QXQuoteFetchService::shared().fetchUnitShareDetail(
            group, market, applying(this, &QXQuoteDetailWork::applyUnitShareDetails));
    });
}

void QXQuoteDetailWork::applyUnitShareDetails(const qx::Value &answer,
                                              const std::optional<qx::Error> &error) {
    forEachRecord(answer, error, [&](QXSecurity &security, const QVariantMap &keyValues, double now) {
        // The unit-share quote goes beside the board-lot quote, never over it.
        const auto independent = security.independentSecurity();
        if (!independent) return;
        if (const auto model = QXQuoteModelOfRecord(*independent, keyValues))
            independent->setStockModel(model);
        security.updateIndependentTimeStamp(now);
    });
}

void QXQuoteDetailWork::fetchGlobalCCDetailsWithSymbols(const QStringList &symbols, bool) {
    forEachGroup(symbols, [&](const QStringList &group) {
        QXQuoteFetchService::shared().fetchCryptoDetails(group,
                                                         applying(this, &QXQuoteDetailWork::applyDetails));
    });
}

void QXQuoteDetailWork::fetchGreyStockWithSymbols(const QStringList &symbols, bool) {
    for (const QString &symbol : symbols) {
        if (symbol.isEmpty()) continue;
        QXQuoteFetchService::shared().fetchGreyMarketDetail(
            symbol, applying(this, &QXQuoteDetailWork::applyGreyDetail));
    }
}

void QXQuoteDetailWork::applyGreyDetail(const qx::Value &answer, const std::optional<qx::Error> &error) {
    const auto quotes = quotesCore();
    if (error || !quotes || answer.typeId() != QMetaType::QVariantMap) return;
    const QVariantMap keyValues = answer.toMap();
    const auto security =
        quotes->securityWithIdentifier(keyValues.value(QStringLiteral("symbol")).toString());
    if (!security) return;
    const auto hk = security->hkStockModel();
    const auto detail = JSONObject::modelFromJSON<QXHKGreyMarketDetailModel>(keyValues);
    if (!hk || !detail) return;
    hk->setGreyFullDetail(detail);
    security->updateTimeStamp(serverTime());
}

// --- Options ---

std::optional<QString> QXQuoteDetailWork::hashKey() const {
    std::lock_guard lock(m_hashKeyMutex);
    return m_hashKey;
}

void QXQuoteDetailWork::fetchGlobalOptionWithSymbols(const QVariantList &optItems, bool isLoop) {
    if (optItems.isEmpty()) return;
    const std::weak_ptr<QXQuoteDetailWork> weak =
        std::static_pointer_cast<QXQuoteDetailWork>(shared_from_this());
    QXQuotesBatchEnumerater<QVariant> batches(optItems);
    while (const auto group = batches.nextGroup()) {
        if (group->isEmpty()) continue;
        QXQuoteFetchService::shared().fetchOptionDetails(
            *group, std::nullopt, isLoop ? hashKey() : std::nullopt,
            [weak](const qx::Value &answer, const std::optional<qx::Error> &error) {
                if (const auto self = weak.lock()) self->applyOptionDetails(std::nullopt, answer, error);
            });
    }
}

void QXQuoteDetailWork::fetchGlobalOptionByMarket(const QString &market, const QVariantList &optItems,
                                                  bool isLoop) {
    if (optItems.isEmpty()) return;
    const std::weak_ptr<QXQuoteDetailWork> weak =
        std::static_pointer_cast<QXQuoteDetailWork>(shared_from_this());
    QXQuoteFetchService::shared().fetchOptionDetails(
        optItems, market, isLoop ? hashKey() : std::nullopt,
        [weak, market](const qx::Value &answer, const std::optional<qx::Error> &error) {
            if (const auto self = weak.lock()) self->applyOptionDetails(market, answer, error);
        });
}

void QXQuoteDetailWork::fetchMlegOptionWithSymbols(const QVariantList &mlegItems, const QString &market,
                                                   bool) {
    if (mlegItems.isEmpty()) return;
    QXQuotesBatchEnumerater<QVariant> batches(mlegItems);
    batches.setMaxCountEachGroup(kMlegGroupSize);
    while (const auto group = batches.nextGroup()) {
        if (group->isEmpty()) continue;
        QXQuoteFetchService::shared().fetchMlegOptionDetails(
            *group, market, applying(this, &QXQuoteDetailWork::applyMlegDetails));
    }
}

void QXQuoteDetailWork::applyOptionDetails(const std::optional<QString> &market, const qx::Value &answer,
                                           const std::optional<qx::Error> &error) {
    if (error || answer.typeId() != QMetaType::QVariantMap) return;
    const QVariantMap keyValues = answer.toMap();
    {
        std::lock_guard lock(m_hashKeyMutex);
        m_hashKey = keyValues.value(QStringLiteral("h")).toString();
    }
    const auto quotes = quotesCore();
    if (!quotes) return;
    const double now = serverTime();
    for (const QVariant &entry : listOf(keyValues.value(QStringLiteral("items")))) {
        if (entry.typeId() != QMetaType::QVariantMap) continue;
        QVariantMap item = entry.toMap();
        if (market && item.value(QStringLiteral("market")).toString().isEmpty())
            item.insert(QStringLiteral("market"), *market);
        const auto model = JSONObject::modelFromJSON<QXUSOptionModel>(item);
        if (!model || model->symbol().isEmpty()) continue;
        const auto security = quotes->securityWithStock(model);
        if (!security) continue;
        security->setStockModel(model);
        security->updateTimeStamp(now);
    }
}

void QXQuoteDetailWork::applyMlegDetails(const qx::Value &answer, const std::optional<qx::Error> &error) {
    const auto quotes = quotesCore();
    if (error || !quotes || answer.typeId() != QMetaType::QVariantMap) return;
    const QVariantMap keyValues = answer.toMap();
    const double stamp = keyValues.value(QStringLiteral("serverTime")).toDouble();
    const QVariant data = keyValues.value(QStringLiteral("data"));
    const QVariantList items = data.typeId() == QMetaType::QVariantMap
                                   ? listOf(data.toMap().value(QStringLiteral("items")))
                                   : QVariantList();
    for (const QVariant &entry : items) {
        if (entry.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap item = entry.toMap();
        const QString reqId = item.value(QStringLiteral("reqId")).toString();
        if (reqId.isEmpty()) continue;
        const auto security = quotes->securityWithIdentifier(reqId);
        if (!security) continue;
        const auto model = JSONObject::modelFromJSON<QXMLegOptionModel>(item);
        if (!model) continue;
        model->setSymbol(security->symbol());
        model->setMarket(security->market());
        model->setSecType(security->secType());
        // The front futures quote of the combination is carried over until a new one comes.
        if (const auto old = std::dynamic_pointer_cast<QXMLegOptionModel>(security->stockModel());
            old && !model->frontFutUnderlyingQuote())
            model->setFrontFutUnderlyingQuote(old->frontFutUnderlyingQuote());
        security->setStockModel(model);
        const QString nameCN = item.value(QStringLiteral("nameCN")).toString();
        const QString name = item.value(QStringLiteral("name")).toString();
        if (security->nameCN().isEmpty() && !nameCN.isEmpty()) security->updateNameCN(nameCN);
        if (security->name().isEmpty() && !name.isEmpty()) security->updateName(name);
        security->updateTimeStamp(stamp);
    }
}

// --- Futures ---

void QXQuotesFUTWork::fetchFUTPriceWithSymbols(const QStringList &contractCodes, bool) {
    if (contractCodes.isEmpty()) return;
    QXQuoteFetchService::shared().fetchFuturesPrices(contractCodes,
                                                     applying(this, &QXQuotesFUTWork::applyPrices));
}

void QXQuotesFUTWork::fetchFUTContractsWithSymbols(const QStringList &contractCodes, bool) {
    if (contractCodes.isEmpty()) return;
    QXQuoteFetchService::shared().fetchFuturesContracts(contractCodes,
                                                        applying(this, &QXQuotesFUTWork::applyContracts));
}

void QXQuotesFUTWork::fetchFUTBriefsWithSymbols(const QStringList &contractCodes, bool) {
    if (contractCodes.isEmpty()) return;
    QXQuoteFetchService::shared().fetchFuturesBriefs(contractCodes,
                                                     applying(this, &QXQuotesFUTWork::applyBriefs));
}

void QXQuotesFUTWork::applyBriefs(const qx::Value &answer, const std::optional<qx::Error> &error) {
    const auto quotes = quotesCore();
    if (error || !quotes || answer.typeId() != QMetaType::QVariantMap) return;
    for (const QVariant &entry : listOf(answer.toMap().value(QStringLiteral("items")))) {
        const QVariantMap keyValues = entry.toMap();
        const QString code = keyValues.value(QStringLiteral("contractCode")).toString();
        if (code.isEmpty()) continue;
        const auto security = quotes->securityWithStock(QXStockModel::futStockWithSymbol(code));
        const auto item = JSONObject::modelFromJSON<QXMarketFullPriceItemModel>(keyValues);
        if (!security || !item) continue;
        security->setDelay(keyValues.value(QStringLiteral("delay")).toDouble());
        security->setPriceItem(item);
    }
}

void QXQuotesFUTWork::applyPrices(const qx::Value &answer, const std::optional<qx::Error> &error) {
    const auto quotes = quotesCore();
    if (error || !quotes || answer.typeId() != QMetaType::QVariantMap) return;
    const QVariantMap payload = answer.toMap();
    const QVariantList items = listOf(payload.value(QStringLiteral("items")));
    if (items.isEmpty()) return;
    bool ok = false;
    const double serverTime = payload.value(QStringLiteral("serverTime")).toDouble(&ok);
    for (const QVariant &entry : items) {
        const QVariantMap keyValues = entry.toMap();
        const auto security =
            quotes->securityWithIdentifier(keyValues.value(QStringLiteral("contractCode")).toString());
        if (!security) continue;
        const auto item = JSONObject::modelFromJSON<QXMarketFullPriceItemModel>(keyValues);
        if (!item) continue;
        security->setPriceItem(item);
        security->updateTimeStamp(ok ? serverTime : 0);
    }
}

void QXQuotesFUTWork::applyContracts(const qx::Value &answer, const std::optional<qx::Error> &error) {
    const auto quotes = quotesCore();
    if (error || !quotes) return;
    const double now = serverTime();
    for (const QVariant &entry : listOf(answer)) {
        const QVariantMap keyValues = entry.toMap();
        const auto security =
            quotes->securityWithIdentifier(keyValues.value(QStringLiteral("contractCode")).toString());
        if (!security) continue;
        const auto contract = JSONObject::modelFromJSON<QXFuturesContractModel>(keyValues);
        if (!contract) continue;
        security->future().setContractModel(contract);
        security->updateTimeStamp(now);
    }
}

namespace {

// One futures package fetch: the answers gathered until all three have come.
struct QXFUTPackageFetch {
    QHash<QString, std::shared_ptr<QXSecurity>> securities;
    std::weak_ptr<QXQuotesCore> quotes;
    QStringList exchangeIds;
    int pending = 3;
    bool failed = false;
    QVariantList tradingTimes, statuses, refers;
};

// Entries of a list answer by "contractCode", mapped to M.
template <class M> QHash<QString, std::shared_ptr<M>> futPackageByCode(const QVariantList &entries) {
    QHash<QString, std::shared_ptr<M>> byCode;
    for (const QVariant &entry : entries) {
        const QVariantMap keyValues = entry.toMap();
        const QString code = keyValues.value(QStringLiteral("contractCode")).toString();
        if (code.isEmpty()) continue;
        if (auto model = JSONObject::modelFromJSON<M>(keyValues)) byCode.insert(code, std::move(model));
    }
    return byCode;
}

void futPackageApply(const QXFUTPackageFetch &fetch) {
    const auto exchanges = QXFUTExchanges::shared()->exchangesWithIDs(fetch.exchangeIds);
    const auto times = futPackageByCode<QXFuturesContractTradingTimeModel>(fetch.tradingTimes);
    const auto statuses = futPackageByCode<QXFuturesContractMarketStatusModel>(fetch.statuses);
    const auto refers = futPackageByCode<QXFuturesReferContract>(fetch.refers);
    const double now = QXServerTimestampHook()();
    const auto quotes = fetch.quotes.lock();
    for (const auto &security : fetch.securities) {
        if (!security) continue;
        QXFUTPackage &future = security->future();
        const auto contract = future.contractModel();
        future.setExchangeModel(contract ? exchanges.value(contract->exchangeId()) : nullptr);
        future.setContractTradingTime(times.value(security->symbol()));
        future.setMarketStatusModel(statuses.value(security->symbol()));
        if (const auto refer = refers.value(security->symbol())) {
            future.setReferContract(refer->contract);
            future.setReferStart(refer->start);
            future.setReferEnd(refer->end);
            if (refer->contract && !refer->contract->contractCode().isEmpty() && quotes) {
                // The contract referred to gets its own record, sharing the main one's times.
                if (const auto referred = quotes->securityWithStock(
                        QXStockModel::futStockWithSymbol(refer->contract->contractCode()))) {
                    QXFUTPackage &other = referred->future();
                    other.setContractTradingTime(future.contractTradingTime());
                    other.setExchangeModel(future.exchangeModel());
                    other.setMarketStatusModel(future.marketStatusModel());
                    other.setContractModel(refer->contract);
                }
            }
        }
        security->updateTimeStamp(now);
    }
}

QXQuoteFetchService::Completion futPackagePart(const std::shared_ptr<QXFUTPackageFetch> &fetch,
                                               QVariantList QXFUTPackageFetch::*field) {
    return [fetch, field](const qx::Value &answer, const std::optional<qx::Error> &error) {
        if (error) fetch->failed = true;
        (fetch.get()->*field) = listOf(answer);
        if (--fetch->pending == 0 && !fetch->failed) futPackageApply(*fetch);
    };
}

} // namespace

void QXQuotesFUTWork::fetchFUTPackageWithSecurities(
    const QHash<QString, std::shared_ptr<QXSecurity>> &securities, bool) {
    if (securities.isEmpty()) return;
    auto fetch = std::make_shared<QXFUTPackageFetch>();
    fetch->securities = securities;
    fetch->quotes = quotesCore();
    const QStringList codes = securities.keys();
    QXQuoteFetchService::shared().fetchFuturesContracts(
        codes, [fetch, codes](const qx::Value &answer, const std::optional<qx::Error> &error) {
            const QVariantList contracts = listOf(answer);
            if (error || contracts.isEmpty()) return;
            QStringList mains;
            for (const QVariant &entry : contracts) {
                const auto contract = JSONObject::modelFromJSON<QXFuturesContractModel>(entry.toMap());
                if (!contract) continue;
                const auto security = fetch->securities.value(contract->contractCode());
                if (!security) continue;
                security->future().setContractModel(contract);
                if (!contract->exchangeId().isEmpty() && !fetch->exchangeIds.contains(contract->exchangeId()))
                    fetch->exchangeIds.append(contract->exchangeId());
                if (contract->isMain()) mains.append(contract->contractCode());
            }
            auto &service = QXQuoteFetchService::shared();
            service.fetchFuturesTradingTimes(codes, futPackagePart(fetch, &QXFUTPackageFetch::tradingTimes));
            service.fetchFuturesMarketStatuses(codes, futPackagePart(fetch, &QXFUTPackageFetch::statuses));
            // Without main contracts there is nothing to refer to: that part is answered at once.
            if (mains.isEmpty())
                futPackagePart(fetch, &QXFUTPackageFetch::refers)(QVariantList(), std::nullopt);
            else
                service.fetchFuturesRefers(mains, futPackagePart(fetch, &QXFUTPackageFetch::refers));
        });
}

// --- Briefs and corporate actions ---

void QXQuotesBriefWork::fetchBriefsWithSymbols(const QStringList &symbols, bool isLoop) {
    forEachGroup(symbols, [&](const QStringList &group) {
        QXQuoteFetchService::shared().fetchStockBriefs(group, isLoop,
                                                       applying(this, &QXQuotesBriefWork::applyBriefs));
    });
}

void QXQuotesBriefWork::applyBriefs(const qx::Value &answer, const std::optional<qx::Error> &error) {
    const auto quotes = quotesCore();
    if (error || !quotes) return;
    for (const QVariant &entry : listOf(answer)) {
        const auto brief = JSONObject::modelFromJSON<QXStockBriefModel>(entry.toMap());
        if (!brief) continue;
        const auto security = quotes->securityWithStock(brief);
        if (!security) continue;
        security->setDelay(brief->delay());
        brief->manualCompile();
        security->updateStockBrief(*brief);
    }
}

void QXQuotesBriefWork::fetchCorporatesWithSymbols(const QStringList &symbols, bool) {
    forEachGroup(symbols, [&](const QStringList &group) {
        QXQuoteFetchService::shared().fetchCorporateActions(
            group, [weak = std::weak_ptr<QXQuotesBriefWork>(
                        std::static_pointer_cast<QXQuotesBriefWork>(shared_from_this())),
                    group](const qx::Value &answer, const std::optional<qx::Error> &error) {
                if (const auto self = weak.lock()) self->applyCorporates(group, answer, error);
            });
    });
}

void QXQuotesBriefWork::applyCorporates(const QStringList &group, const qx::Value &answer,
                                        const std::optional<qx::Error> &error) {
    const auto quotes = quotesCore();
    if (error || !quotes) return;
    QHash<QString, QVariantList> bySymbol;
    for (const QVariant &entryValue : listOf(answer)) {
        const QVariantMap entry = entryValue.toMap();
        if (entry.contains(QStringLiteral("corporates"))) {
            // Calendar form: a date with the actions of several symbols.
            for (const QVariant &actionValue : entry.value(QStringLiteral("corporates")).toList()) {
                QVariantMap action = actionValue.toMap();
                action.insert(QStringLiteral("displayDate"), entry.value(QStringLiteral("date")));
                bySymbol[action.value(QStringLiteral("symbol")).toString()].append(action);
            }
        } else {
            // Per-symbol form.
            bySymbol[entry.value(QStringLiteral("symbol")).toString()] +=
                entry.value(QStringLiteral("actions")).toList();
        }
    }
    const double now = serverTime();
    for (const QString &symbol : group) {
        const auto security = quotes->securityWithIdentifier(symbol);
        if (!security) continue;
        {
            std::lock_guard lock(m_mutex);
            m_corporates.insert(symbol, bySymbol.value(symbol));
        }
        security->updateTimeStamp(now);
    }
}

QVariantList QXQuotesBriefWork::corporatesOfSymbol(const QString &symbol) const {
    std::lock_guard lock(m_mutex);
    return m_corporates.value(symbol);
}
