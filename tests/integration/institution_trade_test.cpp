// An institution login against the sandbox's omnibus trading service, through the omnibus trade
// engine: all its accounts come page by page; one of them places, lists and cancels an order;
// an allocation order of its group is previewed, placed, listed, modified and cancelled as one;
// today's summaries, contra trading, option exercise, exports and analytics answer.
#include "http_test_support.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXOminibusTradeEngineAnalytics.h"
#include "net/services/QXServiceProviders.h"

#include <httplib.h>

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

namespace {

using namespace std::chrono_literals;
using Engine = QXOminibusTradeEngine;

qx::ValueMap mapOf(const qx::Value &value) {
    return value.toMap();
}

class InstitutionTradeTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<qx::test::SignedInApplication>());
        httplib::Client c = client();
        ASSERT_TRUE(c.Post("/_sandbox/trade/reset"));
        ASSERT_TRUE(c.Post("/_sandbox/institution/reset"));
    }
    void TearDown() override {
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", sandbox().info().httpPort);
        c.set_connection_timeout(5);
        c.set_read_timeout(5);
        return c;
    }

    // The answer of an engine that must succeed.
    qx::Value ok(const std::shared_ptr<QXBaseRequestEngine> &engine) {
        const auto outcome = run(engine);
        EXPECT_FALSE(outcome->error) << (outcome->error ? outcome->error->message.toStdString() : "");
        return outcome->result;
    }

    // A time the US market trades (a Wednesday, 10:00 in New York), for orders that must fill.
    static qint64 usMarketOpen() {
        return QDateTime(QDate(2026, 3, 4), QTime(15, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    }

    const QXHookOverride m_account =
        QXServiceProviders::currentAccountID().override([] { return QStringLiteral("3000000"); });
    const QXHookOverride m_institution = QXServiceProviders::institution().override([] {
        return std::optional<QXServiceInstitution>(
            QXServiceInstitution{QStringLiteral("8000002"), QStringLiteral("3000000")});
    });
};

TEST_F(InstitutionTradeTest, AnInstitutionAccountPlacesListsAndCancelsAnOrder) {
    // 120 accounts in pages of 50.
    std::optional<qx::Value> all;
    std::optional<qx::Error> failure;
    qx::Disposable subscription = Engine::fetchAllInstitutionAccounts().subscribe(
        [&](const qx::Value &v) { all = v; }, [&](const qx::Error &e) { failure = e; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return all.has_value() || failure.has_value(); }, 20s));
    ASSERT_FALSE(failure) << failure->message.toStdString();
    const qx::ValueList accounts = all->toList();
    ASSERT_EQ(accounts.size(), 120);
    QSet<QString> ids;
    for (const qx::Value &a : accounts)
        ids.insert(mapOf(a).value(QStringLiteral("accountId")).toString());
    EXPECT_EQ(ids.size(), 120);
    const QString member = mapOf(accounts.at(7)).value(QStringLiteral("accountId")).toString();

    // Another user's scopes are not the caller's to read.
    const auto foreign =
        run(Engine::fetchAccountsScopesWithUserId(QStringLiteral("10002"), QString(), 0, 50));
    EXPECT_TRUE(foreign->error);

    const qx::ValueMap placed =
        mapOf(ok(Engine::placeOrderWithParams({{QStringLiteral("account_id"), member},
                                               {QStringLiteral("symbol"), QStringLiteral("AAPL")},
                                               {QStringLiteral("action"), QStringLiteral("BUY")},
                                               {QStringLiteral("order_type"), QStringLiteral("LMT")},
                                               {QStringLiteral("limit_price"), QStringLiteral("1.25")},
                                               {QStringLiteral("total_quantity"), 10}})));
    const QString orderId = placed.value(QStringLiteral("id")).toString();
    ASSERT_FALSE(orderId.isEmpty());
    const auto listed = [&](qint64 status) {
        QStringList found;
        for (const qx::Value &o : ok(Engine::fetchUserOrdersWithAccountID(member, status)).toList())
            found.append(mapOf(o).value(QStringLiteral("id")).toString());
        return found;
    };
    EXPECT_EQ(listed(1), QStringList{orderId});
    ok(Engine::tradeCancelOrderWithId(orderId, member));
    EXPECT_TRUE(listed(1).isEmpty());
    EXPECT_EQ(listed(2), QStringList{orderId});
}

