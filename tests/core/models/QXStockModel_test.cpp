#include "core/models/QXMLegStockModel.h"
#include "core/models/QXQuotesUtil.h"
#include "core/models/QXStockModel.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

QXStockModel option(const QString &origin) {
    QXStockModel stock;
    stock.setMarket("US");
    stock.setSecType("OPT");
    stock.setOriginSymbol(origin);
    stock.manualCompile();
    return stock;
}

} // namespace

TEST(QXStockModelTest, MarketAndTypeNormaliseOnAssignment) {
    struct Case {
        const char *market, *symbol, *secType, *storedMarket, *storedType;
        QXMarketType qxMarket;
    };
    const Case cases[] = {
        {"CN", "600519", "STK", "SH", "STK", QXMarketTypeCN},
        {"CN", "000001", "STK", "SZ", "STK", QXMarketTypeCN},
        {"SH", "510300", "FUND", "SH", "FUND", QXMarketTypeSH},
        {"SG", "D05", "STK", "SI", "STK", QXMarketTypeSI},
        {"BOND", "US10Y.BOND", "BOND", "BOND", "BOND_YIELD", QXMarketTypeBOND},
        {"BOND", "US912828.BOND", "BOND", "BOND", "BOND", QXMarketTypeBOND},
    };
    for (const Case &c : cases) {
        const QXStockModel stock(c.market, c.symbol, c.secType);
        EXPECT_EQ(stock.market(), c.storedMarket) << c.symbol;
        EXPECT_EQ(stock.secType(), c.storedType) << c.symbol;
        EXPECT_EQ(stock.qx_market(), c.qxMarket) << c.symbol;
    }
    // The A-share default is made before its symbol: the market falls to Shenzhen.
    EXPECT_EQ(QXStockModel::defaultAMarketStock()->market(), "SZ");
}

TEST(QXStockModelTest, OptionIdentifiersCompileIntoFields) {
    const QXStockModel compiled = option("AAPL 20240119 150.0 call");
    EXPECT_EQ(compiled.symbol(), "AAPL");
    EXPECT_EQ(compiled.expiry(), "20240119");
    EXPECT_EQ(compiled.strike(), "150.0");
    EXPECT_EQ(compiled.right(), "CALL");
    EXPECT_EQ(compiled.strikeTrimedZero(), "150");
    // Midnight in New York.
    EXPECT_EQ(compiled.expiryInterval(),
              QDateTime(QDate(2024, 1, 19), QTime(0, 0), QTimeZone("America/New_York")).toMSecsSinceEpoch());
    EXPECT_TRUE(compiled.isLegal());
    EXPECT_EQ(compiled.uniqueSymbol(), "AAPL 20240119 150.0 call");
    EXPECT_EQ(compiled.displaySymbol(), "20240119 150.0");

    for (const char *unsplit : {"AAPL 20240119 150", "AAPL 20240119 150 CALL X", "A 2401 1 CALL"}) {
        const QXStockModel stock = option(unsplit);
        EXPECT_TRUE(stock.strike().isNull()) << unsplit;
        EXPECT_FALSE(stock.isLegal()) << unsplit;
    }
}

TEST(QXStockModelTest, ExpiriesInEveryFormGiveTheSameInstant) {
    const double nyMidnight =
        QDateTime(QDate(2024, 3, 1), QTime(0, 0), QTimeZone("America/New_York")).toMSecsSinceEpoch();
    const QVariantList forms{20240301,           "20240301",
                             "202403",           qint64(nyMidnight / 1000),
                             qint64(nyMidnight), QString::number(qint64(nyMidnight))};
    for (const QVariant &expiry : forms) {
        const auto stock = JSONObject::modelFromJSON<QXStockModel>({{"symbol", "AAPL"},
                                                                    {"market", "US"},
                                                                    {"secType", "OPT"},
                                                                    {"strike", "150"},
                                                                    {"right", "PUT"},
                                                                    {"expiry", expiry}});
        ASSERT_TRUE(stock);
        EXPECT_EQ(stock->expiryInterval(), nyMidnight) << expiry.toString().toStdString();
        EXPECT_EQ(stock->expiry(), "20240301") << expiry.toString().toStdString();
        EXPECT_EQ(QXQuotesUtil::getExpiryIntervalWith(expiry, "US"), nyMidnight);
    }
    // Hong Kong dates are read in Shanghai.
    EXPECT_EQ(QXQuotesUtil::getExpiryIntervalWith(QStringLiteral("20240301"), "HK"),
              QDateTime(QDate(2024, 3, 1), QTime(0, 0), QTimeZone("Asia/Shanghai")).toMSecsSinceEpoch());
    EXPECT_EQ(QXQuotesUtil::getExpiryIntervalWith(QVariant(true), "US"), 0);
}

