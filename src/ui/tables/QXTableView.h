// The table view bases of our lists.
//
// QXTableView (a QTableView): no grid of Qt's own (showGrid off): it paints its grid lines
// itself, in C016, only under the rows that exist (an empty table shows none), by the grid
// style mask (1 vertical, 2 horizontal, 3 both); header cell titles in C103; reordering and
// resizing of columns allowed. Keys: the arrows and Return go to the table (they move and
// activate the selection); any other key, in the main window, goes to the window's key
// equivalents (so shortcuts work while a list has focus and no type-ahead search runs);
// outside it, to the table. A context click tells the delegate the row under it (-1 none).
// With mouse tracking on (QXMouseTrackableTableView) it keeps the row under the pointer as the
// hovered row, also when rows scroll under a still pointer, and clears it when the pointer
// leaves; the row painters show it in C040.
//
// QXXTableView, the table of the table controllers: a 1-point line after the last column
// (showLastColumnGridLine), cell clicks with their click count, a key callback that takes
// every key when set (otherwise keys other than the arrows and Return are dropped outside the
// main window), "NSScrollViewDidLiveScrollNotification" after every key, the menu only from
// its menu provider, and switches to let the mouse through and to hide drag images.
#pragma once

#include <QHeaderView>
#include <QObject>
#include <QPointer>
#include <QTableView>

#include "ui/tables/QXTableUnits.h"

#include <functional>
#include <memory>

class QMenu;

enum class QXTableKeyRoute { base, window, drop };

namespace QXTableKeyPolicy {
// The arrows and Return (not the keypad's Enter).
bool isListKey(int key);
// Where a key goes: list keys to the base; others to the main window when in it, else to the
// base (or nowhere with `dropOutsideMainWindow`).
QXTableKeyRoute route(int key, bool inMainWindow, bool dropOutsideMainWindow);
// The view is in the main window of the terminal.
bool isInMainWindow(const QWidget *view);
} // namespace QXTableKeyPolicy

namespace QXTableGrid {
// The lines a grid draws for rows and columns laid out as given, in viewport coordinates:
// horizontal lines (mask bit 2) at the bottom of each row, vertical lines (mask bit 1) at the
// right of each column, both only as far as the last row reaches. Each line is 1 wide.
QList<QRect> lines(const QList<QPair<int, int>> &rowSpans, const QList<QPair<int, int>> &columnSpans,
                   quint64 gridStyleMask);
} // namespace QXTableGrid

// The columns of a horizontal header as a column layout: positions are visual indexes, the
// identifiers those of the model's columns (the header text for other models).
class QXHeaderColumnLayout : public QXTableColumnLayoutTarget {
public:
    explicit QXHeaderColumnLayout(QHeaderView *header)
        : m_header(header) {}
    int layoutColumnCount() const override;
    QString layoutIdentifierAt(int position) const override;
    bool layoutIsHiddenAt(int position) const override;
    double layoutWidthAt(int position) const override;
    void layoutMoveColumn(int from, int to) override;
    void layoutSetHiddenAt(int position, bool hidden) override;
    void layoutSetWidthAt(int position, double width) override;

private:
    QPointer<QHeaderView> m_header;
};

class QXTableView : public QTableView {
    Q_OBJECT
public:
    explicit QXTableView(QWidget *parent = nullptr);
    ~QXTableView() override;

    // The column layout is kept under the name in the user defaults (see QXTableColumnAutosave):
    // restored when the name is set, saved shortly after the user moves, resizes or hides a
    // column. Empty: not kept. `defaults` (tests) must outlive the table.
    QString autosaveName() const;
    void setAutosaveName(const QString &name, qx::UserDefaults *defaults = nullptr);
    QXTableColumnAutosave *columnAutosave() const { return m_autosave.get(); }

    quint64 gridStyleMask() const { return m_gridStyleMask; }
    void setGridStyleMask(quint64 mask);

    // Told the row under a context click (-1 none) before the menu.
    void setRowViewPopMenuAtRowIndex(std::function<void(int row)> callback) { m_popMenuAtRow = std::move(callback); }

