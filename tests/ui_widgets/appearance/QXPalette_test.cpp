#include "ui/appearance/QXPalette.h"

#include "platform/json.h"
#include "ui/appearance/APPThemeData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include <cmath>
#include <limits>

namespace {

QVariantMap themeFile(const char *name) {
    QFile file(QStringLiteral(":/themes/") + QString::fromLatin1(name) + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return qx::parseJson(file.readAll()).value_or(QVariant()).toMap();
}

// Restores the shared engine's theme and the up/down convention after a test.
class QXPaletteTest : public testing::Test {
protected:
    void TearDown() override {
        QXPalette::setQuoteColorProvider({});
        APPAppearanceManager::sharedManager().changeThemeWithSourcePath(QString(), {});
    }
};

TEST_F(QXPaletteTest, TableMatchesTheDarkThemeFileAndTheLightOneKeepsMarketColours) {
    const auto table = QXPalette::table();
    EXPECT_EQ(table.size(), 231u);
    const QVariantMap dark = themeFile("appearance_dark");
    const QVariantMap light = themeFile("appearance_light");
    ASSERT_FALSE(dark.isEmpty());
    ASSERT_FALSE(light.isEmpty());
    QSet<QString> identifiers;
    for (const QXPaletteEntry &entry : table) {
        const QString code = QString::fromLatin1(entry.code);
        const QString identifier = QXPalette::identifierForCode(code);
        identifiers.insert(identifier);
        const auto darkColor =
            colorWithStringValue(appearanceInfoWithIdentifier(dark, identifier).toString());
        ASSERT_TRUE(darkColor) << identifier.toStdString();
        EXPECT_EQ(darkColor->rgba(), QXPalette::defaultColor(code)->rgba()) << identifier.toStdString();
        const auto lightColor =
            colorWithStringValue(appearanceInfoWithIdentifier(light, identifier).toString());
        ASSERT_TRUE(lightColor) << identifier.toStdString();
        EXPECT_EQ(lightColor->alpha(), darkColor->alpha()) << identifier.toStdString();
        if (code.startsWith(QLatin1String("C2")) || code.startsWith(QLatin1String("C9"))) {
            EXPECT_EQ(lightColor->rgba(), darkColor->rgba()) << identifier.toStdString();
        }
    }
    EXPECT_EQ(identifiers.size(), 231);
    // Neutrals turn round: the window background is light, the main text dark.
    const auto lightWindow =
        colorWithStringValue(appearanceInfoWithIdentifier(light, "colors/C0/C001").toString());
    const auto lightText =
        colorWithStringValue(appearanceInfoWithIdentifier(light, "colors/C1/C101").toString());
    EXPECT_GT(lightWindow->lightness(), 200);
    EXPECT_LT(lightText->lightness(), 60);
}

TEST_F(QXPaletteTest, AccessorsAreTaggedAndFollowTheTheme) {
    struct Case {
        APPColor color;
        const char *identifier;
        QRgb argb;
    } cases[] = {
        {QXPalette::C001(), "colors/C0/C001", qRgba(0x0F, 0x12, 0x17, 255)},
        {QXPalette::C012(), "colors/C0/C012", qRgba(0x0A, 0xB4, 0xFA, 0)},
        {QXPalette::C413(), "colors/C4/C413", qRgba(255, 255, 255, 0)},
        {QXPalette::C015(), "colors/C0/C015", qRgba(0, 0, 0, 255)},
        {QXPalette::C057(), "colors/C0/C057", qRgba(0, 0, 0, 255)},
        {QXPalette::C914(), "colors/C9/C914", qRgba(0x27, 0xC7, 0x7E, 255)},
        {QXPalette::color("C805"), "colors/C8/C805", qRgba(0xEE, 0xEE, 0xEE, 255)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.color.appearanceIdentifier, c.identifier);
        EXPECT_EQ(c.color.color.rgba(), c.argb) << c.identifier;
    }
    EXPECT_FALSE(QXPalette::color("C999").color.isValid());
    EXPECT_EQ(QXPalette::colorForReference(QXColorRef::theme("C101")).appearanceIdentifier, "colors/C1/C101");
    EXPECT_EQ(QXPalette::colorForReference(QXColorRef::fixed(0x80FF0000u)).color.rgba(),
              qRgba(255, 0, 0, 128));
    EXPECT_FALSE(QXPalette::colorForReference(QXColorRef::fixed(0x80FF0000u)).isThemed());
    EXPECT_TRUE(QXPalette::identifierForCode("C01").isEmpty());

    APPAppearanceManager::sharedManager().changeThemeWithSourcePath(QString(), themeFile("appearance_light"));
    EXPECT_GT(QXPalette::C001().color.lightness(), 200);
    EXPECT_EQ(QXPalette::C001().appearanceIdentifier, "colors/C0/C001");
}

TEST_F(QXPaletteTest, DirectionColoursReadTheConventionAtEveryCall) {
    qint64 quoteColor = 1;
    QXPalette::setQuoteColorProvider([&] { return quoteColor; });
    EXPECT_EQ(QXPalette::riseColor().appearanceIdentifier, "colors/C2/C203");
    EXPECT_EQ(QXPalette::riseColor().color.rgb(), QColor::fromRgb(0xF25855).rgb());
    EXPECT_EQ(QXPalette::chainBidColor().appearanceIdentifier, "colors/C2/C219");
    EXPECT_EQ(QXPalette::riseHoverColor(), QColor::fromRgb(0xFF6565));
    quoteColor = 2;
    EXPECT_EQ(QXPalette::riseColor().appearanceIdentifier, "colors/C2/C204");
    EXPECT_EQ(QXPalette::riseColor().color.rgb(), QColor::fromRgb(0x27C77E).rgb());
    EXPECT_EQ(QXPalette::fallColor().appearanceIdentifier, "colors/C2/C203");
    EXPECT_EQ(QXPalette::bidColor().rgba(), qRgba(60, 200, 100, 38));
}

TEST_F(QXPaletteTest, SignColours) {
    QXPalette::setQuoteColorProvider([] { return qint64(1); });
    const QString rise = QStringLiteral("colors/C2/C203"), fall = QStringLiteral("colors/C2/C204"),
                  flat = QStringLiteral("colors/C1/C101");
    struct Case {
        QVariant value;
        int precision; // -1: without precision
        QString expected;
    } cases[] = {
        {QVariant(), -1, flat},
        {1.5, -1, rise},
        {-2, -1, fall},
        {0, -1, flat},
        {std::numeric_limits<double>::quiet_NaN(), -1, flat},
        {QStringLiteral("-"), -1, flat},
        {QStringLiteral("12.5"), -1, rise},
        {QStringLiteral("-0.01"), -1, fall},
        {-0.001, 2, flat},
        {-0.01, 2, fall},
        {0.004, 2, flat},
        {QStringLiteral("0.004"), 2, flat},
        {QStringLiteral("0.05"), 1, flat},
        {QStringLiteral("0.15"), 1, rise},
        {-0.001, -1, fall},
        {QVariant(), 2, flat},
    };
    for (const auto &c : cases) {
        const APPColor color = c.precision < 0 ? QXPalette::colorWithNumber(c.value)
                                               : QXPalette::colorWithNumber(c.value, c.precision);
        EXPECT_EQ(color.appearanceIdentifier, c.expected)
            << c.value.toString().toStdString() << " @" << c.precision;
    }
    EXPECT_EQ(QXPalette::blockColorWithNumber(QVariant()).color.alpha(), 0);
    EXPECT_EQ(QXPalette::blockColorWithNumber(0).appearanceIdentifier, "colors/C7/C701");
    EXPECT_EQ(QXPalette::blockColorWithNumber(3).appearanceIdentifier, "colors/C2/C201");
    EXPECT_EQ(QXPalette::blockColorWithNumber(QStringLiteral("x")).appearanceIdentifier, flat);
}

TEST_F(QXPaletteTest, HexTextAndMonospacedFont) {
    EXPECT_EQ(QXPalette::toRGBHexStringValue(Qt::red), "#ff0000");
    double alpha = 0;
    QColor half = QColor::fromRgb(0x10, 0x20, 0x30);
    half.setAlphaF(0.5f);
    EXPECT_EQ(QXPalette::toRGBHexStringValueWithAlpha(half, &alpha), "#102030");
    EXPECT_NEAR(alpha, 0.5, 0.001);
    const QFont font = QXPalette::monospacedWithSize(0, 0);
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Medium);
}

} // namespace
