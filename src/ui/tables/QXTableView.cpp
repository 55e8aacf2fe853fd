#include "ui/tables/QXTableView.h"

#include "platform/notification_center.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXTableColumn.h"
#include "ui/views/QXWindow.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <cmath>

bool QXTableKeyPolicy::isListKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
           key == Qt::Key_Return;
}

QXTableKeyRoute QXTableKeyPolicy::route(int key, bool inMainWindow, bool dropOutsideMainWindow) {
    if (isListKey(key)) return QXTableKeyRoute::base;
    if (inMainWindow) return QXTableKeyRoute::window;
    return dropOutsideMainWindow ? QXTableKeyRoute::drop : QXTableKeyRoute::base;
}

bool QXTableKeyPolicy::isInMainWindow(const QWidget *view) {
    const QWidget *window = view ? view->window() : nullptr;
    return qx_isMainWindow(window);
}

QList<QRect> QXTableGrid::lines(const QList<QPair<int, int>> &rowSpans, const QList<QPair<int, int>> &columnSpans,
                                quint64 gridStyleMask) {
    QList<QRect> lines;
    if (rowSpans.isEmpty() || columnSpans.isEmpty()) return lines;
    const int top = rowSpans.first().first;
    const int bottom = rowSpans.last().second;
    const int left = columnSpans.first().first;
    const int right = columnSpans.last().second;
    if (gridStyleMask & 2) {
        for (const auto &row : rowSpans) lines.append(QRect(left, row.second - 1, right - left, 1));
    }
    if (gridStyleMask & 1) {
        for (const auto &column : columnSpans) lines.append(QRect(column.second - 1, top, 1, bottom - top));
    }
    return lines;
}

// ---- QXHeaderColumnLayout ----------------------------------------------------------------------

int QXHeaderColumnLayout::layoutColumnCount() const {
    return m_header ? m_header->count() : 0;
}

QString QXHeaderColumnLayout::layoutIdentifierAt(int position) const {
    if (!m_header) return {};
    const int logical = m_header->logicalIndex(position);
    if (const auto *source = dynamic_cast<const QXTableColumnSource *>(m_header->model()))
        if (const auto column = source->tableColumnAtIndex(logical)) return column->identifier();
    return m_header->model() ? m_header->model()->headerData(logical, Qt::Horizontal).toString() : QString();
}

bool QXHeaderColumnLayout::layoutIsHiddenAt(int position) const {
    return m_header && m_header->isSectionHidden(m_header->logicalIndex(position));
}

double QXHeaderColumnLayout::layoutWidthAt(int position) const {
    if (!m_header) return 0;
    const int logical = m_header->logicalIndex(position);
    if (!m_header->isSectionHidden(logical)) return m_header->sectionSize(logical);
    // A hidden section reads 0 wide: keep the width it comes back with (its column's).
    if (const auto *source = dynamic_cast<const QXTableColumnSource *>(m_header->model()))
        if (const auto column = source->tableColumnAtIndex(logical)) return column->width();
    return m_header->defaultSectionSize();
}

void QXHeaderColumnLayout::layoutMoveColumn(int from, int to) {
    if (m_header) m_header->moveSection(from, to);
}

void QXHeaderColumnLayout::layoutSetHiddenAt(int position, bool hidden) {
    if (m_header) m_header->setSectionHidden(m_header->logicalIndex(position), hidden);
}

void QXHeaderColumnLayout::layoutSetWidthAt(int position, double width) {
    if (!m_header) return;
    const int logical = m_header->logicalIndex(position);
    // A hidden section takes the width silently (no resize signal): its column keeps it, since
    // a hidden column's width is read back from there.
    if (const auto *source = dynamic_cast<const QXTableColumnSource *>(m_header->model()))
        if (const auto column = source->tableColumnAtIndex(logical)) column->setWidth(width);
    m_header->resizeSection(logical, int(std::lround(width)));
}

// ---- QXTableView -----------------------------------------------------------------------------

QXTableView::~QXTableView() = default;

