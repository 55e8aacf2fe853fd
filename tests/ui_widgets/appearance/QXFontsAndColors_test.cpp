#include "ui/appearance/QXFontsAndColors.h"

#include <gtest/gtest.h>

#include <QFontInfo>

namespace {

TEST(QXFontsAndColors, ColourNumbersAndTexts) {
    EXPECT_EQ(QXColorUtil::colorWithHex(0xFF0000).rgba(), qRgba(255, 0, 0, 255));
    EXPECT_EQ(QXColorUtil::colorWithHex(0x80FF0000).rgba(), qRgba(255, 0, 0, 128));
    EXPECT_EQ(QXColorUtil::colorWithHex(0x1'00FF0000ull).rgba(), qRgba(255, 0, 0, 255));
    EXPECT_EQ(QXColorUtil::colorWithHexAlpha(0x80FF0000, 0.25).alpha(), 64);

    struct Case {
        const char *text;
        std::optional<QRgb> argb;
    } cases[] = {
        {"#FF0000", qRgba(255, 0, 0, 255)},
        {"0xff0000", qRgba(255, 0, 0, 255)},
        {"0XFF0000", qRgba(255, 0, 0, 255)},
        {"FF0000", qRgba(255, 0, 0, 255)},
        {"80FF0000", qRgba(255, 0, 0, 128)},
        {"#00FF0000", qRgba(255, 0, 0, 0)},
        {"#FFFF0000", qRgba(255, 0, 0, 255)},
        {"rgb #00FF00", qRgba(0, 255, 0, 255)},
        {"red", std::nullopt},
        {"#FF00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto color = QXColorUtil::colorWithHexString(QString::fromLatin1(c.text));
        ASSERT_EQ(color.has_value(), c.argb.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(color->rgba(), *c.argb) << c.text;
        }
    }

    EXPECT_EQ(QXColorUtil::hexStringValue(Qt::white), "0xffffff");
    QColor halfWhite(Qt::white);
    halfWhite.setAlphaF(0.5f);
    EXPECT_EQ(QXColorUtil::hexStringValue(halfWhite), "0x7fffffff");
    EXPECT_EQ(QXColorUtil::random().alpha(), 255);
}

TEST(QXFontsAndColors, AlphaInColourTexts) {
    struct Case {
        const char *text;
        const char *withAlpha50;
        const char *withoutAlpha;
        int alpha;
    } cases[] = {
        {"#FF0000", "#7fFF0000", "#FF0000", 255},
        {"0xFF0000", "0x7fFF0000", "0xFF0000", 255},
        {"#7fFF0000", "#7fFF0000", "#FF0000", 127},
        {"0x80FF0000", "0x80FF0000", "0xFF0000", 128},
        {"0X80FF0000", "0X807fFF0000", "0X80FF0000", 255},
        {"80FF0000", "807fFF0000", "80FF0000", 255},
        {"abc", "abc", "abc", 255}, // too short for an alpha: unchanged
        {"", "", "", 255},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(QXColorText::colorStringAppendAlpha(text, 50), c.withAlpha50) << c.text;
        EXPECT_EQ(QXColorText::colorStringWithOutAlpha(text), c.withoutAlpha) << c.text;
        EXPECT_EQ(QXColorText::colorAlpha(text), c.alpha) << c.text;
    }
}

TEST(QXFontsAndColors, DigitFonts) {
    const QFont font = QXDigitFont(14);
    EXPECT_EQ(font.pixelSize(), 14);
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
    EXPECT_EQ(QXBoldDigitFont(12).weight(), QFont::Bold);
    EXPECT_EQ(QXAdaptiveDigitFontForRatio(12, 2.0).weight(), QFont::Normal);
    EXPECT_EQ(QXAdaptiveDigitFontForRatio(12, 1.0).weight(), QFont::Light);
    EXPECT_EQ(QXAdaptiveDigitFont(12).weight(), QFont::Light); // the offscreen screen has ratio 1

    QXFontDescriptor described{QStringLiteral("DejaVu Sans Mono"), 11, QXFontDescriptor::Weight::semibold,
                               true, true};
    const QFont fromDescriptor = QXFontFromDescriptor(described);
    EXPECT_EQ(fromDescriptor.families().first(), "DejaVu Sans Mono");
    EXPECT_EQ(fromDescriptor.pixelSize(), 11);
    EXPECT_EQ(fromDescriptor.weight(), QFont::DemiBold);
    EXPECT_TRUE(fromDescriptor.italic());
}

} // namespace
