#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXOrderAdaptor.h"
#include "core/trading/QXOrderModel.h"

#include "QXTradingTestSupport.h"

namespace {

// Order dictionaries as the trading services send them, one per market and order type.
struct OrderCase {
    const char *name;
    const char *json;
    QXOrderType type;
    QXOrderType tradeType;
    QXOrderType strictType;
    QXTradeAction action;
    QXOrderStatus status;
    const char *quantity;
    bool estimatedAmount;
};

const OrderCase kOrders[] = {
    {"US limit",
     R"({"id":"9001","orderId":"9001","accountId":50012345,"accountType":"bs_cash","symbol":"AAPL",
      "market":"US","secType":"STK","currency":"USD","action":"BUY","orderType":"LMT","status":"New",
      "totalQuantity":100,"totalQuantityScale":0,"filledQuantity":40,"limitPrice":"189.35","timeInForce":"DAY",
      "tradingSessionType":"PRE_RTH_POST","orderPlaceTime":1704164645000,"canCancel":true})",
     QXOrderTypeLMT, QXOrderTypeLMT, QXOrderTypeLMT, QXTradeActionBuy, QXOrderStatusNew, "100", false},
    {"HK market", R"({"orderId":"9002","symbol":"00700","market":"HK","secType":"STK","currency":"HKD",
      "action":"SELL","orderType":"MKT","status":"Filled","totalQuantity":200,"filledQuantity":200,
      "avgFillPrice":"301.2"})",
     QXOrderTypeMKT, QXOrderTypeMKT, QXOrderTypeMKT, QXTradeActionSell, QXOrderStatusFilled, "200", true},
    {"US stop", R"({"orderId":"9003","symbol":"TSLA","market":"US","secType":"STK","action":"SELL",
      "orderType":"STP","status":"PendingNew","totalQuantity":5,"stopPrice":"230"})",
     QXOrderTypeSTP, QXOrderTypeSTP, QXOrderTypeSTP, QXTradeActionSell, QXOrderStatusPendingNew, "5", true},
    {"SG stop limit", R"({"orderId":"9004","symbol":"D05","market":"SI","secType":"STK","action":"BUY",
      "orderType":"STP_LMT","status":"Canceled","totalQuantity":300,"stopPrice":"36.1","limitPrice":"36.2"})",
     QXOrderTypeSTPLMT, QXOrderTypeSTPLMT, QXOrderTypeSTPLMT, QXTradeActionBuy, QXOrderStatusCanceled, "300",
     false},
    {"trailing by percent",
     R"({"orderId":"9005","symbol":"NVDA","market":"US","secType":"STK","action":"SELL",
      "orderType":"TRAIL","trailType":"PERCENT","trailingPercent":"5","status":"New","totalQuantity":10})",
     QXOrderTypeTRAIL, QXOrderTypeTRAILPercent, QXOrderTypeTRAILPercent, QXTradeActionSell, QXOrderStatusNew,
     "10", true},
    {"trailing without trail type", R"({"orderId":"9006","symbol":"NVDA","market":"US","secType":"STK",
      "action":"SELL","orderType":"TRAIL","status":"New","totalQuantity":10})",
     QXOrderTypeTRAIL, QXOrderTypeTRAILPercent, QXOrderTypeUnknown, QXTradeActionSell, QXOrderStatusNew, "10",
     true},
    {"broker-linked trailing limit", R"({"orderId":"9007","accountType":"ib_margin","symbol":"MSFT",
      "market":"US","secType":"STK","action":"SELL","orderType":"TRAIL_LMT","stopPrice":"0.5",
      "trailLimitOffset":"0.1","status":"New","totalQuantity":20})",
     QXOrderTypeTRAILLMT, QXOrderTypeTRAILSpread, QXOrderTypeTRAILSpread, QXTradeActionSell, QXOrderStatusNew,
     "20", false},
    {"HK auction limit", R"({"orderId":"9008","symbol":"09988","market":"HK","secType":"STK","action":"BUY",
      "orderType":"AL","limitPrice":"78.05","timeInForce":"AUC","status":"Expired","totalQuantity":100})",
     QXOrderTypeAL, QXOrderTypeAL, QXOrderTypeAL, QXTradeActionBuy, QXOrderStatusRejected, "100", false},
    {"US multi-leg", R"({"orderId":"9009","symbol":"AAPL","market":"US","secType":"MLEG","isDebit":true,
      "orderType":"LMT","limitPrice":"-1.25","status":"New","totalQuantity":2,"comboType":"VERTICAL",
      "legs":[{"symbol":"AAPL","secType":"OPT","expiry":"20240119","strike":"190","right":"CALL","action":"BUY",
      "ratio":1},{"symbol":"AAPL","secType":"OPT","expiry":"20240119","strike":"195","right":"CALL",
      "action":"SELL","ratio":1}]})",
     QXOrderTypeLMT, QXOrderTypeLMT, QXOrderTypeLMT, QXTradeActionBuy, QXOrderStatusNew, "2", false},
    {"HK odd lot sale", R"({"orderId":"9010","symbol":"00005","market":"HK","secType":"STK","action":"SELL",
      "orderType":"MKT","isOddLotSell":true,"status":"Rejected","orderRemark":"no buyer","totalQuantity":37})",
     QXOrderTypeMKT, QXOrderTypeMKT, QXOrderTypeMKT, QXTradeActionSell, QXOrderStatusRejected, "37", true},
    {"US fractional", R"({"orderId":"9011","symbol":"AMZN","market":"US","secType":"STK","action":"BUY",
      "orderType":"LMT","limitPrice":"151.9","status":"New","totalQuantity":5,"totalQuantityScale":1,
      "filledQuantity":25,"filledQuantityScale":2})",
     QXOrderTypeLMT, QXOrderTypeLMT, QXOrderTypeLMT, QXTradeActionBuy, QXOrderStatusNew, "0.5", false},
    {"US algorithmic", R"({"orderId":"9012","symbol":"SPY","market":"US","secType":"STK","action":"BUY",
      "orderType":"TWAP","status":"New","totalQuantity":5000,"urgencyRiskAversion":"PASSIVE",
      "params":{"startTime":"09:45","endTime":"15:30","allowPastEndTime":false,"noTakeLiq":true}})",
     QXOrderTypeTWAP, QXOrderTypeTWAP, QXOrderTypeTWAP, QXTradeActionBuy, QXOrderStatusNew, "5000", true},
    {"unknown status text", R"({"orderId":"9013","symbol":"0700","market":"HK","secType":"STK",
      "action":"HOLD","orderType":"XYZ","status":"Inactive","totalQuantity":1})",
     QXOrderTypeUnknown, QXOrderTypeUnknown, QXOrderTypeUnknown, QXTradeActionNone, QXOrderStatusUnknown, "1",
     false},
};

} // namespace

