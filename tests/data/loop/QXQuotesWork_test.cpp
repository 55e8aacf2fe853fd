// The quote work on fakes: a scripted quote service, fake push clients and a manual clock.
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXQuoteRecords.h"
#include "core/models/QXUSOptionModel.h"
#include "core/security/QXSecurityRecords.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXTradingSessionMonitor.h"
#include "core/utilities/JSONObjectMappable.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXQuotesWork.h"
#include "data/loop/QXUserCore.h"

#include "loop_test_support.h"
#include "net/push/MQTTManager.h"
#include "net/push/mqtt_client.h"
#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace qx_quotes_work_test {

using namespace std::chrono_literals;

void drainMain() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

// Records every call; answers each symbol with a detail, brief or fundamental dictionary.
class FakeService : public QXQuoteFetchService {
public:
    struct Call {
        QString kind;
        QStringList symbols;
        bool lite = false;
    };
    QList<Call> calls;
    bool fail = false;
    double price = 10;

    QList<Call> callsOf(const QString &kind) const {
        QList<Call> found;
        for (const auto &call : calls)
            if (call.kind == kind) found.append(call);
        return found;
    }
    QStringList symbolsOf(const QString &kind) const {
        QStringList symbols;
        for (const auto &call : callsOf(kind))
            symbols += call.symbols;
        return symbols;
    }
    void answer(const QString &kind, const QStringList &symbols, bool lite, const Completion &completion,
                const std::function<QVariantMap(const QString &)> &item) {
        calls.append({kind, symbols, lite});
        if (fail) return completion({}, qx::Error());
        QVariantList items;
        for (const QString &symbol : symbols)
            items.append(item(symbol));
        completion(items, std::nullopt);
    }
    static QString marketOf(const QString &symbol) {
        if (symbol.startsWith(QLatin1Char('0'))) return QStringLiteral("HK");
        if (symbol == QLatin1String("600519")) return QStringLiteral("SH");
        if (symbol == QLatin1String("D05")) return QStringLiteral("SI");
        if (symbol == QLatin1String("BHP")) return QStringLiteral("AU");
        return QStringLiteral("US");
    }
    QVariantMap quote(const QString &symbol) const {
        return {{"symbol", symbol},
                {"market", marketOf(symbol)},
                {"secType", "STK"},
                {"latestPrice", price},
                {"nameCN", symbol + "-cn"}};
    }
    void fetchGlobalStockDetail(const QStringList &symbols, bool lite, Completion completion) override {
        answer("detail", symbols, lite, completion, [this](const QString &s) { return quote(s); });
    }
    void fetchGlobalFundamental(const QStringList &symbols, bool lite, bool, Completion completion) override {
        answer("fundamental", symbols, lite, completion, [this](const QString &s) { return quote(s); });
    }
    void fetchStockBriefs(const QStringList &symbols, bool lite, Completion completion) override {
        answer("brief", symbols, lite, completion, [this](const QString &s) { return quote(s); });
    }
    void fetchCorporateActions(const QStringList &symbols, Completion completion) override {
        answer("corporates", symbols, false, completion, [](const QString &s) {
            return QVariantMap{{"symbol", s}, {"actions", QVariantList{QVariantMap{{"type", "dividend"}}}}};
        });
    }
    void fetchUnitShareDetail(const QStringList &symbols, QXMarketType, Completion completion) override {
        answer("unitShare", symbols, false, completion, [this](const QString &s) { return quote(s); });
    }
    void fetchCryptoDetails(const QStringList &symbols, Completion completion) override {
        answer("crypto", symbols, false, completion, [this](const QString &s) {
            return QVariantMap{{"symbol", s}, {"secType", "CC"}, {"latestPrice", price}};
        });
    }
    void fetchGreyMarketDetail(const QString &symbol, Completion completion) override {
        calls.append({"grey", {symbol}, false});
        if (fail) return completion({}, qx::Error());
        completion(QVariantMap{{"symbol", symbol}, {"latestPrice", price}}, std::nullopt);
    }
    // Prices answer only the codes in `pricedCodes` (all when empty), stamped with `futServerTime`.
    QStringList pricedCodes;
    double futServerTime = 1700000000000;
    void fetchFuturesPrices(const QStringList &codes, Completion completion) override {
        calls.append({"futPrice", codes, false});
        if (fail) return completion({}, qx::Error());
        QVariantList items;
        for (const QString &code : codes) {
            if (pricedCodes.isEmpty() || pricedCodes.contains(code))
                items.append(QVariantMap{{"contractCode", code}, {"quotesLastPrice", price}});
        }
        completion(QVariantMap{{"serverTime", futServerTime}, {"items", items}}, std::nullopt);
    }
    // Brief prices of every asked code plus "extraBriefCode" when set.
    QString extraBriefCode;
    void fetchFuturesBriefs(const QStringList &codes, Completion completion) override {
        calls.append({"futBrief", codes, false});
        if (fail) return completion({}, qx::Error());
        QVariantList items;
        for (const QString &code :
             codes + (extraBriefCode.isEmpty() ? QStringList() : QStringList{extraBriefCode}))
            items.append(QVariantMap{{"contractCode", code}, {"quotesLastPrice", price}, {"delay", 1}});
        completion(QVariantMap{{"items", items}}, std::nullopt);
    }
    // Codes ending in "main" are main contracts referring to "<prefix>2606".
    void fetchFuturesContracts(const QStringList &codes, Completion completion) override {
        answer("futContract", codes, false, completion, [](const QString &code) {
            return QVariantMap{
                {"contractCode", code}, {"exchangeId", "CME"}, {"isMain", code.endsWith("main")}};
        });
    }
    // The package's parts: answered at once unless held back, failing when `failStatuses`.
    bool holdTradingTimes = false;
    bool failStatuses = false;
    Completion heldTradingTimes;
    void fetchFuturesTradingTimes(const QStringList &codes, Completion completion) override {
        if (holdTradingTimes) {
            calls.append({"futTradingTime", codes, false});
            heldTradingTimes = completion;
            return;
        }
        answer("futTradingTime", codes, false, completion, [](const QString &code) {
            return QVariantMap{{"contractCode", code},
                               {"currentTradingTime", QVariantList{QVariantList{0, 9e15}}}};
        });
    }
    void fetchFuturesMarketStatuses(const QStringList &codes, Completion completion) override {
        if (failStatuses) {
            calls.append({"futStatus", codes, false});
            return completion({}, qx::Error());
        }
        answer("futStatus", codes, false, completion, [](const QString &code) {
            return QVariantMap{{"contractCode", code}, {"marketStatus", "trading"}};
        });
    }
    void fetchFuturesRefers(const QStringList &codes, Completion completion) override {
        answer("futRefer", codes, false, completion, [](const QString &code) {
            const QString referred = code.left(code.size() - 4) + "2606";
            return QVariantMap{{"contractCode", code},
                               {"contract", QVariantMap{{"contractCode", referred}, {"exchangeId", "CME"}}},
                               {"start", 100},
                               {"end", 200}};
        });
    }

