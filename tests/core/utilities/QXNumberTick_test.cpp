#include "core/utilities/QXNumberTick.h"
#include "support/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using qx::test::dec;

using qx::test::num;

} // namespace

TEST(QXNumberTick, RoundsToTheTickInEachMode) {
    struct Case {
        const char *value;
        const char *tick;
        qx::RoundingMode mode;
        const char *expected;
    };
    using M = qx::RoundingMode;
    const Case cases[] = {
        {"1.23", "0.05", M::Up, "1.25"},
        {"1.23", "0.05", M::Down, "1.2"},
        {"1.23", "0.05", M::Plain, "1.25"},  // quotient 24.6
        {"1.225", "0.05", M::Plain, "1.25"}, // 24.5 away from zero
        {"-1.225", "0.05", M::Plain, "-1.25"},
        {"-1.23", "0.05", M::Down, "-1.25"}, // toward minus infinity
        {"-1.23", "0.05", M::Up, "-1.2"},
        {"1.225", "0.05", M::Bankers, "1.2"}, // 24.5 to the even 24
        {"0.00012345", "0.00000001", M::Plain, "0.00012345"},
        {"100.0049", "0.01", M::Plain, "100"},
        {"5", "0.001", M::Down, "5"},
        // Quotients far beyond 64 bits stay exact.
        {"123456789012345678901234567890.7", "1", M::Down, "123456789012345678901234567890"},
    };
    for (const Case &c : cases) {
        const qx::Number result = QXNumberTick::roundWithTick(num(c.value), num(c.tick), c.mode);
        EXPECT_EQ(result.toDecimal(), dec(c.expected)) << c.value << " / " << c.tick;
    }
}

TEST(QXNumberTick, OnTheGridOrWithoutTickTheReceiverComesBackUnchanged) {
    const qx::Number onGrid(1.25); // a double, not a decimal
    for (auto mode : {qx::RoundingMode::Up, qx::RoundingMode::Down, qx::RoundingMode::Plain}) {
        const qx::Number result = QXNumberTick::roundWithTick(onGrid, num("0.05"), mode);
        EXPECT_EQ(result.kind(), qx::Number::Kind::Double);
        EXPECT_EQ(result, onGrid);
    }
    EXPECT_EQ(QXNumberTick::roundWithTick(qx::Number(1.23), qx::Number(0), qx::RoundingMode::Up).kind(),
              qx::Number::Kind::Double);
    EXPECT_EQ(QXNumberTick::roundWithTick(qx::Number(1.23), std::nullopt, qx::RoundingMode::Up),
              qx::Number(1.23));
    const qx::Number nan(qx::Decimal::nan());
    EXPECT_TRUE(QXNumberTick::roundWithTick(nan, num("0.05"), qx::RoundingMode::Up).toDecimal().isNaN());

    EXPECT_TRUE(QXNumberTick::roundMatchWithTick(num("1.25"), num("0.05")));
    EXPECT_FALSE(QXNumberTick::roundMatchWithTick(num("1.26"), num("0.05")));
    EXPECT_TRUE(QXNumberTick::roundMatchWithTick(qx::Number(0.3), qx::Number(0.1))); // no binary noise
    EXPECT_TRUE(QXNumberTick::roundMatchWithTick(num("1.26"), std::nullopt));
    EXPECT_TRUE(QXNumberTick::roundMatchWithTick(num("1.26"), qx::Number(0)));
    EXPECT_FALSE(QXNumberTick::roundMatchWithTick(nan, num("0.05")));
}

TEST(QXNumberTick, PrecisionNumberKeepsCryptoDecimalsAndDropsBinaryNoise) {
    EXPECT_EQ(QXNumberTick::precisionNumberByOriginalNumber(0.1 + 0.2), dec("0.3"));
    EXPECT_EQ(QXNumberTick::precisionNumberByOriginalNumber(1.1 * 3), dec("3.3"));
    // Eight-decimal crypto prices survive (six decimals would cut them).
    EXPECT_EQ(QXNumberTick::precisionNumberByOriginalNumber(0.00012345), dec("0.00012345"));
    EXPECT_EQ(QXNumberTick::precisionNumberByOriginalNumber(65432.12345678), dec("65432.12345678"));
    EXPECT_EQ(QXNumberTick::precisionNumberByOriginalNumber(2.0000004), dec("2.0000004"));
    EXPECT_EQ(QXNumberTick::precisionNumberByOriginalNumber(-1e20), dec("-100000000000000000000"));
    EXPECT_EQ(QXNumberTick::precisionNumberByOriginalNumber(0.0), dec("0"));
    EXPECT_TRUE(
        QXNumberTick::precisionNumberByOriginalNumber(std::numeric_limits<double>::infinity()).isNaN());
    EXPECT_TRUE(QXNumberTick::precisionNumberByOriginalNumber(NAN).isNaN());
}

TEST(QXNumberTick, ComparesAndFindsNumbers) {
    EXPECT_EQ(QXNumberTick::qx_compare(qx::Number(1), std::nullopt), 1);
    EXPECT_EQ(QXNumberTick::qx_compare(qx::Number(1), qx::Number(2.5)), -1);
    EXPECT_EQ(QXNumberTick::qx_compare(num("2.50"), qx::Number(2.5)), 0);
    EXPECT_EQ(QXNumberTick::qx_compare(qx::Number(3), qx::Number(2)), 1);

    const qx::ValueList values{QStringLiteral("3"), qx::nullValue(), qx::Value(qint64(7)),
                               qx::decimalValue(dec("1.5"))};
    EXPECT_TRUE(QXNumberTick::isEqualToAnyNumberInArray(qx::Number(1.5), values));
    EXPECT_TRUE(QXNumberTick::isEqualToAnyNumberInArray(num("7"), values));
    EXPECT_FALSE(QXNumberTick::isEqualToAnyNumberInArray(qx::Number(3), values)); // texts are not numbers
    EXPECT_FALSE(QXNumberTick::isEqualToAnyNumberInArray(qx::Number(3), qx::ValueList{}));
    EXPECT_TRUE(QXNumberTick::isEqualToAnyNumberInArray(qx::Number(2), QList<qx::Number>{1, 2.0}));
}
