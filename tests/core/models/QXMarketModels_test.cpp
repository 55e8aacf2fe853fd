#include "core/models/QXBondStockModel.h"
#include "core/models/QXDecimal.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXQuotesUtil.h"
#include "core/models/QXStockBriefModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/persistence/QXCryptoBasicInfoManager.h"
#include "core/utilities/QXNumberFormat.h"
#include "support/decimal_text.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

using qx::test::dec;

// Hong Kong wall time of a day as milliseconds since 1970.
double hk(int day, int hour, int minute, int ms = 0) {
    return double(
        QDateTime(QDate(2024, 6, day), QTime(hour, minute), QTimeZone("Asia/Shanghai")).toMSecsSinceEpoch() +
        ms);
}

} // namespace

TEST(QXMarketModelsTest, USDictionariesWithNullsAndNumbersAsText) {
    const auto us = JSONObject::modelFromJSON<QXUSStockModel>({
        {"symbol", "AAPL"},
        {"market", "US"},
        {"secType", "STK"},
        {"latestPrice", "189.25"}, // a number as text
        {"preClose", 188.5},
        {"open", QVariant()}, // null
        {"volume", "12,345"}, // not a number in the C locale
        {"halted", "0"},
        {"otc", 1},
        {"marketStatusCode", "5a"},
        {"hourTrading", QVariantMap{{"tag", "盘后"}, {"latestPrice", "190.10"}, {"volume", 1200}}},
        {"ulStockBrief", QVariantMap{{"symbol", "SPY"}, {"latestPrice", 500}}},
        {"openAndCloseTimeList", QVariantList{QVariantList{1.0, 2.0}, QVariantList{3.0, 4.0}}},
    });
    ASSERT_TRUE(us);
    EXPECT_EQ(us->latestPrice(), dec("189.25"));
    EXPECT_EQ(us->preClose(), dec("188.5"));
    EXPECT_FALSE(us->open());
    EXPECT_FALSE(us->volume());
    EXPECT_TRUE(us->otc());
    EXPECT_EQ(us->qx_marketStatus(), 0);
    EXPECT_EQ(us->adjPreClose(), dec("188.5"));
    us->setAdjPreClose(dec("180"));
    EXPECT_EQ(us->adjPreClose(), dec("180"));
    ASSERT_TRUE(us->hourTrading());
    EXPECT_EQ(us->hourTrading()->latestPrice(), dec("190.1"));
    EXPECT_EQ(us->ulStockBrief()->symbol(), "SPY");
    EXPECT_EQ(us->getAllTradingTimes().size(), 2);
    EXPECT_FALSE(us->isIndexStock());

    QXBaseStock index;
    index.setSymbolType("index");
    index.setSecType("FUT");
    EXPECT_TRUE(index.isIndexStock());
    QXBaseStock spx;
    spx.setSymbol(".SPX");
    spx.setSecType("STK");
    EXPECT_TRUE(spx.isIndexStock());
    spx.setMarketStatusCode("5");
    EXPECT_EQ(spx.qx_marketStatus(), 5);
}

