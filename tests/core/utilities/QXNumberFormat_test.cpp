#include "core/utilities/QXNumberFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace {

struct GroupingGuard {
    bool saved = QXNumberFormat::isGroupingEnabled();
    ~GroupingGuard() { QXNumberFormat::setGroupingEnabled(saved); }
};

std::string fmt(double x, int p, std::uint64_t options, bool tieToEven = true) {
    char buffer[QXNumberFormat::kBufferSize];
    const std::uint64_t precision =
        (tieToEven ? QXNumberFormat::kTieToEven : 0) | static_cast<std::uint32_t>(p);
    const int n = QXNumberFormat::formatDouble(x, precision, options, buffer, sizeof buffer);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
    return buffer;
}

constexpr std::uint64_t kPlain = QXNumberFormat::kPlainWord;
constexpr std::uint64_t kGrouped = QXNumberFormat::kPlainWord | QXNumberFormat::kGroupingBit;

} // namespace

TEST(QXNumberFormat, FormatsWithRoundingSignGroupingPercentAndTrim) {
    struct Case {
        double x;
        int p;
        std::uint64_t options;
        bool tieToEven;
        const char *expected;
    };
    const Case cases[] = {
        {1234567.891, 2, kGrouped, true, "1,234,567.89"},
        {1234567.891, 2, kPlain, true, "1234567.89"},
        {0.125, 2, kPlain, true, "0.12"},  // exact tie to even
        {0.125, 2, kPlain, false, "0.13"}, // halves away from zero
        {0.135, 2, kPlain, true, "0.14"},  // 0.13500000000000000888: above the half
        {-0.004, 2, kPlain, true, "0.00"}, // rounds to zero: no sign
        {0.004, 2, QXNumberFormat::kSignedWord, true, "0.00"},
        {1.5, 0, QXNumberFormat::kSignedWord, true, "+2"},
        {0.5, 0, QXNumberFormat::kSignedWord, true, "0"},
        {-1.5, 0, kPlain, true, "-2"},
        {0.05, 3, kPlain, true, "0.050"},
        {0.05, 3, kPlain | QXNumberFormat::kTrimBit, true, "0.05"},
        {2, 2, kPlain | QXNumberFormat::kTrimBit, true, "2"},
        {0.1234, 2, QXNumberFormat::kPercentWord, true, "12.34%"},
        {0.1234, 2, QXNumberFormat::kSignedPercentWord, true, "+12.34%"},
        {-0.1234, 2, QXNumberFormat::kSignedPercentWord, true, "-12.34%"},
        {123, 0, kGrouped, true, "123"},
        {1234, 0, kGrouped, true, "1,234"},
        {-1234567, 0, kGrouped, true, "-1,234,567"},
        {0, 2, kPlain, true, "0.00"},
        {12.5, 1, 0x2C2E00, true, "12,5"}, // caller's separators
        {1e25, 2, kGrouped, true, "10000000000000000905969664.00"},
        {18446744073709551615.0, 0, kPlain, true, "18446744073709551616"}, // 2^64: plain print
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmt(c.x, c.p, c.options, c.tieToEven), c.expected) << c.x << " p=" << c.p;
}

