#include "core/utilities/QXStringExtension.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/log_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace QXStringExtensionTest {

using S = QXStringExtension;

// Three emoji, one of them a flag made of two scalars (four UTF-16 units).
const QString kEmoji = QStringLiteral("😀🇨🇳👍");

class QXStringExtensionLanguage : public ::testing::Test {
protected:
    void TearDown() override { QXLanguageUtil::resetAPPLanguageTypeForTesting(m_saved); }
    QXLanguageType m_saved = QXLanguageUtil::currentAPPLanguageType();
};

TEST(QXStringExtension, SubstringsCountCharacters) {
    const QString t = QStringLiteral("abcdef");
    struct Case {
        QString result;
        QString expected; // null: no result
    };
    const Case cases[] = {
        {S::qx_substring(t, 2, 4), "cd"},
        {S::qx_substring(t, 4, 2), QString()},
        {S::qx_substring(t, 6, 6), ""},
        {S::qx_substring(t, 7, 7), QString()},
        {S::qx_substring(t, -1, 2), QString()},
        {S::qx_substring(t, 6), QString()},
        {S::qx_substring(t, 4), "ef"},
        {S::qx_substring(t, QXIndexRange{1, 3}), "bcd"},
        {S::qx_substring(t, QXIndexRange{4, 3}), QString()},
        {S::qx_substring(t, QXIndexRange{QXIndexSet::NotFound, 0}), QString()},
        {S::qx_character(t, 2), "abc"},
        {S::qx_character(t, 6), QString()},
        {S::qx_characterValue(t, 2), "c"},
        {S::qx_characterValue(kEmoji, 1), QStringLiteral("🇨🇳")},
        {S::qx_substring(kEmoji, 1, 3), QStringLiteral("🇨🇳👍")},
        {S::qx_characterValue(kEmoji, 3), QString()},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].result.isNull(), cases[i].expected.isNull());
        EXPECT_EQ(cases[i].result, cases[i].expected);
    }
    EXPECT_EQ(S::qx_characterCount(kEmoji), 3);
    EXPECT_EQ(S::qx_characters(QStringLiteral("e\u0301x")), (QStringList{QStringLiteral("e\u0301"), "x"}));
}

TEST(QXStringExtension, OffsetsAndRanges) {
    EXPECT_EQ(S::qx_offset(QStringLiteral("banana"), QStringLiteral("a")), 1);
    EXPECT_EQ(S::qx_offset(QStringLiteral("banana"), QStringLiteral("a"), true), 5);
    EXPECT_EQ(S::qx_offset(QStringLiteral("banana"), QStringLiteral("x")), -1);
    EXPECT_EQ(S::qx_offset(QStringLiteral("banana"), QStringLiteral("")), -1);
    EXPECT_EQ(S::qx_offset(kEmoji + "x", QStringLiteral("x")), 3);

    EXPECT_EQ(S::qx_fullRange(kEmoji), (QXIndexRange{0, 8}));
    EXPECT_EQ(S::qx_stringRange(kEmoji, QXIndexRange{2, 4}), (QXIndexRange{2, 4}));
    EXPECT_FALSE(S::qx_stringRange(kEmoji, QXIndexRange{1, 2})); // inside a character
    EXPECT_FALSE(S::qx_stringRange(kEmoji, QXIndexRange{6, 3})); // past the end
}

