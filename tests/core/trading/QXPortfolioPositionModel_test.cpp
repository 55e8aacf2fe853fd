#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXPortfolioPositionModel.h"

#include "core/models/QXBaseModel.h"
#include "core/security/QXSecurity.h"

#include "QXTradingTestSupport.h"

#include "asset_and_position_snapshot.pb.h"
#include "position_snapshot.pb.h"
#include "support/decimal_text.h"

namespace {

using qx::test::dec;

} // namespace

class QXPortfolioPositionTest : public QXTradingTest {};

TEST_F(QXPortfolioPositionTest, ProfitLossAndCostOfLongAndShortPositions) {
    struct Case {
        const char *name;
        const char *account;
        const char *json;
        const char *marketValue;
        const char *cost;
        const char *unrealised;
        const char *rate;
        const char *diff; // per unit at the latest price, signed by side
    };
    const Case cases[] = {
        {"long stock", "bs_cash",
         R"({"symbol":"AAPL","market":"US","secType":"STK","position":100,"averageCost":"150","latestPrice":"160"})",
         "16000", "15000", "1000", "0.0666666666666666666666666666666666667", "10"},
        {"short stock below cost", "bs_margin",
         R"({"symbol":"TSLA","market":"US","secType":"STK","position":-50,"averageCost":"200","latestPrice":"180"})",
         "-9000", "-10000", "1000", "0.1", "20"},
        {"fractional long", "bs_cash",
         R"({"symbol":"AMZN","market":"US","secType":"STK","position":25,"positionScale":1,"averageCost":"100",
            "latestPrice":"90"})",
         "225", "250", "-25", "-0.1", "-10"},
        {"long option, cost per contract", "ib_margin",
         R"({"symbol":"AAPL","market":"US","secType":"OPT","position":2,"multiplier":100,"averageCost":"250",
            "latestPrice":"3"})",
         "600", "500", "100", "0.2", "0.5"},
        {"long option, cost per share", "bs_margin",
         R"({"symbol":"AAPL","market":"US","secType":"OPT","position":2,"multiplier":100,"averageCost":"2.5",
            "latestPrice":"3"})",
         "600", "500", "100", "0.2", "0.5"},
        {"short option", "bs_margin",
         R"({"symbol":"SPY","market":"US","secType":"OPT","position":-3,"multiplier":100,"averageCost":"4",
            "latestPrice":"5"})",
         "-1500", "-1200", "-300", "-0.25", "-1"},
        {"long futures", "bs_margin",
         R"({"symbol":"ESmain","market":"US","secType":"FUT","position":1,"multiplier":50,"averageCost":"5000",
            "latestPrice":"5010.25"})",
         "250512.5", "250000", "512.5", "0.00205", "10.25"},
        {"short futures", "bs_margin",
         R"({"symbol":"CLmain","market":"US","secType":"FUT","position":-2,"multiplier":1000,"averageCost":"80",
            "latestPrice":"78.5"})",
         "-157000", "-160000", "3000", "0.01875", "1.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString account = QString::fromLatin1(c.account);
        const QXHookOverride accountType =
            QXTradingHooks::currentTradeAccountType().override([account] { return account; });
        const auto position = QXPortfolioPositionModel::positionWithKeyValues(QXTradingJSON(c.json));
        ASSERT_TRUE(position);
        position->updateProperties();
        EXPECT_EQ(position->marketValue(), dec(c.marketValue));
        EXPECT_EQ(position->totalCost(), dec(c.cost));
        EXPECT_EQ(position->unrealPnl(), dec(c.unrealised));
        EXPECT_EQ(position->pnlRate()->rounded(20), dec(c.rate).rounded(20));
        EXPECT_EQ(position->profitLossDiffByCost(), dec(c.diff));
    }
}

TEST_F(QXPortfolioPositionTest, DifferencesNeedAHoldingAndAPrice) {
    const auto flat = QXPortfolioPositionModel::positionWithKeyValues(
        QXTradingJSON(R"({"symbol":"AAPL","position":0,"averageCost":"1","latestPrice":"2"})"));
    EXPECT_FALSE(flat->profitLossDiffByCost());
    const auto noPrice = QXPortfolioPositionModel::positionWithKeyValues(
        QXTradingJSON(R"({"symbol":"AAPL","position":5,"averageCost":"1","averageCostByAverage":"1.2"})"));
    EXPECT_FALSE(noPrice->profitLossDiffByCost());
    EXPECT_FALSE(noPrice->profitLossDiffByAverageCost());
    EXPECT_FALSE(noPrice->profitLossDiffByCarryCost());
    // The service's values stand until a price arrives.
    const auto served = QXPortfolioPositionModel::positionWithKeyValues(
        QXTradingJSON(R"({"symbol":"AAPL","position":5,"marketValue":"100","unrealPnlPercent":"0.05"})"));
    EXPECT_EQ(served->marketValue(), qx::Decimal(100));
    EXPECT_EQ(served->pnlRate(), dec("0.05"));
    EXPECT_EQ(served->displayPNLRate(), "+5.00%");
    EXPECT_EQ(served->displayMarketValue(), "100.00");
    EXPECT_EQ(served->displayUnrealPNL(), "--");
}

