#include "ui/controls/QXSystemButton.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionButton>

QXSystemButton::QXSystemButton(QWidget *parent)
    : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFont(QXDigitFont(12));
    setAttribute(Qt::WA_Hover);
    updateCursor();
}

QXSystemButton *QXSystemButton::initWithMouseEnterImage(const QIcon &enterImage, const QIcon &exitImage,
                                                        QObject *target, std::function<void()> action) {
    auto *button = new QXSystemButton;
    button->m_hoverImage = enterImage;
    button->m_exitImage = exitImage;
    button->setIcon(exitImage);
    button->setImageOnly(true);
    button->setBordered(false);
    if (action)
        QObject::connect(button, &QAbstractButton::clicked, target ? target : button,
                         [action = std::move(action)] { action(); });
    return button;
}

void QXSystemButton::yellowHighlightedStyle() {
    setBackgroundColor(QXPalette::C002());
    setTitleColor(QXPalette::C106());
    setCornerRadius(3);
    setIgnoresMultiClick(true);
}

void QXSystemButton::setTitleColor(const APPColor &color) {
    qx_setThemedColor(this, QStringLiteral("__setTitleColor:"), color,
                      [](QObject *object, const QColor &resolved) {
                          auto *button = static_cast<QXSystemButton *>(object);
                          button->m_titleColor = resolved;
                          if (button->isEnabled()) button->m_enabledTitleColor = resolved;
                          button->update();
                      });
}

void QXSystemButton::setBackgroundColor(const APPColor &color) {
    setApp_backgroundColor(this, color);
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

QIcon QXSystemButton::displayedImage() const {
    if (m_hovered && !m_hoverImage.isNull()) return m_hoverImage;
    if (isChecked() && !m_alternateImage.isNull()) return m_alternateImage;
    if (!m_hovered && !m_exitImage.isNull()) return m_exitImage;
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
        } else {
            imageRect.moveTo(4, (height() - imageRect.height()) / 2);
            textRect.setLeft(imageRect.right() + 5);
        }
        image.paint(&painter, imageRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (title.isEmpty()) return;
    painter.setPen(m_titleColor.isValid() ? m_titleColor : palette().buttonText().color());
    painter.setFont(font());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, title);
}

void QXSystemButton::enterEvent(QEnterEvent *event) {
    QPushButton::enterEvent(event);
    m_hovered = true;
    update();
}

void QXSystemButton::leaveEvent(QEvent *event) {
    QPushButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void QXSystemButton::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double click would click again.
    if (m_ignoresMultiClick) {
        event->accept();
        return;
    }
    QPushButton::mouseDoubleClickEvent(event);
}

void QXSystemButton::changeEvent(QEvent *event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled() && m_enabledTitleColor.isValid()) m_titleColor = m_enabledTitleColor;
        updateCursor();
    }
}

void QXSystemButton::updateCursor() {
    if (m_noCursor)
        unsetCursor();
    else
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