// A double is rounded as the exact binary value it holds; only exact binary halves are ties.
TEST(QXNumberFormat, RoundsTheExactBinaryValue) {
    struct Case {
        double x;
        int p;
        std::uint64_t options;
        const char *even; // tie rule 1
        const char *away; // any other tie rule
    };
    const Case cases[] = {
        {72146.565, 2, kPlain, "72146.57", "72146.57"}, // 72146.56500000000233
        {-72146.565, 2, kPlain, "-72146.57", "-72146.57"},
        {1.005, 2, kPlain, "1.00", "1.00"}, // 1.00499999999999989
        {1.015, 2, kPlain, "1.01", "1.01"},
        {2.675, 2, kPlain, "2.67", "2.67"},
        {8.345, 2, kPlain, "8.35", "8.35"}, // 8.34500000000000064
        {0.145, 2, kPlain, "0.14", "0.14"},
        {0.155, 2, kPlain, "0.15", "0.15"},
        {99.995, 2, kGrouped, "100.00", "100.00"},
        {-99.995, 2, kPlain, "-100.00", "-100.00"},
        {0.125, 2, kPlain, "0.12", "0.13"}, // exact halves
        {-0.125, 2, kPlain, "-0.12", "-0.13"},
        {0.375, 2, kPlain, "0.38", "0.38"},
        {2.5, 0, kPlain, "2", "3"},
        {3.5, 0, kPlain, "4", "4"},
        {-2.5, 0, kPlain, "-2", "-3"},
        {0.0625, 3, kPlain, "0.062", "0.063"},
        {1234567.125, 2, kGrouped, "1,234,567.12", "1,234,567.13"},
        {123456789012.345, 2, kGrouped, "123,456,789,012.35", "123,456,789,012.35"},
        {4503599627370495.5, 0, kPlain, "4503599627370496", "4503599627370496"},
        {1000000000000000.5, 0, kPlain, "1000000000000000", "1000000000000001"},
        {9007199254740993.0, 0, kPlain, "9007199254740992", "9007199254740992"}, // 2^53 as stored
        {5e-9, 8, kPlain, "0.00000001", "0.00000001"},
        {0.123456785, 8, kPlain, "0.12345678", "0.12345678"},
        {1.0000005, 6, kPlain, "1.000001", "1.000001"},
        {0.1234565, 6, kPlain, "0.123456", "0.123456"},
        {4.9e-324, 8, kPlain, "0.00000000", "0.00000000"},
        // A percent scales the exact value by 100: 0.00125 is 0.12500000000000000260...%.
        {0.00125, 2, QXNumberFormat::kPercentWord, "0.13%", "0.13%"},
        {0.01125, 2, QXNumberFormat::kPercentWord, "1.12%", "1.12%"},
        {0.015, 0, QXNumberFormat::kPercentWord, "1%", "1%"}, // 1.4999999999999999445%
        {0.025, 0, QXNumberFormat::kPercentWord, "3%", "3%"}, // 2.5000000000000001387%
        // 2^-50 with 31 decimals of a percent: 10^33 times the value, beyond 10^32.
        {std::ldexp(1.0, -50), 31, QXNumberFormat::kPercentWord, "0.0000000000000888178419700125232%",
         "0.0000000000000888178419700125232%"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fmt(c.x, c.p, c.options, true), c.even) << c.x << " p=" << c.p;
        EXPECT_EQ(fmt(c.x, c.p, c.options, false), c.away) << c.x << " p=" << c.p;
    }
}

// Under tie rule 1 every text is std::to_chars's (which rounds the exact value, halves to even),
// on prices with three decimals, decimal halves at each precision, binary fractions and large
// values, positive and negative, with 0 to 8 decimals; under the other rule only exact halves
// differ, and they go away from zero.
TEST(QXNumberFormat, AgreesWithCorrectRoundingOnManyValues) {
    std::uint64_t state = 42;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    int exactHalves = 0;
    for (int p = 0; p <= 8; ++p) {
        for (int i = 0; i < 20000; ++i) {
            double x;
            switch (i % 4) {
            case 0: // prices with three decimals
                x = static_cast<double>(next() % 100000000) / 1000.0;
                break;
            case 1: // decimal halves at this precision
                x = static_cast<double>((next() % 100000000) * 10 + 5) / std::pow(10.0, p + 1);
                break;
            case 2: // binary fractions, exact halves among them
                x = std::ldexp(static_cast<double>(next() % 100000), -static_cast<int>(next() % 24));
                break;
            default: // large values
                x = static_cast<double>(next() % 100000000) * 1e6 / 1000.0;
                break;
            }
            if (i % 3 == 0) x = -x;
            char text[512];
            const auto printed = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, p);
            std::string expected(text, printed.ptr);
            if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-')
                expected.erase(0, 1); // a value that rounds to zero has no sign
            ASSERT_EQ(fmt(x, p, kPlain, true), expected) << x << " p=" << p;

            // An exact half has p + 1 decimals and nothing after them.
            char longer[1200];
            const auto full = std::to_chars(longer, longer + sizeof longer, x, std::chars_format::fixed, 1100);
            const auto next1 = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, p + 1);
            const std::string half(text, next1.ptr);
            const bool exactHalf = half.back() == '5' &&
                                   std::string(longer, full.ptr) == half + std::string(1099 - p, '0');
            if (!exactHalf) {
                ASSERT_EQ(fmt(x, p, kPlain, false), expected) << x << " p=" << p;
                continue;
            }
            ++exactHalves;
            // Away from zero: the magnitude rounded up.
            const double magnitude = std::fabs(x) + std::pow(10.0, -p) / 2;
            const auto up = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed, p);
            const std::string away = (x < 0 ? "-" : "") + std::string(text, up.ptr);
            ASSERT_EQ(fmt(x, p, kPlain, false), away) << x << " p=" << p;
        }
    }
    EXPECT_GT(exactHalves, 1000); // the table holds enough ties to test the rule
}

