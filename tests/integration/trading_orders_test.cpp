// The order adaptor's request dictionaries place, modify and cancel orders at the sandbox's
// omnibus trading service, and its answers map back into order models.
#include "core/trading/QXOrderAdaptor.h"
#include "core/trading/QXOrderModel.h"
#include "core/trading/QXPortfolioPositionModel.h"
#include "core/trading/QXTradingHooks.h"
#include "platform/json.h"
#include "support/sandbox_fixture.h"

#include <httplib.h>

using qx::test::SandboxTest;

namespace {

class TradingOrdersTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        m_accountIdHook =
            QXTradingHooks::currentAccountId().override([] { return std::optional<QString>("1000001"); });
        auto reset = client().Post("/_sandbox/trade/reset");
        ASSERT_TRUE(reset);
    }
    void TearDown() override {
        m_accountIdHook.release();
        SandboxTest::TearDown();
    }

    QXHookOverride m_accountIdHook; // ended in TearDown

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", sandbox().info().httpPort);
        c.set_connection_timeout(5);
        c.set_read_timeout(5);
        return c;
    }

    // Posts the parameters as a form; the answer's "data" as an order, or none with the reason.
    std::shared_ptr<QXOrderModel> post(const std::string &path, const QVariantMap &params,
                                       std::string *refusal) {
        httplib::Params form;
        for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
            const std::optional<qx::Number> number = qx::Number::fromValue(*it);
            form.emplace(it.key().toStdString(),
                         (number ? number->toString() : it->toString()).toStdString());
        }
        const httplib::Headers headers{{"Authorization", "Bearer sandbox-access"},
                                       {"TradeToken", "sandbox-trade"}};
        auto res = client().Post(path, headers, form);
        if (!res) return nullptr;
        const std::optional<qx::Value> body = qx::parseJson(QByteArray::fromStdString(res->body));
        const QVariantMap envelope = body ? body->toMap() : QVariantMap();
        if (envelope.value("status").toString() != "ok") {
            if (refusal) *refusal = res->body;
            return nullptr;
        }
        return QXOrderModel::orderWithKeyValues(envelope.value("data").toMap());
    }
};

} // namespace

TEST_F(TradingOrdersTest, PlaceModifyAndCancelALimitOrder) {
    const auto order = QXOrderModel::orderWithKeyValues(QVariantMap{{"accountType", "bs_cash"},
                                                                    {"symbol", "AAPL"},
                                                                    {"market", "US"},
                                                                    {"secType", "STK"},
                                                                    {"action", "BUY"},
                                                                    {"orderType", "LMT"},
                                                                    {"limitPrice", "1.25"},
                                                                    {"totalQuantity", 10},
                                                                    {"timeInForce", "DAY"}});
    ASSERT_FALSE(order->adaptor().incompleteOrderError());
    std::string refusal;
    const auto placed = post("/trade/orders", order->adaptor().placeOrderParams(), &refusal);
    ASSERT_TRUE(placed) << refusal;
    EXPECT_FALSE(placed->orderId().isEmpty());
    EXPECT_EQ(placed->symbol(), "AAPL");
    EXPECT_EQ(placed->orderAction(), QXTradeActionBuy);
    EXPECT_EQ(placed->qx_orderType(), QXOrderTypeLMT);
    EXPECT_EQ(placed->limitPrice(), qx::Decimal::fromString("1.25"));
    EXPECT_EQ(placed->totalQuantityDecimal(), qx::Decimal(10));
    EXPECT_TRUE(placed->canCancel());
    // The service's status text, account and placing time (milliseconds) reach the model.
    EXPECT_EQ(placed->orderStatus(), QXOrderStatusNew);
    EXPECT_EQ(placed->accountId(), std::optional<QString>("1000001"));
    EXPECT_NEAR(placed->orderPlaceTime(), static_cast<double>(QDateTime::currentMSecsSinceEpoch()), 60000.0);

    placed->setIsModify(true);
    placed->setAccountId(QStringLiteral("1000001"));
    placed->setLimitPrice(qx::Decimal::fromString("1.3"));
    placed->setTotalQuantity(20);
    placed->updateSplitOrderRelated();
    const auto modified = post("/trade/orders/" + placed->orderId().toStdString() + "/modify",
                               placed->adaptor().modifyOrderParams(), &refusal);
    ASSERT_TRUE(modified) << refusal;
    EXPECT_EQ(modified->orderId(), placed->orderId());
    EXPECT_EQ(modified->limitPrice(), qx::Decimal::fromString("1.3"));
    EXPECT_EQ(modified->totalQuantityDecimal(), qx::Decimal(20));

    const auto cancelled = post("/trade/orders/" + placed->orderId().toStdString() + "/cancel",
                                placed->adaptor().cancelOrderParams(), &refusal);
    ASSERT_TRUE(cancelled) << refusal;
    EXPECT_FALSE(cancelled->canCancel());
    EXPECT_EQ(cancelled->orderStatus(), QXOrderStatusCanceled);
}

