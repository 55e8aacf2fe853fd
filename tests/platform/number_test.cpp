#include "platform/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using qx::Decimal;
using qx::Number;

namespace {
Decimal numDec(const char *text) {
    return Decimal::fromString(text);
}
} // namespace

TEST(NumberTest, ComparesByValueAcrossKinds) {
    // Each row is in ascending order; neighbours in one group are equal.
    const std::vector<std::vector<Number>> groups = {
        {Number(std::nan("")), Number(Decimal::nan())},
        {Number(-1e300)},
        {Number(std::numeric_limits<std::int64_t>::min()), Number(numDec("-9223372036854775808"))},
        {Number(-1.5), Number(numDec("-1.5"))},
        {Number(false), Number(0), Number(0u), Number(0.0), Number(-0.0), Number(Decimal())},
        {Number(0.1), Number(numDec("0.1"))},
        {Number(true), Number(1), Number(1.0), Number(numDec("1.000"))},
        {Number(2)},
        {Number(10), Number(10.0f)},
        {Number(std::numeric_limits<std::int64_t>::max())},
        {Number(std::numeric_limits<std::uint64_t>::max()), Number(numDec("18446744073709551615"))},
        {Number(numDec("1e100"))},
        {Number(1e300)},
        {Number(INFINITY)},
    };
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        for (std::size_t gj = 0; gj < groups.size(); ++gj) {
            for (const Number &a : groups[gi]) {
                for (const Number &b : groups[gj]) {
                    EXPECT_EQ(a <=> b, gi <=> gj)
                        << a.toString().toStdString() << " vs " << b.toString().toStdString();
                }
            }
        }
    }
}

TEST(NumberTest, ConvertsLikeAPlatformNumber) {
    EXPECT_EQ(Number(7.9).toInt64(), 7);
    EXPECT_EQ(Number(-7.9).toInt64(), -7);
    EXPECT_EQ(Number(1e30).toInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Number(-1e30).toInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Number(std::nan("")).toInt64(), 0);
    EXPECT_EQ(Number(std::numeric_limits<std::uint64_t>::max()).toInt64(),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Number(-5).toUInt64(), 0u);
    EXPECT_EQ(Number(numDec("12.99")).toInt64(), 12);

    EXPECT_EQ(Number(0.1).toDecimal().toString(), QStringLiteral("0.1"));
    EXPECT_EQ(Number(true).toDecimal(), Decimal(1));
    EXPECT_EQ(Number(numDec("0.1")).toDouble(), 0.1);

    EXPECT_EQ(Number(100.0).toString(), QStringLiteral("100"));
    EXPECT_EQ(Number(1.5).toString(), QStringLiteral("1.5"));
    EXPECT_EQ(Number(true).toString(), QStringLiteral("1"));
    EXPECT_EQ(Number(numDec("-0.000001")).toString(), QStringLiteral("-0.000001"));
    EXPECT_FALSE(Number(std::nan("")).toBool());
    EXPECT_TRUE(Number(numDec("0.01")).toBool());
}

TEST(NumberTest, ReadsNumericValuesOnly) {
    EXPECT_EQ(Number::fromValue(qx::Value(qint64(5)))->kind(), Number::Kind::Int64);
    EXPECT_EQ(Number::fromValue(qx::Value(quint64(5)))->kind(), Number::Kind::UInt64);
    EXPECT_EQ(Number::fromValue(qx::Value(5))->kind(), Number::Kind::Int64);
    EXPECT_EQ(Number::fromValue(qx::Value(true))->kind(), Number::Kind::Bool);
    EXPECT_EQ(Number::fromValue(qx::Value(2.5))->toDecimal(), numDec("2.5"));
    EXPECT_EQ(*Number::fromValue(qx::decimalValue(numDec("1.25"))), Number(numDec("1.25")));
    EXPECT_FALSE(Number::fromValue(qx::Value(QStringLiteral("5"))));
    EXPECT_FALSE(Number::fromValue(qx::nullValue()));
    EXPECT_FALSE(Number::fromValue(qx::Value()));
    EXPECT_EQ(Number(numDec("1.5")).toValue().value<Decimal>(), numDec("1.5"));
    EXPECT_EQ(Number(std::uint64_t(7)).toValue().typeId(), QMetaType::ULongLong);
}

TEST(NumberFormatterTest, FormatsFixedDigitsWithHalfEvenRounding) {
    qx::NumberFormatter plain(qx::NumberFormatter::Style::None, QLocale::c());
    plain.setMinimumFractionDigits(2);
    plain.setMaximumFractionDigits(2);
    struct Case {
        const char *value;
        const char *text;
    };
    for (const Case &c : {Case{"0.125", "0.12"}, Case{"0.375", "0.38"}, Case{"123.5", "123.50"},
                          Case{"12345.5", "12345.50"}, Case{"0.5", "0.50"}, Case{"-1.005", "-1.00"},
                          Case{"-0.001", "0.00"}, Case{"1e-128", "0.00"}, Case{"NaN", "NaN"}})
        EXPECT_EQ(plain.stringFromDecimal(numDec(c.value)), QString::fromLatin1(c.text)) << c.value;

    qx::NumberFormatter grouped(qx::NumberFormatter::Style::Decimal, QLocale::c());
    grouped.setMinimumFractionDigits(1);
    grouped.setMaximumFractionDigits(1);
    for (const Case &c : {Case{"1234567.25", "1,234,567.2"}, Case{"-123456.35", "-123,456.4"},
                          Case{"999", "999.0"}, Case{"1000", "1,000.0"}})
        EXPECT_EQ(grouped.stringFromDecimal(numDec(c.value)), QString::fromLatin1(c.text)) << c.value;

    qx::NumberFormatter german(qx::NumberFormatter::Style::Decimal, QLocale(QLocale::German));
    EXPECT_EQ(german.stringFromDecimal(numDec("1234.5")), QStringLiteral("1.234,5"));
    EXPECT_EQ(german.decimalFromString(u" 1.234,5 "), numDec("1234.5"));
    EXPECT_EQ(grouped.decimalFromString(u"1,234.5"), numDec("1234.5"));
    EXPECT_FALSE(grouped.decimalFromString(u"12abc"));
    EXPECT_FALSE(plain.decimalFromString(u""));
}
