// The look of a new header view (QXNewHeaderView): its height, background (colour or image), the
// lines along its top and bottom edges, the lines between its columns, whether columns may be
// resized, and how far the default cell's title keeps from the column edges.
//
// A style is plain data. Colours may be palette colours (they carry their identifier), so a
// style can be built once and kept across theme switches: the header resolves them for the
// current theme before it draws.
//
//     QXNewHeaderStyle style = QXNewHeaderStyle::insetGrid();
//     style.showsTrailingSeparator = true;
//     header->setStyle(style);
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <optional>
#include <variant>

// How the lines between columns run.
namespace QXNewHeaderSeparator {
// Keeps `top` points from the header's upper edge and `bottom` from its lower edge.
struct Inset {
    double top = 0;
    double bottom = 0;
    friend bool operator==(const Inset &, const Inset &) = default;
};
// No separators.
struct None {
    friend bool operator==(const None &, const None &) = default;
};
// Over the whole height.
struct FullHeight {
    friend bool operator==(const FullHeight &, const FullHeight &) = default;
};
} // namespace QXNewHeaderSeparator

// Two styles are equal when they are the same case and, for an inset, both lengths are equal.
using QXNewHeaderSeparatorStyle =
    std::variant<QXNewHeaderSeparator::Inset, QXNewHeaderSeparator::None, QXNewHeaderSeparator::FullHeight>;

inline bool qx_isNoSeparator(const QXNewHeaderSeparatorStyle &style) {
    return std::holds_alternative<QXNewHeaderSeparator::None>(style);
}

struct QXNewHeaderStyle {
    double height = 30;
    APPColor backgroundColor = defaultBackgroundColor();
    // Drawn stretched over the header instead of the colour.
    std::optional<APPImage> backgroundImage;
    // A 1-point line along the upper / lower edge; none draws no line.
    std::optional<APPColor> topBorderColor;
    std::optional<APPColor> bottomBorderColor = defaultLineColor();
    APPColor separatorColor = defaultLineColor();
    QXNewHeaderSeparatorStyle separatorStyle = QXNewHeaderSeparator::FullHeight{};
    // A line just left of the first column.
    bool showsLeadingSeparator = false;
    // The line at the right edge of the last column.
    bool showsTrailingSeparator = false;
    // The header switches the table's column resizing off.
    bool disablesColumnResizing = false;
    // The default cell's title from the column's left and right edges.
    double cellLeadingPadding = 8;
    double cellTrailingPadding = 8;

    // C001 and C016 of the palette.
    static APPColor defaultBackgroundColor();
    static APPColor defaultLineColor();

    // The presets: every one starts from the default style, takes the background and height
    // given, has no background image and no leading or trailing separator.
    // Lines all round, full-height separators.
    static QXNewHeaderStyle grid(const APPColor &backgroundColor = defaultBackgroundColor(),
                                 const APPColor &lineColor = defaultLineColor(), double height = 30);
    // Lines along both edges, separators kept a quarter of the height from each edge.
    static QXNewHeaderStyle insetGrid(const APPColor &backgroundColor = defaultBackgroundColor(),
                                      const APPColor &lineColor = defaultLineColor(), double height = 30);
    // Lines along both edges, no separators.
    static QXNewHeaderStyle bordered(const APPColor &backgroundColor = defaultBackgroundColor(),
                                     const APPColor &borderColor = defaultLineColor(), double height = 30);
    // No lines, titles at the column edges, no resizing.
    static QXNewHeaderStyle plain(const APPColor &backgroundColor = defaultBackgroundColor(),
                                  double height = 30);
    // A bottom line only, titles at the column edges, no resizing.
    static QXNewHeaderStyle underlined(const APPColor &backgroundColor = defaultBackgroundColor(),
                                       const APPColor &bottomBorderColor = defaultLineColor(),
                                       double height = 30);

    // The style with every colour replaced by its colour in the current theme (plain colours);
    // the image and all other fields unchanged.
    QXNewHeaderStyle resolved() const;
};
