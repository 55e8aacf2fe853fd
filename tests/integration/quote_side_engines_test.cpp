// The grey-market, futures contract, crypto, discovery, quote-permission, theme and news
// engines against the sandbox: each answer read from its service's envelope, the futures
// contract package in its three- and four-request forms, and each service's failure reaching
// the caller as a failure record.
#include "core/models/QXFUTExchanges.h"
#include "core/models/QXFuturesExchangeModel.h"
#include "core/models/QXValidationSymbols.h"
#include "core/security/QXSecurity.h"
#include "core/trading/QXFuturesContractModel.h"
#include "http_test_support.h"
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXStockAPI.h"
#include "net/http/QXTransport.h"
#include "net/services/QXContractEngine.h"
#include "net/services/QXCryptoEngine.h"
#include "net/services/QXDiscoveryEngine.h"
#include "net/services/QXGreyStockEngine.h"
#include "net/services/QXHqPermissionEngine.h"
#include "net/services/QXModelServiceHooks.h"
#include "net/services/QXStockNewsEngine.h"
#include "net/services/QXStockThemeEngine.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace quote_side_integration_test {

using qx::test::SignedInApplication;

std::shared_ptr<QXSecurity> security(const char *market, const char *symbol, const char *secType = "STK") {
    return std::make_shared<QXSecurity>(QString::fromLatin1(market), QString::fromLatin1(symbol),
                                        QString::fromLatin1(secType));
}

qx::Value field(const qx::Value &value, const char *key) {
    return value.toMap().value(QString::fromLatin1(key));
}

class QuoteSideTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        m_periodHook = QXStockAPI::periodStringFromPeriod().override(
            [](qint64 p) { return p == 1 ? QStringLiteral("day") : QString(); });
    }
    void TearDown() override {
        for (const char *service :
             {"future-contract", "grey-quote", "crypto-web", "discovery", "hq-perm", "theme", "news"})
            setFailing(service, false);
        m_periodHook.release();
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    void setFailing(const char *service, bool fail) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer =
            client.Post("/_sandbox/quote-side", nlohmann::json{{"service", service}, {"fail", fail}}.dump(),
                        "application/json");
        ASSERT_TRUE(answer && answer->status == 200);
    }

    long long requestsOf(const char *service) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Get("/_sandbox/quote-side");
        if (!answer) return -1;
        return nlohmann::json::parse(answer->body)["requests"].value(service, 0LL);
    }

    struct PackageOutcome {
        bool done = false;
        std::shared_ptr<QXFUTPackage> package;
        std::optional<qx::Error> error;
    };
    std::shared_ptr<PackageOutcome> package(const char *code) {
        auto outcome = std::make_shared<PackageOutcome>();
        QXContractEngine::fetchPackingContractInfoWithContractCode(QString::fromLatin1(code))
            .subscribe([outcome](const std::shared_ptr<QXFUTPackage> &p) { outcome->package = p; },
                       [outcome](const qx::Error &e) {
                           outcome->error = e;
                           outcome->done = true;
                       },
                       [outcome] { outcome->done = true; });
        EXPECT_TRUE(qx::test::waitUntil([&] { return outcome->done; }, std::chrono::seconds(15)));
        return outcome;
    }

    QXHookOverride m_periodHook; // ended in TearDown
};

TEST_F(QuoteSideTest, FuturesContractsAndTheirLists) {
    auto contracts = run(QXContractEngine::fetchContractsInfoWithContractCodes(
        {QStringLiteral("ESmain"), QStringLiteral("CL2607")}));
    ASSERT_FALSE(contracts->error);
    ASSERT_EQ(contracts->result.toList().size(), 2);
    EXPECT_EQ(field(contracts->result.toList()[1], "exchangeId").toString(), QStringLiteral("2"));

    auto times =
        run(QXContractEngine::fetchContractTradingTimesWithContractCodes({QStringLiteral("ES2606")}));
    ASSERT_FALSE(times->error);
    ASSERT_EQ(times->result.toList().size(), 1);
    EXPECT_EQ(field(times->result.toList()[0], "currentTradingTime").toList().size(), 2);

    auto refer = run(QXContractEngine::fetchMainContractReferWithContractCode(QStringLiteral("CLmain")));
    ASSERT_FALSE(refer->error);
    EXPECT_EQ(field(field(refer->result, "contract"), "contractCode").toString(), QStringLiteral("CL2607"));

    auto bySymbol = run(QXContractEngine::fetchContractReferWithSymbolIDSecurityType(QStringLiteral("ES"),
                                                                                     QStringLiteral("FUT")));
    ASSERT_FALSE(bySymbol->error);
    EXPECT_EQ(bySymbol->result.toList().size(), 2);

    // An unknown contract is the service's failure, with its own code and texts.
    auto unknown = run(QXContractEngine::fetchContractMarginWithContractCode(QStringLiteral("NOPE")));
    ASSERT_TRUE(unknown->error);
    const auto record = QXErrorConstructor::HTTPFailedMessage(*unknown->error);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->error_code(), 40004);
}

