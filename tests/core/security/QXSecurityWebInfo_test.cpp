// The dictionary embedded pages get for a security.
#include "QXSecurityTestSupport.h"

#include "core/models/QXFuturesExchangeModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityRecords.h"
#include "core/security/QXSecurityWebInfo.h"
#include "core/trading/QXFuturesContractModel.h"

#include <gtest/gtest.h>

namespace {

constexpr double kWebInfoNow = 1704164645000.0;

// A Hong Kong new issue whose grey market runs now (state 3) when `trading`, else shows none.
std::shared_ptr<QXSecurity> webInfoHKRecord(bool trading, bool fullDetail) {
    const auto security = qx::test::record("HK", "02800", "STK");
    auto hk = JSONObject::modelFromJSON<QXHKStockModel>(
        QVariantMap{{"symbol", "02800"}, {"market", "HK"}, {"secType", "STK"}, {"latestPrice", 10}});
    if (trading) hk->setIpoDetail(QVariantMap{{"listingDate", "20240103"}});
    hk->setGreyMarketDetail(JSONObject::modelFromJSON<QXHKGreyMarketInfoModel>(
        QVariantMap{{"greyOpeningTime", kWebInfoNow - 1000}, {"greyClosingTime", kWebInfoNow + 1000}}));
    if (fullDetail)
        hk->setGreyFullDetail(JSONObject::modelFromJSON<QXHKGreyMarketDetailModel>(QVariantMap{{"latestPrice", 11.5}}));
    security->setStockModel(hk);
    return security;
}

std::shared_ptr<QXFuturesContractModel> webInfoContract(const char *code, bool isMain) {
    return JSONObject::modelFromJSON<QXFuturesContractModel>(
        QVariantMap{{"contractCode", code}, {"isMain", isMain}, {"maxScale", 2}, {"name", code}});
}

} // namespace

TEST(QXSecurityWebInfoTest, GreyMarketKeysFollowWhetherTheGreyMarketShows) {
    const QXHookOverride time = QXServerTimestampHook().override([] { return kWebInfoNow; });
    struct Case {
        const char *name;
        bool trading, fullDetail;
        bool greyKey;        // "greyMarketDetail" present
        const char *latest;  // the base's "latestPrice"
    };
    const Case cases[] = {
        {"no grey market: the stock model's key is removed", false, false, false, "10"},
        {"grey trading before its detail: the stock model's values", true, false, true, "10"},
        {"grey trading with its detail: the grey quote", true, true, true, "11.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto security = webInfoHKRecord(c.trading, c.fullDetail);
        ASSERT_EQ(security->isShowHKGreyQuote(), c.trading);
        const auto info = QXSecurityBridgeInfo(*security);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->contains("greyMarketDetail"), c.greyKey);
        EXPECT_EQ(info->value("latestPrice").toString(), c.latest);
        EXPECT_EQ(info->value("isInWatchlist"), false);
        EXPECT_TRUE(info->contains("expiry"));
        if (c.fullDetail) {
            EXPECT_EQ(info->value("secType"), "STK");
        }
    }
}

TEST(QXSecurityWebInfoTest, OptionsCarryVolatilityAsPercentTextAndTheirMultiplier) {
    auto stock = std::make_shared<QXStockModel>("US", "AAPL", "OPT");
    stock->setExpiry("20260116");
    stock->setStrike("200");
    stock->setRight("CALL");
    stock->manualCompile();
    const auto security = QXSecurity::securityWithStock(stock);
    auto option = JSONObject::modelFromJSON<QXUSOptionModel>(QVariantMap{
        {"symbol", "AAPL"}, {"market", "US"}, {"secType", "OPT"}, {"volatility", 0.25}, {"contractSize", "100"}});
    security->setStockModel(option);
    ASSERT_TRUE(security->optionModel());

    const QXHookOverride watchlist = QXWatchlistContainsSymbolHook().override([&](const QString &symbol) {
        return symbol == stock->watchlistSymbol();
    });
    const auto info = QXSecurityBridgeInfo(security->adaptor());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("volatility"), "25.00%");
    EXPECT_EQ(info->value("multiplier").toString(), "100");
    EXPECT_EQ(info->value("isInWatchlist"), true);

    // A fresh dictionary on every call.
    auto first = *info;
    first.insert("added", 1);
    EXPECT_FALSE(QXSecurityBridgeInfo(*security)->contains("added"));
}

TEST(QXSecurityWebInfoTest, FuturesAnswerTheContractAsSentAndNothingWithoutOne) {
    const auto security = qx::test::record("FUT", "ESmain", "FUT");
    EXPECT_FALSE(QXSecurityBridgeInfo(*security)); // no contract yet: no reply

    struct Case {
        const char *name;
        bool isMain;
        bool referKey;
    };
    for (const Case &c : {Case{"main contract", true, true}, Case{"not the main contract", false, false}}) {
        SCOPED_TRACE(c.name);
        QXFUTPackage &future = security->future();
        future.setContractModel(webInfoContract("ESmain", c.isMain));
        future.setReferContract(webInfoContract("ESZ4", false));
        future.setReferStart(100); // unset times (100 or less) are left out
        future.setReferEnd(1735689600000);
        future.setExchangeModel(JSONObject::modelFromJSON<QXFuturesExchangeModel>(
            QVariantMap{{"exchangeId", "1"}, {"exchangeCode", "CME"}, {"extra", "kept"}}));
        const auto info = QXSecurityBridgeInfo(*security);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->contains("referContract"), c.referKey);
        if (c.referKey) {
            const QVariantMap refer = info->value("referContract").toMap();
            EXPECT_EQ(refer.value("contract").toMap().value("contractCode"), "ESZ4");
            EXPECT_FALSE(refer.contains("start"));
            EXPECT_EQ(refer.value("end").toLongLong(), 1735689600000);
        }
        EXPECT_EQ(info->value("contract").toMap().value("contractCode"), "ESmain");
        EXPECT_EQ(info->value("exchange").toMap().value("extra"), "kept"); // as the service sent it
        EXPECT_FALSE(info->contains("tradingTime"));
        EXPECT_EQ(info->value("secType"), "FUT");
        EXPECT_EQ(info->value("market"), "FUT");
        EXPECT_EQ(info->value("expiryStatus"), "online");
        EXPECT_EQ(info->value("isInWatchlist"), false);
        EXPECT_TRUE(info->contains("serverTime"));
    }
}

TEST(QXSecurityWebInfoTest, PriceBlockWritesPricesInTheContractsFormat) {
    auto item = std::make_shared<QXMarketFullPriceItemModel>();
    item->setQuotesLastPrice(qx::Decimal::fromString("5105.5"));
    item->setQuotesPreSettlement(qx::Decimal::fromString("5100"));
    item->setVolume(1200);
    const auto contract = webInfoContract("ESZ4", true);
    contract->setDisplayMultiplier(qx::Decimal(1));
    EXPECT_TRUE(QXPriceItemBridgeInfo(*item, nullptr).isEmpty());
    const QVariantMap block = QXPriceItemBridgeInfo(*item, contract.get());
    EXPECT_EQ(block.value("contractCode"), "ESZ4");
    EXPECT_EQ(block.value("lastPrice"), "5,105.50");
    EXPECT_EQ(block.value("change"), "5.50");
    EXPECT_NEAR(block.value("changeRate").toDouble(), 5.5 / 5100, 1e-12);
    EXPECT_EQ(block.value("volume").toLongLong(), 1200);
    EXPECT_FALSE(block.contains("high"));
}
