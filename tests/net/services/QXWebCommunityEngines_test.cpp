// The portal, community, push-report and IP location engines: the requests they would send,
// the parameter failures, the unread count of the badge, and host failover of the community
// engines over a fake transport.
#include "core/utilities/QXI18nIDKey.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/fake_transport.h"
#include "net/services/QXCommunityEngine.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "net/services/QXGeoEngine.h"
#include "net/services/QXStockWebEngine.h"
#include "net/services/engine_request_support.h"
#include "platform/json.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>

namespace web_community_engines_test {

using qx::test::buildRequest;
using qx::test::EngineRequest;

using Web = QXStockWebEngine;
using Push = QXCommunityPushEngine;

TEST(WebCommunityEnginesTest, Requests) {
    const qx::test::RequestCase cases[] = {
        {"upgrade",
         [] { return Web::fetchOmnibusUpgradeAvailable(); },
         "GET",
         "/api/v1/omnibus/upgrade/available",
         {}},
        {"ticket",
         [] { return Web::fetchAuthTicketWithService(QStringLiteral("news")); },
         "GET",
         "/xapi/auth/ticket",
         {{"service", "news"}}},
        {"survey tags", [] { return Web::fetchNPSTagsPath(); }, "GET", "/xapi/nps-v2/tags", {{"type", "PC"}}},
        {"survey check",
         [] { return Web::checkNPSRateStatus(); },
         "GET",
         "/xapi/nps-v2/check",
         {{"type", "PC"}}},
        {"survey close", [] { return Web::closeNPSRateWindowRequest(); }, "POST", "/xapi/nps-v2/close", {}},
        {"profile", [] { return QXCommunityEngine::getUserInfo(); }, "GET", "/v6/user", {}},
        {"profile update in the query",
         [] {
             return QXCommunityEngine::updateUserInfoWithParams(
                 {{QStringLiteral("nickname"), QStringLiteral("a&b")}});
         },
         "PUT",
         "/v6/user",
         {{"nickname", "a&b"}}},
        {"stock alerts",
         [] { return QXCommunityEngine::fetchStockAlertUserMessagesWithPage(3); },
         "GET",
         "/v11/user/messages",
         {{"columnId", "15"}, {"pageCount", "3"}, {"pageSize", "20"}}},
        {"unread count",
         [] { return QXCommunityServiceService::fetchUserMessageUnmark(); },
         "POST",
         "/v7/message/unread/count",
         {}},
        {"online", [] { return Push::reportUserWithType(1); }, "POST", "/v4/app/push/online/notify", {}},
        {"location", [] { return QXGeoEngine::fetchUserLocation(); }, "GET", "/api/v1/ip/location", {}},
    };
    for (const qx::test::RequestCase &c : cases)
        qx::test::expectRequest(c);
    EXPECT_FALSE(buildRequest(QXCommunityEngine::fetchStockAlertUserMessagesWithPage(1))
                     .query.queryItemValue(QStringLiteral("lang"))
                     .isEmpty());
    EXPECT_EQ(buildRequest(Web::closeNPSRateWindowRequest()).body.value(QStringLiteral("type")).toString(),
              QStringLiteral("PC"));
}

TEST(WebCommunityEnginesTest, BodiesAndParameterFailures) {
    // The client type replaces whatever "type" the answers carry.
    const EngineRequest submit = buildRequest(Web::sendNPSRateWithContent(
        {{QStringLiteral("type"), QStringLiteral("APP")}, {QStringLiteral("score"), 9}}));
    EXPECT_EQ(submit.body.value(QStringLiteral("type")).toString(), QStringLiteral("PC"));
    EXPECT_EQ(submit.body.value(QStringLiteral("score")).toLongLong(), 9);

    const qx::ValueMap notice{{QStringLiteral("linkType"), 2},
                              {QStringLiteral("pushId"), QStringLiteral("p1")},
                              {QStringLiteral("extra"), true}};
    EXPECT_EQ(buildRequest(Push::reportExposedNoticeWithParams(notice)).body, notice);
    EXPECT_EQ(buildRequest(Push::reportUserWithType(QStringLiteral("FOREGROUND")))
                  .body.value(QStringLiteral("onlineType")),
              QStringLiteral("FOREGROUND"));

    const std::pair<const char *, std::function<std::shared_ptr<QXBaseRequestEngine>()>> failing[] = {
        {"ticket without service", [] { return Web::fetchAuthTicketWithService(QString()); }},
        {"profile update of nothing", [] { return QXCommunityEngine::updateUserInfoWithParams({}); }},
        {"online without type", [] { return Push::reportUserWithType(qx::Value()); }},
        {"exposure without link type",
         [] {
             return Push::reportExposedNoticeWithParams({{QStringLiteral("pushId"), QStringLiteral("p1")}});
         }},
        {"exposure of nothing", [] { return Push::reportExposedNoticeWithParams({}); }},
    };
    for (const auto &[name, make] : failing)
        EXPECT_EQ(buildRequest(make()).failure, -999) << name;
}

TEST(WebCommunityEnginesTest, ServicesInspectorsAndSigning) {
    EXPECT_EQ(Web::make()->businessName(), QStringLiteral("portal"));
    EXPECT_EQ(Web::make()->inspectorProxy(), &QXStockWebEngineInspectorProxy::shared());
    EXPECT_EQ(QXCommunityEngine::make()->inspectorProxy(), &QXCommunityEngineInspectorProxy::shared());
    EXPECT_EQ(QXCommunityServiceService::make()->inspectorProxy(),
              &QXCommunityEngineInspectorProxy::shared());
    EXPECT_EQ(Push::make()->inspectorProxy(), &QXDefaultInspectorProxy::shared());
    EXPECT_EQ(QXGeoEngine::make()->businessName(), QStringLiteral("ipip"));
    EXPECT_TRUE(QXGeoEngine::make()->isNeedSignaure());
    EXPECT_FALSE(QXCommunityEngine::make()->isNeedSignaure());
}

TEST(WebCommunityEnginesTest, UnreadCountSumsTheCountedTabsOfTheLogin) {
    const auto answer = [](const char *text) {
        return qx::parseJson(QByteArray(text)).value_or(qx::Value());
    };
    const qx::Value tabs =
        answer(R"({"data": {"tabList": [{"tabId": 10, "unreadSize": 2}, {"tabId": "37", "unreadSize": 1},
                                        {"tabId": 40, "unreadSize": 5}, {"tabId": 11}]}})");
    struct Case {
        const char *name;
        qx::Value answer;
        bool institution, ipoHidden;
        qint64 count;
    } cases[] = {
        {"individual, IPO tab shown", tabs, false, false, 3},
        {"individual, IPO tab hidden", tabs, false, true, 2},
        {"institution, IPO tab hidden", tabs, true, true, 0},
        {"institution, IPO tab shown", tabs, true, false, 1},
        {"no data", answer(R"({"code": 0})"), false, false, 0},
        {"tab list no list", answer(R"({"data": {"tabList": {"tabId": 10}}})"), false, false, 0},
        {"data no map", answer(R"({"data": [1]})"), false, false, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXCommunityServiceService::unreadCountOfAnswer(c.answer, c.institution, c.ipoHidden),
                  c.count)
            << c.name;
}