TEST_F(TradingOrdersTest, TheServiceRefusesWhatTheAdaptorWouldNotSend) {
    // A limit order without its price is refused before it leaves the terminal, and the service
    // refuses the same parameters on its own.
    const auto order = QXOrderModel::orderWithKeyValues(QVariantMap{{"accountType", "bs_cash"},
                                                                    {"symbol", "AAPL"},
                                                                    {"market", "US"},
                                                                    {"secType", "STK"},
                                                                    {"action", "BUY"},
                                                                    {"orderType", "LMT"},
                                                                    {"totalQuantity", 10}});
    ASSERT_TRUE(order->adaptor().incompleteOrderError());
    std::string refusal;
    EXPECT_FALSE(post("/trade/orders", order->adaptor().placeOrderParams(), &refusal));
    EXPECT_NE(refusal.find("limit_price"), std::string::npos) << refusal;
}

// The placement record's attributes and request id reach the service and come back on the order;
// attribute keys the service cannot read are refused with the envelope's error.
TEST_F(TradingOrdersTest, PlacementAttributesAndRequestIdReachTheService) {
    const auto order = QXOrderModel::orderWithKeyValues(QVariantMap{{"accountType", "bs_cash"},
                                                                    {"symbol", "D05"},
                                                                    {"market", "SI"},
                                                                    {"secType", "STK"},
                                                                    {"action", "BUY"},
                                                                    {"orderType", "LMT"},
                                                                    {"limitPrice", "1"},
                                                                    {"totalQuantity", 100},
                                                                    {"timeInForce", "DAY"}});
    order->adaptor().place().settlementModeType = QXSettlementModeTypeCDP;
    order->adaptor().place().requestId = QStringLiteral("REQ-7");
    std::string refusal;
    const QVariantMap params = order->adaptor().placeOrderParams();
    const auto placed = post("/trade/orders", params, &refusal);
    ASSERT_TRUE(placed) << refusal;
    EXPECT_EQ(placed->attrList(), QStringList{"CDP"});
    EXPECT_TRUE(placed->adaptor().containsAttr(QStringLiteral("CDP")));

    struct Case {
        const char *name;
        QVariantMap extra;
        const char *why;
    };
    const std::vector<Case> malformed = {
        {"gap in the numbering", {{"attrs[1]", "CDP"}}, "without gaps"},
        {"index not a number", {{"attrs[x]", "CDP"}}, "attrs[<index>]"},
        {"empty attribute", {{"attrs[0]", ""}}, "attrs[<index>]"},
        {"empty request id", {{"request_id", ""}}, "request_id"},
    };
    for (const Case &c : malformed) {
        QVariantMap bad = params;
        bad.remove("attrs[0]");
        bad.remove("request_id");
        bad.insert(c.extra);
        EXPECT_FALSE(post("/trade/orders", bad, &refusal)) << c.name;
        EXPECT_NE(refusal.find(c.why), std::string::npos) << c.name << ": " << refusal;
        EXPECT_NE(refusal.find("\"status\":\"error\""), std::string::npos) << c.name;
    }
}