    // Options: each call's market and hash key; answers echo the items with a new key "k<n>"
    // and no market, so the record's market comes from the request's.
    struct OptionCall {
        std::optional<QString> market;
        std::optional<QString> hashKey;
        QVariantList items;
    };
    QList<OptionCall> optionCalls, mlegCalls;
    double mlegServerTime = 1900000000000;
    void fetchOptionDetails(const QVariantList &items, const std::optional<QString> &market,
                            const std::optional<QString> &hashKey, Completion completion) override {
        optionCalls.append({market, hashKey, items});
        if (fail) return completion({}, qx::Error());
        QVariantList answered;
        for (const QVariant &item : items) {
            QVariantMap entry = item.toMap();
            entry.insert("secType", "OPT");
            entry.insert("right", entry.value("right").toString().toUpper());
            entry.insert("latestPrice", price);
            answered.append(entry);
        }
        completion(QVariantMap{{"h", QStringLiteral("k%1").arg(optionCalls.size())}, {"items", answered}},
                   std::nullopt);
    }
    void fetchMlegOptionDetails(const QVariantList &items, const QString &market,
                                Completion completion) override {
        mlegCalls.append({market, std::nullopt, items});
        if (fail) return completion({}, qx::Error());
        QVariantList answered{QVariantMap{{"name", "no request id"}, {"latestPrice", price}}};
        for (const QVariant &item : items)
            answered.append(QVariantMap{{"reqId", item.toMap().value("reqId")},
                                        {"symbol", "ignored"},
                                        {"name", "combo"},
                                        {"nameCN", "组合"},
                                        {"strategy", "VERTICAL"},
                                        {"latestPrice", price}});
        completion(QVariantMap{{"serverTime", mlegServerTime}, {"data", QVariantMap{{"items", answered}}}},
                   std::nullopt);
    }
};

class QuotesWorkTest : public qx::test::LoopApplicationTest {
protected:
    std::shared_ptr<FakeService> service = std::make_shared<FakeService>();
    std::shared_ptr<MQTTManager> push;

    void SetUp() override {
        startApplication();
        QXQuoteFetchService::setShared(service);
        push = qx::test::silentPushManager();
        QXQuotesCore::setPushManager(push);
        user = application->activateUserCoreWithUUID("U1");
        user->userInfo()->updateQuotePermission({true, 1, 1, false});
        drainMain();
    }
    void TearDown() override {
        application->signOutUserCore("U1");
        user.reset();
        QXQuotesCore::setPushManager(nullptr);
        QXQuoteFetchService::setShared(nullptr);
        QXUserCore::setWatchListSource(nullptr);
        stopApplication();
    }

    std::shared_ptr<QXSecurity> stock(const QString &symbol, const QString &market = QString()) {
        return user->quotesCore()->securityWithStock(QXStockModel::stockWithSTKSymbol(
            symbol, market.isEmpty() ? FakeService::marketOf(symbol) : market));
    }
    QXQuoteRequestPtr request(const QStringList &symbols, quint64 behavior) {
        QList<std::shared_ptr<QXSecurity>> securities;
        for (const QString &symbol : symbols)
            securities.append(stock(symbol));
        return std::make_shared<QXQuoteDetailRequest>(securities, behavior);
    }
    std::shared_ptr<QXQuotesWork> work() { return user->quotesCore()->quotesWork(); }
    // Lets the immediate-fetch window close.
    void settle() {
        clock.advance(60ms);
        drainMain();
    }
    // Whole seconds, one at a time, running every due loop tick.
    void pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1s);
            drainMain();
        }
    }
};

