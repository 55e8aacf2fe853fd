// The coded colour palette: every colour of the views, "C" and three digits, bound to the
// theme identifier "colors/<first two characters>/<code>" ("C001" → "colors/C0/C001"). Each
// accessor gives the current theme's colour of its identifier, or its built-in default (the
// dark theme's), tagged with the identifier so that a themed setter re-colours on a switch.
//
// The defaults are one table (QX_PALETTE_TABLE: code, 24-bit RGB, alpha); the named accessors
// QXPalette::C001() … are generated from it.
//
// The market-direction colours follow the user's up/down convention (the preference
// quoteColor: 1 = rises red), read at every call.
#pragma once

#include "core/utilities/QXAttributedText.h"
#include "ui/appearance/APPAppearanceManager.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

#include <functional>
#include <span>

// X(code, rgb, alpha)
// clang-format off
#define QX_PALETTE_TABLE(X) \
    X(C001, 0x0F1217, 1) \
    X(C002, 0xFFE100, 1) \
    X(C003, 0x232C37, 1) \
    X(C004, 0x151B24, 1) \
    X(C005, 0x232C37, 1) \
    X(C006, 0xFF6825, 0.2) \
    X(C007, 0x218DF2, 0.2) \
    X(C008, 0xFF6825, 0.05) \
    X(C009, 0x218DF2, 0.05) \
    X(C010, 0x2A3242, 1) \
    X(C011, 0x0AB4FA, 0.1) \
    X(C012, 0x0AB4FA, 0) \
    X(C013, 0x303B49, 1) \
    X(C014, 0x303B49, 0.8) \
    X(C015, 0x000000, 1) \
    X(C016, 0x303B4B, 0.4) \
    X(C017, 0x495364, 1) \
    X(C018, 0x232C37, 0.9) \
    X(C019, 0x0AB4FA, 0.1) \
    X(C020, 0xF3F5F8, 1) \
    X(C021, 0x202934, 1) \
    X(C022, 0x1D252E, 1) \
    X(C023, 0x14191F, 1) \
    X(C024, 0x1D252E, 1) \
    X(C025, 0x19212A, 1) \
    X(C026, 0x575F69, 1) \
    X(C027, 0xB6B6B6, 1) \
    X(C028, 0x303B49, 0.5) \
    X(C029, 0x838D9E, 1) \
    X(C030, 0x404D60, 1) \
    X(C031, 0x2A3242, 1) \
    X(C032, 0xFFE100, 1) \
    X(C033, 0x293444, 1) \
    X(C034, 0x374457, 1) \
    X(C035, 0x232C37, 1) \
    X(C036, 0x232C37, 1) \
    X(C037, 0x415066, 1) \
    X(C038, 0xEEEFF2, 1) \
    X(C039, 0x374557, 1) \
    X(C040, 0xA4AAC7, 0.08) \
    X(C041, 0xA4AAC7, 0.16) \
    X(C042, 0x3F4857, 1) \
    X(C043, 0x19212A, 1) \
    X(C044, 0x000E1A, 1) \
    X(C045, 0x36414F, 1) \
    X(C046, 0x36414F, 1) \
    X(C047, 0x303B4B, 1) \
    X(C048, 0x404D60, 1) \
    X(C049, 0x0F1217, 1) \
    X(C050, 0x232C37, 1) \
    X(C051, 0x303B49, 1) \
    X(C052, 0x303B49, 0.5) \
    X(C053, 0x303B4B, 1) \
    X(C054, 0x2A3643, 1) \
    X(C055, 0x1C2029, 1) \
    X(C056, 0x303B4B, 1) \
    X(C057, 0x000000, 1) \
    X(C058, 0xFF7767, 1) \
    X(C059, 0x218DF2, 1) \
    X(C060, 0xFF9800, 1) \
    X(C061, 0x33CBAF, 1) \
    X(C062, 0x674EA7, 1) \
    X(C063, 0xB26BF7, 1) \
    X(C064, 0x3B78D8, 1) \
    X(C065, 0x262C38, 1) \
    X(C066, 0x62657A, 1) \
    X(C101, 0xEEEEEE, 1) \
    X(C102, 0xFFE100, 1) \
    X(C103, 0xA4AAC7, 1) \
    X(C104, 0x218DF2, 1) \
    X(C105, 0xFFFFFF, 1) \
    X(C106, 0x232C37, 1) \
    X(C107, 0x60666E, 1) \
    X(C108, 0xFFFFFF, 1) \
    X(C109, 0xC8D2DC, 1) \
    X(C110, 0xFFE100, 1) \
    X(C111, 0x333333, 1) \
    X(C112, 0xC8D2DC, 1) \
    X(C113, 0xEEEEEE, 1) \
    X(C114, 0x815C66, 1) \
    X(C115, 0x5B786F, 1) \
    X(C116, 0xC6AC00, 1) \
    X(C117, 0x232C37, 1) \
    X(C118, 0xFFFFFF, 1) \
    X(C119, 0x838D9E, 1) \
    X(C120, 0x7E829C, 1) \
    X(C121, 0xA4AAC7, 0.5) \
    X(C122, 0xFFE100, 1) \
    X(C123, 0x00B5FF, 1) \
    X(C124, 0x3A9CFF, 1) \
    X(C125, 0x447EFF, 1) \
    X(C126, 0x909DDB, 1) \
    X(C127, 0xB366FF, 1) \
    X(C128, 0x8D7AF0, 1) \
    X(C129, 0xFFA84B, 1) \
    X(C130, 0xFF783E, 1) \
    X(C131, 0xFD5097, 1) \
    X(C132, 0xFF614F, 1) \
    X(C133, 0xF25855, 1) \
    X(C134, 0x30BFA7, 1) \
    X(C135, 0x37C4CC, 1) \
    X(C136, 0x27C77E, 1) \
    X(C137, 0xF25855, 1) \
    X(C138, 0xF25855, 0.8) \
    X(C139, 0xF25855, 0.5) \
    X(C140, 0x27C77E, 1) \
    X(C141, 0x27C77E, 0.8) \
    X(C142, 0x27C77E, 0.5) \
    X(C201, 0xF25855, 0.8) \
    X(C202, 0x27C77E, 0.8) \
    X(C203, 0xF25855, 1) \
    X(C204, 0x27C77E, 1) \
    X(C205, 0xEE0207, 1) \
    X(C206, 0xFF393D, 1) \
    X(C207, 0xFD6461, 1) \
    X(C208, 0x278464, 1) \
    X(C209, 0x01AE5D, 1) \
    X(C210, 0x06CC84, 1) \
    X(C211, 0xF25855, 0.2) \
    X(C212, 0x27C77E, 0.2) \
    X(C213, 0xF06D6B, 1) \
    X(C214, 0x4BC78F, 1) \
    X(C215, 0x838D9E, 1) \
    X(C216, 0x959DAC, 1) \
    X(C217, 0x78E6FA, 1) \
    X(C218, 0xF25855, 0.5) \
    X(C219, 0x27C77E, 0.5) \
    X(C220, 0xF25855, 0.8) \
    X(C221, 0x27C77E, 0.8) \
    X(C222, 0xF25855, 0.1) \
    X(C223, 0x27C77E, 0.1) \
    X(C224, 0xF25855, 0.05) \
    X(C225, 0x27C77E, 0.05) \
    X(C301, 0x447EFF, 1) \
    X(C302, 0xFF6825, 1) \
    X(C303, 0xFD4E50, 1) \
    X(C304, 0xFFA84B, 1) \
    X(C305, 0x846CFF, 1) \
    X(C306, 0xC8D2DC, 1) \
    X(C307, 0xA6ADBC, 1) \
    X(C308, 0x09D9D8, 1) \
    X(C309, 0xC8D2DC, 1) \
    X(C310, 0x06B6FF, 1) \
    X(C311, 0xFD5097, 1) \
    X(C312, 0xB620E0, 1) \
    X(C313, 0x19DEBD, 1) \
    X(C314, 0x19DEBD, 1) \
    X(C315, 0x919EDB, 1) \
    X(C316, 0x31C7D2, 1) \
    X(C317, 0x37C4CC, 1) \
    X(C318, 0x447EFF, 1) \
    X(C319, 0xFF783E, 1) \
    X(C320, 0x27C77E, 1) \
    X(C321, 0x3CB9FF, 1) \
    X(C322, 0xA6ADBD, 1) \
    X(C323, 0x3A9CEF, 1) \
    X(C401, 0x218DF2, 1) \
    X(C402, 0x0AB4FA, 0.8) \
    X(C403, 0x0AB4FA, 0.2) \
    X(C404, 0xFF9529, 1) \
    X(C405, 0xFF4A4A, 0.15) \
    X(C406, 0x838D9E, 0.15) \
    X(C407, 0x3CC864, 0.15) \
    X(C408, 0xEB6422, 1) \
    X(C409, 0xFF4A4A, 0.2) \
    X(C410, 0x3CC864, 0.2) \
    X(C411, 0xDDDDDD, 1) \
    X(C412, 0xFFFFFF, 0.15) \
    X(C413, 0xFFFFFF, 0) \
    X(C414, 0xDDDDDD, 1) \
    X(C415, 0xDDDDDD, 1) \
    X(C501, 0xDDDDDD, 1) \
    X(C502, 0xA6A9B6, 1) \
    X(C503, 0xFFE100, 1) \
    X(C504, 0xA0AAAF, 1) \
    X(C505, 0xF7CB01, 1) \
    X(C506, 0xA0AAAF, 1) \
    X(C507, 0xFF6825, 1) \
    X(C508, 0x218DF2, 1) \
    X(C509, 0xF8D535, 1) \
    X(C510, 0x8F989D, 1) \
    X(C511, 0xA52E40, 1) \
    X(C512, 0x2C8A5E, 1) \
    X(C513, 0xFFFFFF, 1) \
    X(C514, 0x949EA2, 1) \
    X(C515, 0x495364, 1) \
    X(C516, 0xFFFFFF, 1) \
    X(C517, 0x6F7786, 1) \
    X(C518, 0x495364, 1) \
    X(C519, 0x572634, 1) \
    X(C520, 0x254C40, 1) \
    X(C521, 0xFFE100, 1) \
    X(C522, 0x8A7514, 1) \
    X(C523, 0xFFE736, 1) \
    X(C524, 0xC2AB00, 1) \
    X(C525, 0xA0AAAF, 1) \
    X(C526, 0x495364, 1) \
    X(C527, 0xB3BBBF, 1) \
    X(C528, 0x8F989D, 1) \
    X(C529, 0x293340, 1) \
    X(C601, 0xBF4045, 1) \
    X(C602, 0x882D3A, 1) \
    X(C603, 0x6A2B32, 1) \
    X(C604, 0x3A3F50, 1) \
    X(C605, 0x21603A, 1) \
    X(C606, 0x20863E, 1) \
    X(C607, 0x2E9E4F, 1) \
    X(C701, 0x838D9E, 1) \
    X(C702, 0xFFA659, 1) \
    X(C703, 0xFF97C1, 1) \
    X(C704, 0xFFE25B, 1) \
    X(C705, 0xA2E0FF, 1) \
    X(C706, 0xDDDDDD, 1) \
    X(C707, 0xACDA93, 1) \
    X(C801, 0xA4AAC7, 1) \
    X(C802, 0xFFE100, 1) \
    X(C805, 0xEEEEEE, 1) \
    X(C901, 0x00B5FF, 1) \
    X(C902, 0x3A9CFF, 1) \
    X(C903, 0x447EFF, 1) \
    X(C904, 0x909DDB, 1) \
    X(C905, 0xB366FF, 1) \
    X(C906, 0x8D7AF0, 1) \
    X(C907, 0xFFA84B, 1) \
    X(C908, 0xFF783E, 1) \
    X(C909, 0xFD5097, 1) \
    X(C910, 0xFF614F, 1) \
    X(C911, 0xF25855, 1) \
    X(C912, 0x30BFA7, 1) \
    X(C913, 0x37C4CC, 1) \
    X(C914, 0x27C77E, 1)
