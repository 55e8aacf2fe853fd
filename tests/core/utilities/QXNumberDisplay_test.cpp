#include "core/utilities/QXNumberDisplay.h"
#include "support/decimal_text.h"

#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormat.h"
#include "core/utilities/QXNumberFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using qx::test::num;

class QXNumberDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_grouping = QXNumberFormat::isGroupingEnabled();
        m_language = QXLanguageUtil::currentAPPLanguageType();
        QXNumberFormat::setGroupingEnabled(true);
        QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    }
    void TearDown() override {
        QXNumberFormat::setGroupingEnabled(m_grouping);
        QXLanguageUtil::resetAPPLanguageTypeForTesting(m_language);
    }

private:
    bool m_grouping = true;
    QXLanguageType m_language = QXLanguageTypeEnglish;
};

} // namespace

using D = QXNumberDisplay;

TEST_F(QXNumberDisplayTest, VolumesAndCompressedTexts) {
    EXPECT_EQ(D::compressCCVolume(1000), "1,000");
    EXPECT_EQ(D::compressCCVolume(num("999.123456")), "999.12346");
    EXPECT_EQ(D::compressCCVolume(1000.5), "1.00K");
    EXPECT_EQ(D::compressCCVolume(0), "0");
    EXPECT_EQ(D::compressCCVolume(-5000), "-5,000");
    EXPECT_EQ(D::volumeFormatToUnit(12340), "12.34K");
    EXPECT_EQ(D::volumeFormatToUnit(9999), "9,999");
    EXPECT_EQ(D::volumeFormatToUnit(-25000), "-25.00K");
    EXPECT_EQ(D::volumeFormatToUnit(0), "--");
    EXPECT_EQ(D::compressVolume(999, "STK"), "999");
    EXPECT_EQ(D::compressVolume(1000, "STK"), "1.00K");
    EXPECT_EQ(D::compressVolume(1000, "cc"), "1,000");
    EXPECT_EQ(D::compress(num("1234567")), "1.23M");
    EXPECT_EQ(D::compressWithPrefix(1500), "+1.50K");
    EXPECT_EQ(D::compressWithPrefix(0), "0.00");
    EXPECT_EQ(D::compressWithSkipStep(5000, 2), "5,000.00");

    // The printed form: no grouping, "+" before zero too, signed threshold.
    EXPECT_EQ(D::compressWithFractionSkipStepIsEnglishNeedPrefix(12500, 1, 0, true, true), "+12.5K");
    EXPECT_EQ(D::compressWithFractionSkipStepIsEnglishNeedPrefix(0, 2, 0, true, true), "+0.00");
    EXPECT_EQ(D::compressWithFractionSkipStepIsEnglishNeedPrefix(5000, 2, 2, true, false), "5000.00");
    EXPECT_EQ(D::compressWithFractionSkipStepIsEnglishNeedPrefix(-5000000, 2, 2, true, false), "-5000000.00");
    EXPECT_EQ(D::compressWithFractionSkipStepIsEnglishNeedPrefix(-5000000, 2, 0, true, false), "-5.00M");

    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeSimplifiedChinese);
    const QStringList units = QXNumberFormatter::units(false);
    EXPECT_EQ(D::compressVolume(9999, "STK"), "9,999");
    EXPECT_EQ(D::compressVolume(10000, "STK"), "1.00" + units[0]);
    EXPECT_EQ(D::volumeFormatToUnit(12340), "12.34K"); // English units whatever the language
    EXPECT_EQ(D::compressWithFractionSkipStepIsEnglishNeedPrefix(num("250000000"), 1, 0, false, false),
              "2.5" + units[1]);
}

