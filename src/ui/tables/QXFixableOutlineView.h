// The fixable outline: one tree of rows whose first columns stay in place while the others
// scroll sideways (frozen columns).
//
// Two QXFixableInnerOutlineViews show the same model through ONE selection model, so the parts
// can never show different selections: the fixed part (an overlay at the left edge, showing
// the first fixedColumnCount columns) and the scrolling part (filling the view, showing every
// column; its first fixedColumnCount positions are the fixed columns' twins and lie under the
// overlay). The scrolling part's horizontal scroll bar runs below both.
//
// Kept in step:
//  - vertical scrolling, both ways (an equal value ends the exchange);
//  - expansion: a part that expands or collapses a row makes the other follow; the owner hears
//    itemExpanded/itemCollapsed once, from the part where it started;
//  - hidden states of a fixed column and its twin, always, by position;
//  - widths by position only while the user drags a column border in the header last pressed
//    (a width set in code changes the overlay, not the twin);
//  - moves: a fixed column's move (which the event delegate may refuse) moves its twin too; a
//    scrolling column can never move into the twins' positions.
// The overlay is as wide as the fixed part's visible columns. The rules themselves are
// QXFrozenColumns'.
#pragma once

#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXFixableInnerOutlineView.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHeaderView;
class QXHeaderColumnLayout;
class QXTableColumnAutosave;

namespace qx {
class UserDefaults;
}

// One selection for both parts. The owner's proposed-selection hook is asked once per change
// with the rows the change would leave selected (column-0 indexes) and its answer is what both
// parts show.
class QXFixableSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    using ProposalHook = std::function<QModelIndexList(const QModelIndexList &proposedRows)>;

    explicit QXFixableSelectionModel(QAbstractItemModel *model, QObject *parent = nullptr);

    void setProposalHook(ProposalHook hook) { m_hook = std::move(hook); }

    using QItemSelectionModel::select;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;

private:
    QModelIndexList proposedRows(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) const;

    ProposalHook m_hook;
    bool m_applying = false;
};

class QXFixableOutlineView : public QWidget {
    Q_OBJECT
public:
    explicit QXFixableOutlineView(QWidget *parent = nullptr);
    ~QXFixableOutlineView() override;

    // The model both parts show (not owned). Both get one QXFixableSelectionModel.
    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const { return m_model; }
    QXFixableSelectionModel *selectionModel() const { return m_selection; }

    // The first `count` model columns are fixed.
    int fixedColumnCount() const { return m_fixedCount; }
    void setFixedColumnCount(int count);

    QXFixableInnerOutlineView *fixedOutlineView() const { return m_fixed; }
    QXFixableInnerOutlineView *slideableOutlineView() const { return m_slideable; }
    QWidget *fixedView() const { return m_fixedView; }
    QXOutlineHeadView *fixedHeader() const;
    QXOutlineHeadView *slideableHeader() const;

    // Column lists as model column numbers, in display order: the fixed part's, the scrolling
    // part's without the twins, and both.
    QList<int> fixedTableColumns() const;
    QList<int> slideableTableColumns() const;
    QList<int> tableColumns() const;

    // Hides or shows a column; a fixed column's twin follows.
    void setColumnHidden(int column, bool hidden);
    bool isColumnHidden(int column) const;
    // Sets a column's width (a fixed column's twin too: this is how the owner sets the columns
    // up; a width changed on one part in code is not mirrored, see above).
    void setColumnWidth(int column, int width);

    double overlayWidth() const { return m_overlayWidth; }
    double widthConstraint() const { return m_overlayWidth + 0.5; }
    bool currentIsFixHeader() const { return m_currentIsFixHeader; }

    // The owner's hooks: the event delegate (a QObject implementing
    // QXFixableOutlineViewDelegate, held weakly) goes to both parts; the proposed-selection
    // hook to the shared selection; the column-move hook is asked after our own rules.
    void setEventDelegate(QObject *delegate);
    void setProposalHook(QXFixableSelectionModel::ProposalHook hook);
    void setShouldReorderColumn(std::function<bool(int from, int to)> hook) { m_shouldReorder = std::move(hook); }
    // A QObject implementing QXOutlineHeaderViewProtocol for both headers (held weakly).
    void setHeaderDelegate(QObject *delegate);
    void setRowViewProvider(QXFixableOutlineItemDelegate::RowViewProvider provider);

