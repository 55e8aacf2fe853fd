// The grey-market, futures contract, crypto, discovery, quote-permission, theme and news
// engines: builder arguments -> method, path, query and body of the request they would send
// (built by the session manager, never sent), and the parameter-failure engine for unusable
// arguments.
#include "core/persistence/QXI18nModel.h"
#include "core/security/QXSecurity.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXStockAPI.h"
#include "net/services/QXContractEngine.h"
#include "net/services/QXCryptoEngine.h"
#include "net/services/QXDiscoveryEngine.h"
#include "net/services/QXGreyStockEngine.h"
#include "net/services/QXHqPermissionEngine.h"
#include "net/services/QXOptionEngine.h"
#include "net/services/QXStockNewsEngine.h"
#include "net/services/QXStockThemeEngine.h"
#include "net/services/engine_request_support.h"
#include "platform/json.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <map>

namespace quote_side_engines_test {

using qx::test::buildRequest;
using qx::test::EngineRequest;

std::shared_ptr<QXSecurity> security(const char *market, const char *symbol, const char *secType = "STK") {
    return std::make_shared<QXSecurity>(QString::fromLatin1(market), QString::fromUtf8(symbol),
                                        QString::fromLatin1(secType));
}

QStringList list(std::initializer_list<const char *> texts) {
    QStringList out;
    for (const char *text : texts)
        out.append(QString::fromUtf8(text));
    return out;
}

class QuoteSideEnginesTest : public ::testing::Test {
protected:
    const QXHookOverride periods = QXStockAPI::periodStringFromPeriod().override([](qint64 period) {
        return period == 1 ? QStringLiteral("day") : period == 2 ? QStringLiteral("5min") : QString();
    });
};

TEST_F(QuoteSideEnginesTest, GetRequestsCarryTheirPathAndQuery) {
    const std::vector<qx::test::RequestCase> cases = {
        {"contract exchange",
         [] { return QXContractEngine::fetchExchangeInfoWithExchangeID(QStringLiteral("7")); },
         "GET",
         "/fut/exchange/id",
         {{"exchangeId", "7"}},
         {}},
        {"contract trading time",
         [] { return QXContractEngine::fetchContractTradingTimeWithContractCode(QStringLiteral("CL2606")); },
         "GET",
         "/fut/contract/tradingtime",
         {{"contractCode", "CL2606"}},
         {}},
        {"contract of symbol",
         [] {
             return QXContractEngine::fetchContractReferWithSymbolIDSecurityType(QStringLiteral("CL"),
                                                                                 QStringLiteral("FUT"));
         },
         "GET",
         "/fut/symbol/contract",
         {{"symbolId", "CL"}, {"securityType", "FUT"}},
         {}},
        {"contract category",
         [] { return QXContractEngine::fetchCategoryIntactSubListWithCategoryID(QStringLiteral("energy")); },
         "GET",
         "/fut/contract/category/detail",
         {{"categoryId", "energy"}},
         {}},
        {"grey detail, symbol encoded",
         [] { return QXGreyStockEngine::fetchGreyMarketDetailWithSymbol(QStringLiteral("02512/x")); },
         "GET",
         "/hkstock/stock_info/detail/grey_market/02512%2Fx",
         {{"symbol", "02512/x"}, {"includeAskBid", "1"}},
         {}},
        {"grey K-line without begin time",
         [] {
             return QXGreyStockEngine::fetchGreyKLineDataWithSecurityPeriodBeginTime(security("HK", "02512"),
                                                                                     1, qx::Value());
         },
         "GET",
         "/hkstock/stock_info/candle_stick/grey_market/day/02512",
         {{"beginTime", "-1"}, {"withTodayBars", "1"}, {"period", "day"}, {"symbol", "02512"}},
         {}},
        {"grey trend",
         [] {
             return QXGreyStockEngine::fetchGreyTrendDataWithSecurityPeriodBeginTime(security("HK", "02512"),
                                                                                     2, 1700);
         },
         "GET",
         "/hkstock/stock_info/time_trend/grey_market/5min/02512",
         {{"beginTime", "1700"}},
         {"withTodayBars"}},
        {"grey ticks of the bridge",
         [] {
             return QXGreyStockEngine::fetchGreyTradeTickWithMarketTypeBridgeParamsManualRefresh(
                 QXMarketTypeHK,
                 {{QStringLiteral("symbol"), QStringLiteral("02512")}, {QStringLiteral("limit"), 30}}, true);
         },
         "GET",
         "/hkstock/stock_info/trade_tick/grey_market/02512",
         {{"limit", "30"}, {"manualRefresh", "1"}},
         {"tradingStatus", "includeHourTrading"}},
        {"grey ticks of a security",
         [] {
             return QXGreyStockEngine::fetchGreyTradeTickWithSecurityBeginIndexEndIndexLimitManualRefresh(
                 security("HK", "02512"), 0, 50, 50, false);
         },
         "GET",
         "/hkstock/stock_info/trade_tick/grey_market/02512",
         {{"needStat", "1"}, {"endIndex", "50"}},
         {"manualRefresh", "tradingStatus"}},
        {"grey order book",
         [] { return QXGreyStockEngine::fetchHKStockGreyChartBargainWithSymbol(QStringLiteral("02512")); },
         "GET",
         "/hkstock/stock_info/ask_bid/grey_market/02512",
         {{"symbol", "02512"}},
         {}},
        {"grey price points",
         [] {
             return QXGreyStockEngine::fetchGreyPricePointsWithSecurityCompareOrderPagePageSize(
                 security("HK", "02512"), QString(), QStringLiteral("asc"), 0, -1);
         },
         "GET",
         "/hkstock/stock_info/trade_price_list/grey_market/02512",
         {{"order", "asc"}, {"size", "-1"}},
         {"compare"}},
        {"crypto market quote: topic in path and query",
         [] {
             return QXCryptoEngine::fetchMarketQuoteWithTopicIdComparePageSizeOrder(
                 QStringLiteral("top/1"), QString(), 1, 20, QString());
         },
         "GET",
         "/market/quote/top%2F1",
         {{"topicId", "top/1"}, {"compare", "changeRate"}, {"order", "desc"}, {"size", "20"}},
         {}},
        {"crypto order book sends only the path",
         [] {
             return QXCryptoEngine::fetchAskBidDataWithParams(
                 {{QStringLiteral("symbol"), QStringLiteral("BTC.USD")}, {QStringLiteral("depth"), 5}});
         },
         "GET",
         "/crypto/ask_bid/BTC.USD",
         {},
         {"symbol", "depth"}},
        {"crypto fear and greed without period",
         [] { return QXCryptoEngine::fetchFearGreedIndexWithSymbolPeriod(QStringLiteral("BTC"), QString()); },
         "GET",
         "/api/crypto/analysis/fear_greed_index",
         {{"symbol", "BTC"}},
         {"period"}},
        {"crypto trend",
         [] {
             return QXCryptoEngine::fetchTrendDataWithSymbolPeriodBeginTime(QStringLiteral("BTC.USD"), 1,
                                                                            qx::Value());
         },
         "GET",
         "/api/crypto/time_trend/day",
         {{"symbol", "BTC.USD"}, {"beginTime", "-1"}},
         {}},
        {"crypto K-line of a request",
         [] {
             QXKChartRequest request;
             request.security = security("CC", "ETH.USD", "CC");
             request.chartPeriod = 1;
             request.limit = 200;
             return QXCryptoEngine::fetchKLineDataWithRequest(request);
         },
         "GET",
         "/api/crypto/kline",
         {{"symbol", "ETH.USD"}, {"period", "day"}, {"limit", "200"}},
         {}},
        {"crypto ticks",
         [] {
             return QXCryptoEngine::fetchTradeTickWithSecurityBeginIndexEndIndexLimit(
                 security("CC", "BTC.USD", "CC"), 0, 9, 10);
         },
         "GET",
         "/crypto/trade_tick/BTC.USD",
         {{"symbol", "BTC.USD"}, {"endIndex", "9"}, {"limit", "10"}},
         {}},
        {"discovery of the SI market asks for HK",
         [] { return QXDiscoveryEngine::fetchActivitiesWithMarket(QXMarketTypeSI); },
         "GET",
         "/api/v2/activities/market/list",
         {{"market", "HK"}, {"pageSize", "50"}},
         {}},
        {"discovery of US",
         [] { return QXDiscoveryEngine::fetchActivitiesWithMarket(QXMarketTypeUS); },
         "GET",
         "/api/v2/activities/market/list",
         {{"market", "US"}},
         {}},
        {"discovery of HK symbols",
         [] {
             return QXDiscoveryEngine::fetchActivitiesWithMarketSymbols(QXMarketTypeHK,
                                                                        list({"00700", "09988"}));
         },
         "GET",
         "/api/v2/activities/symbols/list",
         {{"hkSymbols", "00700,09988"}, {"pageSize", "50"}},
         {"usSymbols"}},
        {"permission",
         [] { return QXHqPermissionEngine::fetchUserHqPermission(); },
         "GET",
         "/api/v1/permission",
         {},
         {}},
        {"permission remain",
         [] { return QXHqPermissionEngine::fetchUserHqPermissionRemain(); },
         "GET",
         "/api/v1/permission/remain",
         {},
         {}},
        {"scene pushes without a region",
         [] { return QXStockThemeEngine::scenePushList(); },
         "GET",
         "/api/v1/scene/push/list",
         {},
         {"license"}},
        {"highlight news of NZ",
         [] {
             return QXStockNewsEngine::fetchHighlightNewsWithPageMarketTranslateEnable(2, QXMarketTypeNZ,
                                                                                       true);
         },
         "GET",
         "/v2/highlight/list",
         {{"market", "ALL"}, {"pageCount", "2"}, {"is_translate", "1"}},
         {}},
        {"highlight news of futures",
         [] {
             return QXStockNewsEngine::fetchHighlightNewsWithPageMarketTranslateEnable(1, QXMarketTypeFUT,
                                                                                       false);
         },
         "GET",
         "/v2/highlight/list",
         {{"market", "fut"}},
         {}},
        {"notice",
         [] { return QXStockNewsEngine::fetchNoticeDetailWithId(QStringLiteral("n 1")); },
         "GET",
         "/notice",
         {{"id", "n 1"}},
         {}},
    };
    for (const qx::test::RequestCase &c : cases)
        qx::test::expectRequest(c);
}

// A signed-in user whose regional configuration names a licence.
class LicensedUser final : public QXHTTPUserInfo {
public:
    QString uuid() const override { return QStringLiteral("1"); }
    QString access_token() const override { return QStringLiteral("token"); }
    QString tradeToken() const override { return {}; }
    QString permVersion() const override { return {}; }
    std::shared_ptr<const QXI18nModel> i18nConfigModel() const override {
        auto model = std::make_shared<QXI18nModel>();
        model->setLicense(QStringLiteral("TBSG"));
        return model;
    }
    QString currentAccountEntityId() const override { return {}; }
    std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &) const override {
        return std::nullopt;
    }
    void handleUnauthorized() override {}
};

