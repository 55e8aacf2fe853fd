// The quote and omnibus trade engines against the sandbox: quotes of the seeded market, and
// orders placed, modified, cancelled and listed with positions and assets, including each
// refusal of the trading service.
#include "core/persistence/QXFileManager.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/trading/QXTradeContract.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXStockAPI.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXServiceProviders.h"
#include "net/services/QXStockEngine.h"
#include "platform/settings.h"
#include "http_test_support.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QTemporaryDir>

using qx::test::SandboxTest;

namespace {

using qx::test::SignedInApplication;
using qx::test::SignedInUser;

using Outcome = qx::test::EngineOutcome;

// Saturday 2026-01-03 15:00 UTC: every market but crypto is closed.
const qint64 kWeekend = 1767452400000;

class ServicesTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        m_accountIdHook =
            QXServiceProviders::currentAccountID().override([] { return QStringLiteral("1000001"); });
        m_periodHook = QXStockAPI::periodStringFromPeriod().override(
            [](qint64 p) { return p == 1 ? QStringLiteral("day") : QString(); });
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        ASSERT_TRUE(client.Post("/_sandbox/trade/reset", "", "application/json"));
    }
    void TearDown() override {
        m_periodHook.release();
        m_accountIdHook.release();
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    QXHookOverride m_accountIdHook, m_periodHook; // ended in TearDown

    static qx::ValueMap order(const char *symbol, const char *action, const char *type, qint64 quantity,
                              const qx::Value &limit = {}) {
        qx::ValueMap o{{QStringLiteral("account_id"), QStringLiteral("1000001")},
                       {QStringLiteral("symbol"), QString::fromLatin1(symbol)},
                       {QStringLiteral("action"), QString::fromLatin1(action)},
                       {QStringLiteral("order_type"), QString::fromLatin1(type)},
                       {QStringLiteral("total_quantity"), quantity}};
        if (!qx::isNullValue(limit)) o.insert(QStringLiteral("limit_price"), limit);
        return o;
    }
};

TEST_F(ServicesTest, QuotesOfTheSeededMarket) {
    auto briefs = run(QXStockEngine::fetchStockBriefAllWithSymbols({QStringLiteral("AAPL"), QStringLiteral("00700")}, false));
    ASSERT_FALSE(briefs->error);
    const qx::ValueList items = briefs->result.toList();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].toMap().value(QStringLiteral("symbol")).toString(), QStringLiteral("AAPL"));
    EXPECT_GT(items[1].toMap().value(QStringLiteral("latestPrice")).toDouble(), 0);
    EXPECT_EQ(items[1].toMap().value(QStringLiteral("nameCN")).toString(), QStringLiteral("腾讯控股"));

    QXKChartRequest kline;
    kline.security = std::make_shared<QXSecurity>(QStringLiteral("HK"), QStringLiteral("00700"), QStringLiteral("STK"));
    kline.chartPeriod = 1;
    kline.limit = 5;
    auto bars = run(QXStockEngine::fetchKLineDataWithRequest(kline, false));
    ASSERT_FALSE(bars->error);
    EXPECT_EQ(bars->result.toMap().value(QStringLiteral("items")).toList().size(), 5);

    auto book = run(QXStockEngine::fetchHKStockChartBargainWithSymbol(QStringLiteral("00700")));
    ASSERT_FALSE(book->error);
    EXPECT_EQ(book->result.toMap().value(QStringLiteral("asks")).toList().size(), 10);

    // An option symbol with spaces travels as one encoded segment.
    auto option = run(QXStockEngine::fetchStockDetailWithSymbol(QStringLiteral("AAPL  260116C00200000"), QXMarketTypeUS));
    ASSERT_FALSE(option->error);
    EXPECT_EQ(option->result.toMap().value(QStringLiteral("right")).toString(), QStringLiteral("CALL"));

    // The quote service's own failure envelope reaches the caller as its record.
    auto unknown = run(QXStockEngine::fetchStockDetailWithSymbol(QStringLiteral("NOPE"), QXMarketTypeUS));
    ASSERT_TRUE(unknown->error);
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*unknown->error)->error_code(), 40004);

    auto search = run(QXStockEngine::fetchStockSearchResultWithString(QStringLiteral("Tencent"), 0));
    ASSERT_FALSE(search->error);
    EXPECT_FALSE(search->result.toMap().value(QStringLiteral("items")).toList().isEmpty());
}

