// The omnibus trade engine's institution, allocation, summary, export, contra, exercise and
// analytics requests: builder arguments -> method, path, query and body (built by the session
// manager against the "trade" host, never sent), the parameter failures, the answer converters,
// the ready export requests and the paging of institution accounts.
#include "core/persistence/QXPreference.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/fake_transport.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXOminibusTradeEngineAnalytics.h"
#include "net/services/QXServiceProviders.h"
#include "net/services/engine_request_support.h"
#include "platform/json.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

using Engine = QXOminibusTradeEngine;
using Analytics = QXOminibusTradeEngineAnalytics;

using qx::test::EngineRequest;
using qx::test::paramsFailureCode;

// Built against the engine's own host, https://trade.example/base in these tests.
EngineRequest sent(const std::shared_ptr<QXBaseRequestEngine> &engine) {
    return qx::test::buildRequest(engine, engine->getRealBaseURL());
}

// The engine's success converter applied to an answer.
qx::Value converted(const std::shared_ptr<QXBaseRequestEngine> &engine, const qx::Value &answer) {
    return engine->innserSucHandler() ? engine->innserSucHandler()(nullptr, answer) : answer;
}

qx::Value json(const char *text) {
    return qx::parseJson(QByteArray(text)).value_or(qx::Value());
}

class TokenReadyApplication final : public QXHTTPApplication {
public:
    bool isAccessTokenReady() const override { return true; }
    QString userID() const override { return QStringLiteral("10001"); }
    std::shared_ptr<const QXI18nModel> defaultDeviceModel() const override { return nullptr; }
    bool hasUserCore() const override { return false; }
    std::shared_ptr<QXHTTPUserInfo> userInfo() const override { return nullptr; }
};

// The "trade" service on https://trade.example/base; nothing is ever sent for real.
class OminibusRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(qx::test::installHostTable(
            m_dir, R"({"serverTime": 1, "data": {"items": [{"appName": "quarntrade", "environment": "prod",
            "location": "common", "items": [{"businessName": "trade", "dimension": "location",
            "domainConfigs": {"COMMON": ["https://trade.example/base"]}}]}]}})",
            m_transport));
    }
    void TearDown() override { QXDomains::setShared(nullptr); }

    QTemporaryDir m_dir;
    std::shared_ptr<qx::test::FakeTransport> m_transport = std::make_shared<qx::test::FakeTransport>();
    const QXHookOverride m_account =
        QXServiceProviders::currentAccountID().override([] { return QStringLiteral("U1"); });
    const QXHookOverride m_institution = QXServiceProviders::institution().override([] {
        return std::optional<QXServiceInstitution>(
            QXServiceInstitution{QStringLiteral("G2"), QStringLiteral("3000000")});
    });
};

