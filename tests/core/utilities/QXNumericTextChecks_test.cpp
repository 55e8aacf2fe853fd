#include "core/utilities/QXNumericTextChecks.h"

#include <gtest/gtest.h>

#include <QString>

#include <clocale>
#include <limits>

using C = QXNumericTextChecks;

TEST(QXNumericTextChecks, IntegerChecks) {
    struct Case {
        const char16_t *text;
        bool int32;
        bool int64;
        bool uint64;
    };
    const Case cases[] = {
        {u"42", true, true, true},
        {u"-7", true, true, false},
        {u"+7", true, true, true},
        {u" 42 ", true, true, true},
        {u"\n42\t", true, true, true},
        {u"42a", false, false, false},
        {u"4 2", false, false, false},
        {u"", false, false, false},
        {u"   ", false, false, false},
        {u"0", true, true, true},
        {u"-0", true, true, false},
        {u" 0 ", false, false, false}, // zero, and the spaces fail the pattern
        {u" 5 ", true, true, true},
        {u"2147483647", true, true, true},
        {u"2147483648", false, true, true}, // too large for 32 bits
        {u"9223372036854775807", false, true, true},
        {u"9223372036854775808", false, false, true},
        {u"18446744073709551616", false, false, false},
        {u"1.5", false, false, false},
        {u"\uFF14\uFF12", false, false, false}, // full-width digits are not ASCII digits
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(C::isPureIntString(text), c.int32) << text.toStdString();
        EXPECT_EQ(C::isPureIntegerString(text), c.int64) << text.toStdString();
        EXPECT_EQ(C::isPureLongLongString(text), c.int64) << text.toStdString();
        EXPECT_EQ(C::isPureUnsignedLongLongString(text), c.uint64) << text.toStdString();
    }
}

TEST(QXNumericTextChecks, FloatingAndHexChecks) {
    EXPECT_TRUE(C::isPureDoubleString(u"1.5e3"));
    EXPECT_TRUE(C::isPureDoubleString(u"0.0"));
    EXPECT_TRUE(C::isPureDoubleString(u".5"));
    EXPECT_TRUE(C::isPureDoubleString(u"-2."));
    EXPECT_TRUE(C::isPureDoubleString(u" 1e-3\n"));
    EXPECT_FALSE(C::isPureDoubleString(u"1,5"));
    EXPECT_FALSE(C::isPureDoubleString(u"."));
    EXPECT_FALSE(C::isPureDoubleString(u"inf"));
    EXPECT_FALSE(C::isPureDoubleString(u"1e"));    // "e" without digits is left over
    EXPECT_FALSE(C::isPureDoubleString(u"1e999")); // out of range
    EXPECT_TRUE(C::isPureFloatString(u"3.25"));
    EXPECT_FALSE(C::isPureFloatString(u"1e39"));
    EXPECT_TRUE(C::isPureDoubleString(u"1e39"));

    EXPECT_TRUE(C::isPureHexLongLongString(u"0x1A"));
    EXPECT_TRUE(C::isPureHexLongLongString(u"ff"));
    EXPECT_FALSE(C::isPureHexLongLongString(u"0x0")); // zero, and "x" fails the pattern
    EXPECT_FALSE(C::isPureHexLongLongString(u"0xg"));
    EXPECT_FALSE(C::isPureHexLongLongString(u"-1"));
    EXPECT_TRUE(C::isPureHexDoubleString(u"0x1.8p3"));
    EXPECT_TRUE(C::isPureHexFloatString(u"-0x1p-2"));
    EXPECT_FALSE(C::isPureHexDoubleString(u"0x1.8q3"));

    EXPECT_TRUE(C::isRegularNumberString(u"-12.5e-3"));
    EXPECT_TRUE(C::isRegularNumberString(u""));
    EXPECT_FALSE(C::isRegularNumberString(u"1.2.3"));
    EXPECT_FALSE(C::isRegularNumberString(u" 1"));
    EXPECT_FALSE(C::isRegularNumberString(u"1\n")); // the whole text, no trailing line break
}

TEST(QXNumericTextChecks, ReadersGiveTheValueOrTheSentinel) {
    EXPECT_EQ(C::legalIntValue(u"12"), 12);
    EXPECT_EQ(C::legalIntValue(u"abc"), 2147483647);
    EXPECT_EQ(C::legalIntegerValue(u"-9007199254740993"), -9007199254740993LL); // all 64 bits
    EXPECT_EQ(C::legalLongLongValue(u"1.5"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(C::legalDoubleValue(u"abc"), 1.7976931348623157e308);
    EXPECT_EQ(C::legalDoubleValue(u" 2.5 "), 2.5);
    EXPECT_EQ(C::legalFloatValue(u"x"), std::numeric_limits<float>::max());
    EXPECT_EQ(C::legalFloatValue(u"0.5"), 0.5f);
}

TEST(QXNumericTextChecks, ReadsInTheCLocaleWhateverTheProcessLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(C::legalDoubleValue(u"1.5"), 1.5);
    EXPECT_FALSE(C::isPureDoubleString(u"1,5"));
    std::setlocale(LC_NUMERIC, saved.c_str());
}
