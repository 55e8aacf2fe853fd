#include "core/trading/QXOrderAdaptor.h"
#include "core/trading/QXOrderModel.h"

#include "QXTradingTestSupport.h"

class QXOrderAdaptorTest : public QXTradingTest {
protected:
    static std::shared_ptr<QXOrderModel> order(const char *json) {
        return QXOrderModel::orderWithKeyValues(QXTradingJSON(json));
    }
};

TEST_F(QXOrderAdaptorTest, StatusTextsAndColoursInBothLanguages) {
    struct Case {
        const char *json;
        const char *english;
        const char *chinese;
        QXColorRef colour;
    };
    const QXColorRef yellow = QXColorRef::fixed(0xFFF7CB02), green = QXColorRef::fixed(0xFF3CC864);
    const QXColorRef neutral = QXColorRef::theme("C504"), red = QXColorRef::theme("systemRed");
    const Case cases[] = {
        {R"({"status":"PendingNew"})", "Pending", "待提交", yellow},
        {R"({"status":"New","totalQuantity":100})", "Submitted", "已提交", green},
        {R"({"status":"New","totalQuantity":100,"filledQuantity":40})", "Partially Filled", "部分成交",
         yellow},
        {R"({"status":"New","totalQuantity":100,"triggerStatus":"NEW"})", "Awaiting Trigger", "待触发",
         yellow},
        {R"({"status":"Filled","totalQuantity":100,"filledQuantity":100})", "Filled", "全部成交", green},
        {R"({"status":"Canceled"})", "Cancelled", "已撤单", neutral},
        // A cancellation with a remark reads as rejected by the system.
        {R"({"status":"Canceled","orderRemark":"price limit"})", "Rejected", "系统拒绝", red},
        {R"({"status":"Expired"})", "Rejected", "系统拒绝", neutral},
        {R"({"orderStatus":3})", "Pending Cancel", "待撤单", neutral},
        {R"({"status":"Suspended"})", "Unknown", "未知状态", neutral},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto o = order(c.json);
        useLanguage(QXLanguageTypeEnglish);
        EXPECT_EQ(o->adaptor().displayStatus(), c.english);
        useLanguage(QXLanguageTypeSimplifiedChinese);
        EXPECT_EQ(o->adaptor().displayStatus(), QString::fromUtf8(c.chinese));
        EXPECT_EQ(o->adaptor().displayStatusColor(), c.colour);
    }
    const auto fund = order(R"({"secType":"FUND","status":"New","statusDesc":"Processing"})");
    EXPECT_EQ(fund->adaptor().displayStatus(), "Processing");
}

