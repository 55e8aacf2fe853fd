#include "core/utilities/QXAssetCategory.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXSecType.h"

#include <gtest/gtest.h>

namespace QXMarketTypeTest {

TEST(QXMarketType, CodesToMarketsAndBack) {
    const struct {
        QString code;
        QXMarketType type;
    } cases[] = {
        {"US", QXMarketTypeUS},
        {"hk", QXMarketTypeHK},
        {"SH", QXMarketTypeCN},
        {"SZ", QXMarketTypeCN},
        {"CN", QXMarketTypeCN},
        {"sh", QXMarketTypeUnknown}, // A-shares compare exactly
        {"SG", QXMarketTypeSI},
        {"si", QXMarketTypeSI},
        {"NZ", QXMarketTypeNZ},
        {"va", QXMarketTypeVA},
        {QString::fromUtf8("ＦＵＴ"), QXMarketTypeFUT},
        {" US", QXMarketTypeUnknown},
        {"", QXMarketTypeUnknown},
        {QString(), QXMarketTypeUnknown},
        {"JP", QXMarketTypeUnknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(QXMarketTypeFromString(c.code), c.type);
    }
    EXPECT_EQ(QXMarketTypeString(QXMarketTypeSI), "SI");
    EXPECT_EQ(QXMarketTypeString(QXMarketTypeSZ), "CN");
    EXPECT_EQ(QXMarketTypeString(QXMarketTypeNZ), "NZ");
    EXPECT_TRUE(QXMarketTypeString(QXMarketTypeNone).isNull());
    EXPECT_TRUE(QXMarketTypeString(static_cast<QXMarketType>(15)).isNull());
    // Every code that comes back reads as its market again (the A-share markets as CN).
    for (quint64 v = 1; v <= 14; ++v) {
        const auto type = static_cast<QXMarketType>(v);
        const QString code = QXMarketTypeString(type);
        if (code.isNull()) continue;
        EXPECT_EQ(QXMarketTypeFromString(code), QXMarketTypeIsAShare(type) ? QXMarketTypeCN : type) << v;
    }
    EXPECT_TRUE(QXMarketTypeIsAShare(QXMarketTypeSH));
    EXPECT_FALSE(QXMarketTypeIsAShare(QXMarketTypeHK));
}

TEST(QXSecType, CodesToTypesAndBack) {
    const struct {
        QString code;
        QXSecType type;
    } cases[] = {
        {"fopt", QXSecTypeFOPT},        {"BOND_YIELD", QXSecTypeBONDYIELD},
        {"SHARKFIN", QXSecTypeUnknown}, {"Stk", QXSecTypeSTK},
        {"IOPT", QXSecTypeIOPT},        {"BILL", QXSecTypeBILL},
        {QString(), QXSecTypeUnknown},  {"", QXSecTypeUnknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(QXSecTypeFromString(c.code), c.type);
    }
    for (quint64 v = 1; v <= 16; ++v) {
        const auto type = static_cast<QXSecType>(v);
        EXPECT_EQ(QXSecTypeFromString(QXSecTypeString(type)), type) << v;
    }
    EXPECT_TRUE(QXSecTypeString(static_cast<QXSecType>(17)).isNull());
    EXPECT_TRUE(QXSecTypeIsOption(QXSecTypeFOPT));
    EXPECT_FALSE(QXSecTypeIsOption(QXSecTypeFUT));
    EXPECT_TRUE(QXSecTypeIsStructuredNote(QXSecTypeFCN));

    EXPECT_EQ(QXSecTypeMaskFromString(QString()), 1u);
    EXPECT_EQ(QXSecTypeMaskFromString(""), 1u);
    EXPECT_EQ(QXSecTypeMaskFromString("BOND"), 1u);
    EXPECT_EQ(QXSecTypeMaskFromString("stk"), 1u); // exact comparison
    EXPECT_EQ(QXSecTypeMaskFromString("STK_FRAC_SHARE"), 8192u);
    EXPECT_EQ(QXSecTypeMaskFromString("TREASURY"), 256u);
}

class QXDisplayNameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = QXLanguageUtil::currentAPPLanguageType();
        QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    }
    void TearDown() override {
        QXLanguageUtil::resetAPPLanguageTypeForTesting(m_saved);
    }

private:
    QXLanguageType m_saved = QXLanguageTypeNone;
};

TEST_F(QXDisplayNameFixture, DisplayNamesComeFromTheTables) {
    EXPECT_EQ(QXMarketTypeLocalizedName(QXMarketTypeUS), "US Stocks");
    EXPECT_EQ(QXMarketTypeLocalizedName(QXMarketTypeSZ), "A-Shares");
    EXPECT_EQ(QXMarketTypeLocalizedName(QXMarketTypeNZ), "New Zealand");
    EXPECT_TRUE(QXMarketTypeLocalizedName(QXMarketTypeNone).isNull());
    EXPECT_TRUE(QXMarketTypeLocalizedName(QXMarketTypeUnknown).isNull());

    EXPECT_EQ(QXSecTypeLocalizedName(QXSecTypeBOND), QXSecTypeLocalizedName(QXSecTypeBILL));
    EXPECT_EQ(QXSecTypeLocalizedName(QXSecTypeNOTE), QXSecTypeLocalizedName(QXSecTypeFCN));
    for (QXSecType none : {QXSecTypeUnknown, QXSecTypePLATE, QXSecTypeMLEG, static_cast<QXSecType>(17)})
        EXPECT_TRUE(QXSecTypeLocalizedName(none).isNull()) << int(none);

    EXPECT_EQ(QXSecTypeLocalizedName(QXSecTypeCC), "Crypto"); // nobody signed in
    const QXHookOverride cryptoLevel =
        QXCurrentTradeAccountHKCryptoQuoteLevelHook().override([] { return quint64{2}; });
    EXPECT_EQ(QXSecTypeLocalizedName(QXSecTypeCC), "Virtual Assets");
}

TEST_F(QXDisplayNameFixture, VIXOptionsArePricedFromFutures) {
    EXPECT_TRUE(QXIsVIXOption("FOPT", "ESZ4 C5000", "US"));
    EXPECT_TRUE(QXIsVIXOption("MLEG", "vix|240119|C|20", "US"));
    EXPECT_FALSE(QXIsVIXOption("MLEG", "SPX|240119|C|20", "US"));
    EXPECT_FALSE(QXIsVIXOption("STK", "VIX", "US"));
    EXPECT_FALSE(QXIsVIXOption("OPT", "VIX240119C00020000", "US")); // the tables do not know it
    const QXHookOverride underlying =
        QXOptionUnderlyingSymbolHook().override([](const QString &symbol, const QString &market) {
            return symbol.startsWith("VIXW") && market == "US" ? QString("vixw") : symbol;
        });
    EXPECT_TRUE(QXIsVIXOption("OPT", "VIXW240119C00020000", "US"));
    EXPECT_FALSE(QXIsVIXOption("OPT", "VIXW240119C00020000", "HK"));
}

TEST(QXAssetCategory, CategoriesAndPositionFlags) {
    EXPECT_EQ(QXAssetCategoryFromString("VAULT"), QXAssetCategoryVault);
    EXPECT_EQ(QXAssetCategoryFromString("vault"), QXAssetCategoryUnknown);
    EXPECT_EQ(QXAssetCategoryFromString(QString()), QXAssetCategoryUnknown);
    for (quint64 v = 1; v <= 6; ++v)
        EXPECT_EQ(QXAssetCategoryFromString(QXAssetCategoryString(static_cast<QXAssetCategory>(v))), v);
    EXPECT_TRUE(QXAssetCategoryString(QXAssetCategoryUnknown).isNull());

    const quint64 flags = QXPositionCategoryMaskFromList({"ETF", "VAULT", "STK"});
    EXPECT_EQ(flags, 7u);
    EXPECT_TRUE(QXPositionCategoryIsVault(flags));
    EXPECT_TRUE(QXPositionCategoryIsETF(flags));
    EXPECT_EQ(QXPositionCategoryMaskFromList({}), 1u);
    EXPECT_EQ(QXPositionCategoryFromString(" "), 1u);

    EXPECT_EQ(QXPeriodTypeFromString("DAILY_MEMORY"), QXPeriodTypeDailyMemory);
    EXPECT_EQ(QXPeriodTypeFromString("daily"), QXPeriodTypeUnknown);
    EXPECT_EQ(QXKnockOutObFreqFromString("MONTHLY"), QXKnockOutObFreqMonthly);
    EXPECT_EQ(QXKnockOutObFreqFromString("monthly"), QXKnockOutObFreqOther);
}

} // namespace QXMarketTypeTest
