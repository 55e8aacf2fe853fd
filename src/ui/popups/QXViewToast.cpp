#include "ui/popups/QXViewToast.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXSimpleButton.h"
#include "ui/controls/QXXHTMLLabel.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int viewToastInset = 8;
constexpr int viewToastTitleLeft = 12;
constexpr int viewToastRightInset = 12;
constexpr int viewToastCloseSide = 16;

} // namespace

QXViewToast::QXViewToast(const QString &title, const QString &subtitle, qreal defaultWidth, QWidget *parent)
    : QXView(QRect(0, 0, int(std::lround(defaultWidth)), initialHeight), parent)
    , m_titleText(title)
    , m_subtitleText(subtitle)
    , m_defaultWidth(defaultWidth) {
    setUpViews();
}

QXViewToast::~QXViewToast() = default;

QXViewToast *QXViewToast::show(const QString &title, const QString &subtitle, QXToastPosition position,
                               std::optional<qreal> width, std::optional<QPoint> offset,
                               ClickAction clickAction, CloseAction closeAction, QWidget *parent) {
    if (!parent) return nullptr;
    auto *toast = new QXViewToast(title, subtitle, width.value_or(defaultShowWidth));
    toast->customizeIfNeeded();
    toast->setClickAction(std::move(clickAction));
    toast->setCloseAction(std::move(closeAction));
    toast->setParent(parent);
    // Placed by the height the content needs, so a bottom or centred toast sits where asked.
    const QSize size(toast->width(), toast->fittingHeight());
    toast->setGeometry(QRect(originFor(position, parent->size(), size, offset.value_or(QPoint())), size));
    toast->layOut();
    toast->QWidget::show();
    toast->raise();
    return toast;
}

QPoint QXViewToast::originFor(QXToastPosition position, const QSize &parentSize, const QSize &size,
                              const QPoint &offset, bool parentFlipped) {
    const int W = parentSize.width(), H = parentSize.height();
    const int w = size.width(), h = size.height();
    const int dx = offset.x(), dy = offset.y();
    switch (position) {
    case QXToastPosition::top:
        return {(W - w) / 2 + dx, parentFlipped ? dy : H - h + dy};
    case QXToastPosition::bottom:
        return {(W - w) / 2 + dx, parentFlipped ? H - h + dy : dy};
    case QXToastPosition::left:
        return {dx, (H - h) / 2 + dy};
    case QXToastPosition::right:
        return {W - w + dx, (H - h) / 2 + dy};
    case QXToastPosition::center:
        break;
    }
    return {(W - w) / 2 + dx, (H - h) / 2 + dy};
}

void QXViewToast::setClickAction(ClickAction action) {
    m_clickAction = std::move(action);
    messageLabel()->setLinkClickAction([this](const QUrl &link, quint64 index) {
        if (m_clickAction) m_clickAction(link, index);
    });
}

QLabel *QXViewToast::titleLabel() {
    if (!m_titleLabel) {
        m_titleLabel = new QLabel(this);
        m_titleLabel->setTextFormat(Qt::PlainText);
        m_titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
        m_titleLabel->setFont(QXDigitFont(14));
        setApp_textColor(m_titleLabel, QXPalette::C101());
    }
    return m_titleLabel;
}

QXXHTMLLabel *QXViewToast::messageLabel() {
    if (!m_messageLabel) {
        m_messageLabel = new QXXHTMLLabel(this);
        m_messageLabel->setFont(QXDigitFont(12));
        m_messageLabel->setMaximumSize(messageWidth, 1000);
        m_messageLabel->setTextContainerWidth(messageWidth);
        setApp_textColor(m_messageLabel, QXPalette::C101());
        // Links do nothing until the owner gives an action.
        m_messageLabel->setLinkClickAction([](const QUrl &, quint64) {});
    }
    return m_messageLabel;
}

QXSimpleButton *QXViewToast::closeButton() {
    if (!m_closeButton) {
        m_closeButton = new QXSimpleButton(
            QString(), QXImages::appImage(QXImages::closeNormalImage()),
            QXImages::appImage(QXImages::closeHoverImage()), this, [this](QXStatefulButton *) { close(); },
            this);
        m_closeButton->setFixedSize(viewToastCloseSide, viewToastCloseSide);
        m_closeButton->setIconSize(QSize(viewToastCloseSide, viewToastCloseSide));
    }
    return m_closeButton;
}

void QXViewToast::setUpViews() {
    qxLayer().cornerRadius = 4;
    qxLayer().borderWidth = 1;
    setApp_backgroundColor(this, QXPalette::C001());
    setApp_borderColor(this, QXPalette::C014());
    auto *shadow = new QGraphicsDropShadowEffect(this);
    // The shadow in C014 at half opacity, following the theme.
    QPointer<QGraphicsDropShadowEffect> weakShadow(shadow);
    qx_setThemedColor(this, QStringLiteral("__setShadowColor:"), QXPalette::C014(),
                      [weakShadow](QObject *, const QColor &color) {
                          if (!weakShadow) return;
                          QColor shadowColor = color;
                          shadowColor.setAlphaF(0.5 * color.alphaF());
                          weakShadow->setColor(shadowColor);
                      });
    shadow->setBlurRadius(10);
    // Three points down (the shadow falls below the toast).
    shadow->setOffset(0, 3);
    setGraphicsEffect(shadow);

    titleLabel()->setText(m_titleText);
    messageLabel()->setCustomizedHTMLString(m_subtitleText);
    closeButton();
    setFixedWidth(int(std::lround(m_defaultWidth)));
    layOut();
}

int QXViewToast::fittingHeight() {
    const int messageAvailable = std::max(0, width() - viewToastInset - viewToastRightInset);
    messageLabel()->setTextContainerWidth(std::min(messageAvailable, messageWidth));
    const int titleHeight = titleLabel()->sizeHint().height();
    const int messageHeight = std::min(1000, messageLabel()->sizeHint().height());
    return viewToastInset + titleHeight + viewToastInset + messageHeight + viewToastInset;
}

void QXViewToast::layOut() {
    const int titleHeight = titleLabel()->sizeHint().height();
    const int closeLeft = width() - viewToastRightInset - viewToastCloseSide;
    closeButton()->move(closeLeft, viewToastInset);
    const int titleWidth = std::max(0, closeLeft - 12 - viewToastTitleLeft);
    titleLabel()->setGeometry(viewToastTitleLeft, viewToastInset, titleWidth, titleHeight);
    const int messageTop = viewToastInset + titleHeight + viewToastInset;
    const int messageWidthNow =
        std::min(messageWidth, std::max(0, width() - viewToastInset - viewToastRightInset));
    messageLabel()->setGeometry(viewToastInset, messageTop, messageWidthNow,
                                std::max(0, height() - messageTop - viewToastInset));
}

void QXViewToast::close() {
    if (m_closed) return;
    m_closed = true;
    hide();
    setParent(nullptr);
    if (m_closeAction) {
        const CloseAction action = m_closeAction;
        action();
    }
    deleteLater();
}

void QXViewToast::mousePressEvent(QMouseEvent *event) {
    // The toast keeps every press to itself.
    event->accept();
}

void QXViewToast::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    layOut();
}

QSize QXViewToast::sizeHint() const {
    // The labels exist from construction on; measuring only sets the message's wrap width.
    return {width(), const_cast<QXViewToast *>(this)->fittingHeight()};
}