TEST_F(QXOrderAdaptorTest, PriceQuantityAndTimeTexts) {
    const auto limit = order(R"({"orderId":"1","symbol":"AAPL","market":"US","secType":"STK","currency":"USD",
        "action":"BUY","orderType":"LMT","limitPrice":"1189.5","totalQuantity":1200,"filledQuantity":0,
        "timeInForce":"DAY","commission":"0"})");
    const QXOrderAdaptor &a = limit->adaptor();
    EXPECT_EQ(a.displayLimitPrice(), "1,189.50 USD");
    EXPECT_EQ(a.displayLimitPriceWithoutCurrency(), "1,189.50");
    EXPECT_EQ(a.displayStopPrice(), "--");
    EXPECT_EQ(a.displayTotalQuantity(), "1,200 shares");
    EXPECT_EQ(a.displayTotalAmount(), "1,200");
    EXPECT_EQ(a.displayAction(), "Buy");
    EXPECT_EQ(a.displayActionColor(), QXColorRef::theme("riseColor"));
    EXPECT_EQ(a.displayTimeInForce(), "Day");
    EXPECT_EQ(a.displayCommision(), "0.00");
    EXPECT_EQ(a.displayAvgFilledPrice(), "--");
    EXPECT_EQ(a.displayTrailingPercent(), "0.00%");
    EXPECT_EQ(a.displayTrailLimitOffset(), "--");
    EXPECT_EQ(a.displayRegularOrderType(), "Limit Order");
    useLanguage(QXLanguageTypeSimplifiedChinese);
    EXPECT_EQ(limit->adaptor().displayTotalQuantity(), QString::fromUtf8("1,200股"));
    // The action text is made once per adaptor.
    EXPECT_EQ(limit->adaptor().displayAction(), "Buy");
    EXPECT_EQ(limit->adaptor().displayRationale(), std::nullopt);
    limit->setOrderRationale("rebalance");
    EXPECT_EQ(limit->adaptor().displayRationale(), QString::fromUtf8("下单原因：rebalance"));
    useLanguage(QXLanguageTypeEnglish);
    EXPECT_EQ(limit->adaptor().displayRationale(), "Rationale: rebalance");

    const auto amount =
        order(R"({"symbol":"VOO","market":"US","secType":"STK","action":"BUY","orderType":"MKT",
        "attrList":["MONETARY"],"totalCashAmount":"2500","filledCashAmount":"-1250.456"})");
    EXPECT_TRUE(amount->adaptor().isPlaceOrderInAmount());
    EXPECT_EQ(amount->adaptor().displayTotalAmount(), "2,500.00");
    EXPECT_EQ(amount->adaptor().displayFilledQuantityWithoutUnit(), "1,250.46");
    EXPECT_EQ(amount->adaptor().displayFilledCashAmount(), "1,250.46");

    const auto gtd =
        order(R"({"symbol":"AAPL","market":"US","secType":"STK","timeInForce":"GTD","expireTime":0})");
    EXPECT_EQ(gtd->adaptor().displayDetailTimeInForce(),
              QXTools::displayTimeInForceWithType(QXOrderTimeInForceGTD) + "-");
    const auto note = order(R"({"secType":"NOTE","timeInForce":"DAY"})");
    EXPECT_EQ(note->adaptor().displayTimeInForce(), std::nullopt);

    const auto trailing = order(R"({"symbol":"NVDA","market":"US","secType":"STK","action":"SELL",
        "orderType":"TRAIL_LMT","trailType":"PERCENT","trailingPercent":"2.5","trailLimitOffset":"0.3"})");
    EXPECT_EQ(trailing->adaptor().displayTrailingPercent(), "2.50%");
    EXPECT_EQ(trailing->adaptor().displayTrailingPercentHasPercent(false), "2.50");
    EXPECT_EQ(trailing->adaptor().displayTrailLimitOffset(),
              "-0.3000"); // US prices below 1 show four decimals

    const auto mleg =
        order(R"({"symbol":"AAPL","market":"US","secType":"MLEG","isOrdered":true,"action":"BUY",
        "orderType":"LMT","limitPrice":"-1.2","currency":"USD"})");
    EXPECT_EQ(mleg->adaptor().mlegOptionOrderType(), QXMlegOptionOrderTypeCredit);
    EXPECT_EQ(mleg->adaptor().displayActionColor(), QXColorRef::theme("fallColor"));
    EXPECT_EQ(mleg->adaptor().displayLimitPrice(), "1.20 USD");
    const auto mlegMarket = order(R"({"secType":"MLEG","isOrdered":true,"action":"SELL","orderType":"MKT"})");
    EXPECT_EQ(mlegMarket->adaptor().mlegOptionOrderType(), QXMlegOptionOrderTypeNone);
    EXPECT_EQ(mlegMarket->adaptor().mlegDisplayColor(), QXColorRef::theme("C101"));
    const auto mlegSellAtZero =
        order(R"({"secType":"MLEG","isOrdered":true,"action":"SELL","orderType":"LMT"})");
    EXPECT_EQ(mlegSellAtZero->adaptor().mlegOptionOrderType(), QXMlegOptionOrderTypeCredit);
}