TEST_F(QuotesWorkTest, RegistrationsInOneWindowAreFetchedOncePerDistinctRequestThenPolled) {
    work();
    service->calls.clear();
    const auto list = request({"AAPL", "TSLA"}, QXQuoteDetailBehaviorList);
    const auto same = request({"AAPL", "TSLA"}, QXQuoteDetailBehaviorList);
    const auto full = request({"MSFT"}, QXQuoteDetailBehaviorFull);
    user->quotesCore()->get(list);
    user->quotesCore()->get(list);
    user->quotesCore()->get(same);
    user->quotesCore()->get(full);
    EXPECT_TRUE(service->calls.isEmpty()) << "fetched before the window closed";
    settle();
    // One immediate detail per distinct request key, not lite.
    EXPECT_EQ(service->callsOf("detail").size(), 2);
    EXPECT_EQ(service->symbolsOf("detail").size(), 3);
    for (const auto &call : service->callsOf("detail"))
        EXPECT_FALSE(call.lite);
    EXPECT_EQ(service->symbolsOf("brief"), QStringList({"AAPL", "TSLA"}));
    // The full view gets fundamentals.
    EXPECT_TRUE(service->symbolsOf("fundamental").contains("MSFT"));

    // The records hold the answers and are stamped.
    EXPECT_TRUE(stock("AAPL")->isDetailReady());
    EXPECT_GT(stock("AAPL")->timestamp(), 0);

    // Loops: the list polls briefs, the full view details, both lite.
    service->calls.clear();
    pass(5);
    EXPECT_EQ(service->symbolsOf("detail"), QStringList({"MSFT"}));
    EXPECT_EQ(service->symbolsOf("brief"), QStringList({"AAPL", "TSLA"}));
    for (const auto &call : service->calls) {
        if (call.kind != "corporates") {
            EXPECT_TRUE(call.lite) << call.kind.toStdString();
        }
    }
}

TEST_F(QuotesWorkTest, BehaviourCodesChooseTheirFetches) {
    struct Case {
        const char *name;
        quint64 behavior;
        bool temporary;
        QStringList immediate; // kinds fetched at registration
        QStringList looped;    // kinds fetched on the quote loops (detail, brief, unit share)
    };
    const QList<Case> cases{
        {"list row", QXQuoteDetailBehaviorList, false, {"detail", "brief", "corporates"}, {"brief"}},
        {"compact panel", QXQuoteDetailBehaviorCompact, false, {"detail", "corporates"}, {"brief"}},
        {"full view", QXQuoteDetailBehaviorFull, false, {"detail", "corporates", "fundamental"}, {"detail"}},
        {"temporary full view", QXQuoteDetailBehaviorFull, true, {"detail", "corporates", "fundamental"}, {}},
        {"thumbnail", QXQuoteDetailBehaviorThumbnail, false, {}, {}},
        {"odd lot", QXQuoteDetailBehaviorIndependent, false, {"unitShare"}, {"unitShare"}},
    };
    const auto kinds = [&] {
        QStringList found;
        for (const auto &call : service->calls)
            if (!found.contains(call.kind)) found.append(call.kind);
        found.sort();
        return found;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto r = request({"D05"}, c.behavior);
        r->setTemporary(c.temporary);
        service->calls.clear();
        user->quotesCore()->get(r);
        settle();
        QStringList expected = c.immediate;
        expected.sort();
        EXPECT_EQ(kinds(), expected);
        service->calls.clear();
        work()->quotesLoopAction();
        work()->quoteBriefAction();
        work()->independentQuotesLoopAction();
        expected = c.looped;
        expected.sort();
        EXPECT_EQ(kinds(), expected);
        // Corporate actions follow every request in their loop, temporary or not.
        service->calls.clear();
        work()->corporatesLoopAction();
        EXPECT_TRUE(service->symbolsOf("corporates").contains("D05"));
        user->quotesCore()->remove(r);
    }
}

TEST_F(QuotesWorkTest, LongListsAreCutIntoGroupsOf500WithEachSymbolOnce) {
    QStringList symbols;
    for (int i = 0; i < 1001; ++i)
        symbols.append(QStringLiteral("S%1").arg(i));
    const auto big = request(symbols + QStringList{"S1", "S2"}, QXQuoteDetailBehaviorFull);
    user->quotesCore()->get(big);
    settle();
    QList<qsizetype> sizes;
    for (const auto &call : service->callsOf("detail"))
        sizes.append(call.symbols.size());
    EXPECT_EQ(sizes, (QList<qsizetype>{500, 500, 1}));
    service->calls.clear();
    pass(5);
    sizes.clear();
    for (const auto &call : service->callsOf("detail"))
        sizes.append(call.symbols.size());
    EXPECT_EQ(sizes, (QList<qsizetype>{500, 500, 1}));
}

TEST_F(QuotesWorkTest, LoopPassesFollowQuotePermissionsAndPanelStatus) {
    // Full views of every kind of market (detail loop); list rows (brief loop).
    const QStringList symbols{"AAPL", "VIX", "00700", "600519", "D05", "BHP"};
    const auto full = request(symbols, QXQuoteDetailBehaviorFull);
    const auto list = request(symbols, QXQuoteDetailBehaviorList);
    user->quotesCore()->get(full);
    user->quotesCore()->get(list);
    settle();

    struct Case {
        const char *name;
        QXUserQuotePermissions permissions;
        bool usCanLoop;
        QStringList detail;
        QStringList brief;
    };
    const QList<Case> cases{
        {"real-time everywhere", {true, 1, 1, false}, true, symbols, symbols},
        {"delayed Hong Kong",
         {false, 1, 1, false},
         true,
         {"AAPL", "VIX", "600519", "D05", "BHP"},
         {"AAPL", "VIX", "600519", "D05", "BHP"}},
        {"no A-share level, no Australian level",
         {true, 2, 0, false},
         true,
         {"AAPL", "VIX", "00700", "D05"},
         {"AAPL", "VIX", "00700", "D05"}},
        {"US market closed: VIX still polled, briefs unaffected",
         {true, 1, 1, false},
         false,
         {"VIX", "00700", "600519", "D05", "BHP"},
         symbols},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        user->userInfo()->updateQuotePermission(c.permissions);
        user->panelStatusWork()->setStatusOfMarket("US", {c.usCanLoop, 2});
        drainMain();
        service->calls.clear();
        work()->quotesLoopAction();
        work()->quoteBriefAction();
        QStringList detail = service->symbolsOf("detail"), brief = service->symbolsOf("brief");
        detail.sort();
        brief.sort();
        QStringList expectedDetail = c.detail, expectedBrief = c.brief;
        expectedDetail.sort();
        expectedBrief.sort();
        EXPECT_EQ(detail, expectedDetail);
        EXPECT_EQ(brief, expectedBrief);
    }
}

