#include "ui/views/QXTrackingCollectionView.h"

#include "ui/appearance/QXPalette.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// ---- QXTrackingCollectionViewItem -------------------------------------------------------------

void QXTrackingCollectionViewItem::showRestingColor() {
    m_shownColor = m_restingColor.value_or(APPColor(QColor(Qt::transparent)));
}

void QXTrackingCollectionViewItem::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    if (m_selected) return; // the selection colour stays
    if (highlighted)
        m_shownColor = QXPalette::C040();
    else
        showRestingColor();
}

void QXTrackingCollectionViewItem::setSelected(bool selected) {
    m_selected = selected;
    if (m_ignoreSelected) return;
    if (selected)
        m_shownColor = QXPalette::C041();
    else
        showRestingColor();
}

void QXTrackingCollectionViewItem::setBackgroundColor(const APPColor &color) {
    if (!m_restingColor) m_restingColor = color;
    m_shownColor = color;
}

QXLayer QXTrackingCollectionViewItem::backgroundLayer() const {
    QXLayer layer;
    layer.backgroundColor = m_shownColor.isThemed() ? m_shownColor.correctParam() : m_shownColor.color;
    layer.borderColor = m_borderColor.isThemed() ? m_borderColor.correctParam() : m_borderColor.color;
    layer.borderWidth = m_borderWidth;
    layer.cornerRadius = qreal(m_cornerRadius);
    return layer;
}

// ---- QXTrackingCollectionView -----------------------------------------------------------------

QXTrackingCollectionView::QXTrackingCollectionView(QWidget *parent)
    : QListView(parent) {
    setMouseTracking(true);
    setItemDelegate(new QXTrackingCollectionViewDelegate(this));
    m_itemFactory = [](const QModelIndex &) { return std::make_shared<QXTrackingCollectionViewItem>(); };
    // Row colours are resolved when painted: a theme switch only has to repaint.
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("appearanceChanged"), [](QObject *object, const QVariantList &) {
            static_cast<QXTrackingCollectionView *>(object)->viewport()->update();
        });
}

std::shared_ptr<QXTrackingCollectionViewItemProtocol>
QXTrackingCollectionView::itemForIndex(const QModelIndex &index, bool create) {
    if (!index.isValid() || index.model() != model()) return nullptr;
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const Entry &entry) { return entry.index == index; });
    if (found != m_items.end()) return found->item;
    if (!create || !m_itemFactory) return nullptr;
    std::shared_ptr<QXTrackingCollectionViewItemProtocol> item = m_itemFactory(index);
    // Rows that take no part are remembered too, so the factory is asked once per row.
    m_items.push_back({QPersistentModelIndex(index), item});
    return item;
}

QXTrackingCollectionViewItem *QXTrackingCollectionView::trackingItemForIndex(const QModelIndex &index,
                                                                             bool create) {
    return dynamic_cast<QXTrackingCollectionViewItem *>(itemForIndex(index, create).get());
}

void QXTrackingCollectionView::mouseMovedTo(const QPoint &viewportPosition) {
    const QModelIndex index = indexAt(viewportPosition);
    if (!index.isValid()) {
        unhighlightPreview();
        return;
    }
    const std::shared_ptr<QXTrackingCollectionViewItemProtocol> item = itemForIndex(index);
    if (!item) return; // a row that takes no part: a previous highlight stays
    if (item->respondsToMouseEvent()) item->setMouseEvent(QPointF(viewportPosition));
    if (m_previewItem.isValid() && m_previewItem != index)
        if (const auto previous = itemForIndex(m_previewItem, false)) previous->setHighlighted(false);
    m_previewItem = index;
    if (!item->highlighted()) item->setHighlighted(true);
    viewport()->update();
}

void QXTrackingCollectionView::mouseExitedAt(const QPoint &viewportPosition) {
    // Leaving onto a child of a row (an index widget) is no exit from the list.
    if (viewport()->rect().contains(viewportPosition)) return;
    unhighlightPreview();
}

void QXTrackingCollectionView::unhighlightPreview() {
    if (!m_previewItem.isValid()) return;
    const auto item = itemForIndex(m_previewItem, false);
    if (!item) return;
    if (item->respondsToMouseEvent()) item->setMouseEvent(std::nullopt);
    item->setHighlighted(false);
    viewport()->update();
}

void QXTrackingCollectionView::mouseMoveEvent(QMouseEvent *event) {
    QListView::mouseMoveEvent(event);
    mouseMovedTo(event->position().toPoint());
}

bool QXTrackingCollectionView::viewportEvent(QEvent *event) {
    const bool handled = QListView::viewportEvent(event);
    if (event->type() == QEvent::Leave) mouseExitedAt(viewport()->mapFromGlobal(QCursor::pos()));
    return handled;
}

void QXTrackingCollectionView::keyPressEvent(QKeyEvent *event) {
    if (m_keyDownBlock && m_keyDownBlock(event)) {
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void QXTrackingCollectionView::selectionChanged(const QItemSelection &selected,
                                                const QItemSelection &deselected) {
    QListView::selectionChanged(selected, deselected);
    for (const QModelIndex &index : deselected.indexes())
        if (auto *item = trackingItemForIndex(index, false)) item->setSelected(false);
    for (const QModelIndex &index : selected.indexes())
        if (auto *item = trackingItemForIndex(index)) item->setSelected(true);
    viewport()->update();
}

void QXTrackingCollectionView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) {
    std::erase_if(m_items, [&](const Entry &entry) {
        return !entry.index.isValid() ||
               (entry.index.parent() == parent && entry.index.row() >= start && entry.index.row() <= end);
    });
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void QXTrackingCollectionView::reset() {
    m_items.clear();
    QListView::reset();
}

// ---- QXTrackingCollectionViewDelegate ---------------------------------------------------------

QXTrackingCollectionViewDelegate::QXTrackingCollectionViewDelegate(QXTrackingCollectionView *view)
    : QStyledItemDelegate(view)
    , m_view(view) {}

void QXTrackingCollectionViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const {
    if (auto *item = m_view ? m_view->trackingItemForIndex(index, false) : nullptr) {
        painter->save();
        item->backgroundLayer().paint(*painter, QRectF(option.rect));
        painter->restore();
    }
    QStyleOptionViewItem content = option;
    content.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, content, index);
}
