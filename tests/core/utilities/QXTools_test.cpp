#include "core/utilities/QXTools.h"

#include "core/utilities/QXLanguageUtil.h"

#include <gtest/gtest.h>

namespace QXToolsTest {

class QXToolsLanguage : public ::testing::Test {
protected:
    void TearDown() override { QXLanguageUtil::resetAPPLanguageTypeForTesting(m_saved); }
    void use(QXLanguageType type) { QXLanguageUtil::resetAPPLanguageTypeForTesting(type); }
    QXLanguageType m_saved = QXLanguageUtil::currentAPPLanguageType();
};

// Every display text of the vocabulary, as a list for checks over all languages.
QStringList vocabulary() {
    QStringList texts;
    for (qint64 t = 1; t <= 8; ++t)
        texts << QXTools::displayTimeInForceWithType(static_cast<QXOrderTimeInForce>(t));
    for (qint64 s = 1; s <= 6; ++s)
        texts << QXTools::displayWithOminibusOrderStatus(static_cast<QXOminibusOrderStatus>(s));
    for (qint64 o = 1; o <= 20; ++o) {
        const auto type = static_cast<QXOrderType>(o);
        texts << QXTools::displayOrderTypeWithType(type) << QXTools::displaySimpleOrderType(type)
              << QXTools::displaySimplificationOrderType(type);
    }
    for (const QString &currency : QXTools::sortedCurrencies())
        texts << QXTools::displayWithCurrency(currency);
    return texts;
}

TEST_F(QXToolsLanguage, VocabularyTextsInEachLanguage) {
    struct Expected {
        QXLanguageType language;
        QString day, ioc, filled, market, trailPercent, hkd;
    };
    const Expected languages[] = {
        {QXLanguageTypeSimplifiedChinese, "当日有效", "即时成交剩余撤销", "全部成交", "市价单",
         "跟踪止损单(百分比)", "港币"},
        {QXLanguageTypeTraditionalChinese, "當日有效", "即時成交剩餘撤銷", "全部成交", "市價單",
         "跟蹤止損單(百分比)", "港幣"},
        {QXLanguageTypeEnglish, "Day", "Immediate or Cancel", "Filled", "Market Order",
         "Trailing Stop Order (Percentage)", "HK Dollar"},
    };
    for (const Expected &e : languages) {
        SCOPED_TRACE(e.language);
        use(e.language);
        EXPECT_EQ(QXTools::displayTimeInForceWithType(QXOrderTimeInForceDAY), e.day);
        EXPECT_EQ(QXTools::displayTimeInForceWithTypeString(QStringLiteral("IOC")), e.ioc);
        EXPECT_EQ(QXTools::displayWithOminibusOrderStatus(QXOminibusOrderStatusFilled), e.filled);
        EXPECT_EQ(QXTools::displayOrderTypeWithTypeString(QStringLiteral("MKT")), e.market);
        EXPECT_EQ(QXTools::displayOrderTypeWithType(QXOrderTypeTRAILPercent), e.trailPercent);
        EXPECT_EQ(QXTools::displayWithCurrency(QStringLiteral("HKD")), e.hkd);
        // No key shows through: every text is in the table of this language.
        for (const QString &text : vocabulary())
            EXPECT_FALSE(text.startsWith(QStringLiteral("desktop_"))) << text.toStdString();
    }
}

TEST_F(QXToolsLanguage, OrderTypeNamesAndTimeInForceCodes) {
    use(QXLanguageTypeEnglish);
    EXPECT_EQ(QXTools::displayOrderTypeWithType(QXOrderTypeTWAP), QStringLiteral("TWAP"));
    EXPECT_EQ(QXTools::displaySimpleOrderTypeWithTypeString(QStringLiteral("VWAP")), QStringLiteral("VWAP"));
    EXPECT_TRUE(QXTools::displaySimpleOrderType(QXOrderTypeOCA).isNull());
    EXPECT_TRUE(QXTools::displaySimpleOrderType(QXOrderTypeTRAILLMT).isNull());
    EXPECT_EQ(QXTools::displaySimplificationOrderType(QXOrderTypeTRAILLMT), QStringLiteral("TRAIL LMT"));
    EXPECT_EQ(QXTools::displaySimplificationOrderTypeWithTypeString(QStringLiteral("LMT")),
              QStringLiteral("LMT"));
    EXPECT_TRUE(QXTools::displayOrderTypeWithType(QXOrderTypeUnknown).isNull());
    EXPECT_TRUE(QXTools::displayOrderTypeWithType(static_cast<QXOrderType>(21)).isNull());
    EXPECT_EQ(QXTools::displayOrderTypeWithType(QXOrderTypeTRAILSpread),
              QStringLiteral("Trailing Stop Order (Spread)"));

    EXPECT_EQ(QXTools::timeInForceWithStringType(QStringLiteral("GTX")), QXOrderTimeInForceGTX);
    EXPECT_EQ(QXTools::timeInForceWithStringType(QStringLiteral("gtc")), QXOrderTimeInForceUnknown);
    EXPECT_EQ(QXTools::timeInForceWithStringType(QString()), QXOrderTimeInForceUnknown);
    EXPECT_EQ(QXTools::timeInForceStringWithType(QXOrderTimeInForceFOK), QStringLiteral("FOK"));
    EXPECT_TRUE(QXTools::timeInForceStringWithType(static_cast<QXOrderTimeInForce>(9)).isNull());
    EXPECT_TRUE(QXTools::displayTimeInForceWithType(QXOrderTimeInForceUnknown).isNull());
    EXPECT_EQ(QXTools::displayTimeInForceWithTypeString(QStringLiteral("XYZ")), QStringLiteral("XYZ"));
    const QString none = QXTools::displayTimeInForceWithTypeString(QString());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isNull());
}

