// Each account kind trades through its own engine against the sandbox: a broker-linked account
// through the broker-linked trade engine, a paper account through the paper-trading engine, an
// omnibus account through the baas engine; the account works switch the account and read the
// account status through the account gateway engine; the institution's account and group lists
// arrive whole over their pages.
#include "core/trading/QXOrderModel.h"
#include "core/trading/QXTradingHooks.h"
#include "data/accounts/QXAccountServices.h"
#include "http_test_support.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXAccountEngine.h"
#include "net/services/QXAccountManagementEngine.h"
#include "net/services/QXBaasTradeEngine.h"
#include "net/services/QXInstitutionGuardianEngine.h"
#include "net/services/QXServiceProviders.h"
#include "net/services/QXStockTradeEngine.h"
#include "net/services/QXTesseractEngine.h"
#include "net/services/QXTradeServiceHooks.h"
#include "net/services/QXVirtualTradeEngine.h"
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <httplib.h>

namespace {

using qx::test::SignedInApplication;

class AccountKindsTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        installTradeServiceHooks();
        m_accountHook =
            QXServiceProviders::currentAccountID().override([] { return QStringLiteral("1000001"); });
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        ASSERT_TRUE(client.Post("/_sandbox/trade/reset", "", "application/json"));
        ASSERT_TRUE(client.Post("/_sandbox/accounts/reset", "", "application/json"));
    }
    void TearDown() override {
        m_accountHook.release();
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    // A resting crypto limit order (crypto trades around the clock, so the test does not depend
    // on market hours): {"symbol", "action", "order_type", "total_quantity", "limit_price"}.
    static qx::ValueMap restingOrder(const char *accountId = nullptr) {
        qx::ValueMap order{{QStringLiteral("symbol"), QStringLiteral("ETH")},
                           {QStringLiteral("action"), QStringLiteral("BUY")},
                           {QStringLiteral("order_type"), QStringLiteral("LMT")},
                           {QStringLiteral("total_quantity"), 2},
                           {QStringLiteral("limit_price"), 100}};
        if (accountId) order.insert(QStringLiteral("account_id"), QString::fromLatin1(accountId));
        return order;
    }

    static QStringList idsOf(const qx::Value &orders) {
        QStringList ids;
        for (const qx::Value &order : orders.toList())
            ids.append(order.toMap().value(QStringLiteral("id")).toString());
        return ids;
    }

    static qint64 errorCode(const std::optional<qx::Error> &error) {
        return error ? QXErrorConstructor::HTTPFailedMessage(*error)->error_code() : 0;
    }

    // The trading models' order detail of an account kind, through the installed hook.
    static std::shared_ptr<QXOrderModel> orderDetail(const QString &orderId, const QString &accountType,
                                                     const QString &accountId) {
        bool done = false;
        std::shared_ptr<QXOrderModel> order;
        QXOrderModel::fillOrderWithOrderID(
            orderId, accountType, accountId,
            [&](const std::shared_ptr<QXOrderModel> &o, const std::optional<qx::Error> &) {
                order = o;
                done = true;
            });
        EXPECT_TRUE(qx::test::waitUntil([&] { return done; }, std::chrono::seconds(15)));
        return order;
    }

    QXHookOverride m_accountHook; // ended in TearDown
};

} // namespace