TEST(QXMarketModelsTest, OtherMarketsMapTheirOwnKeys) {
    const auto a =
        JSONObject::modelFromJSON<QXAStockModel>({{"symbol", "600519"},
                                                  {"market", "CN"},
                                                  {"secType", "STK"},
                                                  {"eps", 1.5},
                                                  {"epsTTM", 9},
                                                  {"highLimit", "1900.00"},
                                                  {"afterMarket", QVariantMap{{"close", "1800"}}}});
    EXPECT_EQ(a->epsTTM(), dec("1.5"));
    EXPECT_EQ(a->market(), "SH");
    EXPECT_EQ(a->highLimit(), dec("1900"));
    EXPECT_EQ(a->afterMarket()->close(), dec("1800"));

    const auto uk = JSONObject::modelFromJSON<QXUKStockModel>({{"symbol", "VOD.UK"}, {"market", "UK"}});
    EXPECT_EQ(uk->listingDate(), 0.0);

    const auto bond = JSONObject::modelFromJSON<QXBondStockModel>({{"symbol", "US912828"},
                                                                   {"market", "BOND"},
                                                                   {"secType", "BOND"},
                                                                   {"currency", "USD"},
                                                                   {"ytm", "4.25"}});
    EXPECT_EQ(bond->ytm(), dec("4.25"));
    EXPECT_EQ(bond->toJSON()->value("tradeCurrency"), "USD");
    bond->setCurrency(QString());
    EXPECT_FALSE(bond->toJSON()->contains("tradeCurrency"));

    const double maturity = 1717200000000;
    bond->setMaturityDate(qx::Decimal(qint64(maturity)));
    EXPECT_EQ(bond->contractState(maturity - 604800000.0 - 1), QXBondContractStateNormal);
    EXPECT_EQ(bond->contractState(maturity - 604800000.0), QXBondContractStateNearMaturity);
    EXPECT_EQ(bond->contractState(maturity + 86400000.0 - 1), QXBondContractStateNearMaturity);
    EXPECT_EQ(bond->contractState(maturity + 86400000.0), QXBondContractStateMatured);
    bond->setMaturityDate(std::nullopt);
    EXPECT_EQ(bond->contractState(maturity), QXBondContractStateNormal);

    QXCCStockModel crypto;
    crypto.setSymbol("BTC.USD.CC");
    EXPECT_EQ(crypto.maxScale(), qx::Number(2)); // the information is not loaded: kept
    QXCryptoBasicInfoManager::shared().setTickSizes({{"BTC.USD.CC", 6}});
    EXPECT_EQ(crypto.maxScale(), qx::Number(2));
    crypto.setMaxScale(qx::Number(4));
    EXPECT_EQ(crypto.maxScale(), qx::Number(4));
    QXCryptoBasicInfoManager::shared().setTickSizes({});
}

TEST(QXMarketModelsTest, StrikesTakeThePriceDecimalsWithoutGrouping) {
    const auto hkWarrant = JSONObject::modelFromJSON<QXHKStockModel>(
        {{"symbol", "12345"}, {"market", "HK"}, {"secType", "WAR"}, {"strike", "18000"}});
    EXPECT_EQ(hkWarrant->strike(), "18000.000");
    const auto si = JSONObject::modelFromJSON<QXSIStockModel>(
        {{"symbol", "CXXW"}, {"market", "SI"}, {"secType", "WAR"}, {"strike", 12345.5}});
    EXPECT_EQ(si->strike(), "12345.500");
    const auto au = JSONObject::modelFromJSON<QXAUStockModel>(
        {{"symbol", "XYZ"}, {"market", "AU"}, {"secType", "WAR"}, {"strike", "2.5"}});
    EXPECT_EQ(au->strike(), "2.5"); // kept as sent
    const auto none = JSONObject::modelFromJSON<QXHKStockModel>({{"symbol", "00700"}, {"market", "HK"}});
    EXPECT_TRUE(none->strike().isNull());
}

TEST(QXMarketModelsTest, GreyMarketStatesFollowTheHongKongDay) {
    QXHKStockModel stock;
    stock.setMarket("HK");
    auto schedule = std::make_shared<QXHKGreyMarketInfoModel>();
    schedule->setGreyOpeningTime(qx::Decimal(qint64(hk(10, 16, 15))));
    schedule->setGreyClosingTime(qx::Decimal(qint64(hk(10, 18, 30))));
    stock.setGreyMarketDetail(schedule);
    EXPECT_EQ(stock.greyMarketState(), 0); // no IPO detail yet
    stock.setIpoDetail(QVariantMap());
    EXPECT_FALSE(stock.isIPOState());
    const struct {
        double now;
        qint64 state;
    } cases[] = {
        {hk(10, 11, 59), 1}, {hk(10, 12, 0), 2}, {hk(10, 16, 15), 3},  {hk(10, 18, 30), 3},
        {hk(10, 18, 31), 4}, {hk(11, 0, 0), 4},  {hk(11, 0, 0, 1), 5},
    };
    for (const auto &c : cases) {
        stock.updateGreyMarketState(c.now);
        EXPECT_EQ(stock.greyMarketState(), c.state)
            << QDateTime::fromMSecsSinceEpoch(qint64(c.now)).toString().toStdString();
    }
    stock.updateGreyMarketState(hk(10, 18, 31));
    EXPECT_TRUE(stock.isShowGreyMarketData());
    EXPECT_TRUE(stock.isGreyMarketInTradingExtended(hk(10, 18, 35)));
    EXPECT_FALSE(stock.isGreyMarketInTradingExtended(hk(10, 18, 35, 1)));
    stock.setMarket("US");
    EXPECT_FALSE(stock.isShowGreyMarketData());
    EXPECT_TRUE(stock.isGreyMarketInTradingExtended(hk(10, 18, 35)));
}

