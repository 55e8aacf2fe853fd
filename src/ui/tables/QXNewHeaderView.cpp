#include "ui/tables/QXNewHeaderView.h"

#include "platform/dispatch.h"
#include "ui/tables/QXNewHeaderDefaultCell.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

const QString &newHeaderColumnsKey() {
    static const QString key = QStringLiteral("columns");
    return key;
}

// A number our stores may give back for a real: a double, an integer or a decimal (not a Boolean).
std::optional<double> newHeaderRealValue(const QVariant &value) {
    if (!qx::isNumberValue(value) || value.metaType().id() == QMetaType::Bool) return std::nullopt;
    const double number =
        qx::isDecimalValue(value) ? value.value<qx::Decimal>().toDouble() : value.toDouble();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

// A whole number, 0 or more, whatever kind it was stored as.
std::optional<QXSortType> newHeaderUnsignedValue(const QVariant &value) {
    switch (value.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return value.toULongLong();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        const qint64 number = value.toLongLong();
        if (number < 0) return std::nullopt;
        return QXSortType(number);
    }
    default:
        break;
    }
    const std::optional<double> real = newHeaderRealValue(value);
    if (!real || *real < 0 || std::floor(*real) != *real || *real >= 18446744073709551616.0)
        return std::nullopt;
    return QXSortType(*real);
}

} // namespace

// ---- cells ---------------------------------------------------------------------------------

QXNewHeaderCellView::QXNewHeaderCellView(QWidget *parent)
    : QWidget(parent) {}

QXNewHeaderView *QXNewHeaderCellView::headerView() const {
    return static_cast<QXNewHeaderView *>(m_headerView.data());
}

void QXNewHeaderCellView::setHeaderView(QXNewHeaderView *header) {
    m_headerView = header;
}

void QXNewHeaderCellView::sendHeaderEvent(const QXNewHeaderEvent &event,
                                          const std::shared_ptr<QXTableColumn> &column) {
    QXNewHeaderView *header = headerView();
    if (!header) return;
    if (const auto delegate = header->delegate()) delegate->headerView(header, this, column, event);
}

// ---- geometry ------------------------------------------------------------------------------

QList<QRectF> QXNewHeaderGeometry::cellRects(const QList<QRectF> &columnRects, double height,
                                             bool noSeparators, int draggedIndex, double draggedDistance) {
    QList<QRectF> rects;
    const qsizetype last = columnRects.size() - 1;
    for (qsizetype i = 0; i < columnRects.size(); ++i) {
        const QRectF &column = columnRects.at(i);
        double width = column.width();
        // The column's last point belongs to its separator.
        if (i < last && !noSeparators) width = std::max(0.0, width - 1);
        double x = column.left();
        if (i == draggedIndex) x += draggedDistance;
        rects.append(QRectF(x, 0, width, height));
    }
    return rects;
}

QList<QRectF> QXNewHeaderGeometry::separatorRects(const QList<QRectF> &columnRects, double height,
                                                  const QXNewHeaderSeparatorStyle &style, bool showsLeading,
                                                  bool showsTrailing) {
    QList<QRectF> rects;
    if (qx_isNoSeparator(style) || columnRects.isEmpty()) return rects;
    double top = 0;
    double lineHeight = height;
    if (const auto *inset = std::get_if<QXNewHeaderSeparator::Inset>(&style)) {
        top = inset->top;
        lineHeight = std::max(0.0, height - inset->top - inset->bottom);
    }
    const qsizetype last = columnRects.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QRectF &column = columnRects.at(i);
        if (i == 0 && showsLeading) rects.append(QRectF(column.left() - 1, top, 1, lineHeight));
        if (i != last || showsTrailing)
            rects.append(QRectF(column.left() + column.width() - 1, top, 1, lineHeight));
    }
    return rects;
}

QRectF QXNewHeaderGeometry::topBorderRect(double width) {
    return QRectF(0, 0, width, 1);
}

QRectF QXNewHeaderGeometry::bottomBorderRect(double width, double height) {
    return QRectF(0, height - 1, width, 1);
}

