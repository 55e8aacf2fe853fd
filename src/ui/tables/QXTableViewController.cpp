#include "ui/tables/QXTableViewController.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/tables/QXTableView.h"
#include "ui/views/QXScroller.h"
#include "ui/views/QXViewExtensions.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QWheelEvent>

#include <cmath>

QXTableViewController::QXTableViewController(quint64 dataSourceType, QObject *parent)
    : QXTableLogicViewController(dataSourceType, parent) {}

QXTableViewController::~QXTableViewController() {
    // The table is a child of the view; it goes with it, or now when it was never placed.
    if (m_tableView && !m_tableView->parentWidget()) delete m_tableView;
}

QXXTableView *QXTableViewController::tableView() {
    if (m_tableView) return m_tableView;
    m_tableView = new QXXTableView;
    setupTableView(m_tableView);
    m_tableView->setGridStyleMask(3);
    m_tableView->verticalHeader()->setDefaultSectionSize(int(defaultRowHeight));
    m_tableView->verticalHeader()->setMinimumSectionSize(1);
    m_tableView->setDoubleAction([this](int row, int column) { xtableDoubleClickAction(row, column); });
    m_tableView->setMenuForEvent([this](QContextMenuEvent *event) {
        return xtableMenuForEvent(m_tableView->viewport()->mapFrom(m_tableView, event->pos()));
    });
    m_tableView->viewport()->installEventFilter(this);
    m_scrollers = new QXScrollerOverlay(m_tableView, QXScrollViewRules::CornerStyle::General);
    return m_tableView;
}

QXScrollerOverlay *QXTableViewController::scrollers() {
    tableView();
    return m_scrollers;
}

void QXTableViewController::viewDidLoad() {
    QXTableLogicViewController::viewDidLoad();
    QXXTableView *table = tableView();
    table->horizontalHeader()->setSectionsMovable(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setIndicatorImage(QXImages::appImage(QXImages::sortAscendingMiniNormalImage()), QXSortTypeAscending);
    setIndicatorImage(QXImages::appImage(QXImages::sortDescendingMiniNormalImage()), QXSortTypeDescending);
    registerRowViewClass([] { return std::make_unique<QXTableRowView>(); });
    const QMarginsF insets = this->insets();
    qx_addSubviewPinned(view(), table, insets.top(), insets.left(), insets.bottom(), insets.right());
}

std::shared_ptr<QXTableColumn> QXTableViewController::addTableColumnWithIdentifier(const QString &identifier,
                                                                                   const QString &title) {
    auto column = QXTableColumn::columnWithIdentifier(identifier, title);
    tableView();
    addTableColumn(column);
    return column;
}

std::shared_ptr<QXTableColumn> QXTableViewController::addTableColumnWithIdentifier(const QString &identifier,
                                                                                   const QString &title,
                                                                                   const QString &sortKey) {
    auto column = QXTableColumn::columnWithIdentifier(identifier, title);
    column->setSortKey(sortKey);
    tableView();
    addTableColumn(column);
    return column;
}

void QXTableViewController::moveColumn(int from, int to) {
    QHeaderView *header = tableView()->horizontalHeader();
    if (from < 0 || to < 0 || from >= header->count() || to >= header->count()) return;
    header->moveSection(from, to);
}

int QXTableViewController::columnWithIdentifier(const QString &identifier) const {
    return model()->indexOfColumn(identifier);
}

int QXTableViewController::numberOfColumns() const {
    return model()->columnCount();
}

int QXTableViewController::numberOfRows() const {
    return model()->rowCount();
}

double QXTableViewController::rowHeight() const {
    return m_tableView ? m_tableView->verticalHeader()->defaultSectionSize()
                       : QXTableLogicViewController::rowHeight();
}

void QXTableViewController::setRowHeight(double height) {
    QXTableLogicViewController::setRowHeight(height);
    tableView()->verticalHeader()->setDefaultSectionSize(int(std::lround(height)));
}

quint64 QXTableViewController::gridStyleMask() const {
    return m_tableView ? m_tableView->gridStyleMask() : QXTableLogicViewController::gridStyleMask();
}

void QXTableViewController::setGridStyleMask(quint64 mask) {
    QXTableLogicViewController::setGridStyleMask(mask);
    tableView()->setGridStyleMask(mask);
}

QString QXTableViewController::autosaveName() const {
    return m_tableView ? m_tableView->autosaveName() : QString();
}

void QXTableViewController::setAutosaveName(const QString &name) {
    if (name.isEmpty()) return;
    QXTableLogicViewController::setAutosaveName(name);
    tableView()->setAutosaveName(name);
}

void QXTableViewController::setInsets(const QMarginsF &insets) {
    QXTableLogicViewController::setInsets(insets);
    if (m_tableView && m_tableView->parentWidget() && isViewLoaded())
        qx_addSubviewPinned(view(), m_tableView, insets.top(), insets.left(), insets.bottom(), insets.right());
}

void QXTableViewController::xtableDoubleClickAction(int row, int column) {
    if (row < 0 || row >= numberOfRows() || column < 0 || column >= numberOfColumns()) return;
    tableViewDoubleClickAtRow(m_tableView, row, model()->tableColumnAtIndex(column));
}

QMenu *QXTableViewController::xtableMenuForEvent(const QPoint &viewportPoint) {
    if (!m_tableView) return nullptr;
    const QModelIndex index = m_tableView->indexAt(viewportPoint);
    if (!index.isValid() || index.row() >= numberOfRows() || index.column() >= numberOfColumns()) return nullptr;
    return tableViewRightClickMenuAtRow(m_tableView, index.row(), model()->tableColumnAtIndex(index.column()));
}

bool QXTableViewController::eventFilter(QObject *watched, QEvent *event) {
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Wheel)
        tableViewScrollWheel(m_tableView, static_cast<QWheelEvent *>(event));
    return QXTableLogicViewController::eventFilter(watched, event);
}
