#include "ui/controls/QXSystemButton.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXKeyView.h"
#include "ui/views/QXViewExtensions.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// Target and action as the helper factories connect them; the border goes and the press shows
// no highlight.
void systemButtonCommonSetTarget(QXSystemButton *button, QObject *target, std::function<void()> action) {
    if (action)
        QObject::connect(button, &QAbstractButton::clicked, target ? target : button,
                         [action = std::move(action)] { action(); });
    button->setBordered(false);
    button->setNoHighlights(true);
}

} // namespace

QXSystemButton::QXSystemButton(QWidget *parent)
    : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFont(QXDigitFont(12));
    setAttribute(Qt::WA_Hover);
    // Moves inside the button count as the pointer entering it again (a press that left and
    // came back, an image changed under the pointer).
    setMouseTracking(true);
    updateCursor();
}

QXSystemButton::~QXSystemButton() {
    qx_stopMonitoringScrollViewForMouseExit(this);
}

QXSystemButton *QXSystemButton::initWithMouseEnterImage(const QIcon &enterImage, const QIcon &exitImage,
                                                        QObject *target, std::function<void()> action) {
    auto *button = new QXSystemButton;
    button->m_hoverImage = enterImage;
    button->m_exitImage = exitImage;
    button->setIcon(exitImage);
    button->setImageOnly(true);
    systemButtonCommonSetTarget(button, target, std::move(action));
    return button;
}

QXSystemButton *QXSystemButton::initWithTitle(const QString &title, const QIcon &image, QObject *target,
                                              std::function<void()> action) {
    auto *button = new QXSystemButton;
    if (!title.isNull()) button->setText(title);
    if (!image.isNull()) {
        button->setIcon(image);
        button->setImageTrailing(true);
    }
    systemButtonCommonSetTarget(button, target, std::move(action));
    return button;
}

QXSystemButton *QXSystemButton::initWithTitle(const QString &title, const APPColor &enterColor,
                                              const APPColor &exitColor, QObject *target,
                                              std::function<void()> action) {
    auto *button = new QXSystemButton;
    button->setText(title);
    button->setTitleColor(exitColor);
    button->m_mouseEnterColor = enterColor;
    button->m_mouseExitColor = exitColor;
    systemButtonCommonSetTarget(button, target, std::move(action));
    return button;
}

void QXSystemButton::yellowHighlightedStyle() {
    setBackgroundColor(QXPalette::C002());
    setTitleColor(QXPalette::C106());
    setCornerRadius(3);
    setIgnoresMultiClick(true);
}

void QXSystemButton::setTitleColor(const APPColor &color) {
    // The colour to restore is the one given (a themed one stays themed), kept only while enabled.
    if (isEnabled()) m_cachedTitleColor = color;
    qx_setThemedColor(this, QStringLiteral("__setTitleColor:"), color,
                      [](QObject *object, const QColor &resolved) {
                          auto *button = static_cast<QXSystemButton *>(object);
                          button->m_titleColor = resolved;
                          button->update();
                      });
}

void QXSystemButton::setBackgroundColor(const APPColor &color) {
    setApp_backgroundColor(this, color);
    if (isEnabled()) m_cachedBackgroundColor = color;
}

void QXSystemButton::setTitleColor(const APPColor &titleColor, const APPColor &backgroundColor) {
    setTitleColor(titleColor);
    setBackgroundColor(backgroundColor);
    setCornerRadius(3);
    setBordered(false);
    setFont(QXDigitFont(12));
}

void QXSystemButton::setCornerRadius(qreal radius) {
    m_layer.cornerRadius = radius;
    update();
}

void QXSystemButton::setNoHighlights(bool noHighlights) {
    m_noHighlights = noHighlights;
    update();
}

void QXSystemButton::setBordered(bool bordered) {
    m_bordered = bordered;
    setFlat(!bordered);
    update();
}

void QXSystemButton::setImageOnly(bool imageOnly) {
    m_imageOnly = imageOnly;
    updateGeometry();
    update();
}

void QXSystemButton::setAlternateImage(const QIcon &image) {
    m_alternateImage = image;
    update();
}

void QXSystemButton::setNoCursor(bool noCursor) {
    m_noCursor = noCursor;
    updateCursor();
}

void QXSystemButton::setupEnterImage(const QIcon &enterImage, const QIcon &exitImage) {
    m_hoverImage = enterImage;
    m_exitImage = exitImage;
}

void QXSystemButton::setSelectedWithHighlighted(bool selected) {
    m_selectedWithHighlighted = selected;
    setIcon(!selected && !m_exitImage.isNull() ? m_exitImage : m_hoverImage);
    const std::optional<APPColor> color =
        !selected && m_mouseExitColor ? m_mouseExitColor : m_mouseEnterColor;
    setTitleColor(color.value_or(APPColor()));
}

void QXSystemButton::mouseMoving(const QPoint &pos) {
    if (!isEnabled()) return;
    if (!rect().contains(pos)) {
        mouseExitAction();
        return;
    }
    if (!m_hoverImage.isNull() && icon().cacheKey() != m_hoverImage.cacheKey()) setIcon(m_hoverImage);
    // While enabled the cached colour is the shown one: moves over the button set nothing new.
    if (m_mouseEnterColor && m_cachedTitleColor != m_mouseEnterColor) setTitleColor(*m_mouseEnterColor);
}

