// The controller under every list: it holds the rows of a table (datas), derives the rows shown
// (showingDatas: filtered by the active row filter, then sorted by the column whose header was
// clicked) and hands each row to the cell renderers and row painters it makes. It owns the
// table model but no table view: the table view controllers add the views.
//
// Sorting: a click on a header with a sort key cycles its sort type 0 → 1 (descending) → 2
// (ascending) → 0 and shows the indicator of the new type (the registered image, else our own
// "NSDescendingSortIndicator" / "NSAscendingSortIndicator", none for 0); a click on a header
// without a sort key does nothing. Clicking another column resets the earlier one. The default
// comparison sorts rows by their sort values in the strict weak order of QXTableSortRules
// (missing values last in both directions), stably. Texts sort by their Latin transcription
// when the interface is not English and the subclass asks for it; transcriptions are cached
// per row and column and pruned when the rows are replaced.
//
// Threads: resetDatas and reloadData run on the main thread; called from another thread they
// are posted there, in the order of the calls.
#pragma once

// Qt first: moc reads the standard library's <compare> only after Qt's own headers.
#include <QObject>

#include "ui/tables/QXTableColumn.h"
#include "ui/tables/QXTableLogicModel.h"
#include "ui/tables/QXTableRowView.h"
#include "ui/tables/QXTableSort.h"
#include "ui/views/QXRowDataFilterManager.h"
#include "ui/views/QXViewController.h"

#include <QMap>
#include <QMarginsF>
#include <QPointer>
#include <QStyledItemDelegate>

#include <compare>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QTableView;
class QXTableView;
class QWheelEvent;
class QAbstractItemView;

class QXTableLogicViewController : public QXViewController {
    Q_OBJECT
public:
    using Comparison = std::function<std::weak_ordering(const QXTableRow &, const QXTableRow &)>;
    using ComparatorFactory = std::function<Comparison(const std::shared_ptr<QXTableColumn> &)>;
    using Filter = QXRowDataFilterManager<QXTableRow>::Filter;
    using CellRendererFactory = std::function<std::unique_ptr<QXTableCellRenderer>(const std::shared_ptr<QXTableColumn> &)>;
    using RowViewFactory = std::function<std::unique_ptr<QXTableRowView>()>;
    using Callback = std::function<void()>;

    // 1 cell-based, 2 object values, 3 view-based (the usual one).
    explicit QXTableLogicViewController(quint64 dataSourceType = 3, QObject *parent = nullptr);
    ~QXTableLogicViewController() override;

    quint64 dataSourceType() const { return m_model->dataSourceType(); }
    QXTableLogicModel *model() const { return m_model; }

    // ---- rows --------------------------------------------------------------------------------
    const QList<QXTableRow> &datas() const { return m_datas; }
    // What the table shows; datas itself while nothing filters or sorts.
    const QList<QXTableRow> &showingDatas() const;
    bool isShowingDatasAliased() const { return m_showingIsDatas; }
    // Replaces datas (no reload; while the table shows datas itself it follows at once).
    void resetDatas(const QList<QXTableRow> &rows);
    // Recomputes showingDatas and shows or hides the empty view.
    virtual void reloadData();
    QList<QXTableRow> filterAndSortDatas();
    // The row object of a shown row; none out of range.
    QXTableRow rowObjectAt(qint64 row) const;

    // Puts a table view on the model: our themed header (header clicks sort, moves and resizes
    // reach the column callbacks and the columns' widths), the cell delegate with the table's
    // hovered row, the columns' widths and hidden states, the row height.
    void setupTableView(QXTableView *table);

    // ---- columns -----------------------------------------------------------------------------
    void addTableColumn(const std::shared_ptr<QXTableColumn> &column) { m_model->addColumn(column); }
    void removeTableColumn(const std::shared_ptr<QXTableColumn> &column) { m_model->removeColumn(column); }
    const QList<std::shared_ptr<QXTableColumn>> &tableColumns() const { return m_model->columns(); }
    std::shared_ptr<QXTableColumn> tableColumnWithIdentifier(const QString &identifier) const;