TEST_F(QXToolsLanguage, OminibusStatusesAndCurrencies) {
    use(QXLanguageTypeEnglish);
    EXPECT_EQ(QXTools::ominibusOrderStatusWithStringType(QStringLiteral("PendingNew")),
              QXOminibusOrderStatusPendingNew);
    EXPECT_EQ(QXTools::ominibusOrderStatusWithStringType(QStringLiteral("filled")),
              QXOminibusOrderStatusUnknown);
    EXPECT_EQ(QXTools::ominibusOrderStatusWithStringType(QStringLiteral("  ")), QXOminibusOrderStatusUnknown);
    EXPECT_EQ(QXTools::displayWithOminibusOrderStatus(QXOminibusOrderStatusCanceled), QStringLiteral("--"));
    EXPECT_EQ(QXTools::displayWithOminibusOrderStatus(static_cast<QXOminibusOrderStatus>(7)),
              QStringLiteral("--"));
    EXPECT_EQ(QXTools::displayWithOminibusOrderStatus(QXOminibusOrderStatusExpired),
              QXTools::displayWithOminibusOrderStatus(QXOminibusOrderStatusRejected));

    EXPECT_EQ(QXTools::sortedCurrencies(),
              (QStringList{"USD", "HKD", "CNH", "AUD", "SGD", "EUR", "JPY", "GBP", "NZD"}));
    EXPECT_TRUE(QXTools::displayWithCurrency(QStringLiteral("CNY")).isNull());
    EXPECT_TRUE(QXTools::displayWithCurrency(QStringLiteral("usd")).isNull());
    const std::pair<const char *, const char *> bases[] = {{"US", "USD"}, {"HK", "HKD"}, {"UK", "GBP"},
                                                           {"CN", "CNH"}, {"SI", "SGD"}, {"AU", "AUD"},
                                                           {"SG", "USD"}, {"hk", "USD"}};
    for (const auto &[market, currency] : bases)
        EXPECT_EQ(QXTools::baseCurrencyOfMarket(QString::fromLatin1(market)), QString::fromLatin1(currency))
            << market;
    EXPECT_EQ(QXTools::baseCurrencyOfMarket(QString()), QStringLiteral("USD"));
}

TEST(QXTools, AnalyticsLabels) {
    struct ByCode {
        const char *market;
        const char *secType;
        const char *label; // nullptr: none
    };
    const ByCode byCode[] = {
        {"US", "CC", "数字货币"},      {"us", "STK", "美股"},        {"HK", "STK", "港股"},
        {"SZ", "STK", "沪深"},         {"UK", "STK", "伦敦"},        {"SG", "STK", "新加坡"},
        {"AU", "STK", "澳洲"},         {"NZ", "STK", "新西兰"},      {"JP", "STK", nullptr},
        {nullptr, "STK", nullptr},     {"HK", "WAR", "窝轮"},        {"US", "OPT", "期权"},
        {"HK", "IOPT", "牛熊证"},      {"FUT", "FUT", "期货"},       {"", "FOREX", "汇率"},
        {"US", "BOND", "债券"},        {"US", "BOND_YIELD", "债券"}, {"US", "MLEG", "期权组合"},
        {"FUT", "FOPT", "期货式期权"}, {"US", "FUND", nullptr},      {"US", nullptr, nullptr},
    };
    for (const ByCode &c : byCode) {
        const QString label = QXTools::trackingMarketNameOfTrackingMarket(
            c.market ? QString::fromLatin1(c.market) : QString(),
            c.secType ? QString::fromLatin1(c.secType) : QString());
        EXPECT_EQ(label, c.label ? QString::fromUtf8(c.label) : QString())
            << (c.market ? c.market : "null") << " " << (c.secType ? c.secType : "null");
        EXPECT_EQ(label.isNull(), c.label == nullptr);
    }

    EXPECT_EQ(QXTools::trackingNameOfMarket(QXMarketTypeSH, QXSecTypeSTK), QStringLiteral("沪深"));
    EXPECT_EQ(QXTools::trackingNameOfMarket(QXMarketTypeSI, QXSecTypeSTK), QStringLiteral("新加坡"));
    EXPECT_TRUE(QXTools::trackingNameOfMarket(QXMarketTypeNZ, QXSecTypeSTK).isNull());
    EXPECT_TRUE(QXTools::trackingNameOfMarket(QXMarketTypeFUT, QXSecTypeSTK).isNull());
    EXPECT_TRUE(QXTools::trackingNameOfMarket(QXMarketTypeUS, QXSecTypeBILL).isNull());
    EXPECT_EQ(QXTools::trackingNameOfMarket(QXMarketTypeUS, QXSecTypeBONDYIELD), QStringLiteral("债券"));

    EXPECT_EQ(QXTools::trackingOrderNameOfType(QXOrderTypeOCA), QStringLiteral("括号单"));
    EXPECT_EQ(QXTools::trackingOrderNameOfType(QXOrderTypeMOO), QStringLiteral("开盘市价单"));
    EXPECT_TRUE(QXTools::trackingOrderNameOfType(QXOrderTypeFAN).isNull());
}

