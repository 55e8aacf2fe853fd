// The stock service's request configurations, answer transforms and quote plugin, without
// sending anything.
#include "net/services/QXStockService.h"

#include "core/models/QXBondStockModel.h"
#include "core/security/QXSecurity.h"
#include "net/http/QXStockAPI.h"
#include "platform/json.h"

#include <gtest/gtest.h>

namespace stock_service_unit_test {

using Method = QXHTTP::Method;
using Kind = QXHTTP::RespType::Kind;

std::shared_ptr<QXHTTPConfigs::Datas> datas(const QXStockService &service) {
    return std::dynamic_pointer_cast<QXHTTPConfigs::Datas>(service.configs());
}

std::shared_ptr<QXMQTTGatewayWork> work(const QXStockService &service) {
    return std::dynamic_pointer_cast<QXMQTTGatewayWork>(service.configs()->insertionWork);
}

QXStockService::FetchRelatedETFParams relatedOf(const QString &symbol) {
    QXStockService::FetchRelatedETFParams params;
    params.symbol = symbol;
    return params;
}

TEST(StockServiceTest, EveryOperationBuildsItsRequest) {
    const auto bondRecord = std::make_shared<QXSecurity>();
    bondRecord->setSymbol("US10Y");
    bondRecord->setSecType("BOND_YIELD");
    const QXSecurity &bond = *bondRecord;
    QXKChartRequest kline;
    kline.security = bondRecord;
    kline.chartPeriod = 1;
    kline.beginTime = 10;
    kline.endTime = 20;
    kline.limit = 50;
    const QXHookOverride period =
        QXStockAPI::periodStringFromPeriod().override([](qint64 p) { return p == 1 ? QStringLiteral("day") : QString(); });
    QXStockService::FetchETFConstituentsParams sg{"ES3", "sg", 1, 20};
    QXStockService::FetchETFConstituentsParams us{"A/B", "US", 0, 10};

    struct Case {
        const char *name;
        QXStockService service;
        QString path;
        Method method;
        std::optional<QXMQTTGateway> gateway;
        QXMQTTDataType dataType;
        bool metrics;
    };
    const Case cases[] = {
        {"watch list", QXStockService::fetchWatchList(), "/watchlist/get", Method::get, {}, QXMQTTDataType::pb, true},
        {"AU brief", QXStockService::fetchAUStockBrief({"BHP"}, true, false), "/austock/stock_info/brief", Method::get,
         QXMQTTGateway::AUStockBrief, QXMQTTDataType::pb, true},
        {"AU profile", QXStockService::fetchAUStockProfile("BHP"), "/austock/stock_info/profile", Method::get,
         QXMQTTGateway::AUStockProfile, QXMQTTDataType::pb, true},
        {"AU fundamental", QXStockService::fetchAUStockFundamental("BHP", true), "/austock/stock_info/fundamental",
         Method::get, QXMQTTGateway::AUStockFundamental, QXMQTTDataType::pb, true},
        {"ETF depth", QXStockService::fetchUSETFDeepth("SPY"), "/etf/depth/SPY", Method::get, QXMQTTGateway::etfDeepth,
         QXMQTTDataType::json, true},
        {"fundamentals", QXStockService::fetchFundamentalAll({"AAPL"}, true, false, true), "/stock_info/fundamental/all",
         Method::post, QXMQTTGateway::fundamentalAll, QXMQTTDataType::pb, true},
        {"bond details", QXStockService::fetchBONDDetails({}), "/stock_info/detail/global", Method::post,
         QXMQTTGateway::BONDDetail, QXMQTTDataType::pb, false},
        {"bond trend", QXStockService::fetchBONDTrend(bond, 1), "/api/bond/time_trend/day/US10Y", Method::get,
         QXMQTTGateway::BONDTrendChart, QXMQTTDataType::pb, false},
        {"bond candles", QXStockService::fetchBONDKLine(kline), "/api/bond/candle_stick/day/US10Y", Method::get,
         QXMQTTGateway::BONDKChart, QXMQTTDataType::pb, false},
        {"related ETFs", QXStockService::fetchRelatedETF(relatedOf("AAPL")), "/api/global/related-etf", Method::post, {},
         QXMQTTDataType::pb, true},
        {"holdings, lower-case market", QXStockService::fetchETFConstituents(sg), "/sistock/etf/constituent/holding/ES3",
         Method::get, {}, QXMQTTDataType::pb, true},
        {"holdings, US, encoded symbol", QXStockService::fetchETFConstituents(us), "/etf/constituent/holding/A%2FB",
         Method::get, {}, QXMQTTDataType::pb, true},
    };
    for (const Case &c : cases) {
        const auto configs = c.service.configs();
        EXPECT_EQ(configs->path(), c.path) << c.name;
        EXPECT_EQ(configs->method(), c.method) << c.name;
        EXPECT_EQ(configs->isMetricsEnabled, c.metrics) << c.name;
        EXPECT_TRUE(configs->successed) << c.name;
        EXPECT_TRUE(c.service.isAllMetricsEnabled());
        const auto w = work(c.service);
        ASSERT_EQ(bool(w), c.gateway.has_value()) << c.name;
        if (w) {
            EXPECT_EQ(w->gateway(), *c.gateway) << c.name;
            EXPECT_EQ(w->dataType(), c.dataType) << c.name;
        }
    }

    // The default watch-list record; related ETFs without a market send six keys.
    EXPECT_EQ(*datas(QXStockService::fetchWatchList())->parameters,
              (qx::ValueMap{{"group", "0"}, {"market", "ALL"}, {"manualRefresh", false}, {"lite", false},
                            {"hkDelay", false}, {"refreshBondForex", true}, {"supportBond", true}}));
    QXStockService::FetchRelatedETFParams related = relatedOf("AAPL");
    EXPECT_EQ(datas(QXStockService::fetchRelatedETF(related))->parameters->keys(),
              (QStringList{"compare", "order", "page", "size", "symbol", "topicId"}));
    related.etfMarket = "US";
    EXPECT_TRUE(datas(QXStockService::fetchRelatedETF(related))->parameters->contains("etfMarket"));

    // Fundamentals: items in order over HTTP, a symbol list of its own over the gateway.
    const auto fundamentals = QXStockService::fetchFundamentalAll({"B", "A"}, true, false, true);
    EXPECT_EQ(datas(fundamentals)->parameters->value("items"),
              (QVariantList{QVariantMap{{"symbol", "B"}}, QVariantMap{{"symbol", "A"}}}));
    EXPECT_EQ(work(fundamentals)->params()->value("symbols"), (QVariantList{"B", "A"}));
    EXPECT_EQ(*datas(QXStockService::fetchBONDDetails({}))->parameters, (qx::ValueMap{{"items", QVariantList()}}));
    EXPECT_EQ(QXStockService::fetchBONDDetails({}).configs()->queries->value("supportBond"), true);

    // Bond trend and candles: the symbol only in the path over HTTP, among the parameters over
    // the gateway; no begin time is -1.
    const auto trend = QXStockService::fetchBONDTrend(bond, 1);
    EXPECT_EQ(*datas(trend)->parameters, (qx::ValueMap{{"beginTime", -1.0}, {"period", "day"}}));
    EXPECT_EQ(work(trend)->params()->value("symbol"), "US10Y");
    const auto candles = QXStockService::fetchBONDKLine(kline);
    EXPECT_FALSE(datas(candles)->parameters->contains("symbol"));
    EXPECT_EQ(datas(candles)->parameters->value("withTodayBars"), true);
    EXPECT_EQ(work(candles)->params()->value("symbol"), "US10Y");
}

TEST(StockServiceTest, AnswerTransforms) {
    using RespType = QXHTTP::RespType;
    const auto json = [](const char *text) { return RespType::json(*qx::parseJson(QByteArray(text))); };

    // Bond details: bonds and yields in order, other items skipped; "items" not a list gives nothing.
    const auto details = QXStockService::bondDetailsAnswer(json(
        R"({"items":[{"symbol":"B","secType":"BOND"},{"symbol":"Y","secType":"BOND_YIELD"},{"symbol":"S","secType":"STK"}]})"));
    const auto models = details.anyValue()->value<QXBaseModelList>();
    ASSERT_EQ(models.size(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<QXBondStockModel>(models[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<QXBondYieldStockModel>(models[1]));
    EXPECT_EQ(QXStockService::bondDetailsAnswer(json(R"({"items":{}})")).kind(), Kind::any);
    EXPECT_FALSE(QXStockService::bondDetailsAnswer(json(R"({"items":{}})")).anyValue());
    EXPECT_EQ(QXStockService::bondDetailsAnswer(json("[1]")).kind(), Kind::json);

    struct Case {
        const char *name;
        RespType (*transform)(RespType);
        RespType answer;
        Kind kind;
        bool hasValue;
    };
    const Case cases[] = {
        {"fundamentals", &QXStockService::fundamentalsAnswer, json(R"({"items":[{"symbol":"A"}]})"), Kind::any, true},
        {"fundamentals, no list", &QXStockService::fundamentalsAnswer, json(R"({"ret":40001})"), Kind::json, true},
        {"watch list", &QXStockService::watchListAnswer, json(R"({"items":[]})"), Kind::any, true},
        {"watch list, not JSON", &QXStockService::watchListAnswer, RespType::data("x"), Kind::any, false},
        {"candles", &QXStockService::candlesAnswer, json(R"({"data":{"items":[]}})"), Kind::any, true},
        {"candles, no data", &QXStockService::candlesAnswer, json(R"({"items":[]})"), Kind::any, false},
        {"candles, a list", &QXStockService::candlesAnswer, json("[]"), Kind::json, true},
        {"trend", &QXStockService::bondTrendAnswer, json(R"({"items":[]})"), Kind::any, true},
        {"trend, a list", &QXStockService::bondTrendAnswer, json("[]"), Kind::json, true},
        {"related ETFs", &QXStockService::relatedETFAnswer, json(R"({"data":{"items":[]}})"), Kind::any, true},
        {"related ETFs, no data", &QXStockService::relatedETFAnswer, json(R"({"items":[]})"), Kind::any, false},
        {"holdings", &QXStockService::etfHoldingsAnswer, json(R"({"data":{}})"), Kind::any, true},
        {"holdings, a list", &QXStockService::etfHoldingsAnswer, json("[]"), Kind::any, false},
    };
    for (const Case &c : cases) {
        const RespType out = c.transform(c.answer);
        EXPECT_EQ(out.kind(), c.kind) << c.name;
        if (c.kind == Kind::any) {
            EXPECT_EQ(out.anyValue().has_value(), c.hasValue) << c.name;
        }
    }
    // A declared failure is no answer to make a model of: it passes on for the plugin.
    for (const Case &c : cases) {
        const RespType out = c.transform(json(R"({"ret":40004,"error":"symbol_not_found","data":{},"items":[]})"));
        EXPECT_EQ(out.kind(), Kind::json) << c.name;
    }
}

TEST(StockServiceTest, ThePluginTurnsDeclaredFailuresIntoResponseErrors) {
    QXServiceProxyStock plugin;
    const auto respond = [&](const char *body) {
        const auto r = QXHTTPResposne::gatewayData(QByteArray(body), QXHTTP::RespType::json(*qx::parseJson(QByteArray(body))),
                                                   QXHTTP::ResponseType::json);
        return plugin.process(r);
    };
    EXPECT_TRUE(respond(R"({"ret":0,"items":[]})").result().isSuccess());
    const auto failed = respond(R"({"ret":40004,"error":"symbol_not_found","error_description":"unknown"})");
    ASSERT_FALSE(failed.result().isSuccess());
    EXPECT_EQ(failed.error()->responseError()->code, 40004);
    EXPECT_EQ(failed.error()->responseError()->desc, "unknown");
    EXPECT_EQ(respond(R"({"items":[]})").error()->responseError()->code, -1); // no "ret"
    EXPECT_TRUE(respond("[1,2]").result().isSuccess());                    // not a map: unchanged
}

} // namespace stock_service_unit_test
