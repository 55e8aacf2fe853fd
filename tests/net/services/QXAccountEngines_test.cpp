// The paper, baas, account, account-management and account gateway engines: requests they would
// send (built by the session manager, never sent), the paper account's query item, the paging
// signals against a fake transport, and the parameter-failure engine for unusable arguments.
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPSessionsManager.h"
#include "net/http/QXRequestHeader.h"
#include "net/http/fake_transport.h"
#include "net/services/QXAccountEngine.h"
#include "net/services/QXAccountManagementEngine.h"
#include "net/services/QXBaasTradeEngine.h"
#include "net/services/QXServiceProviders.h"
#include "net/services/QXTesseractEngine.h"
#include "net/services/QXVirtualTradeEngine.h"
#include "net/services/engine_request_support.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

using qx::test::buildRequest;
using qx::test::EngineRequest;

const qx::ValueMap kAcctOrder{{QStringLiteral("symbol"), QStringLiteral("AAPL")},
                              {QStringLiteral("total_quantity"), 10}};

} // namespace

TEST(AccountEnginesTest, ServiceDescriptions) {
    struct Case {
        std::shared_ptr<QXBaseRequestEngine> engine;
        const char *business;
        bool dependsOnToken;
    };
    const std::vector<Case> cases = {
        {QXVirtualTradeEngine::make(), "virtual-trade", true},
        {QXBaasTradeEngine::make(), "baas-trade", true},
        {QXAccountEngine::make(), "account", false},
        {QXAccountManagementEngine::make(), "account-management", false},
        {QXTesseractEngine::make(), "tesseract", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.engine->businessName(), QString::fromLatin1(c.business));
        EXPECT_EQ(c.engine->shouldDependenOnAccessToken(), c.dependsOnToken) << c.business;
    }
    EXPECT_EQ(QXVirtualTradeEngine::make()->defaultHeader(), QXRequestHeader::tradeHeader());
    EXPECT_EQ(QXBaasTradeEngine::make()->defaultHeader(), QXRequestHeader::authorizationHeader());
    EXPECT_EQ(QXTesseractEngine::make()->defaultHeader(), QXRequestHeader::authorizationHeader());
}

// Every paper-trading request carries the virtual account code current when it is built for
// sending, whichever omnibus builder made it, and never a per-account "license".
TEST(AccountEnginesTest, PaperRequestsCarryTheVirtualAccount) {
    const QXHookOverride current =
        QXServiceProviders::currentAccountID().override([] { return QStringLiteral("U1"); });
    const QXHookOverride omnibus = QXServiceProviders::omnibusAccounts().override([] {
        return QList<QXServiceOmnibusAccount>{{QStringLiteral("U1"), QStringLiteral("SG")},
                                              {QStringLiteral("U2"), QStringLiteral("HK")}};
    });
    auto list = QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("V1"), 1, {}, {},
                                                                    &QXVirtualTradeEngine::make);
    auto detail = QXOminibusTradeEngine::fetchOrderDetailWithOrderId(
        QStringLiteral("5"), QStringLiteral("U2"), &QXVirtualTradeEngine::make);
    ASSERT_FALSE(list->paramsError());
    EXPECT_EQ(list->className(), QStringLiteral("QXVirtualTradeEngine"));
    {
        const EngineRequest built = buildRequest(list);
        EXPECT_FALSE(built.hasQuery("__v_account__")); // no virtual account yet
        EXPECT_EQ(built.queryValue("order_status_type"), QStringLiteral("ACTIVE"));
    }
    const QXHookOverride code = QXVirtualTradeEngine::currentTradeVirtualAccountCode().override(
        [] { return QStringLiteral("V-77"); });
    const EngineRequest built = buildRequest(list);
    EXPECT_EQ(built.queryValue("__v_account__"), QStringLiteral("V-77"));
    EXPECT_EQ(built.queryValue("account_id"), QStringLiteral("V1"));
    // The stored query is untouched: the code is added on every read.
    EXPECT_FALSE(list->QXBaseRequestEngine::query()->contains(QStringLiteral("__v_account__")));

    EXPECT_TRUE(detail->accountID().isEmpty());
    const EngineRequest detailBuilt = buildRequest(detail);
    EXPECT_FALSE(detailBuilt.hasQuery("license"));
    EXPECT_EQ(detailBuilt.queryValue("__v_account__"), QStringLiteral("V-77"));

    // The omnibus engine itself still routes the other account to its host.
    EXPECT_EQ(QXOminibusTradeEngine::fetchOrderDetailWithOrderId(QStringLiteral("5"), QStringLiteral("U2"))
                  ->accountID(),
              QStringLiteral("U2"));
}