TEST_F(QuotesWorkTest, PermissionChangeFetchesAtOnceWithoutPermissionTests) {
    const auto full = request({"00700"}, QXQuoteDetailBehaviorFull);
    user->quotesCore()->get(full);
    settle();
    service->calls.clear();
    user->userInfo()->updateQuotePermission({false, 1, 1, false});
    drainMain();
    // The change is fetched at once (not a loop pass: delayed users still get the record once).
    EXPECT_EQ(service->symbolsOf("detail"), QStringList({"00700"}));
    service->calls.clear();
    pass(5);
    EXPECT_TRUE(service->symbolsOf("detail").isEmpty());
}

TEST_F(QuotesWorkTest, DelayedUsersGetBriefsOfTheirHongKongWatchlistGroup) {
    QXUserCore::setWatchListSource([](QXUserCore &, const QString &group) {
        return group == "-2" ? QStringList{"00005", "00700"} : QStringList();
    });
    user->userInfo()->updateQuotePermission({false, 1, 1, false});
    const auto list = request({"AAPL", "00700", "09988"}, QXQuoteDetailBehaviorList);
    user->quotesCore()->get(list);
    settle();
    EXPECT_EQ(service->symbolsOf("brief"), QStringList({"AAPL", "00005", "00700", "09988"}));
}

TEST_F(QuotesWorkTest, WithdrawnAndReleasedRequestsLeaveTheNextBatch) {
    auto kept = request({"AAPL"}, QXQuoteDetailBehaviorFull);
    auto withdrawn = request({"MSFT"}, QXQuoteDetailBehaviorFull);
    auto released = request({"TSLA"}, QXQuoteDetailBehaviorFull);
    for (const auto &r : {kept, withdrawn, released})
        user->quotesCore()->get(r);
    // Withdrawn before its immediate fetch: still fetched that once.
    user->quotesCore()->remove(withdrawn);
    settle();
    EXPECT_TRUE(service->symbolsOf("detail").contains("MSFT"));
    released.reset();
    service->calls.clear();
    pass(5);
    EXPECT_EQ(service->symbolsOf("detail"), QStringList({"AAPL"}));
}

TEST_F(QuotesWorkTest, PushTopicsFollowTheRegisteredRequests) {
    const auto full = request({"AAPL"}, QXQuoteDetailBehaviorFull);
    const auto list = request({"AAPL", "00700"}, QXQuoteDetailBehaviorList);
    const auto oddLot = request({"D05"}, QXQuoteDetailBehaviorIndependent);
    const auto crypto = std::make_shared<QXQuoteDetailRequest>(
        QList<std::shared_ptr<QXSecurity>>{user->quotesCore()->securityWithStock(
            QXStockModel::stockWithKeyValues({{"symbol", "BTC.USD"}, {"market", "VA"}, {"secType", "CC"}}))},
        QXQuoteDetailBehaviorList);
    for (const auto &r : {full, list, oddLot, crypto})
        user->quotesCore()->get(r);
    const auto w = work();
    ASSERT_TRUE(w->otherDetailArr());
    ASSERT_TRUE(w->otherSimpleArr());
    EXPECT_EQ(w->otherDetailArr()->size(), 1);
    EXPECT_TRUE(w->otherDetailArr()->first().contains("AAPL"));
    EXPECT_EQ(w->otherSimpleArr()->size(), 2); // AAPL and 00700; the odd-lot request subscribes nothing
    EXPECT_FALSE(w->otherSimpleArr()->join(",").contains("D05"));
    ASSERT_TRUE(w->digiSimpleArr());
    EXPECT_EQ(w->digiSimpleArr()->size(), 1);
    EXPECT_FALSE(w->digiDetailArr());
    EXPECT_FALSE(w->greyDetailArr());

    for (const auto &r : {full, list, oddLot, crypto})
        user->quotesCore()->remove(r);
    EXPECT_FALSE(w->otherDetailArr());
    EXPECT_FALSE(w->otherSimpleArr());
    EXPECT_FALSE(w->digiSimpleArr());
}

// --- Symbol sets ---

TEST(RequestSymbolEnumerate, ViewsAndUnions) {
    QXRequestSymbolEnumerate sets;
    EXPECT_TRUE(sets.usStockSymbols().isEmpty());
    sets.bondStockSymbolsSet.insert("B1");
    sets.bondYieldStockSymbolsSet.insert("Y1");
    EXPECT_EQ(sets.stockSymbols(), QStringList({"B1", "Y1"}));
    EXPECT_TRUE(sets.stockExceptBondsSymbols().isEmpty());
    EXPECT_EQ(sets.paramSetByMarket("SI", "OPT"), &sets.siStockSymbolsSet);
    EXPECT_EQ(sets.paramSetByMarket("hk", "opt"), &sets.hkOptParamsSet);
    EXPECT_EQ(sets.paramSetByMarket("SZ", "STK"), &sets.aStockSymbolsSet);
    EXPECT_EQ(sets.paramSetByMarket("XX", "STK"), nullptr);
    // Equal parameter dictionaries are one member.
    sets.optParamsSet.insert(QVariantMap{{"symbol", "AAPL"}, {"strike", 1}});
    sets.optParamsSet.insert(QVariantMap{{"strike", 1}, {"symbol", "AAPL"}});
    EXPECT_EQ(sets.optParams().size(), 1);
}