TEST_F(ServicesTest, PlaceModifyCancelAndList) {
    // Crypto trades around the clock, so these orders behave the same whenever the test runs.
    auto resting = run(QXOminibusTradeEngine::placeOrderWithParams(order("ETH", "BUY", "LMT", 2, 100)));
    ASSERT_FALSE(resting->error) << resting->error->message.toStdString();
    const qx::ValueMap placed = resting->result.toMap();
    EXPECT_EQ(placed.value(QStringLiteral("status")).toString(), QStringLiteral("New"));
    const QString id = placed.value(QStringLiteral("id")).toString();

    qx::ValueMap change{{QStringLiteral("id"), id}, {QStringLiteral("account_id"), QStringLiteral("1000001")},
                        {QStringLiteral("limit_price"), 101}, {QStringLiteral("total_quantity"), 3}};
    auto modified = run(QXOminibusTradeEngine::tradeOrderModifyWithParams(change));
    ASSERT_FALSE(modified->error);
    EXPECT_EQ(modified->result.toMap().value(QStringLiteral("limitPrice")).toDouble(), 101);
    EXPECT_EQ(modified->result.toMap().value(QStringLiteral("totalQuantity")).toDouble(), 3);

    auto active = run(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("1000001"), 1));
    ASSERT_FALSE(active->error);
    ASSERT_EQ(active->result.toList().size(), 1);

    auto cancelled = run(QXOminibusTradeEngine::tradeCancelOrderWithId(id, QStringLiteral("1000001")));
    ASSERT_FALSE(cancelled->error);
    EXPECT_EQ(cancelled->result.toMap().value(QStringLiteral("status")).toString(), QStringLiteral("Canceled"));
    auto inactive = run(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("1000001"), 2));
    EXPECT_EQ(inactive->result.toList().size(), 1);

    // A marketable order fills against the book and shows in positions and assets.
    auto before = run(QXOminibusTradeEngine::fetchProtfolioAssetsWithAccountId(QStringLiteral("1000001"), QString()));
    auto filled = run(QXOminibusTradeEngine::placeOrderWithParams(order("BTC", "BUY", "MKT", 1)));
    ASSERT_FALSE(filled->error);
    EXPECT_EQ(filled->result.toMap().value(QStringLiteral("status")).toString(), QStringLiteral("Filled"));
    auto positions = run(QXOminibusTradeEngine::fetchProtfolioPositionWithSegType(QString(), QStringLiteral("1000001")));
    ASSERT_FALSE(positions->error);
    bool holdsBitcoin = false;
    for (const qx::Value &p : positions->result.toList())
        holdsBitcoin |= p.toMap().value(QStringLiteral("symbol")).toString() == QLatin1String("BTC");
    EXPECT_TRUE(holdsBitcoin);
    auto after = run(QXOminibusTradeEngine::fetchProtfolioAssetsWithAccountId(QStringLiteral("1000001"), QString()));
    EXPECT_LT(after->result.toMap().value(QStringLiteral("cashBalance")).toDouble(),
              before->result.toMap().value(QStringLiteral("cashBalance")).toDouble());
    auto fills = run(QXOminibusTradeEngine::fetchOminibusTradeFilledDetailsWithOrderId(
        filled->result.toMap().value(QStringLiteral("id")).toString(), QStringLiteral("1000001")));
    EXPECT_FALSE(fills->result.toList().isEmpty());
}

