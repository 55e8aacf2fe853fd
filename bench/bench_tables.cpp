// A live quote table: 5,000 rows of 20 columns whose rows all change at 4 Hz, offscreen. Measures
// the main-thread time of one second of updates (four ticks: the records' new values, the
// model telling the view, and the visible rows repainted) for our table (records, the record
// binder, the table logic model and our table view) next to a plain QTableView over a
// QStandardItemModel given the same values cell by cell, in the same run.
//
// Counters: ours_ms and plain_ms (main-thread milliseconds per second of updates) and their
// ratio. Target: ratio <= 0.5 and ours_ms < 100. After the run each table's model must show every
// row's last values; when one does not the run fails (an error and a non-zero exit).
#include "core/QXCoreInstall.h"
#include "data/QXDataInstall.h"
#include "diagnostics/QXDiagnosticsInstall.h"
#include "net/QXNetInstall.h"
#include "ui/QXUiInstall.h"
#include "ui/tables/QXTableLogicViewController.h"
#include "ui/tables/QXTableRecordBinder.h"
#include "ui/tables/QXTableView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench_tables {

constexpr int kRows = 5000;
constexpr int kColumns = 20;
constexpr int kTicksPerSecond = 4;

bool g_failed = false;

QString columnKey(int column) { return QStringLiteral("q%1").arg(column); }

// A quote row: its values by column; the key of column c is "q<c>".
class QuoteRecord : public QXTableRowObject {
public:
    std::optional<qx::Value> valueForKey(const QString &key) const override {
        static const QHash<QString, int> indexOfKey = [] {
            QHash<QString, int> map;
            for (int c = 0; c < kColumns; ++c) map.insert(columnKey(c), c);
            return map;
        }();
        const auto it = indexOfKey.constFind(key);
        if (it == indexOfKey.cend()) return std::nullopt;
        return qx::Value(values[size_t(it.value())]);
    }
    std::array<double, kColumns> values{};
};

double valueAt(int tick, int row, int column) { return tick * 1000.0 + row * 0.01 + column * 0.0001; }

struct OurTable {
    QXTableLogicViewController controller{2};
    std::unique_ptr<QXTableView> view;
    std::unique_ptr<QXTableRecordBinder> binder;
    std::vector<std::shared_ptr<QuoteRecord>> records;

    OurTable() {
        for (int c = 0; c < kColumns; ++c)
            controller.addTableColumn(QXTableColumn::columnWithIdentifier(columnKey(c), columnKey(c), 60));
        QList<QXTableRow> rows;
        for (int r = 0; r < kRows; ++r) {
            records.push_back(std::make_shared<QuoteRecord>());
            rows.append(records.back());
        }
        controller.resetDatas(rows);
        controller.reloadData();
        view = std::make_unique<QXTableView>();
        controller.setupTableView(view.get());
        view->resize(1280, 800);
        view->show();
        binder = std::make_unique<QXTableRecordBinder>(controller.model());
        QApplication::processEvents();
    }
    void tick(int t) {
        for (int r = 0; r < kRows; ++r) {
            QuoteRecord &record = *records[size_t(r)];
            for (int c = 0; c < kColumns; ++c) record.values[size_t(c)] = valueAt(t, r, c);
            binder->recordChanged(&record);
        }
        QApplication::processEvents(); // the binder's delivery and any update Qt schedules
        view->viewport()->repaint();
    }
    bool shows(int t) const {
        const QAbstractItemModel *model = controller.model();
        if (model->rowCount() != kRows) return false;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (model->data(model->index(r, c)).toDouble() != valueAt(t, r, c)) return false;
        return true;
    }
};

struct PlainTable {
    QStandardItemModel model{kRows, kColumns};
    QTableView view;

    PlainTable() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) model.setItem(r, c, new QStandardItem());
        view.setModel(&model);
        view.verticalHeader()->setDefaultSectionSize(26);
        view.horizontalHeader()->setDefaultSectionSize(60);
        view.resize(1280, 800);
        view.show();
        QApplication::processEvents();
    }
    void tick(int t) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) model.item(r, c)->setData(valueAt(t, r, c), Qt::DisplayRole);
        QApplication::processEvents();
        view.viewport()->repaint();
    }
    bool shows(int t) const {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (model.data(model.index(r, c)).toDouble() != valueAt(t, r, c)) return false;
        return true;
    }
};

// One iteration is one second of updates in each table, timed apart.
void BM_QuoteTableOneSecondOfUpdates(benchmark::State &state) {
    OurTable ours;
    PlainTable plain;
    double oursMs = 0, plainMs = 0;
    int tick = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        for (int i = 0; i < kTicksPerSecond; ++i) {
            ++tick;
            timer.start();
            ours.tick(tick);
            oursMs += double(timer.nsecsElapsed()) / 1e6;
            timer.start();
            plain.tick(tick);
            plainMs += double(timer.nsecsElapsed()) / 1e6;
        }
    }
    const double seconds = double(state.iterations());
    state.counters["ours_ms"] = oursMs / seconds;
    state.counters["plain_ms"] = plainMs / seconds;
    state.counters["ratio"] = plainMs > 0 ? oursMs / plainMs : 0;
    if (!ours.shows(tick) || !plain.shows(tick)) {
        g_failed = true;
        state.SkipWithError("a table does not show every row's last values");
        return;
    }
    std::printf("\nMain-thread time per second of updates (%d rows x %d columns at %d Hz):\n"
                "  ours  %8.1f ms  (target < 100)\n  plain %8.1f ms\n  ratio %8.3f     (target <= 0.5)\n",
                kRows, kColumns, kTicksPerSecond, oursMs / seconds, plainMs / seconds,
                plainMs > 0 ? oursMs / plainMs : 0);
}
BENCHMARK(BM_QuoteTableOneSecondOfUpdates)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace bench_tables

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    installCoreHooks();
    installNetHooks();
    installDataHooks();
    installDiagnosticsHooks();
    installUiHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench_tables::g_failed ? 1 : 0;
}
