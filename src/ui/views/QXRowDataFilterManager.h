// Named row filters of a table, one of them active at a time. Rows and identifiers are values
// (an identifier is copied when it becomes the active one); a filter answers "keep" for a row.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

template <class Row, class Key = QString> class QXRowDataFilterManager {
public:
    using Filter = std::function<bool(const Row &)>;

    // Replaces any filter stored under the identifier; an active identifier that names it uses
    // the new filter at once.
    void setFilter(Filter filter, const Key &identifier) { m_filters.insert(identifier, std::move(filter)); }

    const std::optional<Key> &activeFilterID() const { return m_activeFilterID; }
    void setActiveFilterID(std::optional<Key> identifier) { m_activeFilterID = std::move(identifier); }

    // None without an active identifier or without a filter under it.
    Filter activeFilter() const {
        if (!m_activeFilterID) return {};
        return m_filters.value(*m_activeFilterID);
    }

    // The rows the active filter keeps, in input order; every row when no filter is active.
    // The input is never changed.
    QList<Row> filterObjects(const std::optional<QList<Row>> &rows) const {
        if (!rows || rows->isEmpty()) return {};
        const Filter filter = activeFilter();
        if (!filter) return *rows;
        QList<Row> kept;
        for (const Row &row : *rows)
            if (filter(row)) kept.append(row);
        return kept;
    }

    const QMap<Key, Filter> &filters() const { return m_filters; }
    void setFilters(QMap<Key, Filter> filters) { m_filters = std::move(filters); }

private:
    QMap<Key, Filter> m_filters;
    std::optional<Key> m_activeFilterID;
};
