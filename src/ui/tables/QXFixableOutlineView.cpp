#include "ui/tables/QXFixableOutlineView.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXFrozenColumns.h"
#include "ui/tables/QXTableUnits.h"
#include "ui/tables/QXTableView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

// --- selection ---

QXFixableSelectionModel::QXFixableSelectionModel(QAbstractItemModel *model, QObject *parent)
    : QItemSelectionModel(model, parent) {}

QModelIndexList QXFixableSelectionModel::proposedRows(const QItemSelection &selection,
                                                      QItemSelectionModel::SelectionFlags command) const {
    QModelIndexList rows;
    if (!command.testFlag(QItemSelectionModel::Clear)) rows = selectedRows(0);
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid()) continue;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const QModelIndex index = model()->index(row, 0, range.parent());
            const qsizetype at = rows.indexOf(index);
            if (command.testFlag(QItemSelectionModel::Toggle)) {
                if (at >= 0) rows.removeAt(at);
                else rows.append(index);
            } else if (command.testFlag(QItemSelectionModel::Deselect)) {
                if (at >= 0) rows.removeAt(at);
            } else if (command.testFlag(QItemSelectionModel::Select)) {
                if (at < 0) rows.append(index);
            }
        }
    }
    return rows;
}

void QXFixableSelectionModel::select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) {
    if (!m_hook || m_applying || !model() || command == QItemSelectionModel::NoUpdate) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    const QModelIndexList accepted = m_hook(proposedRows(selection, command));
    QItemSelection rows;
    for (const QModelIndex &row : accepted) {
        if (!row.isValid() || row.model() != model()) continue;
        const int lastColumn = model()->columnCount(row.parent()) - 1;
        rows.select(row.siblingAtColumn(0), row.siblingAtColumn(qMax(0, lastColumn)));
    }
    m_applying = true;
    QItemSelectionModel::select(rows, QItemSelectionModel::ClearAndSelect);
    m_applying = false;
}

// --- the view ---

QXFixableOutlineView::QXFixableOutlineView(QWidget *parent)
    : QWidget(parent) {
    m_slideable = new QXFixableInnerOutlineView(this);
    m_slideable->setObjectName(QStringLiteral("slideableOutlineView"));
    m_slideable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_fixedView = new QWidget(this);
    m_fixedView->setObjectName(QStringLiteral("fixedView"));
    auto *fixedLayout = new QHBoxLayout(m_fixedView);
    fixedLayout->setContentsMargins(0, 0, 0, 0);
    m_fixed = new QXFixableInnerOutlineView(m_fixedView);
    m_fixed->setObjectName(QStringLiteral("fixedOutlineView"));
    m_fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedLayout->addWidget(m_fixed);
    m_fixedView->raise();

    const auto hovered = [this](const QModelIndex &row) {
        return m_hoverEffect && m_hoverRow.isValid() && row == QModelIndex(m_hoverRow);
    };
    m_fixedDelegate = new QXFixableOutlineItemDelegate(m_fixed, hovered, this);
    m_slideableDelegate = new QXFixableOutlineItemDelegate(m_slideable, hovered, this);
    m_fixed->setItemDelegate(m_fixedDelegate);
    m_slideable->setItemDelegate(m_slideableDelegate);

    for (Part part : {Part::fixed, Part::slideable}) {
        QXFixableInnerOutlineView *view = partView(part);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->header()->viewport()->installEventFilter(this);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, part] {
            syncScroll(partView(part), partView(part == Part::fixed ? Part::slideable : Part::fixed));
        });
        connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                [this] { syncScroll(m_slideable, m_fixed); });
        connect(view, &QTreeView::expanded, this,
                [this, part](const QModelIndex &index) { onExpansion(part, index, true); });
        connect(view, &QTreeView::collapsed, this,
                [this, part](const QModelIndex &index) { onExpansion(part, index, false); });
        connect(view->header(), &QHeaderView::sectionResized, this,
                [this, part](int logical, int oldSize, int newSize) { onSectionResized(part, logical, oldSize, newSize); });
        connect(view->header(), &QHeaderView::sectionMoved, this,
                [this, part](int logical, int from, int to) { onSectionMoved(part, logical, from, to); });
        connect(view, &QXFixableInnerOutlineView::pointerMoved, this,
                [this](const QModelIndex &row) { updateHover(row); });
        connect(view, &QXFixableInnerOutlineView::pointerLeft, this, [this] { updateHover(QModelIndex()); });
    }
    // The horizontal bar runs below both parts: the overlay stops above it when it shows.
    m_slideable->horizontalScrollBar()->installEventFilter(this);

    m_fixedView->setAutoFillBackground(true);
    setAutoFillBackground(true);
    applyTheme();
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this, [this] { applyTheme(); });
    updateFixedScrollViewWidth();
}

