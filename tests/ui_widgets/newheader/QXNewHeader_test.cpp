// The new header: its style presets, cell and separator geometry, the default cell's title and
// indicator frames, the sort cycle and sort clicks (a resize or a column move is no click), and
// the state snapshot (widths written as reals, hidden only with a width, partial and corrupt
// snapshots, a trip through JSON) on a real table.
#include "ui/tables/QXNewHeaderView.h"

#include "platform/json.h"
#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXNewHeaderDefaultCell.h"
#include "ui/tables/QXNewHeaderStyle.h"
#include "ui/tables/QXTableLogicModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>
#include <vector>

namespace qx_new_header_test {

using Inset = QXNewHeaderSeparator::Inset;
using None = QXNewHeaderSeparator::None;
using FullHeight = QXNewHeaderSeparator::FullHeight;

// ---- the style -------------------------------------------------------------------------------

TEST(QXNewHeaderStyle, Presets) {
    struct Case {
        const char *name;
        QXNewHeaderStyle style;
        bool top, bottom;
        QXNewHeaderSeparatorStyle separator;
        bool resizingDisabled;
        double insets;
    };
    const std::vector<Case> cases = {
        {"default", QXNewHeaderStyle(), false, true, FullHeight{}, false, 8},
        {"grid", QXNewHeaderStyle::grid(), true, true, FullHeight{}, false, 8},
        {"inset grid", QXNewHeaderStyle::insetGrid(), true, true, Inset{7.5, 7.5}, false, 8},
        {"inset grid 40", QXNewHeaderStyle::insetGrid(QXPalette::C001(), QXPalette::C016(), 40), true, true,
         Inset{10, 10}, false, 8},
        {"bordered", QXNewHeaderStyle::bordered(), true, true, None{}, false, 8},
        {"plain", QXNewHeaderStyle::plain(), false, false, None{}, true, 0},
        {"underlined", QXNewHeaderStyle::underlined(), false, true, None{}, true, 0},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.style.topBorderColor.has_value(), test.top);
        EXPECT_EQ(test.style.bottomBorderColor.has_value(), test.bottom);
        EXPECT_EQ(test.style.separatorStyle, test.separator);
        EXPECT_EQ(test.style.disablesColumnResizing, test.resizingDisabled);
        EXPECT_EQ(test.style.cellLeadingPadding, test.insets);
        EXPECT_EQ(test.style.cellTrailingPadding, test.insets);
        EXPECT_FALSE(test.style.backgroundImage);
        EXPECT_FALSE(test.style.showsLeadingSeparator || test.style.showsTrailingSeparator);
        EXPECT_EQ(test.style.separatorColor, QXPalette::C016());
    }
    // The bordered preset draws its borders in the colour given; the separator colour stays C016.
    const QXNewHeaderStyle bordered = QXNewHeaderStyle::bordered(QXPalette::C005(), QXPalette::C103(), 24);
    EXPECT_EQ(*bordered.topBorderColor, QXPalette::C103());
    EXPECT_EQ(bordered.backgroundColor, QXPalette::C005());
    EXPECT_EQ(bordered.height, 24);
}

TEST(QXNewHeaderStyle, SeparatorEquality) {
    EXPECT_EQ(QXNewHeaderSeparatorStyle(Inset{1, 2}), QXNewHeaderSeparatorStyle(Inset{1, 2}));
    EXPECT_NE(QXNewHeaderSeparatorStyle(Inset{1, 2}), QXNewHeaderSeparatorStyle(Inset{2, 1}));
    EXPECT_NE(QXNewHeaderSeparatorStyle(None{}), QXNewHeaderSeparatorStyle(FullHeight{}));
    EXPECT_NE(QXNewHeaderSeparatorStyle(None{}), QXNewHeaderSeparatorStyle(Inset{0, 0}));
    EXPECT_NE(QXNewHeaderSeparatorStyle(FullHeight{}), QXNewHeaderSeparatorStyle(Inset{0, 0}));
}

