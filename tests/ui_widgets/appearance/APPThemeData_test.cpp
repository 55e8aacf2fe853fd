#include "ui/appearance/APPThemeData.h"

#include <gtest/gtest.h>

namespace {

struct ColorCase {
    const char *text;
    std::optional<QRgb> argb; // none: no colour
};

QRgb argbOf(const QColor &color) {
    return color.rgba();
}

TEST(APPThemeData, ColourTextGrammar) {
    const QRgb red = qRgba(255, 0, 0, 255);
    const ColorCase cases[] = {
        {"232C37", qRgba(0x23, 0x2C, 0x37, 255)},
        {"232C37 0.5", qRgba(0x23, 0x2C, 0x37, 128)},
        {"rgba<35,44,55,0.5>", qRgba(35, 44, 55, 128)},
        {"rgba<35, 44, 55, 0.5>", qRgba(35, 44, 55, 128)},
        {"rgba<255,0,0,1>", red},
        {"rgba< 255 , 0 , 0 , 1 >", red},
        {"rgba<255,0,0>", std::nullopt},
        {"rgba<>", std::nullopt},
        {"rgba(255,0,0,1)", std::nullopt},
        {"rgba<x,0,0,1>", qRgba(0, 0, 0, 255)},
        {"hex<232C37>", qRgba(0x23, 0x2C, 0x37, 255)},
        {"hex<>", std::nullopt},
        {"hex", std::nullopt},
        {"hex<FF0000 0.5>", qRgba(0xF0, 0, 0, 255)}, // the blank goes: "FF00000.5" scans 0xFF00000
        {"FF0000 1", red},
        {"FF0000 0.25", qRgba(255, 0, 0, 64)},
        {"FF0000 x 0.25", qRgba(255, 0, 0, 64)},
        {"0xFF0000", red},
        {"#FF0000", qRgba(0, 0, 0, 255)},
        {"80FF0000", red},
        {"FF0000 ", qRgba(255, 0, 0, 0)},
        {" FF0000", std::nullopt},
        {"", std::nullopt},
        {"zz", qRgba(0, 0, 0, 255)},
        {"FFFFFFFFFFFF", qRgba(255, 255, 255, 255)},
    };
    for (const auto &c : cases) {
        const auto color = colorWithStringValue(QString::fromUtf8(c.text));
        ASSERT_EQ(color.has_value(), c.argb.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(argbOf(*color), *c.argb) << c.text << " got " << std::hex << argbOf(*color);
        }
    }
}

TEST(APPThemeData, HexStringScanQuirksAndHexAString) {
    // The hex-in-brackets form removes blanks before reading, so its alpha joins the digits.
    const auto bracketAlpha = colorWithStringValue(QStringLiteral("hex<FF0000 0.5>"));
    ASSERT_TRUE(bracketAlpha);
    EXPECT_EQ(bracketAlpha->alpha(), 255);

    EXPECT_FALSE(app_colorWithHexString(QString()));
    EXPECT_EQ(app_colorWithHexString(QStringLiteral("  0X00ff00"))->rgba(), qRgba(0, 255, 0, 255));
    EXPECT_EQ(app_colorWithHex(0xAB123456u).rgba(), qRgba(0x12, 0x34, 0x56, 255));
}

TEST(APPThemeData, RandomIsOpaque) {
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(colorWithStringValue(QStringLiteral("random"))->alpha(), 255);
}

TEST(APPThemeData, IdentifierLookup) {
    QVariantMap group{{QStringLiteral("C001"), QStringLiteral("0F1217")}};
    QVariantMap colors{{QStringLiteral("C0"), group}, {QStringLiteral("flat"), QStringLiteral("leaf")}};
    QVariantMap theme{{QStringLiteral("colors"), colors},
                      {QStringLiteral("top"), 7},
                      {QString(), QVariantMap{{QStringLiteral("x"), QStringLiteral("empty key")}}}};
    struct Case {
        const char *identifier;
        QVariant expected;
    } cases[] = {
        {"colors/C0/C001", QStringLiteral("0F1217")},
        {"colors/C0/C002", QVariant()},
        {"colors/C9/C914", QVariant()},
        {"top", 7},
        {"missing", QVariant()},
        {"colors/flat/deeper", QVariant()}, // a step through a text leaf
        {"top/x", QVariant()},              // a step through a number
        {"/x", QStringLiteral("empty key")},
        {"colors/C0/C001/", QVariant()},
        {"colors//C001", QVariant()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(appearanceInfoWithIdentifier(theme, QString::fromUtf8(c.identifier)), c.expected)
            << c.identifier;
    EXPECT_EQ(appearanceInfoWithIdentifier(theme, QStringLiteral("colors/C0")).toMap(), group);
}

TEST(APPThemeData, SubstringWithRegularExpression) {
    EXPECT_EQ(
        substringWithRegularExpression(QStringLiteral("a<1, 2 ,3>b<9>"), QStringLiteral("(?<=<).*?(?=>)")),
        QStringLiteral("1,2,3"));
    EXPECT_FALSE(substringWithRegularExpression(QStringLiteral("abc"), QStringLiteral("(?<=<).*?(?=>)")));
}

} // namespace
