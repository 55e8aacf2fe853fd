// The model layer's short-lived network workers (symbol validation, futures exchanges, batch
// detail fetcher) with their services replaced through their hooks and time driven by a
// manual clock, and the simplified index lists.
#include "core/models/QXBatchDetailFetcher.h"
#include "core/models/QXFUTExchanges.h"
#include "core/models/QXSimplifyStock.h"
#include "core/models/QXUSStockModel.h"
#include "core/models/QXValidationSymbols.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXSecType.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <set>

namespace {

struct WorkerValidationCall {
    int count = 0;
    bool timedOut = false;
    std::optional<qx::Error> error;
    QXValidationSymbols::Result result;
};

QXValidationSymbols::Finished recordInto(WorkerValidationCall &call,
                                         std::shared_ptr<QXValidationSymbols> *dropOnCall = nullptr) {
    return [&call, dropOnCall](const QXValidationSymbols::Result &result, bool timedOut,
                               const std::optional<qx::Error> &error) {
        ++call.count;
        call.result = result;
        call.timedOut = timedOut;
        call.error = error;
        if (dropOnCall) dropOnCall->reset(); // the owner lets go in the first call
    };
}

// Moves the clock and runs what fell due on the main queue: a marker due at the same moment,
// scheduled after everything pending, runs last.
void workerAdvance(qx::ManualClock &clock, qint64 ms) {
    bool reached = false;
    qx::dispatch::runOnMainAfter(ms, [&reached] { reached = true; });
    clock.advanceMs(ms);
    ASSERT_TRUE(qx::test::waitUntil([&] { return reached; }));
}

// The interface language for one test.
struct WorkerLanguage {
    QXLanguageType saved = QXLanguageUtil::currentAPPLanguageType();
    explicit WorkerLanguage(QXLanguageType type) { QXLanguageUtil::resetAPPLanguageTypeForTesting(type); }
    ~WorkerLanguage() { QXLanguageUtil::resetAPPLanguageTypeForTesting(saved); }
};

QVariantMap workerEntry(const char *symbol, const char *market, const char *secType, const char *quarn) {
    return {{"symbol", symbol}, {"market", market}, {"secType", secType}, {"quarnSymbol", quarn}};
}

} // namespace

