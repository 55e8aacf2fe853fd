// The broker-linked trade engine and the guardian engine: builder arguments -> method, path,
// parameters and body of the request they would send (built by the session manager, never
// sent), the paths of QXIBTradeAPI and their run-time replacement, and the parameter-failure
// engine for unusable arguments.
#include "core/security/QXSecurity.h"
#include "net/http/QXAPIs.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXIBTradeAPI.h"
#include "net/services/QXInstitutionGuardianEngine.h"
#include "net/services/QXStockTradeEngine.h"
#include "net/services/engine_request_support.h"
#include "platform/json.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

using qx::test::buildRequest;
using qx::test::EngineRequest;

std::shared_ptr<QXSecurity> ibSecurity(const char *market, const char *symbol, const char *secType = "STK") {
    return std::make_shared<QXSecurity>(QString::fromLatin1(market), QString::fromUtf8(symbol),
                                        QString::fromLatin1(secType));
}

const QString kIBBase = QStringLiteral("/base");

} // namespace

TEST(StockTradeEngineTest, ServiceDescription) {
    const auto engine = QXStockTradeEngine::make();
    EXPECT_EQ(engine->businessName(), QStringLiteral("apilist"));
    EXPECT_TRUE(engine->shouldDependenOnAccessToken());
    ASSERT_TRUE(engine->defaultHeader());
    EXPECT_EQ(engine->defaultHeader()->value(QStringLiteral("X-API-Version")), QStringLiteral("v5"));
    const auto guardian = QXInstitutionGuardianEngine::make();
    EXPECT_EQ(guardian->businessName(), QStringLiteral("guardian"));
    EXPECT_FALSE(guardian->shouldDependenOnAccessToken());
    EXPECT_FALSE(guardian->defaultHeader()->contains(QStringLiteral("X-API-Version")));
}

