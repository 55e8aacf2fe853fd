#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegStockModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/trading/QXFuturesContractModel.h"
#include "support/decimal_text.h"
#include "core/security/QXSecurityTestSupport.h"

#include <gtest/gtest.h>

namespace {

using qx::test::dec;

using qx::test::record;

struct Permissions : testing::Test {
    QXQuotePermissions permissions;
    const QXHookOverride permissionsHook = QXQuotePermissionsHook().override([this] { return permissions; });
};

} // namespace

TEST_F(Permissions, BidAskDeepBooksAndDelaysFollowPermissions) {
    const auto us = record("US", "AAPL", "STK");
    permissions.usQuoteList = {0};
    EXPECT_TRUE(us->isAskBidEnable());
    permissions.usQuoteList = {0, 1};
    EXPECT_FALSE(us->isAskBidEnable());

    EXPECT_TRUE(us->isDeepAskBidSupport());
    permissions.usQuoteList = {9};
    EXPECT_FALSE(us->isDeepAskBidMergeEnable()); // overnight feed only, overnight not allowed
    us->usStockModel()->setOvernightSupported(true);
    EXPECT_TRUE(us->isDeepAskBidMergeEnable());
    permissions.usQuoteList = {3, 4};
    EXPECT_FALSE(us->isDeepAskBidMergeEnable());
    permissions.institutionLogin = true;
    EXPECT_TRUE(us->isDeepAskBidMergeEnable());

    const auto hk = record("HK", "00700", "STK");
    permissions.hkRealTime = true;
    EXPECT_FALSE(hk->isDelayQuote());
    hk->setDelay(5);
    EXPECT_TRUE(hk->isDelayQuote());

    const auto future = record("FUT", "CL2403", "FUT");
    EXPECT_FALSE(future->isDelayQuote()); // no contract model
    EXPECT_FALSE(future->isHaveBriefTickQuotesLevel());
    future->future().setContractModel(std::make_shared<QXFuturesContractModel>());
    permissions.futQuoteLevels = [](const QString &) { return QList<qint64>{6}; };
    EXPECT_TRUE(future->isDelayQuote());

    EXPECT_FALSE(us->isValidQuoteChange(0));
    EXPECT_TRUE(us->isValidQuoteChange(2));
    EXPECT_TRUE(record("BOND", "US912828", "BOND")->isValidQuoteChange(0));

    const auto hkOption = QXSecurity::securityWithStock([] {
        auto stock = std::make_shared<QXStockModel>();
        stock->setMarket("HK");
        stock->setSecType("OPT");
        stock->setOriginSymbol("TCH 20240627 300.00 CALL");
        stock->manualCompile();
        return stock;
    }());
    permissions.hkOptionLevel = 1 | 2;
    permissions.license = "QXHK";
    EXPECT_TRUE(hkOption->isSupportInquiry());
    permissions.virtualTradeAccount = true;
    EXPECT_FALSE(hkOption->isSupportInquiry());
}

TEST_F(Permissions, TradingWindowsAndDaylightSaving) {
    const auto us = record("US", "AAPL", "STK");
    const double open = 1704205800000, close = open + 6.5 * 3600000;
    us->stockModel()->setOpenAndCloseTimeList({{open, close}});
    double now = close;
    const QXHookOverride serverTime = QXServerTimestampHook().override([&now] { return now; });
    EXPECT_TRUE(us->isDuringOpenCloseTimeList());
    now = open + 14 * 60000;
    EXPECT_FALSE(us->isDuringOpenCloseTimeListWithDelayMinutes(15, 1));
    now = close + 16 * 60000;
    EXPECT_TRUE(us->isDuringOpenCloseTimeListWithDelayMinutes(15, 1));
    now += 1;
    EXPECT_FALSE(us->isDuringOpenCloseTimeListWithDelayMinutes(15, 1));

    const auto option = record("US", "SPX", "OPT");
    option->stockModel()->setOpenAndCloseTimeList({{open, close}});
    now = open - 20000;
    EXPECT_TRUE(option->isOptionOpenCloseTimeNeedRefresh());
    now = open + 20000;
    EXPECT_FALSE(option->isOptionOpenCloseTimeNeedRefresh());

    const QXHookOverride daylightSaving = QXDaylightSavingPeriodsHook().override([](const QString &key) {
        return key == u"US" ? QVariantList{QVariantMap{{"start", 100.0}, {"end", 200.0}}} : QVariantList();
    });
    EXPECT_TRUE(us->checkInDayLightSavingTime(150));
    EXPECT_FALSE(us->checkInDayLightSavingTime(50));
    EXPECT_FALSE(record("HK", "00700", "STK")->checkInDayLightSavingTime(150));
}