class QXOrderModelTest : public QXTradingTest {};

TEST_F(QXOrderModelTest, MapsOrderDictionariesOfEveryMarketAndType) {
    for (const OrderCase &c : kOrders) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<QXOrderModel> order = QXOrderModel::orderWithKeyValues(QXTradingJSON(c.json));
        ASSERT_TRUE(order);
        EXPECT_EQ(order->qx_orderType(), c.type);
        EXPECT_EQ(order->tradeOrderType(), c.tradeType);
        EXPECT_EQ(order->strictTradeOrderType(), c.strictType);
        EXPECT_EQ(order->orderAction(), c.action);
        EXPECT_EQ(order->orderStatus(), c.status);
        EXPECT_EQ(order->totalQuantityDecimal(), qx::Decimal::fromString(c.quantity));
        EXPECT_EQ(order->isEstimatedAmountOrder(), c.estimatedAmount);
        // A copy keeps every mapped field, the derived ones included.
        const std::shared_ptr<QXOrderModel> copy = JSONObject::copy(*order);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->orderStatus(), order->orderStatus());
        EXPECT_EQ(copy->totalQuantityDecimal(), order->totalQuantityDecimal());
        EXPECT_EQ(copy->limitPrice(), order->limitPrice());
        EXPECT_FALSE(copy->isChangedFrom(*order));
    }
}

