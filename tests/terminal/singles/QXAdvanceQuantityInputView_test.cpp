// The advanced quantity input's configuration: defaults, stepping by tick (up only below
// 10^9), display sizes by lot, the bounds written as whole numbers and non-numbers.
#include "terminal/trade/advanced_views/QXAdvanceQuantityInputView.h"

#include <gtest/gtest.h>

namespace singles_quantity_input_test {

using Input = QXAdvanceQuantityInputView;
using Type = Input::ValueFormatter::QuantityType;

TEST(QXAdvanceQuantityInputConfig, DefaultRecord) {
    const Input::Config config;
    EXPECT_EQ(config.draftModel, nullptr);
    EXPECT_EQ(config.emptyPlaceholder, QStringLiteral("0"));
    EXPECT_EQ(config.type, Type::minQty);
    EXPECT_FALSE(config.space);
    EXPECT_EQ(config.minTick, 1);
    EXPECT_FALSE(config.minValue);
    EXPECT_FALSE(config.maxValue);
    const Input::Config given(nullptr, QString(), Type::targetPov, 32.0);
    EXPECT_EQ(given.minTick, 1);
    EXPECT_EQ(given.space, 32.0);
}

TEST(QXAdvanceQuantityInputConfig, Stepping) {
    Input::Config tick100(nullptr, QStringLiteral("-"), Type::minQty, std::nullopt, 100);
    Input::Config pov(nullptr, QStringLiteral("0"), Type::targetPov, std::nullopt, 1, qx::Decimal(1),
                      qx::Decimal(99));
    Input::Config display(nullptr, QString(), Type::displayQuantity, std::nullopt, 1);
    Input::Config badTick(nullptr, QString(), Type::minQty, std::nullopt, 0);
    const struct {
        const Input::Config *config;
        const char *text;
        bool up;
        bool zeroDisabled;
        qint64 lot;
        const char *expected;
    } rows[] = {
        {&tick100, "150", true, false, 1, "200"},
        {&tick100, "150", false, false, 1, "0"},
        {&tick100, "1,250", true, false, 1, "1300"},
        {&tick100, "999999950", false, false, 1, "999999800"},
        {&tick100, "999999950", true, false, 1, "999999950"}, // 10^9 is not taken
        {&tick100, "999999850", true, false, 1, "999999900"},
        {&tick100, "50", false, false, 1, "0"},   // below zero shows 0
        {&tick100, "100", false, true, 1, "-"},   // zero disabled: the placeholder
        {&tick100, "abc", true, false, 1, "abc"}, // no number: no step
        {&tick100, "", true, false, 1, ""},
        {&pov, "99", true, false, 1, "99"},         // held at the upper bound
        {&pov, "1", false, false, 1, "1"},          // 0 comes back to the lower bound
        {&display, "300", true, false, 100, "400"}, // display sizes step by lot
        {&display, "300", false, false, 100, "200"},
        {&badTick, "7", true, false, 1, "8"}, // a tick of 0 steps by 1
    };
    for (const auto &row : rows)
        EXPECT_EQ(
            Input::steppedText(*row.config, QString::fromUtf8(row.text), row.up, row.zeroDisabled, row.lot),
            QString::fromUtf8(row.expected))
            << row.text << (row.up ? " up" : " down");
}

TEST(QXAdvanceQuantityInputConfig, BoundsAfterEditingAndAfterBoundsChange) {
    Input::Config config;
    config.minValue = qx::Decimal::fromString("1.5");
    config.maxValue = qx::Decimal(99);
    EXPECT_EQ(Input::boundedText(config, QStringLiteral("0")), QStringLiteral("1")); // whole number
    EXPECT_EQ(Input::boundedText(config, QStringLiteral("150")), QStringLiteral("99"));
    EXPECT_EQ(Input::boundedText(config, QStringLiteral("50")), QStringLiteral("50"));
    EXPECT_EQ(Input::boundedText(config, QStringLiteral("x1")), QStringLiteral("x1"));
    EXPECT_EQ(Input::textAfterBoundsChange(config, QStringLiteral("x1")), QString());
    EXPECT_EQ(Input::textAfterBoundsChange(config, QStringLiteral("150")), QStringLiteral("99"));
    EXPECT_EQ(Input::textAfterBoundsChange(config, QString()), QString());
    // Changing the record alone changes no text: only the next check does.
    Input::Config unbounded;
    EXPECT_EQ(Input::boundedText(unbounded, QStringLiteral("150")), QStringLiteral("150"));
}

} // namespace singles_quantity_input_test
