#include "terminal/market/boards/QXActivityStockTableViewController.h"

#include "core/utilities/QXEventCenter.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXQuotesCore.h"
#include "data/loop/QXUserCore.h"
#include "net/services/QXStockEngine.h"
#include "platform/notification_center.h"
#include "terminal/market/boards/QXActivityColumnFactory.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"
#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXTableColumn.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

QXActivityStockTableViewController::Fetcher &activityFetcher() {
    static QXActivityStockTableViewController::Fetcher fetcher =
        [](const QString &package, qint64 index, qint64 pageSize,
           QXActivityStockTableViewController::Completion completion) {
            QXStockEngine::getActivityStockWithPackage(package, index, pageSize)
                ->execute([completion = std::move(completion)](const qx::Value &result,
                                                               const std::optional<qx::Error> &error) {
                    completion(error ? std::nullopt : QXActivityModelList::fromValue(result));
                });
        };
    return fetcher;
}

QString activityCellText(const QXActivityModel &row, const QString &identifier) {
    if (identifier == QLatin1String("com.iquarn.activity.triggerTime")) return row.timeForDisplay();
    if (identifier == QLatin1String("com.iquarn.activity.symbol"))
        return row.name.isEmpty() ? row.symbol : row.name + QLatin1Char(' ') + row.symbol;
    if (identifier == QLatin1String("com.iquarn.activity.triggerCondition"))
        return row.activeShortName.isEmpty() ? QStringLiteral("--") : row.activeShortName;
    if (identifier == QLatin1String("com.iquarn.activity.change")) return row.changeRateForDisplay();
    return QStringLiteral("--");
}

} // namespace

// ---- rows ----------------------------------------------------------------------------------------

QXActivityStockTableModel::QXActivityStockTableModel(QList<std::shared_ptr<QXTableColumn>> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

int QXActivityStockTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int QXActivityStockTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant QXActivityStockTableModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const QXActivityModel &row = m_rows.at(index.row());
    const QString identifier = m_columns.at(index.column())->identifier();
    switch (role) {
    case Qt::DisplayRole:
        return activityCellText(row, identifier);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            (identifier == QLatin1String("com.iquarn.activity.change") ? Qt::AlignRight : Qt::AlignLeft) |
            Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (identifier == QLatin1String("com.iquarn.activity.change"))
            return QColor(QXPalette::colorWithNumber(row.quoteChange ? row.quoteChange->toDouble() : 0.0));
        return QColor(QXPalette::C101());
    default:
        return {};
    }
}

QVariant QXActivityStockTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()) return {};
    if (role == Qt::DisplayRole) return m_columns.at(section)->title();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.at(section)->headerCell().alignment() | Qt::AlignVCenter);
    return {};
}

void QXActivityStockTableModel::setRows(QList<QXActivityModel> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void QXActivityStockTableModel::appendRows(const QList<QXActivityModel> &rows) {
    if (rows.isEmpty()) return;
    beginInsertRows(QModelIndex(), static_cast<int>(m_rows.size()), static_cast<int>(m_rows.size() + rows.size() - 1));
    m_rows.append(rows);
    endInsertRows();
}

// ---- controller ----------------------------------------------------------------------------------

QXActivityStockTableViewController::Fetcher QXActivityStockTableViewController::setFetcher(Fetcher fetcher) {
    return std::exchange(activityFetcher(), std::move(fetcher));
}

const QXActivityStockTableViewController::Fetcher &QXActivityStockTableViewController::fetcher() {
    return activityFetcher();
}

QXActivityStockTableViewController::QXActivityStockTableViewController(const QString &package, QObject *parent)
    : QXViewController(parent), m_package(package) {
    m_model = new QXActivityStockTableModel({QXActivityColumnFactory::triggerTimeColumn(),
                                             QXActivityColumnFactory::symbolColumn(),
                                             QXActivityColumnFactory::triggerConditionColumn(),
                                             QXActivityColumnFactory::triggerChangeColumn()},
                                            this);
}

QXActivityStockTableViewController::~QXActivityStockTableViewController() = default;

QTableView *QXActivityStockTableViewController::tableView() {
    view();
    return m_table;
}

void QXActivityStockTableViewController::loadView() {
    auto *table = new QTableView();
    m_table = table;
    table->setModel(m_model);
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(static_cast<int>(QXActivityColumnFactory::minWidth));
    for (int i = 0; i < m_model->columns().size(); ++i)
        header->resizeSection(i, static_cast<int>(m_model->columns().at(i)->width()));
    // The header has no per-section maximum: hold a dragged width within the column's limits.
    connect(header, &QHeaderView::sectionResized, table, [header](int section, int, int newSize) {
        const int held = static_cast<int>(QXActivityColumnFactory::clampWidth(newSize));
        if (held != newSize) {
            const QSignalBlocker blocker(header);
            header->resizeSection(section, held);
        }
    });
    connect(table, &QTableView::clicked, this, [this](const QModelIndex &index) { openRow(index.row()); });
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, table](int value) {
        if (value >= table->verticalScrollBar()->maximum()) loadNextPage();
    });
    setView(table);
    if (m_model->rows().isEmpty() && !m_loading) fetch(0);
}

void QXActivityStockTableViewController::setPackage(const QString &package) {
    m_package = package;
    ++m_generation;
    m_loading = false;
    m_exhausted = false;
    m_nextIndex = 0;
    m_model->setRows({});
    fetch(0);
}

void QXActivityStockTableViewController::loadNextPage() {
    if (m_loading || m_exhausted) return;
    fetch(m_nextIndex);
}

void QXActivityStockTableViewController::fetch(qint64 index) {
    if (m_package.isEmpty() || !activityFetcher()) return;
    m_loading = true;
    const quint64 generation = m_generation;
    activityFetcher()(m_package, index, pageSize,
                      [self = QPointer<QXActivityStockTableViewController>(this), generation](
                          std::optional<QXActivityModelList> page) {
                          // An answer for a package the list no longer shows is dropped.
                          if (!self || generation != self->m_generation) return;
                          self->m_loading = false;
                          if (!page) return;
                          self->m_model->appendRows(page->activeResultList);
                          self->m_nextIndex = page->index;
                          self->m_exhausted = page->index == 0 || page->activeResultList.isEmpty();
                      });
}

void QXActivityStockTableViewController::openRow(int row) {
    if (row < 0 || row >= m_model->rows().size()) return;
    const QXActivityModel &activity = m_model->rows().at(row);
    std::shared_ptr<QXSecurity> security;
    if (const auto app = QXApplication::sharedApplication())
        if (const auto user = app->userCore())
            if (const auto quotes = user->quotesCore())
                security = quotes->securityWithStock(std::make_shared<QXStockModel>(
                    activity.market, activity.symbol,
                    activity.secType.isEmpty() ? QStringLiteral("STK") : activity.secType));
    QXEventCenter::shared().send(ZEVevadaEventTypeOpenQuote, security);
    qx::NotificationCenter::defaultCenter().post(QStringLiteral("com.iquarn.notification.selectNewContract"),
                                                 QVariant::fromValue(activity.quoteOpenModel()));
    if (m_table && m_table->window()) m_table->window()->lower();
}