TEST_F(QXNumberDisplayTest, TickTextsMoneyAndCleanTexts) {
    EXPECT_EQ(D::tradeTickformatToUnit(0.5), "--");
    EXPECT_EQ(D::tradeTickformatToUnit(-250), "250");
    EXPECT_EQ(D::tradeTickformatToUnit(1500), "1.50K");
    EXPECT_EQ(D::tradeTickformatToUnit(num("1234.5")), "1.23K");
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeSimplifiedChinese);
    EXPECT_EQ(D::tradeTickformatToUnit(num("1234.5")), "1,234.5");

    EXPECT_EQ(D::displayAsMoney(std::nullopt), "--");
    EXPECT_EQ(D::displayAsMoney(qx::Number(qx::Decimal::nan())), "--");
    EXPECT_EQ(D::displayAsMoney(0), "0.00");
    EXPECT_EQ(D::displayAsMoney(num("-1234.565")), "-1,234.57");
    EXPECT_EQ(D::displayWithPrefix(num("12.5")), "+12.50");
    EXPECT_EQ(D::displayWithPrefix(0), "0.00");

    EXPECT_EQ(D::cleanStringValue(0.1 + 0.2), "0.3");
    EXPECT_EQ(D::cleanStringValue(0.00012345), "0.00012345"); // eight crypto decimals kept
    EXPECT_EQ(D::cleanStringValue(num("123456789.123456789")), "123456789.123456789");
    EXPECT_EQ(D::cleanStringValue(2.0), "2");
    EXPECT_EQ(D::displayStringValue(1234.5678912345), "1,234.5678912345");
    EXPECT_EQ(D::displayStringValue(std::numeric_limits<double>::infinity()), "--");
    EXPECT_EQ(D::displayStringValue(NAN), "--");
}

TEST_F(QXNumberDisplayTest, ValueHelpers) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(D::isInfinite(-inf));
    EXPECT_FALSE(D::isNotANumber(inf));
    EXPECT_TRUE(D::isNotANumber(NAN));
    EXPECT_TRUE(D::isNotANumber(qx::Number(qx::Decimal::nan())));
    EXPECT_TRUE(D::isHasDecimal(1.5));
    EXPECT_FALSE(D::isHasDecimal(2.0 + 1e-12));
    EXPECT_EQ(D::intNumber(-2.7), qx::Number(-2));
    EXPECT_EQ(D::intNumber(1e30), qx::Number(std::numeric_limits<std::int64_t>::max())); // saturated
    EXPECT_FALSE(D::intNumber(NAN));

    EXPECT_FALSE(D::safe_dividing(1, qx::Number(0)));
    EXPECT_FALSE(D::safe_dividing(1, qx::Number(-0.0)));
    EXPECT_FALSE(D::safe_dividing(1, std::nullopt));
    EXPECT_EQ(D::safe_dividing(1, qx::Number(3))->toDecimal().toString(),
              "0.33333333333333333333333333333333333333");
    EXPECT_TRUE(D::safe_dividing(1, qx::Number(NAN))->toDecimal().isNaN());

    EXPECT_EQ(D::numberFromObject(QStringLiteral("12.5")), num("12.5"));
    EXPECT_TRUE(D::numberFromObject(QStringLiteral("abc"))->toDecimal().isNaN());
    EXPECT_EQ(D::numberFromObject(qx::Value(qint64(3))), qx::Number(3));
    EXPECT_FALSE(D::numberFromObject(qx::nullValue()));
    EXPECT_FALSE(D::numberFromObject(qx::ValueList{}));

    EXPECT_EQ(D::addOriginNumber(num("1.1"), num("2"), num("0.5")), num("2.1"));
    EXPECT_EQ(D::addOriginNumber(std::nullopt, num("2"), std::nullopt), num("2"));
    EXPECT_EQ(D::addOriginNumber(num("1"), std::nullopt, num("9")), num("1"));
    EXPECT_FALSE(D::addOriginNumber(std::nullopt, std::nullopt, num("9")));

    EXPECT_EQ(D::gcd(12, 18), 6);
    EXPECT_EQ(D::gcd(7, 0), 7);
    EXPECT_EQ(D::gcd(std::numeric_limits<std::int64_t>::min(), -1), -1);
    EXPECT_EQ(D::coprimeNumbers({4, 6, 10}), (QList<qx::Number>{2, 3, 5}));
    EXPECT_EQ(D::coprimeNumbers({0, 0}), (QList<qx::Number>{0, 0}));
    EXPECT_EQ(D::coprimeNumbers({5}), (QList<qx::Number>{5}));
    EXPECT_EQ(D::coprimeNumbers({2.9, 4.0}), (QList<qx::Number>{1, 2}));
}

