#include "ui/tables/QXTableLogicViewController.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/dispatch.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/tables/QXCustomTableHeaderView.h"
#include "ui/tables/QXTableView.h"
#include "ui/views/QXViewExtensions.h"

#include <QHeaderView>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

std::function<bool()> &tableLogicIsEnglishProvider() {
    static std::function<bool()> provider;
    return provider;
}

bool tableLogicIsEnglish() {
    if (tableLogicIsEnglishProvider()) return tableLogicIsEnglishProvider()();
    return QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish;
}

} // namespace

void QXTableLogicViewController::setIsEnglishProvider(std::function<bool()> provider) {
    tableLogicIsEnglishProvider() = std::move(provider);
}

QXTableLogicViewController::QXTableLogicViewController(quint64 dataSourceType, QObject *parent)
    : QXViewController(parent)
    , m_model(new QXTableLogicModel(dataSourceType, this)) {}

QXTableLogicViewController::~QXTableLogicViewController() {
    *m_alive = false;
    // An empty view out of the view hierarchy belongs to us alone.
    if (m_emptyView && !m_emptyView->parentWidget()) delete m_emptyView;
}

void QXTableLogicViewController::loadView() {
    auto *view = new QWidget;
    view->resize(100, 100);
    setView(view);
}

void QXTableLogicViewController::viewDidLoad() {
    setRowHeight(defaultRowHeight);
    setQx_backgroundColor(view(), QXPalette::C001());
}

// ---- rows ------------------------------------------------------------------------------------

const QList<QXTableRow> &QXTableLogicViewController::showingDatas() const {
    return m_showingIsDatas ? m_datas : m_showingDatas;
}

void QXTableLogicViewController::resetDatas(const QList<QXTableRow> &rows) {
    if (!qx::dispatch::isMainThread()) {
        std::weak_ptr<bool> alive = m_alive;
        QPointer<QXTableLogicViewController> self(this);
        qx::dispatch::runOnMain([self, alive, rows] {
            if (alive.lock() && self) self->resetDatasOnMain(rows);
        });
        return;
    }
    resetDatasOnMain(rows);
}

void QXTableLogicViewController::resetDatasOnMain(const QList<QXTableRow> &rows) {
    m_datas.clear();
    for (const QXTableRow &row : rows)
        if (row) m_datas.append(row);
    m_sortValueCache.prune(m_datas);
    // While the table shows datas itself, it follows the new rows at once.
    if (m_showingIsDatas) {
        m_model->setShowingRows(m_datas);
        updateEmptyView();
    }
}

void QXTableLogicViewController::reloadData() {
    if (!qx::dispatch::isMainThread()) {
        std::weak_ptr<bool> alive = m_alive;
        QPointer<QXTableLogicViewController> self(this);
        qx::dispatch::runOnMain([self, alive] {
            if (alive.lock() && self) self->reloadDataOnMain();
        });
        return;
    }
    reloadDataOnMain();
}

void QXTableLogicViewController::reloadDataOnMain() {
    const bool plain = !m_comparator && !m_sortedColumn && !m_filterManager.activeFilterID();
    if (plain) {
        m_showingIsDatas = true;
        m_showingDatas.clear();
    } else {
        m_showingDatas = filterAndSortDatas();
        m_showingIsDatas = false;
    }
    m_model->setShowingRows(showingDatas());
    updateEmptyView();
    emit dataReloaded();
}

void QXTableLogicViewController::updateEmptyView() {
    if (!m_emptyView) return;
    const bool empty = showingDatas().isEmpty();
    if (empty && !m_emptyView->parentWidget()) {
        QWidget *host = view();
        if (!host) return;
        qx_addSubviewPinned(host, m_emptyView, m_insets.top(), m_insets.left(), m_insets.bottom(), m_insets.right());
        m_emptyView->raise();
    } else if (!empty && m_emptyView->parentWidget()) {
        m_emptyView->hide();
        m_emptyView->setParent(nullptr);
    }
}

QList<QXTableRow> QXTableLogicViewController::filterAndSortDatas() {
    if (!m_comparator && !m_sortedColumn && !m_filterManager.activeFilterID()) return m_datas;
    QList<QXTableRow> rows = m_filterManager.filterObjects(m_datas);
    if (m_comparator && m_sortedColumn && m_sortedColumn->sortType() != QXSortTypeNone) {
        const Comparison comparison = m_comparator(m_sortedColumn);
        if (comparison) {
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const QXTableRow &a, const QXTableRow &b) { return comparison(a, b) < 0; });
        }
    }
    return rows;
}

QXTableRow QXTableLogicViewController::rowObjectAt(qint64 row) const {
    const QList<QXTableRow> &rows = showingDatas();
    if (row < 0 || row >= rows.size()) return nullptr;
    return rows.at(row);
}

std::shared_ptr<QXTableColumn> QXTableLogicViewController::tableColumnWithIdentifier(const QString &identifier) const {
    return m_model->tableColumnAtIndex(m_model->indexOfColumn(identifier));
}

