// The table logic controller: the comparator's strict weak order over mixed kinds, missing
// values and NaN; the header-click cycle; filters and the shown list; pinyin sort keys and
// their cache; row colours; rows replaced from another thread; the model checked throughout
// by QAbstractItemModelTester.
#include "ui/tables/QXTableLogicViewController.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXTableSort.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QThread>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace qx_table_logic_view_controller_test {

using Kind = QXTableSortRules::ValueKind;

QXTableRow row(const QString &name, const qx::Value &price) {
    qx::ValueMap values{{QStringLiteral("name"), name}};
    if (price.isValid()) values.insert(QStringLiteral("price"), price);
    return QXTableDictionaryRow::make(values);
}

QStringList names(const QList<QXTableRow> &rows) {
    QStringList list;
    for (const QXTableRow &r : rows) list.append(r->valueForKey(QStringLiteral("name"))->toString());
    return list;
}

class QXTableLogicTest : public testing::Test {
protected:
    void SetUp() override {
        m_controller = std::make_unique<QXTableLogicViewController>();
        m_tester = std::make_unique<QAbstractItemModelTester>(m_controller->model(),
                                                              QAbstractItemModelTester::FailureReportingMode::Fatal);
        m_price = QXTableColumn::columnWithIdentifier(QStringLiteral("price"), QStringLiteral("Price"));
        m_price->setSortKey(QStringLiteral("price"));
        m_name = QXTableColumn::columnWithIdentifier(QStringLiteral("name"), QStringLiteral("Name"));
        m_controller->addTableColumn(m_name);
        m_controller->addTableColumn(m_price);
    }
    void TearDown() override { QXTableLogicViewController::setIsEnglishProvider({}); }

    std::unique_ptr<QXTableLogicViewController> m_controller;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::shared_ptr<QXTableColumn> m_price, m_name;
};

TEST(QXTableSortRules, StrictWeakOrderAcrossKinds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *name;
        std::optional<qx::Value> a, b;
        QXSortType type;
        std::weak_ordering expected;
    };
    using O = std::weak_ordering;
    const std::vector<Case> cases = {
        {"ascending numbers", qx::Value(1), qx::Value(2.5), QXSortTypeAscending, O::less},
        {"descending numbers", qx::Value(1), qx::Value(2.5), QXSortTypeDescending, O::greater},
        {"decimal against integer", qx::decimalValue(qx::Decimal::fromString("10.01")), qx::Value(10),
         QXSortTypeAscending, O::greater},
        {"large unsigned against signed", qx::Value(quint64(18446744073709551615ULL)), qx::Value(qint64(-1)),
         QXSortTypeAscending, O::greater},
        {"numbers before texts ascending", qx::Value(5), qx::Value(QStringLiteral("--")), QXSortTypeAscending, O::less},
        {"numbers before texts descending", qx::Value(5), qx::Value(QStringLiteral("--")), QXSortTypeDescending,
         O::less},
        {"texts by code units", qx::Value(QStringLiteral("B")), qx::Value(QStringLiteral("a")), QXSortTypeAscending,
         O::less},
        {"missing last ascending", std::nullopt, qx::Value(1), QXSortTypeAscending, O::greater},
        {"missing last descending", qx::Value(1), std::nullopt, QXSortTypeDescending, O::less},
        {"NaN is missing", qx::Value(nan), qx::Value(QStringLiteral("x")), QXSortTypeDescending, O::greater},
        {"null is missing", qx::nullValue(), std::nullopt, QXSortTypeAscending, O::equivalent},
        {"decimal NaN is missing", qx::decimalValue(qx::Decimal::nan()), qx::Value(-1), QXSortTypeAscending,
         O::greater},
        {"unsorted keeps values equal", qx::Value(1), qx::Value(2), QXSortTypeNone, O::equivalent},
    };
    for (const Case &test : cases)
        EXPECT_TRUE(QXTableSortRules::compareSortValues(test.a, test.b, test.type) == test.expected) << test.name;

    // Transitivity over a mixed bag, both ways: every sorted neighbour pair is in order.
    std::vector<std::optional<qx::Value>> values = {qx::Value(3),      qx::Value(QStringLiteral("--")), std::nullopt,
                                                    qx::Value(nan),    qx::Value(-1.5),                 qx::Value(true),
                                                    qx::Value(QStringLiteral("a")), qx::decimalValue(qx::Decimal(2))};
    for (QXSortType type : {QXSortTypeAscending, QXSortTypeDescending}) {
        auto sorted = values;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const auto &a, const auto &b) {
            return QXTableSortRules::compareSortValues(a, b, type) < 0;
        });
        for (size_t i = 0; i + 1 < sorted.size(); ++i)
            for (size_t j = i + 1; j < sorted.size(); ++j)
                EXPECT_FALSE(QXTableSortRules::compareSortValues(sorted[j], sorted[i], type) < 0);
        EXPECT_EQ(QXTableSortRules::kindOf(sorted.back()), Kind::missing);
        EXPECT_EQ(QXTableSortRules::kindOf(sorted.front()), Kind::number);
    }
}

