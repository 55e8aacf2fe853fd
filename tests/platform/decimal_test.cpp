#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QVariant>

#include <cmath>
#include <limits>

using qx::CalculationError;
using qx::Decimal;
using qx::RoundingMode;

namespace {

Decimal dec(const char *text) {
    return Decimal::fromString(text);
}

// Rounds with a given mode and scale and records the error instead of answering it.
class RecordingBehaviors final : public qx::DecimalBehaviors {
public:
    RecordingBehaviors(RoundingMode mode, int scale)
        : m_mode(mode)
        , m_scale(scale) {}
    RoundingMode roundingMode() const override { return m_mode; }
    int scale() const override { return m_scale; }
    std::optional<Decimal> exceptionDuringOperation(qx::DecimalOperation, CalculationError error,
                                                    const Decimal &, const std::optional<Decimal> &,
                                                    const Decimal &) const override {
        errors.push_back(error);
        return std::nullopt;
    }
    mutable std::vector<CalculationError> errors;

private:
    RoundingMode m_mode;
    int m_scale;
};

const char *errorName(CalculationError e) {
    switch (e) {
    case CalculationError::NoError:
        return "none";
    case CalculationError::LossOfPrecision:
        return "precision";
    case CalculationError::Underflow:
        return "underflow";
    case CalculationError::Overflow:
        return "overflow";
    case CalculationError::DivideByZero:
        return "divzero";
    }
    return "?";
}

} // namespace