TEST(RequestSymbolEnumerate, BriefSymbolsOfDelayedUsersMergeTheHongKongWatchlist) {
    QXRequestSymbolEnumerate sets;
    sets.usStockSymbolsSet.insert("AAPL");
    sets.hkStockSymbolsSet.insert("00700");
    sets.hkStockSymbolsSet.insert("09988");
    EXPECT_EQ(sets.briefStockSymbols(true, {"00005"}), sets.briefStocksWithOptions());
    EXPECT_EQ(sets.briefStockSymbols(false, {}), sets.briefStocksWithOptions());
    EXPECT_EQ(sets.briefStockSymbols(false, {"00700", "00005"}),
              (QVariantList{"AAPL", "00700", "00005", "09988"}));
}

// --- Fetchers ---

TEST_F(QuotesWorkTest, FailedAnswersKeepTheRecordsAndCorporateActionsAreReplaced) {
    const auto full = request({"AAPL"}, QXQuoteDetailBehaviorFull);
    user->quotesCore()->get(full);
    settle();
    const double stamped = stock("AAPL")->timestamp();
    EXPECT_EQ(work()->briefWork()->corporatesOfSymbol("AAPL").size(), 1);
    service->fail = true;
    clock.advance(1s);
    work()->fetchDetailWithRequests(std::nullopt, false);
    EXPECT_EQ(stock("AAPL")->timestamp(), stamped);
    service->fail = false;
    // An answer without the symbol clears its actions.
    work()->briefWork()->applyCorporates({"AAPL"}, QVariantList{}, std::nullopt);
    EXPECT_TRUE(work()->briefWork()->corporatesOfSymbol("AAPL").isEmpty());
}

TEST_F(QuotesWorkTest, FuturesCryptoAndGreyMarketRecordsTakeTheirOwnServices) {
    const auto quotes = user->quotesCore();
    const auto futures = quotes->securityWithStock(QXStockModel::futStockWithSymbol("ES2412"));
    const auto unpriced = quotes->securityWithStock(QXStockModel::futStockWithSymbol("NQ2412"));
    const auto coin = quotes->securityWithStock(
        QXStockModel::stockWithKeyValues({{"symbol", "BTC.USD"}, {"market", "CC"}, {"secType", "CC"}}));
    const auto grey = stock("09999", "HK");
    // A new issue whose grey market is open whatever the clock says.
    auto hk = JSONObject::modelFromJSON<QXHKStockModel>(
        {{"symbol", "09999"}, {"market", "HK"}, {"secType", "STK"}});
    hk->setIpoDetail(QVariantMap{{"listingDate", "20240103"}});
    hk->setGreyMarketDetail(JSONObject::modelFromJSON<QXHKGreyMarketInfoModel>(
        QVariantMap{{"greyOpeningTime", 0}, {"greyClosingTime", 9e15}}));
    grey->setStockModel(hk);
    ASSERT_TRUE(futures && unpriced && coin && grey);
    ASSERT_TRUE(grey->isHKGreyInTradingExtended());
    service->pricedCodes = {"ES2412"};

    const auto full = std::make_shared<QXQuoteDetailRequest>(
        QList<std::shared_ptr<QXSecurity>>{futures, unpriced, coin, grey}, QXQuoteDetailBehaviorFull);
    quotes->get(full);
    settle();

    // Grey-market stocks go to the grey service one symbol each, never to the stock detail.
    EXPECT_EQ(service->symbolsOf("grey"), QStringList({"09999"}));
    EXPECT_FALSE(service->symbolsOf("detail").contains("09999"));
    ASSERT_TRUE(grey->hkStockModel() && grey->hkStockModel()->greyFullDetail());
    EXPECT_EQ(grey->hkStockModel()->greyFullDetail()->latestPrice()->toDouble(), 10);

    // Crypto details become the record's quote.
    EXPECT_EQ(service->symbolsOf("crypto"), QStringList({"BTC.USD"}));
    EXPECT_TRUE(coin->isDetailReady());

    // Futures: one price request; the priced record takes the item, the other changes nothing;
    // both fetch their missing contracts in one request.
    EXPECT_EQ(service->callsOf("futPrice").size(), 1);
    EXPECT_EQ(futures->priceItem()->doubleLatestPrice(), 10);
    EXPECT_TRUE(futures->isDetailReady());
    EXPECT_FALSE(unpriced->isDetailReady());
    EXPECT_EQ(service->callsOf("futContract").size(), 1);
    QStringList contracts = service->symbolsOf("futContract");
    contracts.sort();
    EXPECT_EQ(contracts, QStringList({"ES2412", "NQ2412"}));
    ASSERT_TRUE(futures->future().contractModel());

    // With their contracts known, a pass asks for prices only, stamped with the answer's time.
    service->calls.clear();
    service->futServerTime = 1800000000000;
    work()->fetchDetailWithRequests(std::nullopt, false);
    EXPECT_TRUE(service->callsOf("futContract").isEmpty());
    EXPECT_EQ(futures->timestamp(), 1800000000000);

    // A failed answer keeps what the records hold.
    service->fail = true;
    service->price = 20;
    work()->fetchDetailWithRequests(std::nullopt, false);
    EXPECT_EQ(futures->priceItem()->doubleLatestPrice(), 10);
    EXPECT_EQ(grey->hkStockModel()->greyFullDetail()->latestPrice()->toDouble(), 10);
}