TEST(QXValidationSymbolsTest, AnswersFailuresAndMissingItemsReachTheOwnerOnce) {
    struct Case {
        const char *name;
        bool noItems;
        qx::Value answer;
        std::optional<qx::Error> error;
        int expectedEntries;
        bool expectError;
    };
    const qx::Error transport{QStringLiteral("net"), -1001, QStringLiteral("connection refused"), {}};
    const Case cases[] = {
        {"no items", true, {}, std::nullopt, 0, false},
        {"valid and futures", false,
         QVariantList{workerEntry("AAPL", "US", "STK", "Q.AAPL"), workerEntry("ESmain", "", "FUT", "Q.ES"),
                      workerEntry("AAPL", "US", "STK", "Q.AAPL.2")},
         std::nullopt, 2, false},
        {"nothing known", false, QVariantList{}, std::nullopt, 0, false},
        {"transport error", false, {}, transport, 0, true},
        {"answer without a list", false, QVariantMap{{"items", 3}}, std::nullopt, 0, true},
        {"list of texts", false, QVariantList{QStringLiteral("AAPL")}, std::nullopt, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int requests = 0;
        qx::ValueList sent;
        const QXHookOverride service = QXSymbolValidationRequestHook().override(
            [&](const qx::ValueList &items, const QXSymbolValidationCompletion &completion) {
                ++requests;
                sent = items;
                completion(c.answer, c.error);
            });
        WorkerValidationCall call;
        std::shared_ptr<QXValidationSymbols> validator;
        const std::optional<QList<QVariantMap>> items =
            c.noItems ? std::nullopt : std::optional<QList<QVariantMap>>(QList<QVariantMap>{{{"symbol", "AAPL"}}});
        validator = QXValidationSymbols::make(items, recordInto(call, &validator));
        ASSERT_TRUE(qx::test::waitUntil([&] { return call.count > 0; }));
        EXPECT_EQ(call.count, 1);
        EXPECT_EQ(requests, c.noItems ? 0 : 1);
        if (!c.noItems) {
            EXPECT_EQ(sent, (qx::ValueList{QVariantMap{{"symbol", "AAPL"}}}));
        }
        EXPECT_FALSE(call.timedOut);
        EXPECT_EQ(call.error.has_value(), c.expectError);
        EXPECT_EQ(call.result.size(), c.expectedEntries);
        if (c.expectedEntries == 2) {
            // The empty market of a futures entry reads "FUT"; the later of two equal keys wins.
            EXPECT_EQ(call.result.value("ESmain_FUT_FUT").market, "FUT");
            EXPECT_EQ(call.result.value("AAPL_US_STK").quarnSymbol, "Q.AAPL.2");
        }
    }
}

TEST(QXValidationSymbolsTest, TimeOutComesOnceAndALateAnswerIsDropped) {
    qx::ManualClock clock;
    qx::ScopedClock scope(clock);
    QXSymbolValidationCompletion pending;
    const QXHookOverride service = QXSymbolValidationRequestHook().override(
        [&](const qx::ValueList &, const QXSymbolValidationCompletion &completion) { pending = completion; });

    WorkerValidationCall call;
    std::shared_ptr<QXValidationSymbols> validator;
    validator = QXValidationSymbols::make(QList<QVariantMap>{{{"symbol", "AAPL"}}}, recordInto(call, &validator));
    workerAdvance(clock, QXValidationSymbols::kTimeoutMs - 1);
    EXPECT_EQ(call.count, 0);
    workerAdvance(clock, 1);
    ASSERT_TRUE(qx::test::waitUntil([&] { return call.count == 1; }));
    EXPECT_TRUE(call.timedOut);
    EXPECT_FALSE(call.error);
    EXPECT_FALSE(validator);

    // The answer comes after the time-out: the owner is not called again.
    pending(QVariantList{workerEntry("AAPL", "US", "STK", "Q.AAPL")}, std::nullopt);
    workerAdvance(clock, 0);
    EXPECT_EQ(call.count, 1);
    EXPECT_TRUE(call.timedOut);
}

TEST(QXValidationSymbolsTest, AValidatorReleasedBeforeItsAnswerHearsOnceWithoutTimeOut) {
    qx::ManualClock clock;
    qx::ScopedClock scope(clock);
    QXSymbolValidationCompletion pending;
    const QXHookOverride service = QXSymbolValidationRequestHook().override(
        [&](const qx::ValueList &, const QXSymbolValidationCompletion &completion) { pending = completion; });
    WorkerValidationCall call;
    auto validator = QXValidationSymbols::make(QList<QVariantMap>{{{"symbol", "AAPL"}}}, recordInto(call));
    validator.reset();
    workerAdvance(clock, QXValidationSymbols::kTimeoutMs * 2);
    EXPECT_EQ(call.count, 0); // no time-out for a validator that is gone
    pending(QVariantList{workerEntry("AAPL", "US", "STK", "Q.AAPL")}, std::nullopt);
    ASSERT_TRUE(qx::test::waitUntil([&] { return call.count == 1; }));
    EXPECT_TRUE(call.result.isEmpty());
    EXPECT_FALSE(call.timedOut);
}

TEST(QXValidationSymbolsTest, EntriesBecomeStockModelsOnlyWithAFourPartOptionSymbol) {
    const QXValidationSymbols::Model stock{"AAPL", "US", "STK", "Q.AAPL"};
    const auto model = stock.stockModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->symbol(), "AAPL");
    EXPECT_EQ(model->market(), "US");

    const QXValidationSymbols::Model option{"AAPL  20260116 200 CALL", "US", "OPT", "Q"};
    const auto optionModel = option.stockModel();
    ASSERT_TRUE(optionModel);
    EXPECT_EQ(optionModel->symbol(), "AAPL");
    EXPECT_EQ(optionModel->expiry(), "20260116");
    EXPECT_EQ(optionModel->strike(), "200");
    EXPECT_EQ(optionModel->right(), "CALL");
    for (const char *symbol : {"AAPL 20260116 CALL", "AAPL 20260116 200 CALL X"})
        EXPECT_FALSE((QXValidationSymbols::Model{symbol, "US", "FOPT", "Q"}.stockModel())) << symbol;
}

namespace {

// A futures contract service that answers the list it holds (or fails) on each subscription.
struct WorkerExchangeService {
    int requests = 0;
    bool fail = false;
    QVariantList list;
    QXHookOverride guard;

    WorkerExchangeService() {
        guard = QXFuturesExchangesFetchHook().override([this] {
            return qx::Signal<qx::Value>::create([this](const qx::Observer<qx::Value> &observer) {
                ++requests;
                if (fail) return observer.sendError(qx::Error{QStringLiteral("net"), 400, QStringLiteral("failed"), {}});
                observer.sendNext(list);
                observer.sendCompleted();
            });
        });
    }
};

QVariantMap workerExchange(const char *id, const char *code) {
    return {{"exchangeId", id}, {"exchangeCode", code}, {"name", code}, {"weight", 1}};
}

template <class T> std::optional<T> workerFirst(const qx::Signal<T> &signal, std::optional<qx::Error> *error = nullptr) {
    std::optional<T> value;
    signal.subscribe([&](const T &v) { value = v; },
                     [&](const qx::Error &e) {
                         if (error) *error = e;
                     });
    return value;
}

} // namespace