TEST_F(AccountKindsTest, BrokerLinkedAccountPlacesListsAndCancels) {
    auto placed = run(QXStockTradeEngine::placeOrderWithParams(restingOrder()));
    ASSERT_FALSE(placed->error) << placed->error->message.toStdString();
    const QString id = placed->result.toMap().value(QStringLiteral("orderId")).toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(placed->result.toMap()
                  .value(QStringLiteral("item"))
                  .toMap()
                  .value(QStringLiteral("accountId"))
                  .toString(),
              QStringLiteral("2000001"));

    auto open = run(QXStockTradeEngine::fetchAllOpenOrders());
    ASSERT_FALSE(open->error);
    EXPECT_EQ(idsOf(open->result), QStringList{id});
    auto bySymbol = run(QXStockTradeEngine::fetchOpenOrdersWithSecType(QString(), QStringLiteral("MSFT")));
    ASSERT_FALSE(bySymbol->error);
    EXPECT_TRUE(idsOf(bySymbol->result).isEmpty());
    // The trading models read the order and the next placement id from the broker-linked service.
    const auto detail = orderDetail(id, QStringLiteral("ib_margin"), QString());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderId(), id);
    EXPECT_EQ(detail->symbol(), QStringLiteral("ETH"));
    std::optional<QString> nextId;
    bool answered = false;
    QXTradingHooks::fetchPlaceOrderID()(
        QStringLiteral("ETH"), [&](const std::optional<QString> &orderId, const std::optional<qx::Error> &) {
            nextId = orderId;
            answered = true;
        });
    ASSERT_TRUE(qx::test::waitUntil([&] { return answered; }, std::chrono::seconds(15)));
    ASSERT_TRUE(nextId);
    EXPECT_GT(nextId->toLongLong(), id.toLongLong());

    auto cancelled = run(QXStockTradeEngine::tradeCancelOrderWithId(id));
    ASSERT_FALSE(cancelled->error) << cancelled->error->message.toStdString();
    auto stillOpen = run(QXStockTradeEngine::fetchAllOpenOrders());
    EXPECT_TRUE(idsOf(stillOpen->result).isEmpty());
    auto inactive =
        run(QXStockTradeEngine::fetchInactiveOrdersWithSectype(QStringLiteral("ALL"), {}, {}, -1));
    EXPECT_EQ(idsOf(inactive->result), QStringList{id});

    // The account's own position and assets; the omnibus account's orders are not its own.
    auto positions = run(QXStockTradeEngine::fetchProtfolioPositionWithSymbol(QStringLiteral("MSFT")));
    ASSERT_FALSE(positions->error);
    ASSERT_EQ(positions->result.toList().size(), 1);
    auto assets = run(QXStockTradeEngine::fetchProtfolioAsset());
    ASSERT_FALSE(assets->error);
    EXPECT_EQ(assets->result.toMap().value(QStringLiteral("ret")).toInt(), 0);

    // The service's refusals arrive as its own codes.
    auto again = run(QXStockTradeEngine::tradeCancelOrderWithId(id));
    EXPECT_EQ(errorCode(again->error), 4007);
    auto omnibus = run(QXOminibusTradeEngine::placeOrderWithParams(restingOrder("1000001")));
    ASSERT_FALSE(omnibus->error);
    auto notMine = run(QXStockTradeEngine::tradeCancelOrderWithId(
        omnibus->result.toMap().value(QStringLiteral("id")).toString()));
    EXPECT_EQ(errorCode(notMine->error), 4006);
    // Without the service's API version header the request is refused.
    auto unversioned = QXStockTradeEngine::fetchAllOpenOrders();
    unversioned->setHeader(QXRequestHeader::tradeHeader());
    EXPECT_EQ(errorCode(run(unversioned)->error), 4001);
}

TEST_F(AccountKindsTest, PaperAccountPlacesListsAndCancels) {
    const QXOminibusTradeEngine::Maker paper = &QXVirtualTradeEngine::make;
    // Without a virtual account code the paper service does not know the account.
    auto refused =
        run(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("4000001"), 1, {}, {}, paper));
    EXPECT_EQ(errorCode(refused->error), 4005);

    const QXHookOverride code = QXVirtualTradeEngine::currentTradeVirtualAccountCode().override(
        [] { return QStringLiteral("4000001"); });
    auto placed = run(QXOminibusTradeEngine::placeOrderWithParams(restingOrder("4000001"), paper));
    ASSERT_FALSE(placed->error) << placed->error->message.toStdString();
    const QString id = placed->result.toMap().value(QStringLiteral("id")).toString();
    EXPECT_EQ(placed->result.toMap().value(QStringLiteral("accountId")).toString(),
              QStringLiteral("4000001"));

    auto open =
        run(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("4000001"), 1, {}, {}, paper));
    ASSERT_FALSE(open->error);
    EXPECT_EQ(idsOf(open->result), QStringList{id});
    const auto detail = orderDetail(id, QStringLiteral("virtual"), QStringLiteral("4000001"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderId(), id);
    // The omnibus service never lists the paper account's order under another account.
    auto omnibus = run(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("1000001"), 1));
    EXPECT_FALSE(idsOf(omnibus->result).contains(id));

    auto cancelled = run(QXOminibusTradeEngine::tradeCancelOrderWithId(id, QStringLiteral("4000001"), paper));
    ASSERT_FALSE(cancelled->error) << cancelled->error->message.toStdString();
    EXPECT_EQ(cancelled->result.toMap().value(QStringLiteral("status")).toString(),
              QStringLiteral("Canceled"));
    auto inactive =
        run(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("4000001"), 2, {}, {}, paper));
    EXPECT_EQ(idsOf(inactive->result), QStringList{id});

    auto assets = run(QXOminibusTradeEngine::fetchProtfolioAssetsWithAccountId(QStringLiteral("4000001"),
                                                                               QStringLiteral("USD"), paper));
    ASSERT_FALSE(assets->error);
    EXPECT_EQ(assets->result.toMap().value(QStringLiteral("accountId")).toString(),
              QStringLiteral("4000001"));
    auto positions = run(QXOminibusTradeEngine::fetchProtfolioPositionWithSegType(
        QString(), QStringLiteral("4000001"), paper));
    ASSERT_FALSE(positions->error);
    EXPECT_TRUE(positions->result.toList().isEmpty());
}

TEST_F(AccountKindsTest, BaasAccountPlacesListsAndCancels) {
    const QXOminibusTradeEngine::Maker baas = &QXBaasTradeEngine::make;
    auto placed = run(QXOminibusTradeEngine::placeOrderWithParams(restingOrder("1000002"), baas));
    ASSERT_FALSE(placed->error) << placed->error->message.toStdString();
    const QString id = placed->result.toMap().value(QStringLiteral("id")).toString();
    auto open =
        run(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("1000002"), 1, {}, {}, baas));
    EXPECT_EQ(idsOf(open->result), QStringList{id});
    auto cancelled = run(QXOminibusTradeEngine::tradeCancelOrderWithId(id, QStringLiteral("1000002"), baas));
    ASSERT_FALSE(cancelled->error);
    auto after =
        run(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(QStringLiteral("1000002"), 1, {}, {}, baas));
    EXPECT_TRUE(idsOf(after->result).isEmpty());
}