TEST_F(ServicesTest, RefusalsCarryTheServiceCodes) {
    qx::ValueMap weekend = order("AAPL", "BUY", "MKT", 1);
    weekend.insert(QStringLiteral("_sandbox_now"), kWeekend);
    qx::ValueMap malformed = order("BTC", "BUY", "LMT", 1);
    malformed.insert(QStringLiteral("total_quantity"), QStringLiteral("abc"));
    // A scaled quantity is an integer mantissa with a decimal count of 0 to 8.
    const auto scaled = [](const qx::Value &quantity, const qx::Value &scale) {
        qx::ValueMap o = order("BTC", "BUY", "LMT", 1, 100);
        o.insert(QStringLiteral("total_quantity"), quantity);
        o.insert(QStringLiteral("quantity_scale"), scale);
        return o;
    };
    qx::ValueMap stranger = order("BTC", "BUY", "MKT", 1);
    stranger.insert(QStringLiteral("account_id"), QStringLiteral("U404"));
    struct Case {
        const char *name;
        std::shared_ptr<QXBaseRequestEngine> engine;
        qint64 code;
    };
    const std::vector<Case> cases = {
        {"unknown symbol", QXOminibusTradeEngine::placeOrderWithParams(order("NOPE", "BUY", "MKT", 1)), 4002},
        {"malformed quantity", QXOminibusTradeEngine::placeOrderWithParams(malformed), 4001},
        {"scaled fraction", QXOminibusTradeEngine::placeOrderWithParams(scaled(QStringLiteral("1.5"), 1)), 4001},
        {"negative scale", QXOminibusTradeEngine::placeOrderWithParams(scaled(15, -1)), 4001},
        {"fractional scale", QXOminibusTradeEngine::placeOrderWithParams(scaled(15, QStringLiteral("0.5"))), 4001},
        {"insufficient funds", QXOminibusTradeEngine::placeOrderWithParams(order("BTC", "BUY", "MKT", 100)), 4003},
        {"closed market", QXOminibusTradeEngine::placeOrderWithParams(weekend), 4004},
        {"unknown account", QXOminibusTradeEngine::placeOrderWithParams(stranger), 4005},
        {"lot size", QXOminibusTradeEngine::placeOrderWithParams(order("00700", "BUY", "LMT", 150, 300)), 4008},
        {"selling what is not held", QXOminibusTradeEngine::placeOrderWithParams(order("ETH", "SELL", "MKT", 1)), 4009},
        {"cancel unknown order", QXOminibusTradeEngine::tradeCancelOrderWithId(QStringLiteral("999"), QString()), 4006},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = run(c.engine);
        ASSERT_EQ(outcome->calls, 1);
        ASSERT_TRUE(outcome->error);
        const auto record = QXErrorConstructor::HTTPFailedMessage(*outcome->error);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->error_code(), c.code);
        EXPECT_FALSE(record->error_message().isEmpty());
    }
    // A filled order can be neither modified nor cancelled.
    auto filled = run(QXOminibusTradeEngine::placeOrderWithParams(order("BTC", "BUY", "MKT", 1)));
    const QString id = filled->result.toMap().value(QStringLiteral("id")).toString();
    auto late = run(QXOminibusTradeEngine::tradeCancelOrderWithId(id, QStringLiteral("1000001")));
    ASSERT_TRUE(late->error);
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*late->error)->error_code(), 4007);
    // A modification without an id never leaves the terminal.
    auto noId = run(QXOminibusTradeEngine::tradeOrderModifyWithParams({{QStringLiteral("limit_price"), 1}}));
    ASSERT_TRUE(noId->error);
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*noId->error)->error_code(), -999);
}