TEST_F(OminibusRequestsTest, RequestsCarryTheirMethodPathQueryAndBody) {
    struct Case {
        const char *name;
        Engine::Ptr engine;
        const char *method;
        const char *path;
        qx::test::QueryEntries query;
        const char *body;                                         // the JSON body; nullptr: empty
    };
    const qx::ValueMap order{{QStringLiteral("symbol"), QStringLiteral("AAPL")},
                             {QStringLiteral("total_quantity"), 30}};
    qx::ValueMap modify = order;
    modify.insert(QStringLiteral("id"), QStringLiteral("9/1"));
    const qx::ValueList contracts{qx::ValueMap{{QStringLiteral("symbol"), QStringLiteral("AAPL")}}};
    const qx::ValueMap filter{{QStringLiteral("symbol"), QStringLiteral("AAPL")},
                              {QStringLiteral("account_id"), QStringLiteral("U7")}};
    const std::vector<Case> cases = {
        {"scopes, default permission",
         Engine::fetchAccountsScopesWithUserId(QStringLiteral("10001"), QString(), 50, 50),
         "GET",
         "/base/accounts/scopes/user-permission",
         {{"user_id", "10001"}, {"permission", "trade:view"}, {"start", "50"}, {"limit", "50"}},
         nullptr},
        {"scopes, no user",
         Engine::fetchAccountsScopesWithUserId(QString(), QStringLiteral("trade:trade"), 0, 10),
         "GET",
         "/base/accounts/scopes/user-permission",
         {{"user_id", nullptr}, {"permission", "trade:trade"}},
         nullptr},
        {"allocation preview: the institution's group",
         Engine::getOrderAllocDetailWithParams(order),
         "POST",
         "/base/allocation-orders/preview",
         {},
         R"({"group_id":"G2","order_req_type":"PLACE","symbol":"AAPL","total_quantity":30})"},
        {"allocation pre-trade",
         Engine::preTradePreviewWithParams(order),
         "POST",
         "/base/allocation-orders/pretrade-preview",
         {},
         R"({"symbol":"AAPL","total_quantity":30})"},
        {"allocation place",
         Engine::placeAllocationOrdersWithParams(order),
         "POST",
         "/base/allocation-orders/place",
         {},
         R"({"symbol":"AAPL","total_quantity":30})"},
        {"allocation modify: the id is one segment",
         Engine::modifyAllocationOrdersWithParams(modify),
         "POST",
         "/base/allocation-orders/9%2F1/modify",
         {},
         R"({"id":"9/1","symbol":"AAPL","total_quantity":30})"},
        {"allocation cancel",
         Engine::cancelAllocationOrdersWithId(QStringLiteral("900001")),
         "POST",
         "/base/allocation-orders/cancel",
         {{"super_order_id", "900001"}},
         nullptr},
        {"today's summary",
         Engine::fetchTradeSummariesWithParams(contracts, QStringLiteral("U1"), false),
         "POST",
         "/base/trades/today-summary",
         {{"account_id", "U1"}},
         R"({"contracts":[{"symbol":"AAPL"}]})"},
        {"a group's summary",
         Engine::fetchTradeSummariesWithParams(contracts, QStringLiteral("G 2"), true),
         "POST",
         "/base/allocation-trades/G%202/today-summary",
         {{"account_id", nullptr}},
         R"({"contracts":[{"symbol":"AAPL"}]})"},
        {"summary query: the dictionary wins",
         Engine::quertyTradeSummaryWithParams(filter, QStringLiteral("U1")),
         "GET",
         "/base/trades/summary/query",
         {{"account_id", "U7"}, {"symbol", "AAPL"}},
         nullptr},
        {"fee details",
         Engine::analyticsTradesFeeDeatilsWithParams({{QStringLiteral("since"), 5}}, QStringLiteral("U1")),
         "GET",
         "/base/analytics/trades/fee_details",
         {{"account_id", "U1"}, {"since", "5"}},
         nullptr},
        {"contra outstanding",
         Engine::fetchOutstandContractWithParam(filter),
         "GET",
         "/base/analytics/contra/outstanding",
         {{"account_id", "U7"}},
         nullptr},
        {"contra settled",
         Engine::fetchSettledContractWithParam({}),
         "GET",
         "/base/analytics/contra/settled",
         {},
         nullptr},
        {"cdp orders",
         Engine::fetchCdpOrdersListWithParam(filter),
         "GET",
         "/base/orders/cdp",
         {{"symbol", "AAPL"}},
         nullptr},
        {"contra records",
         Engine::fetchContractDetailWithParam(filter),
         "GET",
         "/base/analytics/contra/records",
         {{"account_id", "U7"}},
         nullptr},
        {"exercise positions: the dictionary alone",
         Engine::fetchOptionExercisePositionListWithParams({{QStringLiteral("x"), 1}}),
         "GET",
         "/base/user/clearing/options/advance/position",
         {{"x", "1"}, {"account_id", nullptr}},
         nullptr},
        {"exercise orders",
         Engine::fetchOptionExerciseOrderListWithParams(filter),
         "GET",
         "/base/user/clearing/options/advance/page",
         {{"account_id", "U7"}},
         nullptr},
        {"exercise add",
         Engine::addOptionExerciseOrderWithParams(order),
         "POST",
         "/base/user/clearing/options/advance/add",
         {{"account_id", "U1"}, {"symbol", nullptr}},
         R"({"symbol":"AAPL","total_quantity":30})"},
        {"exercise cancel",
         Engine::cancelOptionExerciseOrderWithParams({{QStringLiteral("id"), 3}}),
         "POST",
         "/base/user/clearing/options/advance/cancel",
         {{"account_id", "U1"}},
         R"({"id":3})"},
        {"exercise stock changes",
         Engine::fetchStckChangesOptionExerciseOrderWithParams(order),
         "POST",
         "/base/user/clearing/options/advance/stkChanges",
         {{"account_id", "U1"}},
         R"({"symbol":"AAPL","total_quantity":30})"},
        {"exercise rates",
         Engine::fetchOptionExerciseRatesWithParams({{QStringLiteral("currency"), QStringLiteral("USD")}}),
         "GET",
         "/base/user/clearing/options/advance/rates",
         {{"account_id", "U1"}, {"currency", "USD"}},
         nullptr},
        {"exercise max loss",
         Engine::fetchOptionExerciseMaxLossWithParams(order),
         "GET",
         "/base/user/clearing/options/advance/maxLoss",
         {{"account_id", "U1"}, {"total_quantity", "30"}},
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EngineRequest s = sent(c.engine);
        ASSERT_FALSE(s.paramsError);
        EXPECT_EQ(s.request.HTTPMethod(), QByteArray(c.method));
        EXPECT_EQ(s.path, QString::fromLatin1(c.path));
        qx::test::expectQuery(s, c.query);
        if (c.body)
            EXPECT_EQ(qx::toJson(s.body), QByteArray(c.body));
        else
            EXPECT_TRUE(s.request.HTTPBody().isEmpty()) << s.request.HTTPBody().toStdString();
    }
}

TEST_F(OminibusRequestsTest, UnusableArgumentsSendNothing) {
    const qx::ValueMap withoutId{{QStringLiteral("limit_price"), 5}};
    const std::vector<std::pair<const char *, Engine::Ptr>> cases = {
        {"scopes of limit 0", Engine::fetchAccountsScopesWithUserId(QString(), QString(), 0, 0)},
        {"allocation preview of nothing", Engine::getOrderAllocDetailWithParams({})},
        {"pre-trade of nothing", Engine::preTradePreviewWithParams({})},
        {"place nothing", Engine::placeAllocationOrdersWithParams({})},
        // Without an id the path would be "/allocation-orders//modify".
        {"modify without an id", Engine::modifyAllocationOrdersWithParams(withoutId)},
        {"modify with a blank id",
         Engine::modifyAllocationOrdersWithParams({{QStringLiteral("id"), QStringLiteral(" ")}})},
        {"cancel no super order", Engine::cancelAllocationOrdersWithId(QString())},
        {"summary of no contracts", Engine::fetchTradeSummariesWithParams({}, QStringLiteral("U1"), false)},
        {"summary of no account",
         Engine::fetchTradeSummariesWithParams({QStringLiteral("x")}, QString(), true)},
        {"summary query of nothing", Engine::quertyTradeSummaryWithParams({}, QStringLiteral("U1"))},
        {"fee details of nothing", Engine::analyticsTradesFeeDeatilsWithParams({}, QStringLiteral("U1"))},
        {"exercise positions of nothing", Engine::fetchOptionExercisePositionListWithParams({})},
        {"exercise add of nothing", Engine::addOptionExerciseOrderWithParams({})},
        {"exercise max loss of nothing", Engine::fetchOptionExerciseMaxLossWithParams({})},
    };
    for (const auto &[name, engine] : cases)
        EXPECT_EQ(paramsFailureCode(engine), -999) << name;
    // And the failure comes at once, with nothing on the wire.
    std::optional<qx::Error> error;
    Engine::modifyAllocationOrdersWithParams(withoutId)->execute(
        [&](const qx::Value &, const std::optional<qx::Error> &e) { error = e; });
    ASSERT_TRUE(error);
    EXPECT_EQ(m_transport->count(), 0u);
}

TEST_F(OminibusRequestsTest, ConvertersKeepOnlyTheExpectedShape) {
    const qx::ValueList contracts{QStringLiteral("x")};
    const auto summary = Engine::fetchTradeSummariesWithParams(contracts, QStringLiteral("U1"), false);
    EXPECT_EQ(converted(summary, json(R"({"todaySummaryData": [{"symbol": "AAPL"}]})")).toList().size(), 1);
    EXPECT_TRUE(converted(summary, json(R"({"todaySummaryData": {"symbol": "AAPL"}})")).isNull());
    EXPECT_TRUE(converted(summary, json(R"([1])")).isNull());

    const auto positions = Engine::fetchOptionExercisePositionListWithParams({{QStringLiteral("a"), 1}});
    EXPECT_EQ(converted(positions, json(R"({"items": [{"symbol": "X"}, {"symbol": "Y"}], "total": 2})"))
                  .toList()
                  .size(),
              2);
    EXPECT_TRUE(converted(positions, json(R"({"total": 0})")).isNull());

    EXPECT_TRUE(converted(Engine::fetchOutstandContractWithParam({}), json(R"({"items": []})")).isNull());
    EXPECT_TRUE(converted(Engine::fetchSettledContractWithParam({}), json(R"([])")).isNull());
    EXPECT_EQ(converted(Engine::fetchSettledContractWithParam({}), json(R"({"total": 2})")).toMap().size(),
              1);
    EXPECT_TRUE(converted(Engine::fetchAccountsScopesWithUserId({}, {}, 0, 50), json(R"([])")).isNull());
    EXPECT_TRUE(
        converted(Engine::getOrderAllocDetailWithParams({{QStringLiteral("a"), 1}}), json(R"({"a": 1})"))
            .isNull());
}

// The export requests are ready requests the caller downloads with: every parameter stays one
// encoded query item, whatever it holds.
TEST_F(OminibusRequestsTest, ExportRequestsEncodeTheirQuery) {
    const qx::ValueMap params{{QStringLiteral("symbol"), QStringLiteral("A&B=C #1")},
                              {QStringLiteral("since"), QStringLiteral("2026-01-01")}};
    const std::optional<QXURLRequest> summary =
        Engine::requestForExportTradeSummaryWithParams(params, QStringLiteral("U 1&x=2"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->HTTPMethod(), "POST");
    EXPECT_EQ(summary->URL().host(), QStringLiteral("trade.example"));
    EXPECT_EQ(summary->wirePath(), "/base/trades/summary/export");
    const QUrlQuery summaryQuery(summary->URL());
    EXPECT_EQ(summaryQuery.queryItemValue(QStringLiteral("account_id"), QUrl::FullyDecoded),
              QStringLiteral("U 1&x=2"));
    EXPECT_FALSE(summaryQuery.hasQueryItem(QStringLiteral("x")));
    EXPECT_FALSE(summaryQuery.hasQueryItem(QStringLiteral("symbol"))); // the dictionary is the body
    EXPECT_TRUE(summaryQuery.hasQueryItem(QStringLiteral("appName"))); // public parameters
    EXPECT_EQ(qx::parseJson(summary->HTTPBody()).value_or(qx::Value()).toMap(), params);
    EXPECT_TRUE(summary->HTTPBody().contains('\n')); // pretty-printed
    EXPECT_EQ(summary->timeoutInterval(), 60000);
    EXPECT_FALSE(summary->valueForHTTPHeaderField("Content-Type").isEmpty()); // the trade header

    const std::optional<QXURLRequest> fees =
        Engine::requestForAnalyticsTradesFeeDeatilsExportWithParams(params, QStringLiteral("U1"));
    ASSERT_TRUE(fees);
    EXPECT_EQ(fees->HTTPMethod(), "GET");
    EXPECT_EQ(fees->wirePath(), "/base/analytics/trades/fee_details/export");
    const QUrlQuery feeQuery(fees->URL());
    EXPECT_EQ(feeQuery.queryItemValue(QStringLiteral("symbol"), QUrl::FullyDecoded),
              QStringLiteral("A&B=C #1"));
    EXPECT_EQ(feeQuery.queryItemValue(QStringLiteral("account_id")), QStringLiteral("U1"));
    EXPECT_FALSE(feeQuery.hasQueryItem(QStringLiteral("B")));
    EXPECT_TRUE(fees->URL().fragment().isNull());
    EXPECT_EQ(qx::parseJson(fees->HTTPBody()).value_or(qx::Value()).toMap(), qx::ValueMap());
}

TEST_F(OminibusRequestsTest, AllInstitutionAccountsArePagedOneAfterAnother) {
    QXHTTPProviders::setApplication(std::make_shared<TokenReadyApplication>());
    QXHTTPSessionsManager::sharedManager().setTransportFactory(
        [transport = m_transport] { return transport; });
    std::optional<qx::Value> all;
    std::optional<qx::Error> failure;
    qx::Disposable subscription = Engine::fetchAllInstitutionAccounts().subscribe(
        [&](const qx::Value &v) { all = v; }, [&](const qx::Error &e) { failure = e; });
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(
            qx::test::waitUntil([&] { return m_transport->count() == static_cast<std::size_t>(page + 1); }));
        const QUrlQuery query(m_transport->request(page).URL());
        EXPECT_EQ(query.queryItemValue(QStringLiteral("start")), QString::number(page * 50));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("permission"), QUrl::FullyDecoded),
                  QStringLiteral("trade:view"));
        EXPECT_FALSE(all); // nothing until the last page
        m_transport->answer(
            page, 200,
            QStringLiteral(
                R"({"status": "ok", "data": {"pageCount": 3, "items": [{"accountId": "A%1"}, {"accountId": "B%1"}]}})")
                .arg(page)
                .toUtf8());
    }
    ASSERT_TRUE(qx::test::waitUntil([&] { return all.has_value(); }));
    const qx::ValueList accounts = all->toList();
    ASSERT_EQ(accounts.size(), 6);
    EXPECT_EQ(accounts.at(0).toMap().value(QStringLiteral("accountId")).toString(), QStringLiteral("A0"));
    EXPECT_EQ(accounts.at(5).toMap().value(QStringLiteral("accountId")).toString(), QStringLiteral("B2"));

    // One page: its items at once. A failing page ends the signal with its error.
    std::optional<qx::Value> single;
    qx::Disposable one =
        Engine::fetchAllInstitutionAccounts().subscribe([&](const qx::Value &v) { single = v; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_transport->count() == 4; }));
    m_transport->answer(3, 200,
                        R"({"status": "ok", "data": {"pageCount": 1, "items": [{"accountId": "Z"}]}})");
    ASSERT_TRUE(qx::test::waitUntil([&] { return single.has_value(); }));
    EXPECT_EQ(single->toList().size(), 1);

    std::optional<qx::Value> partial;
    qx::Disposable failing = Engine::fetchAllInstitutionAccounts().subscribe(
        [&](const qx::Value &v) { partial = v; }, [&](const qx::Error &e) { failure = e; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_transport->count() == 5; }));
    m_transport->answer(4, 200,
                        R"({"status": "ok", "data": {"pageCount": 2, "items": [{"accountId": "A"}]}})");
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_transport->count() == 6; }));
    m_transport->answer(5, 200, R"({"status": "error", "code": 4005, "msg": "no"})");
    ASSERT_TRUE(qx::test::waitUntil([&] { return failure.has_value(); }));
    EXPECT_FALSE(partial);

    QXHTTPSessionsManager::sharedManager().setTransportFactory({});
    QXHTTPProviders::setApplication(nullptr);
}