TEST_F(QXOrderModelTest, KeepsExactPricesAndNestedRecords) {
    const auto limit = QXOrderModel::orderWithKeyValues(QXTradingJSON(kOrders[0].json));
    EXPECT_EQ(limit->limitPrice()->toString(), "189.35");
    EXPECT_FALSE(limit->stopPrice());
    EXPECT_EQ(limit->originalID(), "9001");
    EXPECT_EQ(limit->accountId(), "50012345"); // a numeric id reads as its text
    EXPECT_EQ(limit->timeOfTransaction(), QXOrderTimeOfTransactionPreRTHPost);
    EXPECT_FALSE(limit->isIBType());
    EXPECT_DOUBLE_EQ(limit->sortedOrderPlaceTime(), 1704164645.0);

    const auto mleg = QXOrderModel::orderWithKeyValues(QXTradingJSON(kOrders[8].json));
    ASSERT_EQ(mleg->legs().size(), 2);
    EXPECT_EQ(mleg->legs()[1]->trade(), QXTradeActionSell);
    EXPECT_EQ(mleg->legs()[0]->strike(), "190");

    const auto fractional = QXOrderModel::orderWithKeyValues(QXTradingJSON(kOrders[10].json));
    EXPECT_EQ(fractional->filledQuantityDecimal(), qx::Decimal::fromString("0.25"));

    const auto algo = QXOrderModel::orderWithKeyValues(QXTradingJSON(kOrders[11].json));
    ASSERT_TRUE(algo->params());
    EXPECT_EQ(algo->startTime(), "09:45");
    EXPECT_TRUE(algo->params()->noTakeLiq);
    EXPECT_EQ(algo->qx_urgencyRiskAversion(), QXOrderUrgencyTypePassive);

    const auto ib = QXOrderModel::orderWithKeyValues(QXTradingJSON(kOrders[6].json));
    EXPECT_TRUE(ib->isIBType());

    const auto withRecords = QXOrderModel::orderWithKeyValues(QXTradingJSON(R"({
        "orderId":"1","symbol":"AAPL","market":"US","secType":"STK","action":"BUY","orderType":"LMT",
        "conditions":[{"id":7,"operator":"GE","type":"ASK_PRICE","value":"190","contractId":123,
                       "contractInfo":{"symbol":"AAPL","uniqueSymbol":"AAPL"}}],
        "charges":[{"category":"COMMISSION","total":"1.99","details":[{"type":"PLATFORM","originalAmount":"1.99",
                    "afterDiscountAmount":"0"}]}],
        "rebates":{"coupon":{"status":"APPLIED","amount":"5","currency":"USD"}},
        "cashSettleOption":{"settlementPrice":"4810.5"},
        "modifyParameter":{"totalQuantity":3,"price":"188","conditions":[{"id":1}]}})"));
    ASSERT_EQ(withRecords->conditions().size(), 1);
    const QXOrderConditionInfo &condition = *withRecords->conditions().first();
    EXPECT_EQ(condition.cid(), 7);
    EXPECT_EQ(condition.qx_type(), QXPriceTypeAsk);
    EXPECT_TRUE(condition.isGreaterEqual());
    EXPECT_EQ(condition.qx_timeOfTransaction(), QXOrderTimeOfTransactionRTH);
    ASSERT_TRUE(condition.contractInfo());
    EXPECT_EQ(condition.contractInfo()->uniqueSymbol(), "AAPL");
    ASSERT_EQ(withRecords->charges().size(), 1);
    EXPECT_EQ(withRecords->charges().first()->details.first()->afterDiscountAmount, qx::Decimal(0));
    ASSERT_TRUE(withRecords->rebateModelsMap().value("coupon"));
    EXPECT_TRUE(withRecords->rebateModelsMap().value("coupon")->isApplied());
    EXPECT_EQ(withRecords->cashSettleOption()->settlementPrice, qx::Decimal::fromString("4810.5"));
    EXPECT_FALSE(withRecords->cashSettleOption()->settlementAmount);
    EXPECT_EQ(withRecords->modifyParameter()->conditions.size(), 1);
}