TEST_F(Permissions, TradeParametersAndTicketValues) {
    const auto mleg = QXSecurity::securityWithStock(QXStockModel::mlegStockWithCombinedSymbol(
        "SPY|SPY 20240119 400 CALL B 1|SPY 20240119 410 CALL S 1", "US"));
    const QVariantMap params = mleg->tradeParams();
    EXPECT_EQ(params.value("sec_type"), "MLEG");
    EXPECT_EQ(params.value("contracts").toList().size(), 2);
    EXPECT_FALSE(params.contains("symbol"));
    const QVariantMap query = mleg->tradeQueryParamsWithParent("legs");
    EXPECT_EQ(query.value("legs[1].action"), "SELL");
    EXPECT_EQ(query.value("legs[0].strike"), "400");
    EXPECT_TRUE(mleg->tradeQueryParamsWithParent(QString()).contains("symbol"));

    auto optionStock = std::make_shared<QXStockModel>("US", "AAPL", "OPT");
    optionStock->setExpiry("20240119");
    optionStock->setRight("CALL");
    optionStock->setStrike("  ");
    const QVariantMap single = QXSecurity::securityWithStock(optionStock)->tradeParams();
    EXPECT_FALSE(single.contains("strike"));
    EXPECT_EQ(single.value("right"), "CALL");

    const auto future = record("FUT", "CL2403", "FUT");
    EXPECT_EQ(future->qx_defaultStopOffset(false).ticks, -30);
    EXPECT_DOUBLE_EQ(future->qx_defaultStopOffset(false).offset, -0.035);
    EXPECT_DOUBLE_EQ(mleg->qx_defaultStopOffset(true).offset, 0.5);
    EXPECT_FALSE(future->isReadyForBSTradeRequest());

    // The ticket's last price follows the session.
    const auto us = record("US", "AAPL", "STK");
    const auto model = us->usStockModel();
    model->setLatestPrice(dec("190"));
    model->setOvernightSupported(true);
    auto overnight = std::make_shared<QXHourTradingModel>();
    overnight->setLatestPrice(dec("191.5"));
    model->setOvernightTrading(overnight);
    EXPECT_EQ(us->qx_displayLastPrice(), "191.5");
    model->setOvernightTrading(QXHourTradingModelPtr());
    const QXHookOverride panelState = QXMarketPanelStateHook().override([](QXMarketType) {
        return QXMarketPanelState{false, 2, false};
    });
    EXPECT_EQ(us->qx_displayLastPrice(), "190");

    const auto hk = record("HK", "00700", "STK");
    EXPECT_FALSE(hk->supportDisplayTimeOfTransactionWithOrderType(2, false, 1));
    EXPECT_TRUE(hk->supportDisplayTimeOfTransactionWithOrderType(2, false, 0));
}

TEST_F(Permissions, FuturesFetchTradingTimesOnlyWhenNeeded) {
    struct Times : QXSecurityMonitorProtocol {
        int changed = 0;
        void tradingTimesChangedOfSecurity(QXSecurity &) override { ++changed; }
    };
    std::function<void(std::shared_ptr<QXFuturesContractTradingTimeModel>)> pending;
    int requests = 0;
    const QXHookOverride tradingTimeFetch = QXContractTradingTimeFetchHook().override(
        [&](const QString &code,
            std::function<void(std::shared_ptr<QXFuturesContractTradingTimeModel>)> done) {
            EXPECT_EQ(code, "CL2403");
            ++requests;
            pending = std::move(done);
        });
    auto future = record("FUT", "CL2403", "FUT");
    auto monitor = std::make_shared<Times>();
    future->addUpdateMonitor(monitor);
    future->checkingAndUpdateTradingTimes(); // no contract model
    EXPECT_EQ(requests, 0);
    future->future().setContractModel(std::make_shared<QXFuturesContractModel>());
    future->checkingAndUpdateTradingTimes();
    ASSERT_EQ(requests, 1);
    pending(nullptr); // a failure changes nothing
    EXPECT_EQ(monitor->changed, 0);
    pending(std::make_shared<QXFuturesContractTradingTimeModel>());
    EXPECT_EQ(monitor->changed, 1);
    EXPECT_TRUE(future->future().contractTradingTime());

    future->checkingAndUpdateTradingTimes();
    const auto gone = std::exchange(pending, {});
    future.reset();
    if (gone) gone(std::make_shared<QXFuturesContractTradingTimeModel>()); // the record is gone: nothing
}
