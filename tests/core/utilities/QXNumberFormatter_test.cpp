#include "core/utilities/QXNumberFormatter.h"

#include "core/persistence/QXCryptoBasicInfoManager.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormat.h"

#include <gtest/gtest.h>

#include <QThread>

#include <charconv>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

qx::Number formatterDecimal(const char *text) {
    return qx::Number(qx::Decimal::fromString(text));
}

// Grouping on and a chosen interface language for one test; restored afterwards.
class QXNumberFormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_grouping = QXNumberFormat::isGroupingEnabled();
        m_language = QXLanguageUtil::currentAPPLanguageType();
        QXNumberFormat::setGroupingEnabled(true);
    }
    void TearDown() override {
        QXNumberFormat::setGroupingEnabled(m_grouping);
        QXLanguageUtil::resetAPPLanguageTypeForTesting(m_language);
        QXCryptoBasicInfoManager::shared().setTickSizes({});
    }

private:
    bool m_grouping = true;
    QXLanguageType m_language = QXLanguageTypeEnglish;
};

} // namespace

TEST_F(QXNumberFormatterTest, DecimalsPerMarketTypeSymbolAndValue) {
    QXCryptoBasicInfoManager::shared().setTickSizes({{QStringLiteral("BTCUSD"), 8}});
    struct Case {
        const char *market;
        const char *secType;
        const char *symbol;
        std::optional<qx::Number> value;
        unsigned expected;
    };
    const qx::Number nan(qx::Decimal::nan());
    const Case cases[] = {
        {"US", "STK", "AAPL", 0.5, 4},
        {"US", "STK", "AAPL", 12.3, 2},
        {"US", "STK", "AAPL", -0.5, 4},
        {"US", "STK", "AAPL", nan, 4},
        {"us", "WAR", "X", 1, 2},
        {"US", "OPT", "AAPL 240119C00150000", 0.05, 2},
        {"US", "STK", ".SPX", 0.5, 2}, // an index
        {"HK", "FOPT", "HSI", 0.5, 2}, // an index symbol wins
        {"HK", "FOPT", "MHI2401", 0.5, 1},
        {"HK", "STK", "00700", 300, 3},
        {"CN", "STK", "510300", 3.5, 3}, // an ETF code
        {"CN", "STK", "600000", 3.5, 2},
        {"sh", "STK", "510300", 3.5, 2}, // the mainland test is exact
        {"SH", "STK", "510300", 3.5, 3},
        {"HK", "BOND", "X", 100, 5},
        {"US", "BOND_YIELD", "X", 100, 5},
        {"sg", "STK", "D05", 30, 3}, // the Singapore test ignores case
        {"AU", "STK", "BHP", 40, 3},
        {"NZ", "STK", "AIR", 1, 3},
        {"FOREX", "FOREX", "EURUSD", 1.1, 3},
        {"UK", "STK", "VOD", 0.7, 4},
        {"UK", "STK", "VOD", 70, 2},
        {"UK", "ETF", "ISF", 0.7, 2},
        {"FUT", "FUT", "ES2403", 5000, 2},
        {"VA", "CC", "BTCUSD", 60000, 8},
        {"VA", "CC", "UNKNOWN", 1, 2},
        {"US", "STK", "AAPL", std::nullopt, 2},
        {"", "STK", "AAPL", 1, 2},
        {"US", " \t", "AAPL", 1, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QXNumberFormatter::decimalsWithMarket(QString::fromUtf8(c.market),
                                                        QString::fromUtf8(c.secType),
                                                        QString::fromUtf8(c.symbol), c.value),
                  c.expected)
            << c.market << " " << c.secType << " " << c.symbol;
    }
}

