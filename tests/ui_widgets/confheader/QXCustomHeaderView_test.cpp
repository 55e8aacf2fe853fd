// The header with widget cells: the separators, grid rectangles and frame line of each style,
// the resize cursor's reach, and on a table: cells on their columns through resizes and moves,
// recycled on a rebuild, clicks reaching the action a turn later, a drag on a separator
// resizing the column, a marked cursor left alone and the owner's separator colour kept.
#include "ui/tables/QXCustomHeaderView.h"

#include "support/wait.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXTableColumn.h"
#include "ui/tables/QXTableLogicModel.h"
#include "ui/views/QXCursorMarks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

#include <memory>

namespace qx_custom_header_view_test {

namespace {

// Mouse events sent straight to a widget (position in its coordinates).
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
void clickOn(QWidget *widget, const QPoint &at) {
    sendMouse(widget, QEvent::MouseButtonPress, at);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}
void moveOver(QWidget *widget, const QPoint &at) {
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton);
}

using Style = QXCutsomHeaderSeperateStyle;

// A cell that shows its column's title and reports clicks.
class TitleCell : public QWidget, public QXCustomHeaderViewCell {
public:
    QString title;
    void setTableColumn(const std::shared_ptr<QXTableColumn> &column) override {
        QXCustomHeaderViewCell::setTableColumn(column);
        title = column ? column->title() : QString();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *) override { sendCellAction(); }
};

const QList<QRectF> threeCells{QRectF(0, 0, 50, 20), QRectF(50, 0, 80, 20), QRectF(130, 0, 40, 20)};

struct HeaderTable {
    QXTableLogicModel model;
    QTableView table;
    QXCustomHeaderView<TitleCell> *header = nullptr;

    explicit HeaderTable(int columns = 3) {
        for (int i = 0; i < columns; ++i) addColumn(QStringLiteral("c%1").arg(i), 60 + 10 * i);
        header = new QXCustomHeaderView<TitleCell>(&table);
        header->setHeaderHeight(30);
        header->setSectionsMovable(true);
        table.setHorizontalHeader(header);
        table.setModel(&model);
        for (int i = 0; i < columns; ++i) header->resizeSection(i, 60 + 10 * i);
        table.resize(500, 200);
        table.show();
    }
    void addColumn(const QString &id, double width) {
        model.addColumn(QXTableColumn::columnWithIdentifier(id, id.toUpper(), width));
    }
    QRect sectionRect(int visual) const {
        const int logical = header->logicalIndex(visual);
        return QRect(header->sectionViewportPosition(logical), 0, header->sectionSize(logical), 30);
    }
    QStringList titles() const {
        QStringList result;
        for (TitleCell *cell : header->cells()) result.append(cell->title);
        return result;
    }
};

} // namespace

// ---- geometry ----

TEST(QXCustomHeaderGeometry, SeparatorsPerStyle) {
    using Lines = QList<QLineF>;
    const Lines fullHeight{QLineF(50, 0, 50, 20), QLineF(130, 0, 130, 20), QLineF(170, 0, 170, 20)};
    const Lines middleHalf{QLineF(50, 5, 50, 15), QLineF(130, 5, 130, 15)}; // none after the last
    EXPECT_EQ(QXCustomHeaderGeometry::separatorLines(threeCells, Style::defaultStyle), fullHeight);
    EXPECT_EQ(QXCustomHeaderGeometry::separatorLines(threeCells, Style::divider), middleHalf);
    EXPECT_EQ(QXCustomHeaderGeometry::separatorLines(threeCells, Style::dividerWidthLine), middleHalf);
    EXPECT_TRUE(QXCustomHeaderGeometry::separatorLines({}, Style::divider).isEmpty());
    EXPECT_TRUE(QXCustomHeaderGeometry::separatorLines({QRectF(0, 0, 10, 20)}, Style::divider).isEmpty());
}