// clang-format on

struct QXPaletteEntry {
    const char *code;
    quint32 rgb;
    double alpha;
};

class QXPalette {
public:
    // The defaults, in code order within each group.
    static std::span<const QXPaletteEntry> table();
    // "colors/C0/C001" for "C001"; empty for a text that is not "C" and three digits.
    static QString identifierForCode(const QString &code);
    // The colour of a code of the table; a plain invalid colour for an unknown code.
    static APPColor color(const QString &code);
    // A colour of a formatted text: a code ("C101") or a full identifier, themed; a fixed ARGB
    // value plain (its alpha byte literal).
    static APPColor colorForReference(const QXColorRef &reference);
    // The default of a code (not themed), when the code is in the table.
    static std::optional<QColor> defaultColor(const QString &code);

    // The builders: a default colour (opaque 24-bit, or with an alpha unless it is 1) tagged
    // with the identifier.
    static APPColor hex(quint32 rgb, const QString &identifier);
    static APPColor hex(quint32 rgb, double alpha, const QString &identifier);

#define QX_PALETTE_DECLARE(code, rgb, alpha) static APPColor code();
    QX_PALETTE_TABLE(QX_PALETTE_DECLARE)
#undef QX_PALETTE_DECLARE

    // ---- the up/down convention ----------------------------------------------------------
    // What quoteColor reads (default: the preferences); tests install their own.
    static void setQuoteColorProvider(std::function<qint64()> provider);
    static bool redRises();

