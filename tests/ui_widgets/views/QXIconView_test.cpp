#include "ui/views/QXIconConfig.h"
#include "ui/views/QXIconView.h"

#include "core/models/QXSimplifyStock.h"
#include "core/utilities/QXSecType.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

QXIconConfig makeTag(const QString &name, double padding, std::optional<double> minWidth,
                     std::optional<QXLineBreakMode> mode = std::nullopt) {
    return QXIconConfig(name, QXDigitFont(10), QColor(Qt::red), QColor(Qt::white), std::nullopt, 0, 2, 14,
                        minWidth, padding, 0, mode);
}

TEST(QXIconConfigTest, IdentifierWritesNameFontSizeAndHeightWithADecimalDigit) {
    EXPECT_EQ(QXIconConfig::identifierNumber(12), u"12.0");
    EXPECT_EQ(QXIconConfig::identifierNumber(10.5), u"10.5");
    EXPECT_EQ(QXIconConfig::identifierNumber(0), u"0.0");
    const QXIconConfig red = makeTag(QStringLiteral("US"), 4, 20.0);
    EXPECT_EQ(red.identifier, u"US_10.0_14.0");
    // The colours are not part of it: the factory's cache key adds them.
    QXIconConfig blue = red;
    blue.foregroundColor = QColor(Qt::blue);
    EXPECT_EQ(blue.identifier, red.identifier);
    EXPECT_EQ(QXIconConfig::textConfigWithText(QStringLiteral("T+1"), QColor(Qt::red), 12).identifier,
              u"T+1_12.0_14.0");
}

TEST(QXIconConfigTest, IntrinsicWidthIsRoundedTextPlusPaddingAtLeastTheMinimum) {
    const struct {
        qreal textWidth;
        double padding;
        std::optional<double> minWidth;
        qreal width;
    } cases[] = {
        {11, 8, 20.0, 20},                                    // 19 < 20
        {12.2, 8, 20.0, 21},                                  // ceil(12.2) + 8
        {12.2, 8, std::nullopt, 21}, {0, 0, std::nullopt, 0}, // the default view
        {30, 4, 20.0, 34},
    };
    for (const auto &c : cases) {
        const QXIconConfig config = makeTag(QStringLiteral("x"), c.padding, c.minWidth);
        const QSizeF size = QXIconLayout::intrinsicSize(config, c.textWidth);
        EXPECT_EQ(size.width(), c.width) << c.textWidth << " " << c.padding;
        EXPECT_EQ(size.height(), 14);
    }
}

TEST(QXIconConfigTest, TruncatingModesKeepSideMarginsAndGiveUpWithoutRoom) {
    const QSizeF text(40, 12);
    const struct {
        qreal boundsWidth;
        double padding;
        std::optional<QXLineBreakMode> mode;
        bool draw, truncate;
        qreal x, width;
    } cases[] = {
        {30, 2, QXLineBreakMode::byTruncatingTail, true, true, 2, 26},   // margin max(2, 1)
        {30, 10, QXLineBreakMode::byTruncatingTail, true, true, 5, 20},  // margin 5
        {4, 2, QXLineBreakMode::byTruncatingMiddle, false, false, 0, 0}, // no room at all
        {50, 2, QXLineBreakMode::byTruncatingHead, true, false, 5, 40},  // fits: centred
        {30, 2, std::nullopt, true, false, -5, 40},                      // clipping: centred, cut
        {30, 2, QXLineBreakMode::byWordWrapping, true, false, -5, 40},
    };
    for (const auto &c : cases) {
        const QXIconConfig config = makeTag(QStringLiteral("x"), c.padding, std::nullopt, c.mode);
        const auto placement = QXIconLayout::textPlacement(config, QSizeF(c.boundsWidth, 14), text, 7, 10);
        EXPECT_EQ(placement.draw, c.draw) << c.boundsWidth << " " << c.padding;
        if (!c.draw) continue;
        EXPECT_EQ(placement.truncate, c.truncate) << c.boundsWidth;
        EXPECT_DOUBLE_EQ(placement.rect.x(), c.x) << c.boundsWidth;
        EXPECT_DOUBLE_EQ(placement.rect.width(), c.width) << c.boundsWidth;
    }
}

TEST(QXIconConfigTest, TextLineSitsByCapHeightAndAscentConvertedFromTheBottomLeftOrigin) {
    // Bottom-left y = 14·0.5 + 7·0.5 − 10 + offset = 0.5 + offset; the line is 12 high, so its
    // top-left y = 14 − (0.5 + offset) − 12.
    QXIconConfig config = makeTag(QStringLiteral("x"), 4, std::nullopt);
    EXPECT_DOUBLE_EQ(QXIconLayout::textPlacement(config, QSizeF(30, 14), QSizeF(10, 12), 7, 10).rect.y(),
                     1.5);
    config.baselineOffset = 1; // raises the text
    EXPECT_DOUBLE_EQ(QXIconLayout::textPlacement(config, QSizeF(30, 14), QSizeF(10, 12), 7, 10).rect.y(),
                     0.5);
}

TEST(QXIconConfigTest, BorderIsInsetByHalfItsWidthAndNeedsColourAndWidth) {
    QXIconConfig config = makeTag(QStringLiteral("x"), 4, std::nullopt);
    const QRectF bounds(0, 0, 30, 14);
    EXPECT_FALSE(QXIconLayout::borderRect(config, bounds)); // no colour
    config.borderColor = QColor(Qt::green);
    EXPECT_FALSE(QXIconLayout::borderRect(config, bounds)); // width 0
    config.borderWidth = 1;
    EXPECT_EQ(*QXIconLayout::borderRect(config, bounds), QRectF(0.5, 0.5, 29, 13));
}

