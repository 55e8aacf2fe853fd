// The mobile back-end, customer, configuration, customer support, portal, community,
// push-report and IP location engines against the sandbox: each main request answered through
// its service's envelope, the cloud configuration written, read back and restored per user,
// and each kind of service failure reaching the caller as a failure record.
#include "http_test_support.h"
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXBffMobileEngine.h"
#include "net/services/QXCommunityEngine.h"
#include "net/services/QXConfigureServiceEngine.h"
#include "net/services/QXCustomerInfoEngine.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "net/services/QXCustomerSupportEngine.h"
#include "net/services/QXGeoEngine.h"
#include "net/services/QXStockWebEngine.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace mobile_engines_integration_test {

using qx::test::SignedInApplication;

qx::Value field(const qx::Value &value, const char *key) {
    return value.toMap().value(QString::fromLatin1(key));
}

// The records of one list of a cloud configuration answer, by key.
QStringList keysOf(const qx::Value &answer, const char *list, const char *key) {
    QStringList keys;
    for (const qx::Value &rule : field(answer, list).toList())
        keys.append(field(rule, key).toString());
    return keys;
}

class MobileEnginesTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
    }
    void TearDown() override {
        for (const char *service : {"bff-mobile", "customer", "config_analytics", "customerSupport"})
            setFailing("/_sandbox/mobile", service, false);
        for (const char *service : {"portal", "community-gateway", "ipip"})
            setFailing("/_sandbox/web-community", service, false);
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    void setFailing(const char *helper, const char *service, bool fail) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Post(helper, nlohmann::json{{"service", service}, {"fail", fail}}.dump(),
                                        "application/json");
        ASSERT_TRUE(answer && answer->status == 200);
    }

    const QXHookOverride m_trade = QXCustomerServiceProviders::currentTradeAccount().override([] {
        return QXServiceTradeAccount{QStringLiteral("bs01"), QStringLiteral("U10001"), 501};
    });
};

TEST_F(MobileEnginesTest, CloudConfigurationIsWrittenReadAndRestoredPerUser) {
    auto all = run(QXBffMobileEngine::fetchAllCloudConfigs());
    ASSERT_FALSE(all->error);
    EXPECT_TRUE(
        keysOf(all->result, "moduleRuleList", "scene").contains(QStringLiteral("PcQuoteDetailTab_SOE")));
    EXPECT_TRUE(keysOf(all->result, "personalizeRuleList", "configItemDataKey")
                    .contains(QStringLiteral("LoginCheckPassword")));

    const qx::ValueMap autoFX{{QStringLiteral("configItemDataKey"), QStringLiteral("AutoFX")},
                              {QStringLiteral("configItemDataType"), 2},
                              {QStringLiteral("data"), true}};
    ASSERT_FALSE(run(QXBffMobileEngine::updateCloudConfigWith({}, {autoFX}))->error);
    auto some = run(
        QXBffMobileEngine::fetchCloudConfigWith({QStringLiteral("AutoFX"), QStringLiteral("PcNpsSwitch")}));
    ASSERT_FALSE(some->error);
    EXPECT_EQ(keysOf(some->result, "personalizeRuleList", "configItemDataKey"),
              QStringList({"AutoFX", "PcNpsSwitch"}));
    EXPECT_TRUE(keysOf(some->result, "moduleRuleList", "scene").isEmpty());

    ASSERT_FALSE(run(QXBffMobileEngine::restoreCloudConfigWith({QStringLiteral("AutoFX")}))->error);
    auto restored = run(QXBffMobileEngine::fetchCloudConfigWith({QStringLiteral("AutoFX")}));
    ASSERT_FALSE(restored->error);
    EXPECT_TRUE(keysOf(restored->result, "personalizeRuleList", "configItemDataKey").isEmpty());

    // The position mode is a personalised rule of its own.
    auto mode = run(QXBffMobileEngine::fetchPositionModeInfo());
    ASSERT_FALSE(mode->error);
    EXPECT_EQ(mode->result.toString(), QStringLiteral("1"));
    ASSERT_FALSE(run(QXBffMobileEngine::updatePositionModeInfo(QStringLiteral("2")))->error);
    EXPECT_EQ(run(QXBffMobileEngine::fetchPositionModeInfo())->result.toString(), QStringLiteral("2"));
    ASSERT_FALSE(run(QXBffMobileEngine::restoreCloudConfigWith({QStringLiteral("portfolioMode")}))->error);
    EXPECT_EQ(run(QXBffMobileEngine::fetchPositionModeInfo())->result.toString(), QStringLiteral("1"));

    // A failing service is an error carrying the service's answer; nothing is mapped.
    setFailing("/_sandbox/mobile", "bff-mobile", true);
    auto failed = run(QXBffMobileEngine::fetchAllCloudConfigs());
    ASSERT_TRUE(failed->error);
}

