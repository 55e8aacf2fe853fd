// The fixable outline (frozen columns): one selection for both parts with the
// owner's answer applied once, expansion, hidden states, user resizes and moves kept in step
// (code resizes and moves into the twins are not), vertical scrolling in step, hover, the
// settings that act in both parts, and the companions (menus, presses, header menus, row
// painter).
#include "ui/tables/QXFixableOutlineView.h"

#include "platform/user_defaults.h"
#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXTableUnits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <memory>

#include "support/wait.h"

namespace qx_fixable_outline_test {

// An owner answering the parts' questions; counts what it was asked.
class Owner : public QObject, public QXFixableOutlineViewDelegate, public QXOutlineHeaderViewProtocol {
public:
    QMenu *outlineViewMenuForColumn(QXFixableInnerOutlineView *, int column, const QModelIndex &row) override {
        ++menuAsks;
        lastColumn = column;
        lastRow = row;
        return &menu;
    }
    void outlineViewDidMouseDown(QXFixableInnerOutlineView *view, const QModelIndex &row, int clickCount) override {
        presses.append({view, row.row(), clickCount});
    }
    bool outlineViewShouldReorderFixedColumn(QXFixableInnerOutlineView *, int, int) override { return allowFixedMove; }
    QMenu *headerViewMenuForColumn(QXOutlineHeadView *, int column) override {
        return column == 0 ? &headerMenu : nullptr;
    }