TEST_F(QXNumberFormatterTest, FormatsPricesPerMarket) {
    QXCryptoBasicInfoManager::shared().setTickSizes({{QStringLiteral("BTCUSD"), 8}});
    struct Case {
        QXNumberFormatter formatter;
        std::optional<qx::Number> value;
        const char *expected;
    };
    const auto price = [](const char *market, const char *symbol, const char *secType) {
        return QXNumberFormatter::formatterWithMarket(market, symbol, secType).isPrice(true);
    };
    const Case cases[] = {
        {price("US", "AAPL", "STK"), formatterDecimal("1234.5"), "1,234.50"},
        {price("US", "AAPL", "STK"), formatterDecimal("0.12345"), "0.1235"},
        {price("US", "AAPL", "STK"), formatterDecimal("-0.5"), "-0.5000"},
        {price("US", "AAPL", "STK"), formatterDecimal("0"), "--"},
        {price("US", "AAPL", "STK"), formatterDecimal("0.00004"), "--"}, // rounds to zero
        {price("US", "AAPL", "STK"), qx::Number(qx::Decimal::nan()), "--"},
        {price("US", "AAPL", "STK"), std::nullopt, "--"},
        {price("US", "BRK.A", "STK"), formatterDecimal("123456789012345678901234.5"),
         "123,456,789,012,345,678,901,234.50"},
        {price("HK", "00700", "STK"), formatterDecimal("385.2"), "385.200"},
        {price("HK", "00700", "STK"), formatterDecimal("-0.0005"), "-0.001"}, // halves away from zero
        {price("CN", "600000", "STK"), formatterDecimal("7.125"), "7.13"},
        {price("CN", "510300", "STK"), formatterDecimal("3.9876"), "3.988"},
        {price("SI", "D05", "STK"), formatterDecimal("33.1"), "33.100"},
        {price("AU", "BHP", "STK"), formatterDecimal("45"), "45.000"},
        {price("NZ", "AIR", "STK"), formatterDecimal("0.5"), "0.500"},
        {price("FUT", "ES2403", "FUT"), formatterDecimal("5012.25"), "5,012.25"},
        {price("VA", "BTCUSD", "CC"), formatterDecimal("0.00001234"), "0.00001234"},
        {price("VA", "BTCUSD", "CC"), formatterDecimal("65432.123456789"), "65,432.12345679"},
        {QXNumberFormatter::formateWithDecimals(2).isPrice(true), 1234.5, "1,234.50"},
        {QXNumberFormatter::formateWithDecimals(2).isPrice(true).needPrefix(), 1234.5, "+1,234.50"},
        {QXNumberFormatter::formateWithDecimals(2).isPrice(true).needPrefix(), -1234.5, "-1,234.50"},
        {QXNumberFormatter::formateWithDecimals(2).isPrice(true), 0.004, "--"},
        {QXNumberFormatter::formateWithDecimals(2).isPrice(true).isOriginZero(true), 0, "0.00"},
        {QXNumberFormatter::formateWithDecimals(3), 0, "0.00"}, // the non-price zero text
        {QXNumberFormatter::formateWithDecimals(3).zeroSymbol("0"), 0, "0"},
        {QXNumberFormatter::formateWithDecimals(2).defaultValue("-"), std::nullopt, "-"},
        {QXNumberFormatter::formateWithDecimals(2), 0.125, "0.13"},
        {QXNumberFormatter::formateWithDecimals(2), -0.125, "-0.13"},
        {QXNumberFormatter::formateWithDecimals(0), 1e20, "100,000,000,000,000,000,000"},
        {QXNumberFormatter::formateWithDecimals(8), formatterDecimal("0.000000015"), "0.00000002"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.formatter.formate(c.value), QString::fromUtf8(c.expected)) << c.expected;

    QXNumberFormatter noGrouping = QXNumberFormatter::formateWithDecimals(2);
    noGrouping.setNoGrouping(true);
    EXPECT_EQ(noGrouping.formate(1234.5), "1234.50");
    QXNumberFormat::setGroupingEnabled(false);
    EXPECT_EQ(QXNumberFormatter::formateWithDecimals(2).formate(1234.5), "1234.50");
    EXPECT_EQ(QXNumberFormatter::formateWithDecimals(2).formateValue(QStringLiteral("12")), "--");
    EXPECT_EQ(QXNumberFormatter::formateWithDecimals(1).formateValue(qx::Value(qint64(12))), "12.0");
}

TEST_F(QXNumberFormatterTest, CallersFormatterKeepsItsSeparatorAndSignsZero) {
    qx::NumberFormatter mine(qx::NumberFormatter::Style::Decimal);
    mine.setDecimalSeparator(QStringLiteral("·"));
    const QXNumberFormatter formatter =
        QXNumberFormatter::formateWithDecimals(2).needPrefix().isOriginZero(true);
    EXPECT_EQ(formatter.formate(1234.5, mine), QString::fromUtf8("+1,234·50"));
    EXPECT_EQ(formatter.formate(0, mine), QString::fromUtf8("+0·00"));
    EXPECT_EQ(formatter.formate(std::nullopt, mine), "--");
}

TEST_F(QXNumberFormatterTest, PriceFormatterOfASecurity) {
    QXSecurity future(QStringLiteral("FUT"), QStringLiteral("CL2403"), QStringLiteral("FUT"));
    auto formatter = QXNumberFormatter::priceFormatterWithSecurity(&future, false);
    ASSERT_TRUE(formatter);
    EXPECT_TRUE(formatter->isPriceConfig());
    EXPECT_TRUE(formatter->isOriginZeroConfig()); // a futures zero is a real price
    EXPECT_EQ(formatter->formate(0), "0.00");
    EXPECT_EQ(formatter->formate(-3.5), "-3.50");

    QXSecurity bond(QStringLiteral("BOND"), QStringLiteral("US10Y"), QStringLiteral("BOND"));
    EXPECT_FALSE(QXNumberFormatter::priceFormatterWithSecurity(&bond, false));
    formatter = QXNumberFormatter::priceFormatterWithSecurity(&bond, true);
    ASSERT_TRUE(formatter);
    EXPECT_EQ(formatter->formate(formatterDecimal("99.1234")), "99.12");
    bond.setStockModel(std::make_shared<QXStockModel>());
    bond.stockModel()->setMaxScale(qx::Number(4));
    EXPECT_EQ(QXNumberFormatter::priceFormatterWithSecurity(&bond, false)->formate(formatterDecimal("99.12345")),
              "99.1235");
    EXPECT_FALSE(QXNumberFormatter::priceFormatterWithSecurity(nullptr, true));

    EXPECT_FALSE(QXNumberFormatter::shouldUseMaxScaleFormatter(QXSecTypeBILL));
    EXPECT_TRUE(QXNumberFormatter::shouldUseMaxScaleFormatter(QXSecTypeBONDYIELD));
    EXPECT_TRUE(QXNumberFormatter::shouldUseMaxScaleFormatter(QXSecTypeCC));
    EXPECT_FALSE(QXNumberFormatter::shouldUseMaxScaleFormatter(QXSecTypeSTK));
}

TEST_F(QXNumberFormatterTest, GroupsPlainNumbersAndPercents) {
    EXPECT_EQ(QXNumberFormatter::groupFormateNumber(1234567.125), "1,234,567.125");
    EXPECT_EQ(QXNumberFormatter::groupFormateNumber(0.125, 2), "0.12"); // halves to even
    EXPECT_EQ(QXNumberFormatter::groupFormateNumber(0.375, 2), "0.38");
    EXPECT_EQ(QXNumberFormatter::groupFormateNumber(5, 2, 2), "5.00");
    EXPECT_EQ(QXNumberFormatter::groupFormateNumber(-0.001, 2), "0");
    EXPECT_TRUE(QXNumberFormatter::groupFormateNumber(std::nullopt).isNull());
    EXPECT_TRUE(QXNumberFormatter::groupFormateNumber(qx::Number(NAN)).isNull());

    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(0.1234, true), "+12.34%");
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(0.1234, false), "12.34%");
    // The sign of a loss stays, with or without the prefix flag.
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(-0.05, false), "-5.00%");
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(-0.05, true), "-5.00%");
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(0, true), "0.00%");
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(std::nullopt, true), "--");
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(qx::Number(NAN), true), "--");
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(1e10, true), "--");
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(123.45, false), "12,345.00%");
}