TEST_F(QXNumberDisplayTest, ExchangeGoesThroughTheRateServiceOnlyWhenNeeded) {
    int asked = 0;
    QXHookOverride exchange = QXExchangeMoneyHook().override(
        [&](const qx::Decimal &amount, const QString &from, const QString &to) {
            ++asked;
            if (from == QLatin1String("HKD") && to == QLatin1String("USD"))
                return std::optional<qx::Decimal>(amount * qx::Decimal::fromString("0.128"));
            return std::optional<qx::Decimal>(); // no rate
        });
    const qx::Number amount(1.5);
    EXPECT_EQ(D::exchangeMoney(amount, "USD", "USD")->kind(),
              qx::Number::Kind::Double); // the receiver itself
    EXPECT_EQ(D::exchangeMoney(0, "HKD", "USD"), qx::Number(0));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(D::exchangeMoney(num("100"), "HKD", "USD"), num("12.8"));
    EXPECT_FALSE(D::exchangeMoney(num("100"), "usd", "USD")); // compared exactly: asks, no rate
    EXPECT_EQ(asked, 2);
    exchange.release();
    EXPECT_FALSE(D::exchangeMoney(num("100"), "HKD", "USD"));
}

TEST_F(QXNumberDisplayTest, FixedAndPercentTexts) {
    EXPECT_EQ(D::qx_string(num("1.005"), 2), "1.01");
    EXPECT_EQ(D::qx_string(num("-0.001"), 2), "0.00");
    EXPECT_EQ(D::qx_string(1234.5, 0), "1235");
    EXPECT_EQ(D::qx_roundedString(num("2.345"), 2), "2.35");
    EXPECT_EQ(D::qx_roundedString(num("2"), 3), "2.000");
    EXPECT_EQ(D::qx_percentString(num("0.12345"), 2, false), "12.35%");
    EXPECT_EQ(D::qx_percentString(num("-0.05"), 1, false), "-5.0%");
    EXPECT_EQ(D::qx_percentString(num("0.5"), 0, true),
              localizedString("desktop_comm_common_brackets", QVariantMap{{"something", "50%"}}));
    EXPECT_FALSE(D::qx_percentString(qx::Number(qx::Decimal::nan()), 2, false));
    EXPECT_EQ(D::qx_percentText(0.1234), "12.34%");
    EXPECT_EQ(D::qx_percentText(-0.05), "-5.00%");
    EXPECT_EQ(D::qx_percentText(NAN), "--");
    EXPECT_EQ(D::qx_signedPercentText(0.1234), "+12.34%");
    EXPECT_EQ(D::qx_signedPercentText(0), "0.00%");
    EXPECT_EQ(D::qx_truncatedString(1.999, 2), "1.99");
    EXPECT_EQ(D::qx_truncatedString(-1.999, 2), "-1.99");
    EXPECT_EQ(D::qx_truncatedString(0.29, 2), "0.29");    // 0.29 × 100 is 28.999… in binary
    const QString huge = D::qx_truncatedString(1e300, 1); // beyond the decimal range: the double's digits
    EXPECT_TRUE(huge.startsWith("10000000000000000525")) << huge.left(30).toStdString();
    EXPECT_TRUE(huge.endsWith(".0"));
    EXPECT_EQ(huge.size(), 303);
    EXPECT_EQ(D::qx_truncatedString(NAN, 2), "--");
}

TEST_F(QXNumberDisplayTest, TolerantReading) {
    EXPECT_EQ(D::qx_numberString("1,234.5"), qx::Decimal::fromString("1234.5"));
    EXPECT_EQ(D::qx_numberString(""), qx::Decimal(0));
    EXPECT_EQ(D::qx_numberString(QString()), qx::Decimal(0));
    EXPECT_EQ(D::qx_numberString(",,,"), qx::Decimal(0));
    EXPECT_TRUE(D::qx_numberString("abc").isNaN());
    EXPECT_EQ(D::qx_string(QStringLiteral("1,234.50")), "1234.5");
    EXPECT_EQ(D::qx_string(QString()), "0");
    EXPECT_FALSE(D::qx_decimal(QStringLiteral("abc")));
    EXPECT_EQ(D::qx_decimal(qx::Value(qint64(3)))->kind(), qx::Number::Kind::Int64);
    EXPECT_EQ(D::qx_decimal(QStringLiteral("")), qx::Number(0));
    EXPECT_FALSE(D::qx_decimal(qx::Value(NAN)));
    EXPECT_FALSE(D::qx_decimal(qx::nullValue()));
    EXPECT_FALSE(D::qx_decimal(qx::ValueMap{}));
}
