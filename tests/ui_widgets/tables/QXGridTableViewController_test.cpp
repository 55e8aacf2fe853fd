// The grid table: the fixed part over the frozen columns that show (a hidden frozen column
// takes no room in either table), the vertical position, selection and hovered row kept in step, keys
// from the fixed part moving the shared selection, no column dropped among the twins, widths
// copied across only from the user's divider drag, and the saved names of the two tables.
#include "ui/tables/QXGridTableViewController.h"

#include "platform/user_defaults.h"
#include "ui/tables/QXTableView.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

namespace qx_grid_table_test {

class Grid {
public:
    QXGridTableViewController controller;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit Grid(int frozen, qx::UserDefaults *defaults = nullptr) {
        tester = std::make_unique<QAbstractItemModelTester>(controller.model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Warning);
        // A scrolling column first: the frozen ones still lead.
        controller.addSlideableTableColumn(QXTableColumn::columnWithIdentifier(QStringLiteral("s0"), 90));
        for (int i = 0; i < frozen; ++i)
            controller.addFixableTableColumn(QXTableColumn::columnWithIdentifier(QStringLiteral("f%1").arg(i), 80 - 20 * i));
        for (int i = 1; i < 6; ++i)
            controller.addSlideableTableColumn(QXTableColumn::columnWithIdentifier(QStringLiteral("s%1").arg(i), 90));
        if (defaults) controller.setAutosaveName(QStringLiteral("com.iquarn.grid.test"), defaults);
        QList<QXTableRow> rows;
        for (int i = 0; i < 60; ++i) rows.append(QXTableDictionaryRow::make({{QStringLiteral("n"), i}}));
        controller.resetDatas(rows);
        controller.reloadData();
        controller.view()->resize(400, 300);
        controller.view()->show();
        EXPECT_TRUE(qx::test::waitUntil([&] { return controller.viewDidLoaded(); }));
    }
    QHeaderView *fixedHeader() { return controller.fixableTableView()->horizontalHeader(); }
    QHeaderView *slideHeader() { return controller.slideableTableView()->horizontalHeader(); }