TEST_F(QXOrderAdaptorTest, PlaceModifyAndCancelRequests) {
    const QXHookOverride accountId =
        QXTradingHooks::currentAccountId().override([] { return std::optional<QString>("50012345"); });
    const auto limit =
        order(R"({"orderId":"A-1","symbol":"AAPL","market":"US","secType":"STK","currency":"USD",
        "action":"BUY","orderType":"LMT","limitPrice":"189.35","totalQuantity":5,"totalQuantityScale":1,
        "timeInForce":"GTD","expireTime":1704240000,"tradingSessionType":"PRE_RTH_POST",
        "attrList":["AUTO_FOREX"],"orderRationale":"hedge",
        "conditions":[{"id":2,"type":"PRICE","operator":"LE","value":"185","contractId":9}]})");
    limit->adaptor().place().settlementModeType = QXSettlementModeTypeCDP;
    const QVariantMap place = limit->adaptor().placeOrderParams();
    EXPECT_EQ(place.value("account_id"), "50012345");
    EXPECT_EQ(place.value("symbol"), "AAPL");
    EXPECT_EQ(place.value("action"), "BUY");
    EXPECT_EQ(place.value("order_type"), "LMT");
    EXPECT_EQ(place.value("quantity").toLongLong(), 5);
    EXPECT_EQ(place.value("quantity_scale").toLongLong(), 1);
    EXPECT_EQ(qx::Number::fromValue(place.value("limit_price"))->toDecimal(),
              qx::Decimal::fromString("189.35"));
    EXPECT_FALSE(place.contains("stop_price"));
    EXPECT_EQ(place.value("time_in_force"), "GTD");
    EXPECT_EQ(place.value("expire_time").toLongLong(), 1704240000);
    EXPECT_EQ(place.value("trading_session_type"), "PRE_RTH_POST");
    EXPECT_EQ(place.value("external_id"), "A-1");
    EXPECT_EQ(place.value("attrs[0]"), "CDP"); // the placement's attributes, not the listed ones
    EXPECT_FALSE(place.contains("attrs[1]"));
    EXPECT_EQ(place.value("remark"), "hedge");
    EXPECT_EQ(place.value("conditions[2].operator"), "LE");
    EXPECT_EQ(place.value("conditions[2].value"), "185");
    EXPECT_EQ(place.value("conditions[2].contract_id").toLongLong(), 9);

    limit->setIsModify(true);
    limit->adaptor().clearPlaceOrderParams();
    const QVariantMap modify = limit->adaptor().modifyOrderParams();
    EXPECT_EQ(modify.value("id"), "A-1");
    EXPECT_FALSE(modify.contains("external_id"));
    EXPECT_FALSE(modify.contains("attrs[0]")); // a modification keeps the attributes it has
    EXPECT_TRUE(limit->adaptor().placePreviewParams().contains("attrs[0]"));

    const QVariantMap cancel = limit->adaptor().cancelOrderParams();
    EXPECT_EQ(cancel, (QVariantMap{{"id", "A-1"}, {"account_id", "50012345"}}));
    EXPECT_TRUE(order(R"({"symbol":"AAPL"})")->adaptor().cancelOrderParams().isEmpty());

    const auto oddLot = order(R"({"orderId":"B-2","symbol":"00005","uniqueSymbol":"00005","market":"HK",
        "secType":"STK","action":"SELL","orderType":"LMT","limitPrice":"60","isOddLotSell":true,"totalQuantity":37})");
    EXPECT_EQ(
        oddLot->adaptor().placeOrderParams(),
        (QVariantMap{
            {"account_id", "50012345"}, {"symbol", "00005"}, {"external_id", "B-2"}, {"order_type", "MKT"}}));

    const auto stopLimit = order(R"({"symbol":"D05","market":"SI","secType":"STK","action":"SELL",
        "orderType":"STP_LMT","stopPrice":"36.1","limitPrice":"36","totalQuantity":100})");
    const QVariantMap stopParams = stopLimit->adaptor().placeOrderParams();
    EXPECT_TRUE(stopParams.contains("stop_price"));
    EXPECT_TRUE(stopParams.contains("limit_price"));

    const auto twap =
        order(R"({"symbol":"SPY","market":"US","secType":"STK","action":"BUY","orderType":"TWAP",
        "totalQuantity":5000,"params":{"startTime":"09:45","allowPastEndTime":false}})");
    const QVariantMap twapParams = twap->adaptor().placeOrderParams();
    EXPECT_FALSE(twapParams.contains("limit_price"));
    EXPECT_EQ(twapParams.value("start_time"), "09:45");
    EXPECT_EQ(twapParams.value("allow_past_end_time"), false);

    const auto mleg =
        order(R"({"symbol":"AAPL","market":"US","secType":"MLEG","isDebit":true,"orderType":"LMT",
        "limitPrice":"1.25","totalQuantity":2,"legs":[{"symbol":"AAPL","secType":"OPT","strike":"190",
        "right":"CALL","expiry":"20240119","action":"BUY","ratio":1}]})");
    const QVariantMap legParams = mleg->adaptor().placeOrderParams();
    EXPECT_FALSE(legParams.contains("symbol"));
    EXPECT_EQ(legParams.value("action"), "BUY");
    EXPECT_EQ(legParams.value("legs[0].strike"), "190");
}

