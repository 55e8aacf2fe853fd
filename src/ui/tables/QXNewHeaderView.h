// The configurable column header of a table: it paints its own background, column separators
// and borders from a QXNewHeaderStyle and shows each column's title in a cell widget of its own,
// one per column, laid over the column's section. The owner may supply the cells (a cell
// provider); columns without one get a default cell (QXNewHeaderDefaultCell) with a sort
// indicator at its right edge.
//
//     auto *header = new QXNewHeaderView(QXNewHeaderStyle::underlined());
//     table->setHorizontalHeader(header);   // from now on it follows the table's columns
//     header->setSortable(true, QStringLiteral("price"));
//     header->setDelegate(myDelegate);      // told of sort clicks and cell events
//     header->reloadData();
//
// Columns: the table's model answers them when it is a column source (QXTableLogicModel and the
// like); for any other model the header makes a column per section, identified by the section's
// Qt::UserRole header text when it has one, else by its display text, and titled by its display
// text. The columns are the header's sections in visual order, hidden ones included.
//
// Sorting: sortable columns show their state (0 none, 1 descending, 2 ascending) in their cell's
// sort indicator. A click on an active indicator advances it 0 → 1 → 2 → 0 (anything else → 0)
// and tells the delegate; a press that resizes or moves a column is not a click. The header's
// own presses never sort.
//
// The state snapshot: stateSnapshot() writes
//     {"columns": [{"identifier": text, "width": real, "isHidden": bool, "sortType": unsigned,
//                   "extra": {…} (only for cells that keep header state)}, …]}
// in the table's column order; restoreState() applies one: the named columns first, in the
// named order, the others after them in their order; a width (with the hidden flag beside it),
// the sort state and the cell's extra state per entry. A value that is not such a snapshot
// changes nothing. Storing the snapshot is the owner's business.
#pragma once

// Qt's headers first: moc cannot read the standard library's concepts unless they come through Qt.
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "platform/value.h"
#include "ui/tables/QXNewHeaderStyle.h"
#include "ui/tables/QXTableColumn.h"

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QTableView;
class QXNewHeaderDefaultCell;
class QXNewHeaderSortIndicatorView;
class QXNewHeaderView;

// What a cell reports to the header's delegate.
namespace QXNewHeaderEvents {
// The user advanced a column's sort; the new state.
struct Sort {
    QXSortType sortType = QXSortTypeNone;
    friend bool operator==(const Sort &, const Sort &) = default;
};
// A cell asks its owner for a context menu at the pointer.
struct ContextMenu {
    QPoint globalPosition;
    Qt::KeyboardModifiers modifiers;
    friend bool operator==(const ContextMenu &, const ContextMenu &) = default;
};
// An event a cell defines.
struct Custom {
    QString name;
    std::optional<QVariantMap> userInfo;
    friend bool operator==(const Custom &, const Custom &) = default;
};
} // namespace QXNewHeaderEvents

using QXNewHeaderEvent =
    std::variant<QXNewHeaderEvents::Sort, QXNewHeaderEvents::ContextMenu, QXNewHeaderEvents::Custom>;

// Every header cell. The header sets its header view and calls prepareForReuse() before every
// configure(); a cell is made once per column identifier and kept while the column exists.
class QXNewHeaderCellView : public QWidget {
    Q_OBJECT
public:
    explicit QXNewHeaderCellView(QWidget *parent = nullptr);

    QXNewHeaderView *headerView() const;
    void setHeaderView(QXNewHeaderView *header);

    // Shows the column; `data` is what the header's data provider gave (invalid for none).
    virtual void configure(const std::shared_ptr<QXTableColumn> &column, const QVariant &data) = 0;
    virtual void prepareForReuse() {}

    // Hands the event to the delegate of this cell's header; nothing without either.
    void sendHeaderEvent(const QXNewHeaderEvent &event, const std::shared_ptr<QXTableColumn> &column);

private:
    // The header (a QXNewHeaderView), weakly.
    QPointer<QHeaderView> m_headerView;
};

// A cell whose state belongs in the header snapshot (its "extra").
class QXNewHeaderCellCacheable {
public:
    virtual ~QXNewHeaderCellCacheable() = default;
    virtual QVariantMap headerCacheInfo() const = 0;
    virtual void restoreHeaderCache(const QVariantMap &info) = 0;
};

