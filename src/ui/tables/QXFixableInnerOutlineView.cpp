#include "ui/tables/QXFixableInnerOutlineView.h"

#include "ui/appearance/QXPalette.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

// --- row view ---

void QXFixableOutlineRowView::updateHover(bool hovered) {
    m_hovered = hovered;
    setBackgroundColor(hovered ? std::optional<APPColor>(QXPalette::C040()) : std::nullopt);
}

void QXFixableOutlineRowView::paintBackground(QPainter *painter, const QRect &rect, bool selected, bool,
                                              bool highlightNone) const {
    QXTableRowView::paintBackground(painter, rect, selected, false, highlightNone);
}

// --- header ---

QXOutlineHeadView::QXOutlineHeadView(QWidget *parent)
    : QXCustomTableHeaderView(parent) {}

QXOutlineHeaderViewProtocol *QXOutlineHeadView::headerDelegate() const {
    return dynamic_cast<QXOutlineHeaderViewProtocol *>(m_headerDelegate.data());
}

QMenu *QXOutlineHeadView::delegateMenuAt(const QPoint &point) {
    const int column = logicalIndexAt(point);
    if (column < 0) return nullptr;
    QXOutlineHeaderViewProtocol *delegate = headerDelegate();
    return delegate ? delegate->headerViewMenuForColumn(this, column) : nullptr;
}

bool QXOutlineHeadView::event(QEvent *event) {
    // Whatever is placed in the header, the header takes the mouse.
    if (event->type() == QEvent::ChildAdded) {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return QXCustomTableHeaderView::event(event);
}

void QXOutlineHeadView::contextMenuEvent(QContextMenuEvent *event) {
    if (QMenu *menu = delegateMenuAt(event->pos())) {
        menu->popup(event->globalPos());
        event->accept();
        return;
    }
    QXCustomTableHeaderView::contextMenuEvent(event);
}

// --- inner outline ---

QXFixableInnerOutlineView::QXFixableInnerOutlineView(QWidget *parent)
    : QXOutlineView(parent) {
    setMouseTracking(true);
    setAllColumnsShowFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAlternatingRowColors(false);
    setCornerWidget(nullptr);
    auto *head = new QXOutlineHeadView(this);
    head->setSectionsMovable(true);
    head->setSectionsClickable(true);
    head->setStretchLastSection(false);
    head->setSectionResizeMode(QHeaderView::Interactive);
    setHeader(head);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (m_doubleAction) m_doubleAction(index);
    });
}

QXFixableOutlineViewDelegate *QXFixableInnerOutlineView::eventDelegate() const {
    return dynamic_cast<QXFixableOutlineViewDelegate *>(m_eventDelegate.data());
}

void QXFixableInnerOutlineView::setRowHeight(int height) {
    m_rowHeight = qMax(0, height);
    scheduleDelayedItemsLayout();
}

QMenu *QXFixableInnerOutlineView::menuAt(const QPoint &viewportPoint) {
    const QModelIndex index = indexAt(viewportPoint);
    const int column = header()->logicalIndexAt(viewportPoint.x());
    QXFixableOutlineViewDelegate *delegate = eventDelegate();
    if (!index.isValid() || column < 0 || !delegate) return nullptr;
    return delegate->outlineViewMenuForColumn(this, column, index.siblingAtColumn(0));
}

void QXFixableInnerOutlineView::contextMenuEvent(QContextMenuEvent *event) {
    // Never the default menu: the owner's for a cell, none elsewhere.
    event->accept();
    if (QMenu *menu = menuAt(event->pos())) menu->popup(event->globalPos());
}

void QXFixableInnerOutlineView::reportPress(const QPoint &viewportPoint, int clickCount) {
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid()) return;
    if (QXFixableOutlineViewDelegate *delegate = eventDelegate())
        delegate->outlineViewDidMouseDown(this, index.siblingAtColumn(0), clickCount);
}

void QXFixableInnerOutlineView::mousePressEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    QXOutlineView::mousePressEvent(event);
    reportPress(point, 1);
}

void QXFixableInnerOutlineView::mouseDoubleClickEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    QXOutlineView::mouseDoubleClickEvent(event);
    reportPress(point, 2);
}

void QXFixableInnerOutlineView::mouseMoveEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    QXOutlineView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(point).siblingAtColumn(0);
    emit pointerMoved(index);
    if (!index.isValid()) return;
    if (QXFixableOutlineViewDelegate *delegate = eventDelegate()) delegate->outlineViewMouseMoved(this, index);
}

void QXFixableInnerOutlineView::leaveEvent(QEvent *event) {
    QXOutlineView::leaveEvent(event);
    emit pointerLeft();
    if (QXFixableOutlineViewDelegate *delegate = eventDelegate()) delegate->outlineViewMouseExited(this);
}

// --- cell delegate ---

QXFixableOutlineItemDelegate::QXFixableOutlineItemDelegate(QXFixableInnerOutlineView *view, HoverTest hovered,
                                                           QObject *parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
    , m_hovered(std::move(hovered)) {}

std::shared_ptr<QXTableRowView> QXFixableOutlineItemDelegate::rowViewFor(const QModelIndex &index) const {
    if (m_provider)
        if (auto rowView = m_provider(index)) return rowView;
    return m_defaultRowView;
}

void QXFixableOutlineItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const {
    const QModelIndex row = index.siblingAtColumn(0);
    const bool hovered = m_hovered && m_hovered(row);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const auto rowView = rowViewFor(row);
    if (auto *fixableRow = dynamic_cast<QXFixableOutlineRowView *>(rowView.get())) fixableRow->updateHover(hovered);
    rowView->paintBackground(painter, option.rect, selected, hovered);

    QStyleOptionViewItem textOption(option);
    initStyleOption(&textOption, index);
    textOption.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    textOption.backgroundBrush = Qt::NoBrush;
    textOption.palette.setColor(QPalette::Text, QXPalette::C101().correctParam());
    textOption.rect = option.rect.adjusted(10, 0, -10, 0);
    QStyledItemDelegate::paint(painter, textOption, index);
}

QSize QXFixableOutlineItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_view && m_view->rowHeight() > 0) size.setHeight(m_view->rowHeight());
    return size;
}