TEST_F(QXOrderAdaptorTest, AttachedOrdersGoInOneRequest) {
    const auto main = order(R"({"orderId":"M","symbol":"AAPL","market":"US","secType":"STK","action":"BUY",
        "orderType":"LMT","limitPrice":"190","totalQuantity":10})");
    main->setAttachProfitOrder(order(R"({"orderId":"P","symbol":"AAPL","action":"SELL","orderType":"LMT",
        "attachType":"PROFIT","limitPrice":"200","totalQuantity":10})"));
    main->setAttachStopLossOrder(order(R"({"orderId":"L","symbol":"AAPL","action":"SELL","orderType":"STP",
        "attachType":"LOSS","stopPrice":"180","totalQuantity":10})"));
    const QVariantMap params = main->adaptor().multiOrderTradeParams();
    EXPECT_EQ(params.value("batchPlaceType"), "ATTACHED_OCA");
    const QVariantList requests = params.value("orderCreateReqs").toList();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].toMap().value("is_children"), false);
    EXPECT_EQ(requests[1].toMap().value("external_id"), "P");
    EXPECT_EQ(requests[2].toMap().value("is_children"), true);
    EXPECT_EQ(requests[2].toMap().value("source"), "desktop-mac");
    EXPECT_TRUE(main->attachProfitOrder()->adaptor().isAttachOrder());
    EXPECT_TRUE(main->adaptor().isMultiplePlaceOrder());
}

TEST_F(QXOrderAdaptorTest, IncompleteOrdersAreRefused) {
    const char *incomplete[] = {
        R"({"action":"BUY","orderType":"LMT","limitPrice":"1","totalQuantity":1})",      // no security
        R"({"symbol":"AAPL","orderType":"LMT","limitPrice":"1","totalQuantity":1})",     // no direction
        R"({"symbol":"AAPL","action":"BUY","orderType":"XYZ","totalQuantity":1})",       // unknown type
        R"({"symbol":"AAPL","action":"BUY","orderType":"MKT","totalQuantity":0})",       // no quantity
        R"({"symbol":"AAPL","action":"BUY","orderType":"LMT","totalQuantity":1})",       // no limit price
        R"({"symbol":"AAPL","action":"BUY","orderType":"STP","totalQuantity":1})",       // no stop price
        R"({"symbol":"AAPL","action":"BUY","orderType":"MKT","attrList":["MONETARY"]})", // no amount
        R"({"symbol":"AAPL","action":"BUY","orderType":"MKT","totalQuantity":1,"isModify":true})", // no id
    };
    for (const char *json : incomplete) {
        SCOPED_TRACE(json);
        std::optional<std::optional<qx::Error>> answer;
        order(json)->adaptor().checkDependency(
            [&](const std::optional<qx::Error> &error) { answer = error; });
        ASSERT_TRUE(answer);
        ASSERT_TRUE(*answer);
        EXPECT_EQ((*answer)->code, QXTradingHooks::IncompleteOrder);
    }
}

