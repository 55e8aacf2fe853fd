// The themed column header cell: what one header section shows and how. The header view
// (QXCustomTableHeaderView) paints each section from its column's cell.
//
// The title is drawn in the cell's text colour (C103 unless the owner set another), with the
// cell's alignment, elision and font, inside the text rectangle: the section inset by the
// paddings and centred vertically (see textRect). An optional header image follows the title,
// shifted by imageOffset ((0, 0) means (-2, 0)). The background is C005 with fillColorC005,
// else C001. tintColor and isSelected are kept for the owner; the cell never draws with them.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QXTableHeaderCell {
public:
    QXTableHeaderCell();

    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    Qt::TextElideMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(Qt::TextElideMode mode) { m_lineBreakMode = mode; }
    const std::optional<QFont> &font() const { return m_font; }
    void setFont(std::optional<QFont> font) { m_font = std::move(font); }

    bool fillColorC005() const { return m_fillColorC005; }
    void setFillColorC005(bool fill) { m_fillColorC005 = fill; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }
    double leftPadding() const { return m_leftPadding; }
    void setLeftPadding(double padding) { m_leftPadding = padding; }
    double rightPadding() const { return m_rightPadding; }
    void setRightPadding(double padding) { m_rightPadding = padding; }
    // A fixed vertical offset of the text (0 included); none computes it from the font.
    const std::optional<double> &topPadding() const { return m_topPadding; }
    void setTopPadding(std::optional<double> padding) { m_topPadding = padding; }
    const std::optional<APPColor> &tintColor() const { return m_tintColor; }
    void setTintColor(std::optional<APPColor> color) { m_tintColor = std::move(color); }
    const APPImage &headerImage() const { return m_headerImage; }
    void setHeaderImage(const APPImage &image) { m_headerImage = image; }
    QPointF imageOffset() const { return m_imageOffset; }
    void setImageOffset(QPointF offset) { m_imageOffset = offset; }

    // The colour the title is drawn in: the one set, else C103.
    APPColor textColor() const;
    const std::optional<APPColor> &cachedTextColor() const { return m_cachedTextColor; }
    // None clears the colour (the title falls back to C103). A colour equal to the platform's
    // own header or control text colour is not taken over.
    void setTextColor(const std::optional<APPColor> &color);
    // The platform's header and control text colours (the application palette's button and
    // window text).
    static bool isPlatformTextColor(const QColor &color);

    // The drawing offset of the header image: (0, 0) means (-2, 0).
    QPointF effectiveImageOffset() const;
    // The background: C005 or C001.
    APPColor backgroundColor() const;

    // The text rectangle in a section rectangle (x, y, w, h): the offset is topPadding when
    // set, else floor(h / 2 - (ascender + descender)) + 2, truncated to a whole number, with
    // the descender negative (below the baseline); then x + leftPadding, y + offset,
    // w - leftPadding - rightPadding, h - 2 × offset.
    QRectF textRect(const QRectF &frame, double ascender, double descender) const;
    // The same with the metrics of the cell's font (the application font without one).
    QRectF adjustedFrameToVerticallyCenterText(const QRectF &frame) const;

private:
    QString m_title;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    Qt::TextElideMode m_lineBreakMode = Qt::ElideRight;
    std::optional<QFont> m_font;
    bool m_fillColorC005 = false;
    bool m_isSelected = false;
    double m_leftPadding = 5;
    double m_rightPadding = 0;
    std::optional<double> m_topPadding;
    std::optional<APPColor> m_tintColor;
    APPImage m_headerImage;
    std::optional<APPColor> m_cachedTextColor;
    QPointF m_imageOffset;
};

// The arithmetic of the header's own painting (QXCustomTableHeaderView), in the header's
// top-down coordinates.
namespace QXTableHeaderGeometry {
// The edge frame is stroked 6 wide on the bounds, so 3 fall inside along every edge.
inline constexpr double frameStrokeWidth = 6;
// The bottom divider: the last point row.
QRectF bottomDividerRect(double width, double height);
// One divider per section rectangle given (the visible sections, left to right): its left edge
// at right - 0.5, for the last section at right + 0.5 (left out with hideLastColumnDivider);
// each (left, y - 2, 1, h + 2).
QList<QRectF> columnDividerRects(const QList<QRectF> &sections, bool hideLastColumnDivider);
} // namespace QXTableHeaderGeometry
