#include "core/models/QXBondStockModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMLegStockModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityTestSupport.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/QXNumberFormat.h"
#include "support/decimal_text.h"

#include <gtest/gtest.h>

namespace {

using qx::test::dec;
using qx::test::record;

struct ColumnTexts : testing::Test {
    void SetUp() override { QXNumberFormat::setGroupingEnabled(true); }
};

struct Case {
    const char *what;
    QString actual;
    QString expected; // null: the column has no text for the record
};

void expectCases(std::initializer_list<Case> cases) {
    for (const Case &c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.what;
        EXPECT_EQ(c.actual.isNull(), c.expected.isNull()) << c.what;
    }
}

} // namespace

TEST_F(ColumnTexts, FuturesWriteTheirPriceItemInTheContractsForm) {
    const auto future = record("FUT", "ES2403", "FUT");
    auto item = std::make_shared<QXMarketFullPriceItemModel>();
    item->setQuotesLastPrice(dec("512325"));
    item->setQuotesPreClose(dec("510000"));
    item->setQuotesPreSettlement(dec("510100"));
    item->setQuotesLimitUp(dec("561000"));
    item->setQuotesDayAddPosition(dec("-1250"));
    item->setNewvol(1200);
    item->setPosition(2345678);
    future->setPriceItem(item);
    QXSecurityAdaptor &a = future->adaptor();
    // Without contract details the prices have no form yet.
    EXPECT_EQ(a.stringLastPrice(), "--");

    auto contract = std::make_shared<QXFuturesContractModel>();
    contract->setDisplayMultiplier(dec("0.01"));
    contract->setMaxScale(2);
    contract->setName(QStringLiteral("E-mini S&P 500 2403"));
    contract->setFirstNoticeDate(QStringLiteral("20240315"));
    contract->setLastTradingDate(QStringLiteral("2024031"));
    future->future().setContractModel(contract);
    expectCases({
        {"last price", a.stringLastPrice(), "5,123.25"},
        {"previous close", a.stringPreClose(), "5,100.00"},
        {"change with its sign", a.stringChange(), "+23.25"},
        {"change rate", a.stringChangeRate(), "+0.46%"},
        {"pre-settlement", a.stringPreSettlement(), "5,101.00"},
        {"limit up", a.stringLimitUp(), "5,610.00"},
        {"no limit down", a.stringLimitDown(), "--"},
        {"latest volume", a.stringNewvol(), "1,200"},
        {"open interest", a.stringPosition(), "2,345,678"},
        {"open interest change", a.stringDayAddPosition(), "-1,250"},
        {"first notice day", a.stringFirstNoticeDate(), "2024/03/15"},
        {"a date of 7 characters is none", a.stringLastTradingDate(), QString()},
        {"chart title", a.stringSymbolForChart(), "E-mini S&P 500 2403"},
    });

    // The futures-only texts of a stock are none.
    const auto us = record("US", "AAPL", "STK");
    expectCases({
        {"stock latest volume", us->adaptor().stringNewvol(), QString()},
        {"stock pre-settlement", us->adaptor().stringPreSettlement(), QString()},
        {"stock first notice day", us->adaptor().stringFirstNoticeDate(), QString()},
        {"stock last trading day", us->adaptor().stringLastTradingDate(), QString()},
    });
}

TEST_F(ColumnTexts, PeriodChangesOddLotsAndFundamentals) {
    const auto si = record("SI", "D05", "STK");
    const auto model = si->siStockModel();
    ASSERT_TRUE(model);
    model->setLatestPrice(dec("36.5"));
    model->setPreClose(dec("36"));
    auto oddLot = std::make_shared<QXSIStockOddLotAskBidModel>();
    oddLot->setBidPrice(dec("36.4"));
    oddLot->setBidSize(dec("15000"));
    model->setOddLot(oddLot);
    auto f = std::make_shared<QXStockFundamentalModel>();
    f->setFiveDayClose(dec("37"));
    f->setTwentyDayClose(dec("36.5"));
    f->setPrevWeekClose(dec("0"));
    f->setPrevYearClose(dec("30"));
    f->setMonthHigh(dec("38"));
    f->setPbRate(QStringLiteral("1.3x"));
    f->setTradeService(QStringLiteral("Banks"));
    f->setEarningDate(1714521600); // 2024-05-01 00:00 in Shanghai, in seconds
    si->updateFundamental(f);
    QXSecurityAdaptor &a = si->adaptor();
    expectCases({
        {"odd-lot bid", a.stringOddLotBidPrice(), "36.400"},
        {"odd-lot ask missing", a.stringOddLotAskPrice(), "--"},
        {"odd-lot bid size", a.stringOddLotBidSize(), "15.00K"},
        {"odd-lot ask size missing", a.stringOddLotAskSize(), "--"},
        {"five-day change", a.stringChange5Day(), "-0.500"},
        {"twenty-day change of zero", a.stringChange20Day(), "0.000"},
        {"year change", a.stringChangeYTD(), "+6.500"},
        {"five-day rate", a.stringChangeRate5Day(), "-1.35%"},
        {"week rate on a zero close", a.stringChangeRateWTD(), "--"},
        {"month rate without a close", a.stringChangeRateMTD(), "--"},
        {"year rate", a.stringChangeRateYTD(), "+21.67%"},
        {"five-day close", a.stringFiveDayClose(), "37.000"},
        {"month high", a.stringMonthHigh(), "38.000"},
        {"month low missing", a.stringMonthLow(), "--"},
        {"book ratio passed on", a.stringPbRate(), "1.3x"},
        {"missing return on equity", a.stringRoe(), "--"},
        {"trade service", a.stringTradeService(), "Banks"},
        {"earnings date", a.stringEarningDate(), "2024/05/01"},
        {"no underlying label outside US and HK", a.displayNameForChainStk(), QString()},
    });
    f->setEarningDate(1714521600000); // the same instant in milliseconds
    EXPECT_EQ(a.stringEarningDate(), "2024/05/01");
    f->setEarningDate(0);
    EXPECT_TRUE(a.stringEarningDate().isNull());
}

