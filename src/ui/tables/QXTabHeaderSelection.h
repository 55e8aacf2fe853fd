// The selection of a tab header strip, free of widgets: which item is selected (-1 for none)
// and when the strip's delegate hears about it.
//
//     operation                      new selection                                  report
//     add                            0 when none was selected, else unchanged       no
//     remove i (i < count)           -1 when no item remains, else 0                no
//     hide the selected item         the first visible item (-1 when none)          yes, when one is
//       (more than one item)
//     select i (owner)               i when 0 <= i < count, else -1                 with callback, for an item
//     click on item i                i                                              yes
//
// An operation that leaves the selection as it was reports nothing; a bad index is ignored by
// remove and hide. The strip marks exactly the item at the selected index selected after
// every operation, so a removal that keeps index 0 still shows the new item 0 selected.
#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

class QXTabHeaderSelection {
public:
    // Appending: the first item is selected when nothing was (no report).
    static qint64 afterAdd(qint64 current, qint64 newCount);
    // Removing: -1 when it was the only item, else 0 (no report); none for a bad index.
    static std::optional<qint64> afterRemove(qint64 index, qint64 count);
    // Hiding the selected item while there are others selects `firstVisible` (the first item
    // still shown, -1 for none); none when the selection stays.
    static std::optional<qint64> afterHide(bool hidden, qint64 index, qint64 count, qint64 current,
                                           qint64 firstVisible = 0);
    // select(index): none when unchanged; an index outside the items becomes -1.
    static std::optional<qint64> select(qint64 index, qint64 count, qint64 current);

    // What an operation did: whether the selection changed and the index to report, if any.
    struct Step {
        bool changed = false;
        std::optional<qint64> report;
        friend bool operator==(const Step &, const Step &) = default;
    };

    qint64 current() const { return m_current; }
    qint64 count() const { return m_hidden.size(); }
    bool isHidden(qint64 index) const { return index >= 0 && index < count() && m_hidden.at(index); }
    // The first item not hidden, -1 when every item is.
    qint64 firstVisible() const;

    // `selectIfNone`: the new item is selected (silently) when nothing was.
    Step add(bool selectIfNone = true);
    Step remove(qint64 index);
    Step setHidden(bool hidden, qint64 index);
    Step selectIndex(qint64 index, bool shouldCallback);
    // A click on the item at `index`; -1 (an item no longer in the strip) does nothing.
    Step click(qint64 index);

private:
    Step moveTo(qint64 next, bool report);

    QList<bool> m_hidden;
    qint64 m_current = -1;
};