// An order with its attached order goes out as one batch ("orderCreateReqs" with "batchPlaceType"):
// the service places each entry and reads each entry's attributes; a body without the list is
// refused with the envelope's error.
TEST_F(TradingOrdersTest, AttachedOrdersArePlacedInOneBatchRequest) {
    const auto main = QXOrderModel::orderWithKeyValues(QVariantMap{{"accountType", "bs_cash"},
                                                                   {"orderId", "M-1"},
                                                                   {"symbol", "D05"},
                                                                   {"market", "SI"},
                                                                   {"secType", "STK"},
                                                                   {"action", "BUY"},
                                                                   {"orderType", "LMT"},
                                                                   {"limitPrice", "1"},
                                                                   {"totalQuantity", 100},
                                                                   {"timeInForce", "DAY"}});
    main->adaptor().place().settlementModeType = QXSettlementModeTypeCDP;
    main->setAttachProfitOrder(QXOrderModel::orderWithKeyValues(QVariantMap{{"accountType", "bs_cash"},
                                                                            {"orderId", "P-1"},
                                                                            {"symbol", "D05"},
                                                                            {"market", "SI"},
                                                                            {"secType", "STK"},
                                                                            {"action", "SELL"},
                                                                            {"orderType", "LMT"},
                                                                            {"attachType", "PROFIT"},
                                                                            {"limitPrice", "90"},
                                                                            {"totalQuantity", 100},
                                                                            {"timeInForce", "DAY"}}));
    ASSERT_TRUE(main->adaptor().isMultiplePlaceOrder());
    const QVariantMap batch = main->adaptor().multiOrderTradeParams();
    ASSERT_EQ(batch.value("batchPlaceType"), "ATTACHED");

    const httplib::Headers headers{{"Authorization", "Bearer sandbox-access"}, {"TradeToken", "sandbox-trade"}};
    const auto postBatch = [&](const QVariantMap &body) {
        return client().Post("/trade/orders/multi?account_id=1000001", headers, qx::toJson(body).toStdString(),
                             "application/json;charset=UTF-8");
    };
    auto res = postBatch(batch);
    ASSERT_TRUE(res);
    const QVariantMap envelope = qx::parseJson(QByteArray::fromStdString(res->body)).value_or(qx::Value()).toMap();
    ASSERT_EQ(envelope.value("status"), "ok") << res->body;
    const QVariantList results = envelope.value("data").toList();
    ASSERT_EQ(results.size(), 2) << res->body;
    const QVariantMap first = results.at(0).toMap();
    ASSERT_EQ(first.value("status"), "ok") << res->body;
    const auto placed = QXOrderModel::orderWithKeyValues(first.value("order").toMap());
    EXPECT_EQ(placed->attrList(), QStringList{"CDP"});
    EXPECT_EQ(placed->symbol(), "D05");
    // The attached take-profit was read as a sell of its own, refused on its own (nothing held yet).
    EXPECT_EQ(results.at(1).toMap().value("status"), "error") << res->body;
    EXPECT_TRUE(results.at(1).toMap().value("msg").toString().contains("sell")) << res->body;

    for (const QVariantMap &bad : {QVariantMap{{"batchPlaceType", "ATTACHED"}},
                                   QVariantMap{{"batchPlaceType", "ATTACHED"}, {"orderCreateReqs", QVariantList{}}}}) {
        auto refused = postBatch(bad);
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->body.find("\"status\":\"error\""), std::string::npos) << refused->body;
        EXPECT_NE(refused->body.find("orderCreateReqs"), std::string::npos) << refused->body;
    }
}

