// Account, allocation, financing and preference codes both ways, and their display names.
#include "core/utilities/QXAccountCodes.h"

#include "core/models/QXStockBriefModel.h"
#include "core/utilities/QXLanguageUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qx_account_codes_test {

// One code table: every code reads back as its value, values outside it have no code.
struct CodeTable {
    const char *name;
    std::function<QString(qint64)> toCode;
    std::function<qint64(const QString &)> fromCode;
    std::vector<const char *> codes; // values 1 … n
};

template <class E> std::function<QString(qint64)> codeOf(QString (*f)(E)) {
    return [f](qint64 v) { return f(static_cast<E>(v)); };
}
template <class E> std::function<qint64(const QString &)> valueOf(E (*f)(const QString &)) {
    return [f](const QString &code) { return static_cast<qint64>(f(code)); };
}

TEST(QXAccountCodes, CodeTablesBothWays) {
    const CodeTable tables[] = {
        {"financing side",
         codeOf(&QXFinancingSideString),
         valueOf(&QXFinancingSideFromString),
         {"BUY", "SELL", "CASH_REPAY"}},
        {"contra offset",
         codeOf(&QXContraOffsetTypeString),
         valueOf(&QXContraOffsetTypeFromString),
         {"GAIN", "CASH_OFFSET", "LOSS_CASH_OFFSET", "POSITION_OFFSET", "CDP_SETTLED"}},
        {"contract",
         codeOf(&QXOutStandContractTypeString),
         valueOf(&QXOutStandContractTypeFromString),
         {"CONTRACT", "CONTRA", "CDP"}},
        {"cdp order",
         codeOf(&QXCdpOrderTypeString),
         valueOf(&QXCdpOrderTypeFromString),
         {"PENDING_AND_UNSETTLED", "SETTLED", "INACTIVE", "ALL"}},
        {"product kind",
         codeOf(&QXProductKindString),
         valueOf(&QXProductKindFromString),
         {"fcn", "fund", "treasury"}},
        {"allocation method",
         codeOf(&QXAllocationMethodString),
         valueOf(&QXAllocationMethodFromString),
         {"NET_LIQUIDATION_VALUE_PERCENTAGE", "AVAILABLE_FUND", "POSITION", "TARGET_PERCENTAGE",
          "EQUAL_DIVISION", "PERCENTAGE", "ABSOLUTE_SHARE", "PROPORTION", "UNDERLYING_HOLDING",
          "COVER_UNDERLYING_HOLDING", "ADD_UNDERLYING_HOLDING"}},
        {"pre-trade strategy",
         codeOf(&QXPreTradeStrategyString),
         valueOf(&QXPreTradeStrategyFromString),
         {"ONE_REJECT_ALL", "ONE_REJECT_ONE"}},
        {"price strategy",
         codeOf(&QXPriceStrategyString),
         valueOf(&QXPriceStrategyFromString),
         {"AVERAGE_PRICE", "EXECUTIVE_PRICE"}},
        {"calculation mode",
         codeOf(&QXTradingSessionTypeString),
         valueOf(&QXTradingSessionTypeFromString),
         {"PreandPost", "Overnight"}},
        {"fee mode",
         codeOf(&QXPnlCalcFeeModeString),
         valueOf(&QXPnlCalcFeeModeFromString),
         {"WITH_FEE", "WITHOUT_FEE"}},
    };
    for (const CodeTable &table : tables) {
        SCOPED_TRACE(table.name);
        const qint64 n = static_cast<qint64>(table.codes.size());
        for (qint64 value = 1; value <= n; ++value) {
            const QString code = table.codes[static_cast<std::size_t>(value - 1)];
            EXPECT_EQ(table.toCode(value), code);
            EXPECT_EQ(table.fromCode(code), value) << code.toStdString();
            // Exact comparison: another case is another code.
            const QString otherCase = code == code.toUpper() ? code.toLower() : code.toUpper();
            EXPECT_EQ(table.fromCode(otherCase), 0) << otherCase.toStdString();
        }
        EXPECT_TRUE(table.toCode(0).isNull());
        EXPECT_TRUE(table.toCode(n + 1).isNull());
        EXPECT_TRUE(table.toCode(-1).isNull());
        EXPECT_EQ(table.fromCode(QString()), 0);
        EXPECT_EQ(table.fromCode(""), 0);
        EXPECT_EQ(table.fromCode("  "), 0);
        EXPECT_EQ(table.fromCode("UNKNOWN_CODE"), 0);
    }
    EXPECT_EQ(QXTradingSessionTypeFromString("Overnight"), QXPositionPnlCalculateModeOvernight);
    EXPECT_EQ(QXFinancingSideFromString("CASH_REPAY"), QXFinancingSideCashRepay);
    EXPECT_EQ(QXFinancingSideFromString("buy"), QXFinancingSideUnknown);
}