TEST_F(QXOrderAdaptorTest, BrokerLinkedOrdersNeedAnIdBeforePlacing) {
    const char *json =
        R"({"accountType":"ib_margin","symbol":"AAPL","market":"US","secType":"STK","action":"BUY",
        "orderType":"MKT","totalQuantity":3})";
    int requests = 0;
    std::optional<QString> nextId;
    QXHookOverride placeOrderID = QXTradingHooks::fetchPlaceOrderID().override(
        [&](const QString &symbol, QXTradingHooks::PlaceOrderIDCompletion completion) {
            ++requests;
            EXPECT_EQ(symbol, "AAPL");
            completion(nextId, std::nullopt);
        });
    // An answer with neither an id nor an error is a failure, never success.
    const auto first = order(json);
    std::optional<std::optional<qx::Error>> answer;
    first->adaptor().checkDependency([&](const std::optional<qx::Error> &error) { answer = error; });
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ((*answer)->code, QXTradingHooks::MissingOrderID);
    EXPECT_TRUE(first->orderId().isEmpty());

    nextId = QStringLiteral("778899");
    answer.reset();
    first->adaptor().checkDependency([&](const std::optional<qx::Error> &error) { answer = error; });
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    EXPECT_EQ(first->orderId(), "778899");
    EXPECT_EQ(first->adaptor().placeOrderParams().value("order_id"), "778899");
    // Asked once per order.
    first->adaptor().checkDependency([](const std::optional<qx::Error> &) {});
    EXPECT_EQ(requests, 2);

    // Without a reachable trade service the request fails with the service's error.
    placeOrderID.release();
    answer.reset();
    order(json)->adaptor().checkDependency([&](const std::optional<qx::Error> &error) { answer = error; });
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ((*answer)->code, QXTradingHooks::ServiceUnavailable);

    // Omnibus orders and modifications need no id from the service.
    answer.reset();
    order(R"({"accountType":"bs_cash","symbol":"AAPL","action":"BUY","orderType":"MKT","totalQuantity":3})")
        ->adaptor()
        .checkDependency([&](const std::optional<qx::Error> &error) { answer = error; });
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
}

TEST_F(QXOrderAdaptorTest, FlagsFromAttributesAndAccounts) {
    const auto oca =
        order(R"({"orderId":"1","symbol":"AAPL","attrList":["OCA","SUPER_ORDER"],"ocaGroupId":55})");
    EXPECT_TRUE(oca->adaptor().containsAttr("SUPER_ORDER"));
    EXPECT_FALSE(oca->adaptor().containsAttr(" "));
    EXPECT_TRUE(oca->adaptor().isOCA());
    EXPECT_TRUE(oca->adaptor().isOCAOrder());
    const QXHookOverride accountType =
        QXTradingHooks::currentTradeAccountType().override([] { return QStringLiteral("ib_margin"); });
    EXPECT_FALSE(oca->adaptor().isOCAOrder());

    const auto cdp = order(R"({"attrList":["CDP"]})");
    EXPECT_EQ(cdp->adaptor().settlementModeType(), QXSettlementModeTypeCDP);
    EXPECT_EQ(order("{\"symbol\":\"X\"}")->adaptor().settlementModeType(), QXSettlementModeTypeCash);

    const QXHookOverride tradeUnsupported = QXTradingHooks::isTradeUnsupported().override(
        [](const QXStockModel &stock) { return stock.symbol() == "HALT"; });
    EXPECT_FALSE(order(R"({"symbol":"HALT"})")->adaptor().canTrade());
    EXPECT_TRUE(order(R"({"symbol":"AAPL"})")->adaptor().canTrade());

    const auto fractional = order(R"({"symbol":"AMZN","market":"US","secType":"STK","orderType":"LMT",
        "totalQuantity":5,"totalQuantityScale":1})");
    EXPECT_TRUE(fractional->adaptor().isFractionalShares());
    EXPECT_TRUE(fractional->adaptor().oddLotLimitOrderSwitchTipText());
    EXPECT_FALSE(
        order(R"({"symbol":"AMZN","market":"US","secType":"STK","orderType":"LMT","totalQuantity":1})")
            ->adaptor()
            .oddLotLimitOrderSwitchTipText());

    const auto gbx =
        order(R"({"symbol":"VOD","market":"UK","secType":"STK","currency":"GBX","limitPrice":"72.5"})");
    EXPECT_EQ(gbx->adaptor().tradeLimitPriceWithCurrency(QStringLiteral("GBP")),
              qx::Decimal::fromString("0.725"));
    EXPECT_EQ(gbx->adaptor().tradeLimitPriceWithCurrency(std::nullopt), qx::Decimal::fromString("72.5"));
}

