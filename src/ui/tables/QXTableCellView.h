// The text cell of our tables, painted (never a widget per cell): optional leading images, the
// text and an optional hover image, side by side 2 points apart, 10 points in from the cell's
// left and right edges, filling the height (or hanging 4 points below the top with
// useTopAlignment), gathered at the leading edge, the centre or the trailing edge (gravity 1, 2,
// 3). The text is "--" until set, C101, 12 points with tabular digits, left-aligned and cut at
// the tail (trailing: right-aligned and cut at the head). Images show 12 points high and as wide
// as keeps their aspect ratio; the hover image shows at its own size while the cell is hovered.
//
// QXHoverTableHandler keeps the cell under the pointer: moving within one cell changes nothing,
// moving to the next un-hovers the first before hovering the second, leaving resets.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/tables/QXTableRowView.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

enum class QXStackGravity : quint64 { leading = 1, center = 2, trailing = 3 };

namespace QXTableCellViewLayout {
// An image shown 12 high keeping its aspect ratio (width × 12 / height); empty for none.
QSizeF imageSize(const QSizeF &image);
// The frames of the items laid left to right, 2 apart, in the cell inset as described above.
// The text (item `textIndex`) takes the room left when the items do not fit.
QList<QRectF> layout(const QRectF &cell, QXStackGravity gravity, bool useTopAlignment, const QList<QSizeF> &items,
                     int textIndex);
} // namespace QXTableCellViewLayout

class QXTableCellView : public QXTableCellRenderer {
public:
    explicit QXTableCellView(QXStackGravity gravity = QXStackGravity::leading);

    QXStackGravity gravity() const { return m_gravity; }
    // Trailing right-aligns the text and cuts it at the head; leading left-aligns and cuts at the
    // tail; centre leaves both alone.
    void setAlignment(QXStackGravity alignment);
    Qt::Alignment textAlignment() const { return m_textAlignment; }
    Qt::TextElideMode textElideMode() const { return m_elide; }
    bool useTopAlignment() const { return m_useTopAlignment; }
    void setUseTopAlignment(bool top) { m_useTopAlignment = top; }

    // None keeps the current text and tool tip.
    void setStringValue(const std::optional<QString> &text);
    const QString &stringValue() const { return m_text; }
    const QString &toolTip() const { return m_toolTip; }
    void setTextColor(const std::optional<APPColor> &color);
    const APPColor &textColor() const { return m_textColor; }
    // None hides the image.
    void setImage(const QImage &image) { m_image = image; }
    void setAdditionalImage(const QImage &image) { m_additionalImage = image; }
    void setHoverImage(const QImage &image) { m_hoverImage = image; }
    const QImage &image() const { return m_image; }
    bool isHovered() const { return m_hovered; }
    void setIsHovered(bool hovered) { m_hovered = hovered; }

    // The items shown, in order, with their sizes (for tests and painting); `textIndex` is set
    // to the text's position.
    QList<QSizeF> itemSizes(const QFont &font, int *textIndex) const;

    // Shows the row's value for the column's sort key (its identifier without one); "--" for none.
    void setData(const QXTableRow &rowObject, const std::shared_ptr<QXTableColumn> &column, quint64 row) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option) const override;

private:
    QXStackGravity m_gravity;
    Qt::Alignment m_textAlignment;
    Qt::TextElideMode m_elide = Qt::ElideRight;
    bool m_useTopAlignment = false;
    QString m_text = QStringLiteral("--");
    QString m_toolTip;
    APPColor m_textColor;
    QImage m_image, m_additionalImage, m_hoverImage;
    bool m_hovered = false;
};

// The hovered cell of a table: (row, column), or none.
class QXHoverTableHandler {
public:
    using Cell = std::pair<int, int>;
    // Told the cell that leaves (false) before the one that comes (true).
    explicit QXHoverTableHandler(std::function<void(const Cell &, bool hovered)> setHovered = {})
        : m_setHovered(std::move(setHovered)) {}

    // The pointer: inside the table or not, the row and column under it, the row count, and
    // whether a cell of the handled kind exists there.
    void handleMouseEvent(bool insideTable, int row, int column, int rowCount, bool cellExists);
    void resetHover();
    const std::optional<Cell> &previewCellView() const { return m_preview; }

private:
    std::function<void(const Cell &, bool)> m_setHovered;
    std::optional<Cell> m_preview;
};