TEST(QXStringExtension, RegularExpressions) {
    EXPECT_EQ(S::qx_range(QStringLiteral("Order 123 of 456"), QStringLiteral("\\d+")), QStringLiteral("123"));
    EXPECT_TRUE(S::qx_range(QStringLiteral("none"), QStringLiteral("\\d+")).isNull());

    const auto matches = S::qx_matches(QStringLiteral("AB ab aB"), QStringLiteral("ab"));
    EXPECT_EQ(matches.size(), 3); // case-insensitive
    EXPECT_TRUE(S::qx_matches(QStringLiteral("abc"), QStringLiteral("(")).isEmpty());
    EXPECT_EQ(S::qx_matches(QStringLiteral("a1 b2"), QStringLiteral("[a-z](\\d)"),
                            [](const QRegularExpressionMatch &m) { return m.captured(1).toInt(); }),
              (QList<int>{1, 2}));
    EXPECT_EQ(S::qx_matchGroups(QStringLiteral("x=1 y"), QStringLiteral("(\\w)(?:=(\\d))?")),
              (QList<QStringList>{{"x=1", "x", "1"}, {"y", "y", ""}}));

    EXPECT_TRUE(S::qx_isMatch(QStringLiteral("abc"), QStringLiteral("[a-c]+")));
    EXPECT_FALSE(S::qx_isMatch(QStringLiteral("ABC"), QStringLiteral("[a-c]+")));
    EXPECT_FALSE(S::qx_isMatch(QStringLiteral("abc"), QStringLiteral("(")));
    EXPECT_TRUE(S::qx_isLegal(QStringLiteral("12345"), S::QXStringLegalType::pureIntNumber));
    EXPECT_FALSE(S::qx_isLegal(QStringLiteral("12a"), S::QXStringLegalType::pureIntNumber));

    const QString escaped = S::qx_escapedRegexPattern(QStringLiteral("a.b(c)"));
    EXPECT_EQ(escaped, QStringLiteral("a\\.b\\(c\\)"));
    EXPECT_EQ(S::qx_escapedRegexPattern(QStringLiteral(".\\^$*+?[]{}()|")).size(), 28);
    EXPECT_TRUE(
        S::qx_isMatch(QStringLiteral("1+1=[2]"), S::qx_escapedRegexPattern(QStringLiteral("1+1=[2]"))));
}

TEST(QXStringExtension, ReplacingTrimmingAndSigns) {
    EXPECT_EQ(S::qx_replacingOccurrences(QStringLiteral("aAa"), QStringLiteral("a"), QStringLiteral("b"),
                                         Qt::CaseInsensitive),
              QStringLiteral("bbb"));
    EXPECT_EQ(S::qx_replacingPrefix(QStringLiteral("US.AAPL"), QStringLiteral("US."), QString()),
              QStringLiteral("AAPL"));
    EXPECT_EQ(S::qx_replacingPrefix(QStringLiteral("HK.US."), QStringLiteral("US."), QString()),
              QStringLiteral("HK.US."));
    EXPECT_EQ(S::qx_trimmed(QStringLiteral(" \t a b \n")), QStringLiteral("a b"));
    EXPECT_EQ(S::qx_removingMinusSign(QStringLiteral("-0.5")), QStringLiteral("0.5"));
    EXPECT_EQ(S::qx_removingMinusSign(QStringLiteral("0.5")), QStringLiteral("0.5"));
    EXPECT_EQ(S::qx_removingMinusSign(QStringLiteral("--1")), QStringLiteral("-1"));
    EXPECT_EQ(S::qx_nonBreakingHyphens(QStringLiteral("a-b-c")), QStringLiteral("a\u2011b\u2011c"));
}

TEST(QXStringExtension, CappedDigits) {
    struct Case {
        const char *text;
        qsizetype n;
        const char *expected;
    };
    const Case cases[] = {
        {"12345678", 8, "12345678"},         {"123456789", 8, "99999999"},
        {"-123456789.5", 8, "-99999999.9"},  {"1234567.25", 8, "1234567.25"},
        {"12'345678901", 8, "12'345678901"}, {"123456789'12", 8, "99999999'99"},
        {"123456789", 0, "123456789"},       {"-12345678", 8, "-12345678"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(S::qx_cappedDigits(QString::fromLatin1(c.text), c.n), QString::fromLatin1(c.expected))
            << c.text;
}

TEST(QXStringExtension, Paths) {
    EXPECT_EQ(S::qx_appendingPathComponent("a/", "/b"), QStringLiteral("a/b"));
    EXPECT_EQ(S::qx_appendingPathComponent("a", "b"), QStringLiteral("a/b"));
    EXPECT_EQ(S::qx_appendingPathComponent("a/", "b"), QStringLiteral("a/b"));
    EXPECT_EQ(S::qx_appendingPathComponent("a", "/b"), QStringLiteral("a/b"));
    EXPECT_EQ(S::qx_pathExtension(QStringLiteral("report.tar.gz")), QStringLiteral("gz"));
    EXPECT_TRUE(S::qx_pathExtension(QStringLiteral("report")).isNull());
    const QString empty = S::qx_pathExtension(QStringLiteral("report."));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(S::qx_lastPathComponent(QStringLiteral("/tmp/a/b.txt")), QStringLiteral("b.txt"));
}

TEST_F(QXStringExtensionLanguage, ColonAndBracketsFollowTheLanguage) {
    const std::pair<QXLanguageType, QString> colons[] = {{QXLanguageTypeEnglish, ":"},
                                                         {QXLanguageTypeSimplifiedChinese, "："},
                                                         {QXLanguageTypeTraditionalChinese, "："}};
    for (const auto &[language, colon] : colons) {
        QXLanguageUtil::resetAPPLanguageTypeForTesting(language);
        EXPECT_EQ(S::qx_colon(), colon);
    }
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    EXPECT_EQ(S::qx_bracketed(QStringLiteral("HK")), QStringLiteral("(HK)"));
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeSimplifiedChinese);
    EXPECT_EQ(S::qx_bracketed(QStringLiteral("HK")), QStringLiteral("（HK）"));
    EXPECT_EQ(S::qx_tilde(), QStringLiteral("~"));
}

TEST(QXStringExtension, Base64DictionaryAndJson) {
    auto base64 = [](const QByteArray &b) { return QString::fromLatin1(b.toBase64()); };
    qx::test::ScopedCapture capture;
    qx::test::ScopedMask mask(qx::log::level::Info);

    const auto dictionary = S::qx_base64DecodedDictionary(base64("{\"k\":\"v\"}"));
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(*dictionary, (qx::ValueMap{{"k", "v"}}));
    EXPECT_FALSE(S::qx_base64DecodedDictionary(base64("[1,2]")));
    EXPECT_TRUE(capture.messages().isEmpty());

    EXPECT_FALSE(S::qx_base64DecodedDictionary(base64("not json")));
    const QStringList messages = capture.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("JSON 解析失败: ")));

    const QString encoded = base64("{\"k\":\"v\"}");
    EXPECT_FALSE(
        S::qx_base64DecodedDictionary(encoded.left(4) + "\n" + encoded.mid(4))); // a line break fails
    EXPECT_FALSE(S::qx_base64DecodedDictionary(QStringLiteral("*!*!")));

    EXPECT_EQ(S::qx_JSONObject(QStringLiteral("[1,{\"a\":null}]"))->toList().size(), 2);
    EXPECT_FALSE(S::qx_JSONObject(QStringLiteral("{")));
    EXPECT_FALSE(S::qx_JSONObject(QStringLiteral("5")));
}

