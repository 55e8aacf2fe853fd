// Text tags: a short text in a small rounded rectangle (a market code, a trading state, a
// security type).
//
// QXIconConfig describes one tag completely; QXIconView draws it live and sizes itself from it,
// and the icon factory (QXIcon) draws the same descriptions into cached images. The rules that
// place the text are pure (QXIconLayout), so both drawings share them.
//
// Colours are APPColors: a palette colour is resolved against the current theme whenever the
// tag is drawn, so a tag follows theme switches.
#pragma once

#include "core/utilities/QXAttributedText.h"
#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXSecType.h"
#include "ui/appearance/APPAppearanceManager.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

struct QXIconConfig {
    QXIconConfig() = default;
    // Everything but the identifier, which is computed here and never again.
    QXIconConfig(QString name, QFont font, std::optional<APPColor> backgroundColor, APPColor foregroundColor,
                 std::optional<APPColor> borderColor, double borderWidth, double cornerRadius, double height,
                 std::optional<double> minWidth, double horizontalPadding, double baselineOffset,
                 std::optional<QXLineBreakMode> lineBreakMode);

    // name "_" font size "_" height, both numbers with at least one decimal digit: "US_10.0_14.0".
    QString identifier;
    QString name;
    QFont font;
    std::optional<APPColor> backgroundColor; // none: no fill
    APPColor foregroundColor;
    std::optional<APPColor> borderColor; // none: no border
    double borderWidth = 0;              // no border at 0 or less
    double cornerRadius = 0;
    double height = 14;
    std::optional<double> minWidth;
    double horizontalPadding = 0;
    double baselineOffset = 0;
    std::optional<QXLineBreakMode> lineBreakMode; // none: clipping; truncating modes elide
    // Multiplies the alpha of the resolved background: security tags fill with their text
    // colour at 0.12, and that colour must follow the theme like the text does.
    double backgroundAlpha = 1;

    // The colours as drawn now (the theme's colour of a palette colour; the background with its
    // alpha applied). An absent colour resolves to an invalid QColor.
    QColor resolvedForeground() const;
    QColor resolvedBackground() const;
    QColor resolvedBorder() const;

    // The font's size in points (our pixel size).
    static double fontPointSize(const QFont &font);
    // A number with at least one decimal digit: 12 → "12.0", 10.5 → "10.5".
    static QString identifierNumber(double value);
    static QString identifierFor(const QString &name, const QFont &font, double height);

    // ---- tag factories ------------------------------------------------------------------------
    // The security tag of a market / security type / sub type (absent texts count as "nil"),
    // remembered per "<market>_<secType>_<subType>" for the life of the process.
    static QXIconConfig tagConfigWithMarket(const std::optional<QString> &market,
                                            const std::optional<QString> &secType,
                                            const std::optional<QString> &secSubType);
    // The same for the enumerations: a market without a code counts as absent; a security type
    // without a code as the empty text; an absent one as "nil".
    static QXIconConfig tagConfigWithMarketType(std::optional<QXMarketType> market,
                                                std::optional<QXSecType> secType,
                                                const std::optional<QString> &secSubType);
    // A plain text tag: the digit font of `fontSize`, no fill, no border, height 14, padding 4.
    // Not remembered.
    static QXIconConfig textConfigWithText(const QString &text, const APPColor &textColor, double fontSize);
    // The tag text and colour of a security tag (what tagConfigWithMarket picks), for tests and
    // for the drawing of lists.
    struct TagChoice {
        QString name;
        APPColor color;
        double fontSize;
    };
    static TagChoice tagChoice(const std::optional<QString> &market, const std::optional<QString> &secType,
                               const std::optional<QString> &secSubType);
    // Forgets the remembered security tags (tests; an account switch changes the crypto tags).
    static void clearTagConfigCache();
};

// The geometry of a tag, shared by the live view and the factory. Sizes in points; `textSize`
// is the measured text (width, line height).
struct QXIconLayout {
    // Text width rounded up to a whole point plus the padding; at least minWidth; height.
    static QSizeF intrinsicSize(const QXIconConfig &config, qreal textWidth);

    struct TextPlacement {
        bool draw = true;      // false: no room for any text
        bool truncate = false; // the text is cut to the rectangle's width
        QRectF rect;           // top-left origin, in the tag's bounds
    };
    // Where the text goes in bounds of `size`: vertical position from the font's cap height and
    // ascent (worked out with the bottom-left origin the rule is written in); truncating modes
    // keep side margins of max(2, padding / 2).
    static TextPlacement textPlacement(const QXIconConfig &config, const QSizeF &size, const QSizeF &textSize,
                                       qreal capHeight, qreal ascent);
    // The bounds inset by half the border width, or none when no border is drawn.
    static std::optional<QRectF> borderRect(const QXIconConfig &config, const QRectF &bounds);
};
