// The small generated images lists and headers put beside a security's name: security-type and
// market tags, plain text tags, round dots, badges with a title, coloured rectangles with the
// title cut out, and the country image of a market.
//
// Images are QImages at device pixel ratio 2 (sizes below are points). Tags and text images
// are drawn from a QXIconConfig and kept in one process-wide cache: the key is the
// configuration's identifier plus the RGBA of the colours it is drawn in now, so a tag in
// another colour (another theme, another caller's colour) is drawn anew instead of coming back
// in the first one's colours. Dots, badges and cut-out icons are drawn on every call. Main
// thread.
#pragma once

#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXSecType.h"
#include "ui/appearance/APPAppearanceManager.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

struct QXIconConfig;

class QXIcon {
public:
    static constexpr qreal kPixelRatio = 2;

    // Draws a configuration: width max(ceil(text width) + padding, minWidth), the config's
    // height; fill, text centred. With `cached` the image comes from and goes to the cache.
    static QImage imageWithConfig(const QXIconConfig &config, bool cached);
    // The cache key of a configuration as drawn now.
    static QString cacheKey(const QXIconConfig &config);

    static QImage imageOfMarket(const std::optional<QString> &market, const std::optional<QString> &secType,
                                const std::optional<QString> &secSubType);
    static QImage imageOfMarketType(std::optional<QXMarketType> market, std::optional<QXSecType> secType,
                                    const std::optional<QString> &secSubType);
    static QImage imageWithText(const QString &text, const APPColor &textColor, double fontSize = 12);

    // A filled ellipse of the size (a circle for a square size); null for an empty size.
    static QImage dotWith(const QSizeF &size, const APPColor &backgroundColor);
    // The title in white, 8-point digit font, 2 points from the left, centred vertically, on a
    // rectangle of the colour with corners of 1. The zero size means (title width + 4) × 12.
    // Null for an empty size.
    static QImage customImageWithSize(const QSizeF &size, const QColor &backgroundColor,
                                      const QString &title);
    // A (title width + 2) × 12 rectangle of the colour, corners 1, with the title cut out
    // (transparent letters).
    static QImage customIconWithBackgroundColor(const QColor &backgroundColor, double fontSize,
                                                const QString &title);
    // The country image of a market type (by raw value); null for a market without one. A
    // listed market whose asset is missing gives the caution image.
    static QImage countryImageForMarket(quint64 marketType);
    // The asset name of a market type; empty when there is none.
    static QString countryImageName(quint64 marketType);

    static void clearIconCache();
    static int iconCacheCount();
};
