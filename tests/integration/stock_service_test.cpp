// The stock service against the sandbox: the same call answered over the MQTT request channel
// (the gateway insertion work), over HTTP after the channel's time-out, and over HTTP while the
// channel is not ready; the quote plugin's failures and the service's HTTP endpoints.
#include "http_test_support.h"
#include "core/security/QXSecurity.h"
#include "net/http/QXStockAPI.h"
#include "net/push/QXMQTTGatewayWork.h"
#include "net/services/QXStockService.h"
#include "platform/serial_queue.h"
#include "push_test_support.h"

#include <QCoreApplication>

#include <httplib.h>
#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace stock_service_test {

using qx::test::waitUntil;

class StockServiceTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<qx::test::SignedInApplication>());
        script({{"mode", "normal"}, {"enable", true}, {"nextRequestInterval", 30}});
        const QString id = QStringLiteral("test_stock_%1_%2").arg(QCoreApplication::applicationPid()).arg(++s_counter);
        m_support = std::make_shared<push_test::BrokerSupport>("127.0.0.1", sandbox().info().mqttPort);
        m_channel = QXMQ::HTTPChannel::create(id, QStringLiteral("macOS-HTTP-Channel/") + id, m_support, nullptr,
                                              &m_timeouts, &m_status);
        m_channelHook =
            QXMQTTGatewayWork::channel().override([this] { return std::shared_ptr<QXMQTTChannel>(m_channel); });
    }
    void TearDown() override {
        m_channelHook.release();
        m_channel.reset();
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    nlohmann::json control(const char *method, const std::string &path, const nlohmann::json &body = {}) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto res = std::string(method) == "GET" ? client.Get(path)
                                                      : client.Post(path, body.dump(), "application/json");
        EXPECT_TRUE(res && res->status == 200) << path;
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }
    nlohmann::json script(const nlohmann::json &body) { return control("POST", "/_sandbox/push/gateway", body); }
    std::int64_t gatewayRequests() { return control("GET", "/_sandbox/push/gateway")["requests"].get<std::int64_t>(); }
    std::int64_t httpRequests(const std::string &path) {
        return control("GET", "/_sandbox/requests?path=" + path)["count"].get<std::int64_t>();
    }

    std::optional<QXHTTP::Result> send(QXStockService service) {
        std::optional<QXHTTP::Result> outcome;
        int calls = 0;
        QXStockService::send(std::move(service), [&](const QXHTTP::Result &r) {
            ++calls;
            outcome = r;
        });
        EXPECT_TRUE(waitUntil([&] { return calls > 0; }, 15s));
        EXPECT_LE(calls, 1);
        return outcome;
    }

    static inline int s_counter = 0;
    std::shared_ptr<push_test::BrokerSupport> m_support;
    qx::SerialQueue m_timeouts{"stock.service.test.timeouts"};
    qx::SerialQueue m_status{"stock.service.test.status"};
    std::shared_ptr<QXMQ::HTTPChannel> m_channel;
    QXHookOverride m_channelHook;
};

QStringList fundamentalSymbols(const QXHTTP::Result &result) {
    QStringList symbols;
    const auto value = result.value();
    if (!value || !value->anyValue()) return {QStringLiteral("<not a list>")};
    for (const auto &model : value->anyValue()->value<QXStockFundamentalModelList>())
        symbols.append(model->cachedOriginalKeyValues().value_or(QVariantMap()).value("symbol").toString());
    return symbols;
}

QString depthSymbol(const QXHTTP::Result &result) {
    const auto value = result.value();
    const auto json = value ? value->jsonValue() : std::nullopt;
    return json ? json->toMap().value("data").toMap().value("symbol").toString() : QString();
}

