#include "core/utilities/QXStringUtil.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace QXStringUtilTest {

struct Usable {
    QVariant input;
    bool nonEmpty;
    QString trimmed; // null: nil
};

TEST(QXStringUtil, NonEmptyAndTrimmedTreatLineBreaksAsText) {
    const Usable cases[] = {
        {QVariant(), false, QString()},
        {QVariant(42), false, QString()},
        {QVariant(QString()), false, QString()},
        {QString(""), false, QString()},
        {QString(" \t "), false, QString()},
        {QString("\n"), true, QString()}, // text, yet nothing left once trimmed
        {QString(" \t a b \n"), true, QString("a b")},
        {QString("\u3000x\u3000"), true, QString("x")}, // the ideographic space is a space
    };
    for (const Usable &c : cases) {
        SCOPED_TRACE(c.input.toString().toStdString());
        EXPECT_EQ(QXIsNonEmptyString(c.input), c.nonEmpty);
        EXPECT_EQ(QXTrimmedStringOrNil(c.input), c.trimmed);
        EXPECT_EQ(QXTrimmedStringOrNil(c.input).isNull(), c.trimmed.isNull());
    }
    EXPECT_EQ(QXStringUtil::stringByTrimmingBothEndWhiteSpace(QVariant(3)), QString(""));
    EXPECT_EQ(QXStringUtil::stringByTrimmingBothEndWhiteSpace(QString(" a\n")), QString("a"));
}

TEST(QXStringUtil, UrlEncodingIsFormStyleOverUtf8) {
    EXPECT_EQ(QXStringUtil::urlEncode("a b&c"), "a+b%26c");
    EXPECT_EQ(QXStringUtil::urlEncode(QString::fromUtf8("é")), "%C3%A9");
    EXPECT_EQ(QXStringUtil::urlEncode("Az09-._~+/"), "Az09-._~%2B%2F");
    EXPECT_TRUE(QXStringUtil::urlEncode(QString()).isNull());

    EXPECT_EQ(QXStringUtil::urlDecode("a+b%26c"), "a+b&c");
    EXPECT_EQ(QXStringUtil::urlDecode("%C3%A9"), QString::fromUtf8("é"));
    EXPECT_EQ(QXStringUtil::urlDecode(""), "");
    EXPECT_FALSE(QXStringUtil::urlDecode("").isNull());
    for (const char *malformed : {"%", "%4", "%zz", "a%G1", "%C3"}) { // %C3 alone is not UTF-8
        SCOPED_TRACE(malformed);
        EXPECT_TRUE(QXStringUtil::urlDecode(malformed).isNull());
    }
}