    struct Press {
        QXFixableInnerOutlineView *view;
        int row;
        int clickCount;
    };
    QMenu menu;
    QMenu headerMenu;
    int menuAsks = 0;
    int lastColumn = -1;
    QModelIndex lastRow;
    QList<Press> presses;
    bool allowFixedMove = true;
};

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &point, Qt::MouseButtons buttons = Qt::LeftButton) {
    QMouseEvent event(type, QPointF(point), target->mapToGlobal(QPointF(point)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class FixableOutline : public ::testing::Test {
protected:
    void SetUp() override {
        model.setColumnCount(5);
        model.setHorizontalHeaderLabels({"A", "B", "C", "D", "E"});
        for (int row = 0; row < rowCount; ++row) {
            QList<QStandardItem *> items;
            for (int column = 0; column < 5; ++column)
                items.append(new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
            if (row == 1)
                for (int child = 0; child < 3; ++child) items[0]->appendRow(new QStandardItem(QStringLiteral("child")));
            model.appendRow(items);
        }
        view.resize(360, 300);
        view.setModel(&model);
        view.setFixedColumnCount(2);
        for (int column = 0; column < 5; ++column) view.setColumnWidth(column, 80);
        view.setEventDelegate(&owner);
        view.setHeaderDelegate(&owner);
        view.show();
        QApplication::processEvents();
    }

    QHeaderView *fixedHeader() { return view.fixedOutlineView()->header(); }
    QHeaderView *slideableHeader() { return view.slideableOutlineView()->header(); }
    QPoint cellCenter(QXFixableInnerOutlineView *part, int row, int column) {
        return part->visualRect(model.index(row, column)).center();
    }

    int rowCount = 40;
    QStandardItemModel model;
    QXFixableOutlineView view;
    Owner owner;
};

TEST_F(FixableOutline, SplitsColumnsIntoTheTwoParts) {
    EXPECT_EQ(view.fixedTableColumns(), QList<int>({0, 1}));
    EXPECT_EQ(view.slideableTableColumns(), QList<int>({2, 3, 4}));
    EXPECT_EQ(view.tableColumns(), QList<int>({0, 1, 2, 3, 4}));
    for (int column = 2; column < 5; ++column) EXPECT_TRUE(fixedHeader()->isSectionHidden(column));
    EXPECT_DOUBLE_EQ(view.overlayWidth(), 160);
    EXPECT_DOUBLE_EQ(view.widthConstraint(), 160.5);
    EXPECT_EQ(view.fixedView()->width(), 160);
    // The overlay stops above the scrolling part's horizontal bar, which runs below both parts.
    const QScrollBar *bar = view.slideableOutlineView()->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(view.fixedView()->geometry().bottom() + 1, view.height() - bar->height());

    view.setFixedColumnCount(0);
    EXPECT_DOUBLE_EQ(view.overlayWidth(), 0);
    EXPECT_DOUBLE_EQ(view.widthConstraint(), 0.5);
    EXPECT_FALSE(view.fixedView()->isVisible());
}

TEST_F(FixableOutline, OneSelectionWithTheOwnersAnswerAppliedOnce) {
    EXPECT_EQ(view.fixedOutlineView()->selectionModel(), view.slideableOutlineView()->selectionModel());
    int asks = 0;
    QModelIndexList proposed;
    // The owner never selects row 3: it answers row 2 instead.
    view.setProposalHook([&](const QModelIndexList &rows) {
        ++asks;
        proposed = rows;
        QModelIndexList answer;
        for (const QModelIndex &row : rows) answer.append(row.row() == 3 ? model.index(2, 0) : row);
        return answer;
    });
    for (QXFixableInnerOutlineView *part : {view.fixedOutlineView(), view.slideableOutlineView()}) {
        SCOPED_TRACE(part->objectName().toStdString());
        asks = 0;
        const int column = part == view.fixedOutlineView() ? 0 : 3;
        sendMouse(part->viewport(), QEvent::MouseButtonPress, cellCenter(part, 3, column));
        sendMouse(part->viewport(), QEvent::MouseButtonRelease, cellCenter(part, 3, column), Qt::NoButton);
        EXPECT_EQ(asks, 1);
        ASSERT_EQ(proposed.size(), 1);
        EXPECT_EQ(proposed[0].row(), 3);
        for (QXFixableInnerOutlineView *shown : {view.fixedOutlineView(), view.slideableOutlineView()}) {
            const QModelIndexList rows = shown->selectionModel()->selectedRows(0);
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0].row(), 2);
        }
    }
    view.selectRows({model.index(5, 0)});
    EXPECT_TRUE(view.slideableOutlineView()->selectionModel()->isRowSelected(5, {}));
    EXPECT_FALSE(view.slideableOutlineView()->selectionModel()->isRowSelected(2, {}));
}

TEST_F(FixableOutline, ExpansionFollowsAndTheOwnerHearsOnce) {
    int expanded = 0;
    int collapsed = 0;
    QObject::connect(&view, &QXFixableOutlineView::itemExpanded, [&](const QModelIndex &) { ++expanded; });
    QObject::connect(&view, &QXFixableOutlineView::itemCollapsed, [&](const QModelIndex &) { ++collapsed; });
    const QModelIndex parent = model.index(1, 0);

    view.slideableOutlineView()->expand(parent);
    EXPECT_TRUE(view.fixedOutlineView()->isExpanded(parent));
    EXPECT_EQ(expanded, 1);
    view.fixedOutlineView()->collapse(parent);
    EXPECT_FALSE(view.slideableOutlineView()->isExpanded(parent));
    EXPECT_EQ(collapsed, 1);
    view.expandItem(parent);
    EXPECT_TRUE(view.fixedOutlineView()->isExpanded(parent));
    EXPECT_TRUE(view.slideableOutlineView()->isExpanded(parent));
    EXPECT_EQ(expanded, 2);
    // Both parts then show the children in the same rows.
    const QModelIndex child = model.index(2, 0, parent);
    EXPECT_EQ(view.fixedOutlineView()->visualRect(child).top(), view.slideableOutlineView()->visualRect(child).top());
}

TEST_F(FixableOutline, HiddenStatesAlwaysFollowTheirTwin) {
    QList<QPair<int, bool>> reported;
    QObject::connect(&view, &QXFixableOutlineView::columnHiddenChanged,
                     [&](int column, bool hidden) { reported.append({column, hidden}); });
    view.setColumnHidden(1, true);
    EXPECT_TRUE(fixedHeader()->isSectionHidden(1));
    EXPECT_TRUE(slideableHeader()->isSectionHidden(1));
    EXPECT_DOUBLE_EQ(view.overlayWidth(), 80);
    EXPECT_EQ(view.fixedView()->width(), 80);
    fixedHeader()->setSectionHidden(1, false); // straight on the part, as its header menu would
    EXPECT_FALSE(slideableHeader()->isSectionHidden(1));
    EXPECT_DOUBLE_EQ(view.overlayWidth(), 160);
    EXPECT_EQ(reported, (QList<QPair<int, bool>>{{1, true}, {1, false}}));
}

TEST_F(FixableOutline, OnlyAUserResizeInThePressedHeaderReachesTheTwin) {
    // Width set on the part in code: the overlay follows, the twin does not.
    EXPECT_EQ(slideableHeader()->sectionSize(0), 80);
    fixedHeader()->resizeSection(0, 120);
    EXPECT_DOUBLE_EQ(view.overlayWidth(), 200);
    EXPECT_EQ(slideableHeader()->sectionSize(0), 80);
    fixedHeader()->resizeSection(0, 80);
    EXPECT_EQ(slideableHeader()->sectionSize(0), 80);

    // The user drags the border of fixed column 0.
    QWidget *headerViewport = fixedHeader()->viewport();
    const int border = fixedHeader()->sectionViewportPosition(0) + fixedHeader()->sectionSize(0) - 1;
    const int y = fixedHeader()->height() / 2;
    sendMouse(headerViewport, QEvent::MouseButtonPress, {border, y});
    EXPECT_TRUE(view.currentIsFixHeader());
    sendMouse(headerViewport, QEvent::MouseMove, {border - 30, y}, Qt::LeftButton);
    sendMouse(headerViewport, QEvent::MouseButtonRelease, {border - 30, y}, Qt::NoButton);
    EXPECT_EQ(fixedHeader()->sectionSize(0), 50);
    EXPECT_EQ(slideableHeader()->sectionSize(0), 50);
    EXPECT_DOUBLE_EQ(view.overlayWidth(), 130);

    // While the scrolling part's header is held, a fixed column's change is not sent over.
    const QPoint inSlideable(slideableHeader()->sectionViewportPosition(3) + 10, y);
    sendMouse(slideableHeader()->viewport(), QEvent::MouseButtonPress, inSlideable);
    EXPECT_FALSE(view.currentIsFixHeader());
    fixedHeader()->resizeSection(1, 50);
    EXPECT_EQ(slideableHeader()->sectionSize(1), 80);
    slideableHeader()->resizeSection(0, 60);
    EXPECT_EQ(fixedHeader()->sectionSize(0), 60);
    sendMouse(slideableHeader()->viewport(), QEvent::MouseButtonRelease, inSlideable, Qt::NoButton);
}

TEST_F(FixableOutline, MovesKeepTheTwinZone) {
    // A scrolling column cannot move among the twins; elsewhere it may.
    slideableHeader()->moveSection(3, 0);
    EXPECT_EQ(slideableHeader()->visualIndex(3), 3);
    EXPECT_EQ(slideableHeader()->logicalIndex(0), 0);
    slideableHeader()->moveSection(3, 4);
    EXPECT_EQ(slideableHeader()->visualIndex(3), 4);
    EXPECT_EQ(view.slideableTableColumns(), QList<int>({2, 4, 3}));

    // A fixed column's move takes its twin along.
    fixedHeader()->moveSection(0, 1);
    EXPECT_EQ(view.fixedTableColumns(), QList<int>({1, 0}));
    EXPECT_EQ(slideableHeader()->logicalIndex(0), 1);
    EXPECT_EQ(slideableHeader()->logicalIndex(1), 0);

    // Refused by the event delegate, or by the owner's hook after it allowed: nothing moves in
    // either part.
    owner.allowFixedMove = false;
    fixedHeader()->moveSection(0, 1);
    EXPECT_EQ(view.fixedTableColumns(), QList<int>({1, 0}));
    EXPECT_EQ(slideableHeader()->logicalIndex(0), 1);
    owner.allowFixedMove = true;
    view.setShouldReorderColumn([](int, int) { return false; });
    fixedHeader()->moveSection(0, 1);
    EXPECT_EQ(view.fixedTableColumns(), QList<int>({1, 0}));
    EXPECT_EQ(slideableHeader()->logicalIndex(0), 1);
    EXPECT_EQ(slideableHeader()->logicalIndex(1), 0);
}

TEST_F(FixableOutline, VerticalScrollingInStep) {
    QScrollBar *fixedBar = view.fixedOutlineView()->verticalScrollBar();
    QScrollBar *slideableBar = view.slideableOutlineView()->verticalScrollBar();
    ASSERT_GT(slideableBar->maximum(), 100);
    EXPECT_EQ(fixedBar->maximum(), slideableBar->maximum());
    slideableBar->setValue(100);
    EXPECT_EQ(fixedBar->value(), 100);
    fixedBar->setValue(40);
    EXPECT_EQ(slideableBar->value(), 40);
    view.scrollToTop();
    EXPECT_EQ(slideableBar->value(), 0);
    EXPECT_EQ(fixedBar->value(), 0);

    // A batched update (a reset here) leaves both parts at one position and the columns split.
    slideableBar->setValue(80);
    view.performUpdates([&] {
        model.setColumnCount(6);
        model.removeRows(30, 10);
    });
    EXPECT_EQ(fixedBar->value(), slideableBar->value());
    EXPECT_TRUE(fixedHeader()->isSectionHidden(5));
}

TEST_F(FixableOutline, HoverShowsInBothPartsAndClears) {
    sendMouse(view.fixedOutlineView()->viewport(), QEvent::MouseMove, cellCenter(view.fixedOutlineView(), 3, 0),
              Qt::NoButton);
    EXPECT_EQ(view.hoveredRow(), model.index(3, 0));
    sendMouse(view.slideableOutlineView()->viewport(), QEvent::MouseMove,
              cellCenter(view.slideableOutlineView(), 4, 3), Qt::NoButton);
    EXPECT_EQ(view.hoveredRow(), model.index(4, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.slideableOutlineView(), &leave);
    EXPECT_FALSE(view.hoveredRow().isValid());
    view.setIsTrunOnHoverEffect(false);
    view.updateHover(model.index(2, 0));
    EXPECT_FALSE(view.hoveredRow().isValid());
}

TEST_F(FixableOutline, SettingsActInBothParts) {
    view.setRowHeight(30);
    view.setGridStyleMask(2);
    QList<int> doubled;
    view.setDoubleAction([&](const QModelIndex &index) { doubled.append(index.column()); });
    QApplication::processEvents();
    for (QXFixableInnerOutlineView *part : {view.fixedOutlineView(), view.slideableOutlineView()}) {
        EXPECT_EQ(part->visualRect(model.index(0, 0)).height(), 30);
        EXPECT_EQ(part->gridStyleMask(), 2u);
        emit part->doubleClicked(model.index(0, part == view.fixedOutlineView() ? 0 : 3));
    }
    EXPECT_EQ(doubled, QList<int>({0, 3}));

    QTemporaryDir dir;
    qx::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    view.setAutosaveName(QStringLiteral("orders"), &defaults);
    EXPECT_EQ(view.fixedAutosaveName(), QStringLiteral("orders_fixable"));
    EXPECT_EQ(view.slideableAutosaveName(), QStringLiteral("orders_slideable"));
    view.setAutosaveName(QString(), &defaults);
    EXPECT_EQ(view.fixedAutosaveName(), QStringLiteral("orders_fixable"));
}

TEST_F(FixableOutline, ColumnLayoutComesBackInBothParts) {
    QTemporaryDir dir;
    qx::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    view.setAutosaveName(QStringLiteral("positions"), &defaults);
    fixedHeader()->moveSection(0, 1);
    view.setColumnHidden(4, true);
    view.setColumnWidth(0, 110);
    for (const char *name : {"positions_fixable", "positions_slideable"})
        ASSERT_TRUE(qx::test::waitUntil(
            [&] { return defaults.contains(QXTableColumnAutosave::defaultsKey(QString::fromLatin1(name))); }));

    QXFixableOutlineView restarted;
    restarted.resize(360, 300);
    restarted.setModel(&model);
    restarted.setFixedColumnCount(2);
    restarted.setAutosaveName(QStringLiteral("positions"), &defaults);
    EXPECT_EQ(restarted.fixedTableColumns(), QList<int>({1, 0}));
    EXPECT_EQ(restarted.slideableOutlineView()->header()->logicalIndex(0), 1);
    EXPECT_EQ(restarted.slideableTableColumns(), QList<int>({2, 3, 4}));
    EXPECT_TRUE(restarted.isColumnHidden(4));
    EXPECT_EQ(restarted.fixedOutlineView()->header()->sectionSize(0), 110);
    EXPECT_EQ(restarted.slideableOutlineView()->header()->sectionSize(0), 110);
    EXPECT_DOUBLE_EQ(restarted.overlayWidth(), 190);
}

TEST_F(FixableOutline, PartsAskTheOwnerForMenusAndReportPresses) {
    QXFixableInnerOutlineView *part = view.slideableOutlineView();
    EXPECT_EQ(part->menuAt(cellCenter(part, 5, 2)), &owner.menu);
    EXPECT_EQ(owner.lastColumn, 2);
    EXPECT_EQ(owner.lastRow, model.index(5, 0));
    // Below the last row: no menu, and the owner is not asked.
    model.removeRows(8, rowCount - 8);
    QApplication::processEvents();
    const int asks = owner.menuAsks;
    EXPECT_EQ(part->menuAt(QPoint(10, part->viewport()->height() - 5)), nullptr);
    EXPECT_EQ(owner.menuAsks, asks);

    const QPoint row4 = cellCenter(view.fixedOutlineView(), 4, 0);
    sendMouse(view.fixedOutlineView()->viewport(), QEvent::MouseButtonPress, row4);
    sendMouse(view.fixedOutlineView()->viewport(), QEvent::MouseButtonRelease, row4, Qt::NoButton);
    sendMouse(view.fixedOutlineView()->viewport(), QEvent::MouseButtonDblClick, row4);
    ASSERT_EQ(owner.presses.size(), 2);
    EXPECT_EQ(owner.presses[1].view, view.fixedOutlineView());
    EXPECT_EQ(owner.presses[1].row, 4);
    EXPECT_EQ(owner.presses[1].clickCount, 2);

    // Header menus: the owner's for column 0, none past the last column or for other columns.
    QXOutlineHeadView *header = view.slideableHeader();
    EXPECT_EQ(header->delegateMenuAt(QPoint(header->sectionViewportPosition(0) + 5, 5)), &owner.headerMenu);
    EXPECT_EQ(header->delegateMenuAt(QPoint(header->sectionViewportPosition(3) + 5, 5)), nullptr);
    EXPECT_EQ(header->delegateMenuAt(QPoint(header->length() + 20, 5)), nullptr);

    // A control placed in the header never takes the mouse.
    auto *button = new QPushButton(header);
    EXPECT_TRUE(button->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(QXFixableInnerOutlineView, AGoneDelegateIsNoLongerAsked) {
    QStandardItemModel model(3, 2);
    QXFixableInnerOutlineView view;
    view.setModel(&model);
    view.resize(200, 200);
    auto owner = std::make_unique<Owner>();
    view.setEventDelegate(owner.get());
    view.show();
    QApplication::processEvents();
    const QPoint cell = view.visualRect(model.index(1, 1)).center();
    EXPECT_NE(view.menuAt(cell), nullptr);
    owner.reset();
    EXPECT_EQ(view.menuAt(cell), nullptr);
}

TEST(QXFixableOutlineRowView, HoverAndSelectionFills) {
    const QColor hover = QXPalette::C040().correctParam();
    const QColor selection = QXPalette::C041().correctParam();
    struct Case {
        bool hovered;
        bool selected;
        bool notDrawSelectedColor;
        QList<QColor> fills;
    };
    const Case cases[] = {
        {true, false, false, {hover}},
        {false, false, false, {}},
        {false, true, false, {selection}},
        {false, true, true, {}},
        {true, true, false, {hover, selection}},
    };
    for (const Case &c : cases) {
        QXFixableOutlineRowView row;
        row.setNotDrawSelectedColor(c.notDrawSelectedColor);
        row.updateHover(true);
        row.updateHover(c.hovered);
        EXPECT_EQ(row.isHovered(), c.hovered);
        QImage expected(20, 10, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            for (const QColor &fill : c.fills) painter.fillRect(expected.rect(), fill);
        }
        QImage painted(20, 10, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            row.paintBackground(&painter, painted.rect(), c.selected, c.hovered);
        }
        // Edge to edge: the corners carry the fill too.
        for (const QPoint &corner : {QPoint(0, 0), QPoint(19, 9)})
            EXPECT_EQ(painted.pixel(corner), expected.pixel(corner)) << c.hovered << c.selected << c.notDrawSelectedColor;
    }
}

} // namespace qx_fixable_outline_test