void QXTableLogicViewController::setupTableView(QXTableView *table) {
    if (!table) return;
    auto *header = new QXCustomTableHeaderView(table);
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    table->setHorizontalHeader(header);
    table->setModel(m_model);
    QPointer<QXTableView> weakTable(table);
    table->setItemDelegate(new QXTableLogicItemDelegate(
        this, [weakTable]() -> qint64 { return weakTable ? weakTable->hoveredRow() : -1; }, table));
    table->verticalHeader()->setDefaultSectionSize(int(m_rowHeight));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSizeToFitWidthOfColumn([](int) { return int(sizeToFitWidthOfColumn); });

    auto applyColumns = [this, header](int first, int last) {
        for (int i = first; i <= last; ++i) {
            const auto column = m_model->tableColumnAtIndex(i);
            if (!column) continue;
            header->resizeSection(i, int(std::lround(column->width())));
            header->setSectionHidden(i, column->isHidden());
        }
    };
    applyColumns(0, m_model->columnCount() - 1);
    connect(m_model, &QAbstractItemModel::columnsInserted, header,
            [applyColumns](const QModelIndex &, int first, int last) { applyColumns(first, last); });
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int logical) { tableViewDidClickTableColumn(m_model->tableColumnAtIndex(logical)); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { tableViewColumnDidMove(); });
    connect(header, &QHeaderView::sectionResized, this, [this, header](int logical, int, int size) {
        if (const auto column = m_model->tableColumnAtIndex(logical)) {
            // Hiding a section resizes it to 0 before it reads as hidden.
            column->setHidden(size == 0 || header->isSectionHidden(logical));
            if (size > 0) column->setWidth(size);
        }
        tableViewColumnDidResize();
    });
}

// ---- filters ---------------------------------------------------------------------------------

void QXTableLogicViewController::addFilter(Filter filter, const QString &identifier) {
    m_filterManager.setFilter(std::move(filter), identifier);
}

void QXTableLogicViewController::activeFilterWithIdentifier(const std::optional<QString> &identifier) {
    m_filterManager.setActiveFilterID(identifier);
}

std::optional<QString> QXTableLogicViewController::activeFilterIdentifier() const {
    return m_filterManager.activeFilterID();
}

// ---- sorting ---------------------------------------------------------------------------------

void QXTableLogicViewController::setupSortComparator(ComparatorFactory factory,
                                                     const std::shared_ptr<QXTableColumn> &column) {
    if (m_sortedColumn && m_sortedColumn != column) {
        m_sortedColumn->setSortType(QXSortTypeNone);
        tableViewResetSortTypeInColumn(m_sortedColumn);
    }
    m_comparator = std::move(factory);
    m_sortedColumn = column;
}

void QXTableLogicViewController::removeSortComparator() {
    if (m_sortedColumn) m_sortedColumn->setSortType(QXSortTypeNone);
    m_comparator = nullptr;
    m_sortedColumn = nullptr;
}

void QXTableLogicViewController::tableViewResetSortTypeInColumn(const std::shared_ptr<QXTableColumn> &column) {
    showIndicatorImage(APPImage(), column);
}

void QXTableLogicViewController::showIndicatorImage(const APPImage &image,
                                                    const std::shared_ptr<QXTableColumn> &column) {
    if (!column) return;
    // Our own fallback glyphs take the title's colour, as the platform's indicators do.
    column->setIndicatorImage(image, !image.isNull() && !m_sortIndicatorImages.contains(column->sortType()));
    m_model->columnHeaderChanged(column);
}

void QXTableLogicViewController::setIndicatorImage(const APPImage &image, QXSortType sortType) {
    if (image.isNull()) return;
    m_sortIndicatorImages.insert(sortType, image);
}

APPImage QXTableLogicViewController::indicatorImageForSortType(QXSortType sortType) const {
    const auto found = m_sortIndicatorImages.constFind(sortType);
    if (found != m_sortIndicatorImages.constEnd()) return *found;
    if (sortType == QXSortTypeDescending)
        return APPImage(QIcon(QPixmap::fromImage(QXImages::safeImageNamed(QStringLiteral("NSDescendingSortIndicator")))));
    if (sortType == QXSortTypeAscending)
        return APPImage(QIcon(QPixmap::fromImage(QXImages::safeImageNamed(QStringLiteral("NSAscendingSortIndicator")))));
    return APPImage();
}

void QXTableLogicViewController::tableViewDidClickTableColumn(const std::shared_ptr<QXTableColumn> &column) {
    if (!column || column->sortKey().isEmpty()) return;
    const QXSortType type = qx_nextSortType(column->sortType());
    column->setSortType(type);
    showIndicatorImage(indicatorImageForSortType(type), column);
    if (type != QXSortTypeNone) {
        ComparatorFactory factory = tableViewSortComparatorInTableColumn(column);
        if (!factory) {
            QPointer<QXTableLogicViewController> self(this);
            factory = [self](const std::shared_ptr<QXTableColumn> &clicked) -> Comparison {
                if (!self) return {};
                return self->defaultComparison(clicked);
            };
        }
        setupSortComparator(std::move(factory), column);
    } else {
        removeSortComparator();
    }
    reloadData();
}

