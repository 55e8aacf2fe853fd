// The quote and omnibus trade engines: builder arguments -> method, path, query and body of
// the request they would send (built by the session manager, never sent), and the
// parameter-failure engine for unusable arguments.
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/fake_transport.h"
#include "net/http/QXStockAPI.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXServiceProviders.h"
#include "net/services/QXStockEngine.h"
#include "net/services/engine_request_support.h"
#include "platform/json.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

using qx::test::buildRequest;
using qx::test::EngineRequest;

std::shared_ptr<QXSecurity> security(const char *market, const char *symbol, const char *secType = "STK") {
    return std::make_shared<QXSecurity>(QString::fromLatin1(market), QString::fromUtf8(symbol), QString::fromLatin1(secType));
}

class ServiceEnginesTest : public ::testing::Test {
protected:
    const QXHookOverride periods = QXStockAPI::periodStringFromPeriod().override([](qint64 period) {
        return period == 1 ? QStringLiteral("day") : period == 2 ? QStringLiteral("5min") : QString();
    });
    const QXHookOverride accountID =
        QXServiceProviders::currentAccountID().override([] { return QStringLiteral("U1"); });
};

TEST_F(ServiceEnginesTest, OrderPlacementFamily) {
    const qx::ValueMap order{{QStringLiteral("symbol"), QStringLiteral("AAPL")},
                             {QStringLiteral("action"), QStringLiteral("BUY")},
                             {QStringLiteral("total_quantity"), 10}};
    const EngineRequest place = buildRequest(QXOminibusTradeEngine::placeOrderWithParams(order));
    EXPECT_EQ(place.request.HTTPMethod(), "POST");
    EXPECT_EQ(place.path, QStringLiteral("/base/orders"));
    EXPECT_EQ(place.queryValue("symbol"), QStringLiteral("AAPL"));
    EXPECT_EQ(place.queryValue("total_quantity"), QStringLiteral("10"));
    EXPECT_TRUE(place.request.HTTPBody().isEmpty());
    // The trade header's content type is merged after the form serializer's, so it wins.
    EXPECT_EQ(place.request.valueForHTTPHeaderField("Content-Type"), "application/json;charset=UTF-8");

    qx::ValueMap modify = order;
    modify.insert(QStringLiteral("id"), 42);
    EXPECT_EQ(buildRequest(QXOminibusTradeEngine::tradeOrderModifyWithParams(modify)).path,
              QStringLiteral("/base/orders/42/modify"));
    // Without an id no "/orders//modify" is ever sent.
    EXPECT_EQ(buildRequest(QXOminibusTradeEngine::tradeOrderModifyWithParams(order)).failure, -999);
    EXPECT_EQ(buildRequest(QXOminibusTradeEngine::placeOrderWithParams({})).failure, -999);

    const EngineRequest cancel = buildRequest(QXOminibusTradeEngine::tradeCancelOrderWithId(QStringLiteral("7 8/9"), QStringLiteral("U2")));
    EXPECT_EQ(cancel.path, QStringLiteral("/base/orders/7%208%2F9/cancel"));
    EXPECT_EQ(cancel.queryValue("orderId"), QStringLiteral("7 8/9"));
    EXPECT_EQ(cancel.queryValue("account_id"), QStringLiteral("U2"));

    const EngineRequest batch = buildRequest(QXOminibusTradeEngine::tradeBatchCancelOrderWithId({QStringLiteral("1"), QStringLiteral("2")},
                                                                                QStringLiteral("U2")));
    EXPECT_EQ(batch.body.value(QStringLiteral("order_ids")).toStringList(), QStringList({"1", "2"}));
    EXPECT_EQ(batch.queryValue("account_id"), QStringLiteral("U2"));

    const EngineRequest multi = buildRequest(QXOminibusTradeEngine::placeMultiOrdersWithParams({{QStringLiteral("orders"), qx::ValueList{order}}}));
    EXPECT_EQ(multi.path, QStringLiteral("/base/orders/multi"));
    EXPECT_EQ(multi.queryValue("account_id"), QStringLiteral("U1"));
    EXPECT_EQ(multi.body.value(QStringLiteral("orders")).toList().size(), 1);
}