TEST_F(QuoteSideTest, ContractPackageAsksForTheReferenceOfAMainContractOnly) {
    long long before = requestsOf("future-contract");
    auto plain = package("ES2606");
    ASSERT_FALSE(plain->error);
    ASSERT_TRUE(plain->package && plain->package->contractModel());
    EXPECT_EQ(plain->package->contractModel()->contractCode(), QStringLiteral("ES2606"));
    ASSERT_TRUE(plain->package->contractTradingTime());
    EXPECT_EQ(plain->package->contractTradingTime()->currentTradingTime.size(), 2);
    ASSERT_TRUE(plain->package->marketStatusModel());
    EXPECT_FALSE(plain->package->marketStatusModel()->marketStatus.isEmpty());
    EXPECT_FALSE(plain->package->referContract());
    EXPECT_EQ(requestsOf("future-contract") - before, 3);

    before = requestsOf("future-contract");
    auto main = package("ESmain");
    ASSERT_FALSE(main->error);
    ASSERT_TRUE(main->package && main->package->referContract());
    EXPECT_EQ(main->package->referContract()->contractCode(), QStringLiteral("ES2606"));
    EXPECT_EQ(main->package->referContractCode(), QStringLiteral("ES2606"));
    EXPECT_GT(main->package->referEnd(), main->package->referStart());
    EXPECT_GT(main->package->referStart(), 0);
    EXPECT_EQ(requestsOf("future-contract") - before, 4);

    auto noExchange = package("XX2606");
    ASSERT_TRUE(noExchange->error);
    EXPECT_EQ(noExchange->error->domain, QXURLErrorDomain);
    EXPECT_EQ(noExchange->error->code, -1);
    EXPECT_EQ(field(noExchange->error->info, "Info").toString(), QStringLiteral("合约交易所id不能为空"));
    EXPECT_FALSE(noExchange->package);

    setFailing("future-contract", true);
    auto failed = package("ESmain");
    ASSERT_TRUE(failed->error);
    EXPECT_FALSE(failed->package);
}

// The model layer's futures hooks, once installed, answer from the contract service.
TEST_F(QuoteSideTest, InstalledHooksFetchContractsAndTradingTimes) {
    installModelServiceHooks();
    struct Reset {
        ~Reset() {
            QXSymbolValidationRequestHook().reset();
            QXFuturesExchangesFetchHook().reset();
            QXContractTradingTimeFetchHook().reset();
            QXFUTContracts::fetchContracts().reset();
        }
    } reset;

    bool fetched = false;
    QList<std::shared_ptr<QXFuturesContractModel>> contracts;
    QXFUTContracts::fetchContracts()({QStringLiteral("ES2606"), QStringLiteral("NOPE")},
                                     [&](const QList<std::shared_ptr<QXFuturesContractModel>> &list,
                                         const std::optional<qx::Error> &error) {
                                         EXPECT_FALSE(error);
                                         contracts = list;
                                         fetched = true;
                                     });
    ASSERT_TRUE(qx::test::waitUntil([&] { return fetched; }, std::chrono::seconds(15)));
    ASSERT_EQ(contracts.size(), 1);
    EXPECT_EQ(contracts[0]->contractCode(), QStringLiteral("ES2606"));
    EXPECT_EQ(contracts[0]->exchangeId(), QStringLiteral("1"));

    int answers = 0;
    std::shared_ptr<QXFuturesContractTradingTimeModel> times,
        unknown = std::make_shared<QXFuturesContractTradingTimeModel>();
    QXContractTradingTimeFetchHook()(QStringLiteral("CL2607"),
                                     [&](std::shared_ptr<QXFuturesContractTradingTimeModel> t) {
                                         times = std::move(t);
                                         ++answers;
                                     });
    QXContractTradingTimeFetchHook()(QStringLiteral("NOPE"),
                                     [&](std::shared_ptr<QXFuturesContractTradingTimeModel> t) {
                                         unknown = std::move(t);
                                         ++answers;
                                     });
    ASSERT_TRUE(qx::test::waitUntil([&] { return answers == 2; }, std::chrono::seconds(15)));
    ASSERT_TRUE(times);
    EXPECT_EQ(times->contractCode, QStringLiteral("CL2607"));
    EXPECT_EQ(times->currentTradingTime.size(), 2);
    EXPECT_FALSE(unknown); // a failure answers nothing
}

