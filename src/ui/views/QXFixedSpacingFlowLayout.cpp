#include "ui/views/QXFixedSpacingFlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

QXFlowCollectionLayout::QXFlowCollectionLayout(QObject *parent)
    : QLayout(qobject_cast<QWidget *>(parent)) {
    if (parent && !parent->isWidgetType()) setParent(parent);
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetDefaultConstraint);
}

QXFlowCollectionLayout::~QXFlowCollectionLayout() {
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void QXFlowCollectionLayout::setSectionInset(const QMarginsF &inset) {
    m_sectionInset = inset;
    invalidate();
}

void QXFlowCollectionLayout::setMinimumInteritemSpacing(qreal spacing) {
    m_interitemSpacing = spacing;
    invalidate();
}

void QXFlowCollectionLayout::setMinimumLineSpacing(qreal spacing) {
    m_lineSpacing = spacing;
    invalidate();
}

QList<QRectF> QXFlowCollectionLayout::flowFrames(const QList<QSizeF> &sizes, qreal width,
                                                 const QMarginsF &inset, qreal interitemSpacing,
                                                 qreal lineSpacing) {
    QList<QRectF> frames;
    frames.reserve(sizes.size());
    const qreal available = width - inset.left() - inset.right();
    qreal top = inset.top();
    qsizetype start = 0;
    while (start < sizes.size()) {
        // The row: as many items as fit, at least one.
        qsizetype end = start + 1;
        qreal used = sizes[start].width();
        while (end < sizes.size() && used + interitemSpacing + sizes[end].width() <= available) {
            used += interitemSpacing + sizes[end].width();
            ++end;
        }
        qreal rowHeight = 0;
        for (qsizetype i = start; i < end; ++i)
            rowHeight = std::max(rowHeight, sizes[i].height());
        const qsizetype n = end - start;
        const qreal gap = n > 1 ? interitemSpacing + std::max<qreal>(0, available - used) / qreal(n - 1) : 0;
        qreal x = inset.left();
        for (qsizetype i = start; i < end; ++i) {
            const QSizeF size = sizes[i];
            frames.append(QRectF(QPointF(x, top + (rowHeight - size.height()) / 2), size));
            x += size.width() + gap;
        }
        top += rowHeight + lineSpacing;
        start = end;
    }
    return frames;
}

QList<QRectF> QXFlowCollectionLayout::fixedSpacingFrames(QList<QRectF> frames, qreal leftInset,
                                                         qreal spacing) {
    qreal x = leftInset;
    qreal rowBottom = -1.0;
    for (QRectF &frame : frames) {
        if (frame.top() >= rowBottom) x = leftInset;
        frame.moveLeft(x);
        x += frame.width() + spacing;
        rowBottom = std::max(rowBottom, frame.bottom());
    }
    return frames;
}

QSizeF QXFlowCollectionLayout::contentSize(const QList<QRectF> &frames, qreal width, const QMarginsF &inset) {
    if (frames.isEmpty()) return QSizeF(width, 0);
    qreal bottom = 0;
    for (const QRectF &frame : frames)
        bottom = std::max(bottom, frame.bottom());
    return QSizeF(width, bottom + inset.bottom());
}

QList<QSizeF> QXFlowCollectionLayout::itemSizes() const {
    QList<QSizeF> sizes;
    sizes.reserve(m_items.size());
    for (QLayoutItem *item : m_items)
        sizes.append(item->isEmpty() ? QSizeF(0, 0) : QSizeF(item->sizeHint()));
    return sizes;
}

QList<QRectF> QXFlowCollectionLayout::layoutAttributesForElementsInRect(const QRectF &rect) const {
    return flowFrames(itemSizes(), rect.width(), m_sectionInset, m_interitemSpacing, m_lineSpacing);
}

QList<QRectF> QXFlowCollectionLayout::framesForWidth(qreal width) const {
    return layoutAttributesForElementsInRect(QRectF(0, 0, width, 0));
}

void QXFlowCollectionLayout::prepareLayout(const QRectF &rect) {
    const QList<QRectF> frames = framesForWidth(rect.width());
    for (qsizetype i = 0; i < frames.size() && i < m_items.size(); ++i) {
        if (m_items[i]->isEmpty()) continue;
        m_items[i]->setGeometry(frames[i].translated(rect.topLeft()).toAlignedRect());
    }
    m_contentSize = contentSize(frames, rect.width(), m_sectionInset);
    Quarn_Trade::applyDetectableInfo(this, parentWidget(), m_contentSize);
}

void QXFlowCollectionLayout::addItem(QLayoutItem *item) {
    if (!item) return;
    m_items.append(item);
    invalidate();
}

QLayoutItem *QXFlowCollectionLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int QXFlowCollectionLayout::heightForWidth(int width) const {
    return int(std::ceil(contentSize(framesForWidth(width), width, m_sectionInset).height()));
}

QSize QXFlowCollectionLayout::sizeHint() const {
    // As wide as it is (or as one row of every item before the first pass), as tall as that makes it.
    int width = geometry().width();
    if (width <= 0) {
        qreal row = m_sectionInset.left() + m_sectionInset.right();
        const QList<QSizeF> sizes = itemSizes();
        for (qsizetype i = 0; i < sizes.size(); ++i)
            row += sizes[i].width() + (i > 0 ? m_interitemSpacing : 0);
        width = int(std::ceil(row));
    }
    return QSize(width, heightForWidth(width));
}

QSize QXFlowCollectionLayout::minimumSize() const {
    qreal widest = 0;
    for (const QSizeF &size : itemSizes())
        widest = std::max(widest, size.width());
    return QSize(int(std::ceil(widest + m_sectionInset.left() + m_sectionInset.right())), 0);
}

void QXFlowCollectionLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    prepareLayout(rect);
}

// ---- QXFixedSpacingFlowLayout -------------------------------------------------------------------

QXFixedSpacingFlowLayout::QXFixedSpacingFlowLayout(QObject *parent)
    : QXFlowCollectionLayout(parent) {}

QXFixedSpacingFlowLayout *QXFixedSpacingFlowLayout::initWithSizeDetectedDelegate(
    std::weak_ptr<Quarn_Trade::SizeDetectableCollectionLayoutDelegate> delegate, QObject *parent) {
    return Quarn_Trade::init<QXFixedSpacingFlowLayout>(std::move(delegate),
                                                       Quarn_Trade::AutoLayoutSide::height, parent);
}

QList<QRectF> QXFixedSpacingFlowLayout::layoutAttributesForElementsInRect(const QRectF &rect) const {
    return fixedSpacingFrames(QXFlowCollectionLayout::layoutAttributesForElementsInRect(rect),
                              sectionInset().left(), minimumInteritemSpacing());
}
