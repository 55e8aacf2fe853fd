#include "ui/tables/QXGridTableViewController.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/tables/QXTableView.h"
#include "ui/views/QXViewExtensions.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {

const QString &qxGridFixableSuffix() {
    static const QString suffix = QStringLiteral("_fixable");
    return suffix;
}

const QString &qxGridSlideableSuffix() {
    static const QString suffix = QStringLiteral("_slideable");
    return suffix;
}

} // namespace

QXGridTableViewController::QXGridTableViewController(quint64 dataSourceType, QObject *parent)
    : QXTableLogicViewController(dataSourceType, parent) {}

QXGridTableViewController::~QXGridTableViewController() {
    // The views are children of the controller's view; they go with it, or now when never placed.
    if (m_gridView && !m_gridView->parentWidget()) delete m_gridView;
}

// ---- views ---------------------------------------------------------------------------------------

QWidget *QXGridTableViewController::gridView() {
    slideableTableView();
    return m_gridView;
}

QWidget *QXGridTableViewController::fixedView() {
    slideableTableView();
    return m_fixedView;
}

QXXTableView *QXGridTableViewController::fixableTableView() {
    slideableTableView();
    return m_fixable;
}

QXXTableView *QXGridTableViewController::slideableTableView() {
    if (m_slideable) return m_slideable;
    m_gridView = new QWidget;
    m_gridView->resize(200, 300);
    m_fixedView = new QWidget(m_gridView);
    m_fixedView->resize(70, 300);
    m_slideable = makeTable(false);
    m_slideable->setParent(m_gridView);
    m_fixable = makeTable(true);
    m_fixable->setParent(m_fixedView);
    m_fixedView->raise();

    // One selection (and one current row) for both tables.
    QItemSelectionModel *own = m_fixable->selectionModel();
    m_fixable->setSelectionModel(m_slideable->selectionModel());
    delete own;

    // The row under the pointer in either table is the hovered row of both.
    for (QXXTableView *table : {m_fixable, m_slideable}) {
        table->setMouseTrackable(true);
        const bool fixable = table == m_fixable;
        QAbstractItemDelegate *own = table->itemDelegate();
        table->setItemDelegate(new QXTableLogicItemDelegate(
            this, [this, fixable]() -> qint64 { return hoveredRowShown(fixable); }, table));
        delete own;
        QXXTableView *other = fixable ? m_slideable : m_fixable;
        connect(table, &QXTableView::hoveredRowChanged, other->viewport(), [other] { other->viewport()->update(); });
    }

    m_slideable->viewport()->installEventFilter(this);
    connect(m_slideable->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { layoutGrid(); });
    connect(m_slideable->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { layoutGrid(); });
    applyBackground();
    hideScrollingColumnsInFixableTable();
    return m_slideable;
}

QXXTableView *QXGridTableViewController::makeTable(bool fixable) {
    auto *table = new QXXTableView;
    setupTableView(table);
    table->setGridStyleMask(3);
    table->verticalHeader()->setDefaultSectionSize(int(std::lround(QXTableLogicViewController::rowHeight())));
    table->verticalHeader()->setMinimumSectionSize(1);
    table->setIsHideDragImage(true);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionsMovable(!fixable);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->viewport()->installEventFilter(this);

    if (fixable) {
        // The fixable table hides every scrolling column: those hidden states are its own and
        // must not reach the shared columns, so its resizes are handled here only.
        disconnect(header, &QHeaderView::sectionResized, this, nullptr);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPointer<QXGridTableViewController> weakSelf(this);
        table->setKeyDownEvent([weakSelf](QKeyEvent *event) {
            if (weakSelf && weakSelf->m_slideable) QCoreApplication::sendEvent(weakSelf->m_slideable, event);
        });
        // Connected after the base's column insertion: a new scrolling column is hidden here.
        connect(model(), &QAbstractItemModel::columnsInserted, this, [this] { hideScrollingColumnsInFixableTable(); });
    }
    connect(header, &QHeaderView::sectionResized, this,
            [this, fixable](int logical, int oldSize, int newSize) { sectionResized(fixable, logical, oldSize, newSize); });
    connect(header, &QHeaderView::sectionMoved, this, [this, header](int logical, int oldVisual, int newVisual) {
        sectionMoved(header, logical, oldVisual, newVisual);
    });
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this, fixable] { syncVerticalScroll(fixable); });

    table->setDoubleAction([this, table](int row, int column) {
        if (row < 0 || row >= model()->rowCount() || column < 0 || column >= model()->columnCount()) return;
        tableViewDoubleClickAtRow(table, row, model()->tableColumnAtIndex(column));
    });
    table->setMenuForEvent([this, table](QContextMenuEvent *event) -> QMenu * {
        const QModelIndex index = table->indexAt(table->viewport()->mapFrom(table, event->pos()));
        if (!index.isValid() || index.row() >= model()->rowCount()) return nullptr;
        return tableViewRightClickMenuAtRow(table, index.row(), model()->tableColumnAtIndex(index.column()));
    });
    return table;
}