TEST_F(QXPortfolioPositionTest, ObserversHearWhatChanged) {
    double serverTime = 1000;
    const QXHookOverride serverTimeHook = QXServerTimestampHook().override([&] { return serverTime; });
    const auto position = QXPortfolioPositionModel::positionWithKeyValues(QXTradingJSON(
        R"({"symbol":"AAPL","market":"US","secType":"STK","position":10,"averageCost":"100","latestPrice":"100"})"));
    QStringList heard;
    auto marketValue = position->observe("marketValue", [&](const QString &path) { heard.append(path); });
    auto stamp = position->observe("timestamp", [&](const QString &path) { heard.append(path); });
    auto cost = position->observe("averageCost", [&](const QString &path) { heard.append(path); });

    EXPECT_TRUE(position->updateLatestPrice(dec("101")));
    EXPECT_EQ(heard, (QStringList{"timestamp", "marketValue"}));
    heard.clear();
    EXPECT_FALSE(position->updateLatestPrice(dec("101.0")));
    EXPECT_FALSE(position->updateLatestPrice(std::nullopt));
    EXPECT_TRUE(heard.isEmpty());

    EXPECT_FALSE(position->updateBriefPrice(qx::Decimal(0))); // a brief price of 0 is no price
    const auto hk = QXPortfolioPositionModel::positionWithKeyValues(
        QXTradingJSON(R"({"symbol":"00700","market":"HK","secType":"STK","position":100})"));
    EXPECT_FALSE(hk->updateBriefPrice(dec("300"))); // only US stock positions take brief prices

    position->updateTimestamp(); // the same server time still changes the stamp
    EXPECT_EQ(heard, QStringList{"timestamp"});
    heard.clear();
    stamp.cancel();
    marketValue.cancel();
    position->updatePosition(20, 0);
    position->updateProperties();
    EXPECT_TRUE(heard.isEmpty());

    // A copy starts without observers.
    const QXPortfolioPositionModel copy(*position);
    const_cast<QXPortfolioPositionModel &>(copy).updateLatestPrice(dec("200"));
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(QXPortfolioPositionTest, CombinationsTradeOnTheirSide) {
    const auto combo = QXPortfolioPositionModel::positionWithKeyValues(QXTradingJSON(R"({
        "symbol":"AAPL","market":"US","secType":"MLEG","position":-2,"averageCost":"1.5","latestPrice":"1.2",
        "legPositions":[
          {"symbol":"AAPL","market":"US","secType":"OPT","expiry":"20240119","strike":"190","right":"CALL","position":-2},
          {"symbol":"AAPL","market":"US","secType":"OPT","expiry":"20240119","strike":"195","right":"CALL","position":2},
          {"symbol":"AAPL","market":"US","secType":"STK","position":100}]})"));
    EXPECT_EQ(combo->customOptionComboType(), QXCustomOptionComboTypeWithStock);

    const auto closeSell = combo->realTradeSecurityWith(QXPositionOpenTypeClose, QXTradeActionNone);
    const auto closeBuy = combo->realTradeSecurityWith(QXPositionOpenTypeClose, QXTradeActionBuy);
    const auto open = combo->realTradeSecurityWith(QXPositionOpenTypeOpen, QXTradeActionBuy);
    ASSERT_TRUE(closeSell && closeBuy && open);
    // Held short: the reversed combination is the side with positive legs.
    EXPECT_EQ(combo->sidablePositionToSecurity(closeSell.get()), qx::Decimal(2));
    EXPECT_EQ(combo->sidablePositionToSecurity(closeBuy.get()), qx::Decimal(-2));
    EXPECT_EQ(combo->sidablePositionToSecurity(open.get()), qx::Decimal(2));
    EXPECT_EQ(combo->sidableAverageCostToSecurity(closeSell.get()), dec("-1.5"));
    EXPECT_EQ(combo->sidableAverageCostToSecurity(nullptr), dec("1.5"));

    const auto stock = QXPortfolioPositionModel::positionWithKeyValues(
        QXTradingJSON(R"({"symbol":"AAPL","market":"US","secType":"STK","position":100,"salableQty":"80"})"));
    const auto same = std::make_shared<QXSecurity>("US", "AAPL", "STK");
    const auto other = std::make_shared<QXSecurity>("US", "MSFT", "STK");
    EXPECT_EQ(stock->sidablePositionToSecurity(same.get()), qx::Decimal(100));
    EXPECT_EQ(stock->sidableSalableQtyToSecurity(same.get()), qx::Decimal(80));
    EXPECT_FALSE(stock->sidablePositionToSecurity(other.get()));
    EXPECT_EQ(stock->realTradeSecurityWith(QXPositionOpenTypeClose, QXTradeActionSell)->symbol(), "AAPL");
    EXPECT_EQ(stock->quantityText(true), "80");

    EXPECT_TRUE(combo->isMatch("aapl"));
    EXPECT_FALSE(combo->isMatch("MSFT"));
}

TEST_F(QXPortfolioPositionTest, IdentityKeysAndUnderlyings) {
    const auto option = QXPortfolioPositionModel::positionWithKeyValues(QXTradingJSON(
        R"({"symbol":"TCH","uniqueSymbol":"TCH 240429 400.00 C","market":"HK","secType":"WAR","contractId":88,
            "underlyingSymbol":"00700","nameCN":"Tencent Call"})"));
    EXPECT_EQ(option->uniqueKey(), "88_TCH 240429 400.00 C");
    ASSERT_TRUE(option->stkSecurity());
    EXPECT_EQ(option->stkSecurity()->symbol(), "00700");
    EXPECT_EQ(option->stkSecurity()->secType(), "STK");
    EXPECT_TRUE(option->needSTKFinancial());
    EXPECT_TRUE(option->isMatch("tencent"));
    const auto stock = QXPortfolioPositionModel::positionWithKeyValues(
        QXTradingJSON(R"({"symbol":"AAPL","secType":"STK"})"));
    EXPECT_FALSE(stock->stkSecurity());
    EXPECT_EQ(stock->uniqueKey(), "_AAPL");

    auto futures = QXPortfolioPositionModel::positionWithKeyValues(
        QXTradingJSON(R"({"symbol":"ESmain","secType":"FUT"})"));
    auto contract = JSONObject::modelFromJSON<QXFuturesContractModel>(
        QXTradingJSON(R"({"contractCode":"ES2403","name":"E-mini S&P 500 2403"})"));
    futures->setContractModel(contract);
    EXPECT_EQ(futures->nameCN(), "E-mini S&P 500 2403");
}

TEST_F(QXPortfolioPositionTest, SnapshotsBuildPositionsAndTheirSummary) {
    com::quarnhold::alpha::asset::AssetAndPositionSnapshot snapshot;
    auto *p = snapshot.add_positionsnapshot();
    p->set_symbol("00700");
    p->set_market("HK");
    p->set_sectype("STK");
    p->set_currency("HKD");
    p->set_position(300);
    p->set_averagecost(320.5);
    p->mutable_latestprice()->set_value(330.1);
    p->mutable_salableqty()->set_value(200);
    p->add_combotypes("COVERED");
    auto *summary = snapshot.mutable_positionsummary();
    summary->set_basecurrency("HKD");
    summary->set_grosspositionvalue("99030.00");
    summary->set_totalpositionpnl("2880.5");
    summary->set_totaltodaypnl("not a number");

    const QXPortfolioPositionGroupModel group(snapshot);
    ASSERT_EQ(group.positions.size(), 1);
    const QXPortfolioPositionModel &position = *group.positions.first();
    EXPECT_EQ(position.latestPrice(), dec("330.1"));
    EXPECT_EQ(position.averageCost(), dec("320.5"));
    EXPECT_EQ(position.salableQty(), qx::Decimal(200));
    EXPECT_EQ(position.comboTypes(), QStringList{"COVERED"});
    EXPECT_EQ(position.profitLossDiffByCost(), dec("9.6"));
    ASSERT_TRUE(group.segmentSummary);
    EXPECT_EQ(group.segmentSummary->baseCurrency, "HKD");
    EXPECT_EQ(group.segmentSummary->grossPositionValue, dec("99030"));
    EXPECT_FALSE(group.segmentSummary->totalTodayPnl);
}