    // A drag on the right divider of the section at `logical` by `dx`, as the user does it.
    static void dragDivider(QHeaderView *header, int logical, int dx) {
        QWidget *viewport = header->viewport();
        const QPointF at(header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1, header->height() / 2);
        const QPointF to = at + QPointF(dx, 0);
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QApplication::sendEvent(viewport, &move);
        QApplication::sendEvent(viewport, &release);
    }
};

TEST(QXGridTableViewController, FixedPartCoversTheFrozenColumnsThatShow) {
    Grid grid(2);
    QXGridTableViewController &c = grid.controller;
    ASSERT_EQ(c.tableColumns().size(), 8);
    EXPECT_EQ(c.tableColumns().at(0)->identifier(), QStringLiteral("f0"));
    EXPECT_EQ(c.tableColumns().at(1)->identifier(), QStringLiteral("f1"));
    EXPECT_EQ(c.tableColumns().at(2)->identifier(), QStringLiteral("s0"));
    for (int logical = 0; logical < 8; ++logical) {
        EXPECT_EQ(grid.fixedHeader()->isSectionHidden(logical), logical >= 2) << logical;
        EXPECT_FALSE(grid.slideHeader()->isSectionHidden(logical)) << logical;
    }
    EXPECT_EQ(c.fixedView()->geometry(), QRect(0, 1, 140, c.slideableTableView()->viewport()->geometry().bottom() + 1));
    // The horizontal bar runs under the fixed part.
    QScrollBar *bar = c.slideableTableView()->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_LE(c.fixedView()->geometry().bottom(), bar->mapTo(c.gridView(), QPoint(0, 0)).y());
    EXPECT_EQ(bar->mapTo(c.gridView(), QPoint(0, 0)).x(), 0);

    // A frozen column hidden in either table is hidden in both and takes no room.
    grid.slideHeader()->hideSection(1);
    EXPECT_TRUE(grid.fixedHeader()->isSectionHidden(1));
    EXPECT_EQ(c.fixedWidth(), 80);
    EXPECT_EQ(c.fixedView()->width(), 80);
    EXPECT_TRUE(c.tableColumns().at(1)->isHidden());
    grid.fixedHeader()->showSection(1);
    EXPECT_FALSE(grid.slideHeader()->isSectionHidden(1));
    EXPECT_EQ(c.fixedView()->width(), 140);
    EXPECT_FALSE(c.tableColumns().at(1)->isHidden());
    // The fixable table's hidden scrolling columns stay shown for the columns themselves.
    EXPECT_FALSE(c.tableColumns().at(2)->isHidden());
}

TEST(QXGridTableViewController, ScrollSelectionAndKeysStayInStep) {
    Grid grid(1);
    QXGridTableViewController &c = grid.controller;
    QXXTableView *fixed = c.fixableTableView();
    QXXTableView *slide = c.slideableTableView();
    EXPECT_EQ(fixed->selectionModel(), slide->selectionModel());

    slide->verticalScrollBar()->setValue(7);
    EXPECT_EQ(fixed->verticalScrollBar()->value(), 7);
    fixed->verticalScrollBar()->setValue(3);
    EXPECT_EQ(slide->verticalScrollBar()->value(), 3);

    fixed->selectRow(4);
    EXPECT_TRUE(slide->selectionModel()->isRowSelected(4, {}));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(fixed, &down);
    EXPECT_EQ(slide->currentIndex().row(), 5);
    EXPECT_TRUE(fixed->selectionModel()->isRowSelected(5, {}));
    EXPECT_FALSE(fixed->selectionModel()->isRowSelected(4, {}));

    // The row under the pointer in one table is hovered in both.
    slide->verticalScrollBar()->setValue(0);
    const QPoint overRow2(slide->columnViewportPosition(3) + 5, slide->rowViewportPosition(2) + 5);
    QMouseEvent move(QEvent::MouseMove, overRow2, slide->viewport()->mapToGlobal(overRow2), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(slide->viewport(), &move);
    EXPECT_EQ(c.hoveredRowShown(true), 2);
    EXPECT_EQ(c.hoveredRowShown(false), 2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(slide, &leave);
    EXPECT_EQ(c.hoveredRowShown(true), -1);

    // A reload keeps the two positions together.
    slide->verticalScrollBar()->setValue(9);
    c.reloadData();
    EXPECT_EQ(fixed->verticalScrollBar()->value(), slide->verticalScrollBar()->value());
}

TEST(QXGridTableViewController, NoColumnIsDroppedAmongTheTwins) {
    struct Case {
        int frozen, from, to;
        bool moved;
    };
    const QList<Case> cases = {
        {2, 4, 0, false}, {2, 4, 1, false}, {2, 4, 2, true}, {2, 4, 6, true}, {0, 4, 0, true},
    };
    for (const Case &m : cases) {
        SCOPED_TRACE(testing::Message() << "frozen " << m.frozen << " " << m.from << "→" << m.to);
        Grid grid(m.frozen);
        int moves = 0;
        QObject::connect(grid.slideHeader(), &QHeaderView::sectionMoved, [&] { ++moves; });
        const int logical = grid.slideHeader()->logicalIndex(m.from);
        grid.slideHeader()->moveSection(m.from, m.to);
        EXPECT_EQ(grid.slideHeader()->visualIndex(logical), m.moved ? m.to : m.from);
        EXPECT_EQ(moves, 1); // the move back is told to no one
        for (int p = 0; p < m.frozen; ++p) EXPECT_EQ(grid.slideHeader()->logicalIndex(p), p);
    }
}

TEST(QXGridTableViewController, UserResizeCrossesButCodeResizeDoesNot) {
    Grid grid(2);
    QXGridTableViewController &c = grid.controller;

    Grid::dragDivider(grid.fixedHeader(), 0, 50);
    EXPECT_TRUE(c.currentIsFixHeader());
    EXPECT_EQ(grid.fixedHeader()->sectionSize(0), 130);
    EXPECT_EQ(grid.slideHeader()->sectionSize(0), 130);
    EXPECT_EQ(c.fixedView()->width(), 190);
    EXPECT_EQ(c.tableColumns().at(0)->width(), 130);

    // Set by code, even from the header pressed last: each table keeps its own.
    grid.fixedHeader()->resizeSection(0, 100);
    EXPECT_EQ(grid.slideHeader()->sectionSize(0), 130);
    EXPECT_EQ(c.fixedView()->width(), 160);
    grid.fixedHeader()->resizeSection(0, 130);

    // From the twin in the slideable table's header the other way.
    Grid::dragDivider(grid.slideHeader(), 1, -20);
    EXPECT_FALSE(c.currentIsFixHeader());
    EXPECT_EQ(grid.slideHeader()->sectionSize(1), 40);
    EXPECT_EQ(grid.fixedHeader()->sectionSize(1), 40);
    EXPECT_EQ(c.fixedView()->width(), 170);

    // A scrolling column has no twin.
    Grid::dragDivider(grid.slideHeader(), 3, 25);
    EXPECT_EQ(grid.slideHeader()->sectionSize(3), 115);
    EXPECT_EQ(grid.fixedHeader()->sectionSize(0), 130);
    EXPECT_EQ(grid.fixedHeader()->sectionSize(1), 40);
    EXPECT_EQ(c.fixedView()->width(), 170);
}

TEST(QXGridTableViewController, AutosaveNamesOfTheTwoTables) {
    QTemporaryDir dir;
    qx::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    {
        Grid grid(1, &defaults);
        QXGridTableViewController &c = grid.controller;
        EXPECT_EQ(c.fixableTableView()->autosaveName(), QStringLiteral("com.iquarn.grid.test_fixable"));
        EXPECT_EQ(c.slideableTableView()->autosaveName(), QStringLiteral("com.iquarn.grid.test_slideable"));
        EXPECT_EQ(c.autosaveName(), QStringLiteral("com.iquarn.grid.test"));
        c.setAutosaveName(QString());
        EXPECT_EQ(c.autosaveName(), QStringLiteral("com.iquarn.grid.test"));
        // Only our suffix comes off.
        c.setAutosaveName(QStringLiteral("a_fixable_b"), &defaults);
        EXPECT_EQ(c.autosaveName(), QStringLiteral("a_fixable_b"));
        c.setAutosaveName(QStringLiteral("com.iquarn.grid.test"), &defaults);

        Grid::dragDivider(grid.fixedHeader(), 0, 10);
        grid.fixedHeader()->hideSection(0);
        ASSERT_TRUE(qx::test::waitUntil([&] {
            return !c.fixableTableView()->columnAutosave()->hasPendingSave() &&
                   !c.slideableTableView()->columnAutosave()->hasPendingSave();
        }));
    }
    Grid restarted(1, &defaults);
    EXPECT_TRUE(restarted.fixedHeader()->isSectionHidden(0));
    EXPECT_TRUE(restarted.slideHeader()->isSectionHidden(0));
    EXPECT_EQ(restarted.controller.fixedView()->width(), 0);
    for (int logical = 1; logical < 7; ++logical) EXPECT_TRUE(restarted.fixedHeader()->isSectionHidden(logical));
    restarted.fixedHeader()->showSection(0);
    EXPECT_EQ(restarted.fixedHeader()->sectionSize(0), 90);
    EXPECT_EQ(restarted.slideHeader()->sectionSize(0), 90);
}

} // namespace qx_grid_table_test