TEST_F(QXOrderAdaptorTest, TotalsIcebergPricesAndTags) {
    struct Case {
        const char *json;
        const char *text;
    };
    const Case totals[] = {
        {R"({"symbol":"AAPL","market":"US","secType":"STK","currency":"USD","totalMoney":"-1234.5"})",
         "1,234.50"},
        {R"({"symbol":"AAPL","market":"US","secType":"STK","currency":"USD","totalMoney":"99","isOrdered":true})",
         "99.00 USD"},
        {R"({"symbol":"VOD","market":"UK","secType":"STK","currency":"GBX","totalMoney":"7250","isOrdered":true})",
         "72.50 GBP"},
        {R"({"symbol":"NVDA","orderType":"TRAIL_LMT","totalMoney":"-5"})", "0.00"},
        {R"({"symbol":"AAPL","secType":"STK"})", "--"},
        {R"({"symbol":"AAPL","secType":"MLEG"})", "0.00"},
    };
    for (const Case &c : totals) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(order(c.json)->adaptor().displayTotalMoney(), c.text);
    }

    const auto iceberg = order(R"({"symbol":"AAPL","market":"US","secType":"STK","currency":"USD",
        "orderType":"ICEBERG","priceType":"BID_PRICE","isOrdered":true,"limitPrice":"190"})");
    EXPECT_EQ(iceberg->adaptor().displayIceBergPrice(1), "Bid USD");
    EXPECT_EQ(iceberg->adaptor().displaySimpleOrderType(), "Bid");
    iceberg->setPriceTypeText("LIMIT_PRICE");
    EXPECT_EQ(iceberg->adaptor().displayIceBergPrice(1), "190.00 USD");
    iceberg->setPriceTypeText("OTHER");
    EXPECT_EQ(iceberg->adaptor().displayIceBergPrice(1), "--");

    EXPECT_EQ(order(R"({"attrList":["REGULAR_SAVINGS_PLAN","AUTO_SWEEP"]})")->adaptor().fundTagImages(),
              (QStringList{"order_tag_auto_sweep", "order_tag_auto_invest"}));
    EXPECT_EQ(order(R"({"triggerCount":3})")->adaptor().displayTriggerCountHintWithIsPlaceOrder(false),
              "Expires after 3 triggers");
    EXPECT_EQ(order(R"({"triggerCount":0})")->adaptor().displayTriggerCountHintWithIsPlaceOrder(false), "");
    EXPECT_EQ(order(R"({"status":"Filled"})")->orderStatusString(), "Filled");
}