// The batch contract query sends each security in its trade form: a symbol (option terms only for
// OPT, IOPT and WAR), or a combination's legs under "contracts" with its "combo_type".
TEST_F(ServiceEnginesTest, BatchContractQuerySendsEachSecuritysTradeForm) {
    const auto withTerms = [](const char *market, const char *symbol, const char *secType) {
        auto stock = std::make_shared<QXStockModel>(QString::fromLatin1(market), QString::fromLatin1(symbol),
                                                    QString::fromLatin1(secType));
        stock->setExpiry(QStringLiteral("20260116"));
        stock->setStrike(QStringLiteral("200"));
        stock->setRight(QStringLiteral("CALL"));
        return QXSecurity::securityWithStock(stock);
    };
    const auto combo = QXSecurity::securityWithStock(QXStockModel::mlegStockWithCombinedSymbol(
        "SPY|SPY 20240119 400 CALL B 1|SPY 20240119 410 CALL S 1", "US"));
    ASSERT_TRUE(combo->mlegOptionModel());
    combo->mlegOptionModel()->setStrategy(QStringLiteral("VERTICAL"));
    // Futures options carry their terms as options do (an option type by its code); futures never.
    const QList<std::shared_ptr<QXSecurity>> securities = {
        security("US", "AAPL"), withTerms("US", "AAPL", "OPT"), withTerms("HK", "13445", "WAR"),
        withTerms("HK", "12345", "IOPT"), withTerms("US", "MSFT", "STK"), withTerms("FUT", "ES", "FOPT"),
        withTerms("FUT", "ES2603", "FUT"), combo};
    const EngineRequest built = buildRequest(QXOminibusTradeEngine::fetchContractInfoWithSecurities(securities, QStringLiteral("U7")));
    EXPECT_EQ(built.path, QStringLiteral("/base/contracts/batch-query"));
    EXPECT_EQ(built.queryValue("account_id"), QStringLiteral("U7"));
    const qx::ValueList sent = built.body.value(QStringLiteral("contracts")).toList();
    ASSERT_EQ(sent.size(), securities.size());

    struct Expected {
        const char *name;
        bool terms;
    };
    const Expected singles[] = {{"stock", false},          {"option", true},
                                {"warrant", true},         {"callable bull/bear", true},
                                {"stock that holds terms", false}, {"futures option", true},
                                {"futures that holds terms", false}};
    for (int i = 0; i < 7; ++i) {
        const qx::ValueMap entry = sent.at(i).toMap();
        EXPECT_TRUE(entry.contains(QStringLiteral("symbol"))) << singles[i].name;
        EXPECT_TRUE(entry.contains(QStringLiteral("sec_type"))) << singles[i].name;
        EXPECT_FALSE(entry.contains(QStringLiteral("contracts"))) << singles[i].name;
        for (const char *term : {"expiry", "strike", "right"})
            EXPECT_EQ(entry.contains(QString::fromLatin1(term)), singles[i].terms) << singles[i].name << " " << term;
    }
    const qx::ValueMap legs = sent.at(7).toMap();
    EXPECT_EQ(legs.keys(), (QStringList{"combo_type", "contracts", "market", "sec_type"}));
    EXPECT_EQ(legs.value(QStringLiteral("sec_type")).toString(), QStringLiteral("MLEG"));
    EXPECT_EQ(legs.value(QStringLiteral("combo_type")).toString(), QStringLiteral("VERTICAL"));
    const qx::ValueList legList = legs.value(QStringLiteral("contracts")).toList();
    ASSERT_EQ(legList.size(), 2);
    EXPECT_EQ(legList.at(0).toMap().value(QStringLiteral("strike")).toString(), QStringLiteral("400"));
    EXPECT_EQ(legList.at(1).toMap().value(QStringLiteral("action")).toString(), QStringLiteral("SELL"));
}