// The account works' switch and status go through the account gateway engine.
TEST_F(AccountKindsTest, AccountSwitchAndStatusThroughTheGatewayEngine) {
    const auto services = std::make_shared<QXAccountEngineServices>();
    const auto call = [](const std::function<void(QXAccountServices::Completion)> &send) {
        auto outcome = std::make_shared<qx::test::EngineOutcome>();
        send([outcome](const qx::Value &answer, const std::optional<qx::Error> &error) {
            ++outcome->calls;
            outcome->result = answer;
            outcome->error = error;
        });
        EXPECT_TRUE(qx::test::waitUntil([&] { return outcome->calls > 0; }, std::chrono::seconds(15)));
        return outcome;
    };
    auto status = call([&](auto done) { services->fetchUserAccountStatusInfo(done); });
    ASSERT_FALSE(status->error);
    EXPECT_EQ(status->result.toMap()
                  .value(QStringLiteral("currentAccount"))
                  .toMap()
                  .value(QStringLiteral("accountId"))
                  .toString(),
              QStringLiteral("1000001"));
    auto switched = call([&](auto done) {
        services->switchTradeAccount(QStringLiteral("bs_margin"), QStringLiteral("1000002"), 100, done);
    });
    ASSERT_FALSE(switched->error);
    status = call([&](auto done) { services->fetchUserAccountStatusInfo(done); });
    EXPECT_EQ(status->result.toMap()
                  .value(QStringLiteral("currentAccount"))
                  .toMap()
                  .value(QStringLiteral("accountId"))
                  .toString(),
              QStringLiteral("1000002"));
    auto refused = call([&](auto done) {
        services->switchTradeAccount(QStringLiteral("bs_cash"), QStringLiteral("U9"), 100, done);
    });
    EXPECT_EQ(errorCode(refused->error), 2001);
    auto untyped = call(
        [&](auto done) { services->switchTradeAccount(QString(), QStringLiteral("1000002"), 100, done); });
    EXPECT_EQ(errorCode(untyped->error), -999);

    auto permission = run(QXTesseractEngine::fetchTradePermissionWithAccountType(
        QStringLiteral("Virtual"), QStringLiteral("4000001"), QString()));
    ASSERT_FALSE(permission->error);
    EXPECT_EQ(permission->result.toMap().value(QStringLiteral("accountId")).toString(),
              QStringLiteral("4000001"));
}

TEST_F(AccountKindsTest, InstitutionListsArriveWholeOverTheirPages) {
    const auto collect = [](const qx::Signal<qx::Value> &signal) {
        std::optional<qx::Value> value;
        std::optional<qx::Error> failure;
        const qx::Disposable subscription = signal.subscribe([&](const qx::Value &v) { value = v; },
                                                             [&](const qx::Error &e) { failure = e; });
        EXPECT_TRUE(qx::test::waitUntil([&] { return value || failure; }, std::chrono::seconds(15)));
        EXPECT_FALSE(failure);
        return value.value_or(qx::Value());
    };
    const qx::ValueList accounts = collect(QXAccountEngine::fetchAllInstitutionAccounts()).toList();
    ASSERT_EQ(accounts.size(), 2050);
    EXPECT_EQ(accounts.last().toMap().value(QStringLiteral("accountId")).toString(),
              QStringLiteral("I0002050"));
    EXPECT_EQ(collect(QXAccountManagementEngine::fetchGroupsSignal()).toList().size(), 150);

    auto members = run(QXAccountEngine::fetchGroupMembersWithGroupId(qint64(2)));
    ASSERT_FALSE(members->error);
    EXPECT_EQ(members->result.toMap().value(QStringLiteral("groupMemberPreviewResps")).toList().size(), 3);
    auto errors =
        run(QXAccountEngine::fetchInstitutionErrorAccountsWithAccountNature(QStringLiteral("TRADING")));
    ASSERT_FALSE(errors->error);
    ASSERT_EQ(errors->result.toList().size(), 1);
    EXPECT_EQ(errors->result.toList()[0].toMap().value(QStringLiteral("accountId")).toString(),
              QStringLiteral("I0000007"));
    auto clearing = run(QXAccountEngine::fetchSettlementModeTypeSupport(QStringLiteral("1000001"), 2));
    ASSERT_FALSE(clearing->error);
    EXPECT_EQ(clearing->result.toMap().value(QStringLiteral("clearingAccountType")).toString(),
              QStringLiteral("SECURITY_ACCOUNT_CDP"));
    auto guardian = run(QXInstitutionGuardianEngine::fetchInstitutionGuardianInfo());
    ASSERT_FALSE(guardian->error);
    EXPECT_EQ(guardian->result.toMap().value(QStringLiteral("userId")).toString(), QStringLiteral("10001"));
}
