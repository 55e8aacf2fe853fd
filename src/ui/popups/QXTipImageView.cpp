#include "ui/popups/QXTipImageView.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

// ---- the icon ------------------------------------------------------------------------------------

QXTipImageView::QXTipImageView(const APPImage &normalImage, const APPImage &highlightedImage, QWidget *parent)
    : QWidget(parent) {
    setNormalImage(normalImage);
    setHighlightedImage(highlightedImage);
}

QXTipImageView::~QXTipImageView() = default;

QXTipImageView *QXTipImageView::informationIcon() {
    return new QXTipImageView(QXImages::appImage(QXImages::informationNormalImage()),
                              QXImages::appImage(QXImages::informationHoverImage()));
}

QXTipImageView *QXTipImageView::ocaIcon() {
    const QImage image = QXImages::safeImageNamed(QStringLiteral("advance_oca_icon"))
                             .scaled(16, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto *view = new QXTipImageView(APPImage(QIcon(QPixmap::fromImage(image))), APPImage());
    view->setFixedSize(16, 12);
    return view;
}

void QXTipImageView::setNormalImage(const APPImage &image) {
    qx_setThemedImage(this, QStringLiteral("__setTipNormalImage:"), image, [](QObject *object, const QIcon &icon) {
        auto *view = static_cast<QXTipImageView *>(object);
        view->m_normalImage = icon;
        view->update();
    });
}

void QXTipImageView::setHighlightedImage(const APPImage &image) {
    qx_setThemedImage(this, QStringLiteral("__setTipHighlightedImage:"), image,
                      [](QObject *object, const QIcon &icon) {
                          auto *view = static_cast<QXTipImageView *>(object);
                          view->m_highlightedImage = icon;
                          view->update();
                      });
}

void QXTipImageView::setShowsHighlighted(bool highlighted) {
    if (m_showsHighlighted == highlighted) return;
    m_showsHighlighted = highlighted;
    update();
}

void QXTipImageView::setContentViewController(QXViewController *controller) {
    m_contentViewController = controller;
    if (controller && !controller->parent()) controller->setParent(this);
    if (popover()->contentViewController() != controller) popover()->setContentViewController(controller);
}

void QXTipImageView::setContentView(QWidget *view) {
    if (!view) return;
    m_contentView = view;
    setContentViewController(new QXViewController(view, this));
}

QXPopover *QXTipImageView::popover() {
    if (!m_popover) m_popover = new QXPopover(1, this);
    return m_popover;
}

bool QXTipImageView::tracksPointer() const {
    if (m_disableMouseEnterAndExit) return false;
    const bool hasContent = m_popover && m_popover->contentViewController();
    return hasContent || !toolTip().isEmpty();
}

void QXTipImageView::showTip() {
    if (m_disableMouseEnterAndExit) return;
    if (!m_highlightedImage.isNull()) setShowsHighlighted(true);
    if (!window() || !window()->isVisible()) return;
    if (m_disablePopover || (m_popover && m_popover->isShown())) return;
    if (!m_popover || !m_popover->contentViewController()) return;
    qx_showRelativeToRect(m_popover, rect(), this, QXPopoverEdgeBottom);
}

void QXTipImageView::hideTip() {
    if (m_disableMouseEnterAndExit) return;
    if (m_popover && m_popover->isShown()) m_popover->close();
    setShowsHighlighted(false);
}

void QXTipImageView::updateTrackingAreas() {
    if (!tracksPointer()) return;
    const QPoint pointer = isVisible() ? mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    if (!rect().contains(pointer)) hideTip();
}

QSize QXTipImageView::sizeHint() const {
    const QList<QSize> sizes = m_normalImage.availableSizes();
    return sizes.isEmpty() ? QSize(16, 16) : sizes.first();
}

void QXTipImageView::paintEvent(QPaintEvent *) {
    const QIcon &shown = m_showsHighlighted ? m_highlightedImage : m_normalImage;
    if (shown.isNull()) return;
    QPainter painter(this);
    // Scaled up or down, keeping its proportions, centred.
    shown.paint(&painter, contentsRect(), Qt::AlignCenter);
}

void QXTipImageView::enterEvent(QEnterEvent *event) {
    if (!tracksPointer()) {
        QWidget::enterEvent(event);
        return;
    }
    showTip();
}

void QXTipImageView::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    if (tracksPointer()) hideTip();
}

