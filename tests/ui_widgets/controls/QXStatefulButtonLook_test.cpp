#include "ui/controls/QXStatefulButtonLook.h"

#include "ui/appearance/QXPalette.h"

#include <gtest/gtest.h>

namespace {

using SCat = QXStatefulTrackingCategory;
using SCS = QXStatefulControlState;
using SStyle = QXStatefulSystemState;

TEST(QXStatefulTracking, CategoryFromStateAndControlState) {
    struct Case {
        qint64 state;
        SCS control;
        SCat expected;
    };
    const Case cases[] = {
        {1, SCS::click, SCat::selectedClick},
        {1, SCS::normal, SCat::selectedNormal},
        {0, SCS::disable, SCat::unselectedDisable},
        {0, SCS::hover, SCat::unselectedHover},
        {-1, SCS::hover, SCat::mixedHover},
        {-1, SCS::normal, SCat::mixedNormal},
        // Any other state value counts as off.
        {2, SCS::normal, SCat::unselectedNormal},
        {-5, SCS::click, SCat::unselectedClick},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXStatefulTracking::category(c.state, c.control), c.expected) << c.state << int(c.control);
    EXPECT_EQ(QXStatefulTracking::category(qint64(0)), SCat::selectedClick);
    EXPECT_EQ(QXStatefulTracking::category(qint64(11)), SCat::mixedNormal);
    EXPECT_EQ(QXStatefulTracking::category(qint64(-1)), std::nullopt);
    EXPECT_EQ(QXStatefulTracking::category(qint64(12)), std::nullopt);
    EXPECT_EQ(QXStatefulTracking::controlState(4), std::nullopt);
}

TEST(QXStatefulTracking, FallbackChainEndsAtUnselectedNormal) {
    const std::pair<SCat, std::optional<SCat>> table[] = {
        {SCat::selectedClick, SCat::selectedHover},
        {SCat::selectedDisable, SCat::selectedNormal},
        {SCat::selectedHover, SCat::selectedNormal},
        {SCat::selectedNormal, SCat::unselectedNormal},
        {SCat::unselectedClick, SCat::unselectedHover},
        {SCat::unselectedDisable, SCat::unselectedNormal},
        {SCat::unselectedHover, SCat::unselectedNormal},
        {SCat::unselectedNormal, std::nullopt},
        {SCat::mixedClick, SCat::mixedHover},
        {SCat::mixedDisable, SCat::mixedNormal},
        {SCat::mixedHover, SCat::mixedNormal},
        {SCat::mixedNormal, SCat::unselectedNormal},
    };
    for (const auto &[category, next] : table)
        EXPECT_EQ(QXStatefulTracking::fallback(category), next) << int(category);

    // A value stored only for unselectedNormal serves all twelve; a nearer one wins.
    QMap<SCat, QString> map{{SCat::unselectedNormal, QStringLiteral("base")}};
    for (int raw = 0; raw < 12; ++raw)
        EXPECT_EQ(QXStatefulTracking::lookup(map, SCat(raw)), QStringLiteral("base"));
    map.insert(SCat::selectedHover, QStringLiteral("hover"));
    EXPECT_EQ(QXStatefulTracking::lookup(map, SCat::selectedClick), QStringLiteral("hover"));
    EXPECT_EQ(QXStatefulTracking::lookup(map, SCat::mixedClick), QStringLiteral("base"));
    EXPECT_EQ(QXStatefulTracking::lookup(QMap<SCat, QString>{{SCat::selectedNormal, QStringLiteral("x")}},
                                         SCat::unselectedHover),
              std::nullopt);
}

TEST(QXStatefulTracking, BuiltInTables) {
    const auto &radio = QXStatefulTracking::radioButtonImageAccessors();
    const auto &check = QXStatefulTracking::checkButtonImageAccessors();
    EXPECT_EQ(radio.size(), 8);
    EXPECT_FALSE(radio.contains(SCat::mixedNormal));
    EXPECT_EQ(radio.value(SCat::selectedClick), QStringLiteral("radioButtonSelectedClickImage"));
    EXPECT_EQ(radio.value(SCat::unselectedNormal), QStringLiteral("radioButtonUnselectedNormalImage"));
    EXPECT_EQ(check.size(), 12);
    EXPECT_EQ(check.value(SCat::mixedDisable), QStringLiteral("checkButtonMixedDisableImage"));
    // The images carry their theme identifiers.
    EXPECT_EQ(QXStatefulTracking::checkButtonImages().value(SCat::unselectedHover).appearanceIdentifier,
              QStringLiteral("images/baseWidgets/checkButton/unselected_hover"));
    EXPECT_FALSE(QXStatefulTracking::radioButtonImages().value(SCat::selectedNormal).isNull());

    const auto &titles = QXStatefulTracking::defaultTitleColors();
    EXPECT_EQ(titles.size(), 12);
    EXPECT_EQ(titles.value(SCat::mixedClick).appearanceIdentifier, QStringLiteral("colors/C1/C116"));
    EXPECT_EQ(titles.value(SCat::selectedHover).appearanceIdentifier, QStringLiteral("colors/C0/C032"));
    EXPECT_EQ(titles.value(SCat::unselectedNormal).appearanceIdentifier, QStringLiteral("colors/C1/C101"));
    EXPECT_EQ(titles.value(SCat::selectedDisable).appearanceIdentifier, QStringLiteral("colors/C1/C119"));
}

// One row of the look table: the style, the effective state, the enabled flag and the control
// state asked for, against the image identifier, title colour code, background code and border.
struct StatefulLookCase {
    const char *name;
    std::optional<SStyle> style;
    qint64 state;
    bool enabled;
    SCS control;
    QString image;      // identifier; empty: no image
    QString title;      // palette code; empty: no colour
    QString background; // palette code; empty: none found
    bool border;
};

// The current theme's colour of a palette code; none for an empty code.
std::optional<QColor> statefulLookColor(const QString &code) {
    if (code.isEmpty()) return std::nullopt;
    return QXPalette::color(code).color;
}

TEST(QXStatefulButtonLook, LooksPerStyleStateAndControlState) {
    // What the radio and check-box initialisers store.
    QXStatefulCaches radioCaches;
    for (SCat c : {SCat::unselectedDisable, SCat::selectedDisable, SCat::mixedDisable})
        radioCaches.colorsCache.insert(c, QXPalette::C119());
    radioCaches.colorsCache.insert(SCat::unselectedNormal, QXPalette::C101());
    // A text button: one title colour, a hover background and a border on the selected looks.
    QXStatefulCaches text;
    text.colorsCache.insert(SCat::unselectedNormal, QXPalette::C103());
    text.backgroundColorsCache.insert(SCat::unselectedHover, QXPalette::C039());
    text.borderColorsCache.insert(SCat::selectedNormal, QXPalette::C525());
    const QXStatefulCaches empty;

    const QString radio = QStringLiteral("images/baseWidgets/radioButton/");
    const QString check = QStringLiteral("images/baseWidgets/checkButton/");
    struct StatefulLookRow {
        StatefulLookCase c;
        const QXStatefulCaches *caches;
    };
    const StatefulLookRow rows[] = {
        {{"radio on hover", SStyle::radio, 1, true, SCS::hover, radio + "selected_hover", "C101", "", false},
         &radioCaches},
        {{"radio on disabled", SStyle::radio, 1, false, SCS::hover, radio + "selected_disable", "C119", "",
          false},
         &radioCaches},
        {{"radio mixed", SStyle::radio, -1, true, SCS::normal, radio + "unselected_normal", "C101", "",
          false},
         &radioCaches},
        {{"radio mixed hover", SStyle::radio, -1, true, SCS::hover, radio + "unselected_normal", "C101", "",
          false},
         &radioCaches},
        {{"check mixed", SStyle::check, -1, true, SCS::normal, check + "mixed_normal", "C101", "", false},
         &radioCaches},
        {{"check off click", SStyle::check, 0, true, SCS::click, check + "unselected_click", "C101", "",
          false},
         &radioCaches},
        // A style without stored colours takes the default title colours.
        {{"check defaults", SStyle::check, 0, true, SCS::click, check + "unselected_click", "C116", "",
          false},
         &empty},
        {{"plain, nothing stored", std::nullopt, 0, true, SCS::hover, "", "", "", false}, &empty},
        {{"text off normal", std::nullopt, 0, true, SCS::normal, "", "C103", "", false}, &text},
        {{"text off hover", std::nullopt, 0, true, SCS::hover, "", "C103", "C039", false}, &text},
        {{"text on click", std::nullopt, 1, true, SCS::click, "", "C103", "", true}, &text},
        {{"text mixed", std::nullopt, -1, true, SCS::normal, "", "C103", "", false}, &text},
        {{"positive normal", SStyle::positive, 0, true, SCS::normal, "", "C106", "C521", false}, &text},
        {{"positive hover", SStyle::positive, 1, true, SCS::hover, "", "C106", "C523", false}, &text},
        {{"positive click", SStyle::positive, 0, true, SCS::click, "", "C106", "C524", false}, &text},
        {{"positive disabled", SStyle::positive, 0, false, SCS::hover, "", "C117", "C522", false}, &text},
        {{"negative normal", SStyle::negative, 0, true, SCS::normal, "", "C105", "C525", false}, &empty},
        {{"negative hover", SStyle::negative, 0, true, SCS::hover, "", "C105", "C527", false}, &empty},
        {{"negative click", SStyle::negative, 0, true, SCS::click, "", "C105", "C528", false}, &empty},
        {{"negative disabled", SStyle::negative, 0, false, SCS::normal, "", "C119", "C526", false}, &empty},
    };
    for (const StatefulLookRow &row : rows) {
        const StatefulLookCase &c = row.c;
        const QXStatefulLook look =
            QXStatefulButtonLook(*row.caches, c.style).resolve(c.state, c.enabled, c.control);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(look.controlState, c.enabled ? c.control : SCS::disable);
        EXPECT_EQ(look.image.appearanceIdentifier, c.image);
        EXPECT_EQ(look.image.isNull(), c.image.isEmpty());
        EXPECT_EQ(look.titleColor, statefulLookColor(c.title));
        EXPECT_EQ(look.backgroundColor ? std::optional<QColor>(look.backgroundColor->color) : std::nullopt,
                  statefulLookColor(c.background));
        EXPECT_EQ(look.borderColor.has_value(), c.border);
        const bool palette = c.style == SStyle::positive || c.style == SStyle::negative;
        EXPECT_EQ(look.paletteStyle, palette);
        EXPECT_EQ(look.category.has_value(), !palette);
    }
}

TEST(QXStatefulButtonLook, RemovedValueLetsTheChainContinueAndFontsAndTipsFollowIt) {
    QXStatefulCaches caches;
    caches.colorsCache.insert(SCat::selectedHover, QColor(Qt::red));
    caches.colorsCache.insert(SCat::unselectedNormal, QColor(Qt::blue));
    QFont bold;
    bold.setBold(true);
    caches.stateFontCache.insert(SCat::selectedNormal, bold);
    caches.toolTipsCache.insert(SCat::unselectedNormal, QStringLiteral("tip"));
    const QXStatefulButtonLook look(caches, std::nullopt);
    EXPECT_EQ(look.color(SCat::selectedClick), QColor(Qt::red));
    caches.colorsCache.remove(SCat::selectedHover);
    EXPECT_EQ(look.color(SCat::selectedClick), QColor(Qt::blue));
    EXPECT_EQ(look.font(SCat::selectedHover), bold);
    EXPECT_EQ(look.font(SCat::unselectedHover), std::nullopt);
    EXPECT_EQ(look.toolTip(SCat::mixedDisable), QStringLiteral("tip"));
}

} // namespace
