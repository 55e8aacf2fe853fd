// Row backgrounds and cell renderers of our tables (tables paint rows, they make no widget per
// row or cell).
//
// A row's background is painted in layers (QXTableRowBackground::layers):
//   1. its own colour: the controller's odd/even colours (odd rows 1, 3, … take the odd
//      colour; a missing colour keeps the row plain) or the one row colour;
//   2. the hover colour C040 while the pointer is over the row, unless the row is selected
//      (ignoreSelected hovers selected rows too);
//   3. the selection colour C041 (fill and stroke) on a selected row, unless the highlight
//      style is none or notDrawSelectedColor leaves the selection to the view's own drawing.
//
// QXTableRowView is the painter of one row: the controller gives it its units and row object
// (setData) before the row is painted. QXTableCellRenderer is the painter of a column's cells:
// the controller gives it its units, then setData with the row object, before each paint.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/tables/QXTableColumn.h"
#include "ui/tables/QXTableUnits.h"

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

class QPainter;
class QStyleOptionViewItem;

namespace QXTableRowBackground {

struct Colors {
    std::optional<APPColor> oddRowColor;
    std::optional<APPColor> evenRowColor;
    std::optional<APPColor> rowColor;
};

// The row's own colour; none keeps the row plain.
std::optional<APPColor> rowColorFor(qint64 row, const Colors &colors);

struct State {
    bool selected = false;
    bool hovered = false;
    bool ignoreSelected = false;
    bool notDrawSelectedColor = false;
    bool highlightNone = false;
};

// The fills of a row, bottom to top (as palette codes or colours).
QList<APPColor> layers(const std::optional<APPColor> &rowColor, const State &state);

} // namespace QXTableRowBackground

class QXTableRowView : public QXTableUnits {
public:
    virtual ~QXTableRowView() = default;

    // The row object (none when the row is out of range) and its index.
    virtual void setData(const QXTableRow &rowObject, quint64 row);
    const QXTableRow &rowObject() const { return m_rowObject; }

    const std::optional<APPColor> &backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<APPColor> color) { m_backgroundColor = std::move(color); }
    bool notDrawSelectedColor() const { return m_notDrawSelectedColor; }
    void setNotDrawSelectedColor(bool flag) { m_notDrawSelectedColor = flag; }
    bool ignoreSelected() const { return m_ignoreSelected; }
    void setIgnoreSelected(bool flag) { m_ignoreSelected = flag; }

    // Paints the background layers into the rectangle (a cell's share of the row).
    virtual void paintBackground(QPainter *painter, const QRect &rect, bool selected, bool hovered,
                                 bool highlightNone = false) const;

private:
    QXTableRow m_rowObject;
    std::optional<APPColor> m_backgroundColor;
    bool m_notDrawSelectedColor = false;
    bool m_ignoreSelected = false;
};

class QXTableCellRenderer : public QXTableUnits {
public:
    virtual ~QXTableCellRenderer() = default;
    virtual void setData(const QXTableRow &rowObject, const std::shared_ptr<QXTableColumn> &column, quint64 row) = 0;
    virtual void paint(QPainter *painter, const QStyleOptionViewItem &option) const = 0;
    virtual QSize sizeHint(const QStyleOptionViewItem &) const { return QSize(100, 26); }
};

// A cell that shows the row's value for the column's sort key (its identifier without one) as
// text in C101, 10 points in from the sides, or "--" without a value.
class QXTableTextCellRenderer : public QXTableCellRenderer {
public:
    explicit QXTableTextCellRenderer(Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
        : m_alignment(alignment) {}
    void setData(const QXTableRow &rowObject, const std::shared_ptr<QXTableColumn> &column, quint64 row) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option) const override;
    const QString &text() const { return m_text; }
    // Numbers in decimals keep their digits; floating point shows at most 6 significant digits.
    static QString textOf(const std::optional<qx::Value> &value);

private:
    Qt::Alignment m_alignment;
    QString m_text;
};
