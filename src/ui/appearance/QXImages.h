// Safe image loading and the themed image accessors.
//
// Every icon comes from here. An image is a QImage at device pixel ratio 2 drawn from our SVG
// glyphs (QXImagesManifest) and tinted for its state. A themed accessor carries its appearance
// identifier ("images/general/close_n") in the image's text "appearanceIdentifier", so a themed
// setter that receives it can record it and ask again after a theme switch:
//
//     QImage icon = QXImages::closeNormalImage();
//     QXImages::appearanceIdentifier(icon);          // "images/general/close_n"
//     QXImages::imageForIdentifier(u"images/general/close_n"_s) // the same, by identifier
//
// Nothing is cached: every call looks the theme up again. Main thread, like the theme engine.
#pragma once

#include "ui/appearance/QXImagesTable.h"

#include "ui/appearance/APPAppearanceManager.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QXImages {
public:
    // The asset as drawn from the manifest; a null image when the manifest lacks the name or its
    // glyph cannot be drawn. Logs nothing.
    static QImage imageNamed(const QString &name);
    // Never null unless even the caution glyph is gone: a missing asset or one of zero or negative
    // size logs its error line and gives cautionImage().
    static QImage safeImageNamed(const QString &name);
    // Our caution glyph (":/icons/caution.svg"); an empty image when it cannot be drawn.
    static QImage cautionImage();
    // True when `image` is the caution image (its text "caution" is set).
    static bool isCautionImage(const QImage &image);

    // The appearance identifier an image carries; empty for unthemed images.
    static QString appearanceIdentifier(const QImage &image);
    static QImage withAppearanceIdentifier(QImage image, const QString &identifier);

    // A themed accessor's work: the default asset through safeImageNamed, then the current theme's
    // image for the identifier when the theme names one, tagged with the identifier.
    static QImage themedImage(const QString &asset, const QString &identifier);
    // The table row of an accessor name, resolved as that accessor does; null for an unknown name.
    static QImage imageForAccessor(QStringView accessor);
    // The same by appearance identifier (a themed setter replaying a recorded image).
    static QImage imageForIdentifier(const QString &identifier);
    // The image of an inline reference (QXImageRef::identifier, QXTextAttachment::imageIdentifier):
    // an "images/…" identifier as above, anything else an asset name through safeImageNamed.
    static QImage imageForReference(const QString &reference);

    // ---- the theme -------------------------------------------------------------------------
    // The value a themed setter takes (setApp_image and the like): the image as an icon, tagged
    // with its identifier, so the engine swaps in the other theme's image after every switch.
    //     setApp_image(button, QXImages::appImage(QXImages::closeNormalImage()));
    static APPImage appImage(const QImage &image);
    // Makes the engine draw named theme images ("images/general/close_n": "light_general_close_n")
    // from our manifest. Done for the shared engine on the first use of QXImages.
    static void installInto(APPAppearanceManager &engine);
    // Gives the asset name the current theme maps an image identifier to, or empty when the theme
    // has none. Unset: the shared engine's theme (a text, or a dictionary's "name").
    using ThemeLookup = std::function<QString(const QString &identifier)>;
    static void setThemeLookup(ThemeLookup lookup);
    // The tint of a state ("normal", "hover", …) for a tone ("dark" or "light"): the palette colour
    // of the state (normal C103, hover/click/menu C101, highlighted/selected C102, disabled C107,
    // warning C129, up C136, down C133) in that tone's shipped theme file. A lookup may replace it
    // (an invalid colour from it means "ours").
    using TintLookup = std::function<QColor(const QString &tone, const QString &state)>;
    static void setTintLookup(TintLookup lookup);
    static QColor tintColor(const QString &tone, const QString &state);

    // ---- loading animation and unthemed images -------------------------------------------
    // The 25 frames "dark_loading_quarn_0" … "_24", themed by "images/animation/loading_quarn_N".
    static QList<QImage> quarnLoadingImages();
    static QImage closeMiniNormalImage();
    static QImage orderTipsWarningImage();
    static QImage indexManagerColorSelectImage();
    static QImage chartAnalysisExpiryLine();
    static QImage addLinkImage();
    // These three give a null image when their asset is missing, and log nothing.
    static QImage greenCandleIcon();
    static QImage redCandleIcon();
    static QImage pnlLineIcon();

    // ---- the themed accessors of QXImagesTable.h, one per row ------------------------------
    // textEditNormalImage alone loads its default with imageNamed and is null when it is missing.
#define QX_IMAGES_DECLARE_RULE(accessor, rule, folder) static QImage accessor();
#define QX_IMAGES_DECLARE_ROW(accessor, asset, identifier) static QImage accessor();
    QX_IMAGES_TABLE(QX_IMAGES_DECLARE_RULE, QX_IMAGES_DECLARE_ROW)
#undef QX_IMAGES_DECLARE_RULE
#undef QX_IMAGES_DECLARE_ROW
};