TEST_F(QuoteSideTest, GreyMarket) {
    auto detail = run(QXGreyStockEngine::fetchGreyMarketDetailWithSymbol(QStringLiteral("00700")));
    ASSERT_FALSE(detail->error);
    EXPECT_EQ(field(detail->result, "symbol").toString(), QStringLiteral("00700"));
    EXPECT_FALSE(field(field(detail->result, "askBid"), "asks").toList().isEmpty());

    // An empty "items" list is no detail, and no failure.
    auto none = run(QXGreyStockEngine::fetchGreyMarketDetailWithSymbol(QStringLiteral("99999")));
    EXPECT_FALSE(none->error);
    EXPECT_TRUE(qx::isNullValue(none->result));

    auto kline = run(QXGreyStockEngine::fetchGreyKLineDataWithSecurityPeriodBeginTime(security("HK", "00700"),
                                                                                      1, qx::Value()));
    ASSERT_FALSE(kline->error);
    EXPECT_FALSE(field(kline->result, "items").toList().isEmpty());

    auto ticks = run(QXGreyStockEngine::fetchGreyTradeTickWithSecurityBeginIndexEndIndexLimitManualRefresh(
        security("HK", "00700"), -1, -1, 5, false));
    ASSERT_FALSE(ticks->error);
    EXPECT_LE(field(ticks->result, "items").toList().size(), 5);

    auto points = run(QXGreyStockEngine::fetchGreyPricePointsWithSecurityCompareOrderPagePageSize(
        security("HK", "00700"), QString(), QString(), 0, -1));
    ASSERT_FALSE(points->error);
    EXPECT_TRUE(field(points->result, "item").isValid());

    // A refused order book carries the server's own texts.
    auto book = run(QXGreyStockEngine::fetchHKStockGreyChartBargainWithSymbol(QStringLiteral("99999")));
    ASSERT_TRUE(book->error);
    const auto record = QXErrorConstructor::HTTPFailedMessage(*book->error);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->error(), QStringLiteral("unknown grey-market symbol: 99999"));
    EXPECT_EQ(record->error_message(), QStringLiteral("未知的代码"));
    EXPECT_EQ(record->error_description(), QStringLiteral("未知的代码"));

    // An answer without those texts leaves the record's own.
    auto bare = QXGreyStockEngine::fetchHKStockGreyChartBargainWithSymbol(QStringLiteral("00700"));
    bare->appendQuery({{QStringLiteral("_sandbox_status"), 503}});
    auto failed = run(bare);
    ASSERT_TRUE(failed->error);
    const auto kept = QXErrorConstructor::HTTPFailedMessage(*failed->error);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->error(), QStringLiteral("server_error"));
}