class LicensedApplication final : public QXHTTPApplication {
public:
    bool isAccessTokenReady() const override { return true; }
    QString userID() const override { return QStringLiteral("1"); }
    std::shared_ptr<const QXI18nModel> defaultDeviceModel() const override { return nullptr; }
    bool hasUserCore() const override { return true; }
    std::shared_ptr<QXHTTPUserInfo> userInfo() const override { return std::make_shared<LicensedUser>(); }
};

TEST_F(QuoteSideEnginesTest, ThemeSendsTheInterfaceLanguageAndTheUsersLicence) {
    const EngineRequest built = buildRequest(QXStockThemeEngine::scenePushList());
    const QString lang = built.query.queryItemValue(QStringLiteral("lang"));
    EXPECT_TRUE(lang == QLatin1String("en_US") || lang == QLatin1String("zh_CN")) << lang.toStdString();

    QXHTTPProviders::setApplication(std::make_shared<LicensedApplication>());
    const EngineRequest licensed = buildRequest(QXStockThemeEngine::scenePushList());
    QXHTTPProviders::setApplication(nullptr);
    EXPECT_EQ(licensed.query.queryItemValue(QStringLiteral("license")), QStringLiteral("TBSG"));
    EXPECT_EQ(licensed.query.queryItemValue(QStringLiteral("lang")), lang);
}