TEST(QXCustomHeaderGeometry, GridRectanglesOnlyInTheDefaultStyle) {
    struct Case {
        QList<QRectF> cells;
        Style style;
        bool first, last;
        QList<QRectF> expected;
    };
    const QRectF one(0, 0, 10, 20);
    const QList<Case> cases{
        {threeCells, Style::defaultStyle, false, false, {threeCells[1]}},
        {threeCells, Style::defaultStyle, true, false, {threeCells[0], threeCells[1]}},
        {threeCells, Style::defaultStyle, true, true, threeCells},
        {threeCells, Style::divider, true, true, {}},
        {threeCells, Style::dividerWidthLine, true, true, {}},
        {{one}, Style::defaultStyle, true, false, {}}, // one cell needs both flags
        {{one}, Style::defaultStyle, false, true, {}},
        {{one}, Style::defaultStyle, true, true, {one}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXCustomHeaderGeometry::gridRects(c.cells, c.style, c.first, c.last), c.expected)
            << int(c.style) << c.first << c.last << c.cells.size();
}

TEST(QXCustomHeaderGeometry, FrameLineAndTheResizeReach) {
    const QRectF bounds(0, 0, 200, 30);
    const auto frame = QXCustomHeaderGeometry::frameLine(bounds, Style::defaultStyle);
    EXPECT_FALSE(frame.isLine);
    EXPECT_EQ(frame.rect, QRectF(-4, 0, 208, 30));
    EXPECT_EQ(frame.width, 2);
    const auto line = QXCustomHeaderGeometry::frameLine(bounds, Style::dividerWidthLine);
    EXPECT_TRUE(line.isLine);
    EXPECT_EQ(line.line, QLineF(0, 30, 200, 30)); // the bottom edge
    EXPECT_EQ(line.width, 1.5);

    const QList<QLineF> separators{QLineF(50, 5, 50, 15)};
    const QList<std::pair<QPointF, bool>> points{
        {{50, 10}, true},  {{51, 10}, true},  {{49, 5}, true},    {{50, 15.9}, true}, // within the round cap
        {{51.1, 10}, false}, {{50, 16.1}, false}, {{50, 2}, false}, {{60, 10}, false},
    };
    for (const auto &[point, on] : points)
        EXPECT_EQ(QXCustomHeaderGeometry::isOnSeparator(separators, point), on) << point.x() << "," << point.y();
    EXPECT_FALSE(QXCustomHeaderGeometry::isOnSeparator({}, QPointF(50, 10)));
}

// ---- on a table ----

TEST(QXCustomHeaderView, CellsFollowTheirColumnsAndAreRecycled) {
    HeaderTable t;
    ASSERT_TRUE(qx::test::waitUntil([&] { return t.header->cells().size() == 3; }));
    EXPECT_EQ(t.titles(), (QStringList{"C0", "C1", "C2"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.header->cells()[i]->geometry(), t.sectionRect(i));
    EXPECT_EQ(t.header->cellForIdentifier(QStringLiteral("c1")), t.header->cells()[1]);
    EXPECT_EQ(t.header->cellForIdentifier(QStringLiteral("none")), nullptr);
    EXPECT_EQ(t.header->sizeHint().height(), 30);

    t.header->resizeSection(0, 100);
    EXPECT_EQ(t.header->cells()[1]->geometry(), t.sectionRect(1));
    t.header->moveSection(2, 0);
    EXPECT_EQ(t.titles(), (QStringList{"C2", "C0", "C1"}));
    EXPECT_EQ(t.header->cells()[0]->geometry(), t.sectionRect(0));

    // A new column: no cells until the owner rebuilds, then the old cells come back.
    const QList<TitleCell *> before = t.header->cells();
    t.addColumn(QStringLiteral("c3"), 50);
    EXPECT_TRUE(t.header->cells().isEmpty());
    EXPECT_EQ(t.header->reuseHeaderViews().size(), 3);
    t.header->reloadData();
    const QList<TitleCell *> after = t.header->cells();
    ASSERT_EQ(after.size(), 4);
    for (TitleCell *cell : before) EXPECT_TRUE(after.contains(cell));
    EXPECT_TRUE(t.header->reuseHeaderViews().isEmpty());

    // A hidden column keeps its cell, not shown; the separators skip it.
    t.header->hideSection(t.model.indexOfColumn(QStringLiteral("c3")));
    EXPECT_EQ(t.header->cells().size(), 4);
    EXPECT_EQ(t.header->backgroundView()->cellFrames().size(), 3);

    // Showing the header again does not rebuild it.
    t.table.hide();
    t.table.show();
    EXPECT_EQ(t.header->cells(), after);
}

TEST(QXCustomHeaderView, AClickReachesTheActionOnTheNextTurn) {
    HeaderTable t;
    ASSERT_TRUE(qx::test::waitUntil([&] { return t.header->cells().size() == 3; }));
    QList<QWidget *> clicked;
    TitleCell *cell = t.header->cells()[1];

    // A target without an action: nothing.
    t.header->setTarget(&t.table);
    clickOn(cell, QPoint(20, 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(clicked.isEmpty());

    t.header->setAction(&t.table, [&](QWidget *sender) { clicked.append(sender); });
    clickOn(cell, QPoint(20, 10));
    EXPECT_TRUE(clicked.isEmpty()); // not yet
    ASSERT_TRUE(qx::test::waitUntil([&] { return !clicked.isEmpty(); }));
    EXPECT_EQ(clicked, QList<QWidget *>{cell});
}

TEST(QXCustomHeaderView, TheResizeCursorAndADragOnASeparator) {
    HeaderTable t;
    t.header->setSeperateStyle(Style::divider);
    ASSERT_TRUE(qx::test::waitUntil([&] { return t.header->cells().size() == 3; }));
    QXCustomHeaderBackgroundView *background = t.header->backgroundView();
    const int edge = t.sectionRect(0).right() + 1; // the first separator's x
    const QList<std::pair<QPoint, Qt::CursorShape>> points{
        {{edge, 15}, Qt::SplitHCursor}, {{edge - 1, 15}, Qt::SplitHCursor}, {{edge + 1, 10}, Qt::SplitHCursor},
        {{edge + 3, 15}, Qt::ArrowCursor}, {{edge, 2}, Qt::ArrowCursor}, // above the middle half
        {{t.sectionRect(2).right() + 1, 15}, Qt::ArrowCursor},        // none after the last cell
    };
    for (const auto &[point, shape] : points) {
        moveOver(background, point);
        EXPECT_EQ(background->cursor().shape(), shape) << point.x() << "," << point.y();
    }

    // A cursor another view has taken over is left alone.
    moveOver(background, QPoint(edge + 5, 15));
    ASSERT_EQ(background->cursor().shape(), Qt::ArrowCursor);
    QXCursorMarks::setOverrideCursor(QCursor(Qt::WaitCursor), QXCursorMarks::ignoreCursorIdentifier());
    moveOver(background, QPoint(edge, 15));
    EXPECT_EQ(background->cursor().shape(), Qt::ArrowCursor);
    QXCursorMarks::restoreOverrideCursor();
    EXPECT_TRUE(QXCursorMarks::currentCursorIdentifier().isEmpty());

    // A drag from the separator resizes the first column.
    const int before = t.header->sectionSize(0);
    TitleCell *first = t.header->cells()[0];
    const QPoint onEdge = first->mapFrom(background, QPoint(edge - 1, 15));
    sendMouse(first, QEvent::MouseButtonPress, onEdge);
    sendMouse(first, QEvent::MouseMove, onEdge + QPoint(25, 0));
    sendMouse(first, QEvent::MouseButtonRelease, onEdge + QPoint(25, 0));
    EXPECT_EQ(t.header->sectionSize(0), before + 25);
    EXPECT_EQ(t.header->cells()[0]->width(), before + 25);
}

TEST(QXCustomHeaderView, TheOwnersSeparatorColourOutlivesAThemeSwitch) {
    HeaderTable t;
    ASSERT_TRUE(qx::test::waitUntil([&] { return t.header->cells().size() == 3; }));
    t.header->setSeperatColor(QXPalette::C119());
    t.header->setSeperateStyle(Style::dividerWidthLine);
    t.header->setBackgroundColor(QXPalette::C013());
    emit APPAppearanceManager::sharedManager().themChanged();
    EXPECT_EQ(t.header->backgroundView()->seperatColor(), QXPalette::C119());
    EXPECT_EQ(t.header->backgroundView()->gridColor(), QXPalette::C016());
    EXPECT_EQ(t.header->backgroundView()->seperateStyle(), Style::dividerWidthLine);
}

} // namespace qx_custom_header_view_test
