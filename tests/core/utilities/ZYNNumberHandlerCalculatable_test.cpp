#include "core/utilities/ZYNNumberHandlerCalculatable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using qx::Decimal;
using qx::Number;

TEST(ZYNNumberOperatorsTest, ArithmeticStaysDecimal) {
    const Number a(Decimal::fromString("0.1")), b(Decimal::fromString("0.2"));
    const Number sum = a + b;
    EXPECT_TRUE(sum.isDecimal());
    EXPECT_EQ(sum.toDecimal(), Decimal::fromString("0.3"));
    EXPECT_EQ(Number(0.1) + 0.2, Number(Decimal::fromString("0.3")));
    EXPECT_EQ(0.1 + Number(0.2), Number(Decimal::fromString("0.3")));
    EXPECT_EQ(Number(3) * 0.1f, Number(Decimal::fromString("0.3")));
    EXPECT_EQ(2.5 * Number(4), Number(10));
    EXPECT_EQ(Number(10) - Number(0.01), Number(Decimal::fromString("9.99")));
    EXPECT_EQ(Number(10) - 1, Number(9));
    EXPECT_EQ(Number(1) / 8, Number(Decimal::fromString("0.125")));
    EXPECT_EQ(Number(7) / 0, Number(7));
    EXPECT_EQ(qx_adding(Number(1), Decimal(2)), Number(3));
}

TEST(ZYNNumberOperatorsTest, SafeDivisionRemainderFloorAndCeil) {
    EXPECT_FALSE(qx_safeDividing(Number(7), Number(0)));
    EXPECT_FALSE(qx_safeDividing(Number(7), Number(-0.0)));
    EXPECT_EQ(qx_safeDividing(Number(7), Number(2)), Number(Decimal::fromString("3.5")));

    struct Case {
        Number a, b;
        std::int64_t expected;
    };
    const Case cases[] = {
        {Number(-7), Number(3), -1},
        {Number(7.9), Number(3), 1},
        {Number(7), Number(-3), 1},
        {Number(5), Number(0), 5},
        {Number(std::numeric_limits<std::int64_t>::min()), Number(-1), 0},
        {Number(Decimal::fromString("1e30")), Number(10), std::numeric_limits<std::int64_t>::max() % 10},
    };
    for (const Case &c : cases) {
        const Number r = qx_remainder(c.a, c.b);
        EXPECT_EQ(r.kind(), Number::Kind::Int64);
        EXPECT_EQ(r.toInt64(), c.expected)
            << c.a.toString().toStdString() << " % " << c.b.toString().toStdString();
    }
    EXPECT_EQ(qx_floor(Number(-1.5)), Number(-2));
    EXPECT_EQ(qx_ceil(Number(-1.5)), Number(-1));
    EXPECT_EQ(qx_floor(Number(Decimal::fromString("2.7"))), Number(2));
}

TEST(ZYNNumberOperatorsTest, ComparesAndSortsByValue) {
    EXPECT_TRUE(Number(1) == Number(1.0));
    EXPECT_TRUE(Number(2) < Number(10));
    EXPECT_TRUE(Number(10) >= Number(Decimal(10)));
    EXPECT_TRUE(Number(true) != Number(2));
    std::vector<Number> numbers{Number(10), Number(Decimal::fromString("2.5")), Number(-1.0), Number(2u)};
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<Number>{Number(-1), Number(2), Number(2.5), Number(10)}));
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), Number(10));
}