TEST(QXStringExtension, AttributedLabelInOneCall) {
    const QXAttributedText plain = S::qx_make(QStringLiteral("1.25"));
    ASSERT_EQ(plain.runs().size(), 1);
    const QXTextAttributes &a = plain.runs()[0].attributes;
    EXPECT_EQ(a.foregroundColor, QXColorRef::theme(QStringLiteral("C101")));
    EXPECT_EQ(a.font, QXDigitFontDescriptor(12));
    EXPECT_EQ(a.paragraphStyle->alignment, QXTextAlignment::natural);

    const QXAttributedText red = S::qx_make(QStringLiteral("x"), QXColorRef::fixed(0xFFFF0000), std::nullopt,
                                            QXTextAlignment::right, QXLineBreakMode::byTruncatingTail);
    EXPECT_EQ(red.runs()[0].attributes.foregroundColor->argb, 0xFFFF0000u);
    EXPECT_EQ(red.runs()[0].attributes.paragraphStyle,
              (QXParagraphStyle{QXTextAlignment::right, QXLineBreakMode::byTruncatingTail, 0}));
}

TEST(QXPredicate, MarketsAndPermissions) {
    struct Row {
        QString market;
    };
    const std::vector<Row> rows{{"SH"}, {"SZ"}, {"HK"}, {"USOTC"}, {"US"}};
    auto market = [](const Row &r) { return r.market; };
    auto markets = [&](const std::vector<Row> &list) {
        QStringList out;
        for (const Row &r : list)
            out << r.market;
        return out;
    };
    EXPECT_EQ(markets(QXPredicate::filtered(rows, QXPredicate::CNMarket(), market)),
              (QStringList{"SH", "SZ"}));
    EXPECT_EQ(markets(QXPredicate::filtered(rows, QXPredicate::USMarket(), market)),
              (QStringList{"USOTC", "US"}));
    EXPECT_TRUE(QXPredicate::HKMarket()(QStringLiteral("HK")));
    EXPECT_FALSE(QXPredicate::HKMarket()(QStringLiteral("hk")));

    const QStringList permissions{"hkCryptoQuoteLv1", "usFuturesQuoteLv2", "FuturesQuoteLv1"};
    QStringList futures;
    std::copy_if(permissions.cbegin(), permissions.cend(), std::back_inserter(futures),
                 QXPredicate::futurePermission());
    EXPECT_EQ(futures, (QStringList{"usFuturesQuoteLv2", "FuturesQuoteLv1"}));
}

} // namespace QXStringExtensionTest