TEST(QXMarketModelsTest, BriefsPresentTheSessionPrice) {
    const auto brief = JSONObject::modelFromJSON<QXStockBriefModel>(
        {{"symbol", "AAPL"},
         {"market", "US"},
         {"secType", "STK"},
         {"latestPrice", "100"},
         {"underlyingSymbol", "U"},
         {"stockSymbol", "S"},
         {"hourTrading", QVariantMap{{"tag", "盘前"}}},
         {"overnightTrading", QVariantMap{{"latestPrice", "102"}}}});
    ASSERT_TRUE(brief);
    EXPECT_EQ(brief->stockSymbol(), "U");
    EXPECT_EQ(brief->presentLatestPrice(), dec("100")); // the snapshot has no price
    EXPECT_EQ(brief->latestPriceFromPositionCalculateMode(1), dec("100"));
    EXPECT_EQ(brief->latestPriceFromPositionCalculateMode(2), dec("102"));
    brief->hourTrading()->setLatestPrice(dec("101"));
    EXPECT_EQ(brief->latestPriceFromPositionCalculateMode(0), dec("101"));
    brief->overnightTrading()->setLatestPrice(std::nullopt);
    EXPECT_EQ(brief->latestPriceFromPositionCalculateMode(2), dec("101"));
}

TEST(QXMarketModelsTest, OptionModelSessionsContractSizeAndPrices) {
    QXUSOptionModel fresh;
    EXPECT_EQ(fresh.market(), "US");
    EXPECT_EQ(fresh.secType(), "OPT");

    const auto option = JSONObject::modelFromJSON<QXUSOptionModel>(
        {{"symbol", "AAPL"},
         {"expiry", "20240621"},
         {"strike", "150"},
         {"right", "call"},
         {"volatility", "25"},
         {"multiplier", 100},
         {"contractSize", "0"},
         {"ratesBonds", "0.0512345678"},
         {"session", "CURB"},
         {"sessionList", QVariantMap{{"CURB", QVariantList{QVariantMap{{"start", 1}}}}}},
         {"askPrice", "1.2"},
         {"bidPrice", "1.0"},
         {"latestPrice", "1.15"}});
    ASSERT_TRUE(option);
    EXPECT_EQ(option->right(), "CALL");
    EXPECT_EQ(option->volatility(), dec("0.25"));
    EXPECT_EQ(option->contractSizeValue(), dec("100")); // "0" falls back to the multiplier
    option->setContractSize("50");
    EXPECT_EQ(option->contractSizeValue(), dec("50"));
    EXPECT_EQ(option->ratesBonds(), dec("0.051235"));
    EXPECT_EQ(option->sessionStatus(), QXOptionSessionStatusCURB);
    EXPECT_FALSE(option->supportPreHourTrading());
    EXPECT_TRUE(option->supportHourTrading());
    EXPECT_EQ(option->getAllTradingTimes().size(), 1);
    EXPECT_EQ(option->midPointPrice(), dec("1.1"));
    EXPECT_EQ(option->expiryInterval(),
              QDateTime(QDate(2024, 6, 21), QTime(0, 0), QTimeZone("America/New_York")).toMSecsSinceEpoch());
    EXPECT_EQ(option->timeValueFrom(dec("149")), dec("1.1"));
    EXPECT_EQ(option->timeValueFrom(dec("151")), dec("0.1"));
    EXPECT_EQ(option->intrinsicValueFrom(dec("151")), dec("1"));

    option->setSession("LUNCH");
    EXPECT_EQ(option->sessionStatus(), QXOptionSessionStatusRTH);
    option->setSession("CLOSE");
    EXPECT_EQ(option->sessionStatus(), QXOptionSessionStatusClose);

    // Days to expiry from the expiry instant, in the market's zone.
    const double now = double(
        QDateTime(QDate(2024, 6, 18), QTime(15, 0), QTimeZone("America/New_York")).toMSecsSinceEpoch());
    EXPECT_EQ(QXQuotesUtil::distanceToExpiryFromInterval(option->expiryInterval(), "US", now), 3);
}