// Receives the header's events (held weakly).
class QXNewHeaderViewDelegate {
public:
    virtual ~QXNewHeaderViewDelegate() = default;
    virtual void headerView(QXNewHeaderView *header, QXNewHeaderCellView *cell,
                            const std::shared_ptr<QXTableColumn> &column, const QXNewHeaderEvent &event) = 0;
};

// The header's geometry, free of widgets. Column rectangles are in the header's coordinates,
// y down, in the table's column order; a hidden column has width 0.
namespace QXNewHeaderGeometry {
// The cells' frames: as wide as their columns, every one but the last one point narrower
// (never below 0) unless there are no separators; the dragged column's cell (index, or -1)
// shifted by the dragged distance.
QList<QRectF> cellRects(const QList<QRectF> &columnRects, double height, bool noSeparators,
                        int draggedIndex = -1, double draggedDistance = 0);
// The separators, 1 wide: at each column's right edge − 1 (the last only with `showsTrailing`),
// and left of the first column with `showsLeading`; full height or inset (height never below 0).
QList<QRectF> separatorRects(const QList<QRectF> &columnRects, double height,
                             const QXNewHeaderSeparatorStyle &style, bool showsLeading, bool showsTrailing);
// The 1-point border along the upper / lower edge.
QRectF topBorderRect(double width);
QRectF bottomBorderRect(double width, double height);
// Where a left-right resize cursor shows: 4 wide around every column's right edge but the
// last's, for resizable columns, when resizing is allowed and there are two columns or more.
QList<QRectF> resizeCursorRects(const QList<QRectF> &columnRects, const QList<bool> &resizable,
                                bool resizingAllowed, double height);
} // namespace QXNewHeaderGeometry

// Reading a snapshot. A value of another type than the one a key names counts as absent; numbers
// are taken whatever kind our stores gave them back as (a real written as 100 reads back as an
// integer, 100.5 as a decimal).
namespace QXNewHeaderStateRules {
struct Entry {
    std::optional<QString> identifier;
    std::optional<double> width;        // a finite number
    std::optional<bool> isHidden;       // a Boolean
    std::optional<QXSortType> sortType; // a whole number, 0 or more
    std::optional<QVariantMap> extra;
};
// The entries of a snapshot; none when "columns" is missing or is not a list of dictionaries.
std::optional<QList<Entry>> entries(const qx::Value &snapshot);
// The new column order: the columns the entries name, in their order (each once), then the
// others in their current order.
QStringList columnOrder(const QStringList &current, const QList<Entry> &entries);
} // namespace QXNewHeaderStateRules

class QXNewHeaderView : public QHeaderView {
    Q_OBJECT
public:
    using DefaultCell = QXNewHeaderDefaultCell;
    using SortIndicatorView = QXNewHeaderSortIndicatorView;
    using Column = std::shared_ptr<QXTableColumn>;
    // The cell of a column; none (nullptr) for a default cell. The header takes the cell.
    using CellProvider = std::function<QXNewHeaderCellView *(const Column &column)>;
    // The data a column's cell is configured with; an invalid QVariant for none.
    using DataProvider = std::function<QVariant(const Column &column)>;

    // The grid preset unless a style is given. The style applies once the header is installed.
    explicit QXNewHeaderView(QWidget *parent = nullptr);
    explicit QXNewHeaderView(const QXNewHeaderStyle &style, QWidget *parent = nullptr);
    ~QXNewHeaderView() override;

    // The table this header heads, if installed as its horizontal header.
    QTableView *tableView() const;

    // The style as given (named so as not to hide QWidget::style()); setting it applies it.
    const QXNewHeaderStyle &headerStyle() const { return m_style; }
    void setHeaderStyle(const QXNewHeaderStyle &style);
    // The style with its colours resolved for the current theme: everything is drawn from it.
    const QXNewHeaderStyle &resolvedStyle() const { return m_resolvedStyle; }