TEST_F(QXTableLogicTest, HeaderClicksCycleTheSortAndItsIndicator) {
    m_controller->resetDatas({row("b", 2), row("dash", QStringLiteral("--")), row("none", {}), row("a", 1),
                              row("nan", std::nan("")), row("c", 3)});
    m_controller->reloadData();
    EXPECT_TRUE(m_controller->isShowingDatasAliased());

    struct Step {
        QXSortType type;
        QStringList order;
        const char *indicator;
    };
    const std::vector<Step> steps = {
        {QXSortTypeDescending, {"c", "b", "a", "dash", "none", "nan"}, "NSDescendingSortIndicator"},
        {QXSortTypeAscending, {"a", "b", "c", "dash", "none", "nan"}, "NSAscendingSortIndicator"},
        {QXSortTypeNone, {"b", "dash", "none", "a", "nan", "c"}, nullptr},
    };
    for (const Step &step : steps) {
        m_controller->tableViewDidClickTableColumn(m_price);
        EXPECT_EQ(m_price->sortType(), step.type);
        EXPECT_EQ(names(m_controller->showingDatas()), step.order);
        if (step.indicator) {
            const QImage expected = QXImages::safeImageNamed(QString::fromLatin1(step.indicator));
            EXPECT_FALSE(QXImages::isCautionImage(expected));
            EXPECT_EQ(m_price->indicatorImage().image.pixmap(expected.size()).toImage().convertToFormat(
                          QImage::Format_ARGB32_Premultiplied),
                      QPixmap::fromImage(expected).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        } else {
            EXPECT_TRUE(m_price->indicatorImage().isNull());
        }
    }
    EXPECT_EQ(m_controller->sortedColumn(), nullptr);
    EXPECT_TRUE(m_controller->isShowingDatasAliased());
}

TEST_F(QXTableLogicTest, ClicksWithoutSortKeyAndColumnTakeover) {
    m_controller->resetDatas({row("b", 2), row("a", 1)});
    m_controller->reloadData();
    int reloads = 0;
    QObject::connect(m_controller.get(), &QXTableLogicViewController::dataReloaded, [&] { ++reloads; });

    m_controller->tableViewDidClickTableColumn(m_name); // no sort key
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(m_name->sortType(), QXSortTypeNone);

    m_controller->tableViewDidClickTableColumn(m_price);
    m_name->setSortKey(QStringLiteral("name"));
    m_controller->tableViewDidClickTableColumn(m_name);
    EXPECT_EQ(m_price->sortType(), QXSortTypeNone);
    EXPECT_TRUE(m_price->indicatorImage().isNull());
    EXPECT_EQ(m_name->sortType(), QXSortTypeDescending);
    EXPECT_EQ(names(m_controller->showingDatas()), (QStringList{"b", "a"}));
    EXPECT_EQ(reloads, 2);
}

TEST_F(QXTableLogicTest, FiltersAndTheShownList) {
    m_controller->resetDatas({row("a", 1), row("b", 2), row("c", 3)});
    m_controller->addFilter([](const QXTableRow &r) { return r->valueForKey(QStringLiteral("price"))->toInt() != 2; },
                            QStringLiteral("noTwo"));
    m_controller->activeFilterWithIdentifier(QStringLiteral("noTwo"));
    m_controller->reloadData();
    EXPECT_FALSE(m_controller->isShowingDatasAliased());
    EXPECT_EQ(names(m_controller->showingDatas()), (QStringList{"a", "c"}));
    EXPECT_EQ(m_controller->model()->rowCount(), 2);

    // Sorted and filtered together; then the filter goes and the rows are shown in datas order.
    m_controller->tableViewDidClickTableColumn(m_price);
    EXPECT_EQ(names(m_controller->showingDatas()), (QStringList{"c", "a"}));
    m_controller->activeFilterWithIdentifier(std::nullopt);
    m_controller->tableViewDidClickTableColumn(m_price);
    m_controller->tableViewDidClickTableColumn(m_price);
    EXPECT_TRUE(m_controller->isShowingDatasAliased());

    // While shown as it is, replacing datas reaches the table (and the model) at once.
    m_controller->resetDatas({row("x", 9)});
    EXPECT_EQ(m_controller->model()->rowCount(), 1);
    EXPECT_EQ(m_controller->rowObjectAt(1), nullptr);
    EXPECT_EQ(m_controller->rowObjectAt(-1), nullptr);
}

TEST_F(QXTableLogicTest, PinyinSortKeysOnlyOutsideEnglishAndCachedPerRow) {
    class Translating : public QXTableLogicViewController {
    public:
        bool shouldTranslateSortValueOfColumn(const std::shared_ptr<QXTableColumn> &, const QXTableRow &) override {
            return true;
        }
    };
    Translating controller;
    QAbstractItemModelTester tester(controller.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto name = QXTableColumn::columnWithIdentifier(QStringLiteral("name"));
    name->setSortKey(QStringLiteral("name"));
    controller.addTableColumn(name);
    // 银行 YIN XING, 阿里 A LI, 中国 ZHONG GUO; "Bank" is upper-cased too.
    const QList<QXTableRow> rows = {row(QStringLiteral("银行"), 1), row(QStringLiteral("中国"), 2),
                                    row(QStringLiteral("阿里"), 3), row(QStringLiteral("Bank"), 4)};

    QXTableLogicViewController::setIsEnglishProvider([] { return false; });
    controller.resetDatas(rows);
    controller.tableViewDidClickTableColumn(name);
    controller.tableViewDidClickTableColumn(name); // ascending
    EXPECT_EQ(names(controller.showingDatas()),
              (QStringList{QStringLiteral("阿里"), QStringLiteral("Bank"), QStringLiteral("银行"), QStringLiteral("中国")}));
    EXPECT_EQ(QXTableSortRules::pinyinSortKey(QStringLiteral("中国")), QStringLiteral("ZHONG GUO"));
    const quint64 made = controller.sortValueCache().translationCount();
    controller.reloadData();
    EXPECT_EQ(controller.sortValueCache().translationCount(), made);

    // Rows that leave are pruned from the cache.
    controller.resetDatas(rows.mid(0, 1));
    EXPECT_EQ(controller.sortValueCache().rowCount(), 1);

    QXTableLogicViewController::setIsEnglishProvider([] { return true; });
    controller.resetDatas(rows);
    controller.reloadData();
    EXPECT_EQ(names(controller.showingDatas()),
              (QStringList{QStringLiteral("Bank"), QStringLiteral("中国"), QStringLiteral("银行"), QStringLiteral("阿里")}));
}

TEST_F(QXTableLogicTest, ResetFromAnotherThreadRunsOnMainInOrder) {
    m_controller->tableViewDidClickTableColumn(m_price); // sorted: the shown list is a copy
    std::thread worker([&] {
        m_controller->resetDatas({row("a", 1)});
        m_controller->reloadData();
        m_controller->resetDatas({row("b", 1), row("c", 2)});
        m_controller->reloadData();
    });
    worker.join();
    EXPECT_TRUE(m_controller->datas().isEmpty()); // nothing ran off the main thread
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_controller->showingDatas().size() == 2; }));
    EXPECT_EQ(names(m_controller->showingDatas()), (QStringList{"c", "b"}));
}

