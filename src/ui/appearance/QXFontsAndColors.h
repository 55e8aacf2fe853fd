// Fonts and colours of every view.
//
// The digit fonts: DejaVu Sans (whose digits are of equal width by default, so columns of
// prices line up), with Noto Sans CJK behind it for Chinese. Sizes are logical pixels
// (setPixelSize): a size of 12 is the "12 point" of the layouts.
//
// Colour numbers are 0xAARRGGBB where an alpha byte of 0 means opaque (a plain 0xRRGGBB is
// opaque). Colour texts are "0x", "0X" or "#" and six (RRGGBB) or eight (AARRGGBB, alpha
// taken literally) hex digits.
#pragma once

#include "core/utilities/QXAttributedText.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// The families of the terminal's texts, in fallback order.
QStringList QXDigitFontFamilies();
QFont QXDigitFont(double size);
QFont QXBoldDigitFont(double size);
QFont QXDigitFontWithWeight(double size, QFont::Weight weight);
// Regular on a high-density screen (device pixel ratio ≥ 2), light otherwise (also without a screen).
QFont QXAdaptiveDigitFont(double size);
QFont QXAdaptiveDigitFontForRatio(double size, double devicePixelRatio);
// The font a text description names (an empty family: the digit font).
QFont QXFontFromDescriptor(const QXFontDescriptor &descriptor);

// Channels 0…255, alpha 0…1 (out-of-range values are clamped).
QColor QXColorRGBA(double red, double green, double blue, double alpha);
QColor QXColorRGB(double red, double green, double blue);
QColor QXColorHex(quint64 hex);

struct QXColorUtil {
    // The colour of a colour number: the low 32 bits, alpha byte 0 = opaque.
    static QColor colorWithHex(quint64 hex);
    // The same; an alpha other than exactly 1 replaces the colour's.
    static QColor colorWithHexAlpha(quint64 hex, double alpha);
    // The first run of 6–8 hex digits after "0x"/"0X"/"#" anywhere, or at the start; none
    // without one. Seven or eight digits carry the alpha byte literally.
    static std::optional<QColor> colorWithHexString(const QString &text);
    // "0xrrggbb" when opaque, else "0xaarrggbb" (each channel × 255, truncated).
    static QString hexStringValue(const QColor &color);
    static QColor random();
};

struct QXColorText {
    // "#AARRGGBB" → "#RRGGBB", "0xAARRGGBB" → "0xRRGGBB"; other texts (and texts shorter than
    // seven characters) unchanged.
    static QString colorStringWithOutAlpha(const QString &text);
    // The alpha byte of "#AARRGGBB" / "0xAARRGGBB" (lower-case "0x" only); 255 otherwise.
    static int colorAlpha(const QString &text);
    // Puts the alpha byte of an opacity in per cent before the last six characters; a text
    // that already has one, or is shorter than six characters, comes back unchanged.
    static QString colorStringAppendAlpha(const QString &text, double percent);
};