TEST(QXFUTExchangesTest, TheListIsFetchedOnceAndAnsweredFromTheCacheForAnHour) {
    double now = 1.7e12;
    const QXHookOverride time = QXServerTimestampHook().override([&] { return now; });
    WorkerExchangeService service;
    service.list = {workerExchange("1", "CME"), workerExchange("2", "NYMEX"), workerExchange("1", "CME2")};
    const auto exchanges = QXFUTExchanges::make();
    EXPECT_TRUE(exchanges->exchanges().isEmpty());
    EXPECT_FALSE(exchanges->exchangeWith("1"));

    const auto first = workerFirst(exchanges->getExchanges());
    ASSERT_TRUE(first);
    EXPECT_EQ(service.requests, 1);
    EXPECT_EQ(first->size(), 3); // the list keeps both records of identifier "1"
    EXPECT_EQ(exchanges->exchangeMap().size(), 2);
    EXPECT_EQ(exchanges->exchangeWith("1")->exchangeCode(), "CME2"); // the later one
    EXPECT_FALSE(exchanges->isRequesting());
    EXPECT_EQ(exchanges->lastRequstTime(), now);

    now += QXFUTExchanges::kFreshMs - 1;
    EXPECT_EQ(workerFirst(exchanges->getExchanges())->size(), 3);
    EXPECT_EQ(workerFirst(exchanges->exchangeSignalWithID("2")).value()->exchangeCode(), "NYMEX");
    EXPECT_EQ(service.requests, 1);

    now += 1; // an hour old: fetched again
    service.list = {workerExchange("3", "SGX")};
    EXPECT_EQ(workerFirst(exchanges->exchangeSignalWithID("3")).value()->exchangeCode(), "SGX");
    EXPECT_EQ(service.requests, 2);
    EXPECT_FALSE(exchanges->exchangeWith("1"));
    EXPECT_TRUE(exchanges->exchangesWithIDs({}).isEmpty());
    EXPECT_EQ(exchanges->exchangesWithIDs({"3", "9"}).keys(), QList<QString>{"3"});
}

TEST(QXFUTExchangesTest, AMissPreparesAFetchOnlyWhenTheListIsOlderThanTwoSeconds) {
    double now = 1.7e12;
    const QXHookOverride time = QXServerTimestampHook().override([&] { return now; });
    WorkerExchangeService service;
    service.list = {workerExchange("1", "CME")};
    const auto exchanges = QXFUTExchanges::make();
    ASSERT_TRUE(workerFirst(exchanges->getExchanges()));

    now += QXFUTExchanges::kMissRefreshMs - 1;
    EXPECT_FALSE(exchanges->exchangeWith("unknown"));
    EXPECT_FALSE(exchanges->isRequesting()); // just fetched: no new fetch
    now += 1;
    EXPECT_FALSE(exchanges->exchangeWith("unknown"));
    EXPECT_TRUE(exchanges->isRequesting()); // prepared, not sent
    EXPECT_EQ(service.requests, 1);
    EXPECT_TRUE(exchanges->exchangeWith("1")); // a hit prepares nothing
}

