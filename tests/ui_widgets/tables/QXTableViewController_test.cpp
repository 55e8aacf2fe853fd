// The single-table controller: insets before and after the view loads, double and context
// clicks only on cells, the autosave name kept on an empty one, the column factories, and a
// reload asked for from another thread showing its rows on the main thread.
#include "ui/tables/QXTableViewController.h"

#include "ui/tables/QXTableView.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QMenu>

#include <thread>

namespace qx_table_view_controller_test {

class Recording : public QXTableViewController {
public:
    QList<QPair<qint64, QString>> doubleClicks;
    QList<qint64> menus;
    QMenu menu;
    void tableViewDoubleClickAtRow(QTableView *, qint64 row, const std::shared_ptr<QXTableColumn> &column) override {
        doubleClicks.append({row, column->identifier()});
    }
    QMenu *tableViewRightClickMenuAtRow(QTableView *, qint64 row, const std::shared_ptr<QXTableColumn> &) override {
        menus.append(row);
        return &menu;
    }
};

QList<QXTableRow> threeRows() {
    return {QXTableDictionaryRow::make({{QStringLiteral("p"), 1}}), QXTableDictionaryRow::make({{QStringLiteral("p"), 3}}),
            QXTableDictionaryRow::make({{QStringLiteral("p"), 2}})};
}

TEST(QXTableViewController, InsetsBeforeAndAfterLoading) {
    QXTableViewController controller;
    controller.setInsets(QMarginsF(4, 8, 6, 10)); // left, top, right, bottom
    QWidget *view = controller.view();
    view->resize(300, 200);
    view->show();
    EXPECT_EQ(controller.tableView()->geometry(), QRect(4, 8, 300 - 4 - 6, 200 - 8 - 10));
    controller.setInsets(QMarginsF(0, 20, 0, 0));
    EXPECT_EQ(controller.tableView()->geometry(), QRect(0, 20, 300, 180));
    EXPECT_EQ(controller.rowHeight(), 26);
}

TEST(QXTableViewController, ClicksOnlyOnCells) {
    Recording controller;
    QAbstractItemModelTester tester(controller.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller.addTableColumnWithIdentifier(QStringLiteral("p"), QStringLiteral("P"), QStringLiteral("p"));
    controller.view()->resize(300, 300);
    controller.resetDatas(threeRows());
    controller.reloadData();
    controller.view()->show();

    controller.xtableDoubleClickAction(1, 0);
    controller.xtableDoubleClickAction(-1, -1); // the header or below the last row
    controller.xtableDoubleClickAction(3, 0);
    EXPECT_EQ(controller.doubleClicks, (QList<QPair<qint64, QString>>{{1, QStringLiteral("p")}}));

    EXPECT_EQ(controller.xtableMenuForEvent(QPoint(10, 26 + 5)), &controller.menu);
    EXPECT_EQ(controller.xtableMenuForEvent(QPoint(10, 26 * 3 + 20)), nullptr); // below the last row
    EXPECT_EQ(controller.menus, QList<qint64>{1});
}

TEST(QXTableViewController, ColumnsAutosaveNameAndBackgroundReload) {
    QXTableViewController controller;
    QAbstractItemModelTester tester(controller.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto plain = controller.addTableColumnWithIdentifier(QStringLiteral("a"), QStringLiteral("A"));
    const auto sortable = controller.addTableColumnWithIdentifier(QStringLiteral("p"), QStringLiteral("P"), QStringLiteral("p"));
    EXPECT_EQ(controller.tableView()->horizontalHeader()->sectionSize(0), 100);
    EXPECT_TRUE(plain->sortKey().isEmpty());
    EXPECT_EQ(controller.columnWithIdentifier(QStringLiteral("p")), 1);
    controller.view();
    controller.resetDatas(threeRows());
    controller.tableViewDidClickTableColumn(sortable);
    EXPECT_EQ(sortable->sortType(), QXSortTypeDescending);
    EXPECT_EQ(controller.rowObjectAt(0)->valueForKey(QStringLiteral("p"))->toInt(), 3);
    EXPECT_FALSE(sortable->indicatorImage().isNull());

    controller.setAutosaveName(QStringLiteral("com.iquarn.tableColumnAutoSaving.test.keep"));
    controller.setAutosaveName(QString());
    EXPECT_EQ(controller.autosaveName(), QStringLiteral("com.iquarn.tableColumnAutoSaving.test.keep"));

    std::thread worker([&] {
        controller.resetDatas(threeRows().mid(0, 2));
        controller.reloadData();
    });
    worker.join();
    EXPECT_EQ(controller.numberOfRows(), 3);
    ASSERT_TRUE(qx::test::waitUntil([&] { return controller.numberOfRows() == 2; }));
    EXPECT_EQ(controller.tableView()->model()->rowCount(), 2);
}

} // namespace qx_table_view_controller_test
