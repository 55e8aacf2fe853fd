// The look rules of the stateful button, kept apart from the widget so they can be checked as
// tables: the twelve tracking categories (on/off/mixed × click/disable/hover/normal), the
// fallback chain every lookup walks, the built-in radio, check-box and title-colour tables,
// the confirm (positive) and cancel (negative) palettes, and the resolution of the whole look
// for a control state.
//
//     category raw value = 4 × group + control state     (group: on 0, off 1, mixed 2)
//     click → hover → normal;  disable → normal;  selected/mixed normal → unselectedNormal
//
// Every chain ends at unselectedNormal, so a value stored only there serves all categories.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <QFont>
#include <QMap>
#include <QString>

#include <optional>

// The momentary state of the pointer and the enabled flag.
enum class QXStatefulControlState : int { click = 0, disable = 1, hover = 2, normal = 3 };

// clang-format off
enum class QXStatefulTrackingCategory : int {
    selectedClick = 0,   selectedDisable = 1,   selectedHover = 2,   selectedNormal = 3,
    unselectedClick = 4, unselectedDisable = 5, unselectedHover = 6, unselectedNormal = 7,
    mixedClick = 8,      mixedDisable = 9,      mixedHover = 10,     mixedNormal = 11,
};
// clang-format on

// The built-in styles (the button's `systemState`).
enum class QXStatefulSystemState { radio, check, positive, negative };

// Button states stay integers: on 1, off 0, mixed −1.
inline constexpr int QXStatefulStateOn = 1;
inline constexpr int QXStatefulStateOff = 0;
inline constexpr int QXStatefulStateMixed = -1;

// The per-category values of one button.
struct QXStatefulCaches {
    QMap<QXStatefulTrackingCategory, APPImage> imagesCache;
    QMap<QXStatefulTrackingCategory, APPColor> colorsCache;
    QMap<QXStatefulTrackingCategory, APPColor> backgroundColorsCache;
    QMap<QXStatefulTrackingCategory, APPColor> borderColorsCache;
    QMap<QXStatefulTrackingCategory, QFont> stateFontCache;
    QMap<QXStatefulTrackingCategory, QString> toolTipsCache;
};

// What a refresh applies. For the positive and negative styles only the background and the
// title colour are set (`paletteStyle`); otherwise the image is replaced (a null image clears
// it), the border is set from `borderColor` (none: clear and width 0), and the background,
// font and tool tip are set only when found (none keeps the previous value).
struct QXStatefulLook {
    QXStatefulControlState controlState = QXStatefulControlState::normal; // after the enabled rule
    std::optional<QXStatefulTrackingCategory> category;                   // none for palette styles
    bool paletteStyle = false;
    APPImage image;
    std::optional<QColor> titleColor; // none: the title carries no colour of its own
    std::optional<APPColor> backgroundColor;
    std::optional<APPColor> borderColor;
    std::optional<QFont> font;
    std::optional<QString> toolTip;
};

class QXStatefulTracking {
public:
    // The category of a raw value 0…11; none outside.
    static std::optional<QXStatefulTrackingCategory> category(qint64 raw);
    // init(state:controlState:): state 1 → selected group, −1 → mixed, anything else → unselected.
    static QXStatefulTrackingCategory category(qint64 state, QXStatefulControlState controlState);
    // The category tried next when one has no value; none after unselectedNormal.
    static std::optional<QXStatefulTrackingCategory> fallback(QXStatefulTrackingCategory category);
    // The control state of a raw value 0…3; none outside.
    static std::optional<QXStatefulControlState> controlState(qint64 raw);
    static QXStatefulControlState controlStateOf(QXStatefulTrackingCategory category);

    // The accessor names of the built-in images ("radioButtonSelectedClickImage" …): radio has
    // categories 0–7, check all twelve.
    static const QMap<QXStatefulTrackingCategory, QString> &radioButtonImageAccessors();
    static const QMap<QXStatefulTrackingCategory, QString> &checkButtonImageAccessors();
    // The images of those accessors, made once on first use (main thread) and tagged with their
    // theme identifiers.
    static const QMap<QXStatefulTrackingCategory, APPImage> &radioButtonImages();
    static const QMap<QXStatefulTrackingCategory, APPImage> &checkButtonImages();
    // All twelve categories by control state: click C116, hover C032, normal C101, disable C119.
    static const QMap<QXStatefulTrackingCategory, APPColor> &defaultTitleColors();
    // defaultTitleColors alone, without the chain, resolved for the current theme.
    static std::optional<QColor> defaultTitleColor(QXStatefulTrackingCategory category);

    // The confirm and cancel palettes by control state (themed colours).
    static APPColor positiveBackgroundColor(QXStatefulControlState state); // C524 C522 C523 C521
    static APPColor negativeBackgroundColor(QXStatefulControlState state); // C528 C526 C527 C525
    static APPColor positiveTitleColor(QXStatefulControlState state);      // C106, disabled C117
    static APPColor negativeTitleColor(QXStatefulControlState state);      // C105, disabled C119

    // The value of a category in a map, walking the fallback chain; none at its end.
    template <class V>
    static std::optional<V> lookup(const QMap<QXStatefulTrackingCategory, V> &map,
                                   QXStatefulTrackingCategory category) {
        for (std::optional<QXStatefulTrackingCategory> c = category; c; c = fallback(*c)) {
            const auto it = map.constFind(*c);
            if (it != map.cend()) return *it;
        }
        return std::nullopt;
    }
};

// The lookups of one button (what subclasses compose their own looks from).
class QXStatefulButtonLook {
public:
    QXStatefulButtonLook(const QXStatefulCaches &caches, std::optional<QXStatefulSystemState> style)
        : m_caches(caches)
        , m_style(style) {}

    // The style's image table for radio and check, imagesCache otherwise; the found image is
    // resolved for the current theme and the chain goes on when that gives nothing.
    std::optional<APPImage> image(QXStatefulTrackingCategory category) const;
    // colorsCache when no style is set or it holds an entry, else defaultTitleColors; resolved.
    std::optional<QColor> color(QXStatefulTrackingCategory category) const;
    std::optional<APPColor> backgroundColor(QXStatefulTrackingCategory category) const;
    std::optional<APPColor> borderColor(QXStatefulTrackingCategory category) const;
    std::optional<QFont> font(QXStatefulTrackingCategory category) const;
    std::optional<QString> toolTip(QXStatefulTrackingCategory category) const;

    // The whole look for control state c of a button whose effective state (customizedState,
    // else its own) is `state`: a disabled button uses `disable` whatever c is.
    QXStatefulLook resolve(qint64 state, bool enabled, QXStatefulControlState c) const;

private:
    const QXStatefulCaches &m_caches;
    std::optional<QXStatefulSystemState> m_style;
};
