// The model under a table logic controller: the shown rows against the table's columns.
//
// Rows are shared row objects; data() answers the row object under QXTableRowRole for every
// data source type. With data source type 2 (object values) the display text is the row's
// value for the column's sort key (its identifier without one); types 1 and 3 paint their
// cells through renderers, so the model gives no display text. Every row index is checked:
// one out of range has no row object.
#pragma once

// Qt first: moc reads the standard library's <compare> only after Qt's own headers.
#include <QObject>

#include "ui/tables/QXTableColumn.h"

#include <QAbstractTableModel>
#include <QList>

#include <memory>

Q_DECLARE_METATYPE(QXTableRow)

class QXTableLogicModel : public QAbstractTableModel, public QXTableColumnSource {
    Q_OBJECT
public:
    static constexpr int QXTableRowRole = Qt::UserRole + 0x5158;

    explicit QXTableLogicModel(quint64 dataSourceType = 3, QObject *parent = nullptr);

    quint64 dataSourceType() const { return m_dataSourceType; }

    // The rows shown, as one reset.
    void setShowingRows(QList<QXTableRow> rows);
    const QList<QXTableRow> &showingRows() const { return m_rows; }
    // None out of range.
    QXTableRow rowObjectAt(qint64 row) const;

    const QList<std::shared_ptr<QXTableColumn>> &columns() const { return m_columns; }
    void addColumn(const std::shared_ptr<QXTableColumn> &column);
    void removeColumn(const std::shared_ptr<QXTableColumn> &column);
    int indexOfColumn(const QString &identifier) const;
    std::shared_ptr<QXTableColumn> tableColumnAtIndex(int logicalIndex) const override;
    // The header of the column changed (its title, indicator or cell).
    void columnHeaderChanged(const std::shared_ptr<QXTableColumn> &column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    quint64 m_dataSourceType;
    QList<QXTableRow> m_rows;
    QList<std::shared_ptr<QXTableColumn>> m_columns;
};
