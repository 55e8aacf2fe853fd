#include "ui/tables/QXTableLogicModel.h"

QXTableLogicModel::QXTableLogicModel(quint64 dataSourceType, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSourceType(dataSourceType) {}

void QXTableLogicModel::setShowingRows(QList<QXTableRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QXTableRow QXTableLogicModel::rowObjectAt(qint64 row) const {
    if (row < 0 || row >= m_rows.size()) return nullptr;
    return m_rows.at(row);
}

void QXTableLogicModel::addColumn(const std::shared_ptr<QXTableColumn> &column) {
    if (!column) return;
    const int at = int(m_columns.size());
    beginInsertColumns(QModelIndex(), at, at);
    m_columns.append(column);
    endInsertColumns();
}

void QXTableLogicModel::removeColumn(const std::shared_ptr<QXTableColumn> &column) {
    const int at = int(m_columns.indexOf(column));
    if (at < 0) return;
    beginRemoveColumns(QModelIndex(), at, at);
    m_columns.removeAt(at);
    endRemoveColumns();
}

int QXTableLogicModel::indexOfColumn(const QString &identifier) const {
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i)->identifier() == identifier) return int(i);
    return -1;
}

std::shared_ptr<QXTableColumn> QXTableLogicModel::tableColumnAtIndex(int logicalIndex) const {
    if (logicalIndex < 0 || logicalIndex >= m_columns.size()) return nullptr;
    return m_columns.at(logicalIndex);
}

void QXTableLogicModel::columnHeaderChanged(const std::shared_ptr<QXTableColumn> &column) {
    const int at = int(m_columns.indexOf(column));
    if (at >= 0) emit headerDataChanged(Qt::Horizontal, at, at);
}

int QXTableLogicModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QXTableLogicModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QXTableLogicModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.model() != this) return {};
    const QXTableRow row = rowObjectAt(index.row());
    const std::shared_ptr<QXTableColumn> column = tableColumnAtIndex(index.column());
    if (!row || !column) return {};
    if (role == QXTableRowRole) return QVariant::fromValue(row);
    if (role == Qt::DisplayRole && m_dataSourceType == 2) {
        const QString key = column->sortKey().isEmpty() ? column->identifier() : column->sortKey();
        const std::optional<qx::Value> value = row->valueForKey(key);
        if (!value || qx::isNullValue(*value)) return {};
        return value->toString();
    }
    return {};
}

QVariant QXTableLogicModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    const std::shared_ptr<QXTableColumn> column = tableColumnAtIndex(section);
    if (!column) return {};
    if (role == Qt::DisplayRole) return column->title();
    return {};
}