// What the placement record adds to the omnibus request: attributes by settlement mode, the client
// request id, and for a modified institution-group order the group's total quantity.
TEST_F(QXOrderAdaptorTest, PlacementRecordShapesTheRequest) {
    const char *json = R"({"orderId":"G-1","accountId":"A1","symbol":"D05","market":"SI","secType":"STK",
        "action":"BUY","orderType":"LMT","limitPrice":"35","totalQuantity":100,"attrList":["AUTO_FOREX"]})";
    struct Case {
        const char *name;
        bool modify, group, percentage, preview;
        qint64 settlement;
        const char *requestId;
        QStringList attrs;      // expected attrs[0], attrs[1], ...
        qint64 quantity, scale; // expected
    };
    const std::vector<Case> cases = {
        {"cash new order", false, false, false, false, QXSettlementModeTypeCash, nullptr, {}, 100, 0},
        {"depository new order", false, false, false, false, QXSettlementModeTypeCDP, "R-9", {"CDP"}, 100, 0},
        {"depository modification", true, false, false, false, QXSettlementModeTypeCDP, nullptr, {}, 100, 0},
        {"depository modification preview", true, false, false, true, QXSettlementModeTypeCDP, nullptr, {"CDP"}, 100, 0},
        {"group modification", true, true, false, false, QXSettlementModeTypeCash, "R-1", {}, 125, 1},
        {"group modification by percentage", true, true, true, false, QXSettlementModeTypeCash, nullptr, {}, 100, 0},
        {"group new order", false, true, false, false, QXSettlementModeTypeCash, nullptr, {}, 100, 0},
        {"modification outside a group", true, false, false, false, QXSettlementModeTypeCash, nullptr, {}, 100, 0},
    };
    QXTradingHooks::InstitutionContext context{1, "7", true, true};
    QXHookOverride institution;
    for (const Case &c : cases) {
        institution =
            c.group ? QXTradingHooks::institutionContext().override([&] { return std::optional(context); })
                    : QXTradingHooks::institutionContext().override({});
        const auto o = order(json);
        o->setIsModify(c.modify);
        QXPlaceModel &place = o->adaptor().place();
        place.settlementModeType = QXSettlementModeType(c.settlement);
        if (c.requestId) place.requestId = QString::fromLatin1(c.requestId);
        place.setInstTotalQuantity(qx::Decimal::fromString("12.5"));
        if (c.percentage) place.percentage = qx::Decimal::fromString("0.5");
        const QVariantMap params = c.preview ? o->adaptor().placePreviewParams() : o->adaptor().placeOrderParams();
        QStringList attrs;
        for (int i = 0; params.contains(QStringLiteral("attrs[%1]").arg(i)); ++i)
            attrs.append(params.value(QStringLiteral("attrs[%1]").arg(i)).toString());
        EXPECT_EQ(attrs, c.attrs) << c.name;
        EXPECT_EQ(params.value("request_id").toString(), QString::fromLatin1(c.requestId)) << c.name;
        EXPECT_EQ(params.contains("request_id"), c.requestId != nullptr) << c.name;
        EXPECT_EQ(params.value("quantity").toLongLong(), c.quantity) << c.name;
        EXPECT_EQ(params.value("quantity_scale").toLongLong(), c.scale) << c.name;
    }
    institution.release();

    QXPlaceModel split;
    split.setInstTotalQuantity(qx::Decimal::fromString("7"));
    EXPECT_EQ(split.instTotalQuantity, 7);
    EXPECT_EQ(split.instTotalQuantityScale, 0);
}

// A batch carrier is placed through the multi-order request with its batch's own parameters.
TEST_F(QXOrderAdaptorTest, BatchOrdersSendTheirBatchsRequest) {
    struct Batch final : QXPlaceBatchOrder {
        QVariantMap params() const override {
            return {{"batchPlaceType", "BATCH"}, {"orderCreateReqs", QVariantList{QVariantMap{{"symbol", "AAPL"}}}}};
        }
    };
    const auto carrier = order(R"({"symbol":"AAPL","market":"US","secType":"STK","action":"BUY",
        "orderType":"MKT","totalQuantity":1})");
    EXPECT_FALSE(carrier->adaptor().isMultiplePlaceOrder());
    carrier->adaptor().place().batchOrderModel = std::make_shared<Batch>();
    EXPECT_TRUE(carrier->adaptor().isBatchOrder());
    EXPECT_TRUE(carrier->adaptor().isMultiplePlaceOrder());
    EXPECT_EQ(carrier->adaptor().multiOrderTradeParams(), Batch().params());
}

TEST_F(QXOrderAdaptorTest, OperableOrdersUnderInstitutionLogins) {
    const auto own = order(R"({"accountId":"A1","groupId":7})");
    const auto parent = order(R"({"accountId":"A2","groupId":7,"attrList":["SUPER_ORDER"]})");
    EXPECT_TRUE(own->adaptor().canOpearateInCurrentContext()); // no institution
    QXTradingHooks::InstitutionContext context;
    context.masterAccountCategory = 5;
    context.currentAccountId = "A1";
    const QXHookOverride institution =
        QXTradingHooks::institutionContext().override([&] { return std::optional(context); });
    EXPECT_TRUE(own->adaptor().canOpearateInCurrentContext());
    EXPECT_FALSE(parent->adaptor().canOpearateInCurrentContext());
    context = {1, "7", true, true};
    EXPECT_FALSE(own->adaptor().canOpearateInCurrentContext());
    EXPECT_TRUE(parent->adaptor().canOpearateInCurrentContext());
    context = {1, "7", true, false};
    EXPECT_TRUE(own->adaptor().canOpearateInCurrentContext());
}