TEST_F(MobileEnginesTest, DrawingsAndChartDataRoundTrip) {
    const qx::ValueMap graph{{QStringLiteral("id"), QStringLiteral("g1")}, {QStringLiteral("timestamp"), 5}};
    ASSERT_FALSE(
        run(QXBffMobileEngine::updateDrawingGraphs(QStringLiteral("0700.HK"), {graph}, {}, {}))->error);
    auto drawings = run(QXBffMobileEngine::fetchDrawingGraphs(QStringLiteral("0700.HK"), 0, qx::ValueList{}));
    ASSERT_FALSE(drawings->error);
    EXPECT_EQ(field(drawings->result, "graphs").toList().size(), 1);
    auto batch = run(QXBffMobileEngine::fetchBatchDrawingGraphs(
        {qx::ValueMap{{QStringLiteral("symbol"), QStringLiteral("0700.HK")}}}));
    ASSERT_FALSE(batch->error);
    EXPECT_EQ(field(batch->result.toList().value(0), "graphs").toList().size(), 1);

    ASSERT_FALSE(run(QXBffMobileEngine::updateChartData(QStringLiteral("layout-it"), {graph}, {}, {},
                                                        QString(), QStringLiteral("L1")))
                     ->error);
    auto page =
        run(QXBffMobileEngine::fetchChartData(QStringLiteral("layout-it"), 0, QString(), QString(), 20, 1));
    ASSERT_FALSE(page->error);
    ASSERT_EQ(field(page->result, "items").toList().size(), 1);
    EXPECT_EQ(field(field(page->result, "items").toList()[0], "layoutId").toString(), QStringLiteral("L1"));

    auto localisation = run(QXBffMobileEngine::fetchMobileLocalization());
    ASSERT_FALSE(localisation->error);
    EXPECT_EQ(field(localisation->result, "region").toString(), QStringLiteral("HK"));
}

TEST_F(MobileEnginesTest, CustomerAnswersAndFailure) {
    auto info = run(QXCustomerInfoEngine::fetchUserAccountInfo());
    ASSERT_FALSE(info->error);
    EXPECT_EQ(field(info->result, "account_id").toString(), QStringLiteral("U10001"));
    EXPECT_EQ(field(info->result, "customer_id").toString(), QStringLiteral("501"));

    auto groups = run(QXCustomerInfoEngine::fetchPexoraCountryCodeWithParam(QStringLiteral("country_code")));
    ASSERT_FALSE(groups->error);
    const qx::Value first = field(groups->result.toList().value(0), "items").toList().value(0);
    EXPECT_EQ(field(first, "name").toString(), QStringLiteral("中国"));

    auto preconditions = run(QXCustomerInfoEngine::fetchTradePreconditionsWithCustomerId(
        501, QStringLiteral("OPTION"), QStringLiteral("BUY")));
    ASSERT_FALSE(preconditions->error);
    EXPECT_TRUE(field(preconditions->result, "is_succ").toBool());
    EXPECT_FALSE(field(field(preconditions->result, "data"), "passed").toBool());

    EXPECT_TRUE(run(QXCustomerInfoEngine::fetchHasAuthorityApplicationWithCustomerId(
                        501, QString(), QStringLiteral("OPTION")))
                    ->result.toBool());
    EXPECT_FALSE(run(QXCustomerInfoEngine::fetchHasAuthorityApplicationWithCustomerId(
                         501, QString(), QStringLiteral("SHORT")))
                     ->result.toBool());
    ASSERT_FALSE(run(QXCustomerInfoEngine::applyAccountAttrWithCustomerId(
                         501, QStringLiteral("U10001"), QStringLiteral("SHORT"), QStringLiteral("ADD")))
                     ->error);
    EXPECT_TRUE(run(QXCustomerInfoEngine::fetchHasAuthorityApplicationWithCustomerId(501, QString(),
                                                                                     QStringLiteral("SHORT")))
                    ->result.toBool());

    auto ipo = run(QXCustomerInfoEngine::fetchSymbolIpoStatus(QStringLiteral("09988")));
    EXPECT_EQ(field(ipo->result, "symbol").toString(), QStringLiteral("09988"));

    setFailing("/_sandbox/mobile", "customer", true);
    auto failed = run(QXCustomerInfoEngine::fetchVerificationStatus());
    ASSERT_TRUE(failed->error);
    const auto record = QXErrorConstructor::HTTPFailedMessage(*failed->error);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->error_code(), 50000);
}

