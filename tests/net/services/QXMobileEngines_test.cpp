// The mobile back-end, customer, configuration and customer support engines: builder
// arguments -> method, path, query and body of the request they would send (built by the
// session manager, never sent), the parameter-failure engine for unusable arguments, and the
// answers' mappings.
#include "core/persistence/QXI18nModel.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXInspectorProxy.h"
#include "net/services/QXBffMobileEngine.h"
#include "net/services/QXConfigureServiceEngine.h"
#include "net/services/QXCustomerInfoEngine.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "net/services/QXCustomerSupportEngine.h"
#include "net/services/QXServiceProviders.h"
#include "net/services/engine_request_support.h"
#include "platform/json.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrlQuery>

#include <functional>
#include <map>

namespace mobile_engines_test {

using qx::test::buildRequest;
using qx::test::EngineRequest;

class User final : public QXHTTPUserInfo {
public:
    explicit User(QString uuid)
        : m_uuid(std::move(uuid)) {}
    QString uuid() const override { return m_uuid; }
    QString access_token() const override { return QStringLiteral("tok"); }
    QString tradeToken() const override { return {}; }
    QString permVersion() const override { return {}; }
    std::shared_ptr<const QXI18nModel> i18nConfigModel() const override { return nullptr; }
    QString currentAccountEntityId() const override { return {}; }
    std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &) const override {
        return std::nullopt;
    }
    void handleUnauthorized() override {}

private:
    QString m_uuid;
};

class Application final : public QXHTTPApplication {
public:
    explicit Application(QString uuid)
        : m_user(std::make_shared<User>(std::move(uuid))) {}
    bool isAccessTokenReady() const override { return true; }
    QString userID() const override { return QStringLiteral("7"); }
    std::shared_ptr<const QXI18nModel> defaultDeviceModel() const override { return nullptr; }
    bool hasUserCore() const override { return true; }
    std::shared_ptr<QXHTTPUserInfo> userInfo() const override { return m_user; }

private:
    std::shared_ptr<User> m_user;
};

class MobileEnginesTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXHTTPProviders::setApplication(std::make_shared<Application>(QStringLiteral("u-42")));
    }
    void TearDown() override { QXHTTPProviders::setApplication(nullptr); }

    void check(const std::vector<qx::test::RequestCase> &cases) {
        for (const qx::test::RequestCase &c : cases)
            EXPECT_TRUE(qx::test::expectRequest(c).authorization.startsWith("Bearer ")) << c.name;
    }

    const QXHookOverride m_account =
        QXServiceProviders::currentAccountID().override([] { return QStringLiteral("U9"); });
    const QXHookOverride m_trade = QXCustomerServiceProviders::currentTradeAccount().override([] {
        return QXServiceTradeAccount{QStringLiteral("bs01"), QStringLiteral("U9"), 55};
    });
};

using B = QXBffMobileEngine;
using C = QXCustomerInfoEngine;
using S = QXCustomerSupportEngine;