TEST_F(QuoteSideEnginesTest, PostRequestsCarryTheirBody) {
    const EngineRequest codes =
        buildRequest(QXContractEngine::fetchContractsInfoWithContractCodes(list({"CL2606", "ES2606"})));
    EXPECT_EQ(codes.method, "POST");
    EXPECT_EQ(codes.path, QStringLiteral("/base/fut/contract/codes"));
    EXPECT_EQ(codes.body.value(QStringLiteral("contractCodes")).toStringList(), list({"CL2606", "ES2606"}));

    for (const auto &[engine, path] : std::vector<std::pair<QXContractEngine::Ptr, const char *>>{
             {QXContractEngine::fetchContractTradingTimesWithContractCodes(list({"CL2606"})),
              "/base/fut/contract/tradingtime/multi"},
             {QXContractEngine::fetchMainContractReferWithContractCodes(list({"CL2606"})),
              "/base/fut/contract/refer/multi"},
             {QXContractEngine::fetchContractsNextMarketStatusWithContractCodes(list({"CL2606"})),
              "/base/fut/market_status/next/multi"}}) {
        const EngineRequest built = buildRequest(engine);
        EXPECT_EQ(built.method, "POST");
        EXPECT_EQ(built.path, QString::fromLatin1(path));
        EXPECT_EQ(built.body.value(QStringLiteral("contractCodes")).toStringList(), list({"CL2606"}));
    }

    // Crypto symbols travel as a plain list.
    const EngineRequest details = buildRequest(QXCryptoEngine::getCryptoDetailsWithSymbols(list({"BTC.USD", "ETH.USD"})));
    EXPECT_EQ(details.path, QStringLiteral("/base/api/crypto/detail"));
    EXPECT_EQ(details.body.value(QStringLiteral("symbols")).toStringList(), list({"BTC.USD", "ETH.USD"}));

    const EngineRequest ranking = buildRequest(QXCryptoEngine::fetchRankingStockWithTopicId(QStringLiteral("hot")));
    EXPECT_EQ(ranking.method, "POST");
    EXPECT_EQ(ranking.path, QStringLiteral("/base/api/crypto/rank/stock"));
    EXPECT_EQ(ranking.body, (qx::ValueMap{{QStringLiteral("topicId"), QStringLiteral("hot")},
                                          {QStringLiteral("compare"), QStringLiteral("changeRate")},
                                          {QStringLiteral("order"), QStringLiteral("desc")},
                                          {QStringLiteral("page"), 0},
                                          {QStringLiteral("size"), 50}}));
    EXPECT_EQ(buildRequest(QXCryptoEngine::fetchRankExploreMoreWithTopicIdCompareOrderPageSize(
                        QStringLiteral("hot"), QStringLiteral("volume"), QStringLiteral("asc"), 1, 10))
                  .body.value(QStringLiteral("compare")),
              QStringLiteral("volume"));
}