TEST(QXNewHeaderStyle, ResolvedTakesThePlainColoursOfTheThemeAndKeepsTheRest) {
    QXNewHeaderStyle style = QXNewHeaderStyle::underlined();
    style.cellLeadingPadding = 3;
    const QXNewHeaderStyle resolved = style.resolved();
    EXPECT_FALSE(resolved.backgroundColor.isThemed());
    EXPECT_EQ(resolved.backgroundColor.color, QXPalette::C001().correctParam());
    EXPECT_FALSE(resolved.bottomBorderColor->isThemed());
    EXPECT_FALSE(resolved.topBorderColor);
    EXPECT_EQ(resolved.cellLeadingPadding, 3);
    EXPECT_TRUE(style.backgroundColor.isThemed());
}

// ---- geometry --------------------------------------------------------------------------------

TEST(QXNewHeaderGeometry, CellWidthsPerSeparatorStyle) {
    const QList<QRectF> columns = {QRectF(0, 0, 100, 30), QRectF(100, 0, 0.5, 30), QRectF(100.5, 0, 60, 30)};
    struct Case {
        const char *name;
        bool noSeparators;
        int dragged;
        QList<QRectF> expected;
    };
    const std::vector<Case> cases = {
        {"separators: all but the last one narrower, never below 0",
         false,
         -1,
         {QRectF(0, 0, 99, 30), QRectF(100, 0, 0, 30), QRectF(100.5, 0, 60, 30)}},
        {"no separators: as wide as the columns",
         true,
         -1,
         {QRectF(0, 0, 100, 30), QRectF(100, 0, 0.5, 30), QRectF(100.5, 0, 60, 30)}},
        {"the dragged cell shifted",
         false,
         0,
         {QRectF(-25, 0, 99, 30), QRectF(100, 0, 0, 30), QRectF(100.5, 0, 60, 30)}},
    };
    for (const Case &test : cases)
        EXPECT_EQ(QXNewHeaderGeometry::cellRects(columns, 30, test.noSeparators, test.dragged, -25),
                  test.expected)
            << test.name;
}

TEST(QXNewHeaderGeometry, Separators) {
    const QList<QRectF> columns = {QRectF(10, 0, 100, 30), QRectF(110, 0, 50, 30)};
    struct Case {
        const char *name;
        double height;
        QXNewHeaderSeparatorStyle style;
        bool leading, trailing;
        QList<QRectF> expected;
    };
    const std::vector<Case> cases = {
        {"full height, no trailing line", 30, FullHeight{}, false, false, {QRectF(109, 0, 1, 30)}},
        {"inset 5 and 3", 30, Inset{5, 3}, false, false, {QRectF(109, 5, 1, 22)}},
        {"inset on a low header: height 0", 6, Inset{5, 3}, false, false, {QRectF(109, 5, 1, 0)}},
        {"leading and trailing",
         30,
         FullHeight{},
         true,
         true,
         {QRectF(9, 0, 1, 30), QRectF(109, 0, 1, 30), QRectF(159, 0, 1, 30)}},
        {"none", 30, None{}, true, true, {}},
    };
    for (const Case &test : cases)
        EXPECT_EQ(QXNewHeaderGeometry::separatorRects(columns, test.height, test.style, test.leading,
                                                      test.trailing),
                  test.expected)
            << test.name;
    EXPECT_TRUE(QXNewHeaderGeometry::separatorRects({}, 30, FullHeight{}, true, true).isEmpty());
}

TEST(QXNewHeaderGeometry, ResizeCursorRects) {
    const QList<QRectF> three = {QRectF(0, 0, 100, 30), QRectF(100, 0, 50, 30), QRectF(150, 0, 40, 30)};
    EXPECT_EQ(QXNewHeaderGeometry::resizeCursorRects(three, {true, true, true}, true, 30),
              (QList<QRectF>{QRectF(98, 0, 4, 30), QRectF(148, 0, 4, 30)}));
    EXPECT_EQ(QXNewHeaderGeometry::resizeCursorRects(three, {false, true, true}, true, 30),
              (QList<QRectF>{QRectF(148, 0, 4, 30)}));
    EXPECT_TRUE(QXNewHeaderGeometry::resizeCursorRects(three, {true, true, true}, false, 30).isEmpty());
    EXPECT_TRUE(QXNewHeaderGeometry::resizeCursorRects({three.first()}, {true}, true, 30).isEmpty());
}