TEST_F(MobileEnginesTest, BffMobileRequests) {
    check({
        {"localisation",
         [] { return B::fetchMobileLocalization(); },
         "GET",
         "/v1/mobile/localization",
         {},
         {}},
        {"cost algorithm",
         [] { return B::fetchMobileCostAlgorithm(); },
         "GET",
         "/personalization/v1/config/portfolioCostAlgo",
         {},
         {}},
        {"drawings of a symbol (segment encoded)",
         [] { return B::fetchDrawingGraphs(QStringLiteral("BRK/A"), 1700, qx::ValueList{1}); },
         "POST",
         "/v1/mobile/graph/query/BRK%2FA",
         {{"syncTimestamp", "1700"}},
         {}},
        {"position mode",
         [] { return B::fetchPositionModeInfo(); },
         "GET",
         "/personalization/v3/config/module_type",
         {{"module_type", "portfolioMode"}},
         {}},
        {"personalised rules",
         [] { return B::fetchPersonalizeRuleList(); },
         "GET",
         "/personalization/v3/config/module_type",
         {{"module_type", "personalizeRuleList"}},
         {}},
        {"assistant authorisation",
         [] { return B::fetchGPTAuthorizationConfig(); },
         "GET",
         "/personalization/v3/config/module_type",
         {{"module_type", "quarnGpt"}},
         {}},
        {"all cloud configuration",
         [] { return B::fetchAllCloudConfigs(); },
         "GET",
         "/personalization/v3/configs/all",
         {},
         {}},
        // Two keys make one path component joined by one comma; a key cannot add a segment.
        {"cloud configuration of keys",
         [] {
             return B::fetchCloudConfigWith({QStringLiteral("AutoFX"), QStringLiteral("a/b?c")});
         },
         "GET",
         "/personalization/v3/config/AutoFX,a%2Fb%3Fc",
         {{"account_id", "U9"}},
         {}},
        {"restore",
         [] {
             return B::restoreCloudConfigWith({QStringLiteral("A"), QStringLiteral("B")});
         },
         "POST",
         "/personalization/v3/config/restore/A,B",
         {},
         {}},
        {"chart data page without layout",
         [] { return B::fetchChartData(QStringLiteral("layout"), 12, QString(), QString(), 20, 2); },
         "GET",
         "/v1/mobile/graph/query/incremental/page",
         {{"dataType", "layout"}, {"syncTimestamp", "12"}, {"size", "20"}, {"page", "2"}},
         {"layoutId", "id"}},
        {"chart data page with layout and prefix",
         [] {
             return B::fetchChartData(QStringLiteral("drawing"), 0, QStringLiteral("p-"),
                                      QStringLiteral("L1"), 5, 1);
         },
         "GET",
         "/v1/mobile/graph/query/incremental/page",
         {{"layoutId", "L1"}, {"id", "p-"}},
         {}},
    });
}

TEST_F(MobileEnginesTest, BffMobileBodies) {
    const EngineRequest cost = buildRequest(B::updateMobileCostAlgorithm(QStringLiteral("FIFO")));
    EXPECT_EQ(cost.body, (qx::ValueMap{{QStringLiteral("portfolioCostAlgo"), QStringLiteral("FIFO")}}));

    // Empty lists are sent as they are.
    const EngineRequest update =
        buildRequest(B::updateDrawingGraphs(QStringLiteral("AAPL"), {qx::ValueMap{{"id", 1}}}, {}, {}));
    EXPECT_EQ(update.path, QStringLiteral("/base/v1/mobile/graph/update/AAPL"));
    EXPECT_EQ(update.body.value(QStringLiteral("insertGraphInfo")).toList().size(), 1);
    EXPECT_TRUE(update.body.contains(QStringLiteral("modifyGraphInfo")));
    EXPECT_TRUE(update.body.contains(QStringLiteral("delIdAndTimestamp")));

    const EngineRequest chart =
        buildRequest(B::updateChartData(QStringLiteral("drawing"), {}, {}, {}, QStringLiteral("AAPL"), QString()));
    EXPECT_EQ(chart.path, QStringLiteral("/base/v1/mobile/graph/update/userId"));
    EXPECT_EQ(chart.body.value(QStringLiteral("uuid")).toString(), QStringLiteral("u-42"));
    const qx::ValueMap change = chart.body.value(QStringLiteral("data")).toList().value(0).toMap();
    EXPECT_EQ(change.value(QStringLiteral("symbol")).toString(), QStringLiteral("AAPL"));
    EXPECT_FALSE(change.contains(QStringLiteral("layoutId")));
    for (const char *key : {"dataType", "insertData", "modifyData", "delIdAndTimestamp"})
        EXPECT_TRUE(change.contains(QString::fromLatin1(key))) << key;

    // A user without uuid sends "--".
    QXHTTPProviders::setApplication(std::make_shared<Application>(QString()));
    EXPECT_EQ(buildRequest(B::updateChartData(QStringLiteral("drawing"), {}, {}, {}, QString(), QString()))
                  .body.value(QStringLiteral("uuid"))
                  .toString(),
              QStringLiteral("--"));

    const EngineRequest mode = buildRequest(B::updatePositionModeInfo(QStringLiteral("2")));
    EXPECT_EQ(mode.path, QStringLiteral("/base/personalization/v3/config/personalizeRuleList"));
    const qx::ValueMap rule =
        mode.body.value(QStringLiteral("personalizeRuleList")).toList().value(0).toMap();
    EXPECT_EQ(rule.value(QStringLiteral("configItemDataKey")).toString(), QStringLiteral("portfolioMode"));
    EXPECT_EQ(rule.value(QStringLiteral("configItemDataType")).toLongLong(), 4);
    EXPECT_EQ(rule.value(QStringLiteral("data")).toString(), QStringLiteral("2"));
}

