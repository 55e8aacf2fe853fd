// The rules of a table with frozen leading columns, kept apart from the views so they can be
// checked on their own.
//
// Such a table is two views over one model: the fixed view shows only the frozen columns
// 0…k−1; the scrolling view shows every column, and its first k (the twins of the frozen
// columns) lie under the fixed view, which is laid over its left end. The fixed view is as
// wide as the frozen columns it shows, so both views must agree on the frozen columns' widths
// and hidden states, and no scrolling column may be dropped among the twins.
#pragma once

#include <QList>
#include <QtGlobal>

class QXFrozenColumns {
public:
    // A column as its view shows it.
    struct Section {
        double width = 0;
        bool hidden = false;
    };
    // Which columns count towards the overlay's width.
    enum class WidthMode {
        visibleOnly, // hidden columns take no room in the view, so they add nothing
        all,         // every column, hidden or not
    };
    // What a change in one view takes to the other view.
    struct Mirror {
        bool width = false;
        bool hidden = false;
        friend bool operator==(const Mirror &, const Mirror &) = default;
    };

    // The model columns each view shows (k frozen of n): the fixed view [0, k), the scrolling
    // view [0, n), the twins under the overlay [0, k), the scrolling ones [k, n). k is kept
    // within 0…n.
    static QList<int> fixedColumns(int frozenCount, int columnCount);
    static QList<int> slideableColumns(int frozenCount, int columnCount);
    static QList<int> twinColumns(int frozenCount, int columnCount);
    static QList<int> scrollingColumns(int frozenCount, int columnCount);

    // The width of the fixed part: the sum of the frozen columns' widths (negative widths count
    // as 0); 0 without frozen columns.
    static double overlayWidth(const QList<Section> &frozen, WidthMode mode);

    // Whether a column may be dropped at `target` (a display position). The fixed view decides
    // by its own reordering switch; the scrolling view refuses any target among the twins. The
    // target is read unsigned, so the preliminary question with −1 asked before a drag is
    // answered yes.
    static bool allowsReorder(bool askingIsFixed, bool fixedAllowsReordering, qint64 target, int frozenCount);

    // The position in the other view that mirrors a change at `position`: the same position
    // inside the frozen zone, −1 outside it (scrolling columns have no twin).
    static int mirrorPosition(int position, int frozenCount);

    // What to copy to the other view after a column at a frozen position changed in one view.
    // A width is copied only during a resize by the user (a drag on a header divider) and only
    // from the view whose header the user pressed, so the echo of the copy and any width set
    // by code are not copied back. A hidden state is always copied: a column hidden in one view
    // only would leave the overlay over the wrong columns.
    static Mirror mirror(bool changeFromFixed, bool currentIsFixHeader, bool userResizing, bool widthChanged,
                         bool hiddenChanged);
};