// One batch query answers stocks, options and warrants named by their terms, and combinations named
// by their legs; a security the service does not know is left out, and a malformed entry refuses
// the query with the service's error.
TEST_F(ServicesTest, BatchContractQueryAnswersOptionsAndCombinations) {
    const auto withTerms = [](const char *market, const char *symbol, const char *secType, const char *strike,
                              const char *right, const char *expiry) {
        auto stock = std::make_shared<QXStockModel>(QString::fromLatin1(market), QString::fromLatin1(symbol),
                                                    QString::fromLatin1(secType));
        stock->setStrike(QString::fromLatin1(strike));
        stock->setRight(QString::fromLatin1(right));
        stock->setExpiry(QString::fromLatin1(expiry));
        return QXSecurity::securityWithStock(stock);
    };
    const auto combo = QXSecurity::securityWithStock(QXStockModel::mlegStockWithCombinedSymbol(
        "AAPL|AAPL 20260116 200 CALL B 1|AAPL 20260116 180 PUT S 1", "US"));
    ASSERT_TRUE(combo->mlegOptionModel());
    combo->mlegOptionModel()->setStrategy(QStringLiteral("RISK_REVERSAL"));
    const QList<std::shared_ptr<QXSecurity>> securities = {
        std::make_shared<QXSecurity>(QStringLiteral("US"), QStringLiteral("AAPL"), QStringLiteral("STK")),
        withTerms("US", "AAPL", "OPT", "200", "CALL", "20260116"),
        withTerms("HK", "13445", "WAR", "400", "CALL", "20260630"),
        withTerms("US", "AAPL", "OPT", "999", "CALL", "20260116"), // no such option
        combo};
    auto outcome = run(QXOminibusTradeEngine::fetchContractInfoWithSecurities(securities, QStringLiteral("1000001")));
    ASSERT_FALSE(outcome->error) << outcome->error->message.toStdString();
    const qx::ValueList responses = outcome->result.toMap().value(QStringLiteral("responses")).toList();
    QMap<QString, qx::ValueMap> byUnique;
    for (const qx::Value &r : responses) byUnique.insert(r.toMap().value(QStringLiteral("uniqueSymbol")).toString(), r.toMap());
    EXPECT_EQ(byUnique.size(), 4) << qx::toJson(outcome->result).toStdString();
    // Read as the contract work reads it: each contract goes to the security whose identifier is
    // the contract's unique symbol.
    const auto group = JSONObject::modelFromJSON<QXOminibusContractGroup>(outcome->result.toMap());
    ASSERT_TRUE(group);
    QMap<QString, std::shared_ptr<QXOminibusContractModel>> byIdentifier;
    for (const auto &contract : group->responses)
        if (contract) byIdentifier.insert(contract->uniqueSymbol(), contract);
    const char *expectedTypes[] = {"STK", "OPT", "WAR", nullptr, "MLEG"};
    for (int i = 0; i < securities.size(); ++i) {
        const QString id = securities.at(i)->identifier();
        const auto contract = byIdentifier.value(id);
        EXPECT_EQ(contract != nullptr, expectedTypes[i] != nullptr) << id.toStdString();
        if (contract && expectedTypes[i]) {
            EXPECT_EQ(contract->secType(), QString::fromLatin1(expectedTypes[i])) << id.toStdString();
        }
    }
    EXPECT_EQ(byUnique.value(securities.at(1)->identifier()).value(QStringLiteral("strike")).toDouble(), 200);
    const qx::ValueMap comboContract = byUnique.value(combo->identifier());
    EXPECT_EQ(comboContract.value(QStringLiteral("comboType")).toString(), QStringLiteral("RISK_REVERSAL"));
    // The legs come back in the order sent, which is the record's own leg order (by expiry, strike, right).
    const qx::ValueList legs = comboContract.value(QStringLiteral("legs")).toList();
    ASSERT_EQ(legs.size(), 2);
    EXPECT_EQ(legs.at(0).toMap().value(QStringLiteral("symbol")).toString(), QStringLiteral("AAPL  260116P00180000"));
    EXPECT_EQ(legs.at(0).toMap().value(QStringLiteral("action")).toString(), QStringLiteral("SELL"));
    EXPECT_EQ(legs.at(1).toMap().value(QStringLiteral("symbol")).toString(), QStringLiteral("AAPL  260116C00200000"));
    EXPECT_EQ(legs.at(1).toMap().value(QStringLiteral("action")).toString(), QStringLiteral("BUY"));

    const qx::ValueMap leg{{QStringLiteral("symbol"), QStringLiteral("AAPL")}, {QStringLiteral("secType"), QStringLiteral("OPT")},
                           {QStringLiteral("expiry"), QStringLiteral("20260116")}, {QStringLiteral("strike"), QStringLiteral("200")},
                           {QStringLiteral("right"), QStringLiteral("CALL")}, {QStringLiteral("action"), QStringLiteral("BUY")}};
    struct Malformed {
        const char *name;
        qx::ValueMap entry;
        const char *why;
    };
    const std::vector<Malformed> malformed = {
        {"combination without its strategy", {{QStringLiteral("sec_type"), QStringLiteral("MLEG")}, {QStringLiteral("contracts"), qx::ValueList{leg}}}, "combo_type"},
        {"combination without legs", {{QStringLiteral("sec_type"), QStringLiteral("MLEG")}, {QStringLiteral("contracts"), qx::ValueList{}}, {QStringLiteral("combo_type"), QStringLiteral("VERTICAL")}}, "legs"},
        {"stock with option terms", {{QStringLiteral("sec_type"), QStringLiteral("STK")}, {QStringLiteral("symbol"), QStringLiteral("AAPL")}, {QStringLiteral("strike"), QStringLiteral("200")}}, "options and warrants"},
        {"no symbol", {{QStringLiteral("sec_type"), QStringLiteral("STK")}}, "symbol"},
    };
    for (const Malformed &m : malformed) {
        auto engine = QXOminibusTradeEngine::POST<QXOminibusTradeEngine>(QStringLiteral("/contracts/batch-query"));
        engine->appendParams({{QStringLiteral("contracts"), qx::ValueList{m.entry}}});
        engine->appendQuery({{QStringLiteral("account_id"), QStringLiteral("1000001")}});
        auto refused = run(engine);
        ASSERT_TRUE(refused->error) << m.name;
        const QString message = QXErrorConstructor::HTTPFailedMessage(*refused->error)->error_message();
        EXPECT_TRUE(message.contains(QString::fromLatin1(m.why))) << m.name << ": " << message.toStdString();
    }
}