// ---- analytics -------------------------------------------------------------------------------

class OminibusAnalyticsTest : public OminibusRequestsTest {
protected:
    void SetUp() override {
        OminibusRequestsTest::SetUp();
        m_quoteMode = QXPreference::shared().positionPnlCalculateMode();
        m_feeMode = QXPreference::shared().pnlCalcFeeMode();
    }
    void TearDown() override {
        QXPreference::shared().setPositionPnlCalculateMode(m_quoteMode);
        QXPreference::shared().setPnlCalcFeeMode(m_feeMode);
        OminibusRequestsTest::TearDown();
    }
    quint64 m_quoteMode = 0;
    qint64 m_feeMode = 0;
};

TEST_F(OminibusAnalyticsTest, RequestsSendTheirPeriodAccountAndSegment) {
    QXPreference::shared().setPositionPnlCalculateMode(1);
    QXPreference::shared().setPnlCalcFeeMode(2);
    using P = QXAssetsAnalyticPeriod;
    struct Case {
        const char *name;
        QXOminibusAnalyticsRequest request;
        const char *path;
        qx::test::QueryEntries query;
    };
    const std::vector<Case> cases = {
        {"a named period sends no dates",
         Analytics::fetchAnalyticAssetV2(P::ONE_YEAR, QString(), QString(), QStringLiteral("USD"), QString(),
                                         7, 1),
         "/base/analytics/asset/v2",
         {{"period", "ONE_YEAR"},
          {"since_date", nullptr},
          {"to_date", nullptr},
          {"base_currency", "USD"},
          {"ror_type", nullptr},
          {"seg_type", "SEC"},
          {"account_id", "7"}}},
        {"custom sends both dates",
         Analytics::fetchAnalyticAssetV2(P::CUSTOM, QStringLiteral("2026-01-01"),
                                         QStringLiteral("2026-02-01"), QString(), QStringLiteral("TWR"), 7,
                                         0xFFFFFFFFu),
         "/base/analytics/asset/v2",
         {{"period", "CUSTOM"},
          {"since_date", "2026-01-01"},
          {"to_date", "2026-02-01"},
          {"ror_type", "TWR"},
          {"seg_type", "ALL"}}},
        {"a segment without a code sends none",
         Analytics::fetchAnalyticAsset(QStringLiteral("a"), QStringLiteral("b"), QString(), QString(), 7, 3),
         "/base/analytics/asset",
         {{"since_date", "a"}, {"to_date", "b"}, {"seg_type", nullptr}, {"account_id", "7"}}},
        {"no account: no segment either",
         Analytics::fetchAnalyticPnl(QStringLiteral("a"), QStringLiteral("b"), std::nullopt, 1),
         "/base/analytics/pnl",
         {{"quote_type", "HOURING"},
          {"fee_mode_type", nullptr},
          {"seg_type", nullptr},
          {"account_id", nullptr}}},
        {"pnl v2",
         Analytics::fetchAnalyticPnlV2(P::FIVE_DAYS, QStringLiteral("MWR"), QString(), QString(), 7, 2),
         "/base/analytics/pnl/v2",
         {{"period", "FIVE_DAYS"}, {"quote_type", "HOURING"}, {"seg_type", "FUT"}, {"ror_type", "MWR"}}},
        {"trade list, diminishing cost",
         Analytics::fetchTradeHistoryList(4, 7, 1),
         "/base/analytics/trade/list",
         {{"seg_type", "SEC"},
          {"position_cost_type", "DIMINISH"},
          {"quote_type", "HOURING"},
          {"fee_mode_type", "WITHOUT_FEE"},
          {"account_id", "7"}}},
        {"trade list, FIFO",
         Analytics::fetchTradeHistoryList(2, 7, 8),
         "/base/analytics/trade/list",
         {{"position_cost_type", "FIFO"}, {"seg_type", "FUND"}}},
        {"trade list, unknown cost",
         Analytics::fetchTradeHistoryList(0, 7, 1),
         "/base/analytics/trade/list",
         {{"position_cost_type", ""}}},
        {"fund P&L in dollars by default",
         Analytics::fetchFundAccumulativePnl(0, 20, QString(), std::nullopt),
         "/base/analytics/accumulative_pnl",
         {{"seg_type", "FUND"},
          {"currency", "USD"},
          {"start", "0"},
          {"limit", "20"},
          {"account_id", nullptr}}},
        {"date range",
         Analytics::fetchAnalyticDateRange(7, 9, true),
         "/base/analytics/asset/latestDate",
         {{"need_first_date", "1"}, {"seg_type", nullptr}, {"account_id", "7"}}},
        {"period options",
         Analytics::fetchTradeHistoryPeriodOptions(QStringLiteral("7")),
         "/base/analytics/trades/fee_details/period_options",
         {{"account_id", "7"}}},
        {"rate of return types",
         Analytics::fetchRorTypes(),
         "/base/analytics/common/rate_of_return_type",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.request) << (c.request.error ? c.request.error->description().toStdString() : "");
        const EngineRequest s = sent(c.request.engine);
        EXPECT_EQ(s.request.HTTPMethod(), "GET");
        EXPECT_EQ(s.path, QString::fromLatin1(c.path));
        qx::test::expectQuery(s, c.query);
    }
    // The portfolio queries name the same preference differently.
    EXPECT_EQ(Engine::positionParams().value(QStringLiteral("asset_quote_type")).toString(),
              QStringLiteral("ETH"));
}