TEST(AccountEnginesTest, BaasSendsTheOmnibusOrderForm) {
    const auto engine = QXOminibusTradeEngine::placeOrderWithParams(kAcctOrder, &QXBaasTradeEngine::make);
    EXPECT_EQ(engine->className(), QStringLiteral("QXBaasTradeEngine"));
    const EngineRequest built = buildRequest(engine);
    EXPECT_EQ(built.request.HTTPMethod(), "POST");
    EXPECT_EQ(built.path, QStringLiteral("/base/orders"));
    EXPECT_EQ(built.queryValue("symbol"), QStringLiteral("AAPL"));
    EXPECT_TRUE(built.request.HTTPBody().isEmpty());
    EXPECT_FALSE(built.hasQuery("__v_account__"));
}

TEST(AccountEnginesTest, RequestsTable) {
    struct Case {
        const char *name;
        std::shared_ptr<QXBaseRequestEngine> engine;
        const char *method;
        const char *path;
        qx::test::QueryEntries query;
    };
    const QXHookOverride current =
        QXServiceProviders::currentAccountID().override([] { return QStringLiteral("U1"); });
    const QXHookOverride actual = QXTesseractEngine::actualModelFromAccountType().override(
        [](const QString &type, const QString &, qint64 customer) -> std::optional<QXTesseractAccountTypes> {
            if (customer != 100) return std::nullopt;
            return QXTesseractAccountTypes{type == QLatin1String("bs_cash") ? QStringLiteral("bs_origin")
                                                                            : QString(),
                                           QStringLiteral("bs_margin")};
        });
    const std::vector<Case> cases = {
        {"scopes",
         QXAccountEngine::fetchAccountsScopesWithUserId(QStringLiteral("u7"), QString(), 2, 1000),
         "GET",
         "/account/api/v1/accounts/scopes/user-permission",
         {{"user_id", "u7"}, {"permission", "trade:view"}, {"page", "2"}, {"per_page", "1000"}}},
        {"scopes without user",
         QXAccountEngine::fetchAccountsScopesWithUserId(QString(), QStringLiteral("trade:place"), 1, 5),
         "GET",
         "/account/api/v1/accounts/scopes/user-permission",
         {{"user_id", nullptr}, {"permission", "trade:place"}}},
        {"error accounts",
         QXAccountEngine::fetchInstitutionErrorAccountsWithAccountNature(QStringLiteral("TRADING")),
         "GET",
         "/account/api/v1/accounts/tr_account/infos",
         {{"accountNature", "TRADING"}}},
        {"group members",
         QXAccountEngine::fetchGroupMembersWithGroupId(qint64(12)),
         "GET",
         "/account/api/v1/account_group/members",
         {{"group_id", "12"}}},
        {"account info",
         QXAccountEngine::fetchAccountInfo(),
         "GET",
         "/account/api/v1/account/info",
         {{"account_id", "U1"}}},
        {"settlement CDP",
         QXAccountEngine::fetchSettlementModeTypeSupport(QStringLiteral("U1"), 2),
         "GET",
         "/account/api/v1/clearing-account",
         {{"account_id", "U1"},
          {"depository_name", "QUARN"},
          {"clearing_account_type", "SECURITY_ACCOUNT_CDP"}}},
        {"settlement other",
         QXAccountEngine::fetchSettlementModeTypeSupport(QStringLiteral("U1"), 1),
         "GET",
         "/account/api/v1/clearing-account",
         {{"depository_name", "QUARN"}, {"clearing_account_type", nullptr}}},
        {"groups page",
         QXAccountManagementEngine::fetchGroupWithPageNum(3, 100),
         "GET",
         "/account-management/api/v1/account-groups",
         {{"pageNum", "3"}, {"pageSize", "100"}}},
        {"paper permission",
         QXTesseractEngine::fetchTradePermissionWithAccountType(QStringLiteral("Virtual"),
                                                                QStringLiteral("V1"), QString()),
         "GET",
         "/api/v3/account/permission",
         {{"accountType", "Virtual"}, {"accountId", "V1"}, {"customerId", nullptr}}},
        {"permission by origin type",
         QXTesseractEngine::fetchTradePermissionWithAccountType(QStringLiteral("bs_cash"), QString(),
                                                                QStringLiteral("100")),
         "GET",
         "/api/v3/account/permission",
         {{"customerId", "100"}, {"accountType", "bs_origin"}, {"accountId", nullptr}}},
        {"permission by type",
         QXTesseractEngine::fetchTradePermissionWithAccountType(QStringLiteral("ib"), QString(),
                                                                QStringLiteral("100")),
         "GET",
         "/api/v3/account/permission",
         {{"accountType", "bs_margin"}}},
        {"permission without model",
         QXTesseractEngine::fetchTradePermissionWithAccountType(QStringLiteral("ib"), QString(),
                                                                QStringLiteral("7")),
         "GET",
         "/api/v3/account/permission",
         {{"customerId", "7"}, {"accountType", nullptr}}},
        {"status", QXTesseractEngine::fetchUserAccountStatusInfo(), "GET", "/api/v4/account/status", {}},
        {"switch",
         QXTesseractEngine::switchTradeAccountWithType(QStringLiteral("bs_cash"), QStringLiteral("1000001"),
                                                       100),
         "POST",
         "/api/v2/account/switch",
         {{"account_type", "bs_cash"}, {"account_id", "1000001"}, {"customer_id", "100"}}},
        {"switch by type",
         QXTesseractEngine::switchTradeAccountWithType(QStringLiteral("virtual"), QString(), std::nullopt),
         "POST",
         "/api/v2/account/switch",
         {{"account_id", nullptr}, {"customer_id", nullptr}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EngineRequest built = buildRequest(c.engine);
        ASSERT_FALSE(built.paramsError);
        EXPECT_EQ(built.request.HTTPMethod(), QByteArray(c.method));
        EXPECT_EQ(built.path, QStringLiteral("/base") + QString::fromLatin1(c.path));
        qx::test::expectQuery(built, c.query);
    }
}

TEST(AccountEnginesTest, UnusableArgumentsSendNothing) {
    const std::vector<std::pair<const char *, std::shared_ptr<QXBaseRequestEngine>>> cases = {
        {"scopes limit", QXAccountEngine::fetchAccountsScopesWithUserId(QString(), QString(), 1, 0)},
        {"group id text", QXAccountEngine::fetchGroupMembersWithGroupId(QStringLiteral("12"))},
        {"group id null", QXAccountEngine::fetchGroupMembersWithGroupId(qx::Value())},
        {"account info", QXAccountEngine::fetchAccountInfoWithAccountId(QStringLiteral(" "))},
        {"settlement", QXAccountEngine::fetchSettlementModeTypeSupport(QString(), 2)},
        {"permission type", QXTesseractEngine::fetchTradePermissionWithAccountType(
                                QString(), QStringLiteral("1"), QStringLiteral("1"))},
        {"paper permission id", QXTesseractEngine::fetchTradePermissionWithAccountType(
                                    QStringLiteral("virtual"), QString(), QStringLiteral("1"))},
        {"permission customer", QXTesseractEngine::fetchTradePermissionWithAccountType(
                                    QStringLiteral("bs_cash"), QStringLiteral("1"), QString())},
        {"switch type",
         QXTesseractEngine::switchTradeAccountWithType(QStringLiteral(" "), QStringLiteral("1"), 1)},
    };
    for (const auto &[name, engine] : cases)
        EXPECT_EQ(buildRequest(engine).failure, -999) << name;
}

TEST(AccountEnginesTest, AnswerReaders) {
    const auto members = QXAccountEngine::fetchGroupMembersWithGroupId(qint64(3));
    const qx::ValueList rows{qx::ValueMap{{QStringLiteral("accountId"), QStringLiteral("I1")}}};
    const qx::ValueMap group =
        members->innserSucHandler()(nullptr, qx::ValueMap{{QStringLiteral("members"), rows}}).toMap();
    EXPECT_EQ(group.value(QStringLiteral("groupMemberPreviewResps")).toList(), rows);
    EXPECT_EQ(group.value(QStringLiteral("members")).toList(), rows);
    EXPECT_TRUE(qx::isNullValue(members->innserSucHandler()(nullptr, rows)));

    const auto errors = QXAccountEngine::fetchInstitutionErrorAccountsWithAccountNature(QString());
    EXPECT_EQ(errors->innserSucHandler()(nullptr, rows).toList(), rows);
    const qx::Value wrongShape = errors->innserSucHandler()(nullptr, qx::ValueMap{{QStringLiteral("a"), 1}});
    EXPECT_EQ(wrongShape.typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(wrongShape.toList().isEmpty());
}

// Paging against a fake transport: pages one after another, items in page order, one value.
class AccountPagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(qx::test::installHostTable(
            m_dir, R"({"serverTime": 1, "data": {"items": [{"appName": "quarntrade", "environment": "prod",
            "location": "common", "items": [
              {"businessName": "account", "dimension": "location", "domainConfigs": {"COMMON": ["https://account.example"]}},
              {"businessName": "account-management", "dimension": "location",
               "domainConfigs": {"COMMON": ["https://groups.example"]}}]}]}})",
            m_transport));
        QXHTTPSessionsManager::sharedManager().setTransportFactory(
            [transport = m_transport] { return transport; });
    }
    void TearDown() override {
        QXHTTPSessionsManager::sharedManager().setTransportFactory({});
        QXDomains::setShared(nullptr);
    }

    // Answers request `index` with one page of `pageCount` holding one item named by the page.
    void answerPage(std::size_t index, int pageCount) {
        m_transport->answer(
            index, 200,
            QStringLiteral(R"({"is_succ": true, "data": {"pageCount": %1, "items": [{"id": "p%2"}]}})")
                .arg(pageCount)
                .arg(index + 1)
                .toUtf8());
    }

    QTemporaryDir m_dir;
    std::shared_ptr<qx::test::FakeTransport> m_transport = std::make_shared<qx::test::FakeTransport>();
};