QList<QRectF> QXNewHeaderGeometry::resizeCursorRects(const QList<QRectF> &columnRects,
                                                     const QList<bool> &resizable, bool resizingAllowed,
                                                     double height) {
    QList<QRectF> rects;
    if (!resizingAllowed || columnRects.size() < 2) return rects;
    for (qsizetype i = 0; i + 1 < columnRects.size(); ++i) {
        if (i < resizable.size() && !resizable.at(i)) continue;
        const QRectF &column = columnRects.at(i);
        rects.append(QRectF(column.left() + column.width() - 2, 0, 4, height));
    }
    return rects;
}

// ---- snapshot rules ------------------------------------------------------------------------

std::optional<QList<QXNewHeaderStateRules::Entry>> QXNewHeaderStateRules::entries(const qx::Value &snapshot) {
    if (snapshot.metaType().id() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = snapshot.toMap();
    const auto columns = map.constFind(newHeaderColumnsKey());
    if (columns == map.constEnd() || columns->metaType().id() != QMetaType::QVariantList) return std::nullopt;
    QList<Entry> result;
    for (const QVariant &item : columns->toList()) {
        if (item.metaType().id() != QMetaType::QVariantMap) return std::nullopt;
        const QVariantMap values = item.toMap();
        Entry entry;
        const QVariant identifier = values.value(QStringLiteral("identifier"));
        if (identifier.metaType().id() == QMetaType::QString) entry.identifier = identifier.toString();
        entry.width = newHeaderRealValue(values.value(QStringLiteral("width")));
        const QVariant hidden = values.value(QStringLiteral("isHidden"));
        if (hidden.metaType().id() == QMetaType::Bool) entry.isHidden = hidden.toBool();
        entry.sortType = newHeaderUnsignedValue(values.value(QStringLiteral("sortType")));
        const QVariant extra = values.value(QStringLiteral("extra"));
        if (extra.metaType().id() == QMetaType::QVariantMap) entry.extra = extra.toMap();
        result.append(entry);
    }
    return result;
}

QStringList QXNewHeaderStateRules::columnOrder(const QStringList &current, const QList<Entry> &entries) {
    QStringList order;
    for (const Entry &entry : entries) {
        // A column named twice is placed once: the order must stay a rearrangement of the columns.
        if (entry.identifier && current.contains(*entry.identifier) && !order.contains(*entry.identifier))
            order.append(*entry.identifier);
    }
    for (const QString &identifier : current)
        if (!order.contains(identifier)) order.append(identifier);
    return order;
}

// ---- the header ----------------------------------------------------------------------------

QXNewHeaderView::QXNewHeaderView(QWidget *parent)
    : QXNewHeaderView(QXNewHeaderStyle::grid(), parent) {}

QXNewHeaderView::QXNewHeaderView(const QXNewHeaderStyle &style, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_style(style) {
    // The cells show the titles; the header draws no section of its own.
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionsMovable(true);
    setStretchLastSection(false);
    setMouseTracking(true);
    connect(this, &QHeaderView::sectionMoved, this, [this] { onColumnMoved(); });
    connect(this, &QHeaderView::sectionResized, this, [this](int logical, int oldSize, int newSize) {
        // Hiding a section resizes it to 0: keep the width it had for the snapshot.
        if (newSize == 0 && oldSize > 0) m_hiddenWidths.insert(identifierAtLogical(logical), oldSize);
        onColumnChanged();
    });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { columnsChanged(); });
}

QXNewHeaderView::~QXNewHeaderView() = default;

QTableView *QXNewHeaderView::tableView() const {
    auto *table = qobject_cast<QTableView *>(parentWidget());
    return table && table->horizontalHeader() == this ? table : nullptr;
}

void QXNewHeaderView::setHeaderStyle(const QXNewHeaderStyle &style) {
    m_style = style;
    applyStyle();
}

void QXNewHeaderView::reloadData() {
    syncCells();
    layoutCells();
    viewport()->update();
}

// ---- columns -------------------------------------------------------------------------------

QString QXNewHeaderView::identifierAtLogical(int logicalIndex) const {
    const Column column = columnAtLogical(logicalIndex);
    return column ? column->identifier() : QString();
}

QXNewHeaderView::Column QXNewHeaderView::columnAtLogical(int logicalIndex) const {
    QAbstractItemModel *source = model();
    if (!source || logicalIndex < 0 || logicalIndex >= count()) return nullptr;
    if (const auto *columns = dynamic_cast<const QXTableColumnSource *>(source))
        return columns->tableColumnAtIndex(logicalIndex);
    const QString title = source->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    const QString userIdentifier = source->headerData(logicalIndex, Qt::Horizontal, Qt::UserRole).toString();
    const QString identifier = userIdentifier.isEmpty() ? title : userIdentifier;
    Column &column = m_madeColumns[identifier];
    if (!column) column = std::make_shared<QXTableColumn>(identifier);
    column->setTitle(title);
    const QVariant alignment = source->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole);
    column->headerCell().setAlignment(alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft);
    return column;
}