QXFixableOutlineView::~QXFixableOutlineView() {
    // The autosaves refer to the layouts and the layouts to the headers: end them first.
    m_fixedAutosave.reset();
    m_slideableAutosave.reset();
}

void QXFixableOutlineView::applyTheme() {
    for (QXFixableInnerOutlineView *view : {m_fixed, m_slideable}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Mid, QXPalette::C016().correctParam());
        view->setPalette(palette);
    }
    // The overlay hides the twins and whatever scrolls under it, so it is never see-through.
    for (QWidget *widget : {static_cast<QWidget *>(this), m_fixedView}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, m_backgroundColor.correctParam());
        widget->setPalette(palette);
    }
}

void QXFixableOutlineView::setBackgroundColor(const APPColor &color) {
    m_backgroundColor = color;
    applyTheme();
    update();
}

QHeaderView *QXFixableOutlineView::partHeader(Part part) const {
    return partView(part)->header();
}

QXOutlineHeadView *QXFixableOutlineView::fixedHeader() const {
    return qobject_cast<QXOutlineHeadView *>(m_fixed->header());
}

QXOutlineHeadView *QXFixableOutlineView::slideableHeader() const {
    return qobject_cast<QXOutlineHeadView *>(m_slideable->header());
}

void QXFixableOutlineView::setModel(QAbstractItemModel *model) {
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    QItemSelectionModel *oldFixed = m_fixed->selectionModel();
    QItemSelectionModel *oldSlideable = m_slideable->selectionModel();
    QXFixableSelectionModel *oldShared = m_selection;
    QXFixableSelectionModel::ProposalHook hook;
    m_model = model;
    m_fixed->setModel(model);
    m_slideable->setModel(model);
    QItemSelectionModel *madeFixed = m_fixed->selectionModel();
    QItemSelectionModel *madeSlideable = m_slideable->selectionModel();
    m_selection = nullptr;
    if (model) {
        m_selection = new QXFixableSelectionModel(model, this);
        m_fixed->setSelectionModel(m_selection);
        m_slideable->setSelectionModel(m_selection);
        connect(model, &QAbstractItemModel::modelReset, this, [this] { applyColumnSplit(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { applyColumnSplit(); });
        connect(model, &QAbstractItemModel::columnsInserted, this, [this] { applyColumnSplit(); });
        connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { applyColumnSplit(); });
    }
    // The selection models the views made for themselves (and our previous one) are not used.
    for (QItemSelectionModel *unused : {oldFixed, oldSlideable, madeFixed, madeSlideable,
                                        static_cast<QItemSelectionModel *>(oldShared)})
        if (unused && unused != m_selection && unused->parent() != this) unused->deleteLater();
    if (oldShared && oldShared != m_selection) oldShared->deleteLater();
    applyColumnSplit();
}

void QXFixableOutlineView::setProposalHook(QXFixableSelectionModel::ProposalHook hook) {
    if (m_selection) m_selection->setProposalHook(std::move(hook));
}

void QXFixableOutlineView::setFixedColumnCount(int count) {
    m_fixedCount = qMax(0, count);
    applyColumnSplit();
}

void QXFixableOutlineView::applyColumnSplit() {
    ++m_mirroringColumns;
    QHeaderView *fixed = m_fixed->header();
    QHeaderView *slideable = m_slideable->header();
    for (int logical = 0; logical < fixed->count(); ++logical) {
        const bool isFixed = fixed->visualIndex(logical) < m_fixedCount;
        const bool hidden = isFixed ? (logical < slideable->count() && slideable->isSectionHidden(logical)) : true;
        if (fixed->isSectionHidden(logical) != hidden) fixed->setSectionHidden(logical, hidden);
        if (isFixed && logical < slideable->count() && fixed->sectionSize(logical) != slideable->sectionSize(logical) &&
            !hidden)
            fixed->resizeSection(logical, slideable->sectionSize(logical));
    }
    --m_mirroringColumns;
    updateFixedScrollViewWidth();
}

QList<int> QXFixableOutlineView::fixedTableColumns() const {
    QList<int> columns;
    const QHeaderView *header = m_fixed->header();
    for (int visual = 0; visual < qMin(m_fixedCount, header->count()); ++visual) columns.append(header->logicalIndex(visual));
    return columns;
}

QList<int> QXFixableOutlineView::slideableTableColumns() const {
    QList<int> columns;
    const QList<int> fixed = fixedTableColumns();
    const QHeaderView *header = m_slideable->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!fixed.contains(logical)) columns.append(logical);
    }
    return columns;
}