TEST(QXIconConfigTest, SecurityTagsByTypeThenMarket) {
    const QXHookOverride hk =
        QXCurrentTradeAccountHKCryptoQuoteLevelHook().override([] { return quint64(1); });
    const QXHookOverride level = QXCryptoQuoteLevelHook().override([] { return quint64(2); });
    const auto opt = [](const char *text) {
        return text ? std::optional<QString>(QString::fromLatin1(text)) : std::nullopt;
    };
    const struct {
        const char *market, *secType, *subType;
        const char *name;
        QString colorId;
        double fontSize;
    } cases[] = {
        {"US", "FUT", nullptr, "FUT", QXPalette::C304().appearanceIdentifier, 9},
        {"HK", "CC", nullptr, "CC", QXPalette::C315().appearanceIdentifier, 10},
        {"US", "FUND", nullptr, "MF", QXPalette::C316().appearanceIdentifier, 10},
        {nullptr, "BOND_YIELD", nullptr, "BD", QXPalette::C314().appearanceIdentifier, 10},
        {"US", "FCN", "sharkfin", "SHF", QXPalette::C125().appearanceIdentifier, 9},
        {"US", "FCN", "ELN", "ELN", QXPalette::C130().appearanceIdentifier, 9},
        {"US", "FCN", "nothing-known", "FCN", QXPalette::C135().appearanceIdentifier, 9},
        {"US", "STK", nullptr, "US", QXPalette::C301().appearanceIdentifier, 10},
        {"UK", nullptr, nullptr, "LN", QXPalette::C305().appearanceIdentifier, 10},
        {"SH", "STK", nullptr, "SH", QXPalette::C303().appearanceIdentifier, 10},
        {"SZ", "STK", nullptr, "SZ", QXPalette::C303().appearanceIdentifier, 10},
        {"SG", nullptr, nullptr, "SG", QXPalette::C131().appearanceIdentifier, 10},
        {"NZ", nullptr, nullptr, "NZ", QXPalette::C323().appearanceIdentifier, 10},
        {"MARS", nullptr, nullptr, "?", QString(), 10},
        {nullptr, nullptr, nullptr, "?", QString(), 10},
    };
    for (const auto &c : cases) {
        const auto choice = QXIconConfig::tagChoice(opt(c.market), opt(c.secType), opt(c.subType));
        EXPECT_EQ(choice.name, QString::fromLatin1(c.name)) << c.market << " " << c.secType;
        EXPECT_EQ(choice.color.appearanceIdentifier, c.colorId) << c.name;
        EXPECT_EQ(choice.fontSize, c.fontSize) << c.name;
    }
    {
        const QXHookOverride hkLevel2 =
            QXCurrentTradeAccountHKCryptoQuoteLevelHook().override([] { return quint64(2); });
        EXPECT_EQ(QXIconConfig::tagChoice(opt("HK"), opt("CC"), std::nullopt).name, u"VA");
    }
    const QXHookOverride noLevel = QXCryptoQuoteLevelHook().override([] { return quint64(1); });
    EXPECT_EQ(QXIconConfig::tagChoice(opt("HK"), opt("CC"), std::nullopt).name, u"?");
}

TEST(QXIconConfigTest, SecurityTagConfigsAreRememberedPerKeyAndFillWithTheirColourAtLowAlpha) {
    QXIconConfig::clearTagConfigCache();
    const QXIconConfig us =
        QXIconConfig::tagConfigWithMarket(QStringLiteral("US"), std::nullopt, std::nullopt);
    EXPECT_EQ(us.identifier, u"US_10.0_14.0");
    EXPECT_EQ(us.minWidth, 20.0);
    EXPECT_EQ(us.horizontalPadding, 4);
    EXPECT_EQ(us.cornerRadius, 2);
    EXPECT_EQ(us.resolvedBackground().rgb(), us.resolvedForeground().rgb());
    EXPECT_NEAR(us.resolvedBackground().alphaF(), 0.12, 0.01);
    // The enumerations reach the same entry.
    EXPECT_EQ(QXIconConfig::tagConfigWithMarketType(QXMarketTypeUS, std::nullopt, std::nullopt).identifier,
              us.identifier);
    EXPECT_EQ(QXIconConfig::tagConfigWithMarket(QStringLiteral("US"), QStringLiteral("FUT"), std::nullopt)
                  .identifier,
              u"FUT_9.0_14.0");
}

TEST(QXIconViewTest, DefaultViewIsZeroWideAndDrawsNothing) {
    QXIconView view;
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(0, 14));
    view.resize(20, 14);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
}

TEST(QXIconViewTest, UpdateConfigResizesInLayoutsAndDrawsFillAndBorder) {
    QXIconView view;
    QXIconConfig config = makeTag(QStringLiteral("HK"), 8, 20.0);
    config.borderColor = QColor(Qt::green);
    config.borderWidth = 1;
    config.cornerRadius = 0;
    view.updateConfig(config);
    const qreal text = qx_iconConfigTextWidth(config);
    EXPECT_EQ(view.sizeHint().width(), int(std::max(20.0, std::ceil(text) + 8)));
    view.resize(view.sizeHint());
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(0, 7).green(), 255);     // the border's edge
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red)); // the fill inside it
}

} // namespace