// Every case of the table made with Python's decimal module at 38 digits (see data/).
TEST(DecimalTest, MatchesPythonReferenceTable) {
    const QByteArray root = qgetenv("QX_SOURCE_DIR");
    ASSERT_FALSE(root.isEmpty()) << "QX_SOURCE_DIR is not set";
    QFile file(QString::fromLocal8Bit(root) + QStringLiteral("/tests/platform/data/decimal_cases.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int count = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QList<QByteArray> f = line.split('|');
        ASSERT_EQ(f.size(), 7) << line.constData();
        const QByteArray op = f[0];
        const auto mode = static_cast<RoundingMode>(f[1].toInt());
        const int scale = f[2] == "none" ? Decimal::kNoScale : f[2].toInt();
        if (op == "parse") { // lenient reading of a raw text: plain rounding, NaN beyond the range
            EXPECT_EQ(Decimal::fromString(f[3].constData()).toStdString(), f[5].toStdString()) << line.constData();
            ++count;
            continue;
        }
        const auto a = Decimal::parse(f[3].toStdString());
        ASSERT_TRUE(a) << line.constData();
        RecordingBehaviors behaviors(mode, scale);
        Decimal r;
        if (op == "round") {
            r = a->rounding(behaviors);
        } else if (op == "pow") {
            r = a->raisingToPower(f[4].toULongLong(), behaviors);
        } else if (op == "shift") {
            r = a->multiplyingByPowerOf10(f[4].toInt(), behaviors);
        } else {
            const auto b = Decimal::parse(f[4].toStdString());
            ASSERT_TRUE(b) << line.constData();
            if (op == "add")
                r = a->adding(*b, behaviors);
            else if (op == "sub")
                r = a->subtracting(*b, behaviors);
            else if (op == "mul")
                r = a->multiplying(*b, behaviors);
            else if (op == "div")
                r = a->dividing(*b, behaviors);
            else
                FAIL() << "unknown operation " << line.constData();
        }
        EXPECT_EQ(r.toStdString(), f[5].toStdString()) << line.constData();
        const char *error = behaviors.errors.empty() ? "none" : errorName(behaviors.errors.front());
        EXPECT_STREQ(error, f[6].constData()) << line.constData();
        EXPECT_LE(behaviors.errors.size(), 1u) << line.constData();
        ++count;
    }
    EXPECT_GT(count, 300);
}

TEST(DecimalTest, ParsesLenientText) {
    struct Case {
        const char *text;
        const char *value;
        qsizetype consumed;
    };
    const Case cases[] = {
        {"12abc", "12", 2},
        {"abc", "NaN", 0},
        {"", "NaN", 0},
        {"-", "NaN", 0},
        {".", "NaN", 0},
        {"  -1.50", "-1.5", 7},
        {"+.5", "0.5", 3},
        {"1.", "1", 2},
        {"1.2.3", "1.2", 3},
        {"1e-7", "0.0000001", 4},
        {"2E3", "2000", 3},
        {"1e", "1", 1},
        {"1e+x", "1", 1},
        {"-0", "0", 2},
        {"0.000", "0", 5},
        {"1,234.5", "1", 1},
        {"000123.4500", "123.45", 11},
        // Beyond 38 digits the value rounds half away from zero.
        {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567900", 40},
        {"0.123456789012345678901234567890123456785", "0.12345678901234567890123456789012345679", 41},
        {"1e200", "NaN", 5},
        {"1e-200", "0", 6},
        {"5e-129",
         "0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000001",
         6},
        {"1e99999999999999999999", "NaN", 22},
    };
    for (const Case &c : cases) {
        qsizetype consumed = -1;
        const Decimal d = Decimal::fromString(QString::fromLatin1(c.text), &consumed);
        EXPECT_EQ(d.toString(), QString::fromLatin1(c.value)) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
        EXPECT_EQ(Decimal::fromString(std::string_view(c.text)), d) << c.text;
    }
    // Non-Latin-1 characters end the number.
    EXPECT_EQ(Decimal::fromString(QStringLiteral("12\u00B3")).toString(), QStringLiteral("12"));
}

TEST(DecimalTest, StrictParseAcceptsOnlyWholeNumbers) {
    for (const char *bad : {"", "12abc", " 1", "1 ", "-", ".", "e5", "1e", "1e+", "NaN", "1e200", "1e-200"})
        EXPECT_FALSE(Decimal::parse(std::string_view(bad))) << bad;
    EXPECT_EQ(Decimal::parse(std::string_view("-0.10"))->toString(), QStringLiteral("-0.1"));
    EXPECT_EQ(Decimal::parse(QStringView(u"1E+3"))->toString(), QStringLiteral("1000"));
}

TEST(DecimalTest, RepresentationIsCompactAndUnique) {
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_EQ(dec("1.50").exponent(), -1);
    EXPECT_EQ(dec("1200").exponent(), 2);
    EXPECT_EQ(Decimal(1200), dec("1.2e3"));
    EXPECT_EQ(-Decimal(), Decimal());
    EXPECT_FALSE((Decimal(1) - Decimal(1)).isNegative());
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).toString(),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).toString(),
              QStringLiteral("18446744073709551615"));
    EXPECT_EQ(Decimal::fromParts(15, -1, true).toString(), QStringLiteral("-1.5"));
    EXPECT_EQ(Decimal::fromParts(1, 164).toString(), QString(QStringLiteral("1") + QString(164, u'0')));
    EXPECT_TRUE(Decimal::fromParts(1, 165).isNaN());
    EXPECT_EQ(Decimal::maximum().toString(), QString(38, u'9') + QString(127, u'0'));
    EXPECT_EQ(Decimal::minimum(), -Decimal::maximum());
    EXPECT_LE(Decimal::minimum().toString().size(), qsizetype(Decimal::kMaxTextLength));
    EXPECT_EQ(sizeof(Decimal), 24u);
}

TEST(DecimalTest, OrdersByValueWithNaNBelowEverything) {
    const Decimal ordered[] = {Decimal::nan(), Decimal::minimum(), dec("-1e50"),      dec("-2"),
                               dec("-1.5"),    dec("-1e-128"),     Decimal(),         dec("1e-128"),
                               dec("0.1"),     dec("0.11"),        dec("1"),          dec("2"),
                               dec("10"),      dec("1e50"),        Decimal::maximum()};
    for (std::size_t i = 0; i < std::size(ordered); ++i) {
        for (std::size_t j = 0; j < std::size(ordered); ++j) {
            EXPECT_EQ(ordered[i] <=> ordered[j], i <=> j) << i << " vs " << j;
        }
    }
    EXPECT_EQ(Decimal::nan(), Decimal::nan());
    EXPECT_EQ(qHash(dec("1.50")), qHash(dec("1.5")));
}

