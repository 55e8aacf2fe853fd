#include "ui/appearance/QXIcon.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/views/QXIconConfig.h"
#include "ui/views/QXIconView.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QHash<QString, QImage> &iconImageCache() {
    static QHash<QString, QImage> cache;
    return cache;
}

// A transparent image of the size in points at the factory's pixel ratio; null when empty.
QImage iconBlankImage(const QSizeF &size) {
    const QSize pixels(int(std::lround(size.width() * QXIcon::kPixelRatio)),
                       int(std::lround(size.height() * QXIcon::kPixelRatio)));
    if (pixels.width() <= 0 || pixels.height() <= 0) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(QXIcon::kPixelRatio);
    image.fill(Qt::transparent);
    return image;
}

QString iconRgbaText(const QColor &color) {
    return color.isValid() ? QString::number(color.rgba(), 16) : QStringLiteral("none");
}

} // namespace

QString QXIcon::cacheKey(const QXIconConfig &config) {
    return config.identifier + u'|' + iconRgbaText(config.resolvedForeground()) + u'|' +
           iconRgbaText(config.resolvedBackground());
}

QImage QXIcon::imageWithConfig(const QXIconConfig &config, bool cached) {
    const QString key = cached ? cacheKey(config) : QString();
    if (cached) {
        const auto hit = iconImageCache().constFind(key);
        if (hit != iconImageCache().constEnd()) return *hit;
    }
    const QSizeF size = QXIconLayout::intrinsicSize(config, qx_iconConfigTextWidth(config));
    QImage image = iconBlankImage(size);
    if (image.isNull()) {
        // An empty tag (no text, no padding) still answers an image, as the drawing always does.
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    } else {
        QPainter painter(&image);
        // The drawing takes the config's fill and text; the factory never draws a border.
        QXIconConfig borderless = config;
        borderless.borderColor.reset();
        qx_drawIconConfig(painter, borderless, QRectF(QPointF(0, 0), size));
    }
    if (cached) iconImageCache().insert(key, image);
    return image;
}

QImage QXIcon::imageOfMarket(const std::optional<QString> &market, const std::optional<QString> &secType,
                             const std::optional<QString> &secSubType) {
    return imageWithConfig(QXIconConfig::tagConfigWithMarket(market, secType, secSubType), true);
}

QImage QXIcon::imageOfMarketType(std::optional<QXMarketType> market, std::optional<QXSecType> secType,
                                 const std::optional<QString> &secSubType) {
    return imageWithConfig(QXIconConfig::tagConfigWithMarketType(market, secType, secSubType), true);
}

QImage QXIcon::imageWithText(const QString &text, const APPColor &textColor, double fontSize) {
    return imageWithConfig(QXIconConfig::textConfigWithText(text, textColor, fontSize), true);
}

QImage QXIcon::dotWith(const QSizeF &size, const APPColor &backgroundColor) {
    QImage image = iconBlankImage(size);
    if (image.isNull()) return {};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal radius = size.width() / 2;
    path.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    painter.fillPath(path, backgroundColor.correctParam());
    return image;
}

QImage QXIcon::customImageWithSize(const QSizeF &size, const QColor &backgroundColor, const QString &title) {
    const QFont font = QXDigitFont(8);
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(title);
    QSizeF used = size;
    if (size.width() == 0 && size.height() == 0) used = QSizeF(textWidth + 4, 12);
    QImage image = iconBlankImage(used);
    if (image.isNull()) return {};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), used), 1, 1);
    painter.fillPath(path, backgroundColor);
    // The label keeps its own width from 2 points in; the badge's bounds cut what does not fit.
    const qreal textHeight = metrics.height();
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(2, (used.height() - textHeight) / 2, textWidth + 1, textHeight),
                     Qt::AlignLeft | Qt::AlignTop, title);
    return image;
}

QImage QXIcon::customIconWithBackgroundColor(const QColor &backgroundColor, double fontSize,
                                             const QString &title) {
    const QFont font = QXDigitFont(fontSize);
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(title);
    const qreal textHeight = metrics.height();
    const qreal width = textWidth + 2;
    // The bitmap is 2·W (truncated) by 24 pixels.
    const int pixelWidth = int(2 * width);
    if (pixelWidth <= 0) return {};
    QImage image(pixelWidth, 24, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kPixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width, 12), 1, 1);
    painter.fillPath(path, backgroundColor);
    // The glyphs erase the fill: the title shows as transparent letters.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF((width - textWidth) / 2, (12 - textHeight) / 2, textWidth, textHeight),
                     Qt::AlignLeft | Qt::AlignTop, title);
    return image;
}

QString QXIcon::countryImageName(quint64 marketType) {
    static const QHash<quint64, QString> names = {
        {QXMarketTypeUS, QStringLiteral("us_us_market_icon")},
        {QXMarketTypeHK, QStringLiteral("cn_hk_market_icon")},
        {QXMarketTypeSH, QStringLiteral("cn_cn_market_icon")},
        {QXMarketTypeSZ, QStringLiteral("cn_cn_market_icon")},
        {QXMarketTypeCN, QStringLiteral("cn_cn_market_icon")},
        {QXMarketTypeUK, QStringLiteral("gb_uk_market_icon")},
        {QXMarketTypeSI, QStringLiteral("sg_si_market_icon")},
        {QXMarketTypeAU, QStringLiteral("au_au_market_icon")},
        {QXMarketTypeNZ, QStringLiteral("nz_nz_market_icon")},
    };
    return names.value(marketType);
}

QImage QXIcon::countryImageForMarket(quint64 marketType) {
    const QString name = countryImageName(marketType);
    if (name.isEmpty()) return {};
    return QXImages::safeImageNamed(name);
}

void QXIcon::clearIconCache() {
    iconImageCache() = QHash<QString, QImage>();
}

int QXIcon::iconCacheCount() {
    return int(iconImageCache().size());
}