TEST_F(QXOrderModelTest, CreationCopyingAndAccounts) {
    const QXHookOverride accountType =
        QXTradingHooks::currentTradeAccountType().override([] { return QStringLiteral("ib_cash"); });
    const QXOrderModel draft;
    EXPECT_EQ(draft.accountType(), "ib_cash");
    EXPECT_TRUE(draft.isIBType());
    EXPECT_EQ(draft.orderStatus(), QXOrderStatusPendingNew);
    const QXOrderModel omnibus(QStringLiteral("bs_margin"));
    EXPECT_FALSE(omnibus.isIBType());

    const QXStockModel stock("HK", "00700", "STK");
    const auto forStock = QXOrderModel::orderWithStock(stock);
    EXPECT_EQ(forStock->symbol(), "00700");
    EXPECT_EQ(forStock->qx_market(), QXMarketTypeHK);

    auto order = QXOrderModel::orderWithKeyValues(QXTradingJSON(kOrders[10].json));
    order->setAttachProfitOrder(std::make_shared<QXOrderModel>());
    const auto copy = QXOrderModel::assignPropertiesFrom(*order);
    EXPECT_EQ(copy->totalQuantityDecimal(), qx::Decimal::fromString("0.5"));
    EXPECT_EQ(copy->attachProfitOrder(), order->attachProfitOrder());
    EXPECT_NE(&copy->adaptor(), &order->adaptor()); // each copy makes its own adaptor
    EXPECT_EQ(copy->adaptor().orderModel(), copy.get());
    EXPECT_TRUE(copy->isEqual(*order));

    QXOrderModel aShare(QStringLiteral("bs_cash"));
    aShare.setMarket("CN");
    EXPECT_EQ(aShare.orderCurrency(), "CNH");

    aShare.setGroupAllocationMethod("3");
    ASSERT_TRUE(aShare.groupAllocationMethodList());
    EXPECT_EQ(aShare.groupAllocationMethodList()->allocationMethod, 3);
}

TEST_F(QXOrderModelTest, MultiLegDirectionFollowsDebit) {
    QXOrderModel combo(QStringLiteral("bs_margin"));
    combo.setSecType("MLEG");
    combo.setIsDebit(true);
    EXPECT_EQ(combo.orderAction(), QXTradeActionBuy);
    combo.setIsDebit(false);
    EXPECT_EQ(combo.orderAction(), QXTradeActionSell);
    combo.setAction("BUY"); // an explicit direction wins
    EXPECT_EQ(combo.orderAction(), QXTradeActionBuy);
}