QString QXTableView::autosaveName() const {
    return m_autosave ? m_autosave->autosaveName() : QString();
}

void QXTableView::setAutosaveName(const QString &name, qx::UserDefaults *defaults) {
    if (!m_autosave) {
        m_columnLayout = std::make_unique<QXHeaderColumnLayout>(horizontalHeader());
        m_autosave = std::make_unique<QXTableColumnAutosave>(*m_columnLayout, defaults);
        auto changed = [this] {
            if (!m_restoringLayout && m_autosave) m_autosave->columnsChanged();
        };
        connect(horizontalHeader(), &QHeaderView::sectionMoved, this, changed);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, changed);
    }
    m_restoringLayout = true;
    m_autosave->setAutosaveName(name);
    m_restoringLayout = false;
}

QXTableView::QXTableView(QWidget *parent)
    : QTableView(parent) {
    setShowGrid(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->hide();
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this,
            [this] { appearanceChanged(); });
}

void QXTableView::setGridStyleMask(quint64 mask) {
    m_gridStyleMask = mask;
    viewport()->update();
}

void QXTableView::setMouseTrackable(bool trackable) {
    m_mouseTrackable = trackable;
    setMouseTracking(trackable);
    viewport()->setMouseTracking(trackable);
    if (!trackable) setHoveredRow(-1);
}

void QXTableView::updateHeaderAppearance() {
    const auto *source = dynamic_cast<const QXTableColumnSource *>(model());
    if (!source || !model()) return;
    for (int i = 0; i < model()->columnCount(); ++i)
        if (const auto column = source->tableColumnAtIndex(i)) column->headerCell().setTextColor(QXPalette::C103());
    horizontalHeader()->viewport()->update();
}

void QXTableView::appearanceChanged() {
    updateHeaderAppearance();
    viewport()->update();
}

void QXTableView::keyPressEvent(QKeyEvent *event) {
    switch (QXTableKeyPolicy::route(event->key(), QXTableKeyPolicy::isInMainWindow(this), m_dropKeysOutsideMainWindow)) {
    case QXTableKeyRoute::base:
        QTableView::keyPressEvent(event);
        return;
    case QXTableKeyRoute::window:
        QXKeyEquivalentDispatcher::dispatchToWindow(window(), event);
        event->accept();
        return;
    case QXTableKeyRoute::drop:
        event->accept();
        return;
    }
}

void QXTableView::contextMenuEvent(QContextMenuEvent *event) {
    if (m_popMenuAtRow) m_popMenuAtRow(rowAt(viewport()->mapFrom(this, event->pos()).y()));
    QTableView::contextMenuEvent(event);
}

QList<QPair<int, int>> QXTableView::visibleRowSpans() const {
    QList<QPair<int, int>> spans;
    if (!model()) return spans;
    const int height = viewport()->height();
    for (int row = std::max(0, rowAt(0)); row >= 0 && row < model()->rowCount(rootIndex()); ++row) {
        if (isRowHidden(row)) continue;
        const int top = rowViewportPosition(row);
        if (top > height) break;
        spans.append({top, top + rowHeight(row)});
    }
    return spans;
}

QList<QPair<int, int>> QXTableView::visibleColumnSpans() const {
    QList<QPair<int, int>> spans;
    const QHeaderView *header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical)) continue;
        const int left = columnViewportPosition(logical);
        spans.append({left, left + columnWidth(logical)});
    }
    return spans;
}

void QXTableView::paintGrid(QPainter &painter) {
    const QColor color = QXPalette::C016().correctParam();
    for (const QRect &line : QXTableGrid::lines(visibleRowSpans(), visibleColumnSpans(), m_gridStyleMask))
        painter.fillRect(line, color);
}

void QXTableView::paintEvent(QPaintEvent *event) {
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    paintGrid(painter);
}

