#include "ui/controls/QXStackButton.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

// ---- image view ---------------------------------------------------------------------------------

QXStackButtonImageView::QXStackButtonImageView(QWidget *parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QXStackButtonImageView::setImage(const QIcon &image) {
    m_image = image;
    updateGeometry();
    update();
}

void QXStackButtonImageView::setImageSize(const QSize &size) {
    m_imageSize = size;
    updateGeometry();
    update();
}

void QXStackButtonImageView::paintEvent(QPaintEvent *) {
    if (m_image.isNull()) return;
    QPainter painter(this);
    // Proportionally up or down: the largest rectangle of the image's shape inside the bounds.
    m_image.paint(&painter, rect(), Qt::AlignCenter);
}

// ---- the strip ----------------------------------------------------------------------------------

QXStackButton::QXStackButton(QWidget *parent)
    : QWidget(parent) {
    setPointingHandCursor(true);
    m_stack = new QHBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(3);
    m_stack->addWidget(imageView(), 0, Qt::AlignVCenter);
    m_stack->addWidget(label(), 0, Qt::AlignVCenter);
    m_stack->addStretch(1); // the leading gravity area: the content keeps to the left
    // Hugs its content one step above the default high priority.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_font = label()->font();
    label()->setText(QStringLiteral("--"));
}

QXStackButton::QXStackButton(QObject *target, Action action, QWidget *parent)
    : QXStackButton(parent) {
    setTarget(target, std::move(action));
}

QXStackButtonImageView *QXStackButton::imageView() {
    if (!m_imageView) m_imageView = new QXStackButtonImageView(this);
    return m_imageView;
}

QXLabel *QXStackButton::label() {
    if (!m_label) {
        m_label = new QXLabel(this);
        m_label->setFont(QXDigitFont(11));
        setApp_textColor(m_label, QXPalette::C101());
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setWordWrap(false);
        m_label->setTextFormat(Qt::PlainText);
    }
    return m_label;
}

void QXStackButton::setPointingHandCursor(bool on) {
    m_pointingHandCursor = on;
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void QXStackButton::setEnteredImage(const APPImage &entered, const APPImage &exited) {
    m_enteredImage = entered;
    m_exitedImage = exited;
}

void QXStackButton::setEnteredImage(const APPImage &entered, const APPImage &exited,
                                    const APPColor &enteredTitleColor, const APPColor &exitedColor) {
    setEnteredImage(entered, exited);
    m_enteredColor = enteredTitleColor;
    m_exitedColor = exitedColor;
}

void QXStackButton::setImage(const APPImage &image) {
    m_image = image;
    // A themed image follows the theme.
    qx_setThemedImage(imageView(), QStringLiteral("__setImage:"), image,
                      [](QObject *view, const QIcon &icon) {
                          static_cast<QXStackButtonImageView *>(view)->setImage(icon);
                      });
}

void QXStackButton::setTitle(const QString &title) {
    m_title = title;
    label()->setText(title.isNull() ? QStringLiteral("--") : title);
}

void QXStackButton::setAttributedTitle(const QString &title) {
    m_attributedTitle = title;
    label()->setText(title);
}

void QXStackButton::setTextColor(const APPColor &color) {
    m_textColor = color;
    setApp_textColor(label(), color);
}

void QXStackButton::setFont(const QFont &font) {
    m_font = font;
    label()->setFont(font);
}

void QXStackButton::setTarget(QObject *target, Action action) {
    m_target = target;
    m_action = std::move(action);
}

QXStackButtonDelegate *QXStackButton::buttonDelegate() const {
    if (m_delegateIsObject && !m_delegateObject) return nullptr;
    return m_delegate;
}

void QXStackButton::setButtonDelegate(QXStackButtonDelegate *delegate) {
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void QXStackButton::mousePressEvent(QMouseEvent *event) {
    // The plain view's handling hands the press on to the view behind.
    QWidget::mousePressEvent(event);
    if (!m_target || !m_action) return;
    // Runs after the current event has been handled.
    QPointer<QXStackButton> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->m_target && self->m_action) {
                const Action action = self->m_action;
                action(self.data());
            }
        },
        Qt::QueuedConnection);
}

void QXStackButton::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    if (m_enteredImage) imageView()->setImage(m_enteredImage->correctImage());
    if (m_enteredColor) setApp_textColor(label(), *m_enteredColor);
    if (QXStackButtonDelegate *delegate = buttonDelegate()) delegate->stackButtonMouseDidEntered(this);
}

void QXStackButton::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    if (m_exitedImage) imageView()->setImage(m_exitedImage->correctImage());
    if (m_exitedColor) setApp_textColor(label(), *m_exitedColor);
    if (QXStackButtonDelegate *delegate = buttonDelegate()) delegate->stackButtonMouseDidExited(this);
}