    // ---- filters -----------------------------------------------------------------------------
    void addFilter(Filter filter, const QString &identifier);
    // None: no filter. Neither call reloads.
    void activeFilterWithIdentifier(const std::optional<QString> &identifier);
    std::optional<QString> activeFilterIdentifier() const;
    QXRowDataFilterManager<QXTableRow> &filterManager() { return m_filterManager; }

    // ---- sorting -----------------------------------------------------------------------------
    void setupSortComparator(ComparatorFactory factory, const std::shared_ptr<QXTableColumn> &column);
    void removeSortComparator();
    const ComparatorFactory &comparator() const { return m_comparator; }
    std::shared_ptr<QXTableColumn> sortedColumn() const { return m_sortedColumn; }
    // The sort value of a row in a column (see the header).
    std::optional<qx::Value> sortValueInColumn(const std::shared_ptr<QXTableColumn> &column, const QXTableRow &row);
    // The comparison of the default factory for the column.
    Comparison defaultComparison(const std::shared_ptr<QXTableColumn> &column);
    // A header click on the column.
    void tableViewDidClickTableColumn(const std::shared_ptr<QXTableColumn> &column);
    void setIndicatorImage(const APPImage &image, QXSortType sortType);
    const QMap<QXSortType, APPImage> &sortIndicatorImages() const { return m_sortIndicatorImages; }
    // The image a header shows for a sort type: the registered one, else ours; none for 0.
    APPImage indicatorImageForSortType(QXSortType sortType) const;
    const QXTableSortValueCache &sortValueCache() const { return m_sortValueCache; }

    // ---- cells and rows ----------------------------------------------------------------------
    void registerCellClass(CellRendererFactory factory) { m_cellClass = std::move(factory); }
    void registerCellClass(CellRendererFactory factory, const QString &columnIdentifier);
    void registerRowViewClass(RowViewFactory factory) { m_rowViewClass = std::move(factory); }
    // The renderer of a cell, given its units and the row's object; null without a factory.
    QXTableCellRenderer *viewForTableColumn(const std::shared_ptr<QXTableColumn> &column, qint64 row);
    // The painter of a row with its colour set; null without a row view factory.
    QXTableRowView *rowViewForRow(qint64 row);
    // The row colours (subclasses override the getters; none by default).
    virtual std::optional<APPColor> oddRowColor() const { return m_oddRowColor; }
    virtual std::optional<APPColor> evenRowColor() const { return m_evenRowColor; }
    virtual std::optional<APPColor> rowColor() const { return m_rowColor; }
    void setOddRowColor(std::optional<APPColor> color) { m_oddRowColor = std::move(color); }
    void setEvenRowColor(std::optional<APPColor> color) { m_evenRowColor = std::move(color); }
    void setRowColor(std::optional<APPColor> color) { m_rowColor = std::move(color); }
    QXTableRowBackground::Colors rowColors() const { return {oddRowColor(), evenRowColor(), rowColor()}; }

    // ---- settings kept for the owners of table views ------------------------------------------
    // Shown over the view, inside the insets, while no row is shown; the controller owns it
    // while it is not shown.
    QWidget *emptyView() const { return m_emptyView; }
    void setEmptyView(QWidget *view) { m_emptyView = view; }
    virtual QString autosaveName() const { return m_autosaveName; }
    virtual void setAutosaveName(const QString &name) { m_autosaveName = name; }
    virtual double rowHeight() const { return m_rowHeight; }
    virtual void setRowHeight(double height) { m_rowHeight = height; }
    virtual quint64 gridStyleMask() const { return m_gridStyleMask; }
    virtual void setGridStyleMask(quint64 mask) { m_gridStyleMask = mask; }
    const QMarginsF &insets() const { return m_insets; }
    virtual void setInsets(const QMarginsF &insets) { m_insets = insets; }
    void setColumnDidResize(Callback callback) { m_columnDidResize = std::move(callback); }
    void setColumnDidMoved(Callback callback) { m_columnDidMoved = std::move(callback); }
    void tableViewColumnDidMove();
    void tableViewColumnDidResize();
    // The width a double click on a header divider gives.
    static constexpr double sizeToFitWidthOfColumn = 200;
    static constexpr double defaultRowHeight = 26;