    // Settings that act in both parts.
    void setDoubleAction(std::function<void(const QModelIndex &)> action);
    void setRowHeight(int height);
    int rowHeight() const { return m_slideable->rowHeight(); }
    void setGridStyleMask(quint64 mask);
    quint64 gridStyleMask() const { return m_slideable->gridStyleMask(); }
    void setHeaderHidden(bool hidden);
    // The background of the view and of the fixed overlay (followed through theme switches):
    // C001 unless set. The overlay is always opaque, or the scrolled columns would show
    // through it.
    const APPColor &backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const APPColor &color);

    // The column layout of each part is kept under name + "_fixable" / "_slideable"; an empty
    // name changes nothing. `defaults` (tests) must outlive the view.
    void setAutosaveName(const QString &name, qx::UserDefaults *defaults = nullptr);
    QString fixedAutosaveName() const;
    QString slideableAutosaveName() const;

    // Hover: the row under the pointer in either part is shown hovered in both.
    bool isTrunOnHoverEffect() const { return m_hoverEffect; }
    void setIsTrunOnHoverEffect(bool on);
    QModelIndex hoveredRow() const { return m_hoverRow; }
    void updateHover(const QModelIndex &row);

    // Expansion (both parts follow), selection (one for both).
    void expandItem(const QModelIndex &index);
    void collapseItem(const QModelIndex &index);
    void selectRows(const QModelIndexList &rows);
    void scrollToTop();
    // The row at a point of this view, from the part shown there.
    QModelIndex rowAt(const QPoint &point) const;

    // Runs the changes (typically a model reset) with both parts' painting held, then brings
    // the fixed part back to the scrolling part's position.
    void performUpdates(const std::function<void()> &changes);

signals:
    void itemExpanded(const QModelIndex &index);
    void itemCollapsed(const QModelIndex &index);
    // A column header was pressed: its model column and whether it is in the fixed part.
    void headerPressed(int column, bool fixedPart);
    void columnWidthChanged(int column, int width);
    void columnHiddenChanged(int column, bool hidden);
    void overlayWidthChanged(double width);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Part { fixed, slideable };
    QXFixableInnerOutlineView *partView(Part part) const { return part == Part::fixed ? m_fixed : m_slideable; }
    QHeaderView *partHeader(Part part) const;
    void applyColumnSplit();
    void applyTheme();
    void updateFixedScrollViewWidth();
    void layoutParts();
    void syncScroll(QXFixableInnerOutlineView *from, QXFixableInnerOutlineView *to);
    void onExpansion(Part part, const QModelIndex &index, bool expanded);
    void onSectionResized(Part part, int logical, int oldSize, int newSize);
    void onSectionMoved(Part part, int logical, int from, int to);
    void noteLayoutChanged(Part part);

    QPointer<QAbstractItemModel> m_model;
    QXFixableSelectionModel *m_selection = nullptr;
    QXFixableInnerOutlineView *m_slideable = nullptr;
    QWidget *m_fixedView = nullptr;
    QXFixableInnerOutlineView *m_fixed = nullptr;
    QXFixableOutlineItemDelegate *m_fixedDelegate = nullptr;
    QXFixableOutlineItemDelegate *m_slideableDelegate = nullptr;
    int m_fixedCount = 0;
    double m_overlayWidth = 0;
    bool m_currentIsFixHeader = false;
    QPointer<QHeaderView> m_pressedHeader;
    bool m_syncingScroll = false;
    bool m_mirroringExpansion = false;
    int m_mirroringColumns = 0;
    bool m_hoverEffect = true;
    APPColor m_backgroundColor = QXPalette::C001();
    QPersistentModelIndex m_hoverRow;
    std::function<bool(int, int)> m_shouldReorder;
    std::unique_ptr<QXHeaderColumnLayout> m_fixedLayout;
    std::unique_ptr<QXHeaderColumnLayout> m_slideableLayout;
    std::unique_ptr<QXTableColumnAutosave> m_fixedAutosave;
    std::unique_ptr<QXTableColumnAutosave> m_slideableAutosave;
};