QXTableLogicViewController::Comparison
QXTableLogicViewController::defaultComparison(const std::shared_ptr<QXTableColumn> &column) {
    QPointer<QXTableLogicViewController> self(this);
    std::weak_ptr<QXTableColumn> weakColumn = column;
    return [self, weakColumn](const QXTableRow &a, const QXTableRow &b) -> std::weak_ordering {
        const std::shared_ptr<QXTableColumn> clicked = weakColumn.lock();
        if (!self || !clicked) return std::weak_ordering::equivalent;
        return QXTableSortRules::compareSortValues(self->sortValueInColumn(clicked, a),
                                                   self->sortValueInColumn(clicked, b), clicked->sortType());
    };
}

std::optional<qx::Value> QXTableLogicViewController::sortValueInColumn(const std::shared_ptr<QXTableColumn> &column,
                                                                      const QXTableRow &row) {
    if (!row || !column) return std::nullopt;
    std::optional<qx::Value> value = tableViewSortValueOfObject(row, column);
    if (!value && column->sortValueBlock()) value = column->sortValueBlock()(*row);
    if (!value && !column->sortKey().isEmpty()) value = row->valueForKey(column->sortKey());
    if (!value) return std::nullopt;
    if (value->metaType().id() == QMetaType::QString && !tableLogicIsEnglish() &&
        shouldTranslateSortValueOfColumn(column, row)) {
        return qx::Value(m_sortValueCache.translated(row.get(), column->identifier(), value->toString()));
    }
    return value;
}

// ---- cells and rows --------------------------------------------------------------------------

void QXTableLogicViewController::registerCellClass(CellRendererFactory factory, const QString &columnIdentifier) {
    m_cellClasses.insert(columnIdentifier, std::move(factory));
    m_renderers.erase(columnIdentifier);
}

QXTableCellRenderer *QXTableLogicViewController::viewForTableColumn(const std::shared_ptr<QXTableColumn> &column,
                                                                    qint64 row) {
    if (!column) return nullptr;
    auto found = m_renderers.find(column->identifier());
    if (found == m_renderers.end()) {
        const CellRendererFactory factory = m_cellClasses.value(column->identifier(), m_cellClass);
        if (!factory) return nullptr;
        std::unique_ptr<QXTableCellRenderer> renderer = factory(column);
        if (!renderer) return nullptr;
        found = m_renderers.emplace(column->identifier(), std::move(renderer)).first;
    }
    QXTableCellRenderer *cell = found->second.get();
    if (dataSourceType() == 1 || dataSourceType() == 3) {
        cell->setUnitDelegate(this);
        cell->setTableColumn(column);
        cell->setRow(row < 0 ? QXTableUnitRowUnset : quint64(row));
    }
    const QXTableRow object = rowObjectAt(row);
    tableViewWillSetData(object, cell, column, row);
    cell->setData(object, column, row < 0 ? QXTableUnitRowUnset : quint64(row));
    return cell;
}

QXTableRowView *QXTableLogicViewController::rowViewForRow(qint64 row) {
    if (!m_rowView) {
        if (!m_rowViewClass) return nullptr;
        m_rowView = m_rowViewClass();
        if (!m_rowView) return nullptr;
    }
    m_rowView->setUnitDelegate(this);
    m_rowView->setData(rowObjectAt(row), row < 0 ? QXTableUnitRowUnset : quint64(row));
    const QXTableRowBackground::Colors colors = rowColors();
    if (colors.oddRowColor || colors.evenRowColor || colors.rowColor)
        m_rowView->setBackgroundColor(QXTableRowBackground::rowColorFor(row, colors));
    return m_rowView.get();
}

void QXTableLogicViewController::tableViewColumnDidMove() {
    if (m_columnDidMoved) m_columnDidMoved();
}

void QXTableLogicViewController::tableViewColumnDidResize() {
    if (m_columnDidResize) m_columnDidResize();
}

// ---- the delegate ----------------------------------------------------------------------------

QXTableLogicItemDelegate::QXTableLogicItemDelegate(QXTableLogicViewController *controller,
                                                   std::function<qint64()> hoveredRow, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_controller(controller)
    , m_hoveredRow(std::move(hoveredRow)) {}

void QXTableLogicItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const {
    if (!m_controller) return;
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = m_hoveredRow && m_hoveredRow() == index.row();
    if (QXTableRowView *rowView = m_controller->rowViewForRow(index.row())) {
        rowView->paintBackground(painter, option.rect, selected, hovered);
    } else {
        QXTableRowView plain;
        plain.setBackgroundColor(QXTableRowBackground::rowColorFor(index.row(), m_controller->rowColors()));
        plain.paintBackground(painter, option.rect, selected, hovered);
    }
    const std::shared_ptr<QXTableColumn> column = m_controller->model()->tableColumnAtIndex(index.column());
    if (QXTableCellRenderer *cell = m_controller->viewForTableColumn(column, index.row())) {
        cell->paint(painter, option);
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return;
    painter->save();
    painter->setPen(QXPalette::C101().correctParam());
    painter->drawText(option.rect.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

QSize QXTableLogicItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_controller) size.setHeight(int(m_controller->rowHeight()));
    return size;
}