    // The row under the pointer while the table tracks the mouse; -1 for none.
    int hoveredRow() const { return m_hoveredRow; }
    bool isMouseTrackable() const { return m_mouseTrackable; }
    void setMouseTrackable(bool trackable);
    // Marks a row hovered from outside (the twin table of a frozen-column pair); -1 clears.
    void setHoveredRow(int row);

    // The width a double click on a column's header divider gives it; unset: Qt's fit to the
    // contents.
    void setSizeToFitWidthOfColumn(std::function<int(int logicalColumn)> width) { m_sizeToFit = std::move(width); }

    // The header cells' titles take C103; the grid is repainted.
    void updateHeaderAppearance();
    void appearanceChanged();

signals:
    // The hovered row changed: the new one first, then the previous one (-1 for none).
    void hoveredRowChanged(int row, int previous);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    int sizeHintForColumn(int column) const override;

    // Keys other than the arrows and Return outside the main window are dropped.
    bool m_dropKeysOutsideMainWindow = false;
    // Paints the grid; subclasses add their own lines.
    virtual void paintGrid(QPainter &painter);
    // The rows and columns that show, as (start, end) in viewport coordinates.
    QList<QPair<int, int>> visibleRowSpans() const;
    QList<QPair<int, int>> visibleColumnSpans() const;

private:
    void updateHoverAt(const QPoint &viewportPoint);

    quint64 m_gridStyleMask = 0;
    std::unique_ptr<QXHeaderColumnLayout> m_columnLayout;
    std::unique_ptr<QXTableColumnAutosave> m_autosave;
    bool m_restoringLayout = false;
    std::function<void(int)> m_popMenuAtRow;
    std::function<int(int)> m_sizeToFit;
    bool m_mouseTrackable = false;
    int m_hoveredRow = -1;
};

// A table that keeps the row under the pointer as its hovered row.
class QXMouseTrackableTableView : public QXTableView {
    Q_OBJECT
public:
    explicit QXMouseTrackableTableView(QWidget *parent = nullptr)
        : QXTableView(parent) {
        setMouseTrackable(true);
    }
};

class QXXTableView : public QXTableView {
    Q_OBJECT
public:
    static const QString &liveScrollNotification(); // "NSScrollViewDidLiveScrollNotification"

    explicit QXXTableView(QWidget *parent = nullptr);

    bool isDisableDragEvent() const { return m_disableDragEvent; }
    // While set the table takes no mouse events: they reach the view beneath.
    void setIsDisableDragEvent(bool disable);
    bool showLastColumnGridLine() const { return m_showLastColumnGridLine; }
    void setShowLastColumnGridLine(bool show);
    bool isHideDragImage() const { return m_hideDragImage; }
    void setIsHideDragImage(bool hide) { m_hideDragImage = hide; }

    // Takes every key instead of the normal handling when set.
    void setKeyDownEvent(std::function<void(QKeyEvent *)> callback) { m_keyDownEvent = std::move(callback); }
    // A click on a cell: its row, column and click count (the row is 0 or more).
    void setDidClickCell(std::function<void(int row, int column, int clickCount)> callback) {
        m_didClickCell = std::move(callback);
    }
    // The menu for a context click; none shows no menu.
    void setMenuForEvent(std::function<QMenu *(QContextMenuEvent *)> provider) { m_menuForEvent = std::move(provider); }
    // The double action: the row and column of the double click (-1 when not on a cell).
    void setDoubleAction(std::function<void(int row, int column)> action) { m_doubleAction = std::move(action); }

    // The 1-point line after the last column, in viewport coordinates; empty when hidden or
    // without columns.
    QRect lastLineRect() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintGrid(QPainter &painter) override;

private:
    bool m_disableDragEvent = false;
    bool m_showLastColumnGridLine = true;
    bool m_hideDragImage = false;
    std::function<void(QKeyEvent *)> m_keyDownEvent;
    std::function<void(int, int, int)> m_didClickCell;
    std::function<QMenu *(QContextMenuEvent *)> m_menuForEvent;
    std::function<void(int, int)> m_doubleAction;
};