TEST_F(QuotesWorkTest, AFuturesPackageIsAppliedOnlyOnceEveryPartHasAnswered) {
    const auto quotes = user->quotesCore();
    const auto main = quotes->securityWithStock(QXStockModel::futStockWithSymbol("ESmain"));
    const auto plain = quotes->securityWithStock(QXStockModel::futStockWithSymbol("CL2607"));
    const QHash<QString, std::shared_ptr<QXSecurity>> securities{{"ESmain", main}, {"CL2607", plain}};
    const auto futures = work()->futWork();

    // Parts still out: the contracts are set, nothing else yet.
    service->holdTradingTimes = true;
    futures->fetchFUTPackageWithSecurities(securities, false);
    ASSERT_TRUE(main->future().contractModel() && plain->future().contractModel());
    EXPECT_FALSE(main->future().marketStatusModel());
    EXPECT_EQ(service->symbolsOf("futRefer"), QStringList({"ESmain"})) << "only main contracts refer";
    // The last part completes the package.
    const auto held = service->heldTradingTimes;
    ASSERT_TRUE(held);
    held(QVariantList{QVariantMap{{"contractCode", "ESmain"},
                                  {"currentTradingTime", QVariantList{QVariantList{0, 9e15}}}},
                      QVariantMap{{"contractCode", "CL2607"},
                                  {"currentTradingTime", QVariantList{QVariantList{0, 9e15}}}}},
         std::nullopt);
    ASSERT_TRUE(main->future().contractTradingTime() && main->future().marketStatusModel());
    EXPECT_EQ(main->future().contractTradingState(), 0);
    ASSERT_TRUE(main->future().referContract());
    EXPECT_EQ(main->future().referContract()->contractCode(), "ES2606");
    EXPECT_EQ(main->future().referStart(), 100);
    EXPECT_EQ(main->future().referEnd(), 200);
    EXPECT_FALSE(plain->future().referContract());
    // The contract referred to has a record of its own with the main contract's times.
    const auto referred = quotes->securityWithIdentifier("ES2606");
    ASSERT_TRUE(referred);
    EXPECT_EQ(referred->future().contractTradingTime(), main->future().contractTradingTime());
    EXPECT_EQ(referred->future().contractModel()->contractCode(), "ES2606");

    // One failed part: nothing of that package is applied.
    const auto other = quotes->securityWithStock(QXStockModel::futStockWithSymbol("NQ2612"));
    service->holdTradingTimes = false;
    service->failStatuses = true;
    futures->fetchFUTPackageWithSecurities({{"NQ2612", other}}, false);
    EXPECT_TRUE(other->future().contractModel());
    EXPECT_FALSE(other->future().contractTradingTime());
}

TEST_F(QuotesWorkTest, GreyMarketStateChangesFetchEachSecurityOneSecondLater) {
    work();
    const auto first = stock("09988", "HK");
    const auto second = stock("09999", "HK");
    service->calls.clear();
    const QVariantList elements{QVariant::fromValue(first), QVariant(QStringLiteral("not a security")),
                                QVariant::fromValue(second)};
    qx::NotificationCenter::defaultCenter().post(kQXGreyMarketStateChangedNotification, qx::Value(elements));
    // Not a list: ignored.
    qx::NotificationCenter::defaultCenter().post(kQXGreyMarketStateChangedNotification,
                                                 qx::Value(QVariant::fromValue(first)));
    drainMain();
    EXPECT_TRUE(service->callsOf("grey").isEmpty()) << "fetched before the second passed";
    clock.advance(1s);
    drainMain();
    ASSERT_EQ(service->callsOf("grey").size(), 2);
    EXPECT_EQ(service->callsOf("grey")[0].symbols, QStringList({"09988"}));
    EXPECT_EQ(service->callsOf("grey")[1].symbols, QStringList({"09999"}));
}

TEST_F(QuotesWorkTest, FuturesListRowsTakeBriefPricesAndBriefsMakeMissingRecords) {
    const auto quotes = user->quotesCore();
    const auto row = quotes->securityWithStock(QXStockModel::futStockWithSymbol("ES2412"));
    service->extraBriefCode = "GC2412";
    const auto rows = std::make_shared<QXQuoteDetailRequest>(QList<std::shared_ptr<QXSecurity>>{row},
                                                             QXQuoteDetailBehaviorList);
    quotes->get(rows);
    settle();
    EXPECT_EQ(service->symbolsOf("futBrief"), QStringList({"ES2412"}));
    EXPECT_EQ(row->priceItem()->doubleLatestPrice(), 10);
    EXPECT_EQ(row->delay(), 1);
    // A code the answer adds gets a record of its own.
    const auto made = quotes->securityWithIdentifier("GC2412");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->priceItem()->doubleLatestPrice(), 10);

    // The brief loop asks again.
    service->calls.clear();
    pass(5);
    EXPECT_TRUE(service->symbolsOf("futBrief").contains("ES2412"));
}

TEST(QuoteFetchService, CallsAServiceDoesNotServeAnswerItsError) {
    struct Bare : QXQuoteFetchService {
        void fetchGlobalStockDetail(const QStringList &, bool, Completion) override {}
        void fetchGlobalFundamental(const QStringList &, bool, bool, Completion) override {}
        void fetchStockBriefs(const QStringList &, bool, Completion) override {}
        void fetchCorporateActions(const QStringList &, Completion) override {}
        void fetchUnitShareDetail(const QStringList &, QXMarketType, Completion) override {}
    } bare;
    int errors = 0;
    const auto count = [&](const qx::Value &, const std::optional<qx::Error> &error) {
        if (error && *error == QXQuoteFetchService::unsupportedError()) ++errors;
    };
    bare.fetchCryptoDetails({"BTC"}, count);
    bare.fetchGreyMarketDetail("09999", count);
    bare.fetchFuturesPrices({"ES2412"}, count);
    bare.fetchFuturesContracts({"ES2412"}, count);
    bare.fetchFuturesBriefs({"ES2412"}, count);
    bare.fetchFuturesTradingTimes({"ES2412"}, count);
    bare.fetchFuturesMarketStatuses({"ES2412"}, count);
    bare.fetchFuturesRefers({"ES2412"}, count);
    EXPECT_EQ(errors, 8);
}