TEST(QXFUTExchangesTest, AFailedFetchKeepsTheCacheAndASecondSubscriptionRetries) {
    double now = 1.7e12;
    const QXHookOverride time = QXServerTimestampHook().override([&] { return now; });
    WorkerExchangeService service;
    service.list = {workerExchange("1", "CME")};
    const auto exchanges = QXFUTExchanges::make();
    ASSERT_TRUE(workerFirst(exchanges->getExchanges()));
    now += QXFUTExchanges::kFreshMs;
    service.fail = true;
    std::optional<qx::Error> error;
    const auto signal = exchanges->getExchanges();
    EXPECT_FALSE(workerFirst(signal, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 400);
    EXPECT_EQ(exchanges->exchanges().size(), 1);
    EXPECT_TRUE(exchanges->isRequesting());
    service.fail = false;
    service.list = {workerExchange("2", "NYMEX")};
    EXPECT_TRUE(workerFirst(exchanges->getExchanges())); // the prepared fetch is sent again
    EXPECT_EQ(service.requests, 3);
    EXPECT_TRUE(exchanges->exchangeWith("2"));
}

namespace {

struct WorkerDetailService {
    int registered = 0;
    int removed = 0;
    QList<quint64> behaviors;
    QXHookOverride guard = QXBatchDetailRequestHook().override(
        [this](const QList<std::shared_ptr<QXSecurity>> &, quint64 behavior) -> std::function<void()> {
            ++registered;
            behaviors.append(behavior);
            return [this] { ++removed; };
        });
};

std::shared_ptr<QXSecurity> workerSecurity(const char *symbol) {
    return QXSecurity::securityWithStock(std::make_shared<QXStockModel>("US", symbol, "STK"));
}

void workerDetailArrives(const std::shared_ptr<QXSecurity> &security) {
    security->setStockModel(std::make_shared<QXUSStockModel>());
    security->informMonitorPropertyChanged();
}

} // namespace

TEST(QXBatchDetailFetcherTest, CompletesOnceWhenEverySecurityIsReady) {
    qx::ManualClock clock;
    qx::ScopedClock scope(clock);
    WorkerDetailService service;
    const auto fetcher = QXBatchDetailFetcher::make();
    const QList<std::shared_ptr<QXSecurity>> list = {workerSecurity("AAPL"), workerSecurity("MSFT")};
    int calls = 0;
    QList<std::shared_ptr<QXSecurity>> got;
    fetcher->fetch(list, [&](const QList<std::shared_ptr<QXSecurity>> &securities) {
        ++calls;
        got = securities;
    });
    EXPECT_EQ(service.registered, 1);
    EXPECT_EQ(service.behaviors, QList<quint64>{2});
    workerDetailArrives(list[1]);
    workerDetailArrives(list[1]); // counted once
    EXPECT_EQ(calls, 0);
    workerDetailArrives(list[0]);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, list);
    EXPECT_EQ(service.removed, 1);
    EXPECT_TRUE(list[0]->updateMonitors().empty());
    workerDetailArrives(list[0]);
    workerAdvance(clock, QXBatchDetailFetcher::kTimeoutMs);
    EXPECT_EQ(calls, 1);

    // An empty list completes at once and registers nothing.
    fetcher->fetch({}, [&](const QList<std::shared_ptr<QXSecurity>> &securities) {
        ++calls;
        EXPECT_TRUE(securities.isEmpty());
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(service.registered, 1);
}

TEST(QXBatchDetailFetcherTest, TimeOutDeliversTheWholeListAndANewFetchDropsTheOld) {
    qx::ManualClock clock;
    qx::ScopedClock scope(clock);
    WorkerDetailService service;
    const auto fetcher = QXBatchDetailFetcher::make();
    const auto aapl = workerSecurity("AAPL");
    int firstCalls = 0;
    fetcher->fetch({aapl}, [&](const QList<std::shared_ptr<QXSecurity>> &) { ++firstCalls; });
    // The second fetch replaces the first, whose completion never comes.
    int secondCalls = 0;
    QList<std::shared_ptr<QXSecurity>> got;
    fetcher->fetch({aapl, aapl}, [&](const QList<std::shared_ptr<QXSecurity>> &securities) {
        ++secondCalls;
        got = securities;
    });
    EXPECT_EQ(service.removed, 1);
    workerDetailArrives(aapl); // the same record twice never reaches the count
    EXPECT_EQ(secondCalls, 0);
    workerAdvance(clock, QXBatchDetailFetcher::kTimeoutMs - 1);
    EXPECT_EQ(secondCalls, 0);
    workerAdvance(clock, 1);
    ASSERT_TRUE(qx::test::waitUntil([&] { return secondCalls == 1; }));
    EXPECT_EQ(got.size(), 2);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(service.removed, 2);
}

TEST(QXBatchDetailFetcherTest, TheCompletionRunsOutsideTheLockAndMayStartTheNextFetch) {
    qx::ManualClock clock;
    qx::ScopedClock scope(clock);
    WorkerDetailService service;
    const auto fetcher = QXBatchDetailFetcher::make();
    const auto aapl = workerSecurity("AAPL");
    const auto msft = workerSecurity("MSFT");
    bool sawFetching = true;
    int nextCalls = 0;
    fetcher->fetch({aapl}, [&](const QList<std::shared_ptr<QXSecurity>> &) {
        sawFetching = fetcher->isFetching(); // takes the lock: would hang under it
        fetcher->fetch({msft}, [&](const QList<std::shared_ptr<QXSecurity>> &) { ++nextCalls; });
    });
    workerDetailArrives(aapl);
    EXPECT_FALSE(sawFetching);
    EXPECT_TRUE(fetcher->isFetching()); // the next fetch was not cancelled
    EXPECT_EQ(service.registered, 2);
    workerDetailArrives(msft);
    EXPECT_EQ(nextCalls, 1);
}

TEST(QXSimplifyStockTest, IndexListsPerMarket) {
    const WorkerLanguage english(QXLanguageTypeEnglish);
    struct Case {
        QXMarketType market;
        QStringList symbols;
        QStringList markets;
        const char *firstName;
    };
    const QStringList aShares = {"000001.SH", "399001", "399006", "399005", "000016.SH", "000300.SH"};
    const QStringList aMarkets = {"SH", "SZ", "SZ", "SZ", "SH", "SH"};
    const Case cases[] = {
        {QXMarketTypeUS, {".DJI", ".IXIC", ".SPX", "VIX", "NDX"}, {"US", "US", "US", "US", "US"}, "Dow Jones"},
        {QXMarketTypeHK, {"HSI", "HSCEI", "HSCCI", "HSTECH"}, {"HK", "HK", "HK", "HK"}, "Hang Seng Index"},
        {QXMarketType(3), aShares, aMarkets, "SSE Composite"},
        {QXMarketType(4), aShares, aMarkets, "SSE Composite"},
        {QXMarketType(5), aShares, aMarkets, "SSE Composite"},
        {QXMarketTypeSI, {"STI.SI", "FSTAS.SI", "FSTM.SI"}, {"SI", "SI", "SI"}, "Straits Times Index"},
        {QXMarketTypeAU, {"XAO.AU", "XJO.AU", "XKO.AU"}, {"AU", "AU", "AU"}, "All Ordinaries"},
        {QXMarketTypeNZ, {"T10G.NZ", "NZ20C.NZ", "NZ50G.NZ"}, {"NZ", "NZ", "NZ"}, "S&P/NZX 10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.market));
        const auto list = QXSimplifyStock::indexesWithMarket(c.market);
        QStringList symbols, markets;
        for (const auto &entry : list) {
            symbols << entry->symbol();
            markets << entry->market();
            EXPECT_EQ(entry->secType(), "STK");
        }
        EXPECT_EQ(symbols, c.symbols);
        EXPECT_EQ(markets, c.markets);
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list.first()->nameCN(), c.firstName);
    }
    for (int market : {0, 6, 7, 8, 11, 12, 13, 15})
        EXPECT_TRUE(QXSimplifyStock::indexesWithMarket(QXMarketType(market)).isEmpty()) << market;
    const auto a = QXSimplifyStock::indexesWithMarket(QXMarketTypeUS);
    const auto b = QXSimplifyStock::indexesWithMarket(QXMarketTypeUS);
    EXPECT_NE(a.first(), b.first());
    EXPECT_EQ(a.first()->uniqueSymbol(), b.first()->uniqueSymbol());
}

TEST(QXSimplifyStockTest, CryptoEntriesFollowTheUsersCryptoLevels) {
    const WorkerLanguage english(QXLanguageTypeEnglish);
    struct Case {
        quint64 crypto, hkCrypto;
        const char *market, *btc, *eth; // empty market: none
    };
    const Case cases[] = {
        {2, 2, "VA", "BTC.USD.CC", "ETH.USD.CC"},
        {2, 1, "VA", "BTC.USD.CC", "ETH.USD.CC"},
        {1, 2, "HK", "BTC.USD.HKCC", "ETH.USD.HKCC"},
        {1, 1, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1/%2").arg(c.crypto).arg(c.hkCrypto).toStdString());
        const QXHookOverride crypto = QXCryptoQuoteLevelHook().override([&] { return c.crypto; });
        const QXHookOverride hk = QXCurrentTradeAccountHKCryptoQuoteLevelHook().override([&] { return c.hkCrypto; });
        const auto btc = QXSimplifyStock::btcStock();
        const auto eth = QXSimplifyStock::ethStock();
        const auto cc = QXSimplifyStock::ccIndexes();
        if (!*c.market) {
            EXPECT_FALSE(btc);
            EXPECT_FALSE(eth);
            EXPECT_TRUE(cc.isEmpty());
            continue;
        }
        ASSERT_TRUE(btc && eth);
        EXPECT_EQ(btc->market(), c.market);
        EXPECT_EQ(btc->symbol(), c.btc);
        EXPECT_EQ(btc->secType(), "CC");
        EXPECT_EQ(btc->nameCN(), "Bitcoin");
        EXPECT_EQ(eth->symbol(), c.eth);
        EXPECT_EQ(eth->nameCN(), "ETHUSD");
        ASSERT_EQ(cc.size(), 1); // never the ether entry
        EXPECT_EQ(cc.first()->symbol(), c.btc);
    }
}