// Orders travel as JSON bodies, as given; the cancel sends "orderId" only.
TEST(StockTradeEngineTest, OrderRequestsSendJsonBodies) {
    const qx::ValueMap order{{QStringLiteral("symbol"), QStringLiteral("AAPL")},
                             {QStringLiteral("orderId"), 12},
                             {QStringLiteral("total_quantity"), 10}};
    struct Case {
        const char *name;
        std::shared_ptr<QXBaseRequestEngine> engine;
        const char *path;
        qx::ValueMap body;
    };
    const std::vector<Case> cases = {
        {"place", QXStockTradeEngine::placeOrderWithParams(order), "/trade/place_order", order},
        {"modify", QXStockTradeEngine::tradeOrderModifyWithParams(order), "/trade/modify_order", order},
        {"preview", QXStockTradeEngine::tradePreviewOrderWithParams(order), "/trade/preview_order", order},
        {"preview info", QXStockTradeEngine::fetchPreviewOrderInfoWithParams(order), "/trade/preview_order",
         order},
        {"cancel",
         QXStockTradeEngine::tradeCancelOrderWithId(QStringLiteral("12")),
         "/trade/cancel_order",
         {{QStringLiteral("orderId"), QStringLiteral("12")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EngineRequest built = buildRequest(c.engine);
        ASSERT_FALSE(built.paramsError);
        EXPECT_EQ(built.request.HTTPMethod(), "POST");
        EXPECT_EQ(built.path, kIBBase + QString::fromLatin1(c.path));
        EXPECT_EQ(built.body, c.body);
        EXPECT_FALSE(built.hasQuery("orderId"));
        EXPECT_FALSE(built.hasQuery("account_id"));
    }
}

TEST(StockTradeEngineTest, QueriesTable) {
    struct Case {
        const char *name;
        std::shared_ptr<QXBaseRequestEngine> engine;
        const char *path;
        qx::test::QueryEntries query;
    };
    const qx::ValueMap withSymbol{{QStringLiteral("symbol"), QStringLiteral("BRK B")},
                                  {QStringLiteral("secType"), QStringLiteral("STK")}};
    const std::vector<Case> cases = {
        {"open orders with symbol",
         QXStockTradeEngine::fetchOpenOrdersWithSecType(QStringLiteral("STK"), QStringLiteral("AAPL")),
         "/trade/open_order/AAPL",
         {{"symbol", "AAPL"}, {"secType", "STK"}}},
        {"open orders blank symbol",
         QXStockTradeEngine::fetchOpenOrdersWithSecType(QString(), QStringLiteral("  ")),
         "/trade/open_order",
         {{"symbol", nullptr}, {"secType", nullptr}}},
        {"all open orders",
         QXStockTradeEngine::fetchAllOpenOrders(),
         "/trade/open_order",
         {{"secType", "ALL"}, {"limit", "-1"}}},
        {"open orders by dates",
         QXStockTradeEngine::fetchOpenOrdersWithSectype(QStringLiteral("OPT"), 1, 2, 50),
         "/trade/open_order",
         {{"secType", "OPT"}, {"startDate", "1"}, {"endDate", "2"}, {"limit", "50"}}},
        // A symbol becomes one encoded segment.
        {"filled bridge with symbol",
         QXStockTradeEngine::fetchFilledOrdersWithBridgeParams(withSymbol),
         "/trade/fill_order/BRK%20B",
         {{"symbol", "BRK B"}}},
        // An empty symbol never makes an empty last segment ("/trade/fill_order/").
        {"filled bridge with empty symbol",
         QXStockTradeEngine::fetchFilledOrdersWithBridgeParams({{QStringLiteral("symbol"), QString()}}),
         "/trade/fill_order",
         {{"symbol", ""}}},
        {"filled by dates",
         QXStockTradeEngine::fetchFilledOrdersWithSectype(QStringLiteral("STK"), 1, 2, 5),
         "/trade/fill_order",
         {{"limit", "5"}}},
        {"inactive keeps the plain path",
         QXStockTradeEngine::fetchInactiveOrdersWithBridgeParams(withSymbol),
         "/trade/inactive_order",
         {{"symbol", "BRK B"}}},
        {"month list", QXStockTradeEngine::fetchCompletedOrderMonthList(), "/trade/fill_order_month", {}},
        {"order detail",
         QXStockTradeEngine::fetchOrderDetailWithOrderId(QStringLiteral("9"), QStringLiteral("uu")),
         "/trade/get_order",
         {{"orderId", "9"}, {"uuid", nullptr}}},
        {"next order id",
         QXStockTradeEngine::fetchPlaceOrderIDWithSymbol(QStringLiteral(" ")),
         "/trade/get_max_order_id",
         {{"symbol", nullptr}}},
        {"asset", QXStockTradeEngine::fetchProtfolioAsset(), "/portfolio/asset", {}},
        {"positions default",
         QXStockTradeEngine::fetchProtfolioPositionWithSymbol(),
         "/portfolio/position",
         {{"secType", "STK"}, {"symbol", nullptr}}},
        {"positions of a symbol",
         QXStockTradeEngine::fetchProtfolioPositionWithSymbol(QStringLiteral("a/b"), QStringLiteral("OPT")),
         "/portfolio/position/a%2Fb",
         {{"secType", "OPT"}, {"symbol", "a/b"}}},
        {"exchange rate", QXStockTradeEngine::fetchExchangeRate(), "/stock_info/exchangeRate", {}},
        {"max cash", QXStockTradeEngine::fetchMaxCash(), "/portfolio/available_cash", {}},
        {"contract",
         QXStockTradeEngine::fetchContractInfoWithSecurity(ibSecurity("US", "AAPL")),
         "/trade/get_contract",
         {{"symbol", "AAPL"}, {"right", nullptr}}},
        {"trade markings of an A share",
         QXStockTradeEngine::fetchTradingMarketOfSecurity(ibSecurity("SH", "600519"), 10080, 1, 2),
         "/trade/trading-markings/week/600519",
         {{"market", "CN"},
          {"period", "week"},
          {"symbol", "600519"},
          {"secType", "STK"},
          {"startDate", "1"},
          {"endDate", "2"}}},
        {"trade markings of a US stock",
         QXStockTradeEngine::fetchTradingMarketOfSecurity(ibSecurity("US", "AAPL"), 1440, 1, 2),
         "/trade/trading-markings/day/AAPL",
         {{"market", "US"}}},
        {"report",
         QXStockTradeEngine::fetchReportfomWithParams({{QStringLiteral("month"), QStringLiteral("202601")}}),
         "/report/filled_order_report",
         {{"month", "202601"}}},
        {"report permission",
         QXStockTradeEngine::fetchReportformPermission(),
         "/report/filled_order_report_accessible",
         {}},
        {"guardian info",
         QXInstitutionGuardianEngine::fetchInstitutionGuardianInfo(),
         "/api/v1/user/info",
         {}},
        {"guardian permission",
         QXInstitutionGuardianEngine::fetchInstPermissionInfo(),
         "/api/v2/user/permission",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EngineRequest built = buildRequest(c.engine);
        ASSERT_FALSE(built.paramsError);
        EXPECT_EQ(built.request.HTTPMethod(), "GET");
        EXPECT_EQ(built.path, kIBBase + QString::fromLatin1(c.path));
        EXPECT_TRUE(built.request.HTTPBody().isEmpty());
        qx::test::expectQuery(built, c.query);
    }
}

TEST(StockTradeEngineTest, UnusableArgumentsSendNothing) {
    const std::vector<std::pair<const char *, std::shared_ptr<QXBaseRequestEngine>>> cases = {
        {"place", QXStockTradeEngine::placeOrderWithParams({})},
        {"modify", QXStockTradeEngine::tradeOrderModifyWithParams({})},
        {"preview", QXStockTradeEngine::tradePreviewOrderWithParams({})},
        {"preview info", QXStockTradeEngine::fetchPreviewOrderInfoWithParams({})},
        {"cancel", QXStockTradeEngine::tradeCancelOrderWithId(QStringLiteral(" "))},
        {"detail", QXStockTradeEngine::fetchOrderDetailWithOrderId(QString(), QString())},
        {"contract", QXStockTradeEngine::fetchContractInfoWithSecurity(nullptr)},
        {"markings period",
         QXStockTradeEngine::fetchTradingMarketOfSecurity(ibSecurity("US", "AAPL"), 391, 1, 2)},
        {"markings security", QXStockTradeEngine::fetchTradingMarketOfSecurity(nullptr, 1440, 1, 2)},
        {"report", QXStockTradeEngine::fetchReportfomWithParams({})},
    };
    for (const auto &[name, engine] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(buildRequest(engine).failure, -999);
        EXPECT_EQ(engine->className(), QStringLiteral("QXStockTradeEngine"));
    }
}

// Trade markings come back in time order; list answers deliver "items", nothing for none.
TEST(StockTradeEngineTest, AnswersAreReadFromItems) {
    const auto markings =
        QXStockTradeEngine::fetchTradingMarketOfSecurity(ibSecurity("US", "AAPL"), 43200, 1, 2);
    const qx::Value sorted = markings->innserSucHandler()(
        nullptr, qx::ValueMap{{QStringLiteral("items"),
                               qx::ValueList{qx::ValueMap{{QStringLiteral("timestamp"), 30}},
                                             qx::ValueMap{{QStringLiteral("timestamp"), 10}},
                                             qx::ValueMap{{QStringLiteral("timestamp"), 20}}}}});
    ASSERT_EQ(sorted.toList().size(), 3);
    EXPECT_EQ(sorted.toList()[0].toMap().value(QStringLiteral("timestamp")).toInt(), 10);
    EXPECT_EQ(sorted.toList()[2].toMap().value(QStringLiteral("timestamp")).toInt(), 30);

    const auto open = QXStockTradeEngine::fetchAllOpenOrders();
    EXPECT_TRUE(qx::isNullValue(open->innserSucHandler()(nullptr, qx::ValueMap{{QStringLiteral("ret"), 0}})));
    EXPECT_EQ(open->innserSucHandler()(nullptr, qx::ValueMap{{QStringLiteral("items"), qx::ValueList{1, 2}}})
                  .toList()
                  .size(),
              2);
}

// A replaced path is what every builder sends from then on; the literal paths stay.
TEST(StockTradeEngineTest, ReplacedPathsAreSent) {
    EXPECT_EQ(QXIBTradeAPI::previewOrder(), QXIBTradeAPI::getPreviewInfo());
    EXPECT_EQ(QXIBTradeAPI::getAnalyticAsset(), QStringLiteral("/portfolio/account_analyze"));
    EXPECT_EQ(QXIBTradeAPI::getPortfolioStatBrief(), QStringLiteral("/portfolio/stat_brief"));
    QXIBTradeAPI::setGetOpenOrders(QStringLiteral("/v2/open"));
    QXIBTradeAPI::setPlaceOrder(QStringLiteral("/v2/place"));
    const QString open =
        buildRequest(QXStockTradeEngine::fetchOpenOrdersWithSecType(QString(), QStringLiteral("AAPL"))).path;
    const QString place =
        buildRequest(QXStockTradeEngine::placeOrderWithParams({{QStringLiteral("a"), 1}})).path;
    const QString cash = buildRequest(QXStockTradeEngine::fetchMaxCash()).path;
    QXIBTradeAPI::resetToDefaults();
    EXPECT_EQ(open, kIBBase + QStringLiteral("/v2/open/AAPL"));
    EXPECT_EQ(place, kIBBase + QStringLiteral("/v2/place"));
    EXPECT_EQ(cash, kIBBase + QStringLiteral("/portfolio/available_cash"));
    EXPECT_EQ(QXIBTradeAPI::getOpenOrders(), QStringLiteral("/trade/open_order"));
}

// The quote paths composed from market, security type, period and symbol.
TEST(StockTradeEngineTest, QuotePathsByMarketAndType) {
    using namespace QXAPIs::Stock;
    struct Case {
        const char *name;
        QString path;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"US stock K-line",
         candleStick(QXMarketTypeUS, QXSecTypeSTK, QStringLiteral("day"), QStringLiteral("AAPL")),
         "/stock_info/candle_stick/day/AAPL"},
        {"HK stock K-line",
         candleStick(QXMarketTypeHK, QXSecTypeSTK, QStringLiteral("day"), QStringLiteral("00700")),
         "/hkstock/stock_info/candle_stick/day/00700"},
        {"bond in HK",
         candleStick(QXMarketTypeHK, QXSecTypeBOND, QStringLiteral("week"), QStringLiteral("B1")),
         "/api/bond/candle_stick/week/B1"},
        {"US forex",
         candleStick(QXMarketTypeUS, QXSecTypeFOREX, QStringLiteral("day"), QStringLiteral("USDHKD")),
         "/candle_stick/day/USDHKD"},
        {"US stock daily trend",
         timeTrend(QXMarketTypeUS, QXSecTypeSTK, QStringLiteral("day"), QStringLiteral("AAPL")),
         "/stock_info/time_trend/hour_trading_detail/AAPL"},
        {"US stock 5-day trend",
         timeTrend(QXMarketTypeUS, QXSecTypeSTK, QStringLiteral("5day"), QStringLiteral("AAPL")),
         "/stock_info/time_trend/5day/AAPL"},
        {"HK stock daily trend",
         timeTrend(QXMarketTypeHK, QXSecTypeSTK, QStringLiteral("day"), QStringLiteral("00700")),
         "/hkstock/stock_info/time_trend/day/00700"},
        {"bond yield trend",
         timeTrend(QXMarketTypeUS, QXSecTypeBONDYIELD, QStringLiteral("day"), QStringLiteral("Y10")),
         "/api/bond/time_trend/day/Y10"},
        {"futures market: no prefix", marketPrefix(QXSecTypeSTK, static_cast<QXMarketType>(6)), ""},
        {"A shares", marketPrefix(QXSecTypeSTK, QXMarketTypeSZ), "/astock"},
        {"ETF depth", etfDepth(), "/etf/depth"},
        {"related ETF", relatedETF(), "/api/global/related-etf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.path, QString::fromLatin1(c.expected)) << c.name;
}
