#include "platform/value.h"

#include <gtest/gtest.h>

using qx::Decimal;

TEST(ValueTest, HoldsDecimalsThatCompareAndConvert) {
    const qx::Value price = qx::decimalValue(Decimal::fromString("19.990"));
    EXPECT_TRUE(qx::isDecimalValue(price));
    EXPECT_EQ(price, qx::decimalValue(Decimal::fromString("19.99")));
    EXPECT_NE(price, qx::decimalValue(Decimal::fromString("19.98")));
    EXPECT_EQ(QVariant::compare(qx::decimalValue(Decimal::nan()), price), QPartialOrdering::Less);
    EXPECT_EQ(price.toString(), QStringLiteral("19.99"));
    EXPECT_DOUBLE_EQ(price.toDouble(), 19.99);

    qx::ValueMap map{{QStringLiteral("price"), price}};
    const qx::ValueMap copy = map;
    EXPECT_EQ(copy, map);
}

TEST(ValueTest, NullIsNullptrOrInvalid) {
    EXPECT_TRUE(qx::isNullValue(qx::nullValue()));
    EXPECT_TRUE(qx::isNullValue(qx::Value()));
    EXPECT_FALSE(qx::isNullValue(qx::Value(QString())));
    EXPECT_FALSE(qx::isNullValue(qx::Value(0)));
}