TEST_F(QuoteSideEnginesTest, UnusableArgumentsSendNothing) {
    const std::vector<std::pair<const char *, std::shared_ptr<QXBaseRequestEngine>>> cases = {
        {"empty contract list", QXContractEngine::fetchContractsInfoWithContractCodes({})},
        {"empty trading-time list", QXContractEngine::fetchContractTradingTimesWithContractCodes({})},
        {"blank contract code", QXContractEngine::fetchContractInfoWithContractCode(QString())},
        {"blank margin code", QXContractEngine::fetchContractMarginWithContractCode(QStringLiteral(""))},
        {"symbol id without security type",
         QXContractEngine::fetchContractReferWithSymbolIDSecurityType(QStringLiteral("CL"), QString())},
        {"grey chart period without text",
         QXGreyStockEngine::fetchGreyKLineDataWithSecurityPeriodBeginTime(security("HK", "02512"), 9, 0)},
        {"grey chart without security",
         QXGreyStockEngine::fetchGreyTrendDataWithSecurityPeriodBeginTime(nullptr, 1, 0)},
        {"grey ticks without symbol",
         QXGreyStockEngine::fetchGreyTradeTickWithMarketTypeBridgeParamsManualRefresh(QXMarketTypeHK, {},
                                                                                      false)},
        {"crypto details of no symbols", QXCryptoEngine::getCryptoDetailsWithSymbols({})},
        {"crypto trend period without text",
         QXCryptoEngine::fetchTrendDataWithSymbolPeriodBeginTime(QStringLiteral("BTC.USD"), 9, 0)},
        {"crypto rank without topic",
         QXCryptoEngine::fetchRankListWithTopicIdCompareOrderPageSize(QString(), QString(), QString(), 0, 1)},
        {"crypto ticks of a non-dictionary",
         QXCryptoEngine::fetchTradeTickWithParams(QStringLiteral("BTC.USD"))},
        {"crypto order book without symbol",
         QXCryptoEngine::fetchAskBidDataWithParams({{QStringLiteral("depth"), 5}})},
        {"discovery symbols of SI",
         QXDiscoveryEngine::fetchActivitiesWithMarketSymbols(QXMarketTypeSI, list({"D05"}))},
        {"discovery without symbols",
         QXDiscoveryEngine::fetchActivitiesWithMarketSymbols(QXMarketTypeUS, {})},
        {"notice without id", QXStockNewsEngine::fetchNoticeDetailWithId(QString())},
    };
    for (const auto &[name, engine] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(buildRequest(engine).failure, -999);
    }
}