QList<int> QXFixableOutlineView::tableColumns() const {
    return fixedTableColumns() + slideableTableColumns();
}

void QXFixableOutlineView::setColumnHidden(int column, bool hidden) {
    QHeaderView *slideable = m_slideable->header();
    if (column < 0 || column >= slideable->count()) return;
    const bool isFixed = slideable->visualIndex(column) < m_fixedCount;
    QHeaderView *header = isFixed ? m_fixed->header() : slideable;
    if (header->isSectionHidden(column) != hidden) header->setSectionHidden(column, hidden); // the twin follows
}

bool QXFixableOutlineView::isColumnHidden(int column) const {
    return m_slideable->header()->isSectionHidden(column);
}

void QXFixableOutlineView::setColumnWidth(int column, int width) {
    QHeaderView *slideable = m_slideable->header();
    if (column < 0 || column >= slideable->count()) return;
    if (slideable->visualIndex(column) < m_fixedCount) {
        // The owner sets up a fixed column: its twin takes the same width, as it was made.
        ++m_mirroringColumns;
        slideable->resizeSection(column, width);
        --m_mirroringColumns;
        m_fixed->header()->resizeSection(column, width);
        noteLayoutChanged(Part::slideable);
    } else {
        slideable->resizeSection(column, width);
    }
}

void QXFixableOutlineView::updateFixedScrollViewWidth() {
    QList<QXFrozenColumns::Section> columns;
    const QHeaderView *header = m_fixed->header();
    for (int logical : fixedTableColumns())
        columns.append({double(header->sectionSize(logical)), header->isSectionHidden(logical)});
    const double width = QXFrozenColumns::overlayWidth(columns, QXFrozenColumns::WidthMode::visibleOnly);
    const bool changed = width != m_overlayWidth;
    m_overlayWidth = width;
    layoutParts();
    if (changed) emit overlayWidthChanged(width);
}

void QXFixableOutlineView::layoutParts() {
    m_slideable->setGeometry(rect());
    const QScrollBar *bar = m_slideable->horizontalScrollBar();
    const int barHeight = bar->isVisibleTo(m_slideable) ? bar->height() : 0;
    m_fixedView->setGeometry(0, 0, int(std::lround(m_overlayWidth)), qMax(0, height() - barHeight));
    m_fixedView->setVisible(m_overlayWidth > 0);
    m_fixed->header()->setFixedHeight(m_slideable->header()->isHidden() ? 0 : m_slideable->header()->sizeHint().height());
}

void QXFixableOutlineView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void QXFixableOutlineView::syncScroll(QXFixableInnerOutlineView *from, QXFixableInnerOutlineView *to) {
    if (m_syncingScroll) return;
    const int value = from->verticalScrollBar()->value();
    if (to->verticalScrollBar()->value() == value) return;
    m_syncingScroll = true;
    to->verticalScrollBar()->setValue(value);
    m_syncingScroll = false;
}

void QXFixableOutlineView::onExpansion(Part part, const QModelIndex &index, bool expanded) {
    if (m_mirroringExpansion || !index.isValid()) return;
    QXFixableInnerOutlineView *other = partView(part == Part::fixed ? Part::slideable : Part::fixed);
    if (other->isExpanded(index) == expanded) return;
    m_mirroringExpansion = true;
    other->setExpanded(index, expanded);
    m_mirroringExpansion = false;
    if (expanded) emit itemExpanded(index);
    else emit itemCollapsed(index);
}