void QXTableView::setHoveredRow(int row) {
    if (row == m_hoveredRow) return;
    const int previous = m_hoveredRow;
    m_hoveredRow = row;
    emit hoveredRowChanged(row, previous);
    if (!model()) return;
    for (int r : {row, previous}) {
        if (r < 0) continue;
        viewport()->update(QRect(0, rowViewportPosition(r), viewport()->width(), rowHeight(r)));
    }
}

void QXTableView::updateHoverAt(const QPoint &viewportPoint) {
    if (!m_mouseTrackable) return;
    if (!viewport()->rect().contains(viewportPoint)) {
        setHoveredRow(-1);
        return;
    }
    setHoveredRow(rowAt(viewportPoint.y()));
}

void QXTableView::mouseMoveEvent(QMouseEvent *event) {
    QTableView::mouseMoveEvent(event);
    updateHoverAt(event->position().toPoint());
}

void QXTableView::leaveEvent(QEvent *event) {
    QTableView::leaveEvent(event);
    setHoveredRow(-1);
}

int QXTableView::sizeHintForColumn(int column) const {
    return m_sizeToFit ? m_sizeToFit(column) : QTableView::sizeHintForColumn(column);
}

void QXTableView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Rows that scroll under a still pointer change the hovered row; Qt sends no event for it.
    if (m_mouseTrackable && m_hoveredRow >= 0) updateHoverAt(viewport()->mapFromGlobal(QCursor::pos()));
}

// ---- QXXTableView ----------------------------------------------------------------------------

const QString &QXXTableView::liveScrollNotification() {
    static const QString name = QStringLiteral("NSScrollViewDidLiveScrollNotification");
    return name;
}

QXXTableView::QXXTableView(QWidget *parent)
    : QXTableView(parent) {
    m_dropKeysOutsideMainWindow = true;
    setFocusPolicy(Qt::StrongFocus);
}

void QXXTableView::setIsDisableDragEvent(bool disable) {
    m_disableDragEvent = disable;
    setAttribute(Qt::WA_TransparentForMouseEvents, disable);
}

void QXXTableView::setShowLastColumnGridLine(bool show) {
    m_showLastColumnGridLine = show;
    viewport()->update();
}

QRect QXXTableView::lastLineRect() const {
    if (!m_showLastColumnGridLine) return {};
    const QList<QPair<int, int>> columns = visibleColumnSpans();
    if (columns.isEmpty()) return {};
    return QRect(columns.last().second, 0, 1, viewport()->height());
}

void QXXTableView::paintGrid(QPainter &painter) {
    QXTableView::paintGrid(painter);
    const QRect last = lastLineRect();
    if (!last.isEmpty()) painter.fillRect(last, QXPalette::C016().correctParam());
}

void QXXTableView::keyPressEvent(QKeyEvent *event) {
    if (m_keyDownEvent) {
        m_keyDownEvent(event);
        event->accept();
    } else {
        QXTableView::keyPressEvent(event);
    }
    // Observers of scrolling also see keyboard moves.
    qx::NotificationCenter::defaultCenter().post(liveScrollNotification(),
                                                 QVariant::fromValue(static_cast<QObject *>(this)));
}

void QXXTableView::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = m_menuForEvent ? m_menuForEvent(event) : nullptr;
    if (menu) menu->popup(event->globalPos());
    event->accept();
}

void QXXTableView::mousePressEvent(QMouseEvent *event) {
    QXTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (m_didClickCell && index.isValid()) m_didClickCell(index.row(), index.column(), 1);
}

void QXXTableView::mouseDoubleClickEvent(QMouseEvent *event) {
    QXTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (m_didClickCell && index.isValid()) m_didClickCell(index.row(), index.column(), 2);
    if (m_doubleAction) m_doubleAction(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
}

void QXXTableView::startDrag(Qt::DropActions supportedActions) {
    if (!m_hideDragImage) {
        QXTableView::startDrag(supportedActions);
        return;
    }
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty() || !model()) return;
    QMimeData *data = model()->mimeData(indexes);
    if (!data) return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    QPixmap none(1, 1);
    none.fill(Qt::transparent);
    drag->setPixmap(none);
    drag->exec(supportedActions, defaultDropAction());
}
