// The frozen-column rules: which columns each view shows, the overlay's width (hidden frozen
// columns take no room), the reorder veto at the twins, and what a change copies across.
#include "ui/tables/QXFrozenColumns.h"

#include <gtest/gtest.h>

namespace qx_frozen_columns_test {

TEST(QXFrozenColumns, ColumnListsKeepTheFrozenCountWithinTheColumns) {
    struct Case {
        int k, n;
        QList<int> fixed, scrolling;
    };
    const QList<Case> cases = {
        {0, 3, {}, {0, 1, 2}},
        {1, 3, {0}, {1, 2}},
        {3, 3, {0, 1, 2}, {}},
        {5, 2, {0, 1}, {}},
        {-1, 2, {}, {0, 1}},
        {2, 0, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "k=" << c.k << " n=" << c.n);
        EXPECT_EQ(QXFrozenColumns::fixedColumns(c.k, c.n), c.fixed);
        EXPECT_EQ(QXFrozenColumns::twinColumns(c.k, c.n), c.fixed);
        EXPECT_EQ(QXFrozenColumns::scrollingColumns(c.k, c.n), c.scrolling);
        EXPECT_EQ(QXFrozenColumns::slideableColumns(c.k, c.n).size(), qMax(c.n, 0));
    }
}

TEST(QXFrozenColumns, OverlayWidthCountsHiddenColumnsOnlyWhenAskedTo) {
    using M = QXFrozenColumns::WidthMode;
    struct Case {
        QList<QXFrozenColumns::Section> frozen;
        double visibleOnly, all;
    };
    const QList<Case> cases = {
        {{}, 0, 0},
        {{{80, false}}, 80, 80},
        {{{80, false}, {60, true}, {40, false}}, 120, 180}, // a hidden frozen column takes no room
        {{{60, true}}, 0, 60},
        {{{-5, false}, {30, false}}, 30, 30},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(QXFrozenColumns::overlayWidth(c.frozen, M::visibleOnly), c.visibleOnly);
        EXPECT_DOUBLE_EQ(QXFrozenColumns::overlayWidth(c.frozen, M::all), c.all);
    }
}

TEST(QXFrozenColumns, ReorderIsRefusedAmongTheTwins) {
    struct Case {
        bool askingIsFixed, fixedReorders;
        qint64 target;
        int k;
        bool allowed;
    };
    const QList<Case> cases = {
        {false, false, 0, 2, false},
        {false, false, 1, 2, false},
        {false, false, 2, 2, true},  // the first scrolling position
        {false, false, 7, 2, true},
        {false, false, -1, 2, true}, // the question before a drag starts
        {false, false, 0, 0, true},  // nothing frozen: every move allowed
        {true, true, 0, 2, true},
        {true, false, 1, 2, false},  // frozen columns stay in place
        {false, true, 1, 2, false},  // the fixed view's switch does not open the scrolling view
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "fixed=" << c.askingIsFixed << " target=" << c.target << " k=" << c.k);
        EXPECT_EQ(QXFrozenColumns::allowsReorder(c.askingIsFixed, c.fixedReorders, c.target, c.k), c.allowed);
    }
}

TEST(QXFrozenColumns, WidthsCrossOnlyFromTheUsersResizeHiddenStatesAlways) {
    using Mirror = QXFrozenColumns::Mirror;
    struct Case {
        bool fromFixed, currentIsFix, userResizing, widthChanged, hiddenChanged;
        Mirror expected;
    };
    const QList<Case> cases = {
        {true, true, true, true, false, {true, false}},    // the user drags a frozen column's divider
        {false, false, true, true, false, {true, false}},  // … or a twin's in the scrolling view
        {false, true, true, true, false, {false, false}},  // the echo of the copy
        {true, false, true, true, false, {false, false}},
        {true, true, false, true, false, {false, false}},  // a width set by code
        {true, true, false, false, true, {false, true}},   // hiding by code still crosses
        {false, true, true, true, true, {false, true}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QXFrozenColumns::mirror(c.fromFixed, c.currentIsFix, c.userResizing, c.widthChanged, c.hiddenChanged),
                  c.expected);
    }
    EXPECT_EQ(QXFrozenColumns::mirrorPosition(0, 2), 0);
    EXPECT_EQ(QXFrozenColumns::mirrorPosition(1, 2), 1);
    EXPECT_EQ(QXFrozenColumns::mirrorPosition(2, 2), -1);
    EXPECT_EQ(QXFrozenColumns::mirrorPosition(-1, 2), -1);
}

} // namespace qx_frozen_columns_test
