// The request channel on the real MQTT library against the sandbox's gateway responder:
// answers matched by correlation data, time-outs of late and missing answers, a second answer
// dropped, and the HTTP fallback taken for every failure.
#include "common.pb.h"
#include "net/push/QXMQTTGatewayFallback.h"
#include "platform/serial_queue.h"
#include "quote_common.pb.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"
#include "push_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <future>

using namespace std::chrono_literals;

namespace push_gateway_test {

class PushGatewayTest : public qx::test::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        QXMQ::shared().setLogLevel(QXMQTTLogLevel::info);
        QXMQ::shared().setLogger(m_log);
        script({{"mode", "normal"}, {"enable", true}, {"nextRequestInterval", 30}});
        const QString id = QStringLiteral("test_http_%1_%2").arg(QCoreApplication::applicationPid()).arg(++s_counter);
        m_support = std::make_shared<push_test::BrokerSupport>("127.0.0.1", sandbox().info().mqttPort);
        m_channel = QXMQ::HTTPChannel::create(id, QStringLiteral("macOS-HTTP-Channel/") + id, m_support, nullptr,
                                              &m_timeouts, &m_status);
        m_channel->setResponseQueue(m_responses);
    }

    void TearDown() override {
        m_channel.reset();
        QXMQ::shared().setLogger({});
        if (HasFailure()) std::fprintf(stderr, "push log:\n%s\n", qPrintable(m_log->all()));
        SandboxTest::TearDown();
    }

    nlohmann::json script(const nlohmann::json &body) {
        httplib::Client control("127.0.0.1", sandbox().info().httpPort);
        const auto res = control.Post("/_sandbox/push/gateway", body.dump(), "application/json");
        EXPECT_TRUE(res && res->status == 200);
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }

    bool connectAndWaitUntilEnabled() {
        if (!m_channel->connectWith("U1", "token")) return false;
        return qx::test::waitUntil([&] { return m_channel->isReadyForRequest() && m_channel->gatewayStatus().enable; },
                                   10s);
    }

    std::optional<QXMQTTChannelResult> await(std::future<QXMQTTChannelResult> future) {
        if (future.wait_for(10s) != std::future_status::ready) return std::nullopt;
        return future.get();
    }

    static inline int s_counter = 0;
    std::shared_ptr<push_test::PushLog> m_log = std::make_shared<push_test::PushLog>();
    std::shared_ptr<push_test::BrokerSupport> m_support;
    qx::SerialQueue m_timeouts{"push.gateway.test.timeouts"};
    qx::SerialQueue m_status{"push.gateway.test.status"};
    std::shared_ptr<qx::SerialQueue> m_responses = std::make_shared<qx::SerialQueue>("push.gateway.test.responses");
    std::shared_ptr<QXMQ::HTTPChannel> m_channel;
};

TEST_F(PushGatewayTest, AnswersComeBackByCorrelationData) {
    ASSERT_TRUE(connectAndWaitUntilEnabled());
    const auto pb = await(m_channel->request(QXMQTTGateway::fundamentalAll,
                                             {{"symbols", QVariantList{"AAPL", "00700"}}}, QXMQTTDataType::pb));
    ASSERT_TRUE(pb && pb->ok()) << (pb && pb->error ? qPrintable(pb->error->description()) : "no result");
    com::quarnhold::common::ApiResultPB envelope;
    ASSERT_TRUE(envelope.ParseFromString(pb->data->toStdString()));
    EXPECT_EQ(envelope.ret(), 0);
    com::quarnhold::quote::GlobalFundamentalsPB answer;
    ASSERT_TRUE(envelope.data().UnpackTo(&answer));
    ASSERT_EQ(answer.items_size(), 2);
    EXPECT_EQ(answer.items(0).symbol(), "AAPL");
    EXPECT_EQ(answer.items(1).symbol(), "00700");

    // Answers to several requests in flight each reach their own caller.
    std::vector<std::future<QXMQTTChannelResult>> futures;
    for (const char *symbol : {"A1", "B2", "C3"})
        futures.push_back(m_channel->request(QXMQTTGateway::etfDeepth, {{"symbol", symbol}}, QXMQTTDataType::json));
    for (const char *symbol : {"A1", "B2", "C3"}) {
        const auto result = await(std::move(futures.front()));
        futures.erase(futures.begin());
        ASSERT_TRUE(result && result->ok());
        const auto json = nlohmann::json::parse(result->data->toStdString());
        EXPECT_EQ(json["path"], "/etf/depth");
        EXPECT_EQ(json["items"][0]["symbol"], symbol);
    }
}

TEST_F(PushGatewayTest, LateMissingAndDoubleAnswers) {
    ASSERT_TRUE(connectAndWaitUntilEnabled());
    struct Case {
        const char *mode;
        bool answered;
    };
    for (const Case c : {Case{"late", false}, Case{"never", false}, Case{"twice", true}}) {
        script({{"mode", c.mode}, {"delayMs", 1500}});
        QElapsedTimer elapsed;
        elapsed.start();
        const auto result = await(m_channel->request(QXMQTTGateway::etfDeepth, {{"symbol", "AAPL"}}, QXMQTTDataType::json));
        ASSERT_TRUE(result) << c.mode;
        EXPECT_EQ(result->ok(), c.answered) << c.mode;
        if (!c.answered) {
            EXPECT_EQ(result->error->kind, QXMQ::ChannelError::Kind::timeout) << c.mode;
            EXPECT_GE(elapsed.elapsed(), 950) << c.mode;
        }
    }
    // The late answer and the second copy find no request and are dropped.
    EXPECT_TRUE(qx::test::waitUntil([&] { return m_channel->pendingRequestCount() == 0; }, 3s));
}

TEST_F(PushGatewayTest, EveryFailureFallsBackToHTTP) {
    struct Outcome {
        std::atomic<int> answers{0};
        std::atomic<int> fallbacks{0};
    };
    const auto run = [&](const std::shared_ptr<QXMQTTChannel> &channel) {
        auto outcome = std::make_shared<Outcome>();
        QXMQTTRequestOrFallback(
            channel, QXMQTTGateway::etfDeepth, {{"symbol", "AAPL"}}, QXMQTTDataType::json, std::nullopt,
            [outcome](const QByteArray &) { ++outcome->answers; }, [outcome] { ++outcome->fallbacks; });
        EXPECT_TRUE(qx::test::waitUntil([&] { return outcome->answers + outcome->fallbacks > 0; }, 10s));
        return std::pair<int, int>(outcome->answers, outcome->fallbacks);
    };

    // Not connected yet: straight to HTTP.
    EXPECT_EQ(run(m_channel), std::make_pair(0, 1));
    EXPECT_EQ(run(nullptr), std::make_pair(0, 1));
    script({{"nextRequestInterval", 1}}); // the status is asked for every second
    ASSERT_TRUE(connectAndWaitUntilEnabled());
    EXPECT_EQ(run(m_channel), std::make_pair(1, 0));
    script({{"mode", "never"}});
    EXPECT_EQ(run(m_channel), std::make_pair(0, 1));

    // A disabled gateway refuses at once, without waiting for a time-out.
    script({{"mode", "normal"}, {"enable", false}, {"nextRequestInterval", 1}});
    ASSERT_TRUE(qx::test::waitUntil([&] { return !m_channel->gatewayStatus().enable; }, 10s));
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(run(m_channel), std::make_pair(0, 1));
    EXPECT_LT(elapsed.elapsed(), 500);
}

} // namespace push_gateway_test