void QXFixableOutlineView::onSectionResized(Part part, int logical, int oldSize, int newSize) {
    if (m_mirroringColumns) return;
    const Part otherPart = part == Part::fixed ? Part::slideable : Part::fixed;
    QHeaderView *header = partHeader(part);
    QHeaderView *other = partHeader(otherPart);
    // The header resizes a section to 0 just before it marks it hidden, and from 0 just after
    // it shows it again.
    const bool hidden = header->isSectionHidden(logical) || newSize == 0;
    const bool hiddenChange = hidden ? oldSize != 0 : oldSize == 0;
    const int twin = QXFrozenColumns::mirrorPosition(header->visualIndex(logical), m_fixedCount);
    if (twin >= 0 && twin < other->count()) {
        const int twinLogical = other->logicalIndex(twin);
        const bool hiddenDiffers = other->isSectionHidden(twinLogical) != hidden;
        const bool widthDiffers = !hidden && other->sectionSize(twinLogical) != newSize;
        const QXFrozenColumns::Mirror mirror = QXFrozenColumns::mirror(
            part == Part::fixed, m_currentIsFixHeader, !m_pressedHeader.isNull(), widthDiffers, hiddenDiffers);
        ++m_mirroringColumns;
        if (mirror.hidden && hiddenDiffers) {
            other->setSectionHidden(twinLogical, hidden);
            noteLayoutChanged(otherPart);
        } else if (mirror.width && widthDiffers) {
            other->resizeSection(twinLogical, newSize);
            noteLayoutChanged(otherPart);
        }
        --m_mirroringColumns;
    }
    updateFixedScrollViewWidth();
    noteLayoutChanged(part);
    if (hiddenChange) emit columnHiddenChanged(logical, hidden);
    else if (!hidden) emit columnWidthChanged(logical, newSize);
}

void QXFixableOutlineView::onSectionMoved(Part part, int logical, int from, int to) {
    Q_UNUSED(logical);
    if (m_mirroringColumns) return;
    QHeaderView *header = partHeader(part);
    bool allowed;
    if (part == Part::fixed) {
        allowed = from < m_fixedCount && to < m_fixedCount;
        if (allowed)
            if (QXFixableOutlineViewDelegate *delegate = m_fixed->eventDelegate())
                allowed = delegate->outlineViewShouldReorderFixedColumn(m_fixed, from, to);
    } else {
        // A twin stays under the overlay and nothing moves in among the twins.
        allowed = from >= m_fixedCount && QXFrozenColumns::allowsReorder(false, true, to, m_fixedCount);
    }
    if (allowed && m_shouldReorder) allowed = m_shouldReorder(from, to);
    ++m_mirroringColumns;
    if (!allowed) {
        header->moveSection(to, from);
    } else if (part == Part::fixed) {
        // The twin moves only once every answer allowed the move, so the parts stay alike.
        m_slideable->header()->moveSection(from, to);
        noteLayoutChanged(Part::slideable);
    }
    --m_mirroringColumns;
    if (allowed) noteLayoutChanged(part);
    updateFixedScrollViewWidth();
}

void QXFixableOutlineView::noteLayoutChanged(Part part) {
    QXTableColumnAutosave *autosave = part == Part::fixed ? m_fixedAutosave.get() : m_slideableAutosave.get();
    if (autosave && !autosave->autosaveName().isEmpty()) autosave->columnsChanged();
}

