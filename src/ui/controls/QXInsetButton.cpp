#include "ui/controls/QXInsetButton.h"

#include "ui/appearance/QXThemedProperties.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QtMath>

QXInsetButton::QXInsetButton(QWidget *parent)
    : QPushButton(parent) {}

QXInsetButton::QXInsetButton(const QString &title, QWidget *parent)
    : QPushButton(title, parent) {}

QXInsetButton *QXInsetButton::buttonWithTitle(const QString &title, QObject *target,
                                              std::function<void()> action) {
    auto *button = new QXInsetButton(title);
    if (action)
        QObject::connect(button, &QAbstractButton::clicked, target ? target : button,
                         [action = std::move(action)] { action(); });
    return button;
}

QSize QXInsetButton::intrinsicSize(const QSize &plainSize, const QXEdgeInsets &insets) {
    return QSize(qCeil(plainSize.width() + insets.left + insets.right),
                 qCeil(plainSize.height() + insets.top + insets.bottom));
}

QRectF QXInsetButton::adjustFrame(const QRectF &frame, const QWidget *view) {
    const auto *button = qobject_cast<const QXInsetButton *>(view);
    if (!button) return frame;
    const QXEdgeInsets &insets = button->m_contentInsets;
    return QRectF(insets.left, insets.top, frame.width() - insets.left - insets.right,
                  frame.height() - insets.top - insets.bottom);
}

QSize QXInsetButton::sizeHint() const {
    return intrinsicSize(QPushButton::sizeHint(), m_contentInsets);
}

QSize QXInsetButton::minimumSizeHint() const {
    return intrinsicSize(QPushButton::minimumSizeHint(), m_contentInsets);
}

void QXInsetButton::setTitleColor(const APPColor &color) {
    qx_setThemedColor(this, QStringLiteral("__setTitleColor:"), color,
                      [](QObject *object, const QColor &resolved) {
                          auto *button = static_cast<QXInsetButton *>(object);
                          button->m_titleColor = resolved;
                          button->update();
                      });
}

void QXInsetButton::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The bezel over the whole button, or the layer the owner coloured.
    if (m_layer.backgroundColor.isValid() && m_layer.backgroundColor.alpha() > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        m_layer.paint(painter, rect());
    } else {
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
    }
    // The interior (title and image) in the inset rectangle.
    option.rect = adjustFrame(QRectF(rect()), this).toAlignedRect();
    if (m_titleColor.isValid()) option.palette.setColor(QPalette::ButtonText, m_titleColor);
    if (option.rect.isValid()) painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
