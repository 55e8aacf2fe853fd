// The table, outline and collection bases: where keys go (a letter in the main window reaches
// its key equivalents and selects nothing; arrows still move the selection), the grid drawn
// only under existing rows, the hovered row following the pointer, and the extended table's
// key callback and live-scroll notification.
#include "ui/tables/QXTableView.h"

#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "ui/tables/QXCustomTableHeaderView.h"
#include "ui/tables/QXCollectionView.h"
#include "ui/tables/QXOutlineView.h"
#include "ui/tables/QXTableLogicViewController.h"
#include "ui/views/QXView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTest>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "support/wait.h"

#include <memory>
#include <vector>

// The main window's class as the shell names it: the tables only ask a window for its class.
class QXMainWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

namespace qx_table_view_test {

TEST(QXTableKeyPolicy, Routes) {
    struct Case {
        int key;
        bool inMain, dropOutside;
        QXTableKeyRoute expected;
    };
    using R = QXTableKeyRoute;
    const std::vector<Case> cases = {
        {Qt::Key_Down, true, true, R::base},    {Qt::Key_Left, false, true, R::base},
        {Qt::Key_Return, true, false, R::base}, {Qt::Key_Enter, true, false, R::window},
        {Qt::Key_A, true, false, R::window},    {Qt::Key_A, false, false, R::base},
        {Qt::Key_A, false, true, R::drop},      {Qt::Key_Space, true, true, R::window},
    };
    for (const Case &test : cases)
        EXPECT_EQ(QXTableKeyPolicy::route(test.key, test.inMain, test.dropOutside), test.expected) << test.key;
}

TEST(QXTableGrid, LinesOnlyUnderExistingRows) {
    const QList<QPair<int, int>> rows = {{0, 26}, {26, 52}};
    const QList<QPair<int, int>> columns = {{0, 100}, {100, 150}};
    EXPECT_EQ(QXTableGrid::lines(rows, columns, 3),
              (QList<QRect>{QRect(0, 25, 150, 1), QRect(0, 51, 150, 1), QRect(99, 0, 1, 52), QRect(149, 0, 1, 52)}));
    EXPECT_EQ(QXTableGrid::lines(rows, columns, 1), (QList<QRect>{QRect(99, 0, 1, 52), QRect(149, 0, 1, 52)}));
    EXPECT_TRUE(QXTableGrid::lines(rows, columns, 0).isEmpty());
    EXPECT_TRUE(QXTableGrid::lines({}, columns, 3).isEmpty());
}

std::unique_ptr<QStandardItemModel> letters(int rows) {
    auto model = std::make_unique<QStandardItemModel>(rows, 2);
    for (int r = 0; r < rows; ++r) {
        model->setItem(r, 0, new QStandardItem(QString(QChar(u'a' + r))));
        model->setItem(r, 1, new QStandardItem(QString::number(r)));
    }
    return model;
}

TEST(QXTableView, LettersInTheMainWindowGoToItsKeyEquivalents) {
    QXMainWindow window;
    auto *layout = new QVBoxLayout(&window);
    auto *shortcuts = new QXView;
    QList<int> offered;
    shortcuts->setKeyEquivalentAction([&](QKeyEvent *event) { offered.append(event->key()); });
    auto *table = new QXTableView;
    layout->addWidget(shortcuts);
    layout->addWidget(table);
    const auto model = letters(4);
    table->setModel(model.get());
    window.resize(300, 300);
    window.show();
    table->setFocus();
    table->setCurrentIndex(model->index(0, 0));

    QTest::keyClick(table, Qt::Key_C); // a type-ahead search would select row "c"
    EXPECT_EQ(offered, QList<int>{Qt::Key_C});
    EXPECT_EQ(table->currentIndex().row(), 0);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 1);
    EXPECT_EQ(offered.size(), 1);
}