QList<QXNewHeaderView::Column> QXNewHeaderView::tableColumns() const {
    QList<Column> columns;
    if (!tableView()) return columns;
    for (int visual = 0; visual < count(); ++visual)
        if (Column column = columnAtLogical(logicalIndex(visual))) columns.append(column);
    return columns;
}

int QXNewHeaderView::visualIndexOfIdentifier(const QString &identifier) const {
    for (int visual = 0; visual < count(); ++visual)
        if (const Column column = columnAtLogical(logicalIndex(visual));
            column && column->identifier() == identifier)
            return visual;
    return -1;
}

QRectF QXNewHeaderView::headerRectOfColumn(int columnIndex) const {
    const QList<Column> columns = tableColumns();
    if (columnIndex < 0 || columnIndex >= columns.size()) return {};
    const int logical = logicalIndex(visualIndexOfIdentifier(columns.at(columnIndex)->identifier()));
    if (logical < 0) return {};
    const double width = isSectionHidden(logical) ? 0 : sectionSize(logical);
    return QRectF(sectionViewportPosition(logical), 0, width, viewport()->height());
}

double QXNewHeaderView::columnWidth(int logicalIndex) const {
    if (!isSectionHidden(logicalIndex)) return sectionSize(logicalIndex);
    const Column column = columnAtLogical(logicalIndex);
    if (column && m_hiddenWidths.contains(column->identifier()))
        return m_hiddenWidths.value(column->identifier());
    if (column && dynamic_cast<const QXTableColumnSource *>(model())) return column->width();
    return defaultSectionSize();
}

QXNewHeaderCellView *QXNewHeaderView::cellForIdentifier(const QString &identifier) const {
    return m_cellMap.value(identifier).data();
}

QXNewHeaderCellView *QXNewHeaderView::cellForColumn(const Column &column) const {
    return column ? cellForIdentifier(column->identifier()) : nullptr;
}

QList<QXNewHeaderCellView *> QXNewHeaderView::orderedCells() const {
    QList<QXNewHeaderCellView *> cells;
    for (const Column &column : tableColumns())
        if (QXNewHeaderCellView *cell = cellForColumn(column)) cells.append(cell);
    return cells;
}

void QXNewHeaderView::updateCell(const QString &identifier, const QVariant &data) {
    for (const Column &column : tableColumns()) {
        if (column->identifier() != identifier) continue;
        if (QXNewHeaderCellView *cell = cellForColumn(column)) cell->configure(column, data);
        return;
    }
}

void QXNewHeaderView::updateCells(const QHash<QString, QVariant> &dataByIdentifier) {
    for (auto it = dataByIdentifier.constBegin(); it != dataByIdentifier.constEnd(); ++it)
        updateCell(it.key(), it.value());
}

// ---- sorting -------------------------------------------------------------------------------

QXNewHeaderSortIndicatorView *QXNewHeaderView::sortIndicator(QXNewHeaderCellView *cell) {
    if (!cell) return nullptr;
    if (auto *defaultCell = qobject_cast<QXNewHeaderDefaultCell *>(cell)) return defaultCell->sortIndicator();
    for (QObject *child : cell->children())
        if (auto *indicator = qobject_cast<QXNewHeaderSortIndicatorView *>(child)) return indicator;
    return nullptr;
}