TEST(QXNewHeaderCellGeometry, TitleAndIndicator) {
    const QSizeF cell(100, 30);
    // Not sortable: 8 from each edge; sortable: 8 + 16 from the right.
    EXPECT_EQ(
        QXNewHeaderCellGeometry::titleRect(cell, 8, QXNewHeaderCellGeometry::trailingConstant(8, false), 14),
        QRectF(8, 8, 84, 14));
    EXPECT_EQ(
        QXNewHeaderCellGeometry::titleRect(cell, 8, QXNewHeaderCellGeometry::trailingConstant(8, true), 14),
        QRectF(8, 8, 68, 14));
    // Insets 0 (plain, underlined): from the left edge.
    EXPECT_EQ(
        QXNewHeaderCellGeometry::titleRect(cell, 0, QXNewHeaderCellGeometry::trailingConstant(0, false), 14),
        QRectF(0, 8, 100, 14));
    EXPECT_EQ(QXNewHeaderCellGeometry::titleRect(QSizeF(20, 30), 8, -24, 14).width(), 0);
    EXPECT_EQ(QXNewHeaderCellGeometry::indicatorRect(cell), QRectF(84, 9, 12, 12));
}

// ---- snapshot rules --------------------------------------------------------------------------

TEST(QXNewHeaderStateRules, NotASnapshotChangesNothing) {
    const std::vector<std::pair<const char *, qx::Value>> corrupt = {
        {"null", qx::nullValue()},
        {"a list", qx::ValueList{}},
        {"no columns", qx::ValueMap{{"other", 1}}},
        {"columns not a list", qx::ValueMap{{"columns", qx::ValueMap{}}}},
        {"an entry not a dictionary",
         qx::ValueMap{{"columns", qx::ValueList{qx::ValueMap{}, QStringLiteral("x")}}}},
    };
    for (const auto &[name, value] : corrupt)
        EXPECT_FALSE(QXNewHeaderStateRules::entries(value)) << name;
}

TEST(QXNewHeaderStateRules, ValuesOfAnotherKindCountAsAbsent) {
    const qx::Value snapshot =
        qx::ValueMap{{"columns", qx::ValueList{
                                     qx::ValueMap{{"identifier", 7},
                                                  {"width", true},
                                                  {"isHidden", 1},
                                                  {"sortType", -1},
                                                  {"extra", QStringLiteral("x")}},
                                     qx::ValueMap{{"identifier", QStringLiteral("b")},
                                                  {"width", std::numeric_limits<double>::quiet_NaN()},
                                                  {"sortType", 1.5}},
                                     // What a JSON store gives back for 80.0, 80.5 and 2.
                                     qx::ValueMap{{"identifier", QStringLiteral("c")},
                                                  {"width", qint64(80)},
                                                  {"sortType", qint64(2)}},
                                     qx::ValueMap{{"width", qx::decimalValue(qx::Decimal::fromDouble(80.5))}},
                                 }}};
    const auto entries = QXNewHeaderStateRules::entries(snapshot);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 4);
    const QXNewHeaderStateRules::Entry &wrong = entries->at(0);
    EXPECT_FALSE(wrong.identifier || wrong.width || wrong.isHidden || wrong.sortType || wrong.extra);
    EXPECT_FALSE(entries->at(1).width || entries->at(1).sortType);
    EXPECT_EQ(entries->at(2).width, 80.0);
    EXPECT_EQ(entries->at(2).sortType, 2u);
    EXPECT_EQ(entries->at(3).width, 80.5);
}