TEST_F(StockServiceTest, TheSameCallIsAnsweredOverTheChannelOverHTTPAfterATimeOutAndWhileNotReady) {
    struct Call {
        const char *name;
        std::function<QXStockService()> make;
        std::string httpPath;
        std::function<bool(const QXHTTP::Result &)> check;
    };
    const Call calls[] = {
        {"fundamentals", [] { return QXStockService::fetchFundamentalAll({"AAPL", "00700"}, false, false, false); },
         "/hqlist/stock_info/fundamental/all",
         [](const QXHTTP::Result &r) { return fundamentalSymbols(r) == QStringList{"AAPL", "00700"}; }},
        {"ETF depth", [] { return QXStockService::fetchUSETFDeepth("SPY"); }, "/hqlist/etf/depth/SPY",
         [](const QXHTTP::Result &r) { return depthSymbol(r) == "SPY"; }},
    };
    enum class Path { notReady, channel, timeout };
    const auto run = [&](Path path) {
        for (const Call &c : calls) {
            const std::int64_t gateway = gatewayRequests(), http = httpRequests(c.httpPath);
            const auto result = send(c.make());
            ASSERT_TRUE(result && result->isSuccess()) << c.name;
            EXPECT_TRUE(c.check(*result)) << c.name;
            EXPECT_EQ(gatewayRequests() - gateway, path == Path::notReady ? 0 : 1) << c.name;
            EXPECT_EQ(httpRequests(c.httpPath) - http, path == Path::channel ? 0 : 1) << c.name;
        }
    };

    run(Path::notReady);
    ASSERT_TRUE(m_channel->connectWith("U1", "token"));
    ASSERT_TRUE(waitUntil([&] { return m_channel->isReadyForRequest() && m_channel->gatewayStatus().enable; }, 10s));
    run(Path::channel);
    // The gateway stays silent; a short time-out sends the request over HTTP.
    script({{"mode", "never"}});
    m_channel->setRequestTimeoutInterval(0.2);
    run(Path::timeout);
}

TEST_F(StockServiceTest, TheQuotePluginTurnsDeclaredFailuresIntoResponseErrors) {
    // Not an AU security: the service answers ret 40004.
    const auto profile = send(QXStockService::fetchAUStockProfile("AAPL"));
    ASSERT_TRUE(profile && !profile->isSuccess());
    const auto error = profile->error();
    ASSERT_EQ(error->kind(), QXHTTP::ReqError::Kind::response);
    EXPECT_EQ(error->responseError()->code, 40004);
    EXPECT_EQ(error->responseError()->error, "symbol_not_found");

    // The facade's bond trend gives the failure record of the request engines.
    QXSecurity bond;
    bond.setSymbol("NOSUCHBOND");
    std::optional<qx::Error> trendError;
    bool done = false;
    const QXHookOverride period = QXStockAPI::periodStringFromPeriod().override([](qint64) { return QStringLiteral("day"); });
    QXStockServiceFacade::fetchBONDTrendWithSecurity(bond, 1, std::nullopt,
                                                     [&](const std::optional<qx::Value> &, const std::optional<qx::Error> &e) {
                                                         trendError = e;
                                                         done = true;
                                                     });
    ASSERT_TRUE(waitUntil([&] { return done; }, 15s));
    ASSERT_TRUE(trendError);
    EXPECT_EQ(trendError->domain, "com.iquarn.HTTPErrorDomain");
}

TEST_F(StockServiceTest, EndpointsOverHTTP) {
    // Australian briefs, ETF holdings by market prefix, the watch list and related ETFs.
    const auto brief = send(QXStockService::fetchAUStockBrief({"BHP", "CBA", "AAPL"}, true, false));
    ASSERT_TRUE(brief && brief->isSuccess());
    EXPECT_EQ(brief->value()->jsonValue()->toMap().value("items").toList().size(), 2);

    QXStockService::FetchETFConstituentsParams holdings;
    holdings.symbol = "02800";
    holdings.market = "hk";
    holdings.size = 2;
    const auto held = send(QXStockService::fetchETFConstituents(holdings));
    ASSERT_TRUE(held && held->isSuccess());
    const QVariantMap heldMap = held->value()->anyValue().value_or(QVariant()).toMap();
    EXPECT_EQ(heldMap.value("data").toMap().value("items").toList().size(), 2);

    const auto watch = send(QXStockService::fetchWatchList());
    ASSERT_TRUE(watch && watch->isSuccess());
    EXPECT_EQ(watch->value()->anyValue().value_or(QVariant()).toMap().value("group"), "0");

    QXStockService::FetchRelatedETFParams related;
    related.symbol = "AAPL";
    related.size = 10;
    const auto etfs = send(QXStockService::fetchRelatedETF(related));
    ASSERT_TRUE(etfs && etfs->isSuccess());
    EXPECT_FALSE(etfs->value()->anyValue().value_or(QVariant()).toMap().value("items").toList().isEmpty());

    // Bond details with "supportBond": bond and yield models, the stock skipped.
    const auto bonds = send(QXStockService::fetchBONDDetails({"US91282CJZ59", "US10Y", "AAPL"}));
    ASSERT_TRUE(bonds && bonds->isSuccess());
    EXPECT_EQ(bonds->value()->anyValue().value_or(QVariant()).value<QXBaseModelList>().size(), 2);
}

} // namespace stock_service_test
