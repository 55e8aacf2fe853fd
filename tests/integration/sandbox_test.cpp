// The sandbox back-end answers over real HTTP, and its broker accepts connections.
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QFile>
#include <QTcpSocket>

using nlohmann::json;
using qx::test::SandboxTest;

namespace {

class SandboxHttpTest : public SandboxTest {
protected:
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", sandbox().info().httpPort);
        c.set_connection_timeout(5);
        c.set_read_timeout(5);
        return c;
    }
};

TEST_F(SandboxHttpTest, TimeAnswersServerMillisecondsInTheFuturesEnvelopeAtRootAndUnderAService) {
    for (const char *path : {"/time", "/hqlist/time", "/future-quote/time"}) {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        auto res = client().Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        const json body = json::parse(res->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << res->body;
        EXPECT_FALSE(body.contains("time")) << res->body;
        const json time = body.value("data", json::object()).value("time", json());
        ASSERT_TRUE(time.is_number_integer()) << res->body;
        EXPECT_GE(time.get<qint64>(), before - 1000);
        EXPECT_LE(time.get<qint64>(), QDateTime::currentMSecsSinceEpoch() + 1000);
    }
}

// The echo answers every body: text as text, other bytes as hexadecimal digits, never a 500.
TEST_F(SandboxHttpTest, EchoAnswersBodiesThatAreNotUtf8) {
    struct Case {
        std::string body;
        bool utf8;
        std::string hex;
    };
    const std::vector<Case> cases = {
        {"{\"a\":\"\xE4\xB8\xAD\"}", true, ""},
        {"\xED\xA0\x80", false, "eda080"},
        {"\xC0\xAF", false, "c0af"},
        {"\xF4\x90\x80\x80", false, "f4908080"},
        {"x\xE4\xB8", false, "78e4b8"},
    };
    for (const Case &c : cases) {
        auto res = client().Post("/hqlist/_echo", c.body, "application/json");
        ASSERT_TRUE(res) << c.hex;
        ASSERT_EQ(res->status, 200) << c.hex;
        const json answer = json::parse(res->body, nullptr, false);
        ASSERT_TRUE(answer.is_object() && answer.value("data", json()).is_object()) << res->body;
        const json &data = answer["data"];
        EXPECT_EQ(data.value("bodyIsUtf8", json()), c.utf8) << c.hex;
        if (c.utf8) {
            EXPECT_EQ(data.value("body", json()), c.body);
        } else {
            EXPECT_EQ(data.value("bodyHex", json()), c.hex);
        }
    }
}

TEST_F(SandboxHttpTest, TenantConfigPointsEveryServiceAtTheSandbox) {
    auto res = client().Get("/tenant/config?tenantId=ZEVEVADA&environment=prod&location=common");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const json body = json::parse(res->body);
    ASSERT_TRUE(body["serverTime"].is_number());
    const json &items = body["data"]["items"];
    ASSERT_TRUE(items.is_array());
    std::set<std::string> names;
    for (const json &entry : items) {
        names.insert(entry["businessName"].get<std::string>());
        EXPECT_TRUE(entry["dimension"].is_string());
        const json &hosts = entry["domainConfigs"]["COMMON"];
        // "gcs-chat" starts on a dead host for the failover tests; its live host comes last.
        const bool deadFirst = entry["businessName"] == "gcs-chat";
        ASSERT_EQ(hosts.size(), deadFirst ? 2u : 1u) << entry.dump();
        if (deadFirst) {
            EXPECT_EQ(hosts[0].get<std::string>(), sandbox().info().baseUrl.toStdString() + "/dead/gcs-chat");
        }
        EXPECT_EQ(hosts.back().get<std::string>(),
                  sandbox().info().baseUrl.toStdString() + "/" + entry["businessName"].get<std::string>());
    }
    for (const char *name : {"oauthlist", "oauth-global", "hqlist", "apilist", "trade", "push", "push2"})
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_EQ(names.size(), items.size()) << "business names are unique";
}

TEST_F(SandboxHttpTest, UnknownPathsNeverAnswer404) {
    auto res = client().Get("/hqlist/no/such/endpoint");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 501);
    const json body = json::parse(res->body);
    EXPECT_EQ(body["is_succ"], false);
    EXPECT_EQ(body["data"]["error"], "not_implemented");
}

TEST_F(SandboxHttpTest, WritesHostTableSettingsAndRequestLog) {
    const auto &info = sandbox().info();
    QFile hosts(info.hostsFile);
    ASSERT_TRUE(hosts.open(QIODevice::ReadOnly));
    const json table = json::parse(hosts.readAll().toStdString());
    ASSERT_EQ(table["data"]["items"].size(), 2u);
    EXPECT_EQ(table["data"]["items"][0]["appName"], "quarntrade");
    EXPECT_EQ(table["data"]["items"][0]["environment"], "prod");
    EXPECT_EQ(table["data"]["items"][1]["environment"], "prod-uat-qxhk");

    QFile settings(info.settingsFile);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const json overlay = json::parse(settings.readAll().toStdString());
    EXPECT_EQ(overlay["network.configHostPrimary"], info.baseUrl.toStdString());
    EXPECT_EQ(overlay["push.brokerPort"], info.mqttPort);

    ASSERT_TRUE(client().Get("/time?probe=log"));
    // The line is written just after the answer goes out.
    json entry;
    const bool found = qx::test::waitUntil([&] {
        QFile log(info.stateDir + QStringLiteral("/sandbox-requests.log"));
        if (!log.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (line.isEmpty()) continue;
            const json e = json::parse(line.toStdString(), nullptr, false);
            if (e.is_object() && e["path"] == "/time" && e.contains("query") && e["query"]["probe"] == "log") {
                entry = e;
                return true;
            }
        }
        return false;
    });
    ASSERT_TRUE(found);
    EXPECT_EQ(entry["status"], 200);
    EXPECT_EQ(entry["method"], "GET");
}

TEST_F(SandboxHttpTest, BrokerAcceptsConnections) {
    ASSERT_GT(sandbox().info().mqttPort, 0);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(sandbox().info().mqttPort));
    EXPECT_TRUE(socket.waitForConnected(5000)) << socket.errorString().toStdString();
}

} // namespace