TEST_F(MobileEnginesTest, CloudConfigurationUpdateNamesTheListsItSends) {
    const qx::ValueList module{qx::ValueMap{{QStringLiteral("scene"), QStringLiteral("S")}}};
    const qx::ValueList personal{
        qx::ValueMap{{QStringLiteral("configItemDataKey"), QStringLiteral("AutoFX")}}};
    struct Expect {
        const char *name;
        qx::ValueList module, personal;
        const char *path;
        QStringList keys;
    } cases[] = {
        {"personal only",
         {},
         personal,
         "/personalization/v3/config/personalizeRuleList",
         {"personalizeRuleList"}},
        {"module only", module, {}, "/personalization/v3/config/moduleRuleList", {"moduleRuleList"}},
        {"both, module first",
         module,
         personal,
         "/personalization/v3/config/moduleRuleList,personalizeRuleList",
         {"moduleRuleList", "personalizeRuleList"}},
    };
    for (const Expect &c : cases) {
        const EngineRequest built = buildRequest(B::updateCloudConfigWith(c.module, c.personal));
        EXPECT_EQ(built.method, "POST") << c.name;
        EXPECT_EQ(built.path, QStringLiteral("/base") + QString::fromLatin1(c.path)) << c.name;
        EXPECT_EQ(built.body.keys(), c.keys) << c.name;
    }
}

TEST_F(MobileEnginesTest, UnusableArgumentsSendNothing) {
    const std::vector<std::pair<const char *, std::function<std::shared_ptr<QXBaseRequestEngine>()>>> cases =
        {
            {"cost algorithm without value", [] { return B::updateMobileCostAlgorithm(qx::Value()); }},
            {"drawings without symbol", [] { return B::fetchDrawingGraphs(QString(), 1, qx::ValueList{}); }},
            {"drawings without time stamp",
             [] { return B::fetchDrawingGraphs(QStringLiteral("A"), qx::Value(), qx::ValueList{}); }},
            {"batch drawings of nothing", [] { return B::fetchBatchDrawingGraphs({}); }},
            {"drawing update without symbol", [] { return B::updateDrawingGraphs(QString(), {}, {}, {}); }},
            {"chart update without data type",
             [] { return B::updateChartData(QString(), {}, {}, {}, QString(), QString()); }},
            {"chart page of size 0",
             [] { return B::fetchChartData(QStringLiteral("d"), 0, QString(), QString(), 0, 1); }},
            {"position mode without value", [] { return B::updatePositionModeInfo(qx::Value()); }},
            {"cloud keys none", [] { return B::fetchCloudConfigWith({}); }},
            {"cloud update of nothing", [] { return B::updateCloudConfigWith({}, {}); }},
            {"restore of nothing", [] { return B::restoreCloudConfigWith({}); }},
            {"country codes without field", [] { return C::fetchPexoraCountryCodeWithParam(QString()); }},
            {"country codes (brand) without field",
             [] { return C::fetchQuarnTradeCountryCodeWithParam(QString()); }},
            {"account info without ids",
             [] { return C::fetchAccountInfoWithAccountType(QStringLiteral("bs"), QString(), qx::Value()); }},
            {"preconditions without product",
             [] { return C::fetchTradePreconditionsWithCustomerId(5, QString(), QString()); }},
            {"docs without link code", [] { return C::fetchSignedAccountDocWithCustomerId(5, QString()); }},
            {"signing nothing", [] { return C::signAccountAgreementWithCustomerId(5, {}); }},
            {"authority of blank attribute",
             [] {
                 return C::applyAccountAttrWithCustomerId(5, QString(), QStringLiteral("  "),
                                                          QStringLiteral("ADD"));
             }},
            {"applications without customer",
             [] {
                 return C::fetchHasAuthorityApplicationWithCustomerId(QString(), QString(),
                                                                      QStringLiteral("OPTION"));
             }},
            {"IPO status without symbol", [] { return C::fetchSymbolIpoStatus(QString()); }},
            {"strategy without name",
             [] {
                 return S::addStockStrategyWithName(QStringLiteral(" "), {{"k", 1}});
             }},
            {"strategy empty", [] { return S::addStockStrategyWithName(QStringLiteral("n"), {}); }},
            {"strategy delete without id", [] { return S::deleteStockStrategyWithStrategyId(QString()); }},
            {"strategy update without id",
             [] {
                 return S::updateStockStrategyWithStrategyId(QString(), QStringLiteral("n"), {{"k", 1}});
             }},
        };
    for (const auto &[name, make] : cases)
        EXPECT_EQ(buildRequest(make()).failure, -999) << name;
}