TEST(QXNewHeaderStateRules, ColumnOrder) {
    const QStringList current = {"a", "b", "c", "d"};
    auto entry = [](const QString &identifier) {
        QXNewHeaderStateRules::Entry e;
        e.identifier = identifier;
        return e;
    };
    EXPECT_EQ(QXNewHeaderStateRules::columnOrder(current, {entry("c"), entry("a")}),
              (QStringList{"c", "a", "b", "d"}));
    // Unknown names are skipped; a name given twice places its column once.
    EXPECT_EQ(QXNewHeaderStateRules::columnOrder(current, {entry("x"), entry("d"), entry("d"), {}}),
              (QStringList{"d", "a", "b", "c"}));
}

// ---- the header on a table -------------------------------------------------------------------

class RecordingDelegate : public QXNewHeaderViewDelegate {
public:
    struct Call {
        QXNewHeaderCellView *cell;
        QString identifier;
        QXNewHeaderEvent event;
    };
    QList<Call> calls;
    void headerView(QXNewHeaderView *, QXNewHeaderCellView *cell,
                    const std::shared_ptr<QXTableColumn> &column, const QXNewHeaderEvent &event) override {
        calls.append({cell, column ? column->identifier() : QString(), event});
    }
};

// A cell with header state of its own.
class CountingCell : public QXNewHeaderCellView, public QXNewHeaderCellCacheable {
public:
    int configurations = 0;
    QVariant lastData;
    QVariantMap cache{{"expanded", true}};
    void configure(const std::shared_ptr<QXTableColumn> &, const QVariant &data) override {
        ++configurations;
        lastData = data;
    }
    QVariantMap headerCacheInfo() const override { return cache; }
    void restoreHeaderCache(const QVariantMap &info) override { cache = info; }
};

// Mouse events straight to the header's viewport.
void sendMouse(QWidget *viewport, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}
void press(QWidget *viewport, const QPoint &at) {
    sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
}
void release(QWidget *viewport, const QPoint &at) {
    sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
}
void click(QWidget *viewport, const QPoint &at) {
    press(viewport, at);
    release(viewport, at);
}

class NewHeaderTable {
public:
    explicit NewHeaderTable(const QXNewHeaderStyle &style = QXNewHeaderStyle::grid(),
                            const QStringList &columns = {"a", "b", "c"},
                            QXNewHeaderView::CellProvider provider = nullptr) {
        model.setColumnCount(int(columns.size()));
        model.setHorizontalHeaderLabels(columns);
        model.setRowCount(2);
        table.setModel(&model);
        header = new QXNewHeaderView(style);
        header->setCellProvider(std::move(provider));
        table.setHorizontalHeader(header);
        for (int i = 0; i < columns.size(); ++i)
            header->resizeSection(i, 100);
        table.resize(500, 200);
        table.show();
    }
    QStringList order() const {
        QStringList identifiers;
        for (const auto &column : header->tableColumns())
            identifiers.append(column->identifier());
        return identifiers;
    }
    int logical(const QString &identifier) const {
        for (int i = 0; i < model.columnCount(); ++i)
            if (model.horizontalHeaderItem(i)->text() == identifier) return i;
        return -1;
    }
    QXNewHeaderDefaultCell *defaultCell(const QString &identifier) const {
        return qobject_cast<QXNewHeaderDefaultCell *>(header->cellForIdentifier(identifier));
    }
    // The centre of a column's indicator in the header's viewport.
    QPoint indicatorCentre(const QString &identifier) const {
        const QXNewHeaderSortIndicatorView *indicator = defaultCell(identifier)->sortIndicator();
        return indicator->mapTo(header->viewport(), indicator->rect().center());
    }

    QStandardItemModel model;
    QTableView table;
    QXNewHeaderView *header = nullptr;
};