TEST_F(QXNumberFormatterTest, ReformatsNumericTexts) {
    EXPECT_EQ(QXNumberFormatter::groupFormateString(QStringLiteral("1234.50")), "1,234.50");
    EXPECT_EQ(QXNumberFormatter::groupFormateString(QStringLiteral("1,234.5")), "1,234.5");
    EXPECT_EQ(QXNumberFormatter::groupFormateString(QStringLiteral("0.000")), "0.00");
    EXPECT_EQ(QXNumberFormatter::groupFormateString(QStringLiteral("0.000"), QStringLiteral("0")), "0");
    EXPECT_TRUE(QXNumberFormatter::groupFormateString(QString()).isNull());
    EXPECT_TRUE(QXNumberFormatter::groupFormateString(QStringLiteral("abc")).isNull());
    EXPECT_EQ(QXNumberFormatter::groupTradeFormateString(QStringLiteral("101'16")), "101'16");
    EXPECT_EQ(QXNumberFormatter::groupTradeFormateString(QStringLiteral("abc")), "abc");
    EXPECT_EQ(QXNumberFormatter::groupTradeFormateString(QStringLiteral("-9876.5")), "-9,876.5");
}

TEST_F(QXNumberFormatterTest, CompressesWithUnitsOfBothLanguages) {
    using F = QXNumberFormatter;
    EXPECT_EQ(F::groupCompressFormateNumber(12500, 2, true), "12.50K");
    EXPECT_EQ(F::groupCompressFormateNumber(-2500000, 2, true), "-2.50M");
    EXPECT_EQ(F::groupCompressFormateNumber(999, 2, true), "999.00");
    EXPECT_EQ(F::groupCompressFormateNumber(formatterDecimal("1234567890123456"), 2, true), "1,234.57T");
    EXPECT_EQ(F::groupCompressFormateNumber(5000, 2, 2, true, false), "5,000.00");
    EXPECT_EQ(F::groupCompressFormateNumber(1500000, 2, 2, true, false), "1.50M");
    EXPECT_EQ(F::groupCompressFormateNumber(1500, 1, 0, true, true), "+1.5K");
    EXPECT_EQ(F::groupCompressFormateNumber(0, 1, 0, true, true), "0.0");
    EXPECT_EQ(F::groupCompressFormateNumber(-1500, 1, 0, true, true), "-1.5K");
    EXPECT_EQ(F::groupCompressFormateNumber(1500, 1, 9999, true, false), "1,500.0"); // threshold past range
    EXPECT_TRUE(F::groupCompressFormateNumber(std::nullopt, 2, true).isNull());

    const QStringList chinese = F::units(false);
    ASSERT_EQ(chinese.size(), 3);
    EXPECT_EQ(F::groupCompressFormateNumber(1250000, 2, false), "125.00" + chinese[0]);
    EXPECT_EQ(F::groupCompressFormateNumber(formatterDecimal("250000000"), 2, false), "2.50" + chinese[1]);
    EXPECT_EQ(F::groupCompressFormateNumber(formatterDecimal("3000000000000"), 0, false), "3" + chinese[2]);
    EXPECT_EQ(F::groupCompressFormateNumber(9999, 2, false), "9,999.00");

    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeSimplifiedChinese);
    EXPECT_EQ(F::units(false),
              (QStringList{QString::fromUtf8("万"), QString::fromUtf8("亿"), QString::fromUtf8("万亿")}));
    EXPECT_EQ(F::groupCompressFormateNumber(12500, 2), QString::fromUtf8("1.25万"));
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeTraditionalChinese);
    EXPECT_EQ(F::groupCompressFormateNumber(250000000, 1), QString::fromUtf8("2.5億"));
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    EXPECT_EQ(F::groupCompressFormateNumber(12500, 2), "12.50K");
}