TEST(QXStringUtil, DigestsMatchKnownVectors) {
    EXPECT_EQ(QXStringUtil::MD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // Bytes after a zero byte do not take part.
    EXPECT_EQ(QXStringUtil::MD5Hash(QString("ab") + QChar(0) + "c"), QXStringUtil::MD5Hash("ab"));

    // RFC 4231, test case 2.
    EXPECT_EQ(QXStringUtil::HMACEncryptWithSecret("what do ya want for nothing?", "Jefe").toHex(),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_TRUE(QXStringUtil::HMACEncryptWithSecret("x", QString()).isNull());
    EXPECT_TRUE(QXStringUtil::HMACEncryptWithSecret("x", QString::fromUtf8("密钥")).isNull());
}

struct Validation {
    bool (*validator)(const QString &);
    const char *name;
    QString text;
    bool legal;
};

TEST(QXStringUtil, ValidatorsMatchTheWholeText) {
    const QString nbsp = QString(QChar(0x00A0));
    const Validation cases[] = {
        {QXStringUtil::isLegalPassword, "password", "abcdefg1", true},
        {QXStringUtil::isLegalPassword, "password", "abcdefgh", false},
        {QXStringUtil::isLegalPassword, "password", "12345678!", true},
        {QXStringUtil::isLegalPassword, "password", "abc1234", false},              // 7 characters
        {QXStringUtil::isLegalPassword, "password", QString(23, 'a') + "1", true},  // 24
        {QXStringUtil::isLegalPassword, "password", QString(24, 'a') + "1", false}, // 25
        {QXStringUtil::isLegalPassword, "password", "abcd 1234", false},
        {QXStringUtil::isLegalFuturesPrice, "futures", "1,234.5", true},
        {QXStringUtil::isLegalFuturesPrice, "futures", "98'16", true},
        {QXStringUtil::isLegalFuturesPrice, "futures", "12%", true},
        {QXStringUtil::isLegalFuturesPrice, "futures", "-0.5", true},
        {QXStringUtil::isLegalFuturesPrice, "futures", "", true},
        {QXStringUtil::isLegalFuturesPrice, "futures", "1,23", false},
        {QXStringUtil::isLegalEmailAddress, "email", "a.b@example.com", true},
        {QXStringUtil::isLegalEmailAddress, "email", "a`b{c}@x.io", true},
        {QXStringUtil::isLegalEmailAddress, "email", QString::fromUtf8("用户@例子.中国"), true},
        {QXStringUtil::isLegalEmailAddress, "email", "a@localhost", false},
        {QXStringUtil::isLegalEmailAddress, "email", "a..b@x.io", false},
        {QXStringUtil::isLegalEmailAddress, "email", "a@b@x.io", false},
        {QXStringUtil::isLegalURLString, "url", "https://www.example.com/path?a=1&b=2", true},
        {QXStringUtil::isLegalURLString, "url", "example.com", true},
        {QXStringUtil::isLegalURLString, "url", "example.com/a" + nbsp + "b", true},
        {QXStringUtil::isLegalURLString, "url", "example.com/a b", false},
        {QXStringUtil::isLegalURLString, "url", "ftp://example.com", false},
        {QXStringUtil::isLegalPhoneNumber, "phone", "13812345678", true},
        {QXStringUtil::isLegalPhoneNumber, "phone", "23812345678", false},
        {QXStringUtil::isLegalPhoneNumber, "phone", "1381234567", false},
        {QXStringUtil::isLegalCommonEnglishCharacters, "english", "", true},
        {QXStringUtil::isLegalCommonEnglishCharacters, "english", "a~!", true},
        {QXStringUtil::isLegalCommonEnglishCharacters, "english", "a b", false},
        {QXStringUtil::isPureNumberString, "digits", "0123", true},
        {QXStringUtil::isPureNumberString, "digits", "", false},
        {QXStringUtil::isPureNumberString, "digits", "12a", false},
        {QXStringUtil::isLegalIdCardNumber, "id", "11010519491231002X", true},
        {QXStringUtil::isLegalIdCardNumber, "id", "110105491231002", true},
        {QXStringUtil::isLegalIdCardNumber, "id", "1101054912310021", false},
        {QXStringUtil::isLegalIdCardNumber, "id", QString(), false},
    };
    for (const Validation &c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.text.toStdString());
        EXPECT_EQ(c.validator(c.text), c.legal);
    }
}

TEST(QXStringUtil, IcuPatternFormsAreRewrittenForTheEngine) {
    EXPECT_EQ(QXStringUtil::engineFormOfPattern("[\\w-.]"), "[\\w\\-.]");
    EXPECT_EQ(QXStringUtil::engineFormOfPattern("[\\w-]"), "[\\w-]");
    EXPECT_EQ(QXStringUtil::engineFormOfPattern("[a-z\\d-x]"), "[a-z\\d\\-x]");
    EXPECT_EQ(QXStringUtil::engineFormOfPattern("\\u00e9+"), "\\x{00e9}+");
    EXPECT_EQ(QXStringUtil::engineFormOfPattern("\\\\w-a"), "\\\\w-a");
    EXPECT_EQ(QXStringUtil::engineFormOfPattern("[]w-]"), "[]w-]");
    EXPECT_TRUE(QXStringUtil::isLegalObjectWithPattern(QString::fromUtf8("éé"), "\\u00e9+"));
}

TEST(QXStringUtil, MatchingFindsWholeMatchesAndTakingPartGroups) {
    EXPECT_EQ(QXStringUtil::matchResultWithPattern("aAa", "A"), "A"); // case-sensitive
    EXPECT_TRUE(QXStringUtil::matchResultWithPattern("aaa", "B").isNull());
    EXPECT_EQ(QXStringUtil::matchResultsWithPattern("aAa", "a"), QStringList({"a", "A", "a"}));

    const QList<QStringList> sub = QXStringUtil::matchSubResultsWithPattern("a", "(a)(b)?");
    ASSERT_EQ(sub.size(), 1);
    EXPECT_EQ(sub.front(), QStringList({"a", "a"}));
    EXPECT_EQ(QXStringUtil::matchSubResultsWithPattern("ab", "(a)(b)?").front(),
              QStringList({"ab", "a", "b"}));

    // An invalid pattern gives no match rather than an error.
    EXPECT_TRUE(QXStringUtil::matchResultWithPattern("a(", "(").isNull());
    EXPECT_TRUE(QXStringUtil::matchResultsWithPattern("a(", "(").isEmpty());
    EXPECT_FALSE(QXStringUtil::isLegalObjectWithPattern("a", "("));
}

TEST(QXStringUtil, ReplacingWithTemplateExpandsGroupsAndEscapes) {
    EXPECT_EQ(
        QXStringUtil::stringByReplacingWithPatternWithString("2024-01 2023-12", "(\\d+)-(\\d+)", "$2/$1"),
        "01/2024 12/2023");
    EXPECT_EQ(QXStringUtil::stringByReplacingWithPatternWithString("ABC", "b", "\\$1"), "A$1C");
    EXPECT_EQ(QXStringUtil::stringByReplacingWithPatternWithString("abc", "(b)", "$12"),
              "ab2c"); // group 1, then "2"
    EXPECT_EQ(QXStringUtil::stringByReplacingWithPatternWithString("abc", "b", QString()), "abc");
    EXPECT_EQ(QXStringUtil::stringByReplacingWithPatternWithString("abc", "(", "x"), "abc");
}

TEST(QXStringUtil, ReplacingByBlockWalksBackwardsAndStops) {
    QStringList seen;
    auto block = [&seen](QString &, const QRegularExpressionMatch &m, bool *stop) -> std::optional<QString> {
        seen.append(m.captured(0));
        if (m.captured(0) == "2") *stop = true;
        if (m.captured(0) == "3") return std::nullopt; // left as it is
        return "<" + m.captured(0) + ">";
    };
    EXPECT_EQ(QXStringUtil::stringByReplacingWithPatternReplaceBlock("a1b2c3", "\\d", block), "a1b<2>c3");
    EXPECT_EQ(seen, QStringList({"3", "2"}));
    EXPECT_EQ(QXStringUtil::stringByReplacingWithPatternReplaceBlock("abc", "\\d", block), "abc");
    EXPECT_EQ(QXStringUtil::stringByReplacingWithPatternReplaceBlock("abc", "b", {}), "abc");
}

TEST(QXStringUtil, SubStringAndPatternComparison) {
    EXPECT_EQ(QXStringUtil::subStringFrom("key=[value] [x]", "[", "]"), "value");
    EXPECT_EQ(QXStringUtil::subStringFrom("key=value", "[", "]"), "key=value");
    EXPECT_EQ(QXStringUtil::subStringFrom("]x[", "[", "]"), "]x["); // second marker before the first ends

    const QString version = "^\\d+\\.\\d+";
    EXPECT_EQ(QXStringUtil::compare("1.2.9", "1.2.1", version), 0);
    EXPECT_EQ(QXStringUtil::compare("10.1", "9.1", version), -1); // literal, not numeric
    EXPECT_EQ(QXStringUtil::compare("a", QString(), version), 1);
    EXPECT_EQ(QXStringUtil::compare("b", "a", QString()), 1);
}

TEST(QXStringUtil, ComparisonSearchAndMasking) {
    EXPECT_TRUE(QXStringUtil::isEqualToStringIgnoringCase("us", QString::fromUtf8("ＵＳ")));
    EXPECT_FALSE(QXStringUtil::isEqualToStringIgnoringCase("us", " US"));
    EXPECT_FALSE(QXStringUtil::isEqualToStringIgnoringCase(" ", " "));
    EXPECT_FALSE(QXStringUtil::isEqualToStringIgnoringCase(QString(), "US"));

    EXPECT_TRUE(QXStringUtil::hasAnyPrefixs("600519", {"000", "60"}));
    EXPECT_FALSE(QXStringUtil::hasAnyPrefixs("600519", {""}));
    EXPECT_FALSE(QXStringUtil::hasAnyPrefixs("600519", {}));
    EXPECT_TRUE(QXStringUtil::containAnyStrings("ABC.SZ", {".SZ"}));
    EXPECT_FALSE(QXStringUtil::containAnyStrings("ABC", {""}));

    EXPECT_EQ(QXStringUtil::desensitizationMobilePhone("13812345678"), "138****5678");
    EXPECT_EQ(QXStringUtil::desensitizationMobilePhone("123456"), "123456");
    EXPECT_TRUE(QXStringUtil::desensitizationMobilePhone(QString()).isNull());
    EXPECT_EQ(QXStringUtil::desensitizationEmail("abcd@x.com"), "a****d@x.com");
    EXPECT_EQ(QXStringUtil::desensitizationEmail("ab@x.com"), "ab@x.com");
    EXPECT_EQ(QXStringUtil::desensitizationEmail("a@b@x.com"), "a@b@x.com");

    EXPECT_EQ(QXStringUtil::characterLength(QString::fromUtf8("a中")), 3);
    EXPECT_EQ(QXStringUtil::characterLength(QString::fromUtf8("😀")), 4);
}

} // namespace QXStringUtilTest