TEST_F(AccountPagingTest, InstitutionAccountsArePagedByPageNumber) {
    std::optional<qx::Value> all;
    const qx::Disposable subscription =
        QXAccountEngine::fetchAllInstitutionAccounts().subscribe([&](const qx::Value &v) { all = v; });
    for (std::size_t page = 0; page < 3; ++page) {
        ASSERT_TRUE(qx::test::waitUntil([&] { return m_transport->count() == page + 1; }));
        const QUrl url = m_transport->request(page).URL();
        EXPECT_EQ(url.host(), QStringLiteral("account.example"));
        EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("page")), QString::number(page + 1));
        EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("per_page")), QStringLiteral("1000"));
        EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("permission"), QUrl::FullyDecoded),
                  QStringLiteral("trade:view"));
        EXPECT_FALSE(all);
        answerPage(page, 3);
    }
    ASSERT_TRUE(qx::test::waitUntil([&] { return all.has_value(); }));
    const qx::ValueList items = all->toList();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2].toMap().value(QStringLiteral("id")).toString(), QStringLiteral("p3"));
    EXPECT_EQ(m_transport->count(), 3u);
}

TEST_F(AccountPagingTest, GroupsStopAtTheFirstFailingPage) {
    std::optional<qx::Value> all;
    std::optional<qx::Error> failure;
    const qx::Disposable subscription = QXAccountManagementEngine::fetchGroupsSignal().subscribe(
        [&](const qx::Value &v) { all = v; }, [&](const qx::Error &e) { failure = e; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_transport->count() == 1; }));
    EXPECT_EQ(QUrlQuery(m_transport->request(0).URL()).queryItemValue(QStringLiteral("pageNum")),
              QStringLiteral("1"));
    EXPECT_EQ(QUrlQuery(m_transport->request(0).URL()).queryItemValue(QStringLiteral("pageSize")),
              QStringLiteral("100"));
    answerPage(0, 3);
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_transport->count() == 2; }));
    EXPECT_EQ(QUrlQuery(m_transport->request(1).URL()).queryItemValue(QStringLiteral("pageNum")),
              QStringLiteral("2"));
    m_transport->answer(1, 200,
                        R"({"is_succ": false, "data": {"error_code": 5001, "error_message": "busy"}})");
    ASSERT_TRUE(qx::test::waitUntil([&] { return failure.has_value(); }));
    EXPECT_FALSE(all);
    EXPECT_EQ(m_transport->count(), 2u);
}

TEST_F(AccountPagingTest, OnePageAndBlankPermission) {
    std::optional<qx::Value> groups;
    const qx::Disposable subscription =
        QXAccountManagementEngine::fetchGroupsSignal().subscribe([&](const qx::Value &v) { groups = v; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_transport->count() == 1; }));
    answerPage(0, 1);
    ASSERT_TRUE(qx::test::waitUntil([&] { return groups.has_value(); }));
    EXPECT_EQ(groups->toList().size(), 1);

    bool completed = false;
    std::optional<qx::Value> nothing;
    const qx::Disposable blank =
        QXAccountEngine::fetchInstitutionAccountWithPermission(QStringLiteral("  "))
            .subscribe([&](const qx::Value &v) { nothing = v; }, {}, [&] { completed = true; });
    EXPECT_TRUE(completed);
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(qx::isNullValue(*nothing));
    EXPECT_EQ(m_transport->count(), 1u);
}