int QXGridTableViewController::hoveredRowShown(bool fixable) const {
    if (!m_fixable || !m_slideable) return -1;
    const int own = (fixable ? m_fixable : m_slideable)->hoveredRow();
    return own >= 0 ? own : (fixable ? m_slideable : m_fixable)->hoveredRow();
}

void QXGridTableViewController::setScrollViewTopMargin(double margin) {
    m_scrollViewTopMargin = margin;
    if (m_slideable) layoutGrid();
}

void QXGridTableViewController::viewDidLoad() {
    QXTableLogicViewController::viewDidLoad();
    slideableTableView();
    setIndicatorImage(QXImages::appImage(QXImages::sortAscendingMiniNormalImage()), QXSortTypeAscending);
    setIndicatorImage(QXImages::appImage(QXImages::sortDescendingMiniNormalImage()), QXSortTypeDescending);
    registerRowViewClass([] { return std::make_unique<QXTableRowView>(); });
    const QMarginsF insets = this->insets();
    qx_addSubviewPinned(view(), m_gridView, insets.top(), insets.left(), insets.bottom(), insets.right());
    m_gridView->installEventFilter(this);
    updateFixedScrollViewWidth();
}

void QXGridTableViewController::viewDidAppear() {
    QXTableLogicViewController::viewDidAppear();
    updateFixedScrollViewWidth();
    if (m_viewDidLoaded) return;
    m_viewDidLoaded = true;
    m_slideable->scrollToTop();
    m_fixable->scrollToTop();
}

// The slideable table fills the grid below the top margin; the fixed part lies over its left
// end from the top of its header to the bottom of its rows, leaving the horizontal scroll bar
// free under both parts.
void QXGridTableViewController::layoutGrid() {
    if (!m_gridView || !m_slideable) return;
    const int top = int(std::lround(m_scrollViewTopMargin));
    const QRect grid = m_gridView->rect();
    m_slideable->setGeometry(grid.adjusted(0, top, 0, 0));
    const int width = int(std::lround(fixedWidth()));
    const int height = m_slideable->viewport()->geometry().bottom() + 1;
    m_fixedView->setGeometry(0, top, width, qMax(height, 0));
    m_fixable->setGeometry(m_fixedView->rect());
    m_fixedView->raise();
}

// ---- columns ---------------------------------------------------------------------------------

void QXGridTableViewController::addFixableTableColumn(const std::shared_ptr<QXTableColumn> &column) {
    if (!column) return;
    slideableTableView();
    // Frozen columns lead the model: scrolling columns added before this one move after it.
    QList<std::shared_ptr<QXTableColumn>> scrolling = tableColumns().mid(m_frozenCount);
    for (const auto &later : scrolling) removeTableColumn(later);
    ++m_frozenCount;
    addTableColumn(column);
    for (const auto &later : scrolling) addTableColumn(later);
    hideScrollingColumnsInFixableTable();
    updateFixedScrollViewWidth();
}

void QXGridTableViewController::addSlideableTableColumn(const std::shared_ptr<QXTableColumn> &column) {
    if (!column) return;
    slideableTableView();
    addTableColumn(column);
}

void QXGridTableViewController::hideScrollingColumnsInFixableTable() {
    if (!m_fixable) return;
    QHeaderView *header = m_fixable->horizontalHeader();
    for (int logical : QXFrozenColumns::scrollingColumns(m_frozenCount, model()->columnCount()))
        if (!header->isSectionHidden(logical)) header->setSectionHidden(logical, true);
}