TEST_F(TradingOrdersTest, FractionalQuantitiesTravelWithTheirScale) {
    // 1.5 shares go out as quantity 15 with scale 1 and come back as the same decimal; where
    // fractions are not traded the service refuses them rather than reading a whole number.
    struct Case {
        const char *symbol, *market, *orderType;
        bool taken;
    };
    for (const Case &c : {Case{"AAPL", "US", "LMT", true}, Case{"00700", "HK", "LMT", false},
                          Case{"AAPL", "US", "STP_LMT", false}}) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.orderType);
        const auto order = QXOrderModel::orderWithKeyValues(QVariantMap{{"accountType", "bs_cash"},
                                                                        {"symbol", c.symbol},
                                                                        {"market", c.market},
                                                                        {"secType", "STK"},
                                                                        {"action", "BUY"},
                                                                        {"orderType", c.orderType},
                                                                        {"limitPrice", "1.25"},
                                                                        {"stopPrice", "1.2"},
                                                                        {"totalQuantity", 15},
                                                                        {"totalQuantityScale", 1},
                                                                        {"timeInForce", "DAY"}});
        ASSERT_EQ(order->totalQuantityDecimal(), qx::Decimal::fromString("1.5"));
        std::string refusal;
        const auto placed = post("/trade/orders", order->adaptor().placeOrderParams(), &refusal);
        if (!c.taken) {
            EXPECT_FALSE(placed);
            EXPECT_NE(refusal.find("4008"), std::string::npos) << refusal;
            continue;
        }
        ASSERT_TRUE(placed) << refusal;
        EXPECT_EQ(placed->totalQuantityDecimal(), qx::Decimal::fromString("1.5"));
        EXPECT_EQ(placed->filledQuantityDecimal(), qx::Decimal(0));
    }
}

TEST_F(TradingOrdersTest, PositionProfitAgreesWithTheService) {
    // Friday 8 March 2024, 10:00 in New York: the US market is open.
    const QString now =
        QString::number(QDateTime(QDate(2024, 3, 8), QTime(15, 0), Qt::UTC).toMSecsSinceEpoch());
    const auto order = QXOrderModel::orderWithKeyValues(QVariantMap{{"accountType", "bs_cash"},
                                                                    {"symbol", "AAPL"},
                                                                    {"market", "US"},
                                                                    {"secType", "STK"},
                                                                    {"action", "BUY"},
                                                                    {"orderType", "MKT"},
                                                                    {"totalQuantity", 105},
                                                                    {"totalQuantityScale", 1}});
    QVariantMap params = order->adaptor().placeOrderParams();
    params.insert("_sandbox_now", now);
    std::string refusal;
    const auto filled = post("/trade/orders", params, &refusal);
    ASSERT_TRUE(filled) << refusal;
    EXPECT_EQ(filled->orderStatus(), QXOrderStatusFilled);
    EXPECT_EQ(filled->filledQuantityDecimal(), qx::Decimal::fromString("10.5"));

    const httplib::Headers headers{{"Authorization", "Bearer sandbox-access"}};
    auto res = client().Get(
        "/trade/portfolio/positions?account_id=1000001&_sandbox_now=" + now.toStdString(), headers);
    ASSERT_TRUE(res);
    const std::optional<qx::Value> body = qx::parseJson(QByteArray::fromStdString(res->body));
    ASSERT_TRUE(body) << res->body;
    QVariantMap served;
    for (const QVariant &item : body->toMap().value("data").toList())
        if (item.toMap().value("symbol") == "AAPL") served = item.toMap();
    ASSERT_FALSE(served.isEmpty()) << res->body;

    const auto position = QXPortfolioPositionModel::positionWithKeyValues(served);
    ASSERT_TRUE(position);
    ASSERT_TRUE(position->positionDecimal());
    EXPECT_EQ(*position->positionDecimal(), qx::Decimal::fromString("110.5")); // the opening 100 and the fill
    position->updateProperties();
    const auto rounded = [](const std::optional<qx::Decimal> &v) {
        return v ? v->rounded(2) : qx::Decimal::nan();
    };
    const auto servedNumber = [&](const char *key) {
        return qx::Number::fromValue(served.value(key))->toDecimal().rounded(2);
    };
    EXPECT_EQ(rounded(position->marketValue()), servedNumber("marketValue"));
    // The service rounds the average cost to four places before its own sum; allow a cent.
    EXPECT_LE((rounded(position->unrealPnl()) - servedNumber("unrealPnl")).abs(),
              qx::Decimal::fromString("0.01"));
}
