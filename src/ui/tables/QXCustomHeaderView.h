// A table header whose column titles are ordinary widgets ("cells") of a type the feature
// chooses, instead of painted sections.
//
//     class OrderHeaderCell : public QWidget, public QXCustomHeaderViewCell { … };
//     auto *header = new QXCustomHeaderView<OrderHeaderCell>();
//     header->setHeaderHeight(30);
//     header->setSeperateStyle(QXCutsomHeaderSeperateStyle::divider);
//     header->setSeperatColor(QXPalette::C119());
//     header->setBackgroundColor(QXPalette::C013());
//     header->setAction(this, [this](QWidget *cell) { … });
//     table->setHorizontalHeader(header);
//
// One cell lies over every column's section (display order, hidden columns included, their
// cells not shown), bound to the model's column when the model is a column source. Cells are
// kept on the columns' places as they resize, move and scroll, and are recycled through a
// reuse pool when the header rebuilds (reloadData(), which owners call after changing the
// columns; until then a changed column count shows no cells). A click a cell reports reaches
// the header's action on the next turn of the main loop.
//
// The cells sit on a background view that paints the header: its fill (C001 unless set), a
// frame line, grid rectangles and the separators between the cells in the separator colour,
// per style:
//
//     default           frame: the bounds widened 4 to each side, stroked 2 wide (a 1-point
//                       line along top and bottom); a separator at every cell's right edge,
//                       full height; grid rectangles round the cells (the first and last only
//                       when enabled)
//     divider           frame as default; separators at every cell's right edge but the last,
//                       from 25 % to 75 % of the height; no grid rectangles
//     dividerWidthLine  frame: one 1.5-wide line along the bottom edge; separators as divider
//
// Within a 2-point stroke of a separator the pointer shows the left-right resize cursor, and a
// drag there resizes the column; elsewhere the arrow. A cursor another view has taken over
// (marked with QXCursorMarks::ignoreCursorIdentifier()) is never replaced.
//
// The header itself is a non-template QObject (QXCustomHeaderViewBase) built with a cell
// factory; QXCustomHeaderView<Cell> is the typed front.
#pragma once

// Qt first: moc reads the standard library's <compare> only after Qt's own headers.
#include <QObject>

#include "ui/appearance/APPAppearanceManager.h"

#include <QCursor>
#include <QHeaderView>
#include <QLineF>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QXTableColumn;

// The separator styles (the first is the default).
enum class QXCutsomHeaderSeperateStyle : quint64 {
    defaultStyle = 0,
    divider = 1,
    dividerWidthLine = 2,
};

// What the background paints, for cells laid out as given (the shown cells, left to right, in
// the background's y-down coordinates).
namespace QXCustomHeaderGeometry {
struct FrameLine {
    bool isLine = false; // a line (dividerWidthLine) or a rectangle
    QLineF line;
    QRectF rect;
    double width = 0;
};
FrameLine frameLine(const QRectF &bounds, QXCutsomHeaderSeperateStyle style);
QList<QLineF> separatorLines(const QList<QRectF> &cells, QXCutsomHeaderSeperateStyle style);
QList<QRectF> gridRects(const QList<QRectF> &cells, QXCutsomHeaderSeperateStyle style, bool firstGridLineEnabled,
                        bool lastGridLineEnabled);
// The point lies within the 2-point round-capped stroke of a separator.
bool isOnSeparator(const QList<QLineF> &separators, const QPointF &point);
} // namespace QXCustomHeaderGeometry

// What every cell adopts besides being a QWidget: the column it stands for (held weakly) and
// the action a click sends (the header sets it).
class QXCustomHeaderViewCell {
public:
    virtual ~QXCustomHeaderViewCell() = default;
    std::shared_ptr<QXTableColumn> tableColumn() const { return m_tableColumn.lock(); }
    // Cells override it to show the column; call the base.
    virtual void setTableColumn(const std::shared_ptr<QXTableColumn> &column) { m_tableColumn = column; }
    void setCellAction(std::function<void()> action) { m_cellAction = std::move(action); }

protected:
    // A cell calls this when it is clicked.
    void sendCellAction() {
        if (m_cellAction) m_cellAction();
    }

private:
    std::weak_ptr<QXTableColumn> m_tableColumn;
    std::function<void()> m_cellAction;
};

class QXCustomHeaderViewBase;

// Paints the header under the cells and holds them.
class QXCustomHeaderBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit QXCustomHeaderBackgroundView(QXCustomHeaderViewBase *header, QWidget *parent = nullptr);

    bool firstGridLineEnabled() const { return m_firstGridLineEnabled; }
    void setFirstGridLineEnabled(bool enabled) { m_firstGridLineEnabled = enabled; }
    bool lastGridLineEnabled() const { return m_lastGridLineEnabled; }
    void setLastGridLineEnabled(bool enabled) { m_lastGridLineEnabled = enabled; }
    const APPColor &gridColor() const { return m_gridColor; }
    void setGridColor(const APPColor &color);
    const APPColor &seperatColor() const { return m_seperatColor; }
    void setSeperatColor(const APPColor &color);
    QXCutsomHeaderSeperateStyle seperateStyle() const { return m_seperateStyle; }
    // Redraws at once.
    void setSeperateStyle(QXCutsomHeaderSeperateStyle style);
    const std::optional<APPColor> &backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<APPColor> &color);

    // The frames of the shown cells, in child order.
    QList<QRectF> cellFrames() const;
    QList<QLineF> separatorLines() const;
    // The cursor for the point (background coordinates), applied unless a marked cursor rules.
    Qt::CursorShape cursorShapeAt(const QPointF &point) const;
    void updateCursorAt(const QPointF &point);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    // A press on a separator hands the drag to the header, which resizes the column.
    bool forwardResizeDrag(QWidget *source, QEvent *event);

    QPointer<QXCustomHeaderViewBase> m_header;
    bool m_firstGridLineEnabled = false;
    bool m_lastGridLineEnabled = false;
    APPColor m_gridColor;
    APPColor m_seperatColor;
    QXCutsomHeaderSeperateStyle m_seperateStyle = QXCutsomHeaderSeperateStyle::defaultStyle;
    std::optional<APPColor> m_backgroundColor;
    bool m_forwarding = false;
};

