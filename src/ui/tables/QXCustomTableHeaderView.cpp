#include "ui/tables/QXCustomTableHeaderView.h"

#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXTableColumn.h"
#include "ui/tables/QXTableHeaderCell.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// The image drawn at most this high, centred on the text rectangle.
QSizeF headerImageSize(const QIcon &icon, double height) {
    const QList<QSize> sizes = icon.availableSizes();
    QSizeF size = sizes.isEmpty() ? QSizeF(12, 12) : QSizeF(sizes.first());
    if (size.height() > height && size.height() > 0) size = size * (height / size.height());
    if (size.height() > 16) size = size * (16.0 / size.height());
    return size;
}

} // namespace

QXCustomTableHeaderView::QXCustomTableHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Repaint on a theme switch: the colours are looked up at paint time.
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this,
            [this] { viewport()->update(); });
}

void QXCustomTableHeaderView::setHideBorder(bool hide) {
    m_hideBorder = hide;
    viewport()->update();
}

std::shared_ptr<QXTableColumn> QXCustomTableHeaderView::columnAt(int logicalIndex) const {
    const auto *source = dynamic_cast<const QXTableColumnSource *>(model());
    return source ? source->tableColumnAtIndex(logicalIndex) : nullptr;
}

QList<QRectF> QXCustomTableHeaderView::visibleSectionRects() const {
    QList<QRectF> rects;
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical)) continue;
        rects.append(QRectF(sectionViewportPosition(logical), 0, sectionSize(logical), viewport()->height()));
    }
    return rects;
}

void QXCustomTableHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    const std::shared_ptr<QXTableColumn> column = columnAt(logicalIndex);
    QXTableHeaderCell fallback;
    if (!column && model()) {
        fallback.setTitle(model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString());
    }
    const QXTableHeaderCell &cell = column ? column->headerCell() : fallback;

    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(QRectF(rect).adjusted(-2, -2, 2, 2), cell.backgroundColor().correctParam());

    const QFont font = cell.font().value_or(this->font());
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    const QRectF textRect = cell.textRect(rect, metrics.ascent(), -metrics.descent());

    // Room for the header image and the sort indicator after the title.
    const QIcon headerImage = cell.headerImage().isThemed() ? cell.headerImage().correctImage()
                                                            : cell.headerImage().image;
    const QIcon indicator = column ? (column->indicatorImage().isThemed() ? column->indicatorImage().correctImage()
                                                                          : column->indicatorImage().image)
                                   : QIcon();
    const double lineHeight = metrics.height();
    const QSizeF imageSize = headerImage.isNull() ? QSizeF() : headerImageSize(headerImage, lineHeight);
    const QSizeF indicatorSize = indicator.isNull() ? QSizeF() : headerImageSize(indicator, lineHeight);
    const double trailing = (imageSize.isEmpty() ? 0 : imageSize.width() + cell.effectiveImageOffset().x() + 2) +
                            (indicatorSize.isEmpty() ? 0 : indicatorSize.width() + 4);
    const double titleRoom = std::max(0.0, textRect.width() - trailing);
    const QString title = metrics.elidedText(cell.title(), cell.lineBreakMode(), titleRoom);
    const double titleWidth = std::min(titleRoom, metrics.horizontalAdvance(title));

    // The line is placed by the alignment within the text rectangle.
    const double lineWidth = titleWidth + trailing;
    double x = textRect.x();
    if (cell.alignment() & Qt::AlignRight) x = textRect.right() - lineWidth;
    else if (cell.alignment() & Qt::AlignHCenter) x = textRect.x() + (textRect.width() - lineWidth) / 2;
    const double baselineY = textRect.y() + metrics.ascent();

    painter->setPen(cell.textColor().correctParam());
    painter->drawText(QPointF(x, baselineY), title);
    x += titleWidth;
    const double lineMiddle = textRect.y() + (metrics.ascent() + metrics.descent()) / 2;
    if (!imageSize.isEmpty()) {
        const QPointF offset = cell.effectiveImageOffset();
        const QRectF target(x + 2 + offset.x(), lineMiddle - imageSize.height() / 2 - offset.y(), imageSize.width(),
                            imageSize.height());
        headerImage.paint(painter, target.toAlignedRect());
        x = target.right();
    }
    if (!indicatorSize.isEmpty()) {
        const QRectF target(x + 4, lineMiddle - indicatorSize.height() / 2, indicatorSize.width(),
                            indicatorSize.height());
        if (column->isIndicatorTemplate()) {
            // Keep the glyph's shape, fill it with the title's colour.
            const QRect aligned = target.toAlignedRect();
            QPixmap glyph = indicator.pixmap(aligned.size(), painter->device()->devicePixelRatioF());
            QPainter tint(&glyph);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(glyph.rect(), cell.textColor().correctParam());
            tint.end();
            painter->drawPixmap(aligned, glyph);
        } else {
            indicator.paint(painter, target.toAlignedRect());
        }
    }
    painter->restore();
}

void QXCustomTableHeaderView::paintEvent(QPaintEvent *event) {
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    drawHeader(painter);
}

void QXCustomTableHeaderView::drawHeader(QPainter &painter) const {
    painter.save();
    const QRectF bounds = viewport()->rect();
    const QColor frame = (m_borderColorC005 ? QXPalette::C005() : QXPalette::C001()).correctParam();
    painter.setPen(QPen(frame, QXTableHeaderGeometry::frameStrokeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds);
    const QColor divider = QXPalette::C016().correctParam();
    if (!m_hideBottomDivider)
        painter.fillRect(QXTableHeaderGeometry::bottomDividerRect(bounds.width(), bounds.height()), divider);
    if (!m_hideDivider) {
        for (const QRectF &rect :
             QXTableHeaderGeometry::columnDividerRects(visibleSectionRects(), m_hideLastColumnDivider))
            painter.fillRect(rect, divider);
    }
    if (!m_hideBorder) {
        painter.setPen(QPen(divider, 1));
        painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
}
