#include "ui/controls/QXLowerSegmentControl.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kLowerSegmentHeight = 24;
constexpr int kLowerSegmentInset = 6;
constexpr int kLowerSegmentIconSpacing = 4;
constexpr qreal kLowerSegmentRadius = 4;
constexpr int kLowerSegmentIconSize = 16;

} // namespace

QXLowerSegmentLook QXLowerSegmentLook::of(bool selected, bool hovered) {
    QXLowerSegmentLook look;
    look.borderColor = QXPalette::C525();
    if (selected) {
        look.textColor = QXPalette::C101();
        look.fontWeight = QFont::Medium;
        look.backgroundColor = QColor(Qt::transparent);
        look.borderWidth = 1;
    } else {
        look.textColor = hovered ? QXPalette::C101() : QXPalette::C103();
        look.fontWeight = QFont::Normal;
        look.backgroundColor = QXPalette::C031();
        look.borderWidth = hovered ? 1 : 0;
    }
    return look;
}

// ---- item view ---------------------------------------------------------------------------------

QXLowerSegmentItemView::QXLowerSegmentItemView(const std::optional<QString> &text,
                                               const std::optional<APPImage> &image, QWidget *parent)
    : QXView(QRect(), parent) {
    m_imageView = new QLabel(this);
    m_imageView->setFixedSize(kLowerSegmentIconSize, kLowerSegmentIconSize);
    m_imageView->setScaledContents(false);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_imageView->hide();
    m_label = new QXXLabel(this);
    m_label->setFont(QXDigitFont(12));
    m_label->hide();

    qxLayer().cornerRadius = kLowerSegmentRadius;
    setQx_backgroundColor(this, QXPalette::C031());
    setQx_borderColor(this, QXPalette::C525());
    auto *stack = new QHBoxLayout(this);
    stack->setContentsMargins(kLowerSegmentInset, 0, kLowerSegmentInset, 0);
    stack->setSpacing(kLowerSegmentIconSpacing);
    stack->addWidget(m_imageView, 0, Qt::AlignVCenter);
    stack->addWidget(m_label, 0, Qt::AlignVCenter);
    setFixedHeight(kLowerSegmentHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    if (image && !image->isNull()) {
        setApp_image(m_imageView, *image);
        m_imageView->show();
    }
    if (text) {
        m_label->setText(*text);
        m_label->show();
    }
    // The initial unselected look without running the refresh.
    applyLook(QXLowerSegmentLook::of(false, false));
}

void QXLowerSegmentItemView::setIsSelected(bool selected) {
    m_isSelected = selected;
    updateAppearance();
}

void QXLowerSegmentItemView::updateAppearance() {
    // A hovered segment that becomes unselected shows its plain look until the pointer comes back.
    applyLook(QXLowerSegmentLook::of(m_isSelected, false));
}

void QXLowerSegmentItemView::applyLook(const QXLowerSegmentLook &look) {
    m_look = look;
    setApp_textColor(m_label, look.textColor);
    m_label->setFont(QXDigitFontWithWeight(12, look.fontWeight));
    setApp_backgroundColor(this, look.backgroundColor);
    setQx_borderColor(this, look.borderColor);
    qxLayer().borderWidth = look.borderWidth;
    update();
}

void QXLowerSegmentItemView::enterEvent(QEnterEvent *event) {
    QXView::enterEvent(event);
    m_isHovered = true;
    if (!m_isSelected) applyLook(QXLowerSegmentLook::of(false, true));
}

void QXLowerSegmentItemView::leaveEvent(QEvent *event) {
    QXView::leaveEvent(event);
    m_isHovered = false;
    if (!m_isSelected) applyLook(QXLowerSegmentLook::of(false, false));
}

void QXLowerSegmentItemView::mousePressEvent(QMouseEvent *event) {
    QXView::mousePressEvent(event);
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    // The owner may rebuild the segments from the callback: keep what runs alive.
    const std::function<void()> onClick = m_onClick;
    if (onClick) onClick();
}

void QXLowerSegmentItemView::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double click does nothing.
    event->accept();
}

// ---- control -----------------------------------------------------------------------------------

QXLowerSegmentControlBase::QXLowerSegmentControlBase(QWidget *parent)
    : QXView(QRect(), parent) {}

void QXLowerSegmentControlBase::setupViews() {
    if (m_stack) return;
    m_stack = new QBoxLayout(
        m_orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(kSpacing);
    m_stack->addStretch(1);
}

void QXLowerSegmentControlBase::setOrientation(Qt::Orientation orientation) {
    m_orientation = orientation;
    if (!m_stack) return;
    m_stack->setDirection(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const Qt::Alignment alignment = orientation == Qt::Horizontal ? Qt::AlignVCenter : Qt::Alignment();
    for (QXLowerSegmentItemView *view : std::as_const(m_items))
        m_stack->setAlignment(view, alignment);
}

void QXLowerSegmentControlBase::rebuildItemViews(const QList<ItemContent> &contents) {
    setupViews();
    for (QXLowerSegmentItemView *view : std::as_const(m_items)) {
        m_stack->removeWidget(view);
        view->hide();
        // A rebuild may come from inside a segment's own click.
        view->deleteLater();
    }
    m_items.clear();
    const Qt::Alignment alignment = m_orientation == Qt::Horizontal ? Qt::AlignVCenter : Qt::Alignment();
    for (int i = 0; i < contents.size(); ++i) {
        auto *view = new QXLowerSegmentItemView(contents[i].text, contents[i].image, this);
        view->setIsSelected(contents[i].selected);
        QPointer<QXLowerSegmentControlBase> weak(this);
        view->setOnClick([weak, i] {
            if (weak) weak->itemClicked(i);
        });
        m_items.append(view);
        // Before the trailing stretch.
        m_stack->insertWidget(m_stack->count() - 1, view, 0, alignment);
    }
    updateGeometry();
}
