#include "core/utilities/QXTextUtil.h"

#include "core/utilities/QXLanguageUtil.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace QXTextUtilTest {

class QXTextUtilLanguage : public ::testing::Test {
protected:
    void TearDown() override { QXLanguageUtil::resetAPPLanguageTypeForTesting(m_saved); }
    void use(QXLanguageType type) { QXLanguageUtil::resetAPPLanguageTypeForTesting(type); }
    QXLanguageType m_saved = QXLanguageUtil::currentAPPLanguageType();
};

TEST_F(QXTextUtilLanguage, PunctuationAndComposition) {
    use(QXLanguageTypeEnglish);
    EXPECT_EQ(QXTextUtil::space(), QStringLiteral(" "));
    EXPECT_EQ(QXTextUtil::comma(), QStringLiteral(","));
    EXPECT_EQ(QXTextUtil::semicolon(), QStringLiteral(";"));
    EXPECT_EQ(QXTextUtil::bracketed(QStringLiteral("x")), QStringLiteral("(x)"));
    EXPECT_EQ(QXTextUtil::ADDWithSpace("A", "B", true), QStringLiteral("AB "));
    EXPECT_EQ(QXTextUtil::ADDWithSpace("A", "B", false), QStringLiteral("AB"));
    EXPECT_EQ(QXTextUtil::ADDWithSpace("A", QString(), true), QStringLiteral("A"));
    EXPECT_EQ(QXTextUtil::ADDHide("A", "B", true), QStringLiteral("A"));
    EXPECT_EQ(QXTextUtil::ADDHide("A", "B", false), QStringLiteral("AB "));
    EXPECT_EQ(QXTextUtil::ADDWithParentheses("A", "B", true), QStringLiteral("A(B) "));

    for (const QXLanguageType chinese : {QXLanguageTypeSimplifiedChinese, QXLanguageTypeTraditionalChinese}) {
        use(chinese);
        EXPECT_EQ(QXTextUtil::space(), QStringLiteral(""));
        EXPECT_EQ(QXTextUtil::comma(), QStringLiteral("，"));
        EXPECT_EQ(QXTextUtil::semicolon(), QStringLiteral("；"));
        EXPECT_EQ(QXTextUtil::colon(), QStringLiteral("："));
        EXPECT_EQ(QXTextUtil::bracketed(QStringLiteral("x")), QStringLiteral("（x）"));
        EXPECT_EQ(QXTextUtil::enBracketed(QStringLiteral("x")), QStringLiteral("(x)"));
        EXPECT_EQ(QXTextUtil::ADDWithSpace("A", "B", true), QStringLiteral("AB"));
        EXPECT_EQ(QXTextUtil::ADDWithParentheses("A", "B", true), QStringLiteral("A（B）"));
        EXPECT_EQ(QXTextUtil::ADDWithParentheses("A", "B", false), QStringLiteral("AB"));
    }
}

TEST(QXTextUtil, TrimDotTrailZeros) {
    const std::pair<const char *, const char *> cases[] = {
        {"1.500", "1.5"}, {"2.000", "2"}, {"1.", "1"},  {"1.05", "1.05"},
        {"100", "100"},   {"10.0", "10"}, {"0.0", "0"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(QXTextUtil::trimDotTrailZeros(QString::fromLatin1(text)), QString::fromLatin1(expected))
            << text;
}

TEST(QXTextUtil, SuperscriptPlus) {
    EXPECT_TRUE(QXTextUtil::transformSuperPlusScript(QStringLiteral("5%")).attributedRuns().isEmpty());
    const QXAttributedText raised = QXTextUtil::transformSuperPlusScript(QStringLiteral("1+2+"));
    const auto runs = raised.attributedRuns();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].start, 1);
    EXPECT_EQ(runs[0].length, 1);
    EXPECT_EQ(runs[0].attributes.superscript, 1);
    EXPECT_EQ(runs[0].attributes.baselineOffset, -1.0);
    EXPECT_EQ(runs[0].attributes.font, QXDigitFontDescriptor(8, QXFontDescriptor::Weight::bold));
}

TEST(QXTextUtil, ChineseCharactersAndPinyinSearchKeys) {
    EXPECT_TRUE(QXTextUtil::containsChineseCharacters(QStringLiteral("\u4E00")));
    EXPECT_TRUE(QXTextUtil::containsChineseCharacters(QStringLiteral("A\u9FFF")));
    EXPECT_FALSE(QXTextUtil::containsChineseCharacters(QStringLiteral("Apple 123")));
    EXPECT_FALSE(QXTextUtil::containsChineseCharacters(QStringLiteral("カタカナ ひらがな")));

    const std::pair<QString, QString> keys[] = {
        {QStringLiteral("腾讯控股"), QStringLiteral("teng xun kong gu")},
        {QStringLiteral("阿里巴巴-SW"), QStringLiteral("a li ba ba-SW")},
        {QStringLiteral("贵州茅台"), QStringLiteral("gui zhou mao tai")},
        {QStringLiteral("绿城"), QStringLiteral("lu cheng")}, // the umlaut goes too
        {QStringLiteral("Apple Inc."), QStringLiteral("Apple Inc.")},
        {QStringLiteral("Café"), QStringLiteral("Café")}, // no Chinese: unchanged
    };
    for (const auto &[name, key] : keys)
        EXPECT_EQ(QXTextUtil::latinTransliterated(name), key) << name.toStdString();
    EXPECT_EQ(QXTextUtil::objc_translateToPinyin(QStringLiteral("平安")), QStringLiteral("ping an"));

    // One shared transliterator serves every thread.
    std::vector<std::thread> threads;
    std::atomic<int> right{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int j = 0; j < 20; ++j)
                if (QXTextUtil::latinTransliterated(QStringLiteral("平安")) == u"ping an") ++right;
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(right.load(), 80);
}