TEST(QXNewHeaderView, CellsFollowTheColumnsAndTheSeparatorStyle) {
    for (const bool none : {false, true}) {
        SCOPED_TRACE(none ? "no separators" : "separators");
        NewHeaderTable fixture(none ? QXNewHeaderStyle::bordered() : QXNewHeaderStyle::grid());
        EXPECT_EQ(fixture.header->height(), 30);
        ASSERT_EQ(fixture.header->orderedCells().size(), 3);
        const int narrower = none ? 0 : 1;
        EXPECT_EQ(fixture.header->cellForIdentifier("a")->geometry(), QRect(0, 0, 100 - narrower, 30));
        EXPECT_EQ(fixture.header->cellForIdentifier("b")->geometry(), QRect(100, 0, 100 - narrower, 30));
        EXPECT_EQ(fixture.header->cellForIdentifier("c")->geometry(), QRect(200, 0, 100, 30));
        // A move reorders the cells; a hidden column's cell is hidden.
        fixture.header->moveSection(2, 0);
        EXPECT_EQ(fixture.order(), (QStringList{"c", "a", "b"}));
        EXPECT_EQ(fixture.header->cellForIdentifier("c")->geometry().x(), 0);
        EXPECT_EQ(fixture.header->cellForIdentifier("b")->geometry().width(), 100);
        fixture.header->setSectionHidden(fixture.logical("a"), true);
        EXPECT_FALSE(fixture.header->cellForIdentifier("a")->isVisible());
        EXPECT_EQ(fixture.header->cellForIdentifier("b")->geometry().x(), 100);
    }
}