class QXCustomHeaderViewBase : public QHeaderView {
    Q_OBJECT
public:
    // Makes a new cell (a QWidget that is a QXCustomHeaderViewCell).
    using CellFactory = std::function<QWidget *()>;
    // The widget as a cell of this header's type; null when it is not one.
    using CellTest = std::function<QXCustomHeaderViewCell *(QWidget *)>;

    QXCustomHeaderViewBase(CellFactory factory, CellTest cellTest, QWidget *parent = nullptr);
    ~QXCustomHeaderViewBase() override;

    // The header's height (20 until set); named apart from QWidget::height().
    double headerHeight() const { return m_height; }
    void setHeaderHeight(double height);
    // Fill of the header; none paints C001.
    const std::optional<APPColor> &backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<APPColor> &color);
    // The separators' colour (C016 until set); kept across theme switches.
    const APPColor &seperatColor() const { return m_seperatColor; }
    void setSeperatColor(const APPColor &color);
    QXCutsomHeaderSeperateStyle seperateStyle() const { return m_seperateStyle; }
    void setSeperateStyle(QXCutsomHeaderSeperateStyle style);
    bool firstGridLineEnabled() const { return m_firstGridLineEnabled; }
    void setFirstGridLineEnabled(bool enabled);
    bool lastGridLineEnabled() const { return m_lastGridLineEnabled; }
    void setLastGridLineEnabled(bool enabled);

    // The cell action: runs with the clicked cell on the next turn, while the target lives.
    // Nothing runs unless both are set.
    QObject *target() const { return m_target.data(); }
    void setTarget(QObject *target) { m_target = target; }
    void setAction(std::function<void(QWidget *cell)> action) { m_action = std::move(action); }
    void setAction(QObject *target, std::function<void(QWidget *cell)> action) {
        m_target = target;
        m_action = std::move(action);
    }
    bool hasAction() const { return static_cast<bool>(m_action); }

    // The pool of cells waiting for reuse.
    QList<QWidget *> reuseHeaderViews() const;
    bool isViewDidAppeared() const { return m_isViewDidAppeared; }
    QXCustomHeaderBackgroundView *backgroundView() const { return m_backgroundView; }

    // Places the background over the header and builds the cells (once, on the first show).
    virtual void setupBackgroundView();
    // The background's cells in child order.
    QList<QWidget *> cellWidgets() const;
    // Rebuilds every cell from the columns.
    virtual void reloadData();
    // The first cell bound to the column with the identifier; null for none.
    QWidget *cellWidgetForIdentifier(const QString &identifier) const;
    // Theme switch: grid colour C016, separators in the header's separator colour.
    virtual void updateAppearance();
    // A cell from the pool, or a new one, whose clicks reach handleViewView.
    virtual QWidget *dequeueReusableCell();
    virtual void handleViewView(QWidget *sender);
    // Puts the cells on their columns' places (cleared when the column count changed).
    virtual void layoutCells();

    QXCustomHeaderViewCell *asCell(QWidget *widget) const { return widget ? m_cellTest(widget) : nullptr; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void moveAllCellsToPool();
    QRect cellFrameAt(int visual) const;

    CellFactory m_factory;
    CellTest m_cellTest;
    double m_height = 20;
    std::optional<APPColor> m_backgroundColor;
    APPColor m_seperatColor;
    QXCutsomHeaderSeperateStyle m_seperateStyle = QXCutsomHeaderSeperateStyle::defaultStyle;
    bool m_firstGridLineEnabled = false;
    bool m_lastGridLineEnabled = false;
    QPointer<QObject> m_target;
    std::function<void(QWidget *)> m_action;
    QList<QPointer<QWidget>> m_reuseHeaderViews;
    bool m_isViewDidAppeared = false;
    QXCustomHeaderBackgroundView *m_backgroundView = nullptr;
};

// The typed front: Cell is a QWidget that is a QXCustomHeaderViewCell and has a plain
// constructor.
template <class Cell> class QXCustomHeaderView : public QXCustomHeaderViewBase {
    static_assert(std::is_base_of_v<QWidget, Cell> && std::is_base_of_v<QXCustomHeaderViewCell, Cell>,
                  "a header cell is a QWidget and a QXCustomHeaderViewCell");

public:
    explicit QXCustomHeaderView(QWidget *parent = nullptr)
        : QXCustomHeaderViewBase([]() -> QWidget * { return new Cell(); },
                                 [](QWidget *widget) -> QXCustomHeaderViewCell * { return dynamic_cast<Cell *>(widget); },
                                 parent) {}

    QList<Cell *> cells() const {
        QList<Cell *> result;
        for (QWidget *widget : cellWidgets())
            if (auto *cell = dynamic_cast<Cell *>(widget)) result.append(cell);
        return result;
    }
    Cell *cellForIdentifier(const QString &identifier) const {
        return dynamic_cast<Cell *>(cellWidgetForIdentifier(identifier));
    }
};