void QXNewHeaderView::setSortable(bool sortable, const QString &identifier) {
    if (sortable)
        m_sortableColumns.insert(identifier);
    else
        m_sortableColumns.remove(identifier);
    QXNewHeaderCellView *cell = cellForIdentifier(identifier);
    if (!cell) return;
    const Column column = columnAtLogical(logicalIndex(visualIndexOfIdentifier(identifier)));
    if (!column) return;
    if (QXNewHeaderSortIndicatorView *indicator = sortIndicator(cell)) indicator->configure(this, column);
    if (auto *defaultCell = qobject_cast<QXNewHeaderDefaultCell *>(cell))
        defaultCell->updateTrailingConstraint();
}

void QXNewHeaderView::setSortState(QXSortType state, const QString &identifier) {
    m_sortStates.insert(identifier, state);
    if (QXNewHeaderSortIndicatorView *indicator = sortIndicator(cellForIdentifier(identifier)))
        indicator->updateSortType(state);
}

void QXNewHeaderView::toggleSort(const Column &column, QXNewHeaderCellView *cell) {
    if (!column) return;
    const QXSortType next = qx_nextSortType(sortState(column->identifier()));
    m_sortStates.insert(column->identifier(), next);
    if (QXNewHeaderSortIndicatorView *indicator = sortIndicator(cell)) indicator->updateSortType(next);
    if (const auto delegate = m_delegate.lock())
        delegate->headerView(this, cell, column, QXNewHeaderEvents::Sort{next});
}

// ---- the snapshot --------------------------------------------------------------------------

qx::ValueMap QXNewHeaderView::stateSnapshot() const {
    if (!tableView()) return {};
    qx::ValueList columns;
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        const Column column = columnAtLogical(logical);
        if (!column) continue;
        const QString &identifier = column->identifier();
        qx::ValueMap entry;
        entry.insert(QStringLiteral("identifier"), identifier);
        entry.insert(QStringLiteral("width"), QVariant(double(columnWidth(logical))));
        entry.insert(QStringLiteral("isHidden"), isSectionHidden(logical));
        entry.insert(QStringLiteral("sortType"), QVariant::fromValue<quint64>(sortState(identifier)));
        if (const auto *cacheable =
                dynamic_cast<const QXNewHeaderCellCacheable *>(cellForIdentifier(identifier)))
            entry.insert(QStringLiteral("extra"), cacheable->headerCacheInfo());
        columns.append(entry);
    }
    return {{newHeaderColumnsKey(), columns}};
}

void QXNewHeaderView::restoreState(const qx::Value &snapshot) {
    if (!tableView()) return;
    const std::optional<QList<QXNewHeaderStateRules::Entry>> entries =
        QXNewHeaderStateRules::entries(snapshot);
    if (!entries) return;
    m_restoring = true;

    QStringList current;
    for (const Column &column : tableColumns())
        current.append(column->identifier());
    const QStringList order = QXNewHeaderStateRules::columnOrder(current, *entries);
    for (int i = 0; i < order.size(); ++i) {
        const int from = visualIndexOfIdentifier(order.at(i));
        if (from >= 0 && from != i) moveSection(from, i);
    }

    const bool columnSource = dynamic_cast<const QXTableColumnSource *>(model()) != nullptr;
    for (const QXNewHeaderStateRules::Entry &entry : *entries) {
        if (!entry.identifier) continue;
        const QString &identifier = *entry.identifier;
        const int visual = entry.width ? visualIndexOfIdentifier(identifier) : -1;
        if (visual >= 0) {
            const int logical = logicalIndex(visual);
            const double width = std::max(0.0, *entry.width);
            const bool hidden = entry.isHidden.value_or(false);
            if (hidden) {
                // A hidden section keeps the size it comes back with.
                resizeSection(logical, int(std::lround(width)));
                setSectionHidden(logical, true);
                m_hiddenWidths.insert(identifier, width);
            } else {
                setSectionHidden(logical, false);
                resizeSection(logical, int(std::lround(width)));
            }
            if (const Column column = columnAtLogical(logical); column && columnSource) {
                column->setWidth(width);
                column->setHidden(hidden);
            }
        }
        if (entry.sortType) setSortState(*entry.sortType, identifier);
        if (entry.extra)
            if (auto *cacheable = dynamic_cast<QXNewHeaderCellCacheable *>(cellForIdentifier(identifier)))
                cacheable->restoreHeaderCache(*entry.extra);
    }

    m_restoring = false;
    syncCells();
    layoutCells();
    viewport()->update();
}