TEST_F(QXTextUtilLanguage, CurrencyNames) {
    use(QXLanguageTypeEnglish);
    EXPECT_EQ(QXTextUtil::qx_localizedCurrencyName(QStringLiteral("HKD")), QStringLiteral("HKD"));

    use(QXLanguageTypeSimplifiedChinese);
    EXPECT_EQ(QXTextUtil::qx_localizedCurrencyName(QStringLiteral("USD")), QStringLiteral("美元"));
    EXPECT_EQ(QXTextUtil::qx_localizedCurrencyName(QStringLiteral("CNY")), QStringLiteral("人民币"));
    EXPECT_EQ(QXTextUtil::qx_localizedCurrencyName(QStringLiteral("CNH")), QStringLiteral("人民币"));
    use(QXLanguageTypeTraditionalChinese);
    EXPECT_EQ(QXTextUtil::qx_localizedCurrencyName(QStringLiteral("HKD")), QStringLiteral("港幣"));

    testing::internal::CaptureStdout();
    const QString unknown = QXTextUtil::qx_localizedCurrencyName(QStringLiteral("usd"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(unknown.isEmpty());
    EXPECT_FALSE(unknown.isNull());
    EXPECT_EQ(QString::fromStdString(out), QStringLiteral("ERROR::未匹配到币种翻译文本!usd\n"));
}

TEST(QXTextUtil, NumberTexts) {
    EXPECT_EQ(QXTextUtil::qx_decimalNumber(QStringLiteral("1,234.5")), qx::Decimal::fromString("1234.5"));
    EXPECT_EQ(QXTextUtil::qx_decimalNumber(QStringLiteral("")), qx::Decimal(0));
    EXPECT_EQ(QXTextUtil::qx_decimalNumber(QStringLiteral(",,")), qx::Decimal(0));
    EXPECT_TRUE(QXTextUtil::qx_decimalNumber(QStringLiteral("abc")).isNaN());
    EXPECT_FALSE(QXTextUtil::qx_validDecimalNumber(QStringLiteral("abc")));
    EXPECT_EQ(QXTextUtil::qx_validDecimalNumber(QStringLiteral("1,234.5")),
              qx::Decimal::fromString("1234.5"));

    struct Case {
        const char *text;
        qsizetype n;
        const char *expected;
    };
    const Case cases[] = {
        {"123.4567", 5, "123.45"}, {"123456.78", 5, "123456"}, {"12.3", 5, "12.3"},
        {"1.2.3", 3, "1.2.3"},     {"-12.345", 4, "-12.3"},    {"12345", 3, "12345"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXTextUtil::truncatingFractionDigits(QString::fromLatin1(c.text), c.n),
                  QString::fromLatin1(c.expected))
            << c.text;

    EXPECT_EQ(QXTextUtil::trimmingTrailingWhitespace(QStringLiteral(" a b \t\n")), QStringLiteral(" a b"));
}

TEST(QXTextUtil, JsonDictionariesAndSameCharacters) {
    EXPECT_EQ(*QXTextUtil::qx_jsonDictionary(QStringLiteral("{\"a\":1}")), (qx::ValueMap{{"a", qint64(1)}}));
    EXPECT_FALSE(QXTextUtil::qx_jsonDictionary(QStringLiteral("[1]")));
    EXPECT_FALSE(QXTextUtil::qx_jsonDictionary(QStringLiteral("{")));

    EXPECT_TRUE(qx_hasSameCharacters(QStringLiteral("a,b"), QStringLiteral("b,a"), true));
    EXPECT_FALSE(qx_hasSameCharacters(QStringLiteral("a,b"), QStringLiteral("a,bb"), true));
    EXPECT_FALSE(qx_hasSameCharacters(QStringLiteral("aab"), QStringLiteral("abb"), true));
    EXPECT_TRUE(qx_hasSameCharacters(QString(), QString(), true));
    EXPECT_FALSE(qx_hasSameCharacters(QString(), QString(), false));
    EXPECT_FALSE(qx_hasSameCharacters(QString(), QStringLiteral(""), true));
}

} // namespace QXTextUtilTest
