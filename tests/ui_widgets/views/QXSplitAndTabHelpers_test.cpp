#include "ui/views/QXSplitAndTabHelpers.h"

#include "platform/decimal.h"
#include "ui/views/QXViewController.h"

#include <gtest/gtest.h>

#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include <limits>
#include <vector>

namespace {

TEST(QXSplitHelpersTest, ThicknessBoundsThePaneInTheSplittersDirection) {
    QSplitter horizontal(Qt::Horizontal);
    QXViewController fixed, bounded, free;
    QWidget *pane = addViewControllerThickness(&horizontal, &fixed, 240);
    ASSERT_EQ(pane, fixed.view());
    EXPECT_EQ(pane->minimumWidth(), 240);
    EXPECT_EQ(pane->maximumWidth(), 240);
    EXPECT_EQ(pane->maximumHeight(), QWIDGETSIZE_MAX);
    addViewControllerMinThicknessMaxThickness(&horizontal, &bounded, 100, 400);
    EXPECT_EQ(bounded.view()->minimumWidth(), 100);
    EXPECT_EQ(bounded.view()->maximumWidth(), 400);
    addViewController(&horizontal, &free);
    EXPECT_EQ(horizontal.count(), 3);

    QSplitter vertical(Qt::Vertical);
    QXViewController bottom;
    addViewControllerMinThickness(&vertical, &bottom, 80);
    EXPECT_EQ(bottom.view()->minimumHeight(), 80);
    EXPECT_EQ(bottom.view()->minimumWidth(), 0);
    setThickness(bottom.view(), 120);
    EXPECT_EQ(bottom.view()->minimumHeight(), 120);
    EXPECT_EQ(bottom.view()->maximumHeight(), 120);
}

class TabHelpersTest : public testing::Test {
protected:
    QTabWidget tabs;
    QStackedWidget pages;
    void SetUp() override {
        for (const char *id : {"quotes", "orders", "news"}) {
            tabs.addTab(itemWithView(new QWidget(), QString::fromLatin1(id)), QString::fromLatin1(id));
            pages.addWidget(itemWithView(new QWidget(), QString::fromLatin1(id)));
        }
    }
};

TEST_F(TabHelpersTest, IndexesAreValidOnlyInsideThePages) {
    struct Case {
        qint64 index;
        bool valid;
    };
    const std::vector<Case> cases = {
        {-1, false}, {std::numeric_limits<qint64>::max(), false}, {3, false}, {0, true}, {2, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(isValidIndex(&tabs, c.index), c.valid);
        EXPECT_EQ(isValidIndex(&pages, c.index), c.valid);
    }
    EXPECT_FALSE(isValidIndex(static_cast<QTabWidget *>(nullptr), 0));
    QTabWidget empty;
    EXPECT_FALSE(isValidIndex(&empty, 0));
}

TEST_F(TabHelpersTest, SelectingByIdentifierIgnoresUnknownAndNullIdentifiers) {
    qx_selectTabViewItemWithIdentifier(&tabs, QStringLiteral("news"));
    qx_selectTabViewItemWithIdentifier(&pages, QStringLiteral("news"));
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(pages.currentIndex(), 2);
    for (const QString &id : {QStringLiteral("missing"), QString(), QStringLiteral("")}) {
        qx_selectTabViewItemWithIdentifier(&tabs, id);
        qx_selectTabViewItemWithIdentifier(&pages, id);
        EXPECT_EQ(tabs.currentIndex(), 2);
        EXPECT_EQ(pages.currentIndex(), 2);
        EXPECT_EQ(qx_tabViewItemWithIdentifier(&tabs, id), nullptr);
    }
    qx_selectTabViewItemAtIndex(&tabs, 7);
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(qx_tabViewItemWithIdentifier(&tabs, QStringLiteral("orders")), tabs.widget(1));
    EXPECT_EQ(qx_tabViewItemWithIdentifier(&pages, QStringLiteral("quotes")), pages.widget(0));

    QXViewController controller;
    QWidget *page = itemWithViewController(&controller, QStringLiteral("chart"));
    EXPECT_EQ(page, controller.view());
    EXPECT_EQ(qx_identifier(page), QStringLiteral("chart"));
    QWidget plain;
    plain.setProperty("qx_identifier", 42);
    EXPECT_TRUE(qx_identifier(&plain).isNull());
}

TEST(QXTableColumnDataTest, RecordsComeOnlyFromWellFormedDictionaries) {
    auto map = [](QVariant id, QVariant width, QVariant hidden) {
        QVariantMap m;
        if (id.isValid()) m.insert(QStringLiteral("identifier"), id);
        if (width.isValid()) m.insert(QStringLiteral("width"), width);
        if (hidden.isValid()) m.insert(QStringLiteral("hidden"), hidden);
        return m;
    };
    struct Case {
        const char *name;
        QVariantMap keyValues;
        std::optional<QXTableColumnData> expected;
    };
    const std::vector<Case> cases = {
        {"numbers", map(QStringLiteral("price"), 80.5, 1),
         QXTableColumnData{QStringLiteral("price"), 80.5, true}},
        {"booleans count as numbers", map(QStringLiteral("price"), 80, false),
         QXTableColumnData{QStringLiteral("price"), 80, false}},
        {"decimal", map(QStringLiteral("price"), QVariant::fromValue(qx::Decimal::fromParts(725, -1)), 0),
         QXTableColumnData{QStringLiteral("price"), 72.5, false}},
        {"width as text", map(QStringLiteral("price"), QStringLiteral("80"), 0), std::nullopt},
        {"hidden missing", map(QStringLiteral("price"), 80, QVariant()), std::nullopt},
        {"identifier only spaces", map(QStringLiteral("   "), 80, 0), std::nullopt},
        {"identifier a number", map(7, 80, 0), std::nullopt},
        {"identifier missing", map(QVariant(), 80, 0), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QXTableColumnData::instanceWithKeyValues(c.keyValues), c.expected);
    }
    EXPECT_EQ(QXTableColumnData::instanceWithKeyValues(QVariant(QStringLiteral("price"))), std::nullopt);

    const QXTableColumnData data{QStringLiteral("price"), 80, true};
    EXPECT_EQ(QXTableColumnData::instanceWithKeyValues(data.cachedKeyValues()), data);
    const QXTableColumnData unnamed{QString(), 80, false};
    EXPECT_FALSE(unnamed.cachedKeyValues().contains(QStringLiteral("identifier")));
}

class ColumnTable : public testing::Test {
protected:
    QStandardItemModel model;
    QTableView table;

    // Columns in this order, each 50 wide; "-" makes a column without identifier.
    void columns(const QStringList &ids) {
        model.setColumnCount(int(ids.size()));
        for (int i = 0; i < ids.size(); ++i) {
            if (ids[i] != QStringLiteral("-"))
                model.setHeaderData(i, Qt::Horizontal, ids[i], QXTableColumnIdentifierRole);
        }
        table.setModel(&model);
        for (int i = 0; i < ids.size(); ++i)
            table.horizontalHeader()->resizeSection(i, 50);
    }
    QStringList order() {
        QStringList ids;
        for (const QXTableColumnData &d : arrangedColumnDatas(&table))
            ids << (d.identifier.isNull() ? QStringLiteral("-") : d.identifier);
        return ids;
    }
    QXTableColumnData column(const QString &id) {
        for (const QXTableColumnData &d : arrangedColumnDatas(&table))
            if (d.identifier == id) return d;
        return {};
    }
};

TEST_F(ColumnTable, RestoringMovesRecordedColumnsIntoPlaceWithTheirWidthsAndHiddenStates) {
    struct Case {
        const char *name;
        QStringList columns;
        QList<QXTableColumnData> records;
        QStringList order;
        std::vector<std::tuple<QString, qreal, bool>> states;
    };
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C"),
                  x = QStringLiteral("X");
    const std::vector<Case> cases = {
        {"reordered",
         {c, a, b},
         {{a, 70, false}, {b, 80, true}, {c, 90, false}},
         {a, b, c},
         {{a, 70, false}, {b, 80, true}, {c, 90, false}}},
        // X matches nothing, so position 1 stays B; B's record then looks from position 2 on.
        {"unknown record",
         {b, a, c},
         {{a, 70, false}, {x, 10, false}, {b, 80, false}},
         {a, b, c},
         {{a, 70, false}, {b, 50, false}, {c, 50, false}}},
        {"more columns than records",
         {c, b, a},
         {{a, 60, false}},
         {a, c, b},
         {{a, 60, false}, {c, 50, false}}},
        {"more records than columns",
         {b, a},
         {{a, 60, false}, {b, 61, false}, {c, 62, false}},
         {a, b},
         {{a, 60, false}, {b, 61, false}}},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        model.clear();
        columns(cs.columns);
        rearrangedWithColumnDatas(&table, cs.records);
        EXPECT_EQ(order(), cs.order);
        for (const auto &[id, width, hidden] : cs.states) {
            SCOPED_TRACE(id.toStdString());
            EXPECT_EQ(column(id).width, width);
            EXPECT_EQ(column(id).hidden, hidden);
        }
    }
}

TEST_F(ColumnTable, SavedInfosRoundTripAndInvalidDictionariesAreSkipped) {
    columns({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    rearrangedWithColumnDatas(&table, {{QStringLiteral("C"), 90, true}, {QStringLiteral("B"), 70, false}});
    const QVariantList saved = arrangedColumnInfos(&table);
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[0].toMap().value(QStringLiteral("width")).toDouble(), 90); // hidden keeps its width

    model.clear();
    columns({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QVariantList withJunk = saved;
    withJunk.insert(1, QVariantMap{{QStringLiteral("identifier"), QStringLiteral("B")},
                                   {QStringLiteral("width"), QStringLiteral("80")},
                                   {QStringLiteral("hidden"), 0}});
    rearrangedWithColumnKeyValues(&table, withJunk);
    EXPECT_EQ(arrangedColumnInfos(&table), saved);
}

TEST_F(ColumnTable, IdentifierOrderAndHidingLeaveOtherStatesAlone) {
    columns({QStringLiteral("A"), QStringLiteral("-"), QStringLiteral("B"), QStringLiteral("C")});
    table.horizontalHeader()->resizeSection(3, 77);
    rearrangedWithColumnIdentifiers(&table, {QStringLiteral("C"), QStringLiteral("A")});
    EXPECT_EQ(order(), (QStringList{"C", "A", "-", "B"}));
    EXPECT_EQ(column(QStringLiteral("C")).width, 77);

    hideColumnsWithIdentifiers(&table, {QStringLiteral("A")});
    hideColumnsWithIdentifiers(&table, {QStringLiteral("B")});
    EXPECT_TRUE(column(QStringLiteral("A")).hidden);
    EXPECT_TRUE(column(QStringLiteral("B")).hidden);

    table.horizontalHeader()->setSectionHidden(1, true); // the column without identifier
    onlyHideColumnsWithIdentifiers(&table, {QStringLiteral("C")});
    for (const QXTableColumnData &d : arrangedColumnDatas(&table))
        EXPECT_EQ(d.hidden, d.identifier == QStringLiteral("C"));
    onlyHideColumnsWithIdentifiers(&table, {});
    for (const QXTableColumnData &d : arrangedColumnDatas(&table))
        EXPECT_FALSE(d.hidden);
}

} // namespace
