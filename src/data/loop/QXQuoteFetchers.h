// The fetchers of the quote work: they ask the quote service for lists of symbols, cut into
// groups of at most 500 per request, and write each answer into the shared security records of
// the quotes core, whose monitors are then told. Answers are applied to the records that exist
// when they arrive; a failed request changes nothing and the next loop pass asks again.
//
// The service calls go through QXQuoteFetchService (the quote engine by default; tests install
// fakes). Completions arrive on the main thread, so records are written there.
#pragma once

#include "core/utilities/QXMarketType.h"
#include "data/loop/QXBaseCore.h"
#include "platform/error.h"
#include "platform/value.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QXQuotesCore;
class QXSecurity;

class QXQuoteFetchService {
public:
    using Completion = std::function<void(const qx::Value &answer, const std::optional<qx::Error> &error)>;
    virtual ~QXQuoteFetchService() = default;

    // "/stock_info/detail/global": a list of detail dictionaries.
    virtual void fetchGlobalStockDetail(const QStringList &symbols, bool lite, Completion completion) = 0;
    // "/stock_info/fundamental/all": a list of fundamental dictionaries.
    virtual void fetchGlobalFundamental(const QStringList &symbols, bool lite, bool hkDelay,
                                        Completion completion) = 0;
    // "/stock_info/brief/all": a list of brief dictionaries.
    virtual void fetchStockBriefs(const QStringList &symbols, bool lite, Completion completion) = 0;
    // "/fundamental/corporate_actions/calendar".
    virtual void fetchCorporateActions(const QStringList &symbols, Completion completion) = 0;
    // Singapore unit-share details.
    virtual void fetchUnitShareDetail(const QStringList &symbols, QXMarketType market,
                                      Completion completion) = 0;

    // The calls below answer the unsupported error unless a service overrides them, so a fake
    // needs only what it serves.
    // "/api/crypto/detail": a list of crypto detail dictionaries.
    virtual void fetchCryptoDetails(const QStringList &symbols, Completion completion);
    // The grey-market detail dictionary of one Hong Kong symbol (null when it has none).
    virtual void fetchGreyMarketDetail(const QString &symbol, Completion completion);
    // "/fut/marketprice": {"serverTime", "items"} of the contracts' prices.
    virtual void fetchFuturesPrices(const QStringList &contractCodes, Completion completion);
    // "/fut/marketpricebrief": {"items"} of the contracts' brief prices.
    virtual void fetchFuturesBriefs(const QStringList &contractCodes, Completion completion);
    // "/fut/contract/codes": a list of contract dictionaries.
    virtual void fetchFuturesContracts(const QStringList &contractCodes, Completion completion);
    // "/fut/contract/tradingtime/multi", "/fut/market_status/next/multi" and
    // "/fut/contract/refer/multi": each a list of dictionaries keyed by "contractCode".
    virtual void fetchFuturesTradingTimes(const QStringList &contractCodes, Completion completion);
    virtual void fetchFuturesMarketStatuses(const QStringList &contractCodes, Completion completion);
    virtual void fetchFuturesRefers(const QStringList &mainContractCodes, Completion completion);
    // "/option/details" (no market or "US") or "/hkoption/details" ("HK"): {"h", "serverTime",
    // "items"} of the option request parameters; the hash key is sent as the empty text when
    // there is none.
    virtual void fetchOptionDetails(const QVariantList &items, const std::optional<QString> &market,
                                    const std::optional<QString> &hashKey, Completion completion);
    // "/option/complex/detail" ("US") or "/hkoption/complex/detail": {"serverTime", "data":
    // {"items"}} of the combinations' request parameters.
    virtual void fetchMlegOptionDetails(const QVariantList &items, const QString &market,
                                        Completion completion);
    static qx::Error unsupportedError();

    // The quote engine unless a test installed another (nullptr restores it).
    static QXQuoteFetchService &shared();
    static void setShared(std::shared_ptr<QXQuoteFetchService> service);
    // A new service over the quote engine (what shared() answers by default).
    static std::shared_ptr<QXQuoteFetchService> makeEngineService();
};

// Shared by the three fetchers: the quotes core they write into.
class QXQuoteFetchWork : public QXCoreWork {
public:
    std::shared_ptr<QXQuotesCore> quotesCore() const;
    static constexpr qsizetype kGroupSize = 500;

protected:
    // Calls `send` once per group of at most kGroupSize symbols, in order.
    static void forEachGroup(const QStringList &symbols,
                             const std::function<void(const QStringList &)> &send);
    // Each answer entry whose "symbol" names a record (none on an error), with the server time.
    void forEachRecord(const qx::Value &answer, const std::optional<qx::Error> &error,
                       const std::function<void(QXSecurity &, const QVariantMap &, double now)> &apply);
    // The server time of the time manager, in milliseconds.
    static double serverTime();
};