TEST_F(ServiceEnginesTest, TradeQueries) {
    struct Case {
        const char *name;
        std::shared_ptr<QXBaseRequestEngine> engine;
        const char *method;
        const char *path;
        qx::test::QueryEntries query;
    };
    const auto sec = security("US", "AAPL");
    const std::vector<Case> cases = {
        {"orders", QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("U1"), 1), "GET", "/base/orders",
         {{"account_id", "U1"}, {"order_status_type", "ACTIVE"}, {"seg_type", "ALL"}, {"since_date", nullptr}}},
        {"orders any status", QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("U1"), 9), "GET",
         "/base/orders", {{"order_status_type", nullptr}}},
        {"recent orders", QXOminibusTradeEngine::fetchMOClientsOrdersWithAccountId(QStringLiteral("U9"), 3), "GET",
         "/base/multi-accounts/orders/recent", {{"limit", "1000"}, {"order_status_type", "FILLED"}, {"account_id", nullptr}}},
        {"positions", QXOminibusTradeEngine::fetchProtfolioPositionWithSegType(QString(), QStringLiteral("U1")), "GET",
         "/base/portfolio/positions", {{"seg_type", "SEC"}, {"account_id", "U1"}, {"analyse_pnl", "1"}}},
        {"assets", QXOminibusTradeEngine::fetchProtfolioAssetsWithAccountId(QStringLiteral("U1"), QStringLiteral("HKD")),
         "GET", "/base/portfolio/assets", {{"base_currency", "HKD"}, {"account_id", "U1"}}},
        {"history", QXOminibusTradeEngine::fetchOrderHistoryWithOrderId(QStringLiteral("77"), QStringLiteral("U1")), "GET",
         "/base/orders/77/histories", {{"account_id", "U1"}}},
        {"detail", QXOminibusTradeEngine::fetchOrderDetailWithOrderId(QStringLiteral("77"), QStringLiteral("U1")), "GET",
         "/base/orders/77", {{"show_charges", "1"}}},
        {"contracts", QXOminibusTradeEngine::fetchContractInfoWithSecurity(sec, QStringLiteral("U1")), "GET",
         "/base/contracts", {{"symbol", "AAPL"}, {"sec_type", "STK"}, {"account_id", "U1"}}},
        {"markings", QXOminibusTradeEngine::fetchTradingMarketWithAccountID(QStringLiteral("U1"), sec, 1955, 1, 2), "GET",
         "/base/trade_markings/five_day_minutely", {{"group_by", "five_day_minutely"}, {"since", "1"}}},
        {"estimate stop limit",
         QXOminibusTradeEngine::fetchEstimateQuantityOfSecurity(sec, {}, {}, 4, 0, 0, false, false, QString(), QString()),
         "GET", "/base/orders/estimate-quantity",
         {{"limit_price", "0"}, {"stop_price", "0"}, {"action", "BUY"}, {"order_type", "STP_LMT"}}},
        {"estimate market",
         QXOminibusTradeEngine::fetchEstimateQuantityOfSecurity(sec, 5, 6, 1, 1, 0, true, true, QString(), QString()),
         "GET", "/base/orders/estimate-quantity",
         {{"limit_price", nullptr}, {"stop_price", nullptr}, {"action", "SELL"}, {"enable_fractional_share", "1"},
          {"attrs", "ODD_LOT"}}},
        {"estimate algorithmic",
         QXOminibusTradeEngine::fetchEstimateQuantityOfSecurity(sec, 5, {}, 6, 0, 2, false, false, QString(), QString()),
         "GET", "/base/orders/estimate-quantity", {{"limit_price", "5"}, {"order_type", "TWAP"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EngineRequest built = buildRequest(c.engine);
        ASSERT_FALSE(built.paramsError);
        EXPECT_EQ(built.request.HTTPMethod(), QByteArray(c.method));
        EXPECT_EQ(built.path, QString::fromLatin1(c.path));
        qx::test::expectQuery(built, c.query);
    }
    // Unusable arguments.
    EXPECT_EQ(buildRequest(QXOminibusTradeEngine::fetchTradingMarketWithAccountID(QStringLiteral("U1"), sec, 60, 1, 2)).failure, -999);
    EXPECT_EQ(buildRequest(QXOminibusTradeEngine::fetchEstimateQuantityOfSecurity(
                  security("FUT", "ESmain", "FUT"), {}, {}, 1, 0, 0, false, false, QString(), QString())).failure,
              -999);
    EXPECT_EQ(buildRequest(QXOminibusTradeEngine::fetchProtfolioPositionWithSegType(QString(), QString())).failure, -999);
}

TEST_F(ServiceEnginesTest, OrdersOfAnotherAccountGoToItsHost) {
    auto single = QXOminibusTradeEngine::fetchOrderDetailWithOrderId(QStringLiteral("5"), QStringLiteral("U2"));
    EXPECT_TRUE(single->accountID().isEmpty()); // one omnibus account: the ordinary host
    const QXHookOverride omnibusAccounts = QXServiceProviders::omnibusAccounts().override([] {
        return QList<QXServiceOmnibusAccount>{{QStringLiteral("U1"), QStringLiteral("SG")},
                                              {QStringLiteral("U2"), QStringLiteral("HK")}};
    });
    auto other = QXOminibusTradeEngine::fetchOrderDetailWithOrderId(QStringLiteral("5"), QStringLiteral("U2"));
    EXPECT_EQ(other->accountID(), QStringLiteral("U2"));
    EXPECT_EQ(other->query()->value(QStringLiteral("license")).toString(), QStringLiteral("HK"));
    auto current = QXOminibusTradeEngine::fetchOrderDetailWithOrderId(QStringLiteral("5"), QStringLiteral("U1"));
    EXPECT_TRUE(current->accountID().isEmpty());
}

TEST_F(ServiceEnginesTest, QuoteEndpoints) {
    const EngineRequest briefs = buildRequest(QXStockEngine::fetchStockBriefAllWithSymbols({QStringLiteral("AAPL")}, true));
    EXPECT_EQ(briefs.request.HTTPMethod(), "POST");
    EXPECT_EQ(briefs.path, QStringLiteral("/base/stock_info/brief/all"));
    EXPECT_EQ(qx::toJson(briefs.body), R"({"hkDelay":false,"items":[{"symbol":"AAPL"}],"lite":true})");
    EXPECT_EQ(briefs.queryValue("refreshOptFut"), QStringLiteral("1"));
    EXPECT_EQ(buildRequest(QXStockEngine::fetchStockBriefAllWithSymbols({}, true)).failure, -999);
    EXPECT_EQ(buildRequest(QXStockEngine::fetchStockBriefAllWithSymbols({QStringLiteral("  ")}, true)).failure, -999);

    // Symbols are path segments, encoded.
    EXPECT_EQ(buildRequest(QXStockEngine::fetchStockDetailWithSymbol(QStringLiteral("AAPL  260116C00200000"), QXMarketTypeUS)).path,
              QStringLiteral("/base/stock_info/detail/AAPL%20%20260116C00200000"));
    EXPECT_EQ(buildRequest(QXStockEngine::fetchHKStockChartBargainWithSymbol(QStringLiteral("00700/../x"))).path,
              QStringLiteral("/base/hkstock/stock_info/ask_bid/00700%2F..%2Fx"));

    const EngineRequest ticks =
        buildRequest(QXStockEngine::fetchTradeTickWithSecurityTimestampLimit(security("US", "AAPL"), 3 * 60000 - 1, 10));
    EXPECT_EQ(ticks.path, QStringLiteral("/base/stock_info/trade_tick/minute/AAPL"));
    EXPECT_EQ(ticks.queryValue("minute"), QStringLiteral("120000"));
    EXPECT_EQ(buildRequest(QXStockEngine::fetchTradeTickWithSecurityTimestampLimit(security("SI", "D05"), 1, 1)).failure, -999);

    const EngineRequest search = buildRequest(QXStockEngine::fetchStockSearchResultWithString(QString(60, QLatin1Char('a')), 0x4 | 0x10));
    EXPECT_EQ(search.queryValue("market"), QStringLiteral("SH,SZ,UK,SI,AU,NZ"));
    EXPECT_EQ(search.queryValue("keyword").size(), 50);
    EXPECT_FALSE(search.hasQuery("withCryptoCurrency"));

    // No chip distribution outside US and HK: a failing engine, so completions still run.
    EXPECT_EQ(buildRequest(QXStockEngine::fetchStockCYQWithSecurity(security("SI", "D05"), 1)).failure, -999);
    EXPECT_EQ(buildRequest(QXStockEngine::fetchStockCYQWithSecurity(security("HK", "00700"), 1)).path,
              QStringLiteral("/base/hkstock/stock_info/cyq/00700"));
}

TEST_F(ServiceEnginesTest, KLinesAndTrendsByMarket) {
    struct Case {
        const char *market;
        const char *path;
        bool manualRefresh, hourTrading;
    };
    for (const Case &c : {Case{"US", "/base/stock_info/candle_stick/day/X", true, true},
                          Case{"AU", "/base/austock/stock_info/candle_stick/day/X", true, false},
                          Case{"SI", "/base/sistock/stock_info/candle_stick/day/X", false, false}}) {
        SCOPED_TRACE(c.market);
        QXKChartRequest request;
        request.security = security(c.market, "X");
        request.chartPeriod = 1;
        request.limit = 5;
        const EngineRequest built = buildRequest(QXStockEngine::fetchKLineDataWithRequest(request, true));
        EXPECT_EQ(built.path, QString::fromLatin1(c.path));
        EXPECT_EQ(built.hasQuery("manualRefresh"), c.manualRefresh);
        EXPECT_EQ(built.hasQuery("withHourTrading"), c.hourTrading);
        EXPECT_EQ(built.queryValue("withTodayBars"), QStringLiteral("1"));
    }
    QXKChartRequest unknownPeriod;
    unknownPeriod.security = security("US", "X");
    unknownPeriod.chartPeriod = 99;
    EXPECT_EQ(buildRequest(QXStockEngine::fetchKLineDataWithRequest(unknownPeriod, false)).failure, -999);

    // A bond yield goes to the bond market whatever the caller says, without manual refresh.
    const EngineRequest bondYield = buildRequest(QXStockEngine::fetchCandleStickWithBridgeParams(
        {{QStringLiteral("period"), QStringLiteral("day")}, {QStringLiteral("symbol"), QStringLiteral("US10Y")},
         {QStringLiteral("secType"), QStringLiteral("BOND_YIELD")}},
        QXMarketTypeHK, true));
    EXPECT_EQ(bondYield.path, QStringLiteral("/base/api/bond/candle_stick/day/US10Y"));
    EXPECT_FALSE(bondYield.hasQuery("manualRefresh"));

    const EngineRequest usTrend = buildRequest(QXStockEngine::fetchTrendDataWithSecurityPeriodBeginTime(security("US", "X"), 1, {}));
    EXPECT_FALSE(usTrend.hasQuery("manualRefresh"));
    EXPECT_EQ(usTrend.queryValue("tradingStatus"), QStringLiteral("0"));
    const EngineRequest hkTrend = buildRequest(
        QXStockEngine::fetchTrendDataWithSecurityPeriodBeginTimeManualRefreshTradingStatusWithHourTradingWithOvernight(
            security("HK", "00700"), 2, {}, true, {}, false, false));
    EXPECT_EQ(hkTrend.path, QStringLiteral("/base/hkstock/stock_info/time_trend/5min/00700"));
    EXPECT_EQ(hkTrend.queryValue("manualRefresh"), QStringLiteral("1"));
    EXPECT_EQ(hkTrend.queryValue("beginTime"), QStringLiteral("-1"));
}

TEST_F(ServiceEnginesTest, MarketLists) {
    EXPECT_EQ(buildRequest(QXStockEngine::getTopicsWithMarket(QXMarketTypeSI)).queryValue("order"), QStringLiteral("deskv7"));
    EXPECT_EQ(buildRequest(QXStockEngine::getTopicsWithMarket(QXMarketTypeBOND)).path, QStringLiteral("/base/api/bond/market/topics"));
    const qx::ValueMap filter{{QStringLiteral("rating"), QStringLiteral("A")}};
    const EngineRequest bond = buildRequest(QXStockEngine::fetchMarketQuoteWithMarketType(
        QXMarketTypeBOND, QStringLiteral("BOND"), QStringLiteral("t1"), QString(), 5, 0, 20, QString(), filter));
    EXPECT_EQ(bond.path, QStringLiteral("/base/api/bond/list"));
    const qx::ValueMap body = bond.body;
    EXPECT_EQ(body.value(QStringLiteral("id")).toString(), QStringLiteral("ALL"));
    EXPECT_EQ(body.value(QStringLiteral("rating")).toString(), QStringLiteral("A"));
    EXPECT_EQ(body.value(QStringLiteral("topicId")).toString(), QStringLiteral("t1"));
    EXPECT_FALSE(body.contains(QStringLiteral("minMarketCap")));
    EXPECT_FALSE(bond.hasQuery("topicId"));
    const EngineRequest forex = buildRequest(QXStockEngine::fetchMarketQuoteWithMarketType(
        QXMarketTypeFOREX, QStringLiteral("FOREX"), QStringLiteral("majors"), QString(), 0, 0, 20, QString(), std::nullopt));
    EXPECT_EQ(forex.path, QStringLiteral("/base/api/market/global_forex"));
    EXPECT_EQ(forex.queryValue("packageName"), QStringLiteral("majors"));
    EXPECT_EQ(buildRequest(QXStockEngine::getLedIndustryPlateWithMarket(QXMarketTypeFUT)).failure, -999);
}

TEST_F(ServiceEnginesTest, MarketWideAnswersAndBoards) {
    // 80 four-element rows and one short row: 50 rows come back.
    qx::ValueList rows;
    rows.append(qx::Value(qx::ValueList{QStringLiteral("short"), 1, 2}));
    for (int i = 0; i < 80; ++i)
        rows.append(qx::Value(qx::ValueList{QStringLiteral("S%1").arg(i), QStringLiteral("N"), 1.5, 0.1}));
    auto wide = QXStockEngine::getConnectMarketWideTopWithMarket(QXMarketTypeHK, QStringLiteral("SH"));
    const qx::Value answer = qx::ValueMap{{QStringLiteral("constituents"), qx::ValueMap{{QStringLiteral("data"), rows}}}};
    const qx::ValueList kept = wide->innserSucHandler()(nullptr, answer).toMap().value(QStringLiteral("data")).toList();
    ASSERT_EQ(kept.size(), 50);
    EXPECT_EQ(kept.first().toMap().value(QStringLiteral("symbol")).toString(), QStringLiteral("S0"));

    EXPECT_EQ(buildRequest(QXStockEngine::fetchExploreRankWithParams({qx::ValueMap{}}, QXMarketTypeUK, false)).failure, -999);
    EXPECT_EQ(buildRequest(QXStockEngine::getBoardPackageList(2, QXMarketTypeUS)).queryValue("type"), QStringLiteral("industry,concept"));
    EXPECT_EQ(buildRequest(QXStockEngine::getWARStatOS()).queryValue("size"), QStringLiteral("60"));
    const EngineRequest filter = buildRequest(QXStockEngine::fetchOptionFilterList(QString(), QString(), QStringLiteral("desc"), 0, 20,
                                                                    QStringLiteral("x"), {}));
    EXPECT_FALSE(filter.body.contains(QStringLiteral("sortField")));
    EXPECT_EQ(filter.body.value(QStringLiteral("market")).toString(), QStringLiteral("US"));
    EXPECT_EQ(filter.body.value(QStringLiteral("type")).toString(), QStringLiteral("optionTick"));

    // Index constituents: rows of more than three cells, the market only for one package.
    auto index = QXStockEngine::fetchMarketIndustryPackageWithMarket(QXMarketTypeUS, QStringLiteral("package_indices_QNETCN"),
                                                                     0, 20, QString(), QString());
    const qx::Value topics = qx::ValueMap{{QStringLiteral("topics"),
                                           qx::ValueList{qx::ValueMap{{QStringLiteral("data"),
                                                                       qx::ValueList{qx::ValueList{"A", "a", 1, 2, "US"},
                                                                                     qx::ValueList{"B", "b", 1}}}}}}};
    const qx::ValueList constituents = index->innserSucHandler()(nullptr, topics).toMap().value(QStringLiteral("items")).toList();
    ASSERT_EQ(constituents.size(), 1);
    EXPECT_EQ(constituents.first().toMap().value(QStringLiteral("market")).toString(), QStringLiteral("US"));
}

TEST(ServiceEnginesPagingTest, AllBrokersArePagedInOrder) {
    QTemporaryDir dir;
    auto transport = std::make_shared<qx::test::FakeTransport>();
    ASSERT_NO_FATAL_FAILURE(qx::test::installHostTable(
        dir, R"({"serverTime": 1, "data": {"items": [{"appName": "quarntrade", "environment": "prod",
        "location": "common", "items": [{"businessName": "hqlist", "dimension": "location",
        "domainConfigs": {"COMMON": ["https://quotes.example"]}}]}]}})",
        transport));
    QXHTTPSessionsManager::sharedManager().setTransportFactory([transport] { return transport; });

    std::optional<qx::Value> all;
    qx::Disposable subscription = QXStockEngine::fetchAllParticipateSignal().subscribe([&](const qx::Value &v) { all = v; });
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(qx::test::waitUntil([&] { return transport->count() == static_cast<std::size_t>(page + 1); }));
        EXPECT_EQ(QUrlQuery(transport->request(page).URL()).queryItemValue(QStringLiteral("page")), QString::number(page));
        transport->answer(page, 200,
                          QStringLiteral(R"({"ret": 0, "totalPage": 3, "items": [{"id": "%1"}]})").arg(page).toUtf8());
    }
    ASSERT_TRUE(qx::test::waitUntil([&] { return all.has_value(); }));
    EXPECT_EQ(all->toList().size(), 3);
    EXPECT_EQ(transport->count(), 3u);
    QXHTTPSessionsManager::sharedManager().setTransportFactory({});
    QXDomains::setShared(nullptr);
}

} // namespace
