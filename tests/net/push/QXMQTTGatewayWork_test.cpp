// The gateway insertion work over a request channel on a scripted MQTT client: what it sends,
// how it reads the gateway's answers and that every failure sends the request over HTTP.
#include "net/push/QXMQTTGatewayWork.h"

#include "common.pb.h"
#include "core/models/QXBondStockModel.h"
#include "fake_mqtt_client.h"
#include "platform/log.h"
#include "quote_common.pb.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace push_gateway_work_test {

using qx::test::FakeMqttClient;
using Kind = QXInsertionResult::Kind;
namespace q = com::quarnhold::quote;

const QString kRes = QStringLiteral("macOS-HTTP-Channel/http-work");

class LineSink final : public qx::log::Sink {
public:
    void write(const qx::log::Record &record, const QString &) override {
        std::lock_guard lock(mutex);
        lines.append(record.message);
    }
    std::mutex mutex;
    QStringList lines;
};

template <class M> QByteArray envelope(const M &message, int ret = 0) {
    com::quarnhold::common::ApiResultPB result;
    result.set_ret(ret);
    result.mutable_data()->PackFrom(message);
    return QByteArray::fromStdString(result.SerializeAsString());
}

class GatewayWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto client = std::make_unique<FakeMqttClient>(QStringLiteral("http-work"));
        fake = client.get();
        channel = QXMQ::HTTPChannel::create(QStringLiteral("http-work"), kRes, support, std::move(client), &timeouts,
                                            &statusQueue, clock);
        qx::log::addSink(sink);
    }
    void TearDown() override { qx::log::removeSink(sink); }

    void makeReady() {
        ASSERT_TRUE(channel->connectWith("U1", "token"));
        fake->ackConnect(0);
        channel->mqttDidSubscribe({kRes + "/#"}, {});
        answer(fake->publishedMessages.last(), R"({"enable": true, "nextRequestInterval": 60})");
        ASSERT_TRUE(channel->gatewayStatus().enable);
    }

    void answer(const qx::mqtt::Message &request, const QByteArray &payload) {
        qx::mqtt::Message m;
        m.topic = kRes + "/answer";
        m.payload = payload;
        m.properties.correlationData = request.properties.correlationData;
        channel->mqttDidReceiveMessage(m);
    }

    std::shared_ptr<std::optional<QXInsertionResult>> perform(QXMQTTGatewayWork &work,
                                                              const std::shared_ptr<QXHTTPConfigs::Base> &configs) {
        auto out = std::make_shared<std::optional<QXInsertionResult>>();
        work.perform(configs, [out](QXInsertionResult r) {
            EXPECT_FALSE(out->has_value()) << "completed twice";
            *out = std::move(r);
        });
        return out;
    }

    qx::ManualClock clock;
    qx::ScopedClock scopedClock{clock};
    qx::ManualExecutor timeouts;
    qx::ManualExecutor statusQueue;
    std::shared_ptr<qx::test::TestMQTTSupport> support = std::make_shared<qx::test::TestMQTTSupport>();
    FakeMqttClient *fake = nullptr;
    std::shared_ptr<QXMQ::HTTPChannel> channel;
    QXHookOverride channelGuard = QXMQTTGatewayWork::channel().override([this] { return std::shared_ptr<QXMQTTChannel>(channel); });
    std::shared_ptr<LineSink> sink = std::make_shared<LineSink>();
};

TEST_F(GatewayWorkTest, ChannelFailuresSendTheRequestOverHTTPWithAWarning) {
    // Not connected: refused at once, nothing published.
    QXMQTTGatewayWork work(QXMQTTGateway::etfDeepth, QXMQTTDataType::json);
    auto result = perform(work, std::make_shared<QXHTTPConfigs::Datas>("/etf/depth/SPY", QXHTTP::Method::get));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->kind(), Kind::reconnection);
    EXPECT_TRUE(fake->published.isEmpty());
    qx::log::flush();
    EXPECT_TRUE(sink->lines.contains(QStringLiteral("Gateway 请求异常 Channel not ready，重新发起短链接请求")))
        << qPrintable(sink->lines.join('\n'));

    // No channel at all.
    {
        const QXHookOverride none = QXMQTTGatewayWork::channel().override([] { return std::shared_ptr<QXMQTTChannel>(); });
        auto r = perform(work, nullptr);
        ASSERT_TRUE(r->has_value());
        EXPECT_EQ((*r)->kind(), Kind::reconnection);
    }

    // Ready, but no answer within the channel's time-out.
    makeReady();
    result = perform(work, nullptr);
    EXPECT_FALSE(result->has_value());
    clock.advance(std::chrono::milliseconds(1001));
    timeouts.runUntilIdle();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->kind(), Kind::reconnection);
}

