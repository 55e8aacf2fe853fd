// The record binder: changes reported in one turn reach the views as one dataChanged per run
// of consecutive rows over the union of their columns, on the main thread whoever reported
// them; removed rows and resets drop what was pending; a quote record's monitor reports
// through it. Every model is checked by QAbstractItemModelTester.
#include "ui/tables/QXTableRecordBinder.h"

#include "core/security/QXSecurity.h"
#include "ui/tables/QXTableLogicModel.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QThread>

#include <thread>
#include <vector>

namespace qx_table_record_binder_test {

struct Range {
    int firstRow, lastRow, firstColumn, lastColumn;
    bool operator==(const Range &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Range &r) {
    return os << "rows " << r.firstRow << ".." << r.lastRow << " columns " << r.firstColumn << ".." << r.lastColumn;
}

// Records every dataChanged of a model, and whether each came on the main thread.
struct ChangeLog {
    std::vector<Range> ranges;
    bool allOnMain = true;
    void attach(QAbstractItemModel *model) {
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [this](const QModelIndex &tl, const QModelIndex &br) {
                             ranges.push_back({tl.row(), br.row(), tl.column(), br.column()});
                             allOnMain = allOnMain && QThread::currentThread() == qApp->thread();
                         }, Qt::DirectConnection);
    }
};

class QXTableRecordBinderTest : public testing::Test {
protected:
    void SetUp() override {
        model = std::make_unique<QXTableLogicModel>(2);
        for (int c = 0; c < 5; ++c)
            model->addColumn(QXTableColumn::columnWithIdentifier(QStringLiteral("c%1").arg(c)));
        for (int r = 0; r < 10; ++r) rows.append(QXTableDictionaryRow::make({{QStringLiteral("c0"), r}}));
        model->setShowingRows(rows);
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        binder = std::make_unique<QXTableRecordBinder>(model.get());
        log.attach(model.get());
    }
    // Runs the event loop until the binder has delivered.
    void deliver() {
        ASSERT_TRUE(qx::test::waitUntil([&] { return !binder->hasPendingChanges(); }));
        QCoreApplication::processEvents();
    }
    QXTableRecordBinder::RecordKey key(int row) const { return rows.at(row).get(); }

    std::unique_ptr<QXTableLogicModel> model;
    QList<QXTableRow> rows;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<QXTableRecordBinder> binder;
    ChangeLog log;
};

TEST_F(QXTableRecordBinderTest, ChangesOfOneTurnBecomeOneRangePerRunOfRows) {
    int deliveries = 0;
    QObject::connect(binder.get(), &QXTableRecordBinder::changesDelivered, [&](int) { ++deliveries; });
    binder->recordChanged(key(1), {1});
    binder->recordChanged(key(2), {3});
    binder->recordChanged(key(3));               // every column
    binder->recordChanged(key(1), {0});          // the same record again
    binder->recordChanged(key(6), {2});
    binder->recordChanged(key(5), {2, 0, -4});   // negative columns ignored
    binder->recordChanged(key(9), {4, 40});      // past the last column: cut off
    binder->recordChanged(key(8), QList<int>{}); // no column: nothing
    binder->recordChanged(nullptr);
    const QXTableRow stranger = QXTableDictionaryRow::make({});
    binder->recordChanged(stranger); // not shown
    EXPECT_TRUE(log.ranges.empty()) << "nothing before the turn ends";

    deliver();
    const std::vector<Range> expected{{1, 3, 0, 4}, {5, 6, 0, 2}, {9, 9, 4, 4}};
    EXPECT_EQ(log.ranges, expected);
    EXPECT_EQ(deliveries, 1);

    log.ranges.clear();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.ranges.empty()) << "a turn without changes sends nothing";
}

TEST_F(QXTableRecordBinderTest, ChangesFollowTheRecordToItsCurrentRow) {
    // Rows reordered (a sort resets the shown rows), then reported: delivered at the new rows.
    QList<QXTableRow> reversed(rows.crbegin(), rows.crend());
    model->setShowingRows(reversed);
    binder->recordChanged(key(0), {1}); // now row 9
    binder->recordChanged(key(1), {2}); // now row 8
    deliver();
    EXPECT_EQ(log.ranges, (std::vector<Range>{{8, 9, 1, 2}}));
}

