#include "ui/views/QXFlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

QXCollectionViewFlowLayout::QXCollectionViewFlowLayout(QWidget *parent)
    : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

QXCollectionViewFlowLayout::~QXCollectionViewFlowLayout() {
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void QXCollectionViewFlowLayout::setHideSettingButton(bool hide) {
    m_hideSettingButton = hide;
    m_settingButtonWidth = hide ? 0 : defaultSettingButtonWidth;
    invalidate();
}

void QXCollectionViewFlowLayout::rowCounts(qint64 rows) {
    if (auto *delegate = dynamic_cast<QXCollectionViewFlowLayoutRowCountDelegate *>(m_helperDelegate.data()))
        delegate->rowCountsOfItemsInSection(rows);
}

QList<QRectF> QXCollectionViewFlowLayout::platformFrames(const QList<QSizeF> &sizes, qreal width) {
    QList<QRectF> frames;
    frames.reserve(sizes.size());
    qreal x = 0, y = 0, lineHeight = 0;
    for (const QSizeF &size : sizes) {
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight;
            lineHeight = 0;
        }
        frames.append(QRectF(QPointF(x, y), size));
        x += size.width();
        lineHeight = std::max(lineHeight, size.height());
    }
    return frames;
}

QList<QRectF> QXCollectionViewFlowLayout::reflow(const QList<QRectF> &frames, qreal boundsWidth,
                                                 qreal frameWidth, qreal settingButtonWidth, qint64 *rows) {
    QList<QRectF> out = frames; // only the copies change
    qint64 rowCount = 1;
    if (out.size() == 1) out[0].moveLeft(settingButtonWidth + itemGap);
    bool wrapped = false;
    // The first row ends where a tag reaches into this square near the right edge.
    const QRectF endSquare(boundsWidth - 30, 0, 10, 10);
    for (qsizetype i = 1; i < out.size(); ++i) {
        QRectF &prev = out[i - 1];
        QRectF &cur = out[i];
        if (i == 1) prev.moveLeft(settingButtonWidth + itemGap);
        const qreal candidateX = prev.x() + prev.width() + itemGap;
        const QRectF candidate(candidateX, cur.y(), cur.width(), cur.height());
        if (!wrapped) {
            if (candidate.intersects(endSquare)) {
                cur.moveTo(itemGap, cur.y() + cur.height());
                ++rowCount;
                wrapped = true;
            } else {
                cur.moveLeft(candidateX);
            }
        } else if (candidate.intersects(QRectF(0, cur.y(), frameWidth, cur.height())) &&
                   candidateX + cur.width() + itemGap <= boundsWidth) {
            cur.moveTo(candidateX, prev.y());
        } else {
            cur.moveTo(itemGap, prev.y() + cur.height());
            ++rowCount;
        }
    }
    if (rows) *rows = rowCount;
    return out;
}

QList<QRectF> QXCollectionViewFlowLayout::framesForWidth(qreal boundsWidth, qreal frameWidth,
                                                         qint64 *rows) const {
    QList<QSizeF> sizes;
    sizes.reserve(m_items.size());
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty()) sizes.append(QSizeF(item->sizeHint()));
    return reflow(platformFrames(sizes, boundsWidth), boundsWidth, frameWidth, m_settingButtonWidth, rows);
}

QList<QRectF> QXCollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF &) {
    const QWidget *strip = parentWidget();
    const qreal width = strip ? strip->width() : 0; // no strip: nothing wraps
    qint64 rows = 1;
    QList<QRectF> frames = framesForWidth(width, width, &rows);
    rowCounts(rows);
    return frames;
}

void QXCollectionViewFlowLayout::addItem(QLayoutItem *item) {
    m_items.append(item);
    invalidate();
}

QLayoutItem *QXCollectionViewFlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) return nullptr;
    invalidate();
    return m_items.takeAt(index);
}

int QXCollectionViewFlowLayout::heightForWidth(int width) const {
    qreal bottom = 0;
    for (const QRectF &frame : framesForWidth(width, width, nullptr))
        bottom = std::max(bottom, frame.bottom());
    return int(std::ceil(bottom));
}

QSize QXCollectionViewFlowLayout::sizeHint() const {
    qreal width = m_settingButtonWidth + itemGap, height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty()) continue;
        width += item->sizeHint().width() + itemGap;
        height = std::max<qreal>(height, item->sizeHint().height());
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QSize QXCollectionViewFlowLayout::minimumSize() const {
    return QSize(0, 0);
}

void QXCollectionViewFlowLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    qint64 rows = 1;
    const QList<QRectF> frames = framesForWidth(rect.width(), rect.width(), &rows);
    qsizetype next = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty()) continue;
        item->setGeometry(frames.at(next++).translated(rect.topLeft()).toRect());
    }
    rowCounts(rows);
}