// ---- style, cells and layout ---------------------------------------------------------------

void QXNewHeaderView::applyStyle() {
    m_resolvedStyle = m_style.resolved();
    const int height = int(std::lround(m_resolvedStyle.height));
    if (!tableView() && this->height() != height) resize(width(), height);
    if (tableView()) {
        // Only a change is applied, so that the owner's own resize modes stand while resizing is allowed.
        const bool disabled = m_resolvedStyle.disablesColumnResizing;
        if (disabled)
            setSectionResizeMode(QHeaderView::Fixed);
        else if (m_resizingDisabled)
            setSectionResizeMode(QHeaderView::Interactive);
        m_resizingDisabled = disabled;
    }
    updateGeometry();
    emit geometriesChanged();
    viewport()->update();
}

void QXNewHeaderView::syncCells() {
    if (!tableView()) {
        for (const QPointer<QXNewHeaderCellView> &cell : std::as_const(m_cellMap)) {
            if (!cell) continue;
            cell->hide();
            cell->deleteLater();
        }
        m_cellMap.clear();
        return;
    }
    const QList<Column> columns = tableColumns();
    QSet<QString> identifiers;
    for (const Column &column : columns)
        identifiers.insert(column->identifier());
    for (auto it = m_cellMap.begin(); it != m_cellMap.end();) {
        if (identifiers.contains(it.key()) && it.value()) {
            ++it;
            continue;
        }
        // Deleted later: the cell may be on the stack (a delegate removing its own column).
        if (it.value()) {
            it.value()->hide();
            it.value()->deleteLater();
        }
        it = m_cellMap.erase(it);
    }
    for (auto it = m_madeColumns.begin(); it != m_madeColumns.end();)
        it = identifiers.contains(it.key()) ? std::next(it) : m_madeColumns.erase(it);

    for (const Column &column : columns) {
        if (m_cellMap.contains(column->identifier())) continue;
        QXNewHeaderCellView *cell = m_cellProvider ? m_cellProvider(column) : nullptr;
        if (!cell) cell = new QXNewHeaderDefaultCell;
        cell->setParent(viewport());
        cell->show();
        m_cellMap.insert(column->identifier(), cell);
    }
    // Stacked in column order, below anything else the header shows.
    for (qsizetype i = columns.size() - 1; i >= 0; --i)
        if (QXNewHeaderCellView *cell = cellForColumn(columns.at(i))) cell->lower();

    for (const Column &column : columns) {
        QXNewHeaderCellView *cell = cellForColumn(column);
        if (!cell) continue;
        cell->setHeaderView(this);
        cell->prepareForReuse();
        cell->configure(column, m_dataProvider ? m_dataProvider(column) : QVariant());
    }
}

int QXNewHeaderView::draggedColumn() const {
    if (!m_dragging || m_pressLogical < 0) return -1;
    const QString identifier = identifierAtLogical(m_pressLogical);
    const QList<Column> columns = tableColumns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i)->identifier() == identifier) return i;
    return -1;
}

void QXNewHeaderView::layoutCells() {
    m_layoutPosted = false;
    if (!tableView()) return;
    QList<QRectF> columnRects;
    QList<int> logicals;
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (!columnAtLogical(logical)) continue;
        logicals.append(logical);
        const double width = isSectionHidden(logical) ? 0 : sectionSize(logical);
        columnRects.append(QRectF(sectionViewportPosition(logical), 0, width, viewport()->height()));
    }
    const int dragged = draggedColumn();
    const QList<QRectF> cellRects = QXNewHeaderGeometry::cellRects(
        columnRects, viewport()->height(), qx_isNoSeparator(m_resolvedStyle.separatorStyle), dragged,
        m_draggedDistance);
    for (int i = 0; i < logicals.size(); ++i) {
        QXNewHeaderCellView *cell = cellForIdentifier(identifierAtLogical(logicals.at(i)));
        if (!cell) continue;
        const QRectF &rect = cellRects.at(i);
        cell->setGeometry(
            QRect(int(std::lround(rect.x())), 0, int(std::lround(rect.width())), int(rect.height())));
        // A section being hidden is resized to 0 before it reads as hidden.
        cell->setVisible(!isSectionHidden(logicals.at(i)) && sectionSize(logicals.at(i)) > 0);
        if (i == dragged) cell->raise();
    }
}