    static APPColor riseColor();
    static APPColor fallColor();
    static APPColor riseBlockColor();
    static APPColor fallBlockColor();
    static APPColor riseFocusColor();
    static APPColor fallFocusColor();
    static APPColor riseDisableColor();
    static APPColor fallDisableColor();
    static APPColor riseTextDisableColor();
    static APPColor fallTextDisableColor();
    static APPColor chainAskColor();
    static APPColor chainBidColor();
    static APPColor chainAskHoverColor();
    static APPColor chainBidHoverColor();
    static APPColor portfolioBidColumnColor();
    static APPColor portfolioAskColumnColor();
    static APPColor portfolioBuyRowColor();
    static APPColor portfolioSellRowColor();
    static APPColor portfolioBuyRowSelectionColor();
    static APPColor portfolioSellRowSelectionColor();
    // Plain (not themed).
    static QColor riseHoverColor();
    static QColor fallHoverColor();
    static QColor multipleAskColor();
    static QColor multipleBidColor();
    static QColor askColor();
    static QColor bidColor();

    // ---- fixed colours (plain) -------------------------------------------------------------
    static QColor normalFontColor();
    static QColor textFieldPlaceHolderColor();
    static QColor loginRegisterBgColor();
    static QColor alertModalBgColor();
    static APPColor watchlistPinnedRow();

    // "#rrggbb", each channel × 255 truncated; the alpha (0…1) goes to `alpha` when given.
    static QString toRGBHexStringValueWithAlpha(const QColor &color, double *alpha);
    static QString toRGBHexStringValue(const QColor &color);

    // ---- sign colours ---------------------------------------------------------------------
    // A number (NaN counts as 0) or a legal price text: above 0 rise, below 0 fall, else C101.
    // None (an invalid or null QVariant) and anything else give C101.
    static APPColor colorWithNumber(const QVariant &value);
    // The same with the block colours and C701 at 0; none gives a transparent colour.
    static APPColor blockColorWithNumber(const QVariant &value);
    // The value truncated toward zero to `precision` decimals first; a negative precision is
    // colorWithNumber.
    static APPColor colorWithNumber(const QVariant &value, int precision);

    // ---- monospaced fonts ------------------------------------------------------------------
    // The monospaced font at a pixel size (0 → 12) and weight (0 → medium).
    static QFont monospacedWithSize(double size, int weight);
    static QFont monospaced();
};