TEST(QXMarketModelsTest, OptionsArePricedThroughTheInstalledCalculator) {
    QXOptionCalculateModel seen;
    const QXHookOverride calculator = QXOptionCalculatorHook().override(
        [&seen](const QXOptionCalculateModel &input) -> std::optional<QXOptionGreekModel> {
            seen = input;
            QXOptionGreekModel greeks;
            greeks.delta = qx::Decimal::fromString("0.5");
            return greeks;
        });
    std::function<void(const QString &)> pending;
    const QXHookOverride symbolFetch = QXOptionStockSymbolFetchHook().override(
        [&pending](const QString &, const QString &, const QString &, const QString &, const QString &,
                   std::function<void(const QString &)> done) { pending = std::move(done); });

    auto option = std::make_shared<QXUSOptionModel>();
    option->setSymbol("AAPL");
    option->setStrike("150");
    option->setRight("PUT");
    option->setBidPrice(dec("2"));
    option->compileWithHandler();
    EXPECT_EQ(option->stkSymbol(), "AAPL");
    EXPECT_EQ(seen.calcMode, 1);
    EXPECT_EQ(seen.midPrice, dec("2"));
    EXPECT_EQ(option->delta(), dec("0.5"));

    // An index option waits for its underlying symbol; a model gone by then is not priced.
    auto index = std::make_shared<QXUSOptionModel>();
    index->setSymbol("SPXW");
    index->compileWithHandler();
    EXPECT_TRUE(index->isIndexOption());
    ASSERT_TRUE(pending);
    pending("SPX");
    EXPECT_EQ(index->stkSymbol(), "SPX");
    EXPECT_EQ(seen.calcMode, 2);
    index->compileWithHandler();
    index.reset();
    pending("SPX"); // nothing happens

    EXPECT_FALSE(QXQuotesUtil::isIndexOption("SPXL 20240119 10 CALL"));
    EXPECT_TRUE(QXQuotesUtil::isIndexOption("SPX 20240119 4500 CALL"));
}

TEST(QXMarketModelsTest, ScaledDecimals) {
    const struct {
        qint64 value, offset;
        const char *number, *decimalText, *group;
        double asDouble;
    } cases[] = {
        {5, 3, "0.005", "0.005", "0.005", 0.005},
        {-125, 2, "-1.25", "-1.25", "-1.25", -1.25},
        {0, 2, "0.00", "0.00", "0", 0},
        {125, 0, "125", "125", "125", 125},
        {125, -2, "125", "125", "125", 125},
        {120, 2, "1.20", "1.20", "1.2", 1.2},
        {123456789, 2, "1234567.89", "1,234,567.89", "1,234,567.89", 1234567.89},
    };
    QXNumberFormat::setGroupingEnabled(true);
    for (const auto &c : cases) {
        const QXDecimal d(c.value, c.offset);
        EXPECT_EQ(d.displayNumberString(), c.number) << c.value;
        EXPECT_EQ(d.displayDecimalString().replace(QLocale().groupSeparator(), ","), c.decimalText)
            << c.value;
        EXPECT_EQ(d.displayGroupString(), c.group) << c.value;
        EXPECT_DOUBLE_EQ(d.decimalsValue(), c.asDouble);
    }
    QXNumberFormat::setGroupingEnabled(false);
    EXPECT_EQ(QXDecimal(123456789, 2).displayGroupString(), "1234567.89");
    QXNumberFormat::setGroupingEnabled(true);

    EXPECT_EQ(QXDecimal(125, 2).displayNumberWithScale(1), "1.2"); // halves to even
    EXPECT_EQ(QXDecimal(-125, 2).abs().value(), dec("1.25"));
    EXPECT_EQ(QXDecimal(5, 3).originalNumber(), qx::Number(dec("0.005")));
    EXPECT_EQ(QXDecimal(10, 1).dividing(0).isNaN(), true);
    EXPECT_EQ(QXDecimal(10, 1).dividing(4).value(), dec("0.25"));
    EXPECT_EQ(QXDecimal(7, 1000).exactDecimal(), qx::Decimal());
}
