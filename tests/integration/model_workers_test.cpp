// The model layer's network workers through the installed hooks against the sandbox: symbol
// validation of known, unknown and futures entries and its failure, and the futures exchange
// list fetched once, then answered from its cache, and its failure.
#include "core/models/QXFUTExchanges.h"
#include "core/models/QXValidationSymbols.h"
#include "net/http/QXHTTPProviders.h"
#include "http_test_support.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using qx::test::SignedInApplication;

class ModelWorkersTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        setExchangesMode("normal");
    }
    void TearDown() override {
        setExchangesMode("normal");
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    void setExchangesMode(const char *mode) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Post("/_sandbox/fut/exchanges", nlohmann::json{{"mode", mode}}.dump(), "application/json");
        ASSERT_TRUE(answer && answer->status == 200);
    }
    long long exchangeRequests() {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Get("/_sandbox/fut/exchanges");
        return answer ? nlohmann::json::parse(answer->body).value("requests", -1LL) : -1;
    }

    struct Validation {
        int calls = 0;
        QXValidationSymbols::Result result;
        bool timedOut = false;
        std::optional<qx::Error> error;
    };
    Validation validate(const QList<QVariantMap> &items) {
        Validation outcome;
        std::shared_ptr<QXValidationSymbols> validator;
        validator = QXValidationSymbols::make(items, [&](const QXValidationSymbols::Result &result, bool timedOut,
                                                         const std::optional<qx::Error> &error) {
            ++outcome.calls;
            outcome.result = result;
            outcome.timedOut = timedOut;
            outcome.error = error;
            validator.reset();
        });
        EXPECT_TRUE(qx::test::waitUntil([&] { return outcome.calls > 0; }, std::chrono::seconds(15)));
        return outcome;
    }
};

TEST_F(ModelWorkersTest, SymbolValidationAnswersTheKnownEntriesWithTheServicesSymbols) {
    ASSERT_TRUE(QXSymbolValidationRequestHook().isSet());
    const Validation known = validate({
        {{"symbol", "AAPL"}, {"market", "US"}, {"secType", "STK"}},
        {{"symbol", "ESmain"}, {"secType", "FUT"}},
        {{"symbol", "AAPL  260116C00200000"}, {"market", "US"}, {"secType", "OPT"}},
        {{"symbol", "ZZZZ"}, {"market", "US"}, {"secType", "STK"}}, // unknown symbol
        {{"symbol", "00700"}, {"market", "US"}, {"secType", "STK"}}, // known symbol, other market
    });
    EXPECT_EQ(known.calls, 1);
    EXPECT_FALSE(known.error);
    EXPECT_FALSE(known.timedOut);
    EXPECT_EQ(known.result.size(), 3);
    EXPECT_EQ(known.result.value("AAPL_US_STK").quarnSymbol, "Q.US.AAPL");
    // The service leaves a futures entry's market empty; it is keyed as "FUT".
    EXPECT_EQ(known.result.value("ESmain_FUT_FUT").market, "FUT");
    const QXValidationSymbols::Model option = known.result.value("AAPL 20260116 200 CALL_US_OPT");
    const auto stock = option.stockModel();
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->symbol(), "AAPL");
    EXPECT_EQ(stock->expiry(), "20260116");
    EXPECT_EQ(stock->right(), "CALL");

    const Validation failed = validate({{{"symbol", "_sandbox_fail"}}});
    EXPECT_EQ(failed.calls, 1);
    ASSERT_TRUE(failed.error);
    EXPECT_FALSE(failed.timedOut);
    EXPECT_TRUE(failed.result.isEmpty());
}

TEST_F(ModelWorkersTest, FuturesExchangesAreFetchedOnceThenServedFromTheCache) {
    ASSERT_TRUE(QXFuturesExchangesFetchHook().isSet());
    const long long before = exchangeRequests();
    const auto exchanges = QXFUTExchanges::make();
    std::optional<QXFUTExchanges::ExchangeList> list;
    exchanges->getExchanges().subscribe([&](const QXFUTExchanges::ExchangeList &l) { list = l; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return list.has_value(); }, std::chrono::seconds(15)));
    EXPECT_EQ(list->size(), 5);
    EXPECT_EQ(exchanges->exchangeWith("1")->exchangeCode(), "CME");
    EXPECT_EQ(exchanges->exchangeWith("4")->zoneId(), "Asia/Hong_Kong");
    EXPECT_EQ(exchangeRequests(), before + 1);

    std::optional<QXFUTExchanges::ExchangePtr> one;
    exchanges->exchangeSignalWithID("5").subscribe([&](const QXFUTExchanges::ExchangePtr &e) { one = e; });
    ASSERT_TRUE(one && *one); // from the cache, at once
    EXPECT_EQ((*one)->abbreviation(), "SGX");
    EXPECT_EQ(exchangeRequests(), before + 1);

    setExchangesMode("fail");
    const auto fresh = QXFUTExchanges::make();
    std::optional<qx::Error> error;
    fresh->getExchanges().subscribe([](const QXFUTExchanges::ExchangeList &) {},
                                    [&](const qx::Error &e) { error = e; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return error.has_value(); }, std::chrono::seconds(15)));
    EXPECT_TRUE(fresh->exchanges().isEmpty());
    EXPECT_TRUE(fresh->isRequesting());
}

} // namespace