TEST(QXStockModelTest, KeyValueConstructionNeedsTheThreeCodes) {
    EXPECT_FALSE(QXStockModel::stockWithKeyValues({{"symbol", "AAPL"}, {"market", "US"}}));
    EXPECT_FALSE(QXStockModel::stockWithKeyValues({{"symbol", 700}, {"market", "HK"}, {"secType", "STK"}}));
    const auto stock = QXStockModel::stockWithKeyValues({{"symbol", "HSI"},
                                                         {"market", "HK"},
                                                         {"secType", "STK"},
                                                         {"optionMultiplier", "100"},
                                                         {"unknown", QVariant()}});
    ASSERT_TRUE(stock);
    EXPECT_TRUE(stock->isIndexStock());
    EXPECT_EQ(stock->optionMultiplier(), qx::Number(100));
    EXPECT_GT(stock->latestRequestTime(), 0u);
}

TEST(QXStockModelTest, UniqueSymbolWithoutTypeIsNotCached) {
    QXStockModel stock;
    stock.setSymbol("00700");
    EXPECT_EQ(stock.uniqueSymbol(), "00700");
    stock.setSecType("WAR");
    stock.setLocalSymbol("12345");
    EXPECT_EQ(stock.uniqueSymbol(), "12345");
}

TEST(QXStockModelTest, SamenessComparesStrikesAsNumbers) {
    QXStockModel a = option("AAPL 20240119 150 CALL");
    QXStockModel b = option("AAPL 20240119 150.0 CALL");
    EXPECT_TRUE(a.isStockSameTo(&b));
    QXStockModel c = option("AAPL 20240119 155 CALL");
    EXPECT_FALSE(a.isStockSameTo(&c));
    const QXStockModel us("US", "ABC", "STK"), hk("HK", "ABC", "STK");
    EXPECT_TRUE(us.isStockSameTo(&hk));
    EXPECT_FALSE(us.isStockSameTo(nullptr));
}

TEST(QXStockModelTest, AccountSegmentsAndExpiryStates) {
    const QXStockModel fopt("FUT", "ES", "FOPT");
    EXPECT_TRUE(fopt.isContainsIn(QXAccountSegmentAll));
    EXPECT_FALSE(fopt.isContainsIn(QXAccountSegmentSEC));
    EXPECT_TRUE(fopt.isContainsIn(3));
    EXPECT_TRUE(fopt.isContainsIn(QXAccountSegmentFUT));

    QXStockModel opt("US", "AAPL", "OPT");
    const double now = 1704164645000;
    opt.setExpiryInterval(now - 47 * 3600000.0);
    EXPECT_EQ(opt.isOutOfExpiry(now), QXExpiryStateNotExpired);
    opt.setExpiryInterval(now - 49 * 3600000.0);
    EXPECT_EQ(opt.isOutOfExpiry(now), QXExpiryStateExpired);
    opt.setExpiryInterval(0);
    EXPECT_EQ(opt.isOutOfExpiry(now), QXExpiryStateNotExpired);
    EXPECT_EQ(QXStockModel("US", "AAPL", "STK").isOutOfExpiry(now), QXExpiryStateNone);
}

TEST(QXStockModelTest, MergeAndBaseStockCopyTheIdentity) {
    const QXStockModel source = option("TSLA 20240621 200 PUT");
    const auto copy = source.baseStock();
    EXPECT_TRUE(copy->isStatic());
    EXPECT_EQ(copy->uniqueSymbol(), source.uniqueSymbol());
    EXPECT_EQ(copy->expiryInterval(), source.expiryInterval());
    const auto params = source.optionBriefRequestParam();
    ASSERT_TRUE(params);
    EXPECT_EQ(params->value("right"), "put");
    EXPECT_EQ(params->value("expiry").toLongLong(), qint64(source.expiryInterval()));
    EXPECT_EQ(source.quoteOpenParams()->value("symbol"), "TSLA");
}