TEST(QXNewHeaderView, DefaultCellTitleAndIndicator) {
    NewHeaderTable fixture;
    QXNewHeaderDefaultCell *cell = fixture.defaultCell("a");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->title(), "a");
    EXPECT_EQ(cell->label()->geometry().left(), 8);
    EXPECT_EQ(cell->label()->geometry().right() + 1, 99 - 8);
    EXPECT_FALSE(cell->sortIndicator()->isVisibleTo(cell));

    // Sortable in state 0: the room is kept, nothing shows.
    fixture.header->setSortable(true, "a");
    EXPECT_EQ(cell->label()->geometry().right() + 1, 99 - 24);
    EXPECT_FALSE(cell->sortIndicator()->isVisibleTo(cell));
    // States 1 and 2: the descending and ascending images, 12×12, 4 from the right edge.
    for (const QXSortType state : {QXSortTypeDescending, QXSortTypeAscending}) {
        fixture.header->setSortState(state, "a");
        EXPECT_TRUE(cell->sortIndicator()->isVisibleTo(cell));
        EXPECT_EQ(cell->sortIndicator()->geometry(), QRect(99 - 16, 9, 12, 12));
        EXPECT_EQ(cell->sortIndicator()->image(), QXNewHeaderSortIndicatorView::imageForSortType(state));
    }
    EXPECT_NE(QXNewHeaderSortIndicatorView::imageForSortType(1),
              QXNewHeaderSortIndicatorView::imageForSortType(2));
    fixture.header->setSortable(false, "a");
    EXPECT_FALSE(cell->sortIndicator()->isVisibleTo(cell));
    EXPECT_EQ(cell->label()->geometry().right() + 1, 99 - 8);

    // The plain preset: the title from the left edge; a long title is cut at its end.
    NewHeaderTable plain(QXNewHeaderStyle::plain(), {"A long column title that cannot fit", "b"});
    QXNewHeaderDefaultCell *longCell = plain.defaultCell("A long column title that cannot fit");
    EXPECT_EQ(longCell->label()->geometry().left(), 0);
    EXPECT_TRUE(longCell->label()->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(plain.header->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST(QXNewHeaderView, SortCycleAndDelegate) {
    NewHeaderTable fixture;
    auto delegate = std::make_shared<RecordingDelegate>();
    fixture.header->setDelegate(delegate);
    fixture.header->setSortable(true, "b");
    const auto column = fixture.header->tableColumns().at(1);
    QXNewHeaderCellView *cell = fixture.header->cellForIdentifier("b");
    for (int i = 0; i < 3; ++i)
        fixture.header->toggleSort(column, cell);
    ASSERT_EQ(delegate->calls.size(), 3);
    const QList<QXSortType> expected = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(delegate->calls.at(i).identifier, "b");
        EXPECT_EQ(delegate->calls.at(i).cell, cell);
        EXPECT_EQ(delegate->calls.at(i).event, QXNewHeaderEvent(QXNewHeaderEvents::Sort{expected.at(i)}));
    }
    // A stored 7 goes to 0; setting a state does not tell the delegate.
    fixture.header->setSortState(7, "b");
    EXPECT_EQ(delegate->calls.size(), 3);
    fixture.header->toggleSort(column, cell);
    EXPECT_EQ(fixture.header->sortState("b"), 0u);
    // A cell's own event reaches the delegate; without a delegate nothing happens.
    cell->sendHeaderEvent(QXNewHeaderEvents::Custom{"filter", QVariantMap{{"on", true}}}, column);
    EXPECT_EQ(delegate->calls.last().event,
              QXNewHeaderEvent(QXNewHeaderEvents::Custom{"filter", QVariantMap{{"on", true}}}));
    delegate.reset();
    cell->sendHeaderEvent(QXNewHeaderEvents::Custom{"filter", std::nullopt}, column);
}

TEST(QXNewHeaderView, ClicksOnTheIndicatorSortButDragsAndResizesDoNot) {
    NewHeaderTable fixture;
    fixture.header->setSortable(true, "a");
    fixture.header->setSortState(QXSortTypeDescending, "a");
    QWidget *viewport = fixture.header->viewport();

    // A click: 1 → 2 → 0, then the indicator hides and there is nothing to click.
    click(viewport, fixture.indicatorCentre("a"));
    EXPECT_TRUE(fixture.header->isValidClick());
    EXPECT_EQ(fixture.header->sortState("a"), 2u);
    click(viewport, fixture.indicatorCentre("a"));
    EXPECT_EQ(fixture.header->sortState("a"), 0u);
    EXPECT_FALSE(fixture.defaultCell("a")->sortIndicator()->isVisibleTo(fixture.header));
    click(viewport, QPoint(90, 15));
    EXPECT_EQ(fixture.header->sortState("a"), 0u);

    // A press on the indicator that drags the column to another place.
    fixture.header->setSortState(QXSortTypeDescending, "a");
    const QPoint start = fixture.indicatorCentre("a");
    press(viewport, start);
    for (int x = start.x(); x <= 250; x += 20)
        sendMouse(viewport, QEvent::MouseMove, QPoint(x, 15), Qt::LeftButton);
    EXPECT_GE(fixture.header->draggedColumn(), 0);
    EXPECT_NE(fixture.header->cellForIdentifier("a")->x(), 0);
    release(viewport, QPoint(250, 15));
    EXPECT_NE(fixture.order().first(), "a");
    EXPECT_TRUE(fixture.header->columnMovedDuringMouseDown());
    EXPECT_FALSE(fixture.header->isValidClick());
    EXPECT_EQ(fixture.header->sortState("a"), 1u);
    EXPECT_EQ(fixture.header->draggedColumn(), -1);

    // A press that begins with the resize cursor is no click.
    const int edge = fixture.header->sectionViewportPosition(fixture.logical("b")) +
                     fixture.header->sectionSize(fixture.logical("b")) - 1;
    sendMouse(viewport, QEvent::MouseMove, QPoint(edge, 15), Qt::NoButton);
    click(viewport, QPoint(edge, 15));
    EXPECT_FALSE(fixture.header->isValidClick());
}

TEST(QXNewHeaderView, SnapshotWritesRealsAndRoundTrips) {
    const auto countingCellForC = [](const QXNewHeaderView::Column &column) -> QXNewHeaderCellView * {
        return column->identifier() == "c" ? new CountingCell : nullptr;
    };
    NewHeaderTable source({}, {"a", "b", "c"}, countingCellForC);
    auto *cell = dynamic_cast<CountingCell *>(source.header->cellForIdentifier("c"));
    ASSERT_TRUE(cell);
    cell->cache = {{"expanded", false}};
    source.header->moveSection(2, 0);
    source.header->resizeSection(source.logical("a"), 80);
    source.header->setSectionHidden(source.logical("b"), true);
    source.header->setSortState(QXSortTypeAscending, "a");

    const qx::ValueMap snapshot = source.header->stateSnapshot();
    const qx::ValueList columns = snapshot.value("columns").toList();
    ASSERT_EQ(columns.size(), 3);
    const qx::ValueMap first = columns.at(0).toMap();
    EXPECT_EQ(first.value("identifier"), "c");
    EXPECT_EQ(first.value("extra").toMap(), (QVariantMap{{"expanded", false}}));
    for (const QVariant &entry : columns) {
        EXPECT_EQ(entry.toMap().value("width").metaType().id(), QMetaType::Double);
        EXPECT_EQ(entry.toMap().value("sortType").metaType().id(), QMetaType::ULongLong);
    }
    EXPECT_FALSE(columns.at(1).toMap().contains("extra"));
    // A hidden column keeps the width it had.
    EXPECT_EQ(columns.at(2).toMap().value("width").toDouble(), 100.0);
    EXPECT_TRUE(columns.at(2).toMap().value("isHidden").toBool());

    // Through JSON (80.0 comes back as 80) onto a fresh table.
    const std::optional<qx::Value> stored = qx::parseJson(qx::toJson(snapshot));
    ASSERT_TRUE(stored);
    NewHeaderTable target({}, {"a", "b", "c"}, countingCellForC);
    auto *targetCell = dynamic_cast<CountingCell *>(target.header->cellForIdentifier("c"));
    ASSERT_TRUE(targetCell);
    target.header->restoreState(*stored);
    EXPECT_EQ(target.order(), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(target.header->sectionSize(target.logical("a")), 80);
    EXPECT_TRUE(target.header->isSectionHidden(target.logical("b")));
    EXPECT_EQ(target.header->sortState("a"), 2u);
    EXPECT_EQ(targetCell->cache, (QVariantMap{{"expanded", false}}));
    EXPECT_EQ(target.header->stateSnapshot(), snapshot);
    // Showing the hidden column brings back its width.
    target.header->setSectionHidden(target.logical("b"), false);
    EXPECT_EQ(target.header->sectionSize(target.logical("b")), 100);
}

TEST(QXNewHeaderView, PartialAndCorruptSnapshots) {
    NewHeaderTable fixture({}, {"a", "b", "c", "d"});
    fixture.header->setSectionHidden(fixture.logical("d"), true);
    const qx::ValueMap before = fixture.header->stateSnapshot();

    for (const qx::Value &corrupt :
         {qx::Value(QStringLiteral("garbage")), qx::Value(qx::ValueMap{{"columns", qx::ValueList{1, 2}}})}) {
        fixture.header->restoreState(corrupt);
        EXPECT_EQ(fixture.header->stateSnapshot(), before);
    }

    fixture.header->restoreState(qx::ValueMap{
        {"columns", qx::ValueList{
                        qx::ValueMap{{"identifier", "c"}, {"width", 60.0}},
                        qx::ValueMap{{"identifier", "gone"}, {"width", 70.0}, {"sortType", quint64(1)}},
                        qx::ValueMap{{"identifier", "b"}, {"isHidden", true}},
                        // Hidden flags come only with a width: shown again.
                        qx::ValueMap{{"identifier", "d"}, {"width", 90.0}},
                    }}});
    EXPECT_EQ(fixture.order(), (QStringList{"c", "b", "d", "a"}));
    EXPECT_EQ(fixture.header->sectionSize(fixture.logical("c")), 60);
    EXPECT_FALSE(fixture.header->isSectionHidden(fixture.logical("b")));
    EXPECT_FALSE(fixture.header->isSectionHidden(fixture.logical("d")));
    EXPECT_EQ(fixture.header->sectionSize(fixture.logical("d")), 90);
    EXPECT_EQ(fixture.header->sortState("gone"), 1u);
}

TEST(QXNewHeaderView, ColoursFollowTheTheme) {
    APPAppearanceManager &engine = APPAppearanceManager::sharedManager();
    const QString path = engine.currentThemePath();
    const QVariantMap previous = engine.appearanceInfo();
    NewHeaderTable fixture;
    const QColor title(0x12, 0x34, 0x56);
    const QColor background(0x65, 0x43, 0x21);
    engine.changeThemeWithSourcePath(path,
                                     {{"colors", QVariantMap{{"C0", QVariantMap{{"C001", "654321"}}},
                                                             {"C1", QVariantMap{{"C103", "123456"}}}}}});
    EXPECT_EQ(fixture.header->resolvedStyle().backgroundColor.color, background);
    EXPECT_EQ(fixture.defaultCell("a")->label()->palette().color(QPalette::WindowText), title);
    EXPECT_EQ(fixture.header->grab().toImage().pixelColor(50, 5), background);
    engine.changeThemeWithSourcePath(path, previous);
}

TEST(QXNewHeaderView, WithoutATable) {
    QXNewHeaderView header;
    EXPECT_TRUE(header.stateSnapshot().isEmpty());
    header.restoreState(qx::ValueMap{{"columns", qx::ValueList{}}});
    header.reloadData();
    EXPECT_TRUE(header.orderedCells().isEmpty());
    EXPECT_TRUE(header.tableColumns().isEmpty());
}

TEST(QXNewHeaderView, ColumnSourceCellsAndProviderCalls) {
    QXTableLogicModel model;
    auto price = QXTableColumn::columnWithIdentifier("price", "Price", 90);
    price->headerCell().setAlignment(Qt::AlignRight);
    auto name = QXTableColumn::columnWithIdentifier("name", "Name", 120);
    model.addColumn(name);
    model.addColumn(price);
    QTableView table;
    table.setModel(&model);
    auto *header = new QXNewHeaderView(QXNewHeaderStyle::plain());
    int provided = 0;
    header->setCellProvider([&provided](const auto &column) -> QXNewHeaderCellView * {
        ++provided;
        return column->identifier() == "name" ? new CountingCell : nullptr;
    });
    header->setDataProvider([](const auto &column) { return QVariant(column->identifier() + "!"); });
    table.setHorizontalHeader(header);
    table.show();

    auto *nameCell = dynamic_cast<CountingCell *>(header->cellForIdentifier("name"));
    ASSERT_TRUE(nameCell);
    EXPECT_EQ(nameCell->lastData, "name!");
    auto *priceCell = qobject_cast<QXNewHeaderDefaultCell *>(header->cellForIdentifier("price"));
    ASSERT_TRUE(priceCell);
    EXPECT_EQ(priceCell->title(), "Price");
    EXPECT_EQ(priceCell->textAlignment(), Qt::AlignRight);
    // Cells are made once per identifier and configured again at every synchronisation.
    const int madeBefore = provided;
    const int configuredBefore = nameCell->configurations;
    header->reloadData();
    EXPECT_EQ(provided, madeBefore);
    EXPECT_EQ(nameCell->configurations, configuredBefore + 1);
    header->updateCell("name", QStringLiteral("direct"));
    header->updateCell("nothing", QStringLiteral("ignored"));
    EXPECT_EQ(nameCell->lastData, "direct");

    // A removed column's cell goes; added again, the provider makes a new one.
    model.removeColumn(name);
    header->reloadData();
    EXPECT_FALSE(header->cellForIdentifier("name"));
    model.addColumn(name);
    header->reloadData();
    EXPECT_EQ(provided, madeBefore + 1);
    EXPECT_TRUE(dynamic_cast<CountingCell *>(header->cellForIdentifier("name")));
}

} // namespace qx_new_header_test
