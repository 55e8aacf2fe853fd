#include "ui/tables/QXTableCellView.h"

#include "ui/appearance/QXPalette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

constexpr double cellViewSpacing = 2;
constexpr double cellViewSideInset = 10;
constexpr double cellViewTopInset = 4;
constexpr double cellViewImageHeight = 12;

QFont cellViewFont() {
    return QXPalette::monospacedWithSize(12, QFont::Normal);
}

} // namespace

QSizeF QXTableCellViewLayout::imageSize(const QSizeF &image) {
    if (image.isEmpty()) return {};
    return QSizeF(image.width() * cellViewImageHeight / image.height(), cellViewImageHeight);
}

QList<QRectF> QXTableCellViewLayout::layout(const QRectF &cell, QXStackGravity gravity, bool useTopAlignment,
                                            const QList<QSizeF> &items, int textIndex) {
    const QRectF area = useTopAlignment ? QRectF(cell.x() + cellViewSideInset, cell.y() + cellViewTopInset,
                                                 cell.width() - 2 * cellViewSideInset, cell.height() - cellViewTopInset)
                                        : cell.adjusted(cellViewSideInset, 0, -cellViewSideInset, 0);
    QList<QSizeF> sizes = items;
    double total = 0;
    for (const QSizeF &size : sizes) total += size.width();
    total += cellViewSpacing * std::max<qsizetype>(0, sizes.size() - 1);
    if (total > area.width() && textIndex >= 0 && textIndex < sizes.size()) {
        const double over = total - area.width();
        sizes[textIndex].setWidth(std::max(0.0, sizes[textIndex].width() - over));
        total = area.width();
    }
    double x = area.x();
    if (gravity == QXStackGravity::center) x += (area.width() - total) / 2;
    else if (gravity == QXStackGravity::trailing) x = area.right() - total;
    QList<QRectF> frames;
    for (const QSizeF &size : sizes) {
        const double y = useTopAlignment ? area.y() : area.y() + (area.height() - size.height()) / 2;
        frames.append(QRectF(x, y, size.width(), size.height()));
        x += size.width() + cellViewSpacing;
    }
    return frames;
}

QXTableCellView::QXTableCellView(QXStackGravity gravity)
    : m_gravity(gravity)
    , m_textAlignment(gravity == QXStackGravity::trailing ? Qt::AlignRight : Qt::AlignLeft)
    , m_textColor(QXPalette::C101()) {}

void QXTableCellView::setAlignment(QXStackGravity alignment) {
    if (alignment == QXStackGravity::trailing) {
        m_textAlignment = Qt::AlignRight;
        m_elide = Qt::ElideLeft;
    } else if (alignment == QXStackGravity::leading) {
        m_textAlignment = Qt::AlignLeft;
        m_elide = Qt::ElideRight;
    }
    m_gravity = alignment;
}

void QXTableCellView::setStringValue(const std::optional<QString> &text) {
    if (!text) return;
    m_text = *text;
    m_toolTip = *text;
}

void QXTableCellView::setTextColor(const std::optional<APPColor> &color) {
    if (color) m_textColor = *color;
}

QList<QSizeF> QXTableCellView::itemSizes(const QFont &font, int *textIndex) const {
    QList<QSizeF> items;
    for (const QImage *image : {&m_additionalImage, &m_image})
        if (!image->isNull()) items.append(QXTableCellViewLayout::imageSize(image->deviceIndependentSize()));
    if (textIndex) *textIndex = int(items.size());
    const QFontMetricsF metrics(font);
    items.append(QSizeF(metrics.horizontalAdvance(m_text), metrics.height()));
    if (m_hovered && !m_hoverImage.isNull()) items.append(m_hoverImage.deviceIndependentSize());
    return items;
}

void QXTableCellView::setData(const QXTableRow &rowObject, const std::shared_ptr<QXTableColumn> &column, quint64) {
    std::optional<qx::Value> value;
    if (rowObject && column)
        value = rowObject->valueForKey(column->sortKey().isEmpty() ? column->identifier() : column->sortKey());
    setStringValue(QXTableTextCellRenderer::textOf(value));
}

void QXTableCellView::paint(QPainter *painter, const QStyleOptionViewItem &option) const {
    const QFont font = cellViewFont();
    int textIndex = 0;
    const QList<QSizeF> sizes = itemSizes(font, &textIndex);
    const QList<QRectF> frames =
        QXTableCellViewLayout::layout(option.rect, m_gravity, m_useTopAlignment, sizes, textIndex);
    QList<const QImage *> images;
    for (const QImage *image : {&m_additionalImage, &m_image})
        if (!image->isNull()) images.append(image);
    painter->save();
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (i < textIndex) {
            painter->drawImage(frames.at(i), *images.at(i));
        } else if (i == textIndex) {
            painter->setFont(font);
            painter->setPen(m_textColor.correctParam());
            const QString shown = QFontMetricsF(font).elidedText(m_text, m_elide, frames.at(i).width() + 0.5);
            painter->drawText(frames.at(i), int(m_textAlignment | Qt::AlignVCenter), shown);
        } else {
            painter->drawImage(frames.at(i), m_hoverImage);
        }
    }
    painter->restore();
}

void QXHoverTableHandler::handleMouseEvent(bool insideTable, int row, int column, int rowCount, bool cellExists) {
    if (!insideTable || row < 0 || row >= rowCount || column < 0 || !cellExists) {
        resetHover();
        return;
    }
    const Cell cell{row, column};
    if (m_preview == cell) return;
    if (m_preview && m_setHovered) m_setHovered(*m_preview, false);
    m_preview = cell;
    if (m_setHovered) m_setHovered(cell, true);
}

void QXHoverTableHandler::resetHover() {
    if (m_preview && m_setHovered) m_setHovered(*m_preview, false);
    m_preview.reset();
}