    std::shared_ptr<QXNewHeaderViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<QXNewHeaderViewDelegate> &delegate) { m_delegate = delegate; }
    // Asked when the cells are synchronised.
    void setCellProvider(CellProvider provider) { m_cellProvider = std::move(provider); }
    void setDataProvider(DataProvider provider) { m_dataProvider = std::move(provider); }

    // Synchronises the cells with the columns and repaints.
    void reloadData();

    // ---- columns and cells --------------------------------------------------------------------
    // The table's columns in its column order (empty without a table).
    QList<Column> tableColumns() const;
    // The column's rectangle in the header's coordinates (empty for an unknown column).
    QRectF headerRectOfColumn(int columnIndex) const;
    QXNewHeaderCellView *cellForIdentifier(const QString &identifier) const;
    QXNewHeaderCellView *cellForColumn(const Column &column) const;
    // The cells in the table's column order (columns without one skipped).
    QList<QXNewHeaderCellView *> orderedCells() const;
    // Configures the cell of the column with the identifier with the data (no prepareForReuse,
    // no provider call); nothing for an unknown identifier or a column without a cell.
    void updateCell(const QString &identifier, const QVariant &data);
    void updateCells(const QHash<QString, QVariant> &dataByIdentifier);

    // ---- sorting ------------------------------------------------------------------------------
    void setSortable(bool sortable, const QString &identifier);
    bool isSortable(const QString &identifier) const { return m_sortableColumns.contains(identifier); }
    // 0 when none is stored.
    QXSortType sortState(const QString &identifier) const {
        return m_sortStates.value(identifier, QXSortTypeNone);
    }
    // Stores the state and shows it in the cell's indicator; the delegate is not told.
    void setSortState(QXSortType state, const QString &identifier);
    // The sort step of a click on a cell's indicator: stores the next state, shows it and tells
    // the delegate.
    void toggleSort(const Column &column, QXNewHeaderCellView *cell);
    // A default cell's own indicator; for another cell the first direct child that is one.
    static QXNewHeaderSortIndicatorView *sortIndicator(QXNewHeaderCellView *cell);

    // ---- the state snapshot -------------------------------------------------------------------
    qx::ValueMap stateSnapshot() const;
    void restoreState(const qx::Value &snapshot);

    // ---- press state --------------------------------------------------------------------------
    // A column moved while a press was tracked.
    bool columnMovedDuringMouseDown() const { return m_columnMovedDuringMouseDown; }
    // Whether the last press counted as a click (no resize, no column move).
    bool isValidClick() const { return m_isValidClick; }
    // The column being dragged (its index in the column order, -1 none) and how far.
    int draggedColumn() const;
    double draggedDistance() const { return m_draggedDistance; }
    // A column is being resized by the user.
    bool isResizingColumn() const { return m_resizing; }

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel *model) override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Only for the image of a dragged column (the cells show the sections).
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyStyle();
    void syncCells();
    void layoutCells();
    void updateAppearance();
    void attachToTable();
    void onColumnMoved();
    void onColumnChanged();
    void columnsChanged();
    void beginPress(QMouseEvent *event);
    bool hasResizeCursor() const;
    QXNewHeaderSortIndicatorView *activeIndicatorAt(const QPoint &viewportPoint) const;
    Column columnAtLogical(int logicalIndex) const;
    QString identifierAtLogical(int logicalIndex) const;
    int visualIndexOfIdentifier(const QString &identifier) const;
    double columnWidth(int logicalIndex) const;

    QXNewHeaderStyle m_style;
    QXNewHeaderStyle m_resolvedStyle;
    std::weak_ptr<QXNewHeaderViewDelegate> m_delegate;
    CellProvider m_cellProvider;
    DataProvider m_dataProvider;
    QHash<QString, QPointer<QXNewHeaderCellView>> m_cellMap;
    QSet<QString> m_sortableColumns;
    QHash<QString, QXSortType> m_sortStates;
    // Columns made for models that are no column source, by identifier.
    mutable QHash<QString, Column> m_madeColumns;
    // The width a column had before it was hidden, by identifier.
    QHash<QString, double> m_hiddenWidths;
    QList<QMetaObject::Connection> m_modelConnections;
    bool m_columnMovedDuringMouseDown = false;
    bool m_isValidClick = false;
    bool m_pressIsResize = false;
    bool m_resizing = false;
    bool m_dragging = false;
    bool m_restoring = false;
    bool m_layoutPosted = false;
    // The header has switched the table's column resizing off.
    bool m_resizingDisabled = false;
    int m_pressLogical = -1;
    double m_pressX = 0;
    double m_draggedDistance = 0;
    QPointer<QWidget> m_pressIndicator;
};
