// The outline of the quick-trade settings pages: no disclosure triangles (nothing to see or hit,
// and a double click does not expand either), and the cell under the pointer marked as hovered:
// moving within a cell changes nothing, moving to the next one un-marks the first before marking
// the second, and leaving the outline clears the mark. Cells are painted by the owner's delegate,
// which reads hoveredIndex(); isHoverableCell() says which cells take part (all by default).
#pragma once

#include "ui/tables/QXOutlineView.h"
#include "ui/tables/QXTableCellView.h"

#include <QPersistentModelIndex>

class QXSettingPageOutlineView : public QXOutlineView {
    Q_OBJECT
public:
    explicit QXSettingPageOutlineView(QWidget *parent = nullptr);

    QXHoverTableHandler &tableEventHandler() { return m_tableEventHandler; }
    // The hovered cell; invalid when none.
    QModelIndex hoveredIndex() const { return m_hoveredIndex; }
    // The visible row of an index, counted from the first row (−1 when not shown).
    int visibleRow(const QModelIndex &index) const;
    // The pointer at a viewport position; outside the viewport clears the mark.
    void handleMouseAt(const QPoint &viewportPosition, bool inside);

signals:
    // A cell's hover mark changed (the cell that leaves first).
    void cellHoverChanged(const QModelIndex &index, bool hovered);

protected:
    virtual bool isHoverableCell(const QModelIndex &index) const { return index.isValid(); }
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QModelIndex indexForVisibleRow(int row, int column) const;

    QXHoverTableHandler m_tableEventHandler;
    QPersistentModelIndex m_hoveredIndex;
};