    // ---- hooks (subclasses answer; the defaults answer nothing) ----------------------------------
    virtual void tableViewDoubleClickAtRow(QTableView *, qint64, const std::shared_ptr<QXTableColumn> &) {}
    virtual QMenu *tableViewRightClickMenuAtRow(QTableView *, qint64, const std::shared_ptr<QXTableColumn> &) {
        return nullptr;
    }
    virtual void tableViewScrollWheel(QTableView *, QWheelEvent *) {}
    // Another column took over the sort: the base clears the column's indicator.
    virtual void tableViewResetSortTypeInColumn(const std::shared_ptr<QXTableColumn> &column);
    virtual std::optional<qx::Value> tableViewSortValueOfObject(const QXTableRow &, const std::shared_ptr<QXTableColumn> &) {
        return std::nullopt;
    }
    virtual bool shouldTranslateSortValueOfColumn(const std::shared_ptr<QXTableColumn> &, const QXTableRow &) {
        return false;
    }
    virtual ComparatorFactory tableViewSortComparatorInTableColumn(const std::shared_ptr<QXTableColumn> &) { return {}; }
    virtual void tableViewWillSetData(const QXTableRow &, QXTableCellRenderer *, const std::shared_ptr<QXTableColumn> &,
                                      qint64) {}

    // The language test of the pinyin sort (tests replace it); default: the interface language.
    static void setIsEnglishProvider(std::function<bool()> provider);

signals:
    // showingDatas changed (after the model reset).
    void dataReloaded();

protected:
    void loadView() override;
    void viewDidLoad() override;
    // Shows the indicator in the column's header.
    virtual void showIndicatorImage(const APPImage &image, const std::shared_ptr<QXTableColumn> &column);

private:
    void reloadDataOnMain();
    void resetDatasOnMain(const QList<QXTableRow> &rows);
    void updateEmptyView();

    QXTableLogicModel *m_model;
    QList<QXTableRow> m_datas;
    QList<QXTableRow> m_showingDatas;
    bool m_showingIsDatas = false;
    QXRowDataFilterManager<QXTableRow> m_filterManager;
    ComparatorFactory m_comparator;
    std::shared_ptr<QXTableColumn> m_sortedColumn;
    QMap<QXSortType, APPImage> m_sortIndicatorImages;
    QXTableSortValueCache m_sortValueCache;
    CellRendererFactory m_cellClass;
    QMap<QString, CellRendererFactory> m_cellClasses;
    RowViewFactory m_rowViewClass;
    std::map<QString, std::unique_ptr<QXTableCellRenderer>> m_renderers;
    std::unique_ptr<QXTableRowView> m_rowView;
    std::optional<APPColor> m_oddRowColor, m_evenRowColor, m_rowColor;
    QPointer<QWidget> m_emptyView;
    QString m_autosaveName;
    double m_rowHeight = defaultRowHeight;
    quint64 m_gridStyleMask = 0;
    QMarginsF m_insets;
    Callback m_columnDidResize, m_columnDidMoved;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Paints the cells of a controller's table: the row's background layers, then the column's
// renderer (the model's text when the column has none). Never a widget per cell.
class QXTableLogicItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `hoveredRow` tells the row under the pointer (-1 for none).
    QXTableLogicItemDelegate(QXTableLogicViewController *controller, std::function<qint64()> hoveredRow,
                             QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<QXTableLogicViewController> m_controller;
    std::function<qint64()> m_hoveredRow;
};
