#include "ui/controls/QXCenteredButton.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

_QXCenteredButton::_QXCenteredButton(QWidget *parent)
    : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    // The real title is never the button's own.
    setText(QStringLiteral("  "));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setFont(QXDigitFont(14));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(m_titleLabel, 1, Qt::AlignVCenter);
}

_QXCenteredButton *_QXCenteredButton::buttonWithTitle(const QString &title, QObject *target,
                                                      std::function<void()> action) {
    auto *button = new _QXCenteredButton;
    button->m_titleLabel->setText(title);
    if (action)
        QObject::connect(button, &QAbstractButton::clicked, target ? target : button,
                         [action = std::move(action)] { action(); });
    return button;
}

void _QXCenteredButton::setButtonState(quint64 state) {
    m_buttonState = state;
    const bool selected = state == 1;
    setApp_textColor(m_titleLabel, selected ? QXPalette::C101() : QXPalette::C103());
    m_titleLabel->setFont(QXDigitFontWithWeight(14, selected ? QFont::Medium : QFont::Normal));
    setQx_backgroundColor(this, QColor(Qt::transparent));
}

QSize _QXCenteredButton::sizeHint() const {
    const QSize label = m_titleLabel->sizeHint();
    return QSize(label.width() + 32, label.height());
}

void _QXCenteredButton::paintEvent(QPaintEvent *) {
    // The two-space title draws nothing: only the background shows.
    QPainter painter(this);
    m_layer.paint(painter, rect());
}

void _QXCenteredButton::enterEvent(QEnterEvent *event) {
    QAbstractButton::enterEvent(event);
    if (m_buttonState == 1) return;
    setApp_textColor(m_titleLabel, QXPalette::C101());
    setQx_backgroundColor(this, QXPalette::C039());
}

void _QXCenteredButton::leaveEvent(QEvent *event) {
    QAbstractButton::leaveEvent(event);
    if (m_buttonState == 1) return;
    setApp_textColor(m_titleLabel, QXPalette::C103());
    setQx_backgroundColor(this, QColor(Qt::transparent));
}
