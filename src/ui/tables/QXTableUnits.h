// Table units and the column layout of a table.
//
// Units: what a cell renderer or row painter made by a table controller knows of where it
// works: the controller that made it and the column (both held weakly, read as none once
// gone) and its row (9223372036854775807 until it is given one).
//
// Column layout: the identifier, hidden state and width of every column, in the table's
// display order, as the dictionary
//     {"identifiers": [{"identifier": text, "isHidden": bool, "width": double}, …]}
// cachedIdentifierInfos captures it; resetTableColumnWithCachedInfos rearranges a table by one:
// entry i moves the column of its identifier (searched from position i on) to position i, sets
// its hidden state ("isHidden" missing: shown) and, for a width above 0, its width. Entries that
// name no column, have no identifier or lie beyond the column count change nothing; columns the
// list does not name keep their order after the named ones.
//
// QXTableColumnAutosave keeps a table's layout in the user-defaults store under its autosave
// name (with our prefix), restores it when the name is set and saves again shortly after each
// move, resize or hide. A stored state that is not a layout dictionary is not applied: the
// table keeps its defaults and the problem is logged once per name.
#pragma once

#include "platform/dispatch.h"
#include "platform/value.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QXTableColumn;
namespace qx {
class UserDefaults;
}

// The not-found row of a unit that never received one.
inline constexpr quint64 QXTableUnitRowUnset = static_cast<quint64>(std::numeric_limits<qint64>::max());

class QXTableUnits {
public:
    QObject *unitDelegate() const { return m_unitDelegate.data(); }
    void setUnitDelegate(QObject *delegate) { m_unitDelegate = delegate; }
    std::shared_ptr<QXTableColumn> tableColumn() const { return m_tableColumn.lock(); }
    void setTableColumn(const std::shared_ptr<QXTableColumn> &column) { m_tableColumn = column; }
    quint64 row() const { return m_row; }
    void setRow(quint64 row) { m_row = row; }

private:
    QPointer<QObject> m_unitDelegate;
    std::weak_ptr<QXTableColumn> m_tableColumn;
    quint64 m_row = QXTableUnitRowUnset;
};

// A table's columns as the layout functions see them, in display order.
class QXTableColumnLayoutTarget {
public:
    virtual ~QXTableColumnLayoutTarget() = default;
    virtual int layoutColumnCount() const = 0;
    virtual QString layoutIdentifierAt(int position) const = 0;
    virtual bool layoutIsHiddenAt(int position) const = 0;
    virtual double layoutWidthAt(int position) const = 0;
    virtual void layoutMoveColumn(int from, int to) = 0;
    virtual void layoutSetHiddenAt(int position, bool hidden) = 0;
    virtual void layoutSetWidthAt(int position, double width) = 0;
};

// A plain list of columns (the defaults of a table, tests).
class QXTableColumnLayout : public QXTableColumnLayoutTarget {
public:
    struct Entry {
        QString identifier;
        bool hidden = false;
        double width = 100;
        friend bool operator==(const Entry &, const Entry &) = default;
    };
    QList<Entry> entries;

    int layoutColumnCount() const override { return int(entries.size()); }
    QString layoutIdentifierAt(int position) const override { return entries.at(position).identifier; }
    bool layoutIsHiddenAt(int position) const override { return entries.at(position).hidden; }
    double layoutWidthAt(int position) const override { return entries.at(position).width; }
    void layoutMoveColumn(int from, int to) override { entries.move(from, to); }
    void layoutSetHiddenAt(int position, bool hidden) override { entries[position].hidden = hidden; }
    void layoutSetWidthAt(int position, double width) override { entries[position].width = width; }
};

namespace QXTableColumnLayoutRules {
qx::ValueMap cachedIdentifierInfos(const QXTableColumnLayoutTarget &table);
void resetTableColumnWithCachedInfos(QXTableColumnLayoutTarget &table, const qx::Value &infos);
// Why a stored value is not a layout dictionary; empty when it is one. A dictionary whose
// "identifiers" is a list of dictionaries with a text identifier, a Boolean or number
// "isHidden" and a finite number "width" (each optional) is one.
QString problemWithCachedInfos(const qx::Value &infos);
} // namespace QXTableColumnLayoutRules

class QXTableColumnAutosave {
public:
    // "com.iquarn.tableColumnLayout." + the autosave name.
    static QString defaultsKey(const QString &autosaveName);
    // How long after the last change the layout is written.
    static constexpr qint64 saveDelayMs = 300;

    // The store is the process's unless one is given (it must outlive this object).
    explicit QXTableColumnAutosave(QXTableColumnLayoutTarget &table, qx::UserDefaults *defaults = nullptr);
    // Writes a pending change first: the table must still stand.
    ~QXTableColumnAutosave();

    const QString &autosaveName() const { return m_name; }
    // An empty name turns saving off. A new name restores the layout stored under it.
    void setAutosaveName(const QString &name);
    // Applies the stored layout; false (and the table untouched) when none is stored or it is
    // corrupt.
    bool restore();
    // The table changed: writes after saveDelayMs, once for a burst of changes.
    void columnsChanged();
    // Writes now (and drops a pending write).
    void save();
    bool hasPendingSave() const { return m_hasPending; }

    // Corrupt states are reported here (besides the log) once per name; tests listen.
    static void setCorruptStateReporter(std::function<void(const QString &name, const QString &problem)> reporter);

private:
    QXTableColumnLayoutTarget &m_table;
    qx::UserDefaults *m_defaults;
    QString m_name;
    qx::CancelToken m_pending;
    bool m_hasPending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