double QXGridTableViewController::fixedWidth() const {
    if (!m_fixable) return 0;
    const QHeaderView *header = m_fixable->horizontalHeader();
    QList<QXFrozenColumns::Section> frozen;
    for (int logical : QXFrozenColumns::fixedColumns(m_frozenCount, model()->columnCount())) {
        const bool hidden = header->isSectionHidden(logical);
        const auto column = model()->tableColumnAtIndex(logical);
        // A hidden column keeps its width for when it shows again, but takes no room now.
        const double width = hidden && column ? column->width() : double(header->sectionSize(logical));
        frozen.append({width, hidden});
    }
    return QXFrozenColumns::overlayWidth(frozen, QXFrozenColumns::WidthMode::visibleOnly);
}

void QXGridTableViewController::updateFixedScrollViewWidth() {
    if (!m_fixable) return;
    layoutGrid();
}

void QXGridTableViewController::sectionResized(bool fromFixable, int logical, int, int newSize) {
    QHeaderView *source = (fromFixable ? m_fixable : m_slideable)->horizontalHeader();
    QHeaderView *other = (fromFixable ? m_slideable : m_fixable)->horizontalHeader();
    const bool hidden = newSize == 0 || source->isSectionHidden(logical);
    if (fromFixable) {
        if (logical >= m_frozenCount) return; // the fixable table's own hidden scrolling columns
        if (const auto column = model()->tableColumnAtIndex(logical)) {
            column->setHidden(hidden);
            if (newSize > 0) column->setWidth(newSize);
        }
        tableViewColumnDidResize();
    }
    if (!m_mirroring) {
        const int position = QXFrozenColumns::mirrorPosition(source->visualIndex(logical), m_frozenCount);
        if (position >= 0) {
            const int twin = other->logicalIndex(position);
            const bool hiddenChanged = other->isSectionHidden(twin) != hidden;
            const bool widthChanged = newSize > 0 && other->sectionSize(twin) != newSize;
            const auto mirror = QXFrozenColumns::mirror(fromFixable, m_currentIsFixHeader,
                                                        m_headerPressed && m_viewDidLoaded, widthChanged, hiddenChanged);
            m_mirroring = true;
            if (mirror.hidden) other->setSectionHidden(twin, hidden);
            if (mirror.width) other->resizeSection(twin, newSize);
            m_mirroring = false;
        }
    }
    updateFixedScrollViewWidth();
}

void QXGridTableViewController::sectionMoved(QHeaderView *header, int, int oldVisual, int newVisual) {
    if (m_mirroring) return;
    const bool fixable = m_fixable && header == m_fixable->horizontalHeader();
    if (QXFrozenColumns::allowsReorder(fixable, fixable && header->sectionsMovable(), newVisual, m_frozenCount))
        return;
    // A header cannot refuse a move beforehand: put the column back without telling anyone.
    m_mirroring = true;
    {
        const QSignalBlocker blocker(header);
        header->moveSection(newVisual, oldVisual);
    }
    m_mirroring = false;
    header->viewport()->update();
    if (auto *table = qobject_cast<QAbstractItemView *>(header->parentWidget())) table->viewport()->update();
}

void QXGridTableViewController::syncVerticalScroll(bool fromFixable) {
    if (!m_fixable || !m_slideable || m_syncingScroll) return;
    QScrollBar *source = (fromFixable ? m_fixable : m_slideable)->verticalScrollBar();
    QScrollBar *target = (fromFixable ? m_slideable : m_fixable)->verticalScrollBar();
    if (target->value() == source->value()) return;
    m_syncingScroll = true;
    target->setValue(source->value());
    m_syncingScroll = false;
}

void QXGridTableViewController::syncTwinsFromFixableTable() {
    QHeaderView *fixed = m_fixable->horizontalHeader();
    QHeaderView *slide = m_slideable->horizontalHeader();
    m_mirroring = true;
    for (int position = 0; position < m_frozenCount && position < slide->count(); ++position) {
        const int from = fixed->logicalIndex(position);
        const int to = slide->logicalIndex(position);
        const bool hidden = fixed->isSectionHidden(from);
        slide->setSectionHidden(to, hidden);
        if (!hidden) slide->resizeSection(to, fixed->sectionSize(from));
    }
    m_mirroring = false;
}