TEST_F(MobileEnginesTest, ConfigurationAndStrategies) {
    auto i18n = run(QXConfigureServiceEngine::getConfigI18nInfo());
    ASSERT_FALSE(i18n->error);
    EXPECT_TRUE(field(i18n->result, "is_succ").toBool()); // as it came, envelope and all
    auto check = run(QXConfigureServiceEngine::fetchLogCheckInfo());
    ASSERT_FALSE(check->error);
    EXPECT_EQ(field(check->result, "ret").toLongLong(), 0);

    auto added = run(QXCustomerSupportEngine::addStockStrategyWithName(
        QStringLiteral("cheap"), {{QStringLiteral("pe"), QStringLiteral("<10")}}));
    ASSERT_FALSE(added->error);
    const QString id = field(added->result, "id").toString();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_FALSE(run(QXCustomerSupportEngine::updateStockStrategyWithStrategyId(
                         id, QStringLiteral("cheaper"), {{QStringLiteral("pe"), QStringLiteral("<8")}}))
                     ->error);
    auto list = run(QXCustomerSupportEngine::fetchStockStrategyList());
    ASSERT_FALSE(list->error);
    bool found = false;
    for (const qx::Value &strategy : field(list->result, "items").toList())
        found = found || (field(strategy, "id").toString() == id &&
                          field(strategy, "name").toString() == QLatin1String("cheaper"));
    EXPECT_TRUE(found);
    ASSERT_FALSE(run(QXCustomerSupportEngine::deleteStockStrategyWithStrategyId(id))->error);
    // Deleting again is the service's failure.
    EXPECT_TRUE(run(QXCustomerSupportEngine::deleteStockStrategyWithStrategyId(id))->error);
    EXPECT_EQ(run(QXCustomerSupportEngine::fetchExtendProtocol())->result.toList().size(), 2);
}

TEST_F(MobileEnginesTest, PortalCommunityPushAndLocation) {
    auto ticket = run(QXStockWebEngine::fetchAuthTicketWithService(QStringLiteral("news")));
    ASSERT_FALSE(ticket->error);
    EXPECT_EQ(field(ticket->result, "ticket").toString(), QStringLiteral("ticket-news"));
    // The sandbox refuses survey requests of any other client type.
    auto submitted = run(QXStockWebEngine::sendNPSRateWithContent(
        {{QStringLiteral("type"), QStringLiteral("APP")}, {QStringLiteral("score"), 9}}));
    ASSERT_FALSE(submitted->error);
    EXPECT_EQ(field(field(submitted->result, "received"), "score").toLongLong(), 9);
    EXPECT_TRUE(field(run(QXStockWebEngine::checkNPSRateStatus())->result, "show").toBool());

    ASSERT_FALSE(run(QXCommunityEngine::updateUserInfoWithParams(
                         {{QStringLiteral("nickname"), QStringLiteral("Ann & Bo")}}))
                     ->error);
    auto profile = run(QXCommunityEngine::getUserInfo());
    ASSERT_FALSE(profile->error);
    EXPECT_EQ(field(profile->result, "nickname").toString(), QStringLiteral("Ann & Bo"));
    auto messages = run(QXCommunityEngine::fetchStockAlertUserMessagesWithPage(3));
    ASSERT_FALSE(messages->error);
    EXPECT_EQ(field(messages->result, "items").toList().size(), 5); // 45 messages, 20 a page

    // Individual login, IPO tab shown: tabs 10, 11, 13 and 37 count (2 + 1 + 3 + 4).
    auto unread = run(QXCommunityServiceService::fetchUserMessageUnmark());
    ASSERT_FALSE(unread->error);
    EXPECT_EQ(unread->result.toLongLong(), 10);

    EXPECT_FALSE(run(QXCommunityPushEngine::reportUserWithType(1))->error);
    EXPECT_FALSE(run(QXCommunityPushEngine::reportExposedNoticeWithParams(
                         {{QStringLiteral("linkType"), 2}, {QStringLiteral("pushId"), QStringLiteral("p1")}}))
                     ->error);

    // Signed: the gateway check passes before the service answers.
    auto location = run(QXGeoEngine::fetchUserLocation());
    ASSERT_FALSE(location->error);
    EXPECT_EQ(field(location->result, "region").toString(), QStringLiteral("HK"));

    setFailing("/_sandbox/web-community", "community-gateway", true);
    auto failed = run(QXCommunityEngine::getUserInfo());
    ASSERT_TRUE(failed->error);
    const auto record = QXErrorConstructor::HTTPFailedMessage(*failed->error);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->error_code(), 50000);
}

} // namespace mobile_engines_integration_test