TEST_F(ColumnTexts, ASharesAndBoardsFormatTheirOwnRatios) {
    const auto a = record("SH", "600519", "STK");
    ASSERT_TRUE(a->aStockModel());
    a->aStockModel()->setPbRate(dec("8.456"));
    a->aStockModel()->setRoe(QStringLiteral("31.2%"));
    EXPECT_EQ(a->adaptor().stringPbRate(), "8.46");
    EXPECT_EQ(a->adaptor().stringRoe(), "31.2%");
    EXPECT_EQ(a->adaptor().stringRoa(), "--");

    const auto board = record("HK", "BK1001", "PLATE");
    auto f = std::make_shared<QXStockFundamentalModel>();
    f->setPbRate(QStringLiteral("2.5"));
    board->updateFundamental(f);
    EXPECT_EQ(board->adaptor().stringPbRate(), "2.50");
    // Elsewhere a missing text stays missing.
    EXPECT_TRUE(record("US", "IBM", "STK")->adaptor().stringPbRate().isNull());
}

TEST_F(ColumnTexts, BondsSessionsOptionsAndChartTitles) {
    const auto bond = record("BOND", "US912828", "BOND");
    const auto model = bond->bondStockModel();
    ASSERT_TRUE(model);
    model->setTimeZone(QStringLiteral("Asia/Hong_Kong"));
    model->setLastTradingDate(dec("1893427200000")); // 2030-01-01 00:00 in Hong Kong
    model->setIssueDate(dec("1577808000"));          // 2020-01-01 00:00 in Hong Kong, in seconds
    model->setIssuePrice(dec("99.5"));
    model->setMaxScale(qx::Number(qint64(2))); // bonds format prices with their own decimals
    model->setMinPurchaseAmount(dec("1000"));
    model->setConvexity(dec("0.12345"));
    model->setNameCN(QStringLiteral("US Treasury 2030"));
    QXSecurityAdaptor &b = bond->adaptor();
    expectCases({
        {"last trading day in the bond's zone", b.stringLastTradingDate(), "2030/01/01"},
        {"issue date", b.stringIssueDate(), "2020/01/01"},
        {"issue price", b.stringIssuePrice(), "99.50"},
        {"par value missing", b.stringParValue(), "--"},
        {"minimum purchase", b.stringMinPurchaseAmount(), "1,000.00"},
        {"convexity", b.stringConvexity(), "0.123"},
        {"duration missing", b.stringMacDuration(), "--"},
        {"chart title", b.stringSymbolForChart(), "US Treasury 2030"},
    });

    const auto us = record("US", "BRK.B", "STK");
    const auto usModel = us->usStockModel();
    usModel->setImpliedVol(dec("-0.3512"));
    auto hours = std::make_shared<QXHourTradingModel>();
    hours->setTag(QStringLiteral("盘后"));
    hours->setLatestPrice(dec("1234.5"));
    usModel->setHourTrading(hours);
    QXSecurityAdaptor &u = us->adaptor();
    expectCases({
        {"implied volatility without a sign", u.stringImpliedVol(), "35.12%"},
        {"after-hours price", u.stringHourTradeAftPrice(), "1,234.50"},
        {"no pre-market price", u.stringHourTradePrePrice(), "--"},
        {"underlying label", u.displayNameForChainStk(), "BRK.B"},
        {"bid volume of a stock", u.stringBidvol(), "--"},
        {"issue date of a stock", u.stringIssueDate(), QString()},
    });

    const auto option = record("US", "AAPL 240621 190.0 C", "OPT");
    EXPECT_EQ(option->adaptor().stringSymbolForChart(),
              QStringLiteral("%1 %2 %3 %4")
                  .arg(option->symbol(), option->expiry(), option->strike(), option->right()));
    EXPECT_TRUE(option->adaptor().displayNameForChainStk().isNull());

    const auto hk = record("HK", "00700", "STK");
    hk->hkStockModel()->setNameCN(QStringLiteral("TENCENT"));
    EXPECT_EQ(hk->adaptor().displayNameForChainStk(), "TENCENT");
    EXPECT_EQ(hk->adaptor().stringSymbolForChart(), "TENCENT");
}

TEST_F(ColumnTexts, CombinationsWithoutANameFallBackToTheirFirstLegAndStrategy) {
    auto leg = std::make_shared<QXMLegStockModel>();
    leg->setSymbol(QStringLiteral("00700.Hk"));
    leg->setMarket(QStringLiteral("HK"));
    leg->setSecType(QStringLiteral("OPT"));
    auto stock =
        std::make_shared<QXStockModel>(QStringLiteral("HK"), QStringLiteral("00700"), QStringLiteral("MLEG"));
    stock->setLegs({leg});
    const auto combination = QXSecurity::securityWithStock(stock);
    ASSERT_TRUE(combination->mlegOptionModel());
    combination->mlegOptionModel()->setStrategy(QStringLiteral("VERTICAL"));
    EXPECT_EQ(combination->adaptor().stringName(), "00700 VERTICAL");
    EXPECT_EQ(record("US", "AAPL", "MLEG")->adaptor().stringName(), " ");
}