void QXSystemButton::mouseExitAction() {
    if (!isEnabled() || m_selectedWithHighlighted) return;
    if (!m_exitImage.isNull() && icon().cacheKey() != m_exitImage.cacheKey()) setIcon(m_exitImage);
    if (m_mouseExitColor && m_cachedTitleColor != m_mouseExitColor) setTitleColor(*m_mouseExitColor);
}

void QXSystemButton::setImageTrailing(bool trailing) {
    m_imageTrailing = trailing;
    update();
}

void QXSystemButton::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

QString QXSystemButton::displayedTitle(qreal width) const {
    return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, width);
}

QColor QXSystemButton::displayedTitleColor() const {
    return m_titleColor.isValid() ? m_titleColor : QColor(Qt::black);
}

QIcon QXSystemButton::displayedImage() const {
    if (isChecked() && !m_alternateImage.isNull()) return m_alternateImage;
    return icon();
}

QSize QXSystemButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const QString title = m_imageOnly ? QString() : text();
    int width = title.isEmpty() ? 0 : metrics.horizontalAdvance(title) + 16;
    int height = title.isEmpty() ? 0 : metrics.height() + 8;
    if (!displayedImage().isNull()) {
        width += iconSize().width();
        height = std::max(height, iconSize().height());
    }
    return QSize(width, height);
}

void QXSystemButton::paintEvent(QPaintEvent *event) {
    // A bordered button with no themed look draws as the style's push button.
    if (m_bordered && !m_layer.backgroundColor.isValid() && !m_titleColor.isValid()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QXLayer layer = m_layer;
    if (isDown() && !m_noHighlights && layer.backgroundColor.isValid())
        layer.backgroundColor = layer.backgroundColor.darker(115);
    layer.paint(painter, rect());
    const QIcon image = displayedImage();
    const QString title = m_imageOnly ? QString() : text();
    QRect textRect = rect();
    if (!image.isNull()) {
        QRect imageRect(QPoint(), iconSize());
        if (title.isEmpty()) {
            imageRect.moveCenter(rect().center());
        } else if (m_imageTrailing) {
            imageRect.moveTo(width() - 4 - imageRect.width(), (height() - imageRect.height()) / 2);
            textRect.setRight(imageRect.left() - 5);
        } else {
            imageRect.moveTo(4, (height() - imageRect.height()) / 2);
            textRect.setLeft(imageRect.right() + 5);
        }
        image.paint(&painter, imageRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (title.isEmpty() || textRect.width() <= 0) return;
    painter.setPen(displayedTitleColor());
    painter.setFont(font());
    painter.drawText(textRect, m_alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                     displayedTitle(textRect.width()));
}

void QXSystemButton::enterEvent(QEnterEvent *event) {
    QPushButton::enterEvent(event);
    m_hovered = true;
    mouseMoving(event->position().toPoint());
    update();
}

void QXSystemButton::leaveEvent(QEvent *event) {
    QPushButton::leaveEvent(event);
    m_hovered = false;
    mouseExitAction();
    update();
}

void QXSystemButton::mouseMoveEvent(QMouseEvent *event) {
    QPushButton::mouseMoveEvent(event);
    mouseMoving(event->position().toPoint());
}

void QXSystemButton::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double click would click again.
    if (m_ignoresMultiClick) {
        event->accept();
        return;
    }
    QPushButton::mouseDoubleClickEvent(event);
}

void QXSystemButton::keyPressEvent(QKeyEvent *event) {
    // Return and Enter click a key-view button; the click consumes the key, so a dialog's default
    // button does not act on it as well.
    if (isEnterKey(event) && canBeKeyView(this) && isEnabled()) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void QXSystemButton::focusInEvent(QFocusEvent *event) {
    QPushButton::focusInEvent(event);
    if (canBeKeyView(this)) becomeKeyView(this);
}

void QXSystemButton::focusOutEvent(QFocusEvent *event) {
    QPushButton::focusOutEvent(event);
    if (canBeKeyView(this)) resignKeyView(this);
}

void QXSystemButton::changeEvent(QEvent *event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Also when an enclosing view changes: a button in a disabled panel looks disabled.
        if (isEnabled() != m_showsEnabledColors) {
            m_showsEnabledColors = isEnabled();
            applyEnabledColors();
        }
        updateCursor();
    }
}

bool QXSystemButton::event(QEvent *event) {
    const bool handled = QPushButton::event(event);
    // In a scroll view the button hears of content scrolled from under a still pointer; the
    // enclosing scroll view is known once the button is in its window.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        qx_startMonitoringScrollViewForMouseExit(this);
    return handled;
}

void QXSystemButton::applyEnabledColors() {
    // The cached colours were taken while enabled, so these disabled colours never replace them.
    const std::optional<APPColor> title = m_cachedTitleColor;
    if (m_cachedBackgroundColor) {
        if (m_showsEnabledColors) {
            setBackgroundColor(*m_cachedBackgroundColor);
            setTitleColor(title.value_or(APPColor()));
        } else {
            setBackgroundColor(QXPalette::C504());
            setTitleColor(QXPalette::C306());
        }
    } else {
        setTitleColor(m_showsEnabledColors ? title.value_or(APPColor()) : QXPalette::C306());
    }
}

void QXSystemButton::updateCursor() {
    if (m_noCursor)
        unsetCursor();
    else
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
