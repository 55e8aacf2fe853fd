#include "ui/popups/QXPopupCustomMenu.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QMouseEvent>

QXPopupCustomMenuValue QXPopupCustomMenuValue::of(const std::optional<QString> &value,
                                                  const std::optional<QString> &placeholder) {
    if (value && !value->isEmpty()) return {Kind::value, *value};
    if (placeholder) return {Kind::placeholder, *placeholder};
    return {Kind::empty, QString()};
}

QXPopupCustomMenu::QXPopupCustomMenu(Style style, QXPopupCustomView *popView, QWidget *parent)
    : QXView(parent)
    , m_style(style)
    , m_popWidget(popView ? popView->popupContentView() : nullptr)
    , m_popView(popView)
    , m_borderColor(QXPalette::C013()) {
    setupViews();
}

QXPopupCustomMenu::~QXPopupCustomMenu() {
    // The popover's window holds the pop-up view once shown and goes with the popover; a view
    // never shown is ours alone.
    delete m_popupOver.data();
    if (m_popWidget && !m_popWidget->parent()) delete m_popWidget.data();
}

QXPopupCustomView *QXPopupCustomMenu::popView() const {
    // The interface is only used while its widget lives.
    return m_popWidget ? m_popView : nullptr;
}

void QXPopupCustomMenu::setupViews() {
    if (m_style == Style::border) {
        qxLayer().cornerRadius = 2;
        qxLayer().borderWidth = 1;
        setApp_borderColor(this, m_borderColor);
    }
    valueLabel();
    arrowView();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layoutViews();
}

QSize QXPopupCustomMenu::sizeHint() const {
    return {0, intrinsicHeight};
}

void QXPopupCustomMenu::setBorderColor(const APPColor &color) {
    m_borderColor = color;
    if (m_style == Style::border) setApp_borderColor(this, color);
}

void QXPopupCustomMenu::setPlaceholder(const std::optional<QString> &placeholder) {
    m_placeholder = placeholder;
}

QXXLabel *QXPopupCustomMenu::valueLabel() {
    if (!m_valueLabel) {
        m_valueLabel = new QXXLabel(this);
        m_valueLabel->setFont(QXDigitFont(12));
        m_valueLabel->setTextFormat(Qt::PlainText);
        m_valueLabel->setWordWrap(false);
        m_valueLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        setApp_textColor(m_valueLabel, QXPalette::C101());
    }
    return m_valueLabel;
}

QLabel *QXPopupCustomMenu::arrowView() {
    if (!m_arrowView) {
        m_arrowView = new QLabel(this);
        m_arrowView->setAlignment(Qt::AlignCenter);
        m_arrowView->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The image is drawn at the view's size (scaled down into 12 wide): size it first, so a
        // theme switch draws the same.
        m_arrowView->resize(arrowWidth, intrinsicHeight);
        setApp_image(m_arrowView, QXImages::appImage(QXImages::triangleDownNormalImage()));
    }
    return m_arrowView;
}

QXCustomPopover *QXPopupCustomMenu::popupOver() {
    if (!m_popupOver) m_popupOver = new QXCustomPopover(QXCustomPopover::transient);
    return m_popupOver;
}

void QXPopupCustomMenu::layoutViews() {
    const int arrowX = width() - arrowTrailing - arrowWidth;
    arrowView()->setGeometry(arrowX, 0, arrowWidth, height());
    const int labelHeight = valueLabel()->sizeHint().height();
    valueLabel()->setGeometry(labelLeading, (height() - labelHeight) / 2, std::max(0, arrowX - labelLeading),
                              labelHeight);
    showValueText();
}

void QXPopupCustomMenu::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    layoutViews();
}

void QXPopupCustomMenu::showValueText() {
    QXXLabel *label = valueLabel();
    // One line, cut at the tail.
    label->setText(label->fontMetrics().elidedText(m_valueText, Qt::ElideRight, label->width()));
}

void QXPopupCustomMenu::showPopup() {
    QXPopupCustomView *view = popView();
    if (!view) return;
    const QRect frame = m_popWidget->geometry();
    QXCustomPopover *popover = popupOver();
    popover->setContentView(m_popWidget);
    popover->setContentSize(frame.size());
    // Under the control; with the view's frame at the origin its left edge meets the control's.
    popover->popUpWithPositioningAt(QPointF(QRectF(frame).center().x() - width() / 2.0, 0), this,
                                    QXRectEdge::minY);
}

void QXPopupCustomMenu::hidePopup() {
    if (m_popupOver) m_popupOver->close();
}

void QXPopupCustomMenu::reloadItems(const QXPopupViewItemList &items) {
    if (QXPopupCustomView *view = popView()) view->updateItems(items);
}

void QXPopupCustomMenu::select(const QXPopupViewItem &item) {
    m_selectedValues = {item};
    updateValueLabel();
    if (QXPopupCustomView *view = popView()) view->updateSelectedItem(item);
}

void QXPopupCustomMenu::updateValueLabel() {
    const QXPopupViewItem first = m_selectedValues.value(0);
    updateValue(m_selectedValues.isEmpty() ? std::nullopt
                                           : std::optional<QString>(first ? first->title() : QString()));
}

void QXPopupCustomMenu::updateValue(const std::optional<QString> &value) {
    const QXPopupCustomMenuValue shown = QXPopupCustomMenuValue::of(value, m_placeholder);
    m_valueText = shown.text;
    if (shown.kind == QXPopupCustomMenuValue::Kind::value)
        setApp_textColor(valueLabel(), QXPalette::C101());
    else if (shown.kind == QXPopupCustomMenuValue::Kind::placeholder)
        setApp_textColor(valueLabel(), QXPalette::C103());
    showValueText();
}

void QXPopupCustomMenu::resetHoverAppearance() {
    if (m_style == Style::noBorder)
        setApp_textColor(valueLabel(), QXPalette::C101());
    else
        setApp_borderColor(this, m_borderColor);
}

void QXPopupCustomMenu::enterEvent(QEnterEvent *event) {
    QXView::enterEvent(event);
    if (m_style == Style::noBorder)
        setApp_textColor(valueLabel(), QXPalette::C102());
    else
        setApp_borderColor(this, QXPalette::C002());
}

void QXPopupCustomMenu::leaveEvent(QEvent *event) {
    QXView::leaveEvent(event);
    resetHoverAppearance();
}

void QXPopupCustomMenu::mousePressEvent(QMouseEvent *event) {
    QXView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // Taken here: passed on to the parents, the press would count as one outside the popover.
    event->accept();
    showPopup();
}