TEST_F(QXTableLogicTest, RowColoursAndCellUnits) {
    struct Case {
        const char *name;
        std::optional<APPColor> odd, even, all;
        QStringList expected; // rows 0…3
    };
    const APPColor red(QColor(Qt::red)), blue(QColor(Qt::blue)), green(QColor(Qt::green));
    const std::vector<Case> cases = {
        {"odd only", red, std::nullopt, std::nullopt, {"", "#ff0000", "", "#ff0000"}},
        {"odd and even", red, blue, green, {"#0000ff", "#ff0000", "#0000ff", "#ff0000"}},
        {"one row colour", std::nullopt, std::nullopt, green, {"#00ff00", "#00ff00", "#00ff00", "#00ff00"}},
        {"none", std::nullopt, std::nullopt, std::nullopt, {"", "", "", ""}},
    };
    for (const Case &test : cases) {
        QStringList shown;
        for (qint64 r = 0; r < 4; ++r) {
            const auto color = QXTableRowBackground::rowColorFor(r, {test.odd, test.even, test.all});
            shown.append(color ? color->color.name() : QString());
        }
        EXPECT_EQ(shown, test.expected) << test.name;
    }

    // Layers: hover only when not selected (or ignoring selection); selection unless left to the view.
    using S = QXTableRowBackground::State;
    auto codes = [](const QList<APPColor> &fills) {
        QStringList list;
        for (const APPColor &fill : fills) list.append(fill.appearanceIdentifier.section(u'/', -1));
        return list;
    };
    EXPECT_EQ(codes(QXTableRowBackground::layers(std::nullopt, S{false, true})), QStringList{"C040"});
    EXPECT_EQ(codes(QXTableRowBackground::layers(std::nullopt, S{true, true})), QStringList{"C041"});
    EXPECT_EQ(codes(QXTableRowBackground::layers(std::nullopt, S{true, true, true})), (QStringList{"C040", "C041"}));
    EXPECT_TRUE(codes(QXTableRowBackground::layers(std::nullopt, S{true, false, false, true})).isEmpty());
    EXPECT_TRUE(codes(QXTableRowBackground::layers(std::nullopt, S{true, false, false, false, true})).isEmpty());

    // A cell gets its units and the row object (none out of range) before it paints.
    m_controller->registerCellClass([](const auto &) { return std::make_unique<QXTableTextCellRenderer>(); });
    m_controller->resetDatas({row("a", 1.25)});
    m_controller->reloadData();
    auto *cell = static_cast<QXTableTextCellRenderer *>(m_controller->viewForTableColumn(m_price, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->unitDelegate(), m_controller.get());
    EXPECT_EQ(cell->tableColumn(), m_price);
    EXPECT_EQ(cell->row(), 0u);
    EXPECT_EQ(cell->text(), QStringLiteral("1.25"));
    m_controller->viewForTableColumn(m_price, 5);
    EXPECT_EQ(cell->text(), QStringLiteral("--"));
}

TEST_F(QXTableLogicTest, EmptyViewWhileNothingShows) {
    auto *empty = new QWidget;
    m_controller->setEmptyView(empty);
    m_controller->setInsets(QMarginsF(0, 30, 0, 0));
    m_controller->view()->resize(200, 100);
    m_controller->view()->show();
    m_controller->reloadData();
    EXPECT_EQ(empty->parentWidget(), m_controller->view());
    EXPECT_EQ(empty->geometry(), QRect(0, 30, 200, 70));
    m_controller->reloadData(); // added once
    EXPECT_EQ(m_controller->view()->findChildren<QWidget *>().count(empty), 1);
    m_controller->resetDatas({row("a", 1)});
    EXPECT_EQ(empty->parentWidget(), nullptr); // the shown list is datas itself
    m_controller->resetDatas({});
    EXPECT_EQ(empty->parentWidget(), m_controller->view());
}

TEST(QXTableColumn, FactoriesAndCycle) {
    EXPECT_EQ(QXTableColumn::columnWithIdentifier(QStringLiteral("a"), QStringLiteral("A"))->width(), 100);
    EXPECT_EQ(QXTableColumn::columnWithIdentifier(QStringLiteral("a"), 60.0)->title(), QStringLiteral("Column Name"));
    const auto plain = QXTableColumn::columnWithIdentifier(QStringLiteral("a"));
    EXPECT_TRUE(plain->title().isEmpty());
    EXPECT_EQ(plain->sortType(), QXSortTypeNone);
    EXPECT_EQ(plain->defaultWidth(), 30);
    EXPECT_EQ(qx_nextSortType(0), 1u);
    EXPECT_EQ(qx_nextSortType(1), 2u);
    EXPECT_EQ(qx_nextSortType(2), 0u);
    EXPECT_EQ(qx_nextSortType(7), 0u);
}

} // namespace qx_table_logic_view_controller_test