TEST_F(ServicesTest, MarketListsNotesAndScreenerStrategies) {
    auto boards = run(QXStockEngine::getBoardPackageList(2, QXMarketTypeHK));
    ASSERT_FALSE(boards->error);
    EXPECT_EQ(boards->result.toMap().value(QStringLiteral("items")).toList().size(), 8);
    EXPECT_EQ(boards->result.toMap().value(QStringLiteral("marketType")).toLongLong(), QXMarketTypeHK);

    auto wide = run(QXStockEngine::getConnectMarketWideTopWithMarket(QXMarketTypeHK, QStringLiteral("SH")));
    ASSERT_FALSE(wide->error);
    EXPECT_FALSE(wide->result.toMap().value(QStringLiteral("data")).toList().isEmpty());

    auto warrants = run(QXStockEngine::getWARStatOS());
    ASSERT_FALSE(warrants->error);
    EXPECT_FALSE(warrants->result.toList().isEmpty());

    auto activities = run(QXStockEngine::getActivityStockWithPackage(QStringLiteral("hot"), 0, 10));
    ASSERT_FALSE(activities->error); // judged by the discovery envelope

    std::optional<qx::Value> brokers;
    QXStockEngine::fetchAllParticipateSignal().subscribe([&](const qx::Value &v) { brokers = v; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return brokers.has_value(); }));
    EXPECT_EQ(brokers->toList().size(), 25);

    ASSERT_FALSE(run(QXStockEngine::saveStockNoteForSymbol(QStringLiteral("AAPL"), QStringLiteral("果"), QString()))->error);
    auto notes = run(QXStockEngine::fetchAllStockNotes());
    ASSERT_EQ(notes->result.toList().size(), 1);
    EXPECT_EQ(notes->result.toList().first().toMap().value(QStringLiteral("alias_name")).toString(), QStringLiteral("果"));
    ASSERT_FALSE(run(QXStockEngine::deleteStockNoteForSymbol(QStringLiteral("AAPL")))->error);
    EXPECT_TRUE(run(QXStockEngine::fetchAllStockNotes())->result.toList().isEmpty());

    auto saved = run(QXStockEngine::saveOptionScreener(QStringLiteral("option"), {{QStringLiteral("name"), QStringLiteral("iv")}}));
    ASSERT_FALSE(saved->error);
    const QString strategyId = saved->result.toMap().value(QStringLiteral("item")).toMap().value(QStringLiteral("id")).toString();
    ASSERT_FALSE(run(QXStockEngine::deleteOptionScreener(QStringLiteral("option"), strategyId))->error);
    auto gone = run(QXStockEngine::deleteOptionScreener(QStringLiteral("option"), strategyId));
    ASSERT_TRUE(gone->error);
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*gone->error)->error_code(), 40404);
}