// --- User core ---

class LoginScreen : public QXLoginResponse {
public:
    QList<std::optional<QXLoginFailureContext>> answers;
    std::optional<qx::Signal<bool>> password;
    int passwordPages = 0;
    void loginCompleteWithContext(const std::optional<QXLoginFailureContext> &context) override {
        answers.append(context);
    }
    std::optional<qx::Signal<bool>> passwordSettingSignal() override { return password; }
    void enterSetPasswordPage() override { ++passwordPages; }
};

TEST_F(QuotesWorkTest, SignInCompletesOrFailsOnThePasswordStep) {
    QXUserCoreSteps::setStep(QXUserCoreSteps::activeUserID, [](QXUserCore &) {});
    QXUserCoreSteps::setStep(QXUserCoreSteps::resetHosts, [](QXUserCore &) {});
    user->userInfo()->setIdentity({"U1", "U1", "access", "refresh"});

    auto screen = std::make_shared<LoginScreen>();
    screen->password = qx::Signal<bool>::create([](const qx::Observer<bool> &o) { o.sendNext(true); });
    user->readyForLoginWithCompleteTarget(screen);
    ASSERT_EQ(screen->answers.size(), 1);
    EXPECT_FALSE(screen->answers.first()) << "a user without the password duty is signed in";
    EXPECT_EQ(screen->passwordPages, 0);
    EXPECT_TRUE(user->panelStatusWork()->isMonitoring());
    EXPECT_EQ(user->subscribedReadinessTopics().isEmpty(), false);
    EXPECT_TRUE(user->skippedSteps().contains(QXUserCoreSteps::tradeAccountManager));

    user->userInfo()->setNeedSetLoginPassword(true);
    auto refused = std::make_shared<LoginScreen>();
    refused->password = qx::Signal<bool>::create([](const qx::Observer<bool> &o) { o.sendNext(false); });
    user->readyForLoginWithCompleteTarget(refused);
    EXPECT_EQ(refused->passwordPages, 1);
    ASSERT_EQ(refused->answers.size(), 1);
    ASSERT_TRUE(refused->answers.first());
    EXPECT_EQ(refused->answers.first()->customCode, 100003);
    EXPECT_EQ(refused->answers.first()->code, -1);
    QXUserCoreSteps::resetSteps();
}

TEST_F(QuotesWorkTest, QuoteLevelsGateMarketPolling) {
    int hk = 0, cn = 0;
    loop.loopWithWork([&] { ++hk; }, "__HKmarket_ticks", 1);
    loop.loopWithWork([&] { ++cn; }, "__SHmarket_ticks", 1);
    user->userInfo()->updateQuotePermission({false, 2, 0, false});
    user->updateLoopStatus();
    user->updateLoopStatus(); // repeated: still one suspension of this owner
    pass(2);
    EXPECT_EQ(hk, 1);
    EXPECT_EQ(cn, 1);
    user->userInfo()->updateQuotePermission({true, 1, 0, false});
    user->updateLoopStatus();
    pass(2);
    EXPECT_EQ(hk, 3);
    EXPECT_EQ(cn, 3);
    loop.removeLoopWorkWithIdentifier("__HKmarket_ticks");
    loop.removeLoopWorkWithIdentifier("__SHmarket_ticks");
}

} // namespace qx_quotes_work_test

