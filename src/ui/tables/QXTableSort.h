// The sort rules of our tables, free of widgets.
//
// Sort values are compared in a strict weak order whatever they hold, so a column that mixes
// numbers with placeholder texts ("--") or holds NaN sorts without harm:
//   - a missing value (none, null, NaN) goes after every present one, in both directions;
//   - present values rank by kind: numbers (integers, floating point, decimals, Booleans),
//     then texts, then dates, then anything else; the kind rank holds in both directions;
//   - within a kind: numbers by value, texts by their UTF-16 code units, dates by time; the
//     direction (1 descending, 2 ascending) orders within the kind; any other direction keeps
//     present values equal.
// Sorting is stable: equal rows keep their order.
//
// Pinyin sort keys: a Chinese text sorts by its Latin transcription without tone marks, upper
// case ("中国" → "ZHONG GUO"); QXTableSortValueCache keeps the last transcription per row and
// column and translates again only when the text changes.
#pragma once

#include "platform/value.h"
#include "ui/tables/QXTableColumn.h"

#include <QHash>
#include <QString>

#include <compare>
#include <optional>
#include <unordered_map>

namespace QXTableSortRules {

enum class ValueKind { number = 0, text = 1, date = 2, other = 3, missing = 4 };
ValueKind kindOf(const std::optional<qx::Value> &value);

// a before b: less; the order described above for the sort type.
std::weak_ordering compareSortValues(const std::optional<qx::Value> &a, const std::optional<qx::Value> &b,
                                     QXSortType sortType);

// The upper-case Latin transcription of a text without combining marks.
QString pinyinSortKey(const QString &text);

} // namespace QXTableSortRules

// Translations per row object and column identifier. Rows are known by address; prune() drops
// the rows no longer listed. An entry is used only while its original text is unchanged.
class QXTableSortValueCache {
public:
    QString translated(const QXTableRowObject *row, const QString &columnIdentifier, const QString &text);
    // Keeps only the rows given.
    void prune(const QList<QXTableRow> &rows);
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    // How many transcriptions were made (not taken from the cache).
    quint64 translationCount() const { return m_translations; }

private:
    struct Entry {
        QString original;
        QString translated;
    };
    std::unordered_map<const QXTableRowObject *, QHash<QString, Entry>> m_rows;
    quint64 m_translations = 0;
};