TEST(QXAccountCodes, NatureCategoryAndAbility) {
    EXPECT_EQ(QXAccountNatureFromString("contra_account"), QXAccountNatureContra);
    for (const QString &code :
         {QString(), QString(""), QString("CONTRA_ACCOUNT"), QString(" contra_account")})
        EXPECT_EQ(QXAccountNatureFromString(code), QXAccountNatureOrdinary) << code.toStdString();
    EXPECT_EQ(QXAccountNatureString(QXAccountNatureContra), "contra_account");
    EXPECT_TRUE(QXAccountNatureString(QXAccountNatureOrdinary).isNull());

    const std::pair<const char *, QXAccountCategory> categories[] = {
        {"STL", QXAccountCategorySTL},
        {"fa", QXAccountCategoryFA},
        {"ffa", QXAccountCategoryFFA},
        {"Trs", QXAccountCategoryTRS},
        {"multi_omnibus", QXAccountCategoryMultiOmnibus},
        {"ＦＦＡ", QXAccountCategoryFFA}, // full-width letters
        {"FFA ", QXAccountCategoryUnknown},
        {"OMNIBUS", QXAccountCategoryUnknown},
        {"", QXAccountCategoryUnknown},
    };
    for (const auto &[code, category] : categories)
        EXPECT_EQ(QXAccountCategoryFromString(QString::fromUtf8(code)), category) << code;
    EXPECT_EQ(QXAccountCategoryFromString(QString()), QXAccountCategoryUnknown);

    EXPECT_EQ(QXSecurityAccountTypeFromAccount("MARGIN"), QXAccountAbilityMargin);
    EXPECT_EQ(QXSecurityAccountTypeFromAccount("cash"), QXAccountAbilityCash);
    EXPECT_EQ(QXSecurityAccountTypeFromAccount("SPENDRA"), QXAccountAbilityUnknown);
    EXPECT_EQ(QXSecurityAccountTypeFromAccount(QString()), QXAccountAbilityUnknown);
}

class QXAccountCodesNames : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = QXLanguageUtil::currentAPPLanguageType();
        QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    }
    void TearDown() override { QXLanguageUtil::resetAPPLanguageTypeForTesting(m_saved); }
    QXLanguageType m_saved = QXLanguageTypeNone;
};

TEST_F(QXAccountCodesNames, DisplayNames) {
    EXPECT_EQ(QXFinancingSideLocalizedName(QXFinancingSideBuy), "Buy");
    EXPECT_EQ(QXFinancingSideLocalizedName(QXFinancingSideCashRepay), "Cash Repayment");
    EXPECT_TRUE(QXFinancingSideLocalizedName(QXFinancingSideUnknown).isNull());
    EXPECT_EQ(QXLocalizedContraOffsetType(QXContraOffsetTypeCdpSettled), "CDP");
    EXPECT_TRUE(QXLocalizedContraOffsetType(static_cast<QXContraOffsetType>(6)).isNull());
    EXPECT_EQ(QXAllocationQuantityModeLocalizedName(QXAllocationQuantityModeEqualQuantity), "Equal Quantity");
    EXPECT_TRUE(QXAllocationQuantityModeLocalizedName(static_cast<QXAllocationQuantityMode>(4)).isNull());
    EXPECT_TRUE(QXAllocationQuantityModeLocalizedName(static_cast<QXAllocationQuantityMode>(0)).isNull());
}