TEST_F(MobileEnginesTest, CustomerRequests) {
    check({
        {"account info of the current account",
         [] { return C::fetchUserAccountInfo(); },
         "GET",
         "/api/v1/individual/account/info",
         {{"account_type", "bs01"}, {"account_id", "U9"}, {"customer_id", "55"}},
         {}},
        {"opening progress",
         [] { return C::fetchUserAccountProcessInfo(); },
         "GET",
         "/api/v1/individual/account/process",
         {{"customer_id", "55"}},
         {}},
        {"margin",
         [] { return C::fetchUserAccountIsUpgradeToMarginWithAccountId(QStringLiteral("U3")); },
         "GET",
         "/api/v1/account/margin",
         {{"customer_id", "55"}, {"account_id", "U3"}},
         {}},
        {"country codes",
         [] { return C::fetchPexoraCountryCodeWithParam(QStringLiteral("country_code")); },
         "GET",
         "/api/v1/account/field/country_code",
         {},
         {}},
        {"country codes (brand), field encoded",
         [] { return C::fetchQuarnTradeCountryCodeWithParam(QStringLiteral("../x")); },
         "GET",
         "/api/v1/account/field/..%2Fx",
         {},
         {}},
        {"account info by customer only",
         [] { return C::fetchAccountInfoWithAccountType(QString(), QString(), QStringLiteral("77")); },
         "GET",
         "/api/v1/individual/account/info",
         {{"customer_id", "77"}},
         {"account_id", "account_type"}},
        {"preconditions",
         [] {
             return C::fetchTradePreconditionsWithCustomerId(5, QStringLiteral("OPTION"),
                                                             QStringLiteral("BUY"));
         },
         "GET",
         "/api/v1/customer/trade/preconditions",
         {{"customer_id", "5"}, {"product", "OPTION"}, {"action", "BUY"}},
         {}},
        {"docs",
         [] { return C::fetchSignedAccountDocWithCustomerId(5, QStringLiteral("L1")); },
         "GET",
         "/report/api/v1/user/account/docs",
         {{"customer_id", "5"}, {"link_code", "L1"}},
         {}},
        {"verification",
         [] { return C::fetchVerificationStatus(); },
         "GET",
         "/api/v1/verification/status",
         {},
         {}},
        {"applications",
         [] {
             return C::fetchHasAuthorityApplicationWithCustomerId(5, QStringLiteral("U9"),
                                                                  QStringLiteral("OPTION"));
         },
         "GET",
         "/api/v1/account/authority/applications",
         {{"customer_id", "5"}, {"account_attr", "OPTION"}, {"account_id", "U9"}},
         {}},
        {"IPO status",
         [] { return C::fetchSymbolIpoStatus(QStringLiteral("09988")); },
         "GET",
         "/ipo/api/v1/ipo/ipo",
         {{"symbol", "09988"}},
         {}},
        {"strategies",
         [] { return S::fetchStockStrategyList(); },
         "GET",
         "/api/v1/stock/strategy",
         {{"page", "1"}, {"per_page", "200"}},
         {}},
        {"strategy delete",
         [] { return S::deleteStockStrategyWithStrategyId(QStringLiteral("3")); },
         "DELETE",
         "/api/v1/stock/strategy",
         {{"id", "3"}},
         {}},
        {"agreements", [] { return S::fetchExtendProtocol(); }, "GET", "/api/v1/forapp/agreements", {}, {}},
        {"regional configuration",
         [] { return QXConfigureServiceEngine::getConfigI18nInfo(); },
         "GET",
         "/config/i18n",
         {},
         {}},
        {"log check",
         [] { return QXConfigureServiceEngine::fetchLogCheckInfo(); },
         "GET",
         "/app/log/check",
         {{"uuid", "u-42"}},
         {}},
        {"log handled",
         [] { return QXConfigureServiceEngine::updateLogHandleResult(); },
         "GET",
         "/app/log/handle",
         {{"uuid", "u-42"}},
         {}},
    });

    const EngineRequest sign =
        buildRequest(C::signAccountAgreementWithCustomerId(5, {QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(sign.method, "POST");
    EXPECT_EQ(sign.body.value(QStringLiteral("link_codes")).toStringList(), QStringList({"A", "B"}));
    EXPECT_FALSE(sign.body.value(QStringLiteral("lang")).toString().isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"))
                    .match(sign.body.value(QStringLiteral("signed_at")).toString())
                    .hasMatch());

    auto apply = C::applyAccountAttrWithCustomerId(5, QStringLiteral("U9"), QStringLiteral("OPTION"),
                                                   QStringLiteral("ADD"));
    EXPECT_TRUE(apply->isMetricsEnabled());
    EXPECT_EQ(buildRequest(apply).body.value(QStringLiteral("account_attr")).toString(), QStringLiteral("OPTION"));

    const EngineRequest update =
        buildRequest(S::updateStockStrategyWithStrategyId(QStringLiteral("3"), QStringLiteral("n"), {{"k", 1}}));
    EXPECT_EQ(update.method, "PUT");
    EXPECT_EQ(update.body.value(QStringLiteral("strategy")).toMap().value(QStringLiteral("k")).toLongLong(),
              1);

    // A user without uuid sends an empty "uuid".
    QXHTTPProviders::setApplication(nullptr);
    const EngineRequest log = buildRequest(QXConfigureServiceEngine::fetchLogCheckInfo());
    EXPECT_TRUE(log.query.hasQueryItem(QStringLiteral("uuid")));
    EXPECT_EQ(log.query.queryItemValue(QStringLiteral("uuid")), QString());
}

TEST(MobileAnswersTest, PositionModeAndAuthorityApplications) {
    const auto parse = [](const char *text) { return qx::parseJson(QByteArray(text)).value_or(qx::Value()); };
    EXPECT_EQ(B::positionModeOfAnswer(parse(R"({"personalizeRuleList": [{"data": "2"}, {"data": "3"}]})"))
                  .toString(),
              QStringLiteral("2"));
    for (const char *nothing : {R"({"personalizeRuleList": []})", R"({"personalizeRuleList": {}})", R"([1])",
                                R"({"personalizeRuleList": [{}]})"})
        EXPECT_TRUE(B::positionModeOfAnswer(parse(nothing)).isNull()) << nothing;

    EXPECT_TRUE(C::hasSucceededApplication(
        parse(R"({"applications": [{"status": "PENDING"}, {"status": "SUCCESS"}]})")));
    for (const char *no : {R"({"applications": [{"status": "PENDING"}]})", R"([{"status": "SUCCESS"}])",
                           R"({"applications": {"status": "SUCCESS"}})", R"("SUCCESS")"})
        EXPECT_FALSE(C::hasSucceededApplication(parse(no))) << no;

    const qx::ValueMap found = C::preconditionsOfAnswer(parse(R"({"passed": true})")).toMap();
    EXPECT_TRUE(found.value(QStringLiteral("is_succ")).toBool());
    EXPECT_TRUE(found.value(QStringLiteral("data")).toMap().value(QStringLiteral("passed")).toBool());
    const qx::ValueMap none = C::preconditionsOfAnswer(parse(R"([])")).toMap();
    EXPECT_FALSE(none.value(QStringLiteral("is_succ")).toBool());
    EXPECT_FALSE(none.contains(QStringLiteral("data")));
}

TEST(MobileAnswersTest, CountryGroupsGetNamesAndToneLessPinyinInChineseOnly) {
    const qx::Value answer =
        qx::parseJson(
            QByteArray(R"([{"title": "C", "items": [{"country": "中国", "code": "+86"}, {"code": "+0"}]}])"))
            .value_or(qx::Value());
    const qx::ValueMap china = C::countryGroupsOfAnswer(answer, QStringLiteral("zh_CN"))
                                   .toList()
                                   .value(0)
                                   .toMap()
                                   .value(QStringLiteral("items"))
                                   .toList()
                                   .value(0)
                                   .toMap();
    EXPECT_EQ(china.value(QStringLiteral("name")).toString(), QStringLiteral("中国"));
    EXPECT_EQ(china.value(QStringLiteral("country_name")).toString(), QStringLiteral("中国"));
    QString pinyin = china.value(QStringLiteral("pinyin")).toString();
    EXPECT_EQ(pinyin.remove(QLatin1Char(' ')).toLower(), QStringLiteral("zhongguo"));

    const qx::ValueList english = C::countryGroupsOfAnswer(answer, QStringLiteral("en_US")).toList();
    const qx::ValueList items = english.value(0).toMap().value(QStringLiteral("items")).toList();
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items[0].toMap().contains(QStringLiteral("pinyin")));
    // An item without a country gets no name.
    EXPECT_FALSE(items[1].toMap().contains(QStringLiteral("name")));
    EXPECT_TRUE(C::countryGroupsOfAnswer(qx::ValueMap{}, QStringLiteral("zh_CN")).toList().isEmpty());
}

TEST(MobileEngineKindsTest, ServicesHeadersAndInspectors) {
    EXPECT_EQ(B::make()->businessName(), QStringLiteral("bff-mobile"));
    EXPECT_EQ(B::make()->inspectorProxy(), &QXBffMobileInspectorProxy::shared());
    EXPECT_EQ(C::make()->businessName(), QStringLiteral("customer"));
    EXPECT_EQ(C::make()->inspectorProxy(), &QXDefaultInspectorProxy::shared());
    EXPECT_EQ(QXConfigureServiceEngine::make()->businessName(), QStringLiteral("config_analytics"));
    EXPECT_EQ(QXConfigureServiceEngine::make()->inspectorProxy(),
              &QXConfigureServiceInspectorProxy::shared());
    EXPECT_EQ(S::make()->businessName(), QStringLiteral("customerSupport"));
    for (const std::shared_ptr<QXBaseRequestEngine> &engine :
         std::vector<std::shared_ptr<QXBaseRequestEngine>>{B::make(), C::make(),
                                                           QXConfigureServiceEngine::make(), S::make()}) {
        EXPECT_FALSE(engine->shouldDependenOnAccessToken()) << engine->className().toStdString();
        EXPECT_FALSE(engine->isNeedSignaure()) << engine->className().toStdString();
    }
}

} // namespace mobile_engines_test