void QXNewHeaderView::updateAppearance() {
    applyStyle();
    syncCells();
    layoutCells();
    viewport()->update();
}

void QXNewHeaderView::attachToTable() {
    if (!tableView()) return;
    applyStyle();
    syncCells();
    layoutCells();
    // Every theme switch resolves the colours again and configures the cells anew (the
    // registration runs it once now as well).
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("updateAppearance"), [](QObject *object, const QVariantList &) {
            if (auto *header = qobject_cast<QXNewHeaderView *>(object)) header->updateAppearance();
        });
}

void QXNewHeaderView::onColumnMoved() {
    m_columnMovedDuringMouseDown = true;
    if (m_restoring) return;
    syncCells();
    layoutCells();
    viewport()->update();
}

void QXNewHeaderView::onColumnChanged() {
    if (m_restoring) return;
    syncCells();
    layoutCells();
    viewport()->update();
}

void QXNewHeaderView::columnsChanged() {
    if (m_restoring) return;
    syncCells();
    layoutCells();
    viewport()->update();
}

void QXNewHeaderView::setModel(QAbstractItemModel *model) {
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    QHeaderView::setModel(model);
    if (model) {
        m_modelConnections.append(
            connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { columnsChanged(); }));
        m_modelConnections.append(
            connect(model, &QAbstractItemModel::modelReset, this, [this] { columnsChanged(); }));
    }
    attachToTable();
}

QSize QXNewHeaderView::sizeHint() const {
    return QSize(QHeaderView::sizeHint().width(), int(std::lround(m_resolvedStyle.height)));
}

bool QXNewHeaderView::event(QEvent *event) {
    const bool result = QHeaderView::event(event);
    if (event->type() == QEvent::ParentChange) attachToTable();
    return result;
}

void QXNewHeaderView::resizeEvent(QResizeEvent *event) {
    QHeaderView::resizeEvent(event);
    layoutCells();
}

// ---- drawing -------------------------------------------------------------------------------

void QXNewHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    // The cells show the sections; this draws only the image of a section Qt moves with the
    // pointer while a column is dragged: the background with the column's cell on it.
    const QXNewHeaderStyle &style = m_resolvedStyle;
    if (style.backgroundImage && !style.backgroundImage->isNull())
        style.backgroundImage->correctImage().paint(painter, rect);
    else
        painter->fillRect(rect, style.backgroundColor.color);
    if (QXNewHeaderCellView *cell = cellForIdentifier(identifierAtLogical(logicalIndex)))
        cell->render(painter, rect.topLeft(), QRegion(), QWidget::DrawChildren);
}

void QXNewHeaderView::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    const QRectF bounds = viewport()->rect();
    const QRectF dirty = event->rect();
    const QXNewHeaderStyle &style = m_resolvedStyle;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (style.backgroundImage && !style.backgroundImage->isNull()) {
        const QIcon image = style.backgroundImage->isThemed() ? style.backgroundImage->correctImage()
                                                              : style.backgroundImage->image;
        image.paint(&painter, bounds.toRect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    } else {
        painter.fillRect(bounds, style.backgroundColor.color);
    }

    if (!qx_isNoSeparator(style.separatorStyle) && tableView() && count() > 0) {
        QList<QRectF> columnRects;
        for (int visual = 0; visual < count(); ++visual) {
            const int logical = logicalIndex(visual);
            if (!columnAtLogical(logical)) continue;
            const double width = isSectionHidden(logical) ? 0 : sectionSize(logical);
            columnRects.append(QRectF(sectionViewportPosition(logical), 0, width, bounds.height()));
        }
        for (const QRectF &line :
             QXNewHeaderGeometry::separatorRects(columnRects, bounds.height(), style.separatorStyle,
                                                 style.showsLeadingSeparator, style.showsTrailingSeparator))
            if (line.intersects(dirty)) painter.fillRect(line, style.separatorColor.color);
    }
    if (style.topBorderColor) {
        const QRectF line = QXNewHeaderGeometry::topBorderRect(bounds.width());
        if (line.intersects(dirty)) painter.fillRect(line, style.topBorderColor->color);
    }
    if (style.bottomBorderColor) {
        const QRectF line = QXNewHeaderGeometry::bottomBorderRect(bounds.width(), bounds.height());
        if (line.intersects(dirty)) painter.fillRect(line, style.bottomBorderColor->color);
    }

    // During a live resize the cells follow on the next turn, not inside the paint.
    if (m_resizing && !m_layoutPosted) {
        m_layoutPosted = true;
        QPointer<QXNewHeaderView> weakSelf(this);
        qx::dispatch::postToMain([weakSelf] {
            if (weakSelf) weakSelf->layoutCells();
        });
    }
}

