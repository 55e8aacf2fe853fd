// The ready-made single-table controller: a table logic controller that owns an extended table
// (QXXTableView) with our overlay scrollers, forwards the columns, row height, grid and autosave
// name to it, and turns its double clicks, context clicks and wheel events into the hooks.
//
// Made on first use, the table has column resizing and reordering on, the grid mask 3 (both
// line kinds, C016), row height 26, our header, the row painter QXTableRowView, and the sort
// indicators sortDescendingMini / sortAscendingMini of the theme. It fills the controller's
// view inset by `insets` (a change moves it at once).
//
// A double click reaches tableViewDoubleClickAtRow only on a cell (not on the header or below
// the last row); a context click shows the menu of tableViewRightClickMenuAtRow only on a cell.
#pragma once

#include <QObject>

#include "ui/tables/QXTableLogicViewController.h"

class QXScrollerOverlay;
class QXXTableView;

class QXTableViewController : public QXTableLogicViewController {
    Q_OBJECT
public:
    explicit QXTableViewController(quint64 dataSourceType = 3, QObject *parent = nullptr);
    ~QXTableViewController() override;

    QXXTableView *tableView();
    QXScrollerOverlay *scrollers();

    // ---- columns (the table's) -------------------------------------------------------------------
    std::shared_ptr<QXTableColumn> addTableColumnWithIdentifier(const QString &identifier, const QString &title);
    // The column is sortable by header clicks.
    std::shared_ptr<QXTableColumn> addTableColumnWithIdentifier(const QString &identifier, const QString &title,
                                                                const QString &sortKey);
    // Display positions.
    void moveColumn(int from, int to);
    // The model index of the column; -1 when none has the identifier.
    int columnWithIdentifier(const QString &identifier) const;
    int numberOfColumns() const;
    int numberOfRows() const;

    // ---- settings (the table's) -------------------------------------------------------------------
    double rowHeight() const override;
    void setRowHeight(double height) override;
    quint64 gridStyleMask() const override;
    void setGridStyleMask(quint64 mask) override;
    QString autosaveName() const override;
    // Empty keeps the current name.
    void setAutosaveName(const QString &name) override;
    void setInsets(const QMarginsF &insets) override;

    // ---- events -----------------------------------------------------------------------------------
    // The table's double action with the cell under it (-1 outside the cells).
    void xtableDoubleClickAction(int row, int column);
    // The menu for a context click at a point in the table's viewport; none outside the cells.
    QMenu *xtableMenuForEvent(const QPoint &viewportPoint);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QXXTableView *m_tableView = nullptr;
    QXScrollerOverlay *m_scrollers = nullptr;
};