namespace qx_quotes_work_test {

TEST_F(QuotesWorkTest, OptionsAndCombinationsTakeTheOptionServiceWithTheLatestHashKey) {
    const auto quotes = user->quotesCore();
    const auto option = [&](const QString &symbol, const QString &market, const QString &strike,
                            const QString &expiry) {
        return quotes->securityWithStock(QXStockModel::stockWithKeyValues({{"symbol", symbol},
                                                                           {"market", market},
                                                                           {"secType", "OPT"},
                                                                           {"strike", strike},
                                                                           {"right", "CALL"},
                                                                           {"expiry", expiry}}));
    };
    const auto us = option("AAPL", "US", "200.0", "20260116");
    const auto hk = option("00700", "HK", "400.0", "20260129");
    const auto combo = quotes->securityWithStock(QXStockModel::mlegStockWithCombinedSymbol(
        "SPY|SPY 20260116 400 CALL B 1|SPY 20260116 410 CALL S 1", "US"));
    ASSERT_TRUE(us && hk && combo);
    combo->updateName("kept name");
    const QString usIdentifier = us->identifier();

    const auto view = std::make_shared<QXQuoteDetailRequest>(
        QList<std::shared_ptr<QXSecurity>>{us, hk, combo}, QXQuoteDetailBehaviorFull);
    quotes->get(view);
    settle();

    // US options by item list, Hong Kong ones for their market, combinations for theirs; a
    // first fetch sends no hash key.
    ASSERT_EQ(service->optionCalls.size(), 2);
    EXPECT_FALSE(service->optionCalls[0].market);
    EXPECT_EQ(service->optionCalls[1].market, "HK");
    for (const auto &call : service->optionCalls)
        EXPECT_FALSE(call.hashKey);
    EXPECT_EQ(service->optionCalls[0].items.first().toMap().value("right"), "call");
    EXPECT_FALSE(service->symbolsOf("detail").contains("AAPL"));
    ASSERT_EQ(service->mlegCalls.size(), 1);
    EXPECT_EQ(service->mlegCalls[0].market, "US");

    // Each answer item lands in its own record: the US answer names no market and finds the
    // US record, the Hong Kong one takes the requested market.
    EXPECT_EQ(quotes->securityWithIdentifier(usIdentifier), us);
    ASSERT_TRUE(std::dynamic_pointer_cast<QXUSOptionModel>(us->stockModel()));
    EXPECT_EQ(us->stockModel()->latestPrice()->toDouble(), 10);
    ASSERT_TRUE(std::dynamic_pointer_cast<QXUSOptionModel>(hk->stockModel()));
    EXPECT_EQ(hk->stockModel()->latestPrice()->toDouble(), 10);

    // The combination keeps its identity and name, takes the Chinese name and the answer's time;
    // the entry without a request id changes nothing.
    const auto mleg = std::dynamic_pointer_cast<QXMLegOptionModel>(combo->stockModel());
    ASSERT_TRUE(mleg);
    EXPECT_EQ(mleg->strategy(), "VERTICAL");
    EXPECT_EQ(mleg->symbol(), combo->symbol());
    EXPECT_EQ(combo->name(), "kept name");
    EXPECT_EQ(combo->nameCN(), "组合");
    work()->detailWork()->fetchMlegOptionWithSymbols(service->mlegCalls[0].items, "US", false);
    EXPECT_EQ(combo->timestamp(), 1900000000000);

    // A looping fetch sends the key of the latest answer, whichever fetch it came from; a
    // non-looping one none.
    const auto detail = work()->detailWork();
    const QVariantList usItems = service->optionCalls[0].items;
    EXPECT_EQ(detail->hashKey(), "k2");
    service->optionCalls.clear();
    detail->fetchGlobalOptionWithSymbols(usItems, true);
    detail->fetchGlobalOptionByMarket("US", usItems, false);
    ASSERT_EQ(service->optionCalls.size(), 2);
    EXPECT_EQ(service->optionCalls[0].hashKey, "k2");
    EXPECT_FALSE(service->optionCalls[1].hashKey);

    // A failed answer keeps the records and the key.
    service->fail = true;
    service->price = 20;
    const auto calls = service->optionCalls.size();
    work()->fetchDetailWithRequests(std::nullopt, false);
    EXPECT_EQ(service->optionCalls.size(), calls + 2);
    EXPECT_EQ(us->stockModel()->latestPrice()->toDouble(), 10);
    EXPECT_EQ(combo->stockModel()->latestPrice()->toDouble(), 10);
    EXPECT_EQ(detail->hashKey(), "k2");
}

TEST_F(QuotesWorkTest, OptionFetchesAreCutIntoGroupsAndEmptyListsSendNothing) {
    const auto detail = work()->detailWork();
    QVariantList options, combos;
    for (int i = 0; i < 501; ++i)
        options.append(QVariantMap{
            {"symbol", "AAPL"}, {"right", "call"}, {"expiry", 1}, {"strike", QString::number(i)}});
    for (int i = 0; i < 25; ++i)
        combos.append(QVariantMap{{"reqId", QString::number(i)}});
    detail->fetchGlobalOptionWithSymbols({}, false);
    detail->fetchGlobalOptionByMarket("HK", {}, false);
    detail->fetchMlegOptionWithSymbols({}, "US", false);
    EXPECT_TRUE(service->optionCalls.isEmpty());
    EXPECT_TRUE(service->mlegCalls.isEmpty());

    detail->fetchGlobalOptionWithSymbols(options, false);
    detail->fetchGlobalOptionByMarket("US", options, false);
    detail->fetchMlegOptionWithSymbols(combos, "HK", false);
    QList<qsizetype> sizes;
    for (const auto &call : service->optionCalls)
        sizes.append(call.items.size());
    EXPECT_EQ(sizes, QList<qsizetype>({500, 1, 501}));
    sizes.clear();
    for (const auto &call : service->mlegCalls)
        sizes.append(call.items.size());
    EXPECT_EQ(sizes, QList<qsizetype>({10, 10, 5}));
}

} // namespace qx_quotes_work_test

namespace qx_quotes_work_test {

TEST_F(QuotesWorkTest, TradingSessionChangesRefreshTheUSOptionsOfEveryRequestAtOnce) {
    const auto quotes = user->quotesCore();
    const auto option = [&](const QString &symbol, const QString &market) {
        return quotes->securityWithStock(QXStockModel::stockWithKeyValues({{"symbol", symbol},
                                                                           {"market", market},
                                                                           {"secType", "OPT"},
                                                                           {"strike", "10.0"},
                                                                           {"right", "PUT"},
                                                                           {"expiry", "20300118"}}));
    };
    const auto us = option("AAPL", "US");
    const auto hk = option("00700", "HK");
    const auto row = std::make_shared<QXQuoteDetailRequest>(QList<std::shared_ptr<QXSecurity>>{us, hk},
                                                            QXQuoteDetailBehaviorList);
    quotes->get(row);
    settle();
    service->optionCalls.clear();
    service->calls.clear();

    for (const QString &name : {QXTradingSessionMonitor::stateChangedNotification,
                                QXTradingSessionMonitor::listRefreshNeededNotification}) {
        SCOPED_TRACE(name.toStdString());
        qx::NotificationCenter::defaultCenter().post(name, qx::Value());
        drainMain();
        // Only the US option, its detail without a hash key and its brief by unique symbol.
        ASSERT_EQ(service->optionCalls.size(), 1);
        EXPECT_FALSE(service->optionCalls[0].market);
        EXPECT_FALSE(service->optionCalls[0].hashKey);
        ASSERT_EQ(service->optionCalls[0].items.size(), 1);
        EXPECT_EQ(service->optionCalls[0].items[0].toMap().value("symbol"), "AAPL");
        EXPECT_EQ(service->symbolsOf("brief"), QStringList({us->stock()->uniqueSymbol()}));
        service->optionCalls.clear();
        service->calls.clear();
    }
}

} // namespace qx_quotes_work_test
