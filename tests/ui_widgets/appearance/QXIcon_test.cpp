#include "ui/appearance/QXIcon.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/views/QXIconConfig.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>

namespace {

class QXIconTest : public testing::Test {
protected:
    void SetUp() override { QXIcon::clearIconCache(); }
    void TearDown() override {
        QXIcon::clearIconCache();
        APPAppearanceManager::sharedManager().changeThemeWithSourcePath(QString(), QVariantMap());
    }
    static QSizeF points(const QImage &image) { return QSizeF(image.size()) / image.devicePixelRatio(); }
};

QXIconConfig iconTag(const QString &name, const APPColor &text, std::optional<APPColor> fill,
                     std::optional<double> minWidth = std::nullopt) {
    return QXIconConfig(name, QXDigitFont(10), fill, text, std::nullopt, 0, 2, 14, minWidth, 4, 0,
                        std::nullopt);
}

TEST_F(QXIconTest, CacheServesTheSameTagUntilClearedAndDrawsAnotherColourAnew) {
    const QXIconConfig red = iconTag(QStringLiteral("US"), QColor(Qt::red), QColor(Qt::red));
    const QImage first = QXIcon::imageWithConfig(red, true);
    EXPECT_EQ(QXIcon::imageWithConfig(red, true).cacheKey(), first.cacheKey());
    EXPECT_EQ(QXIcon::iconCacheCount(), 1);

    // Same identifier, other colours: a new image in its own colours, not the first one.
    QXIconConfig blue = red;
    blue.foregroundColor = QColor(Qt::blue);
    blue.backgroundColor = QColor(Qt::blue);
    ASSERT_EQ(blue.identifier, red.identifier);
    const QImage other = QXIcon::imageWithConfig(blue, true);
    EXPECT_NE(other.cacheKey(), first.cacheKey());
    EXPECT_EQ(other.pixelColor(2, 14), QColor(Qt::blue));
    EXPECT_EQ(QXIcon::iconCacheCount(), 2);

    QXIcon::clearIconCache();
    EXPECT_EQ(QXIcon::iconCacheCount(), 0);
    EXPECT_NE(QXIcon::imageWithConfig(red, true).cacheKey(), first.cacheKey());
    // Without the flag nothing is kept.
    QXIcon::imageWithConfig(iconTag(QStringLiteral("HK"), QColor(Qt::red), std::nullopt), false);
    EXPECT_EQ(QXIcon::iconCacheCount(), 1);
}

TEST_F(QXIconTest, ThemedTagIsDrawnAgainInTheNewThemesColour) {
    QXIconConfig::clearTagConfigCache();
    auto &engine = APPAppearanceManager::sharedManager();
    const QString code = QStringLiteral("C301");
    engine.changeThemeWithSourcePath(
        QString(), {{QStringLiteral("colors"),
                     QVariantMap{{QStringLiteral("C3"), QVariantMap{{code, QStringLiteral("FF0000")}}}}}});
    const QImage dark = QXIcon::imageOfMarket(QStringLiteral("US"), std::nullopt, std::nullopt);
    engine.changeThemeWithSourcePath(
        QString(), {{QStringLiteral("colors"),
                     QVariantMap{{QStringLiteral("C3"), QVariantMap{{code, QStringLiteral("0000FF")}}}}}});
    const QImage light = QXIcon::imageOfMarket(QStringLiteral("US"), std::nullopt, std::nullopt);
    EXPECT_NE(dark.cacheKey(), light.cacheKey());
    // The tinted fill (alpha 0.12) leans to the theme's colour.
    const QColor darkFill = dark.pixelColor(2, 2), lightFill = light.pixelColor(2, 2);
    EXPECT_GT(darkFill.red(), darkFill.blue());
    EXPECT_GT(lightFill.blue(), lightFill.red());
}

TEST_F(QXIconTest, TagSizeIsRoundedTextPlusPaddingOrTheMinimum) {
    const QXIconConfig narrow = iconTag(QStringLiteral("A"), QColor(Qt::white), std::nullopt, 20.0);
    EXPECT_EQ(points(QXIcon::imageWithConfig(narrow, false)), QSizeF(20, 14));
    const QString wide = QStringLiteral("WIDE TAG TEXT");
    QFont unkerned = QXDigitFont(10);
    unkerned.setKerning(false);
    const qreal text = QFontMetricsF(unkerned).horizontalAdvance(wide);
    EXPECT_EQ(points(QXIcon::imageWithConfig(iconTag(wide, QColor(Qt::white), std::nullopt), false)),
              QSizeF(std::ceil(text) + 4, 14));
    // No fill: the corners stay transparent.
    EXPECT_EQ(QXIcon::imageWithConfig(narrow, false).pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(QXIcon::imageWithText(QStringLiteral("T"), QColor(Qt::white)).devicePixelRatio(), 2);
}

TEST_F(QXIconTest, BadgeDotAndCutOutSizes) {
    const QString title = QStringLiteral("HK");
    const qreal badgeText = QFontMetricsF(QXDigitFont(8)).horizontalAdvance(title);
    const QImage badge = QXIcon::customImageWithSize(QSizeF(0, 0), QColor(Qt::red), title);
    EXPECT_NEAR(points(badge).width(), badgeText + 4, 0.5);
    EXPECT_EQ(points(badge).height(), 12);
    EXPECT_EQ(points(QXIcon::customImageWithSize(QSizeF(40, 16), QColor(Qt::red), title)), QSizeF(40, 16));
    EXPECT_TRUE(QXIcon::customImageWithSize(QSizeF(40, 0), QColor(Qt::red), title).isNull());

    const QImage empty = QXIcon::customIconWithBackgroundColor(QColor(Qt::red), 10, QString());
    EXPECT_EQ(points(empty), QSizeF(2, 12));
    EXPECT_EQ(empty.pixelColor(2, 12), QColor(Qt::red));

    // The title is cut out: some pixels inside the rectangle are clear.
    const QImage cut = QXIcon::customIconWithBackgroundColor(QColor(Qt::red), 10, QStringLiteral("WW"));
    int clear = 0;
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < cut.width() - 4; ++x)
            clear += cut.pixelColor(x, y).alpha() < 50;
    EXPECT_GT(clear, 10);

    const QImage dot = QXIcon::dotWith(QSizeF(8, 8), QColor(Qt::green));
    EXPECT_EQ(points(dot), QSizeF(8, 8));
    EXPECT_EQ(dot.pixelColor(8, 8), QColor(Qt::green));
    EXPECT_EQ(dot.pixelColor(0, 0).alpha(), 0); // round
    EXPECT_TRUE(QXIcon::dotWith(QSizeF(0, 8), QColor(Qt::green)).isNull());
}

TEST_F(QXIconTest, CountryImagesByMarketType) {
    EXPECT_EQ(QXIcon::countryImageName(3), u"cn_cn_market_icon");
    EXPECT_EQ(QXIcon::countryImageName(4), QXIcon::countryImageName(5));
    EXPECT_TRUE(QXIcon::countryImageForMarket(6).isNull());
    EXPECT_TRUE(QXIcon::countryImageForMarket(0).isNull());
    for (quint64 market : {1, 2, 3, 8, 9, 10, 14}) {
        const QImage image = QXIcon::countryImageForMarket(market);
        EXPECT_FALSE(image.isNull()) << market;
        EXPECT_FALSE(QXImages::isCautionImage(image)) << market;
    }
}

} // namespace