TEST(QXNumberFormat, NonFiniteGivesEmptyAndFallback) {
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(QXNumberFormat::formatDouble(std::numeric_limits<double>::infinity(), 2, kPlain, buffer, 8), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(QXNumberFormat::formatDouble(std::nan(""), 2, kPlain, buffer, 8), 0);
    EXPECT_TRUE(QXNumberFormat::stringFromDouble(std::nan(""), 2, true).isNull());
    EXPECT_EQ(QXNumberFormat::format(std::optional<double>(INFINITY), 2, true, QStringLiteral("--")), "--");
    EXPECT_EQ(QXNumberFormat::format(std::optional<double>(), 2, true, QStringLiteral("--")), "--");
    EXPECT_EQ(QXNumberFormat::format(std::optional<std::int64_t>(), std::nullopt, QStringLiteral("-")), "-");
    EXPECT_EQ(QXNumberFormat::presetString(QXNumberFormat::Preset::Plain, std::optional<qx::Number>(), 2,
                                           QStringLiteral("--")),
              "--");
}

TEST(QXNumberFormat, PrecisionIsClampedAndSmallBuffersAreCutButTerminated) {
    EXPECT_EQ(fmt(1.5, 40, kPlain), "1.50000000000000000000000000000000"); // clamped to 32
    EXPECT_EQ(fmt(1.5, -3, kPlain), "2");                                  // negative: 0
    char small[5];
    const int n =
        QXNumberFormat::formatDouble(1234.5, QXNumberFormat::kTieToEven | 2, kPlain, small, sizeof small);
    EXPECT_EQ(n, 3);
    EXPECT_STREQ(small, "123");
}

TEST(QXNumberFormat, IntegersAreExactBeyondDoublePrecision) {
    GroupingGuard guard;
    QXNumberFormat::setGroupingEnabled(true);
    // 2^53 + 1 is not a double; the integer path keeps every digit.
    EXPECT_EQ(QXNumberFormat::stringFromInteger(9007199254740993), "9,007,199,254,740,993");
    EXPECT_EQ(QXNumberFormat::stringFromInteger(std::numeric_limits<std::int64_t>::min()),
              "-9,223,372,036,854,775,808");
    EXPECT_EQ(QXNumberFormat::format(std::optional<std::int64_t>(1234), false, QString()), "1234");
    QXNumberFormat::setGroupingEnabled(false);
    EXPECT_EQ(QXNumberFormat::stringFromInteger(1234), "1234");
    EXPECT_EQ(QXNumberFormat::format(std::optional<std::int64_t>(0), std::nullopt, QStringLiteral("--")),
              "0");
}

TEST(QXNumberFormat, PresetsFollowTheModuleFlag) {
    GroupingGuard guard;
    QXNumberFormat::setGroupingEnabled(true);
    EXPECT_EQ(QXNumberFormat::presetString(QXNumberFormat::Preset::Plain, 1234.5, 2), "1,234.50");
    EXPECT_EQ(QXNumberFormat::presetString(QXNumberFormat::Preset::Signed, 1234.5, 1), "+1,234.5");
    EXPECT_EQ(QXNumberFormat::signedPercentString(-0.5), "-50.00%");
    EXPECT_STREQ(QXNumberFormat::presetBuffer(QXNumberFormat::Preset::Percent, 0.01, 0), "1%");
    EXPECT_EQ(QXNumberFormat::presetBuffer(QXNumberFormat::Preset::Percent, NAN, 0), nullptr);
    QXNumberFormat::setGroupingEnabled(false);
    EXPECT_EQ(QXNumberFormat::presetString(QXNumberFormat::Preset::Plain, 1234.5, 2), "1234.50");
    const auto [precision, options] = QXNumberFormat::precisionPair(3);
    EXPECT_EQ(precision, QXNumberFormat::kTieToEven | 3);
    EXPECT_EQ(options, QXNumberFormat::kPlainWord);
    // Bits outside the option table are ignored by the masked form.
    EXPECT_EQ(QXNumberFormat::formatWithOptions(12.375, QXNumberFormat::kTieToEven | 2,
                                                QXNumberFormat::kPlainWord | (std::uint64_t{1} << 50), "--"),
              "12.38");
}

TEST(QXNumberFormat, GroupingFlagIsPerProcessAndBuffersPerThread) {
    GroupingGuard guard;
    QXNumberFormat::setGroupingEnabled(true);
    const char *mine = QXNumberFormat::presetBuffer(QXNumberFormat::Preset::Plain, 1000, 0);
    std::string other;
    std::thread([&] {
        const char *theirs = QXNumberFormat::presetBuffer(QXNumberFormat::Preset::Plain, 2000, 0);
        other = theirs;
        EXPECT_NE(theirs, mine);
    }).join();
    EXPECT_STREQ(mine, "1,000");
    EXPECT_EQ(other, "2,000");
}

TEST(QXNumberFormat, Regroups) {
    struct Case {
        const char *text;
        int grouping;
        const char *expected; // nullptr: nothing
    };
    const Case cases[] = {
        {"1234.50", 1, "1,234.50"},
        {"1,234.50", 1, "1,234.50"},
        {"1,234.50", 0, "1234.50"},
        {"+1234", 1, "1,234"},
        {"-1234567", 1, "-1,234,567"},
        {" 1234.5 \n", 1, "1,234.5"},
        {"12a4", 1, nullptr},
        {"1 2", 1, nullptr},
        {"", 1, nullptr},
        {"+", 1, nullptr},
        {".,", 1, nullptr},
        {"1234", 0, "1234"},
    };
    for (const Case &c : cases) {
        const char *result = QXNumberFormat::regroup(c.text, c.grouping);
        if (c.expected)
            EXPECT_STREQ(result, c.expected) << c.text;
        else
            EXPECT_EQ(result, nullptr) << c.text;
    }
    EXPECT_TRUE(QXNumberFormat::regroupedString(QString()).isNull());
    EXPECT_EQ(QXNumberFormat::regroupedString(QStringLiteral("9876.5"), true), "9,876.5");
}

TEST(QXNumberFormat, ParsesDecimalTextInTheCLocale) {
    EXPECT_EQ(QXNumberFormat::numberFromDecimalText(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_EQ(QXNumberFormat::numberFromDecimalText(QStringLiteral("  -2.5e1 \t")), -25.0);
    EXPECT_EQ(QXNumberFormat::numberFromDecimalText(QStringLiteral("0x1A")), 26.0);
    EXPECT_FALSE(QXNumberFormat::numberFromDecimalText(QStringLiteral("1.5x")));
    EXPECT_FALSE(QXNumberFormat::numberFromDecimalText(QStringLiteral("abc")));
    EXPECT_FALSE(QXNumberFormat::numberFromDecimalText(QStringLiteral("--5")));
    EXPECT_FALSE(QXNumberFormat::numberFromDecimalText(QString()));
    EXPECT_EQ(QXNumberFormat::numberFromDecimalText(QStringLiteral("1e999")), INFINITY);
    EXPECT_EQ(QXNumberFormat::numberFromDecimalText(QStringLiteral("1e-999")), 0.0);
}

TEST(QXNumberFormat, ThirtySeconds) {
    EXPECT_EQ(QXNumberFormat::string32nds(101.5, false), "101'160");
    EXPECT_EQ(QXNumberFormat::string32nds(101.515625, false), "101'165");
    EXPECT_EQ(QXNumberFormat::string32nds(-0.25, false), "-0'080");
    EXPECT_EQ(QXNumberFormat::string32nds(0.25, true), "+0'080");
    EXPECT_EQ(QXNumberFormat::string32nds(0.0, true), "0'000");
    EXPECT_EQ(QXNumberFormat::string32nds(99.999999, false), "99'319"); // clamped code
    EXPECT_TRUE(QXNumberFormat::string32nds(NAN, false).isNull());
    EXPECT_TRUE(QXNumberFormat::string32nds(1e300, false).isNull());
    char tiny[1];
    EXPECT_EQ(QXNumberFormat::format32nds(1.5, false, tiny, 1), 0);

    EXPECT_EQ(QXNumberFormat::numberFrom32ndsText(QStringLiteral("101'16")), 101.5);
    EXPECT_EQ(QXNumberFormat::numberFrom32ndsText(QStringLiteral("101'165")), 101.515625);
    EXPECT_EQ(QXNumberFormat::numberFrom32ndsText(QStringLiteral("99'")), 99.0);
    EXPECT_EQ(QXNumberFormat::numberFrom32ndsText(QStringLiteral("-1,001'080")), -1001.25);
    EXPECT_EQ(QXNumberFormat::numberFrom32ndsText(QStringLiteral("'999")), 319 / 10 / 32.0 + 0.875 / 32.0);
    EXPECT_EQ(QXNumberFormat::numberFrom32ndsText(QStringLiteral(" 12.5")), 12.5); // no mark: decimal text
}