TEST_F(ServicesTest, OddLotsHistoriesAndTradeMarkings) {
    auto odd = run(QXOminibusTradeEngine::placeOrderOddLotWithParams(order("00700", "BUY", "LMT", 50, 1)));
    ASSERT_FALSE(odd->error) << odd->error->message.toStdString();
    const QString id = odd->result.toMap().value(QStringLiteral("id")).toString();
    ASSERT_FALSE(run(QXOminibusTradeEngine::tradeCancelOrderWithId(id, QStringLiteral("1000001")))->error);
    auto history = run(QXOminibusTradeEngine::fetchOrderHistoryWithOrderId(id, QStringLiteral("1000001")));
    ASSERT_FALSE(history->error);
    const qx::ValueList steps = history->result.toList();
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.last().toMap().value(QStringLiteral("status")).toString(), QStringLiteral("Canceled"));
    // Filled quantities are mantissas: every step names their scale.
    for (const auto &step : steps) EXPECT_TRUE(step.toMap().contains(QStringLiteral("filledQuantityScale")));
    // A whole lot is no odd lot.
    auto whole = run(QXOminibusTradeEngine::placeOrderOddLotWithParams(order("00700", "BUY", "LMT", 100, 1)));
    ASSERT_TRUE(whole->error);
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*whole->error)->error_code(), 4008);

    ASSERT_FALSE(run(QXOminibusTradeEngine::placeOrderWithParams(order("BTC", "BUY", "MKT", 1)))->error);
    auto bitcoin = std::make_shared<QXSecurity>(QStringLiteral("VA"), QStringLiteral("BTC"), QStringLiteral("CC"));
    auto markings = run(QXOminibusTradeEngine::fetchTradingMarketWithAccountID(QStringLiteral("1000001"), bitcoin, 1440, 0,
                                                                              QDateTime::currentMSecsSinceEpoch()));
    ASSERT_FALSE(markings->error);
    EXPECT_FALSE(markings->result.toList().isEmpty());
}

TEST_F(ServicesTest, TradingChangesAreRecordedForPushes) {
    auto filled = run(QXOminibusTradeEngine::placeOrderWithParams(order("BTC", "BUY", "MKT", 1)));
    ASSERT_FALSE(filled->error);
    httplib::Client client("127.0.0.1", sandbox().info().httpPort);
    auto res = client.Get("/_sandbox/trade/events?since=0");
    ASSERT_TRUE(res);
    const nlohmann::json events = nlohmann::json::parse(res->body)["events"];
    std::vector<std::string> kinds;
    std::vector<std::string> statuses;
    for (const auto &e : events) {
        kinds.push_back(e["kind"].get<std::string>());
        if (e["kind"] == "order") statuses.push_back(e["payload"]["status"].get<std::string>());
        EXPECT_EQ(e["accountId"], "1000001");
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{"New", "Filled"}));
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "position"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "asset"), kinds.end());
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_EQ(events[i]["sequence"].get<int>(), events[i - 1]["sequence"].get<int>() + 1);
}

} // namespace
