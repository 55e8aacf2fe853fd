// The table controller of the lists whose leading columns stay in place while the others
// scroll sideways (quote lists, screener results, watchlist groups).
//
// Two extended tables share the controller's model, its delegate and one selection model:
// - the fixable table shows the frozen columns only (the first k model columns); it sits in
//   `fixedView`, laid over the left end of the grid;
// - the slideable table shows every column, the first k of them (the twins of the frozen
//   columns) lying under `fixedView`; it fills `gridView`, and its horizontal scroll bar runs
//   the whole width under both parts.
//
// The controller keeps the two in step: the vertical position both ways, the selection and the
// current row (shared), the hovered row, row height and grid, keys pressed in the fixable table (they go to the
// slideable one), and the frozen columns: `fixedView` is as wide as the frozen columns that
// show (a hidden one takes no room), a hidden state set in either table is copied to the other,
// and a width is copied by position only while the user drags a divider in the header last
// pressed (`currentIsFixHeader`); widths set by code stay in their own table. No column of the
// slideable table can be dropped among the twins: such a move is put back at once.
//
// Frozen columns come first: addFixableTableColumn after scrolling columns still puts the new
// column after the other frozen ones.
#pragma once

#include <QObject>

#include "ui/tables/QXFrozenColumns.h"
#include "ui/tables/QXTableLogicViewController.h"

#include <QPointer>

class QHeaderView;
class QXXTableView;

namespace qx {
class UserDefaults;
}

class QXGridTableViewController : public QXTableLogicViewController {
    Q_OBJECT
public:
    explicit QXGridTableViewController(quint64 dataSourceType = 3, QObject *parent = nullptr);
    ~QXGridTableViewController() override;

    // ---- views (made on first use) -------------------------------------------------------------
    QWidget *gridView();
    QWidget *fixedView();
    QXXTableView *fixableTableView();
    QXXTableView *slideableTableView();

    double scrollViewTopMargin() const { return m_scrollViewTopMargin; }
    void setScrollViewTopMargin(double margin);
    bool viewDidLoaded() const { return m_viewDidLoaded; }
    bool currentIsFixHeader() const { return m_currentIsFixHeader; }
    int frozenColumnCount() const { return m_frozenCount; }

    // ---- columns ---------------------------------------------------------------------------------
    // A frozen column: shown in the fixable table and, as its twin, at the same position in the
    // slideable table.
    void addFixableTableColumn(const std::shared_ptr<QXTableColumn> &column);
    // A scrolling column: shown in the slideable table only.
    void addSlideableTableColumn(const std::shared_ptr<QXTableColumn> &column);
    // Sizes `fixedView` to the frozen columns that show.
    void updateFixedScrollViewWidth();
    // The width of the frozen columns that show in the fixable table.
    double fixedWidth() const;

    // ---- settings (both tables) ----------------------------------------------------------------
    void reloadData() override;
    double rowHeight() const override;
    void setRowHeight(double height) override;
    quint64 gridStyleMask() const override;
    void setGridStyleMask(quint64 mask) override;
    // Shown by `fixedView` and `gridView` through the transparent tables; none: the window
    // colour C001.
    std::optional<APPColor> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<APPColor> &color);
    // The fixable table is kept under name + "_fixable", the slideable one under
    // name + "_slideable"; an empty name changes nothing. `defaults` (tests) must outlive the
    // tables.
    void setAutosaveName(const QString &name) override { setAutosaveName(name, nullptr); }
    void setAutosaveName(const QString &name, qx::UserDefaults *defaults);
    // The name given, without the one "_fixable" the fixable table's name ends in.
    QString autosaveName() const override;
    void setInsets(const QMarginsF &insets) override;

    // The row a table paints as hovered: the one under the pointer in it, else in the other
    // table (-1 for none).
    int hoveredRowShown(bool fixable) const;

    // The header the user pressed last belongs to the fixable table (tests and subclasses).
    void tableViewMouseDownInHeader(bool fixable) { m_currentIsFixHeader = fixable; }

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QXXTableView *makeTable(bool fixable);
    void hideScrollingColumnsInFixableTable();
    void sectionResized(bool fromFixable, int logical, int oldSize, int newSize);
    void sectionMoved(QHeaderView *header, int logical, int oldVisual, int newVisual);
    void syncVerticalScroll(bool fromFixable);
    void layoutGrid();
    void syncTwinsFromFixableTable();
    void applyBackground();

    QPointer<QWidget> m_gridView;
    QPointer<QWidget> m_fixedView;
    QXXTableView *m_fixable = nullptr;
    QXXTableView *m_slideable = nullptr;
    double m_scrollViewTopMargin = 1.0;
    std::optional<APPColor> m_backgroundColor;
    bool m_viewDidLoaded = false;
    bool m_currentIsFixHeader = false;
    // A mouse button is down in one of the two headers (a divider drag is the user's resize).
    bool m_headerPressed = false;
    bool m_mirroring = false;
    bool m_syncingScroll = false;
    int m_frozenCount = 0;
};