// ---- settings ------------------------------------------------------------------------------------

void QXGridTableViewController::reloadData() {
    QXTableLogicViewController::reloadData();
    if (!m_slideable) return;
    // The reset may leave the two positions apart; the fixed part follows the slideable table,
    // also once the reset's layout has run.
    syncVerticalScroll(false);
    QTimer::singleShot(0, this, [this] { syncVerticalScroll(false); });
}

double QXGridTableViewController::rowHeight() const {
    return m_slideable ? m_slideable->verticalHeader()->defaultSectionSize() : QXTableLogicViewController::rowHeight();
}

void QXGridTableViewController::setRowHeight(double height) {
    QXTableLogicViewController::setRowHeight(height);
    const int size = int(std::lround(height));
    slideableTableView()->verticalHeader()->setDefaultSectionSize(size);
    m_fixable->verticalHeader()->setDefaultSectionSize(size);
}

quint64 QXGridTableViewController::gridStyleMask() const {
    return m_slideable ? m_slideable->gridStyleMask() : QXTableLogicViewController::gridStyleMask();
}

void QXGridTableViewController::setGridStyleMask(quint64 mask) {
    QXTableLogicViewController::setGridStyleMask(mask);
    slideableTableView()->setGridStyleMask(mask);
    m_fixable->setGridStyleMask(mask);
}

void QXGridTableViewController::setBackgroundColor(const std::optional<APPColor> &color) {
    m_backgroundColor = color;
    if (m_slideable) applyBackground();
}

void QXGridTableViewController::applyBackground() {
    // The tables are transparent; the fixed part must be opaque to cover the twins under it.
    setApp_backgroundColor(m_fixedView, m_backgroundColor.value_or(QXPalette::C001()));
    if (m_backgroundColor) setApp_backgroundColor(m_gridView, *m_backgroundColor);
}

void QXGridTableViewController::setAutosaveName(const QString &name, qx::UserDefaults *defaults) {
    if (name.isEmpty()) return;
    QXTableLogicViewController::setAutosaveName(name);
    slideableTableView();
    m_fixable->setAutosaveName(name + qxGridFixableSuffix(), defaults);
    m_slideable->setAutosaveName(name + qxGridSlideableSuffix(), defaults);
    // What the fixable table restored decides for the twins.
    hideScrollingColumnsInFixableTable();
    syncTwinsFromFixableTable();
    updateFixedScrollViewWidth();
}

QString QXGridTableViewController::autosaveName() const {
    if (!m_fixable) return QXTableLogicViewController::autosaveName();
    QString name = m_fixable->autosaveName();
    // Only the suffix we added: a name of its own that holds "_fixable" keeps it.
    if (name.endsWith(qxGridFixableSuffix())) name.chop(qxGridFixableSuffix().size());
    return name;
}

void QXGridTableViewController::setInsets(const QMarginsF &insets) {
    QXTableLogicViewController::setInsets(insets);
    if (m_gridView && m_gridView->parentWidget() && isViewLoaded())
        qx_addSubviewPinned(view(), m_gridView, insets.top(), insets.left(), insets.bottom(), insets.right());
}

bool QXGridTableViewController::eventFilter(QObject *watched, QEvent *event) {
    if (m_slideable && m_fixable) {
        const bool fixableHeader = watched == m_fixable->horizontalHeader()->viewport();
        const bool slideableHeader = watched == m_slideable->horizontalHeader()->viewport();
        if (fixableHeader || slideableHeader) {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
                m_headerPressed = true;
                tableViewMouseDownInHeader(fixableHeader);
            } else if (event->type() == QEvent::MouseButtonRelease) {
                m_headerPressed = false;
            }
        } else if (watched == m_slideable->viewport()) {
            if (event->type() == QEvent::Wheel) tableViewScrollWheel(m_fixable, static_cast<QWheelEvent *>(event));
            else if (event->type() == QEvent::Resize) layoutGrid();
        } else if (watched == m_gridView && event->type() == QEvent::Resize) {
            layoutGrid();
        }
    }
    return QXTableLogicViewController::eventFilter(watched, event);
}