void QXTipImageView::wheelEvent(QWheelEvent *event) {
    QWidget::wheelEvent(event);
    if (tracksPointer()) hideTip();
}

void QXTipImageView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    updateTrackingAreas();
}

void QXTipImageView::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    updateTrackingAreas();
}

// ---- the text content ------------------------------------------------------------------------------

QXLabelOnlyNewViewController::QXLabelOnlyNewViewController(QObject *parent)
    : QXViewController(parent) {}

QLabel *QXLabelOnlyNewViewController::label() {
    if (!m_label) {
        m_label = new QLabel;
        m_label->setWordWrap(true);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setFont(QXDigitFont(12));
        m_label->setMaximumWidth(maximumTextWidth);
        setApp_textColor(m_label, QXPalette::C101());
        m_label->setText(m_stringValue);
    }
    return m_label;
}

void QXLabelOnlyNewViewController::setStringValue(const QString &text) {
    m_stringValue = text;
    if (m_label) {
        m_label->setText(text);
        if (isViewLoaded() && view()) view()->adjustSize();
    }
}

void QXLabelOnlyNewViewController::loadView() {
    auto *root = new QWidget;
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label());
    setView(root);
}

// ---- the caption with its tip ----------------------------------------------------------------------

QXTipLabel::QXTipLabel(const QString &text, const std::optional<QString> &tipString, QWidget *parent)
    : QWidget(parent)
    , m_hasCaption(true) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(label(), 0, Qt::AlignVCenter);
    row->addWidget(imageView(), 0, Qt::AlignVCenter);
    row->addStretch(1);
    setStringValue(text);
    setTipString(tipString);
}

QXTipLabel::QXTipLabel(const QString &tipString, QWidget *parent)
    : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(imageView(), 0, Qt::AlignVCenter);
    imageView()->show();
    m_tipString = tipString;
    defaultViewController()->setStringValue(tipString);
}

QXXLabel *QXTipLabel::label() {
    if (!m_label) {
        m_label = QXXLabel::labelWithString(QString());
        m_label->setFont(QXDigitFont(12));
        m_label->setWordWrap(true);
        setApp_textColor(m_label, QXPalette::C103());
    }
    return m_label;
}

QXTipImageView *QXTipLabel::imageView() {
    if (!m_imageView) {
        m_imageView = QXTipImageView::informationIcon();
        m_imageView->setFixedSize(iconSize, iconSize);
        // The icon's centre sits one point under the row's centre line.
        m_imageView->setContentsMargins(0, 2, 0, 0);
        m_imageView->setContentViewController(defaultViewController());
        m_imageView->hide();
    }
    return m_imageView;
}

QXLabelOnlyNewViewController *QXTipLabel::defaultViewController() {
    if (!m_defaultViewController) m_defaultViewController = new QXLabelOnlyNewViewController(this);
    return m_defaultViewController;
}

QXViewController *QXTipLabel::contentViewController() const {
    return m_imageView ? m_imageView->contentViewController() : nullptr;
}

void QXTipLabel::setContentViewController(QXViewController *controller) {
    imageView()->setContentViewController(controller);
}

void QXTipLabel::setTipString(const std::optional<QString> &tip) {
    m_tipString = tip;
    if (tip) {
        imageView()->show();
        defaultViewController()->setStringValue(*tip);
    } else {
        imageView()->hide();
    }
}

void QXTipLabel::setStringValue(const QString &text) {
    m_stringValue = text;
    label()->setText(text);
}

void QXTipLabel::hideTip() {
    if (m_imageView) m_imageView->hideTip();
}

void QXTipLabel::prepareForReuse() {
    if (m_imageView) m_imageView->hide();
}