TEST(QXXTableView, KeyCallbackTakesEveryKeyAndEachKeyPostsLiveScroll) {
    QXXTableView table;
    const auto model = letters(3);
    table.setModel(model.get());
    table.resize(200, 200);
    table.show();
    table.setCurrentIndex(model->index(0, 0));
    int posts = 0;
    const auto token = qx::NotificationCenter::defaultCenter().observe(
        QXXTableView::liveScrollNotification(), [&](const qx::Notification &) { ++posts; });

    QTest::keyClick(&table, Qt::Key_B); // outside the main window: dropped, no type-ahead
    EXPECT_EQ(table.currentIndex().row(), 0);
    QList<int> taken;
    table.setKeyDownEvent([&](QKeyEvent *event) { taken.append(event->key()); });
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(table.currentIndex().row(), 0);
    EXPECT_EQ(taken, QList<int>{Qt::Key_Down});
    EXPECT_EQ(posts, 2);
    qx::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(QXXTableView, GridAndLastLineFollowRowsAndColumns) {
    QXTableLogicViewController controller;
    controller.addTableColumn(QXTableColumn::columnWithIdentifier(QStringLiteral("a"), QStringLiteral("A"), 80));
    QXXTableView table;
    table.setModel(controller.model());
    table.horizontalHeader()->resizeSection(0, 80);
    table.setGridStyleMask(3);
    table.resize(300, 200);
    table.show();
    EXPECT_EQ(table.lastLineRect(), QRect(80, 0, 1, table.viewport()->height()));
    table.setShowLastColumnGridLine(false);
    EXPECT_TRUE(table.lastLineRect().isEmpty());
    // No rows: nothing for the grid to draw.
    struct Probe : QXXTableView {
        using QXXTableView::visibleRowSpans;
    };
    EXPECT_TRUE(static_cast<Probe &>(table).visibleRowSpans().isEmpty());
    controller.resetDatas({QXTableDictionaryRow::make({}), QXTableDictionaryRow::make({})});
    controller.reloadData();
    table.verticalHeader()->setDefaultSectionSize(26);
    EXPECT_EQ(static_cast<Probe &>(table).visibleRowSpans(), (QList<QPair<int, int>>{{0, 26}, {26, 52}}));
}

void moveTo(QWidget *viewport, const QPoint &point) {
    QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

TEST(QXMouseTrackableTableView, HoverFollowsThePointerNewRowFirst) {
    QXMouseTrackableTableView table;
    const auto model = letters(6);
    table.setModel(model.get());
    table.verticalHeader()->setDefaultSectionSize(20);
    table.resize(200, 200);
    table.show();
    QList<QPair<int, int>> changes;
    QObject::connect(&table, &QXTableView::hoveredRowChanged,
                     [&](int row, int previous) { changes.append({row, previous}); });
    moveTo(table.viewport(), QPoint(10, 65)); // row 3
    moveTo(table.viewport(), QPoint(20, 70)); // still row 3
    moveTo(table.viewport(), QPoint(10, 85)); // row 4
    EXPECT_EQ(table.hoveredRow(), 4);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&table, &leave);
    EXPECT_EQ(table.hoveredRow(), -1);
    EXPECT_EQ(changes, (QList<QPair<int, int>>{{3, -1}, {4, 3}, {-1, 4}}));
}

TEST(QXOutlineView, RowLinesOnlyWithMaskTwo) {
    QXOutlineView outline;
    const auto model = letters(3);
    outline.setModel(model.get());
    outline.resize(200, 200);
    outline.show();
    EXPECT_TRUE(outline.gridLines().isEmpty());
    outline.setGridStyleMask(3);
    EXPECT_TRUE(outline.gridLines().isEmpty());
    outline.setGridStyleMask(2);
    const QList<QRect> lines = outline.gridLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.first().height(), 1);
    EXPECT_EQ(lines.first().y(), outline.visualRect(model->index(0, 0)).bottom());
}

TEST(QXCollectionView, DisabledKeysAreIgnored) {
    QXCollectionView view;
    const auto model = letters(3);
    view.setModel(model.get());
    view.show();
    view.setCurrentIndex(model->index(0, 0));
    view.setDisableKeyEvent(true);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.currentIndex().row(), 0);
    view.setDisableKeyEvent(false);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.currentIndex().row(), 1);
}

struct ControlledTable {
    QXTableLogicViewController controller;
    QXXTableView table;
    std::shared_ptr<QXTableColumn> name, price;
    ControlledTable() {
        name = QXTableColumn::columnWithIdentifier(QStringLiteral("name"), QStringLiteral("Name"), 120);
        price = QXTableColumn::columnWithIdentifier(QStringLiteral("price"), QStringLiteral("Price"), 90);
        price->setSortKey(QStringLiteral("price"));
        controller.addTableColumn(name);
        controller.addTableColumn(price);
        controller.setupTableView(&table);
        table.resize(400, 200);
    }
};

TEST(QXTableLogicViewController, HeaderClickOnTheTableSortsAndLayoutSurvivesARestart) {
    QTemporaryDir dir;
    qx::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    const QString name = QStringLiteral("com.iquarn.tableColumnAutoSaving.7.quotes");
    {
        ControlledTable t;
        t.controller.resetDatas({QXTableDictionaryRow::make({{QStringLiteral("price"), 1}}),
                                 QXTableDictionaryRow::make({{QStringLiteral("price"), 5}})});
        t.controller.reloadData();
        t.table.show();
        auto *header = qobject_cast<QXCustomTableHeaderView *>(t.table.horizontalHeader());
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->sectionSize(0), 120);
        t.table.resizeColumnToContents(0); // a double click on the divider
        EXPECT_EQ(header->sectionSize(0), 200);
        header->resizeSection(0, 120);
        const QPoint priceHeader(header->sectionViewportPosition(1) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, priceHeader);
        EXPECT_EQ(t.price->sortType(), QXSortTypeDescending);
        EXPECT_EQ(t.controller.rowObjectAt(0)->valueForKey(QStringLiteral("price"))->toInt(), 5);

        t.table.setAutosaveName(name, &defaults);
        header->moveSection(1, 0);
        header->resizeSection(0, 150); // name
        header->hideSection(0);
        ASSERT_TRUE(qx::test::waitUntil([&] { return !t.table.columnAutosave()->hasPendingSave(); }));
        EXPECT_EQ(t.name->width(), 150);
        EXPECT_TRUE(t.name->isHidden());
    }
    ControlledTable restarted;
    restarted.table.setAutosaveName(name, &defaults);
    QHeaderView *header = restarted.table.horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 1); // price first
    EXPECT_TRUE(header->isSectionHidden(0));
    EXPECT_FALSE(restarted.table.columnAutosave()->hasPendingSave()); // restoring is no change
    header->showSection(0);
    EXPECT_EQ(header->sectionSize(0), 150);
}

} // namespace qx_table_view_test

#include "QXTableView_test.moc"