TEST_F(QXOrderModelTest, StrictEnumerations) {
    QXOrderModel order(QStringLiteral("bs_margin"));
    order.setTimeInForce("GTD");
    EXPECT_EQ(order.strictTimeInForce(), QXOrderTimeInForceGTD);
    order.setTimeInForce("gtd");
    EXPECT_EQ(order.strictTimeInForce(), QXOrderTimeInForceUnknown);

    order.setTimeOfTransaction(QXOrderTimeOfTransactionOvernight);
    order.setTradingSessionType("NIGHT");
    EXPECT_EQ(order.strictTimeOfTransaction(), 0);
    order.setIsOrdered(true);
    EXPECT_EQ(order.strictTimeOfTransaction(), QXOrderTimeOfTransactionOvernight);
    order.setIsOrdered(false);
    order.setTradingSessionType(QString());
    EXPECT_EQ(order.strictTimeOfTransaction(), QXOrderTimeOfTransactionOvernight);

    QXOrderModel ib(QStringLiteral("ib_margin"));
    ib.setOrderType("TRAIL_LMT");
    ib.setStopPrice(qx::Decimal(0));
    EXPECT_EQ(ib.strictTradeOrderType(), QXOrderTypeTRAILPercent);
    ib.setStopPrice(qx::Decimal::nan()); // not a number counts as non-zero
    EXPECT_EQ(ib.strictTradeOrderType(), QXOrderTypeTRAILSpread);

    order.setOrderType("VWAP");
    EXPECT_TRUE(order.isEstimatedAmountOrder());
    order.setLimitPrice(qx::Decimal::fromString("10.5"));
    EXPECT_FALSE(order.isEstimatedAmountOrder());

    EXPECT_TRUE(QXOrderTypeIsAlgorithmicIncludingIceberg(QXOrderTypeICEBERG));
    EXPECT_FALSE(QXOrderTypeIsAlgorithmic(QXOrderTypeICEBERG));
    EXPECT_FALSE(QXOrderTypeIsAlgorithmicIncludingIceberg(QXOrderTypeTRAILPercent));
    EXPECT_EQ(QXOrderTypeLocalizedName(static_cast<QXOrderType>(42)), "--");
    EXPECT_EQ(QXOrderTypeLocalizedName(QXOrderTypeMKT), "Market Order");
}

TEST_F(QXOrderModelTest, MissingBriefPriceStaysAbsent) {
    QXOrderModel order(QStringLiteral("bs_margin"));
    EXPECT_TRUE(order.updateBrief(qx::Decimal::fromString("12.5")));
    EXPECT_FALSE(order.updateBrief(qx::Decimal::fromString("12.50")));
    EXPECT_TRUE(order.updateBrief(std::nullopt));
    EXPECT_FALSE(order.latestPrice()); // never a price of 0
    EXPECT_FALSE(order.updateLatestPriceWithSimpleMqtt(std::nullopt));
    EXPECT_TRUE(order.updateLatestPriceWithSimpleMqtt(qx::Decimal(0)));
    EXPECT_EQ(order.latestPrice(), qx::Decimal(0)); // a real zero from the push stays zero
}

TEST_F(QXOrderModelTest, OrderEventsThatChangeThePositions) {
    struct Case {
        const char *json;
        bool changes;
    };
    const Case cases[] = {
        {R"({"status":"Canceled","filledQuantity":0})", true},
        {R"({"status":"Filled","totalQuantity":5,"filledQuantity":5})", true},
        {R"({"status":"New","totalQuantity":5,"filledQuantity":2})", true}, // partly filled
        {R"({"status":"New","totalQuantity":5,"filledQuantity":0})", false},
        {R"({"status":"Filled","totalQuantity":5})", false}, // nothing filled is said
        {R"({"orderStatus":6,"totalQuantity":15,"totalQuantityScale":1,"filledQuantity":1,"filledQuantityScale":1})", true},
        {R"({"status":"Rejected","filledQuantity":5})", false},
        {R"({"status":"PendingNew","filledQuantity":5})", false},
        {R"({"status":"Filled","filledQuantity":5,"allocationOrderInfo":{"groupId":3,"masterOrderId":9}})", false},
        {R"({"status":"Filled","filledQuantity":5,"allocationOrderInfo":{"groupId":3}})", true},
        {R"({"status":"New","filledQuantity":5,"replaceStatus":"FAILED"})", false},
        {R"({"status":"New","filledQuantity":5,"cancelStatus":"FAILED"})", false},
        {R"({"status":"New","filledQuantity":0,"replaceStatus":"REPLACED","messageCode":"order.modify.replaced"})", true},
        {R"({"status":"New","filledQuantity":0,"replaceStatus":"REPLACED","messageCode":"order.modify.other"})", false},
    };
    for (const auto &c : cases) {
        const auto order = QXOrderModel::orderWithKeyValues(QXTradingJSON(c.json));
        ASSERT_TRUE(order) << c.json;
        EXPECT_EQ(order->isTriggerPositionChanged(), c.changes) << c.json;
    }
}