TEST_F(QXTableRecordBinderTest, ResetDropsWhatWasPending) {
    binder->recordChanged(key(2));
    binder->recordChanged(key(3));
    model->setShowingRows(rows); // the reset shows the current values
    EXPECT_FALSE(binder->hasPendingChanges());
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.ranges.empty());

    // A record that left the table is skipped, the others still delivered.
    binder->recordChanged(key(4));
    binder->recordChanged(key(5));
    model->setShowingRows(rows.mid(5));
    binder->recordChanged(key(4));
    binder->recordChanged(key(6));
    deliver();
    EXPECT_EQ(log.ranges, (std::vector<Range>{{1, 1, 0, 4}}));
}

TEST_F(QXTableRecordBinderTest, ChangesFromWorkerThreadsArriveOnMain) {
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([this, w] {
            for (int round = 0; round < 200; ++round)
                for (int r = w; r < 10; r += 4) binder->recordChanged(key(r), {round % 5});
        });
    for (std::thread &t : workers) t.join();
    deliver();
    ASSERT_FALSE(log.ranges.empty());
    EXPECT_TRUE(log.allOnMain);
    std::vector<bool> seen(10, false);
    for (const Range &r : log.ranges)
        for (int row = r.firstRow; row <= r.lastRow; ++row) seen[size_t(row)] = true;
    EXPECT_EQ(seen, std::vector<bool>(10, true));
}

// A plain item model whose records are the first-column items.
class QXTableRecordBinderItemsTest : public testing::Test {
protected:
    void SetUp() override {
        model.setRowCount(6);
        model.setColumnCount(3);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 3; ++c) model.setItem(r, c, new QStandardItem(QStringLiteral("%1:%2").arg(r).arg(c)));
        tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        binder = std::make_unique<QXTableRecordBinder>(&model, [this](int row) -> QXTableRecordBinder::RecordKey {
            return model.item(row, 0);
        });
        log.attach(&model);
    }
    QXTableRecordBinder::RecordKey key(int row) { return model.item(row, 0); }

    QStandardItemModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<QXTableRecordBinder> binder;
    ChangeLog log;
};

TEST_F(QXTableRecordBinderItemsTest, RemovedRowsDropTheirPendingChanges) {
    const auto kept1 = key(1), removed = key(2), kept4 = key(4);
    binder->recordChanged(kept1, {0});
    binder->recordChanged(removed, {1});
    binder->recordChanged(kept4, {2});
    model.removeRows(2, 1);
    EXPECT_TRUE(binder->hasPendingChanges());
    ASSERT_TRUE(qx::test::waitUntil([&] { return !binder->hasPendingChanges(); }));
    QCoreApplication::processEvents();
    // Row 4 moved up to 3; the removed row's change is gone, so rows 1 and 3 are not joined.
    EXPECT_EQ(log.ranges, (std::vector<Range>{{1, 1, 0, 0}, {3, 3, 2, 2}}));
}

TEST_F(QXTableRecordBinderItemsTest, RowsChangedByAListenerSendTheRestAgainAtTheirNewRows) {
    bool removedOnce = false;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model, [&] {
        if (!std::exchange(removedOnce, true)) model.removeRows(2, 1);
    });
    const auto k0 = key(0), k4 = key(4);
    binder->recordChanged(k0, {1});
    binder->recordChanged(k4, {1});
    ASSERT_TRUE(qx::test::waitUntil([&] { return log.ranges.size() >= 2; }));
    // Row 4 became row 3 after the first delivery removed row 2.
    EXPECT_EQ(log.ranges, (std::vector<Range>{{0, 0, 1, 1}, {3, 3, 1, 1}}));
}

TEST(QXTableRecordBinderSecurity, QuoteRecordMonitorReportsThroughTheBinder) {
    std::vector<std::shared_ptr<QXSecurity>> securities;
    for (int i = 0; i < 3; ++i)
        securities.push_back(std::make_shared<QXSecurity>(QStringLiteral("US"), QStringLiteral("S%1").arg(i),
                                                          QStringLiteral("STK")));
    QStandardItemModel model(3, 4);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QXTableRecordBinder binder(&model, [&](int row) -> QXTableRecordBinder::RecordKey {
        return securities.at(size_t(row)).get();
    });
    ChangeLog log;
    log.attach(&model);
    for (const auto &security : securities) security->addUpdateMonitor(binder.securityMonitor());

    // A push updating every record twice in one turn.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto &security : securities) security->informMonitorPropertyChanged();
    ASSERT_TRUE(qx::test::waitUntil([&] { return !log.ranges.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.ranges, (std::vector<Range>{{0, 2, 0, 3}}));
}

} // namespace qx_table_record_binder_test