TEST_F(QXNumberFormatterTest, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(QXNumberFormatter::formattedNumber(0.125, 2).toDecimal(), qx::Decimal::fromString("0.13"));
    EXPECT_EQ(QXNumberFormatter::formattedNumber(-0.125, 2).toDecimal(), qx::Decimal::fromString("-0.13"));
    // A double is its exact binary value: 1.005 is 1.00499999999999989..., below the half.
    EXPECT_EQ(QXNumberFormatter::formattedNumber(1.005, 2).toDecimal(), qx::Decimal::fromString("1.00"));
    EXPECT_EQ(QXNumberFormatter::formattedNumber(formatterDecimal("1.005"), 2).toDecimal(),
              qx::Decimal::fromString("1.01"));
    EXPECT_EQ(QXNumberFormatter::formattedNumber(1.5, -1).kind(), qx::Number::Kind::Double);
}

// Doubles are rounded from the exact binary value they hold, as std::to_chars rounds it; exact
// binary halves follow each function's rule (prices: away from zero; plain numbers and percents:
// to even).
TEST_F(QXNumberFormatterTest, DoublesRoundFromTheirExactBinaryValue) {
    QXNumberFormat::setGroupingEnabled(false);
    struct Case {
        double x;
        int decimals;
        const char *price;   // formate(): halves away from zero
        const char *grouped; // groupFormateNumber(): halves to even
    };
    const Case cases[] = {
        {72146.565, 2, "72146.57", "72146.57"}, // 72146.56500000000233
        {-72146.565, 2, "-72146.57", "-72146.57"},
        {1.005, 2, "1.00", "1"},   // 1.00499999999999989
        {2.675, 2, "2.67", "2.67"}, // 2.67499999999999982
        {8.345, 2, "8.35", "8.35"}, // 8.34500000000000064
        {0.125, 2, "0.13", "0.12"}, // exact half
        {-0.125, 2, "-0.13", "-0.12"},
        {2.5, 0, "3", "2"},
        {-2.5, 0, "-3", "-2"},
        {1234567.125, 2, "1234567.13", "1234567.12"},
        {123456789012.345, 2, "123456789012.35", "123456789012.35"},
        {1000000000000000.5, 0, "1000000000000001", "1000000000000000"},
        {5e-9, 8, "0.00000001", "0.00000001"},
        {0.123456785, 8, "0.12345678", "0.12345678"},
        {99.995, 2, "100.00", "100"},
        {0.0625, 3, "0.063", "0.062"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.decimals);
        EXPECT_EQ(QXNumberFormatter::formateWithDecimals(c.decimals).formate(c.x), c.price);
        EXPECT_EQ(QXNumberFormatter::groupFormateNumber(c.x, c.decimals), c.grouped);
    }
    // Percents scale the exact value: 0.00125 is 0.12500000000000000260...%, 0.01125 is
    // 1.12499999999999995836...%.
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(0.00125, false), "0.13%");
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(0.01125, false), "1.12%");
    EXPECT_EQ(QXNumberFormatter::formatePercentNumber(0.72146565, false), "72.15%");
    // Compression rounds the exact value too: 1234.565 is 1234.56500000000005457.
    EXPECT_EQ(QXNumberFormatter::groupCompressFormateNumber(1234.565, 5, true), "1.23457K");
    EXPECT_EQ(QXNumberFormatter::groupCompressFormateNumber(1002.5, 3, true), "1.002K"); // exact half
    EXPECT_EQ(QXNumberFormatter::groupCompressFormateNumber(2500.0, 0, true), "2K");
    EXPECT_EQ(QXNumberFormatter::groupCompressFormateNumber(-3500.0, 0, true), "-4K");
    EXPECT_EQ(QXNumberFormatter::groupCompressFormateNumber(1499.9999999999998, 0, true), "1K");
    EXPECT_EQ(QXNumberFormatter::groupCompressFormateNumber(2500.0000000000005, 0, true), "3K");
}

