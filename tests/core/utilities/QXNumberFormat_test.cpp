#include "core/utilities/QXNumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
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
        {0.135, 2, kPlain, true, "0.14"},  // tie within 1e-12, 13 is odd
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
