#include "core/trading/QXTradeContract.h"

#include "core/models/QXBaseModel.h"
#include "core/security/QXSecurity.h"

#include "QXTradingTestSupport.h"
#include "support/decimal_text.h"

namespace {

using qx::test::dec;

} // namespace

class QXTradeContractTest : public QXTradingTest {};

TEST_F(QXTradeContractTest, TickSizeRangesAtTheirEdges) {
    const auto contract = QXOminibusContractModel::contractWithKeyValues(QXTradingJSON(R"({
        "symbol":"00700","market":"HK","secType":"STK","tickSizes":[
          {"begin":"0.01","end":"0.25","type":"CLOSED","tickSize":"0.001"},
          {"begin":"0.25","end":"0.5","type":"OPEN_CLOSED","tickSize":"0.005"},
          {"begin":"0.5","end":"10","type":"OPEN","tickSize":"0.01"},
          {"begin":"10","end":"20","type":"CLOSED_OPEN","tickSize":"0.02"},
          {"begin":"20","end":"Infinity","type":"CLOSED_OPEN","tickSize":"0.05"}]})"));
    ASSERT_TRUE(contract);
    struct Case {
        const char *price;
        std::optional<const char *> tick;
    };
    const Case cases[] = {
        {"0.009", std::nullopt}, {"0.01", "0.001"}, {"0.25", "0.001"}, {"0.2500001", "0.005"},
        {"0.5", "0.005"},        {"0.51", "0.01"},  {"9.99", "0.01"},  {"10", "0.02"},
        {"19.98", "0.02"},       {"20", "0.05"},    {"1e9", "0.05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.price);
        const std::optional<qx::Decimal> tick = contract->minTickOfPrice(dec(c.price));
        if (c.tick)
            EXPECT_EQ(tick, dec(*c.tick));
        else
            EXPECT_FALSE(tick);
    }
    // An open band with nothing else: neither bound belongs to it.
    const auto open = JSONObject::modelFromJSON<QXTickSizeRange>(
        QXTradingJSON(R"({"begin":"1","end":"2","type":"OPEN","tickSize":"0.1"})"));
    EXPECT_FALSE(open->matchPrice(dec("1")));
    EXPECT_FALSE(open->matchPrice(dec("2")));
    EXPECT_TRUE(open->matchPrice(dec("1.5")));
    EXPECT_FALSE(open->matchPrice(qx::Decimal::nan()));
}

TEST_F(QXTradeContractTest, ContractsMadeFromKeyValuesExpireTenMinutesLater) {
    double now = 1704164645000;
    const QXHookOverride serverTime = QXServerTimestampHook().override([&] { return now; });
    const auto omnibus =
        QXOminibusContractModel::contractWithKeyValues(QXTradingJSON(R"({"symbol":"AAPL"})"));
    const auto ib = QXIBContractModel::contractWithKeyValues(QXTradingJSON(R"({"lotSize":"1"})"));
    EXPECT_EQ(omnibus->latestRequestTime(), 1704164645000u);
    EXPECT_FALSE(omnibus->isExpired());
    EXPECT_FALSE(ib->isExpired());
    now += 600000;
    EXPECT_FALSE(omnibus->isExpired());
    now += 1;
    EXPECT_TRUE(omnibus->isExpired());
    EXPECT_TRUE(ib->isExpired());
    ASSERT_TRUE(omnibus->cachedOriginalKeyValues());
    EXPECT_EQ(omnibus->cachedOriginalKeyValues()->value("symbol"), "AAPL");
}

TEST_F(QXTradeContractTest, OmnibusCapabilitiesByOrderType) {
    const auto contract = QXOminibusContractModel::contractWithKeyValues(QXTradingJSON(R"({
        "symbol":"AAPL","market":"US","secType":"STK","currency":"USD","tradeable":true,"shortable":true,
        "capabilities":[
          {"orderType":"LMT","timeInForces":["DAY","GTC"],"tradingSessionTypes":["RTH","PRE_RTH_POST"],"oddLot":true},
          {"orderType":"MKT","timeInForces":["DAY"],"tradingSessionTypes":["RTH"]},
          {"orderType":"LMT","timeInForces":["GTD","DAY"],"tradingSessionTypes":["OVERNIGHT"],"oddLot":true}],
        "advancedOrderTypeSupports":{"OCA":{"supported":true,"availableOrderTypes":["LMT"]}}})"));
    EXPECT_EQ(contract->availableOrderTypeStrings(), (QStringList{"LMT", "MKT"}));
    EXPECT_EQ(contract->availableFractionalOrderTypeStrings(), QStringList{"LMT"});
    EXPECT_EQ(contract->availableTimeInforceStrings(), (QStringList{"DAY", "GTC", "GTD"}));
    EXPECT_EQ(contract->timeInForceStringsForOrderType("LMT"), (QStringList{"DAY", "GTC", "GTD"}));
    EXPECT_EQ(contract->tradingSessionStringsForOrderType("LMT"),
              (QStringList{"RTH", "PRE_RTH_POST", "OVERNIGHT"}));
    EXPECT_FALSE(contract->timeInForceStringsForOrderType("STP"));
    EXPECT_TRUE(contract->contractShortAble());
    EXPECT_EQ(contract->contractCurrency(), "USD");
    EXPECT_TRUE(contract->advancedOrderTypeSupports().value("OCA")->supported);

    const auto ib = QXIBContractModel::contractWithKeyValues(QXTradingJSON(R"({"lotSize":"100"})"));
    EXPECT_FALSE(ib->shortable()); // the broker said nothing
    EXPECT_FALSE(ib->timeInForceStringsForOrderType("LMT"));
}

TEST_F(QXTradeContractTest, BatchFetchCompletesOnceWhenAllAnswered) {
    QList<QXBatchFetchContracts::FetchCompletion> pending;
    const QXHookOverride fetch = QXBatchFetchContracts::fetchContract().override(
        [&](const std::shared_ptr<QXSecurity> &, QXBatchFetchContracts::FetchCompletion completion) {
            pending.append(completion);
        });
    int completions = 0;
    auto batch = QXBatchFetchContracts::fetch({std::make_shared<QXSecurity>("US", "AAPL", "STK"),
                                               std::make_shared<QXSecurity>("HK", "00700", "STK")},
                                              [&] { ++completions; });
    ASSERT_EQ(pending.size(), 2);
    const auto contract = QXIBContractModel::contractWithKeyValues(QXTradingJSON(R"({"lotSize":"1"})"));
    pending[1](contract, std::nullopt);
    pending[1](contract, std::nullopt); // a second answer for the same security counts once
    EXPECT_EQ(completions, 0);
    pending[0](nullptr, qx::Error{"test", 1, "no contract", {}});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(batch->contracts()[1], contract);
    EXPECT_FALSE(batch->contracts()[0]);

    int empty = 0;
    QXBatchFetchContracts::fetch({}, [&] { ++empty; });
    EXPECT_EQ(empty, 1);
}

namespace {

struct Receiver : QXContractResponseDelegate {
    int calls = 0;
    QString context;
    void contractOfContext(const QString &contextID, const std::shared_ptr<QXTradeContractDelegate> &,
                           const std::optional<qx::Error> &, const QXContractRequest &, bool) override {
        ++calls;
        context = contextID;
    }
};

} // namespace

TEST_F(QXTradeContractTest, RequestsAnswerTheirTargetWhileItLives) {
    auto receiver = std::make_shared<Receiver>();
    QXContractRequest request(receiver);
    request.setContextID("ctx-1");
    request.respond(nullptr, std::nullopt, false);
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_EQ(receiver->context, "ctx-1");
    receiver.reset();
    request.respond(nullptr, std::nullopt, false); // nobody to tell
}