// On many prices the price formatter gives what std::to_chars gives for the same double, except
// that an exact binary half goes away from zero.
TEST_F(QXNumberFormatterTest, DoublePricesMatchCorrectRounding) {
    QXNumberFormat::setGroupingEnabled(false);
    std::uint64_t state = 12345;
    for (int decimals = 0; decimals <= 8; ++decimals) {
        const QXNumberFormatter formatter = QXNumberFormatter::formateWithDecimals(decimals).isOriginZero(true);
        for (int i = 0; i < 4000; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const auto mills = static_cast<double>((state >> 20) % 100000000);
            double x = i % 2 == 0 ? mills / 1000.0 : (mills * 10 + 5) / std::pow(10.0, decimals + 1);
            if (i % 3 == 0) x = -x;
            char text[512];
            auto printed = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, decimals);
            std::string expected(text, printed.ptr);
            // An exact half has decimals + 1 digits exactly: to_chars took it to even, prices go away.
            char exact[1200];
            const auto full = std::to_chars(exact, exact + sizeof exact, x, std::chars_format::fixed, 1100);
            const auto longer = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, decimals + 1);
            const std::string half(text, longer.ptr);
            if (half.back() == '5' && std::string(exact, full.ptr) == half + std::string(1099 - decimals, '0'))
                expected = qx::Decimal::fromString(half.c_str()).rounded(decimals).toStdString();
            const qx::Decimal want = qx::Decimal::fromString(expected.c_str());
            ASSERT_EQ(qx::Decimal::fromString(formatter.formate(x)), want) << x << " to " << decimals;
        }
    }
}

TEST_F(QXNumberFormatterTest, FormatsFromManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            const QXNumberFormatter formatter =
                QXNumberFormatter::formateWithDecimals(static_cast<unsigned>(t));
            const QString expected =
                QXNumberFormatter::formateWithDecimals(static_cast<unsigned>(t)).formate(1234.5);
            for (int i = 0; i < 2000; ++i) {
                if (formatter.formate(1234.5) != expected) ++wrong;
                if (QXNumberFormatter::formatePercentNumber(-0.05, false) != "-5.00%") ++wrong;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