TEST_F(InstitutionTradeTest, AnAllocationOrderIsPlacedListedModifiedAndCancelledAsOne) {
    const qx::ValueMap order{{QStringLiteral("symbol"), QStringLiteral("AAPL")},
                             {QStringLiteral("action"), QStringLiteral("BUY")},
                             {QStringLiteral("order_type"), QStringLiteral("LMT")},
                             {QStringLiteral("limit_price"), QStringLiteral("1.25")},
                             {QStringLiteral("total_quantity"), 31}};
    // The preview splits the order over the institution's group (its account is the group).
    const qx::ValueList preview = ok(Engine::getOrderAllocDetailWithParams(order)).toList();
    ASSERT_EQ(preview.size(), 3);
    EXPECT_EQ(mapOf(preview.at(0)).value(QStringLiteral("quantity")).toLongLong(), 11);
    EXPECT_EQ(mapOf(preview.at(2)).value(QStringLiteral("quantity")).toLongLong(), 10);

    qx::ValueMap place = order;
    place.insert(QStringLiteral("group_id"), QStringLiteral("8000002"));
    const qx::ValueMap super = mapOf(ok(Engine::placeAllocationOrdersWithParams(place)));
    const QString superId = super.value(QStringLiteral("id")).toString();
    ASSERT_FALSE(superId.isEmpty());
    EXPECT_EQ(super.value(QStringLiteral("subOrders")).toList().size(), 3);

    const auto active = [&] {
        return ok(Engine::fetchAllocationOrdersWithGroupID(QStringLiteral("8000002"), QStringLiteral("3000000"),
                                                           1))
            .toList();
    };
    qx::ValueList working = active();
    ASSERT_EQ(working.size(), 1);
    EXPECT_EQ(mapOf(working.first()).value(QStringLiteral("totalQuantity")).toLongLong(), 31);

    // A new total is split again over the members.
    ok(Engine::modifyAllocationOrdersWithParams({{QStringLiteral("id"), superId},
                                                 {QStringLiteral("limit_price"), QStringLiteral("1.30")},
                                                 {QStringLiteral("total_quantity"), 30}}));
    const qx::ValueMap detail = mapOf(ok(Engine::fetchAllocationSubOrdersOfSuperOrder(superId)));
    EXPECT_EQ(detail.value(QStringLiteral("totalQuantity")).toLongLong(), 30);
    for (const qx::Value &sub : detail.value(QStringLiteral("subOrders")).toList()) {
        EXPECT_EQ(mapOf(sub).value(QStringLiteral("totalQuantity")).toLongLong(), 10);
        EXPECT_EQ(mapOf(sub).value(QStringLiteral("limitPrice")).toString(), QStringLiteral("1.3"));
    }
    EXPECT_EQ(
        ok(Engine::fetchAllocationSubOrdersOfSuperOrderIDs({superId, QStringLiteral("1")})).toList().size(),
        1);

    ok(Engine::cancelAllocationOrdersWithId(superId));
    EXPECT_TRUE(active().isEmpty());
    const qx::ValueList inactive =
        ok(Engine::fetchAllocationOrdersWithGroupID(QStringLiteral("8000002"), QStringLiteral("3000000"), 2))
            .toList();
    ASSERT_EQ(inactive.size(), 1);
    EXPECT_EQ(mapOf(inactive.first()).value(QStringLiteral("status")).toString(), QStringLiteral("Canceled"));

    // Allocations that do not add up are refused, and nothing is placed.
    qx::ValueMap uneven = place;
    uneven.insert(QStringLiteral("allocations"),
                  qx::ValueList{qx::ValueMap{{QStringLiteral("account_id"), QStringLiteral("3000001")},
                                             {QStringLiteral("quantity"), 5}}});
    EXPECT_TRUE(run(Engine::placeAllocationOrdersWithParams(uneven))->error);
    EXPECT_TRUE(active().isEmpty());
}