TEST_F(QXOrderModelTest, SearchMatchesSymbolsAndNames) {
    const auto order = QXOrderModel::orderWithKeyValues(QXTradingJSON(
        R"({"orderId":"77","symbol":"00700","market":"HK","secType":"STK","nameCN":"Tencent","action":"BUY"})"));
    EXPECT_TRUE(order->isMatch(QString()));
    EXPECT_TRUE(order->isMatch("tenc"));
    EXPECT_TRUE(order->isMatch("0070"));
    EXPECT_FALSE(order->isMatch("AAPL"));
}

TEST_F(QXOrderModelTest, FillsOrdersFromTheirDetailWithTheirFuturesContracts) {
    QStringList asked;
    const QXHookOverride accountId =
        QXTradingHooks::currentAccountId().override([] { return std::optional<QString>("U1000001"); });
    const QXHookOverride orderDetail = QXTradingHooks::fetchOrderDetail().override(
        [&](const QString &orderId, const QString &accountType, const QString &accountId,
            QXTradingHooks::OrderDetailCompletion completion) {
            asked << orderId << accountType << accountId;
            if (orderId == "missing")
                return completion(std::nullopt, qx::Error{"trade", 404, "no such order", {}});
            completion(QXTradingJSON(
                           R"({"orderId":"F1","symbol":"ES2403","market":"US","secType":"FUT","action":"BUY",
            "orderType":"LMT","limitPrice":"5000","conditions":[{"id":1,"contractInfo":{"symbol":"NQ2403","secType":"FUT"}}]})"),
                       std::nullopt);
        });
    const QXHookOverride contracts = QXFUTContracts::fetchContracts().override(
        [](const QStringList &codes, QXFUTContracts::FetchCompletion completion) {
            QList<std::shared_ptr<QXFuturesContractModel>> contracts;
            for (const QString &code : codes) {
                auto contract = std::make_shared<QXFuturesContractModel>();
                contract->setContractCode(code);
                contracts.append(contract);
            }
            completion(contracts, std::nullopt);
        });

    std::shared_ptr<QXOrderModel> filled;
    QXOrderModel::fillOrderWithOrderID("F1", "ib_margin", std::nullopt,
                                       [&](const auto &order, const auto &error) {
                                           EXPECT_FALSE(error);
                                           filled = order;
                                       });
    EXPECT_EQ(asked, (QStringList{"F1", "ib_margin", "U1000001"}));
    ASSERT_TRUE(filled);
    EXPECT_TRUE(dynamic_cast<QXIBOrderModel *>(filled.get()));
    EXPECT_TRUE(filled->isIBType());
    ASSERT_TRUE(filled->contractModel());
    EXPECT_EQ(filled->contractModel()->contractCode(), "ES2403");
    ASSERT_TRUE(filled->conditions().first()->contractInfo()->contractModel());
    EXPECT_EQ(filled->conditions().first()->contractInfo()->contractModel()->contractCode(), "NQ2403");

    std::optional<qx::Error> failure;
    bool called = false;
    QXOrderModel::fillOrderWithOrderID("missing", "bs_cash", QStringLiteral("A9"),
                                       [&](const auto &order, const auto &error) {
                                           called = true;
                                           EXPECT_FALSE(order);
                                           failure = error;
                                       });
    EXPECT_TRUE(called);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 404);

    QXFUTContracts::shared().clear();
}