TEST_F(OminibusAnalyticsTest, UnusableArgumentsAreRefusedWhileBuilding) {
    using P = QXAssetsAnalyticPeriod;
    const QString custom =
        QStringLiteral("当请求参数为CUSTOM的时候，必须传入开始时间(fdate)和结束时间(fdate)");
    const std::vector<std::tuple<const char *, QXOminibusAnalyticsRequest, QString>> cases = {
        {"custom with a start only",
         Analytics::fetchAnalyticAssetV2(P::CUSTOM, QStringLiteral("2026-01-01"), QString(), {}, {}, 7, 1),
         custom},
        {"custom pnl without dates", Analytics::fetchAnalyticPnlV2(P::CUSTOM, {}, QString(), QString(), 7, 1),
         custom},
        {"trade list without an account", Analytics::fetchTradeHistoryList(2, std::nullopt, 1),
         QStringLiteral("segment无效")},
        {"trade list without a segment", Analytics::fetchTradeHistoryList(2, 7, std::nullopt),
         QStringLiteral("segment无效")},
        {"trade list with a segment without a code", Analytics::fetchTradeHistoryList(2, 7, 3),
         QStringLiteral("segment无效")},
    };
    for (const auto &[name, request, message] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(request);
        ASSERT_TRUE(request.error);
        EXPECT_EQ(request.error->code, QXHTTPError::Code::invalidParams);
        EXPECT_EQ(request.error->message, message);
    }
}