bool QXFixableOutlineView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_slideable->horizontalScrollBar() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Resize))
        layoutParts();
    for (Part part : {Part::fixed, Part::slideable}) {
        QHeaderView *header = partHeader(part);
        if (watched != header->viewport()) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedHeader = header;
            m_currentIsFixHeader = part == Part::fixed;
            const int column = header->logicalIndexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (column >= 0) emit headerPressed(column, m_currentIsFixHeader);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressedHeader = nullptr;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QXFixableOutlineView::setEventDelegate(QObject *delegate) {
    m_fixed->setEventDelegate(delegate);
    m_slideable->setEventDelegate(delegate);
}

void QXFixableOutlineView::setHeaderDelegate(QObject *delegate) {
    fixedHeader()->setHeaderDelegate(delegate);
    slideableHeader()->setHeaderDelegate(delegate);
}

void QXFixableOutlineView::setRowViewProvider(QXFixableOutlineItemDelegate::RowViewProvider provider) {
    m_fixedDelegate->setRowViewProvider(provider);
    m_slideableDelegate->setRowViewProvider(std::move(provider));
}

void QXFixableOutlineView::setDoubleAction(std::function<void(const QModelIndex &)> action) {
    m_slideable->setDoubleAction(action);
    m_fixed->setDoubleAction(std::move(action));
}

void QXFixableOutlineView::setRowHeight(int height) {
    m_slideable->setRowHeight(height);
    m_fixed->setRowHeight(height);
}

void QXFixableOutlineView::setGridStyleMask(quint64 mask) {
    m_slideable->setGridStyleMask(mask);
    m_fixed->setGridStyleMask(mask);
}

void QXFixableOutlineView::setHeaderHidden(bool hidden) {
    m_slideable->setHeaderHidden(hidden);
    m_fixed->setHeaderHidden(hidden);
    layoutParts();
}

void QXFixableOutlineView::setAutosaveName(const QString &name, qx::UserDefaults *defaults) {
    if (name.isEmpty()) return;
    if (!m_fixedAutosave) {
        m_fixedLayout = std::make_unique<QXHeaderColumnLayout>(m_fixed->header());
        m_slideableLayout = std::make_unique<QXHeaderColumnLayout>(m_slideable->header());
        m_fixedAutosave = std::make_unique<QXTableColumnAutosave>(*m_fixedLayout, defaults);
        m_slideableAutosave = std::make_unique<QXTableColumnAutosave>(*m_slideableLayout, defaults);
    }
    // A restored layout is taken as it is stored, without mirroring or asking the owner.
    ++m_mirroringColumns;
    m_fixedAutosave->setAutosaveName(name + QStringLiteral("_fixable"));
    m_slideableAutosave->setAutosaveName(name + QStringLiteral("_slideable"));
    --m_mirroringColumns;
    applyColumnSplit();
}

QString QXFixableOutlineView::fixedAutosaveName() const {
    return m_fixedAutosave ? m_fixedAutosave->autosaveName() : QString();
}

QString QXFixableOutlineView::slideableAutosaveName() const {
    return m_slideableAutosave ? m_slideableAutosave->autosaveName() : QString();
}

void QXFixableOutlineView::setIsTrunOnHoverEffect(bool on) {
    m_hoverEffect = on;
    if (!on) updateHover(QModelIndex());
}

void QXFixableOutlineView::updateHover(const QModelIndex &row) {
    const QModelIndex wanted = m_hoverEffect ? row.siblingAtColumn(0) : QModelIndex();
    if (wanted == QModelIndex(m_hoverRow)) return;
    m_hoverRow = wanted;
    m_fixed->viewport()->update();
    m_slideable->viewport()->update();
}

void QXFixableOutlineView::expandItem(const QModelIndex &index) {
    m_fixed->expand(index);
}

void QXFixableOutlineView::collapseItem(const QModelIndex &index) {
    m_fixed->collapse(index);
}

void QXFixableOutlineView::selectRows(const QModelIndexList &rows) {
    if (!m_selection) return;
    QItemSelection selection;
    for (const QModelIndex &row : rows)
        if (row.isValid()) selection.select(row.siblingAtColumn(0), row.siblingAtColumn(0));
    m_selection->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void QXFixableOutlineView::scrollToTop() {
    m_fixed->scrollToTop();
    m_slideable->scrollToTop();
}

QModelIndex QXFixableOutlineView::rowAt(const QPoint &point) const {
    QXFixableInnerOutlineView *view = m_fixedView->isVisible() && m_fixedView->geometry().contains(point) ? m_fixed
                                                                                                           : m_slideable;
    return view->indexAt(view->viewport()->mapFrom(this, point)).siblingAtColumn(0);
}

void QXFixableOutlineView::performUpdates(const std::function<void()> &changes) {
    const bool wasEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    if (changes) changes();
    setUpdatesEnabled(wasEnabled);
    applyColumnSplit();
    m_syncingScroll = false;
    syncScroll(m_slideable, m_fixed);
}
