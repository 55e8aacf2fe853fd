#include "ui/views/QXCollectionViewFlowLayout.h"

#include <QAbstractItemView>
#include <QEvent>

#include <cmath>

namespace Quarn_Trade {

namespace {

// The record lives in a child object, so it goes with its layout.
class DetectableInfoHolder : public QObject {
public:
    explicit DetectableInfoHolder(QObject *layout)
        : QObject(layout) {
        setObjectName(key());
    }
    static QString key() { return QStringLiteral("com.iquarn.collectionLayout.detectableInfo"); }
    DetectableInfo info;
};

DetectableInfoHolder *detectableHolder(const QObject *layout) {
    return layout ? layout->findChild<DetectableInfoHolder *>(DetectableInfoHolder::key(),
                                                              Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

DetectableInfo *detectableInfo(const QObject *layout) {
    DetectableInfoHolder *holder = detectableHolder(layout);
    return holder ? &holder->info : nullptr;
}

void setDetectableInfo(QObject *layout, const DetectableInfo &info) {
    if (!layout) return;
    DetectableInfoHolder *holder = detectableHolder(layout);
    if (!holder) holder = new DetectableInfoHolder(layout);
    holder->info = info;
}

void applyDetectableInfo(QObject *layout, QWidget *collectionView, const QSizeF &contentSize) {
    DetectableInfo *info = detectableInfo(layout);
    if (!info) return;
    if (info->autoLayoutSide && collectionView) {
        const bool height = *info->autoLayoutSide == AutoLayoutSide::height;
        const qreal value = height ? contentSize.height() : contentSize.width();
        info->layoutConstraint = value;
        const int pixels = int(std::ceil(value));
        if (height)
            collectionView->setFixedHeight(pixels);
        else
            collectionView->setFixedWidth(pixels);
    }
    if (const auto delegate = info->delegate.lock()) delegate->collectionLayout(layout, contentSize);
}

// ---- QXCollectionViewFlowLayout ---------------------------------------------------------------

QXCollectionViewFlowLayout::QXCollectionViewFlowLayout(QObject *parent)
    : QObject(parent) {}

void QXCollectionViewFlowLayout::setCollectionView(QAbstractItemView *view) {
    if (m_collectionView) m_collectionView->removeEventFilter(this);
    if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
    m_collectionView = view;
    m_watchedWindow = view ? view->window() : nullptr;
    if (view) view->installEventFilter(this);
    if (m_watchedWindow && m_watchedWindow != view) m_watchedWindow->installEventFilter(this);
}

bool QXCollectionViewFlowLayout::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) frameDidChangeAction(watched);
    // A list moved into another window: follow that window's resizes instead.
    if (watched == m_collectionView && event->type() == QEvent::ParentChange)
        setCollectionView(m_collectionView);
    return QObject::eventFilter(watched, event);
}

void QXCollectionViewFlowLayout::frameDidChangeAction(QObject *object) {
    QAbstractItemView *view = m_collectionView;
    if (!view || !object) return;
    const bool ours = object == view || object == view->window();
    // In a window: shown as part of one (a list that is its own window counts too).
    if (ours && view->isVisible()) {
        prepareLayout();
        view->doItemsLayout();
    }
}

void QXCollectionViewFlowLayout::prepareLayout() {
    QAbstractItemView *view = m_collectionView;
    if (!view) return;
    const QAbstractItemModel *model = view->model();
    const qint64 count = model ? model->rowCount(view->rootIndex()) : 0;
    prepareLayout(count, view->viewport()->width(), [this](qint64 item) { return itemHeight(item); });
    applyDetectableInfo(this, view, collectionViewContentSize());
}

void QXCollectionViewFlowLayout::prepareLayout(qint64 count, qreal width,
                                               const std::function<qreal(qint64)> &height) {
    m_cachedAttributes.clear();
    m_contentBounds = QRectF();
    m_cachedAttributes.reserve(count);
    QRectF previous;
    for (qint64 item = 0; item < count; ++item) {
        const QRectF frame(0, previous.bottom() + rowGap, width, height ? height(item) : defaultRowHeight);
        m_cachedAttributes.append({item, frame});
        // The union with the zero rectangle at the origin: from (0, 0) to the lowest bottom.
        m_contentBounds = QRectF(0, 0, std::max(m_contentBounds.width(), frame.right()),
                                 std::max(m_contentBounds.height(), frame.bottom()));
        previous = frame;
    }
}

bool QXCollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const QRectF &newBounds) const {
    if (!m_collectionView) return false;
    return newBounds.size() != QSizeF(m_collectionView->size());
}

std::optional<QXCollectionViewFlowLayout::Attributes>
QXCollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(qint64 item) const {
    if (item < 0 || item >= m_cachedAttributes.size()) return std::nullopt;
    return m_cachedAttributes.at(item);
}

std::optional<qint64> QXCollectionViewFlowLayout::searchIntersectingItem(qint64 low, qint64 high,
                                                                         const QRectF &rect) const {
    while (low <= high) {
        const qint64 mid = low + (high - low) / 2;
        const QRectF &frame = m_cachedAttributes.at(mid).frame;
        if (frame.intersects(rect)) return mid;
        // A rectangle starting right at this row's bottom lies below it too (the rows meet it
        // nowhere), so the search goes down; going up would miss every row it shows.
        if (rect.top() >= frame.bottom())
            low = mid + 1;
        else
            high = mid - 1;
    }
    return std::nullopt;
}

QList<QXCollectionViewFlowLayout::Attributes>
QXCollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF &rect) const {
    QList<Attributes> found;
    if (m_cachedAttributes.isEmpty()) return found;
    const std::optional<qint64> first = searchIntersectingItem(0, m_cachedAttributes.size() - 1, rect);
    if (!first) return found;
    for (qint64 i = *first - 1; i >= 0; --i) {
        const Attributes &attributes = m_cachedAttributes.at(i);
        if (rect.top() > attributes.frame.bottom()) break;
        found.append(attributes);
    }
    for (qint64 i = *first; i < m_cachedAttributes.size(); ++i) {
        const Attributes &attributes = m_cachedAttributes.at(i);
        if (attributes.frame.top() > rect.bottom()) break;
        found.append(attributes);
    }
    return found;
}

qreal QXCollectionViewFlowLayout::itemHeight(qint64 item) const {
    QAbstractItemView *view = m_collectionView;
    if (!view) return defaultRowHeight;
    if (auto *delegate = dynamic_cast<QXCollectionViewFlowLayoutDelegate *>(view->itemDelegate()))
        return delegate->heightForItem(view, item);
    return defaultRowHeight;
}

// ---- ItemDelegate -----------------------------------------------------------------------------

ItemDelegate::ItemDelegate(HeightForItem heightForItem, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_heightForItem(std::move(heightForItem)) {}

qreal ItemDelegate::heightForItem(QAbstractItemView *, qint64 item) {
    return m_heightForItem ? m_heightForItem(item) : QXCollectionViewFlowLayout::defaultRowHeight;
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const qreal height =
        m_heightForItem ? m_heightForItem(index.row()) : QXCollectionViewFlowLayout::defaultRowHeight;
    return QSize(option.rect.width(), int(std::ceil(height + QXCollectionViewFlowLayout::rowGap)));
}

void ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const {
    QStyleOptionViewItem below = option;
    below.rect.setTop(option.rect.top() + int(QXCollectionViewFlowLayout::rowGap));
    QStyledItemDelegate::paint(painter, below, index);
}

} // namespace Quarn_Trade
