// The activity list of one package: trigger time, symbol (name and code), trigger condition and
// change, a page at a time (the next page when the last row comes into view, until the service
// answers index 0). A click on a row opens that security and sends the list's window behind
// the others.
//
// Pages come through QXActivityStockTableViewController::fetcher(): by default the quote
// service's activity request; tests put their own in place.
#pragma once

#include "ui/views/QXViewController.h"
// moc cannot read the number headers under the records (C++20 concepts).
#ifndef Q_MOC_RUN
#include "terminal/market/boards/QXActivityModel.h"
#endif

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>

class QXTableColumn;

// The rows of the list for a table view; one column per given table column.
class QXActivityStockTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    QXActivityStockTableModel(QList<std::shared_ptr<QXTableColumn>> columns, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<QXActivityModel> &rows() const { return m_rows; }
    void setRows(QList<QXActivityModel> rows);
    void appendRows(const QList<QXActivityModel> &rows);
    const QList<std::shared_ptr<QXTableColumn>> &columns() const { return m_columns; }

private:
    QList<std::shared_ptr<QXTableColumn>> m_columns;
    QList<QXActivityModel> m_rows;
};

class QXActivityStockTableViewController : public QXViewController {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QXActivityModelList>)>;
    using Fetcher = std::function<void(const QString &package, qint64 index, qint64 pageSize, Completion)>;
    static constexpr qint64 pageSize = 20;

    // Replaces the page source; returns the previous one.
    static Fetcher setFetcher(Fetcher fetcher);
    static const Fetcher &fetcher();

    explicit QXActivityStockTableViewController(const QString &package, QObject *parent = nullptr);
    ~QXActivityStockTableViewController() override;

    QString package() const { return m_package; }
    // Clears the rows and fetches from the first page.
    void setPackage(const QString &package);
    QString market() const { return m_market; }
    void setMarket(const QString &market) { m_market = market; }

    QXActivityStockTableModel *tableModel() const { return m_model; }
    QTableView *tableView();
    // Asks for the next page unless one is on its way or the last page has come.
    void loadNextPage();
    // Opens the security of the row.
    void openRow(int row);

protected:
    void loadView() override;

private:
    void fetch(qint64 index);

    QString m_package;
    QString m_market;
    QXActivityStockTableModel *m_model = nullptr;
    QPointer<QTableView> m_table;
    qint64 m_nextIndex = 0;
    bool m_loading = false;
    bool m_exhausted = false;
    quint64 m_generation = 0;
};
