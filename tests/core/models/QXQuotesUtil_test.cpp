#include "core/models/QXQuotesUtil.h"
#include "core/utilities/QXLanguageUtil.h"

#include <gtest/gtest.h>

TEST(QXQuotesUtilTest, CodesAndSymbolForms) {
    EXPECT_EQ(QXQuotesUtil::secTypeOfName("bond_yield"), QXSecTypeBONDYIELD);
    EXPECT_EQ(QXQuotesUtil::secTypeOfName(QString()), QXSecTypeUnknown);
    EXPECT_EQ(QXQuotesUtil::nameOfSecType(QXSecType(17)), "--");
    EXPECT_EQ(QXQuotesUtil::typeOfMarket("sg"), QXMarketTypeSI);
    EXPECT_EQ(QXQuotesUtil::typeOfMarket(" SG"), QXMarketTypeUnknown);
    EXPECT_EQ(QXQuotesUtil::marketOfType(QXMarketTypeSZ), "CN");
    EXPECT_TRUE(QXQuotesUtil::marketOfType(QXMarketType(7)).isNull());
    EXPECT_EQ(QXQuotesUtil::getMarketNameWithMarketType(QXMarketTypeCN, "600519"), "SH");
    EXPECT_EQ(QXQuotesUtil::getMarketNameWithMarketType(QXMarketTypeCN, "000001"), "SZ");
    EXPECT_EQ(QXQuotesUtil::getMarketNameWithMarketType(QXMarketTypeCN, "830001"), "CN");
    EXPECT_EQ(QXQuotesUtil::getMarketNameWithMarketType(QXMarketTypeCN, "60051"), "CN");

    const struct {
        const char *symbol, *market, *secType, *bare;
    } forms[] = {
        {"VOD.uk", "UK", "STK", "VOD"},
        {"VOD.UK", "uk", "STK", "VOD.UK"},
        {"BTC.USD.CC", "VA", "CC", "BTC/USD"},
        {"ETH.USD.HKCC", "VA", "CC", "ETH/USD"},
        {"US912828.BOND", "BOND", "BOND", "US912828"},
        {"ES.FUT", "FUT", "FOPT", "ES"},
        {"AAPL", "US", "STK", "AAPL"},
    };
    for (const auto &f : forms)
        EXPECT_EQ(QXQuotesUtil::removeSymbolExtension(f.symbol, f.market, f.secType), f.bare) << f.symbol;
    EXPECT_EQ(QXQuotesUtil::remakeExtensionOfSymbol("BHP", "AU"), "BHP.AU");
    EXPECT_EQ(QXQuotesUtil::remakeExtensionOfSymbol("BHPAU", "AU"), "BHPAU");
    EXPECT_EQ(QXQuotesUtil::combineOptionSymbol("AAPL", "150", "20240119", "call"), "AAPL 20240119 150 CALL");
    EXPECT_TRUE(QXQuotesUtil::combineOptionSymbolFromDictionary({{"symbol", "A"}, {"strike", 1}}).isNull());
}

TEST(QXQuotesUtilTest, LevelsUnitsOrderAndPartNames) {
    const struct {
        const char *permission;
        QXFUTQuoteLV level;
    } levels[] = {{"CMELv1Delay", QXFUTQuoteLVLv0},
                  {"CMELv2Delay", QXFUTQuoteLVLv2Delay},
                  {"CMELv2", QXFUTQuoteLVLv2},
                  {"CMELv1Limited", QXFUTQuoteLVLv1Limited},
                  {"CME", QXFUTQuoteLVNone}};
    for (const auto &l : levels)
        EXPECT_EQ(QXQuotesUtil::futuresQuoteLevelOfString(l.permission), l.level) << l.permission;

    const QString hand = localizedString("desktop_mac_common_com.iquarn.localized.main.handsUnitNameKey");
    EXPECT_EQ(QXQuotesUtil::volumeUnitOfSecType("STK", "SH", "100", false), hand);
    EXPECT_EQ(QXQuotesUtil::volumeUnitOfSecType("STK", "SH", "100", true),
              localizedString("desktop_mac_common_com.iquarn.localized.chartKline.lKChartStocksNameKey"));
    EXPECT_EQ(QXQuotesUtil::volumeUnitOfSecType("BOND_YIELD", "US", "1"), "");

    const QStringList markets{"ALL", "HK", "US", "SI"};
    const std::function<bool(const QString &, const QString &)> match =
        [](const QString &m, const QString &id) { return QXQuotesUtil::marketOrderKeyMap().value(id) == m; };
    EXPECT_EQ(QXQuotesUtil::sortedMarketArray(markets, QStringList{"US", "SI"}, match, {"ALL"}),
              QStringList({"ALL", "US", "SI", "HK"}));
    EXPECT_EQ(QXQuotesUtil::sortedMarketArray(markets, QStringList(), match), markets);

    {
        const QXHookOverride partNames = QXExchangePartNameHook().override(
            [](const QString &code, bool option) { return option ? "Options " + code : "Stocks " + code; });
        EXPECT_EQ(QXQuotesUtil::partNameFromCode("NSDQ", "US", "WAR"), "Stocks NSDQ");
        EXPECT_EQ(QXQuotesUtil::partNameFromCode("CBOE", "US", "OPT"), "Options CBOE");
        EXPECT_TRUE(QXQuotesUtil::partNameFromCode("HKEX", "HK", "STK").isNull());
    }
    EXPECT_EQ(QXQuotesUtil::USOptPartcodeList().size(), 17);
    EXPECT_EQ(QXQuotesUtil::abbreviationFromSubSecType("PHOENIX"), "PHX");
}