// The three community engines share the community gateway's host entry: a dead host moves all
// of them to the next one.
class CommunityFailoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(qx::test::installHostTable(
            m_dir, R"({"serverTime": 1, "data": {"items": [{"appName": "quarntrade", "environment": "prod",
            "location": "common", "items": [{"businessName": "community-gateway", "dimension": "location",
            "domainConfigs": {"COMMON": ["https://a.example", "https://b.example", "https://c.example"]}}]}]}})",
            m_transport, m_dir.path()));
        QXHTTPSessionsManager::sharedManager().setTransportFactory([this] { return m_transport; });
    }
    void TearDown() override {
        m_transport->cancelOutstanding();
        QXHTTPSessionsManager::sharedManager().setTransportFactory({});
        QXDomains::setShared(nullptr);
    }

    QTemporaryDir m_dir;
    std::shared_ptr<qx::test::FakeTransport> m_transport = std::make_shared<qx::test::FakeTransport>();
};

TEST_F(CommunityFailoverTest, EveryCommunityEngineMovesTheGatewayToItsNextHost) {
    const std::pair<const char *, std::function<std::shared_ptr<QXBaseRequestEngine>()>> engines[] = {
        {"community list", [] { return QXCommunityEngine::getUserInfo(); }},
        {"message service", [] { return QXCommunityServiceService::fetchUserMessageUnmark(); }},
    };
    const char *hostsAfter[] = {"b.example", "c.example"};
    for (std::size_t i = 0; i < std::size(engines); ++i) {
        bool done = false;
        std::optional<qx::Error> error;
        engines[i].second()->execute([&](const qx::Value &, const std::optional<qx::Error> &e) {
            error = e;
            done = true;
        });
        ASSERT_EQ(m_transport->count(), i + 1);
        EXPECT_TRUE(m_transport->request(i).URL().host() ==
                    QString::fromLatin1(i == 0 ? "a.example" : "b.example"))
            << engines[i].first;
        m_transport->answer(i, 404, "{}");
        ASSERT_TRUE(qx::test::waitUntil([&] { return done; })) << engines[i].first;
        EXPECT_TRUE(error) << engines[i].first;
        EXPECT_EQ(QUrl(QXDomains::shared()->communityDomain()).host(), QString::fromLatin1(hostsAfter[i]))
            << engines[i].first;
    }
    // The push reports read the same entry.
    EXPECT_EQ(QUrl(QXAPIManager::shared().communityPushBase()).host(), QStringLiteral("c.example"));
}

} // namespace web_community_engines_test