TEST_F(InstitutionTradeTest, SummariesContraExerciseAndAnalyticsAnswer) {
    // A filled buy of a cash member account.
    auto buy = Engine::placeOrderWithParams({{QStringLiteral("account_id"), QStringLiteral("3000001")},
                                             {QStringLiteral("symbol"), QStringLiteral("AAPL")},
                                             {QStringLiteral("action"), QStringLiteral("BUY")},
                                             {QStringLiteral("order_type"), QStringLiteral("MKT")},
                                             {QStringLiteral("total_quantity"), 10}});
    qx::ValueMap at = buy->query().value_or(qx::ValueMap());
    at.insert(QStringLiteral("_sandbox_now"), usMarketOpen());
    buy->setQuery(at);
    EXPECT_EQ(mapOf(ok(buy)).value(QStringLiteral("status")).toString(), QStringLiteral("Filled"));

    const qx::ValueList aapl{qx::ValueMap{{QStringLiteral("symbol"), QStringLiteral("AAPL")}}};
    const qx::ValueList summary =
        ok(Engine::fetchTradeSummariesWithParams(aapl, QStringLiteral("3000001"), false)).toList();
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(mapOf(summary.first()).value(QStringLiteral("buyQuantity")).toDouble(), 10.0);
    EXPECT_EQ(ok(Engine::fetchTradeSummariesWithParams(aapl, QStringLiteral("8000002"), true)).toList().size(), 1);
    const qx::ValueMap query = mapOf(ok(Engine::quertyTradeSummaryWithParams(
        {{QStringLiteral("symbol"), QStringLiteral("AAPL")}}, QStringLiteral("3000001"))));
    EXPECT_EQ(query.value(QStringLiteral("items")).toList().size(), 1);

    // Contra trading: the unpaid buy is outstanding.
    const qx::ValueMap cash{{QStringLiteral("account_id"), QStringLiteral("3000001")}};
    const qx::ValueList outstanding = ok(Engine::fetchOutstandContractWithParam(cash)).toList();
    ASSERT_EQ(outstanding.size(), 1);
    EXPECT_FALSE(ok(Engine::fetchSettledContractWithParam(cash)).isNull());
    EXPECT_TRUE(ok(Engine::fetchCdpOrdersListWithParam(cash)).toList().isEmpty());
    qx::ValueMap record = cash;
    record.insert(QStringLiteral("contract_id"),
                  mapOf(outstanding.first()).value(QStringLiteral("contractId")));
    EXPECT_EQ(mapOf(ok(Engine::fetchContractDetailWithParam(record)))
                  .value(QStringLiteral("records"))
                  .toList()
                  .size(),
              1);

    // Option exercise on the master account (the current account).
    const qx::ValueMap master{{QStringLiteral("account_id"), QStringLiteral("3000000")}};
    const qx::ValueList options = ok(Engine::fetchOptionExercisePositionListWithParams(master)).toList();
    ASSERT_EQ(options.size(), 1);
    const QString option = mapOf(options.first()).value(QStringLiteral("symbol")).toString();
    const qx::ValueMap exercise{{QStringLiteral("symbol"), option}, {QStringLiteral("quantity"), 2}};
    EXPECT_EQ(mapOf(ok(Engine::fetchStckChangesOptionExerciseOrderWithParams(exercise)))
                  .value(QStringLiteral("stockChange"))
                  .toDouble(),
              200.0);
    const qx::ValueMap added = mapOf(ok(Engine::addOptionExerciseOrderWithParams(exercise)));
    EXPECT_EQ(added.value(QStringLiteral("status")).toString(), QStringLiteral("PENDING"));
    EXPECT_TRUE(run(Engine::addOptionExerciseOrderWithParams(
                        {{QStringLiteral("symbol"), option}, {QStringLiteral("quantity"), 4}}))
                    ->error);
    EXPECT_EQ(ok(Engine::fetchOptionExerciseOrderListWithParams(master)).toList().size(), 1);
    ok(Engine::cancelOptionExerciseOrderWithParams(
        {{QStringLiteral("id"), added.value(QStringLiteral("id"))}}));
    EXPECT_EQ(mapOf(ok(Engine::fetchOptionExercisePositionListWithParams(master)).toList().first())
                  .value(QStringLiteral("exercisableQuantity"))
                  .toLongLong(),
              5);
    EXPECT_FALSE(
        ok(Engine::fetchOptionExerciseRatesWithParams({{QStringLiteral("currency"), QStringLiteral("USD")}}))
            .isNull());
    EXPECT_FALSE(ok(Engine::fetchOptionExerciseMaxLossWithParams(exercise)).isNull());

    // The summary export downloads a file, its query (with a value holding "&") read as sent.
    const std::optional<QXURLRequest> export_ = Engine::requestForExportTradeSummaryWithParams(
        {{QStringLiteral("note"), QStringLiteral("a&b")}}, QStringLiteral("3000001"));
    ASSERT_TRUE(export_);
    httplib::Headers headers;
    for (const auto &[name, value] : export_->allHTTPHeaderFields())
        headers.emplace(name.toStdString(), value.toStdString());
    ASSERT_FALSE(export_->valueForHTTPHeaderField("Authorization").isEmpty()); // the class's trade header
    auto file = client().Post(export_->wireTarget().toStdString(), headers, export_->HTTPBody().toStdString(),
                              "application/json");
    ASSERT_TRUE(file);
    EXPECT_NE(file->get_header_value("Content-Type").find("text/csv"), std::string::npos) << file->body;
    EXPECT_NE(file->body.find(",AAPL,BUY,"), std::string::npos) << file->body;

    // Analytics.
    using Analytics = QXOminibusTradeEngineAnalytics;
    const auto curve = Analytics::fetchAnalyticAssetV2(
        QXAssetsAnalyticPeriod::ONE_MONTH, {}, {}, QStringLiteral("USD"), QStringLiteral("TWR"), 3000000, 1);
    ASSERT_TRUE(curve);
    EXPECT_EQ(mapOf(ok(curve.engine)).value(QStringLiteral("items")).toList().size(), 30);
    EXPECT_EQ(ok(Analytics::fetchRorTypes().engine).toList().size(), 2);
    const qx::ValueMap range = mapOf(ok(Analytics::fetchAnalyticDateRange(3000000, 1, true).engine));
    EXPECT_LT(range.value(QStringLiteral("since")).toString(), range.value(QStringLiteral("to")).toString());
    EXPECT_FALSE(ok(Analytics::fetchTradeHistoryPeriodOptions(QStringLiteral("3000000")).engine).isNull());
    EXPECT_EQ(ok(Analytics::fetchTradeHistoryList(2, 3000001, 1).engine).toList().size(), 1);
}

} // namespace