TEST(DecimalTest, ConvertsToAndFromBinaryNumbers) {
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), QStringLiteral("0.1"));
    EXPECT_EQ(Decimal::fromDouble(-1e-7).toString(), QStringLiteral("-0.0000001"));
    EXPECT_EQ(Decimal::fromDouble(123456789.125).toString(), QStringLiteral("123456789.125"));
    EXPECT_EQ(Decimal::fromFloat(0.1f).toString(), QStringLiteral("0.1"));
    EXPECT_TRUE(Decimal::fromDouble(std::nan("")).isNaN());
    EXPECT_TRUE(Decimal::fromDouble(INFINITY).isNaN());
    EXPECT_TRUE(Decimal::fromDouble(1e300).isNaN());
    EXPECT_TRUE(Decimal::fromDouble(1e-300).isZero());

    EXPECT_EQ(dec("0.1").toDouble(), 0.1);
    EXPECT_EQ(dec("-123.456").toDouble(), -123.456);
    EXPECT_EQ(dec("12345678901234567890.123").toDouble(), 12345678901234567890.123);
    EXPECT_EQ(dec("1e-128").toDouble(), 1e-128);
    EXPECT_TRUE(std::isnan(Decimal::nan().toDouble()));

    EXPECT_EQ(dec("-7.9").toInt64(), -7);
    EXPECT_EQ(dec("7.9").toInt64(), 7);
    EXPECT_EQ(dec("1e30").toInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(dec("-1e30").toInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(dec("-9223372036854775808").toInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(dec("1e-100").toInt64(), 0);
    EXPECT_EQ(Decimal::nan().toInt64(), 0);
    EXPECT_EQ(dec("18446744073709551615.5").toUInt64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(dec("-3").toUInt64(), 0u);
    EXPECT_EQ(dec("1200").toExactInt64(), 1200);
    EXPECT_FALSE(dec("1.5").toExactInt64());
    EXPECT_FALSE(dec("1e19").toExactInt64());
}

TEST(DecimalTest, NaNPropagatesWithoutErrors) {
    RecordingBehaviors behaviors(RoundingMode::Plain, 2);
    EXPECT_TRUE(Decimal::nan().adding(Decimal(1), behaviors).isNaN());
    EXPECT_TRUE(Decimal(1).multiplying(Decimal::nan(), behaviors).isNaN());
    EXPECT_TRUE(Decimal::nan().dividing(Decimal(0), behaviors).isNaN());
    EXPECT_TRUE(Decimal::nan().raisingToPower(2, behaviors).isNaN());
    EXPECT_TRUE(behaviors.errors.empty());
}

TEST(DecimalTest, BehaviorsAnswerReplacesTheResult) {
    class Answering final : public qx::DecimalBehaviors {
    public:
        RoundingMode roundingMode() const override { return RoundingMode::Plain; }
        int scale() const override { return Decimal::kNoScale; }
        std::optional<Decimal> exceptionDuringOperation(qx::DecimalOperation op, CalculationError error,
                                                        const Decimal &left,
                                                        const std::optional<Decimal> &right,
                                                        const Decimal &result) const override {
            EXPECT_EQ(op, qx::DecimalOperation::Divide);
            EXPECT_EQ(error, CalculationError::DivideByZero);
            EXPECT_EQ(left, Decimal(7));
            EXPECT_EQ(right, Decimal(0));
            EXPECT_TRUE(result.isNaN());
            return left;
        }
    } answering;
    EXPECT_EQ(Decimal(7).dividing(Decimal(0), answering), Decimal(7));
    // Default behaviours keep the sound result.
    EXPECT_TRUE((Decimal(7) / Decimal(0)).isNaN());
    EXPECT_EQ(Decimal::maximum() * Decimal(-2), Decimal::minimum());
    EXPECT_TRUE((dec("1e-100") * dec("1e-100")).isZero());
}

TEST(DecimalTest, RegistersWithQVariant) {
    const QVariant a = QVariant::fromValue(dec("1.50"));
    const QVariant b = QVariant::fromValue(dec("1.5"));
    const QVariant c = QVariant::fromValue(dec("2"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(QVariant::compare(a, c), QPartialOrdering::Less);
    EXPECT_EQ(a.value<Decimal>().toString(), QStringLiteral("1.5"));
}