TEST_F(QuoteSideEnginesTest, OptionDetailsCarryTheirItemsAndHashKeyToTheirMarketsPath) {
    const qx::ValueList items{qx::ValueMap{{QStringLiteral("symbol"), QStringLiteral("AAPL")},
                                           {QStringLiteral("right"), QStringLiteral("call")},
                                           {QStringLiteral("expiry"), 1768539600000LL},
                                           {QStringLiteral("strike"), QStringLiteral("200.0")}}};
    struct OptionCase {
        const char *name;
        std::shared_ptr<QXBaseRequestEngine> engine;
        const char *path;
        const char *hashKey; // nullptr: no "h" in the body
    };
    const std::vector<OptionCase> cases = {
        {"item list without key",
         QXOptionEngine::fetchGlobalOptionDetailsWithOPTItemsHashKey(items, std::nullopt),
         "/base/option/details", ""},
        {"item list with key",
         QXOptionEngine::fetchGlobalOptionDetailsWithOPTItemsHashKey(items, QStringLiteral("k1")),
         "/base/option/details", "k1"},
        {"US market",
         QXOptionEngine::fetchGlobalOptionDetailByMarketOptItemsHashKey(QStringLiteral("US"), items,
                                                                        QStringLiteral("k2")),
         "/base/option/details", "k2"},
        {"HK market",
         QXOptionEngine::fetchGlobalOptionDetailByMarketOptItemsHashKey(QStringLiteral("HK"), items,
                                                                        std::nullopt),
         "/base/hkoption/details", ""},
        {"US combinations", QXOptionEngine::fetchMlegOptionDetailsWithMarket(items, QStringLiteral("US")),
         "/base/option/complex/detail", nullptr},
        {"other combinations", QXOptionEngine::fetchMlegOptionDetailsWithMarket(items, QStringLiteral("SI")),
         "/base/hkoption/complex/detail", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const EngineRequest built = buildRequest(c.engine);
        EXPECT_EQ(built.method, "POST");
        EXPECT_EQ(built.path, QString::fromLatin1(c.path));
        EXPECT_EQ(built.body.value(QStringLiteral("items")).toList(), items);
        if (c.hashKey) {
            EXPECT_EQ(built.body.value(QStringLiteral("h")), QString::fromLatin1(c.hashKey));
            EXPECT_EQ(built.body.value(QStringLiteral("withUnderlyingQuote")), true);
            EXPECT_EQ(built.body.value(QStringLiteral("addInterestTarget")), true);
        } else {
            EXPECT_FALSE(built.body.contains(QStringLiteral("h")));
        }
    }

    // No items, an item without a symbol, or a market without option details send nothing.
    const std::vector<std::pair<const char *, std::shared_ptr<QXBaseRequestEngine>>> refused = {
        {"no items", QXOptionEngine::fetchGlobalOptionDetailsWithOPTItemsHashKey({}, std::nullopt)},
        {"item without symbol", QXOptionEngine::fetchGlobalOptionDetailsWithOPTItemsHashKey(
                                    {qx::ValueMap{{QStringLiteral("strike"), 1}}}, std::nullopt)},
        {"Singapore market", QXOptionEngine::fetchGlobalOptionDetailByMarketOptItemsHashKey(
                                 QStringLiteral("SI"), items, std::nullopt)},
        {"no market",
         QXOptionEngine::fetchGlobalOptionDetailByMarketOptItemsHashKey(QString(), items, std::nullopt)},
        {"no combinations", QXOptionEngine::fetchMlegOptionDetailsWithMarket({}, QStringLiteral("US"))},
        {"combination not a dictionary",
         QXOptionEngine::fetchMlegOptionDetailsWithMarket({QStringLiteral("SPY")}, QStringLiteral("US"))},
    };
    for (const auto &[name, engine] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(buildRequest(engine).failure, -999);
    }
}

} // namespace quote_side_engines_test