TEST_F(GatewayWorkTest, SendsItsOwnParametersOrTheConfigurationsAsJSONOrProtobuf) {
    makeReady();
    auto configs = std::make_shared<QXHTTPConfigs::Datas>("/x", QXHTTP::Method::get);
    configs->withParameters({{"symbol", "SPY"}});
    struct Case {
        std::optional<qx::ValueMap> own;
        std::shared_ptr<QXHTTPConfigs::Base> configs;
        QByteArray payload;
    };
    const Case cases[] = {
        {std::nullopt, configs, R"({"symbol":"SPY"})"},
        {qx::ValueMap{{"symbols", QVariantList{"A"}}}, configs, R"({"symbols":["A"]})"},
        {std::nullopt, std::make_shared<QXHTTPConfigs::Base>("/x", QXHTTP::Method::get), "{}"},
        {std::nullopt, std::make_shared<QXHTTPConfigs::Datas>("/x", QXHTTP::Method::get), "{}"},
    };
    for (const Case &c : cases) {
        QXMQTTGatewayWork work(QXMQTTGateway::fundamentalAll, QXMQTTDataType::pb, c.own);
        perform(work, c.configs);
        const qx::mqtt::Message &sent = fake->publishedMessages.last();
        EXPECT_EQ(sent.topic, "gateway/quote-history");
        EXPECT_EQ(QJsonDocument::fromJson(sent.payload), QJsonDocument::fromJson(c.payload)) << sent.payload.constData();
    }
}

