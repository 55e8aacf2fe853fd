#include "ui/controls/QXInputFormatter.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

// Counts beeps instead of sounding them.
template <class Base> class QuietFormatter : public Base {
public:
    using Base::Base;
    int beeps = 0;

protected:
    void beep() override { ++beeps; }
};

struct FormatterOutcome {
    bool answer;
    std::optional<QString> replacement;
    int beeps;
};

template <class Formatter> FormatterOutcome formatterCheck(Formatter &formatter, const QString &text) {
    std::optional<QString> replacement;
    const int before = formatter.beeps;
    const bool answer = formatter.isPartialStringValid(text, &replacement);
    return {answer, replacement, formatter.beeps - before};
}

TEST(QXInputFormatter, LengthAndSpacesRefuseWithoutBeep) {
    QuietFormatter<QXInputFormatter> formatter;
    formatter.setMaxLength(5);
    EXPECT_TRUE(formatterCheck(formatter, "12345").answer);
    const auto tooLong = formatterCheck(formatter, "123456");
    EXPECT_FALSE(tooLong.answer);
    EXPECT_EQ(tooLong.beeps, 0);
    formatter.setMaxLength(0);
    EXPECT_TRUE(formatterCheck(formatter, QString(200, QLatin1Char('1'))).answer);

    const auto spaced = formatterCheck(formatter, "a b");
    EXPECT_FALSE(spaced.answer);
    EXPECT_EQ(spaced.beeps, 0);
    formatter.setSpaceEnable(true);
    EXPECT_TRUE(formatterCheck(formatter, "a b").answer);
}

TEST(QXInputFormatter, SubstitutionsGiveTheCorrectedTextWhenTheValidatorAccepts) {
    QuietFormatter<QXInputFormatter> formatter;
    formatter.setReplacedStringPairs({{QStringLiteral("\u3002"), QStringLiteral(".")}});
    bool acceptPoint = true;
    formatter.setPartialValidater([&](const QString &text) { return acceptPoint && text == "1.5"; });

    const auto corrected = formatterCheck(formatter, QStringLiteral("1\u30025"));
    EXPECT_FALSE(corrected.answer);
    EXPECT_EQ(corrected.replacement, QStringLiteral("1.5"));
    EXPECT_EQ(corrected.beeps, 0);

    acceptPoint = false;
    const auto refused = formatterCheck(formatter, QStringLiteral("1\u30025"));
    EXPECT_FALSE(refused.answer);
    EXPECT_FALSE(refused.replacement);
    EXPECT_EQ(refused.beeps, 1);

    // The empty text is accepted without asking the validator.
    EXPECT_TRUE(formatterCheck(formatter, QString()).answer);

    // In a line edit the corrected text replaces what was typed.
    QLineEdit edit;
    acceptPoint = true;
    edit.setValidator(&formatter);
    QString typed = QStringLiteral("1\u30025");
    int pos = 3;
    EXPECT_EQ(formatter.validate(typed, pos), QValidator::Acceptable);
    EXPECT_EQ(typed, "1.5");
    edit.setValidator(nullptr);
}

TEST(QXInputFormatter, OnlyTheFirstConfiguredValidatorIsAsked) {
    QuietFormatter<QXInputFormatter> formatter;
    formatter.setPartialPattern(QStringLiteral("^\\d+$"));
    EXPECT_FALSE(formatterCheck(formatter, "ab").answer);
    formatter.setPartialValidater([](const QString &) { return true; });
    EXPECT_TRUE(formatterCheck(formatter, "ab").answer); // the function wins over the pattern

    struct Refuser : QXInputFormatterDelegate {
        bool inputFormatter(QXInputFormatter *, const QString &text, QString *) override {
            return text == "ok";
        }
    };
    QuietFormatter<QXInputFormatter> delegated;
    auto delegate = std::make_shared<Refuser>();
    delegated.setDelegate(delegate);
    delegated.setInvalidCharacterSet(QStringLiteral("x"));
    EXPECT_TRUE(formatterCheck(delegated, "ok").answer);
    EXPECT_FALSE(formatterCheck(delegated, "no").answer);
    delegate.reset(); // a delegate that is gone accepts
    EXPECT_TRUE(formatterCheck(delegated, "xx").answer);

    QuietFormatter<QXInputFormatter> forbidden;
    forbidden.setInvalidCharacterSet(QStringLiteral("xy"));
    EXPECT_TRUE(formatterCheck(forbidden, "abc").answer);
    EXPECT_FALSE(formatterCheck(forbidden, "abyc").answer);

    EXPECT_EQ(QXInputFormatter::inputFormatterWithPartialValidater({}), nullptr);
    EXPECT_EQ(QXInputFormatter::inputFormatterWithPartialPattern(QString()), nullptr);
    EXPECT_EQ(QXInputFormatter::inputFormatterWithDelegate(nullptr), nullptr);
    EXPECT_EQ(QXInputFormatter::stringForObjectValue(QVariant()), "");
    QVariant value;
    EXPECT_TRUE(formatter.getObjectValue(&value, "12"));
    EXPECT_EQ(value.toString(), "12");
}

TEST(QXInputFormatter, PriceIntegerAndPhoneRules) {
    QuietFormatter<QXPriceNumberInputFormatter> price;
    for (const char *good : {"", "-", "+1", "12.", ".5", "-0.25", "1234567890"})
        EXPECT_TRUE(formatterCheck(price, good).answer) << good;
    for (const char *bad : {"1.2.3", "1e5", "12a", " 1", "12345678901"})
        EXPECT_FALSE(formatterCheck(price, bad).answer) << bad;
    price.needNegativePrefix = false;
    EXPECT_FALSE(formatterCheck(price, "-1").answer);
    EXPECT_TRUE(formatterCheck(price, "+1").answer);
    price.needFraction = false;
    EXPECT_FALSE(formatterCheck(price, "1.5").answer);

    QuietFormatter<QXIntegerInputFormatter> integer(4);
    EXPECT_EQ(integer.partialPattern(), "^\\d{0,4}$");
    for (const char *good : {"", "0", "1234"})
        EXPECT_TRUE(formatterCheck(integer, good).answer) << good;
    for (const char *bad : {"12345", "12a"})
        EXPECT_FALSE(formatterCheck(integer, bad).answer) << bad;

    QuietFormatter<QXPhoneNumberInputFormater> phone;
    EXPECT_TRUE(formatterCheck(phone, QString(20, QLatin1Char('9'))).answer);
    EXPECT_FALSE(formatterCheck(phone, QString(21, QLatin1Char('9'))).answer);
}

} // namespace