TEST_F(QXAccountCodesNames, AllocationMethodNames) {
    for (const bool flag : {false, true}) {
        EXPECT_EQ(QXAllocationMethodLocalizedName(QXAllocationMethodNone, flag), "--");
        EXPECT_EQ(QXAllocationMethodShortLocalizedName(QXAllocationMethodNone, flag), "--");
        EXPECT_TRUE(QXAllocationMethodLocalizedName(static_cast<QXAllocationMethod>(12), flag).isNull());
        EXPECT_TRUE(QXAllocationMethodShortLocalizedName(static_cast<QXAllocationMethod>(12), flag).isNull());
        for (qint64 value = 1; value <= 11; ++value) {
            const auto method = static_cast<QXAllocationMethod>(value);
            const QString shortName = QXAllocationMethodShortLocalizedName(method, flag);
            EXPECT_FALSE(shortName.isEmpty()) << value;
            // The user-specified methods say so in the long list; the others read the same.
            if (value >= 6 && value <= 8)
                EXPECT_EQ(QXAllocationMethodLocalizedName(method, flag), "Custom " + shortName) << value;
            else
                EXPECT_EQ(QXAllocationMethodLocalizedName(method, flag), shortName) << value;
        }
    }
    EXPECT_EQ(QXAllocationMethodLocalizedName(QXAllocationMethodPercentage, false), "Custom Percentage");
    EXPECT_EQ(QXAllocationMethodShortLocalizedName(QXAllocationMethodPosition, true), "Face Value");
    EXPECT_EQ(QXAllocationMethodShortLocalizedName(QXAllocationMethodPosition, false), "Holdings");
    EXPECT_EQ(QXAllocationMethodLocalizedName(QXAllocationMethodAvailableFund, true),
              QXAllocationMethodLocalizedName(QXAllocationMethodAvailableFund, false));
}

TEST_F(QXAccountCodesNames, ValuesFromDisplayNames) {
    for (const QXLanguageType language : {QXLanguageTypeEnglish, QXLanguageTypeSimplifiedChinese}) {
        QXLanguageUtil::resetAPPLanguageTypeForTesting(language);
        for (qint64 value = 1; value <= 3; ++value) {
            const auto type = static_cast<QXOutStandContractType>(value);
            EXPECT_EQ(QXOutStandContractTypeFromLocalizedName(QXOutStandContractTypeLocalizedName(type)),
                      type);
        }
        for (qint64 value = 1; value <= 4; ++value) {
            const auto type = static_cast<QXCdpOrderType>(value);
            EXPECT_EQ(QXCdpOrderTypeFromLocalizedName(QXCdpOrderTypeLocalizedName(type)), type);
        }
    }
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    EXPECT_EQ(QXOutStandContractTypeFromLocalizedName("Contra Loss"), QXOutStandContractTypeContra);
    for (const QString &name :
         {QString(), QString(""), QString("contra loss"), QString("CONTRA"), QString("Settled")})
        EXPECT_EQ(QXOutStandContractTypeFromLocalizedName(name), QXOutStandContractTypeUnknown)
            << name.toStdString();
    EXPECT_EQ(QXCdpOrderTypeFromLocalizedName("All"), QXCdpOrderTypeAll);
    EXPECT_EQ(QXCdpOrderTypeFromLocalizedName("Buy Contract"), QXCdpOrderTypeUnknown);
    EXPECT_TRUE(QXCdpOrderTypeString(static_cast<QXCdpOrderType>(5)).isNull());
}

} // namespace qx_account_codes_test