TEST_F(OminibusAnalyticsTest, AnswersOfTheWrongShapeYieldNothing) {
    const auto asset =
        Analytics::fetchAnalyticAsset(QStringLiteral("a"), QStringLiteral("b"), {}, {}, std::nullopt, {})
            .engine;
    EXPECT_TRUE(converted(asset, json(R"([{"a": 1}])")).isNull());
    EXPECT_EQ(converted(asset, json(R"({"items": []})")).toMap().size(), 1);

    const auto ror = Analytics::fetchRorTypes().engine;
    EXPECT_TRUE(converted(ror, json(R"({"label": "TWR"})")).isNull());
    EXPECT_TRUE(converted(ror, json(R"([{"label": "TWR"}, 3])")).isNull());
    EXPECT_EQ(converted(ror, json(R"([{"label": "TWR"}, {"label": "MWR"}])")).toList().size(), 2);

    const auto options = Analytics::fetchTradeHistoryPeriodOptions(QStringLiteral("7")).engine;
    const char *good =
        R"({"period_options": [{"option_type": "ONE_MONTH", "option_range_days": 30}], "max_range_days": 365})";
    EXPECT_FALSE(converted(options, json(good)).isNull());
    for (const char *bad :
         {R"({"period_options": [{"option_type": "", "option_range_days": 30}], "max_range_days": 365})",
          R"({"period_options": [{"option_type": "M", "option_range_days": "30"}], "max_range_days": 365})",
          R"({"period_options": [], "max_range_days": 0})", R"({"max_range_days": 365})", R"([])"})
        EXPECT_TRUE(converted(options, json(bad)).isNull()) << bad;

    // The date range: milliseconds or texts, local dates; the first date only when asked for.
    const qint64 day = QDateTime(QDate(2026, 3, 4), QTime(12, 0)).toMSecsSinceEpoch();
    const auto latest = Analytics::fetchAnalyticDateRange(7, 1, false).engine;
    EXPECT_EQ(converted(latest, qx::ValueMap{{QStringLiteral("latestDate"), day}}).toString(),
              QStringLiteral("2026-03-04"));
    EXPECT_EQ(converted(latest, QStringLiteral("2026-03-05")).toString(), QStringLiteral("2026-03-05"));
    EXPECT_TRUE(converted(latest, QStringLiteral("soon")).isNull());
    const auto range = Analytics::fetchAnalyticDateRange(7, 1, true).engine;
    const qx::ValueMap both =
        converted(range, qx::ValueMap{{QStringLiteral("latestDate"), day},
                                      {QStringLiteral("firstDate"), QStringLiteral("2025-03-04")}})
            .toMap();
    EXPECT_EQ(both.value(QStringLiteral("since")).toString(), QStringLiteral("2025-03-04"));
    EXPECT_EQ(both.value(QStringLiteral("to")).toString(), QStringLiteral("2026-03-04"));
    EXPECT_TRUE(converted(range, qx::ValueMap{{QStringLiteral("latestDate"), day}}).isNull());
    // The raw request keeps the answer.
    EXPECT_EQ(
        converted(Analytics::analyticDateRangeRequest(7, 1, true).engine, QStringLiteral("x")).toString(),
        QStringLiteral("x"));
}

} // namespace