TEST_F(GatewayWorkTest, AnswersAreDecodedByGatewayOrSentOverHTTP) {
    q::GlobalFundamentalsPB fundamentals;
    auto *f = fundamentals.add_items();
    f->set_symbol("AAPL");
    f->set_latestprice(190.5);
    f->set_roe("0.31");
    fundamentals.add_items()->set_symbol("00700");
    q::BondDetailsPB bonds;
    bonds.add_items()->set_symbol("B1");
    bonds.mutable_items(0)->set_sectype("BOND");
    bonds.add_items()->set_symbol("Y1");
    bonds.mutable_items(1)->set_sectype("BOND_YIELD");
    bonds.add_items()->set_symbol("S1");
    bonds.mutable_items(2)->set_sectype("STK");
    q::BondKLineRespPB candles;
    candles.set_symbol("B1");
    candles.add_items()->set_close(99.5);

    struct Case {
        const char *name;
        QXMQTTGateway gateway;
        QXMQTTDataType type;
        QByteArray bytes;
        Kind kind;
        int models; // -1: not a model list
    };
    const Case cases[] = {
        {"json answer", QXMQTTGateway::etfDeepth, QXMQTTDataType::json, R"({"data":{"symbol":"SPY"}})", Kind::successed, -1},
        {"not JSON", QXMQTTGateway::etfDeepth, QXMQTTDataType::json, "\x08\x01", Kind::reconnection, -1},
        {"fundamentals", QXMQTTGateway::fundamentalAll, QXMQTTDataType::pb, envelope(fundamentals), Kind::successed, 2},
        {"no fundamentals", QXMQTTGateway::fundamentalAll, QXMQTTDataType::pb, envelope(q::GlobalFundamentalsPB()), Kind::successed, 0},
        {"ret not 0", QXMQTTGateway::fundamentalAll, QXMQTTDataType::pb, envelope(fundamentals, 3), Kind::reconnection, -1},
        {"other message", QXMQTTGateway::fundamentalAll, QXMQTTDataType::pb, envelope(bonds), Kind::reconnection, -1},
        {"no envelope", QXMQTTGateway::fundamentalAll, QXMQTTDataType::pb, "not protobuf at all", Kind::reconnection, -1},
        {"bond details", QXMQTTGateway::BONDDetail, QXMQTTDataType::pb, envelope(bonds), Kind::successed, 3},
        {"candles", QXMQTTGateway::BONDKChart, QXMQTTDataType::pb, envelope(candles), Kind::successed, -1},
        {"Australian brief", QXMQTTGateway::AUStockBrief, QXMQTTDataType::pb, envelope(fundamentals), Kind::reconnection, -1},
    };
    for (const Case &c : cases) {
        const QXInsertionResult result = QXMQTTGatewayWork(c.gateway, c.type).decode(c.bytes);
        EXPECT_EQ(result.kind(), c.kind) << c.name;
        if (c.kind != Kind::successed) continue;
        EXPECT_EQ(result.data(), c.bytes) << c.name;
        if (c.models < 0) continue;
        const qx::Value value = result.respType()->anyValue().value_or(qx::Value());
        if (c.gateway == QXMQTTGateway::fundamentalAll) {
            const auto list = value.value<QXStockFundamentalModelList>();
            ASSERT_EQ(list.size(), c.models) << c.name;
            if (c.models == 2) {
                EXPECT_EQ(list[0]->roe(), "0.31");
                EXPECT_EQ(list[1]->cachedOriginalKeyValues()->value("symbol"), "00700");
            }
        } else {
            const auto list = value.value<QXBaseModelList>();
            ASSERT_EQ(list.size(), c.models) << c.name;
            EXPECT_TRUE(std::dynamic_pointer_cast<QXBondStockModel>(list[0]));
            EXPECT_TRUE(std::dynamic_pointer_cast<QXBondYieldStockModel>(list[1]));
        }
    }
    // The candle series as a key-value map.
    const auto kline = QXMQTTGatewayWork(QXMQTTGateway::BONDKChart, QXMQTTDataType::pb).decode(envelope(candles));
    const QVariantMap map = kline.respType()->anyValue()->toMap();
    EXPECT_EQ(map.value("symbol"), "B1");
    EXPECT_EQ(map.value("items").toList().value(0).toMap().value("close").toDouble(), 99.5);

    // A creator's decoder answers first; when it declines the work decodes.
    const auto custom = [](const QByteArray &b) -> std::optional<QXHTTP::RespType> {
        if (b == "mine") return QXHTTP::RespType::data(b);
        return std::nullopt;
    };
    EXPECT_EQ(QXMQTTGatewayWork(QXMQTTGateway::etfDeepth, QXMQTTDataType::json, {}, {}, custom).decode("mine").respType()->kind(),
              QXHTTP::RespType::Kind::data);
    EXPECT_EQ(QXMQTTGatewayWork(QXMQTTGateway::etfDeepth, QXMQTTDataType::json, {}, {}, custom).decode("{}").respType()->kind(),
              QXHTTP::RespType::Kind::json);
}

TEST_F(GatewayWorkTest, AnAnswerOfTheChannelCompletesTheRequestOnce) {
    makeReady();
    auto configs = std::make_shared<QXHTTPConfigs::Datas>("/etf/depth/SPY", QXHTTP::Method::get);
    configs->withParameters({{"symbol", "SPY"}});
    std::shared_ptr<std::optional<QXInsertionResult>> result;
    {
        // The caller may let the work go; the channel's completion still decodes.
        QXMQTTGatewayWork work(QXMQTTGateway::etfDeepth, QXMQTTDataType::json);
        result = perform(work, configs);
    }
    const qx::mqtt::Message request = fake->publishedMessages.last();
    answer(request, R"({"ret":0,"data":{"symbol":"SPY"}})");
    answer(request, R"({"ret":0,"data":{"symbol":"again"}})");
    ASSERT_TRUE(result->has_value());
    ASSERT_EQ((*result)->kind(), Kind::successed);
    EXPECT_EQ((*result)->respType()->jsonValue()->toMap().value("data").toMap().value("symbol"), "SPY");
}

} // namespace push_gateway_work_test