TEST_F(QuoteSideTest, Crypto) {
    auto details =
        run(QXCryptoEngine::getCryptoDetailsWithSymbols({QStringLiteral("BTC"), QStringLiteral("ETH")}));
    ASSERT_FALSE(details->error);
    ASSERT_EQ(details->result.toList().size(), 2);
    EXPECT_GT(field(details->result.toList()[0], "latestPrice").toDouble(), 0);

    auto thumbnails = run(QXCryptoEngine::fetchThumbnailDataWithSymbols({QStringLiteral("BTC")}));
    ASSERT_FALSE(thumbnails->error);
    ASSERT_EQ(thumbnails->result.toList().size(), 1);
    EXPECT_EQ(field(thumbnails->result.toList()[0], "secType").toString(), QStringLiteral("CC"));

    // The bridge's K-lines: the answer's top level and its "data" side by side.
    auto flat = run(
        QXCryptoEngine::fetchKLineDataWithBridgeParams({{QStringLiteral("symbol"), QStringLiteral("ETH")},
                                                        {QStringLiteral("period"), QStringLiteral("day")}}));
    ASSERT_FALSE(flat->error);
    EXPECT_EQ(field(flat->result, "ret").toInt(), 0);
    EXPECT_FALSE(field(flat->result, "items").toList().isEmpty());
    EXPECT_FALSE(flat->result.toMap().contains(QStringLiteral("data")));

    auto ranking = run(QXCryptoEngine::fetchRankingStockWithTopicId(QStringLiteral("hot")));
    ASSERT_FALSE(ranking->error);
    EXPECT_EQ(field(field(ranking->result, "data"), "items").toList().size(), 2);

    auto index = run(QXCryptoEngine::fetchFearGreedIndexWithSymbolPeriod(QStringLiteral("BTC"), QString()));
    ASSERT_FALSE(index->error);
    EXPECT_EQ(field(index->result, "symbol").toString(), QStringLiteral("BTC"));

    auto unknown =
        run(QXCryptoEngine::fetchAskBidDataWithParams({{QStringLiteral("symbol"), QStringLiteral("DOGE")}}));
    ASSERT_TRUE(unknown->error);
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(*unknown->error)->error(),
              QStringLiteral("symbol_not_found"));
}

TEST_F(QuoteSideTest, DiscoveryPermissionThemeAndNews) {
    auto activities = run(QXDiscoveryEngine::fetchActivitiesWithMarketSymbols(
        QXMarketTypeHK, {QStringLiteral("00700"), QStringLiteral("09988")}));
    ASSERT_FALSE(activities->error);
    EXPECT_EQ(field(activities->result, "items").toList().size(), 2);
    auto market = run(QXDiscoveryEngine::fetchActivitiesWithMarket(QXMarketTypeSI));
    ASSERT_FALSE(market->error);
    EXPECT_EQ(field(field(market->result, "items").toList().value(0), "market").toString(),
              QStringLiteral("HK"));

    auto permission = run(QXHqPermissionEngine::fetchUserHqPermission());
    ASSERT_FALSE(permission->error);
    EXPECT_EQ(field(permission->result, "permissions").toList().size(), 2);
    EXPECT_FALSE(run(QXHqPermissionEngine::fetchUserHqPermissionRemain())->error);

    auto scenes = run(QXStockThemeEngine::scenePushList());
    ASSERT_FALSE(scenes->error);
    EXPECT_EQ(scenes->result.toList().size(), 1);

    auto news =
        run(QXStockNewsEngine::fetchHighlightNewsWithPageMarketTranslateEnable(1, QXMarketTypeHK, true));
    ASSERT_FALSE(news->error);
    EXPECT_FALSE(field(news->result, "items").toList().isEmpty());
    EXPECT_EQ(field(news->result, "market").toString(), QStringLiteral("hk"));
    auto notice = run(QXStockNewsEngine::fetchNoticeDetailWithId(QStringLiteral("n-1")));
    ASSERT_FALSE(notice->error);
    EXPECT_EQ(field(notice->result, "id").toString(), QStringLiteral("n-1"));
}

// Each service's failure reaches the caller as a failure, whatever its envelope.
TEST_F(QuoteSideTest, EveryServicesFailureIsReported) {
    const std::vector<std::pair<const char *, std::function<std::shared_ptr<QXBaseRequestEngine>()>>> cases =
        {
            {"future-contract", [] { return QXContractEngine::fetchCategorySimpleHots(); }},
            {"grey-quote",
             [] { return QXGreyStockEngine::fetchGreyMarketDetailWithSymbol(QStringLiteral("00700")); }},
            {"crypto-web", [] { return QXCryptoEngine::fetchAllCrypotoBasicInfo(); }},
            {"discovery", [] { return QXDiscoveryEngine::fetchActivitiesWithMarket(QXMarketTypeUS); }},
            {"hq-perm", [] { return QXHqPermissionEngine::fetchUserHqPermission(); }},
            {"theme", [] { return QXStockThemeEngine::scenePushList(); }},
            {"news", [] { return QXStockNewsEngine::fetchNoticeDetailWithId(QStringLiteral("n-1")); }},
        };
    for (const auto &[service, make] : cases) {
        SCOPED_TRACE(service);
        EXPECT_FALSE(run(make())->error);
        setFailing(service, true);
        EXPECT_TRUE(run(make())->error);
        setFailing(service, false);
    }
}

} // namespace quote_side_integration_test