TEST(QXTools, AccountLabelsAskTheSignedInUser) {
    EXPECT_EQ(QXTools::trackingAccountNameWithType(QStringLiteral("bs123")), QStringLiteral("综合账户"));
    QXHookOverride contra = QXTools::isContraNatureAccount().override([] { return true; });
    EXPECT_EQ(QXTools::trackingAccountNameWithType(QStringLiteral("bs123")), QStringLiteral("contra账户"));
    contra.release();
    EXPECT_TRUE(QXTools::trackingAccountNameWithType(QString()).isNull());
    EXPECT_TRUE(QXTools::trackingAccountNameWithType(QStringLiteral("xyz")).isNull());
}

TEST(QXTools, ExportCodesProcessesCombinationsAndMarketStatus) {
    EXPECT_EQ(QXTools::tradeTypeWithSecType(QStringLiteral("STK"), QStringLiteral("BUY")),
              QStringLiteral("BO"));
    EXPECT_EQ(QXTools::tradeTypeWithSecType(QStringLiteral("STK"), QStringLiteral("buy")),
              QStringLiteral("SH"));
    EXPECT_EQ(QXTools::tradeTypeWithSecType(QStringLiteral("OPT"), QStringLiteral("BUY")),
              QStringLiteral("SS"));
    EXPECT_EQ(QXTools::tradeTypeWithSecType(QStringLiteral("OPT"), QStringLiteral("SELL")),
              QStringLiteral("BC"));
    EXPECT_EQ(QXTools::tradeTypeWithSecType(QStringLiteral("FUT"), QStringLiteral("BUY")),
              QStringLiteral(""));
    EXPECT_EQ(QXTools::securityTypeWithSectype(QStringLiteral("STK")), QStringLiteral("EQ"));
    EXPECT_EQ(QXTools::securityTypeWithSectype(QStringLiteral("FUT")), QStringLiteral("FU"));
    EXPECT_EQ(QXTools::securityTypeWithSectype(QStringLiteral("WAR")), QStringLiteral("OS"));
    EXPECT_EQ(QXTools::securityTypeWithSectype(QStringLiteral("IOPT")), QStringLiteral("OS"));
    EXPECT_EQ(QXTools::securityTypeWithSectype(QStringLiteral("stk")), QStringLiteral("OS"));

    EXPECT_EQ(QXTools::processValForType(1), QStringLiteral("signup"));
    EXPECT_EQ(QXTools::processValForType(16), QStringLiteral("signin_mfa"));
    EXPECT_TRUE(QXTools::processValForType(17).isNull());
    EXPECT_TRUE(QXTools::processValForType(0).isNull());

    EXPECT_EQ(QXTools::orderComboTypeOfRawValue(QStringLiteral("STRADDLE")), QXOrderComboTypeStraddle);
    EXPECT_EQ(QXTools::rawValueOfOrderComboType(QXOrderComboTypeSynthetic), QStringLiteral("SYNTHETIC"));
    EXPECT_EQ(QXTools::strategyNameOfOrderComboType(QXOrderComboTypeCalendar), QStringLiteral("Calendar"));
    EXPECT_TRUE(QXTools::strategyNameOfOrderComboType(QXOrderComboTypeUnknown).isNull());

    EXPECT_EQ(QXTools::securityMarketStatusFromMarketStatusCode(QStringLiteral("5")), 5);
    EXPECT_EQ(QXTools::securityMarketStatusFromMarketStatusCode(QStringLiteral("-3")), -3);
    EXPECT_EQ(QXTools::securityMarketStatusFromMarketStatusCode(QStringLiteral("5.5")), 0);
    EXPECT_EQ(QXTools::securityMarketStatusFromMarketStatusCode(QStringLiteral("open")), 0);
    EXPECT_EQ(QXTools::securityMarketStatusFromMarketStatusCode(QString()), 0);
}

} // namespace QXToolsTest
