#include "ui/tables/QXNewHeaderDefaultCell.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

// ---- geometry ------------------------------------------------------------------------------

double QXNewHeaderCellGeometry::trailingConstant(double trailingPadding, bool sortable) {
    return -(trailingPadding + (sortable ? sortIndicatorWidth : 0));
}

QRectF QXNewHeaderCellGeometry::titleRect(const QSizeF &cell, double leadingConstant, double trailingConstant,
                                          double titleHeight) {
    const double width = std::max(0.0, cell.width() + trailingConstant - leadingConstant);
    return QRectF(leadingConstant, (cell.height() - titleHeight) / 2, width, titleHeight);
}

QRectF QXNewHeaderCellGeometry::indicatorRect(const QSizeF &cell) {
    return QRectF(cell.width() - indicatorTrailing - indicatorSize, (cell.height() - indicatorSize) / 2,
                  indicatorSize, indicatorSize);
}

// ---- the sort indicator --------------------------------------------------------------------

QXNewHeaderSortIndicatorView::QXNewHeaderSortIndicatorView(QWidget *parent)
    : QWidget(parent) {
    // The header takes the presses (a press here may start a column drag) and reports clicks back.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

QImage QXNewHeaderSortIndicatorView::imageForSortType(QXSortType sortType) {
    if (sortType == QXSortTypeDescending) return QXImages::sortDescendingMiniNormalImage();
    if (sortType == QXSortTypeAscending) return QXImages::sortAscendingMiniNormalImage();
    return {};
}

QXNewHeaderView *QXNewHeaderSortIndicatorView::headerView() const {
    return static_cast<QXNewHeaderView *>(m_headerView.data());
}

void QXNewHeaderSortIndicatorView::configure(QXNewHeaderView *header,
                                             const std::shared_ptr<QXTableColumn> &column) {
    m_headerView = header;
    m_column = column;
    m_isSortActive = header && column && header->isSortable(column->identifier());
    const QXSortType state = m_isSortActive ? header->sortState(column->identifier()) : QXSortTypeNone;
    updateSortType(state);
}

void QXNewHeaderSortIndicatorView::reset() {
    m_headerView = nullptr;
    m_column.reset();
    m_isSortActive = false;
    m_sortType = QXSortTypeNone;
    m_image = QImage();
    hide();
    update();
}

void QXNewHeaderSortIndicatorView::updateSortType(QXSortType sortType) {
    m_sortType = sortType;
    m_image = imageForSortType(sortType);
    setVisible(m_isSortActive && sortType != QXSortTypeNone);
    update();
}

void QXNewHeaderSortIndicatorView::headerClickEnded() {
    QXNewHeaderView *header = headerView();
    const std::shared_ptr<QXTableColumn> column = m_column.lock();
    auto *cell = qobject_cast<QXNewHeaderCellView *>(parentWidget());
    if (!m_isSortActive || !header || !header->isValidClick() || !column || !cell) return;
    header->toggleSort(column, cell);
}

void QXNewHeaderSortIndicatorView::paintEvent(QPaintEvent *) {
    if (m_image.isNull()) return;
    // Scaled down to fit, keeping its proportions, never up; centred.
    const QSizeF imageSize = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    QSizeF target = imageSize;
    if (target.width() > width() || target.height() > height())
        target = imageSize.scaled(size(), Qt::KeepAspectRatio);
    const QRectF frame((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(),
                       target.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, m_image);
}

// ---- the default cell ----------------------------------------------------------------------

QXNewHeaderDefaultCell::QXNewHeaderDefaultCell(QWidget *parent)
    : QXNewHeaderCellView(parent)
    , m_sortIndicator(new QXNewHeaderSortIndicatorView) {
    // Presses go through to the header (column drags, resizes and sort clicks are its own).
    setAttribute(Qt::WA_TransparentForMouseEvents);
    label();
    m_sortIndicator->setParent(this);
    m_sortIndicator->hide();
    m_leadingConstraint = m_leadingPadding;
    m_trailingConstraint = QXNewHeaderCellGeometry::trailingConstant(m_trailingPadding, false);
    layoutContent();
}

QXXLabel *QXNewHeaderDefaultCell::label() {
    if (!m_label) {
        m_label = new QXXLabel(0u, this);
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_label->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        m_label->setWordWrap(false);
        m_label->setAlignment(m_textAlignment | Qt::AlignVCenter);
        setApp_textColor(m_label, APPColor(QXPalette::C103().correctParam()));
    }
    return m_label;
}

void QXNewHeaderDefaultCell::setTextAlignment(Qt::Alignment alignment) {
    m_textAlignment = alignment & Qt::AlignHorizontal_Mask;
    label()->setAlignment(m_textAlignment | Qt::AlignVCenter);
}

void QXNewHeaderDefaultCell::setLeadingPadding(double padding) {
    m_leadingPadding = padding;
    if (m_leadingConstraint) m_leadingConstraint = padding;
    layoutContent();
}

void QXNewHeaderDefaultCell::setTrailingPadding(double padding) {
    m_trailingPadding = padding;
    updateTrailingConstraint();
}

void QXNewHeaderDefaultCell::updateTrailingConstraint() {
    if (!m_trailingConstraint) return;
    const QXNewHeaderView *header = headerView();
    const QString identifier = m_currentColumn ? m_currentColumn->identifier() : QString();
    const bool sortable = header && header->isSortable(identifier);
    m_trailingConstraint = QXNewHeaderCellGeometry::trailingConstant(m_trailingPadding, sortable);
    layoutContent();
}

void QXNewHeaderDefaultCell::configure(const std::shared_ptr<QXTableColumn> &column, const QVariant &) {
    m_currentColumn = column;
    m_title = column ? column->title() : QString();
    // Looked up at every configuration: the header configures its cells again after a theme switch.
    setApp_textColor(label(), APPColor(QXPalette::C103().correctParam()));
    setTextAlignment(column ? column->headerCell().alignment() : Qt::AlignLeft);
    if (const QXNewHeaderView *header = headerView()) {
        setLeadingPadding(header->resolvedStyle().cellLeadingPadding);
        m_trailingPadding = header->resolvedStyle().cellTrailingPadding;
        updateTrailingConstraint();
    }
    m_sortIndicator->configure(headerView(), column);
    updateTrailingConstraint();
    layoutContent();
}

void QXNewHeaderDefaultCell::prepareForReuse() {
    m_currentColumn.reset();
    m_sortIndicator->reset();
    updateTrailingConstraint();
}

void QXNewHeaderDefaultCell::resizeEvent(QResizeEvent *event) {
    QXNewHeaderCellView::resizeEvent(event);
    layoutContent();
}

void QXNewHeaderDefaultCell::layoutContent() {
    QXXLabel *title = label();
    const QFontMetrics metrics(title->font());
    const QRectF titleFrame = QXNewHeaderCellGeometry::titleRect(
        size(), m_leadingConstraint.value_or(0), m_trailingConstraint.value_or(0), metrics.height());
    title->setGeometry(titleFrame.toRect());
    // One line, cut at the end.
    title->setText(metrics.elidedText(m_title, Qt::ElideRight, title->width()));
    m_sortIndicator->setGeometry(QXNewHeaderCellGeometry::indicatorRect(size()).toRect());
}