// ---- presses -------------------------------------------------------------------------------

bool QXNewHeaderView::hasResizeCursor() const {
    const auto isSplit = [](const QWidget *widget) {
        return widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::SplitHCursor;
    };
    return isSplit(this) || isSplit(viewport());
}

QXNewHeaderSortIndicatorView *QXNewHeaderView::activeIndicatorAt(const QPoint &viewportPoint) const {
    for (const QPointer<QXNewHeaderCellView> &cell : m_cellMap) {
        if (!cell || !cell->isVisibleTo(viewport())) continue;
        QXNewHeaderSortIndicatorView *indicator = sortIndicator(cell);
        if (!indicator || !indicator->isSortActive() || !indicator->isVisibleTo(viewport())) continue;
        const QRect frame(indicator->mapTo(viewport(), QPoint(0, 0)), indicator->size());
        if (frame.contains(viewportPoint)) return indicator;
    }
    return nullptr;
}

void QXNewHeaderView::beginPress(QMouseEvent *event) {
    m_pressIndicator = nullptr;
    m_dragging = false;
    m_draggedDistance = 0;
    m_pressLogical = -1;
    m_pressIsResize = hasResizeCursor();
    if (m_pressIsResize) {
        m_isValidClick = false;
        m_resizing = true;
        return;
    }
    m_columnMovedDuringMouseDown = false;
    const QPoint position = event->position().toPoint();
    m_pressIndicator = activeIndicatorAt(position);
    m_pressLogical = logicalIndexAt(position.x());
    m_pressX = event->position().x();
}

void QXNewHeaderView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) beginPress(event);
    QHeaderView::mousePressEvent(event);
}

void QXNewHeaderView::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double click is a press of its own (it may be a second sort click).
    if (event->button() == Qt::LeftButton) beginPress(event);
    QHeaderView::mouseDoubleClickEvent(event);
}

void QXNewHeaderView::mouseMoveEvent(QMouseEvent *event) {
    const bool pressed = event->buttons() != Qt::NoButton;
    // Qt sets its resize cursor only where no cursor is set: take the pointing hand away first.
    const bool pointing = testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::PointingHandCursor;
    if (!pressed && pointing) unsetCursor();
    QHeaderView::mouseMoveEvent(event);
    if (pressed) {
        if ((event->buttons() & Qt::LeftButton) && !m_pressIsResize && m_pressLogical >= 0 &&
            sectionsMovable()) {
            const double distance = event->position().x() - m_pressX;
            if (!m_dragging && std::abs(distance) >= QApplication::startDragDistance()) m_dragging = true;
            if (m_dragging) {
                m_draggedDistance = distance;
                layoutCells();
            }
        }
        return;
    }
    if (!hasResizeCursor() && activeIndicatorAt(event->position().toPoint()))
        setCursor(Qt::PointingHandCursor);
}

void QXNewHeaderView::mouseReleaseEvent(QMouseEvent *event) {
    QHeaderView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (!m_pressIsResize) m_isValidClick = !m_columnMovedDuringMouseDown;
    const bool wasDragging = m_dragging;
    m_dragging = false;
    m_draggedDistance = 0;
    m_pressLogical = -1;
    m_resizing = false;
    if (wasDragging) layoutCells();
    QPointer<QWidget> indicator = m_pressIndicator;
    m_pressIndicator = nullptr;
    if (auto *sortIndicator = qobject_cast<QXNewHeaderSortIndicatorView *>(indicator.data()))
        sortIndicator->headerClickEnded();
}