// Detail quotes of stocks, bonds and unit shares, and fundamentals.
class QXQuoteDetailWork : public QXQuoteFetchWork {
public:
    void fetchGlobalStockWithSymbols(const QStringList &symbols, bool isLoop);
    void fetchBOUNDSDetailsWithSymbols(const QStringList &symbols, bool isLoop);
    void fetchGlobalFundamentalWithSymbols(const QStringList &symbols, bool isLoop);
    void fetchSTKFundamentalWithSymbols(const QStringList &symbols, bool isLoop);
    void fetchUnitShareStockDetailWithSymbols(const QStringList &symbols, QXMarketType market, bool isLoop);
    // Crypto details in groups of 500; the records take them as detail quotes.
    void fetchGlobalCCDetailsWithSymbols(const QStringList &symbols, bool isLoop);
    // One request per Hong Kong symbol; the record's Hong Kong quote takes the grey-market detail.
    void fetchGreyStockWithSymbols(const QStringList &symbols, bool isLoop);
    // Option details of option request parameters, in groups of 500; looping fetches send the
    // hash key of the latest answer, others none.
    void fetchGlobalOptionWithSymbols(const QVariantList &optItems, bool isLoop);
    // The same for one market ("US" or "HK"; any other is refused by the service), unbatched.
    void fetchGlobalOptionByMarket(const QString &market, const QVariantList &optItems, bool isLoop);
    // Multi-leg combination details, in groups of 10.
    void fetchMlegOptionWithSymbols(const QVariantList &mlegItems, const QString &market, bool isLoop);
    static constexpr qsizetype kMlegGroupSize = 10;

    // The hash key of the latest option detail answer (none before the first).
    std::optional<QString> hashKey() const;
    // An option detail answer: its "h" becomes the hash key (even when empty), then each item
    // is written into its record, found or made through the quotes core (with `market` when
    // the item names none), and stamped.
    void applyOptionDetails(const std::optional<QString> &market, const qx::Value &answer,
                            const std::optional<qx::Error> &error);
    // A multi-leg answer: each "data"."items" entry with a "reqId" naming a record takes the
    // record's symbol, market and type, keeps the front futures quote of the record's previous
    // combination when it has none, becomes the record's quote, fills an empty name and Chinese
    // name, and stamps the record with the answer's "serverTime". Entries without one are skipped.
    void applyMlegDetails(const qx::Value &answer, const std::optional<qx::Error> &error);

    // Fundamental answers: each record found by symbol takes its fundamentals and is stamped.
    void cacheFundamentals(const qx::Value &answer, const std::optional<qx::Error> &error);
    // Detail answers: each record found by symbol takes the model and is stamped; symbols the
    // answer lacks keep their data.
    void applyDetails(const qx::Value &answer, const std::optional<qx::Error> &error);

    // A grey-market detail dictionary: the record of its "symbol" (when it exists and has a Hong
    // Kong quote) takes it and is stamped.
    void applyGreyDetail(const qx::Value &answer, const std::optional<qx::Error> &error);

private:
    void applyUnitShareDetails(const qx::Value &answer, const std::optional<qx::Error> &error);
    mutable std::mutex m_hashKeyMutex;
    std::optional<QString> m_hashKey;
};

// Stock briefs and corporate-action calendars.
class QXQuotesBriefWork : public QXQuoteFetchWork {
public:
    void fetchBriefsWithSymbols(const QStringList &symbols, bool isLoop);
    void fetchCorporatesWithSymbols(const QStringList &symbols, bool isLoop);

    void applyBriefs(const qx::Value &answer, const std::optional<qx::Error> &error);
    // Each requested symbol takes the answer's actions (none clears earlier ones).
    void applyCorporates(const QStringList &group, const qx::Value &answer,
                         const std::optional<qx::Error> &error);

    // The corporate actions last fetched for a symbol (the record has no field of its own yet).
    QVariantList corporatesOfSymbol(const QString &symbol) const;

private:
    mutable std::mutex m_mutex;
    QHash<QString, QVariantList> m_corporates;
};

// Futures: market prices and contract records of futures securities, by contract code (a
// futures security's symbol).
class QXQuotesFUTWork : public QXQuoteFetchWork {
public:
    void fetchFUTPriceWithSymbols(const QStringList &contractCodes, bool isLoop);
    void fetchFUTContractsWithSymbols(const QStringList &contractCodes, bool isLoop);
    // Brief prices of list rows: each entry's record (made when missing) takes its "delay" and
    // the entry as its price item; no time stamp.
    void fetchFUTBriefsWithSymbols(const QStringList &contractCodes, bool isLoop);
    void applyBriefs(const qx::Value &answer, const std::optional<qx::Error> &error);
    // The whole package of each security (contract code -> security): its contract first, then
    // trading times, next market status and, for main contracts, the contract referred to, all
    // applied together once every one has answered (none when one fails); the exchange comes
    // from the shared exchange list. The requests hold the securities, not the work.
    void fetchFUTPackageWithSecurities(const QHash<QString, std::shared_ptr<QXSecurity>> &securities,
                                       bool isLoop);

    // Each price entry whose "contractCode" names a record becomes its price item; the records
    // are stamped with the answer's "serverTime". Codes without a record change nothing.
    void applyPrices(const qx::Value &answer, const std::optional<qx::Error> &error);
    // Each contract whose "contractCode" names a record becomes its futures contract.
    void applyContracts(const qx::Value &answer, const std::optional<qx::Error> &error);
};

// A quote model of the record's own class made from a detail dictionary; nothing for a record
// without a quote class.
std::shared_ptr<class QXStockModel> QXQuoteModelOfRecord(const QXSecurity &security,
                                                         const QVariantMap &keyValues);
