#include "ui/controls/QXQuestionButton.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXViewController.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

// ---- the popover ----------------------------------------------------------------------------------

QXQuestionPopover::QXQuestionPopover(QWidget *parent)
    : QXView(parent) {
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    qxLayer().borderWidth = 1;
    qxLayer().cornerRadius = 4;
    setApp_backgroundColor(this, QXPalette::C004());
    setApp_borderColor(this, QXPalette::C013());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
}

void QXQuestionPopover::setContentViewController(QXViewController *controller) {
    if (m_content == controller) return;
    if (m_content && m_content->view()) {
        layout()->removeWidget(m_content->view());
        m_content->view()->hide();
    }
    m_content = controller;
    if (!controller) return;
    if (QWidget *view = controller->view()) {
        layout()->addWidget(view);
        view->show();
    }
    adjustSize();
}

QRect QXQuestionPopover::frameBeside(const QRect &anchor, const QSize &size, const QRect &available) {
    int x = anchor.right() + 1 + kGap;
    // No room on the right: the other side.
    if (available.isValid() && x + size.width() > available.right() + 1 &&
        anchor.left() - kGap - size.width() >= available.left())
        x = anchor.left() - kGap - size.width();
    int y = anchor.top() + (anchor.height() - size.height()) / 2;
    if (available.isValid()) {
        y = std::min(y, available.bottom() + 1 - size.height());
        y = std::max(y, available.top());
        x = std::min(x, available.right() + 1 - size.width());
        x = std::max(x, available.left());
    }
    return QRect(QPoint(x, y), size);
}

void QXQuestionPopover::showRelativeTo(const QRect &anchor, QScreen *screen) {
    if (!screen) screen = QGuiApplication::primaryScreen();
    adjustSize();
    setGeometry(frameBeside(anchor, size(), screen ? screen->availableGeometry() : QRect()));
    show();
}

// ---- the button -----------------------------------------------------------------------------------

QXQuestionButton::QXQuestionButton(QWidget *parent)
    : QXXButton(parent) {}

QXQuestionButton::~QXQuestionButton() = default;

QXQuestionButton *QXQuestionButton::buttonWithTitle(const QString &title, const QIcon &image, QObject *target,
                                                    std::function<void()> action) {
    auto *button = new QXQuestionButton;
    button->setText(title);
    button->setIcon(image);
    if (action)
        QObject::connect(button, &QAbstractButton::clicked, target ? target : button,
                         [action = std::move(action)] { action(); });
    return button;
}

QXQuestionButton *QXQuestionButton::buttonWithTitle(const QString &title, QObject *target,
                                                    std::function<void()> action) {
    return buttonWithTitle(title, QIcon(), target, std::move(action));
}

QXQuestionButton *QXQuestionButton::buttonWithImage(const QIcon &image, QObject *target,
                                                    std::function<void()> action) {
    auto *button = buttonWithTitle(QString(), image, target, std::move(action));
    button->setImageOnly(true);
    return button;
}

void QXQuestionButton::setContentVC(QXViewController *controller) {
    m_contentVC = controller;
    if (controller && !controller->parent()) controller->setParent(this);
}

QXQuestionPopover *QXQuestionButton::popover() {
    if (!m_popover) m_popover = new QXQuestionPopover(this);
    return m_popover;
}

void QXQuestionButton::enterEvent(QEnterEvent *event) {
    QXXButton::enterEvent(event);
    QXQuestionPopover *shown = popover();
    // Never an empty popover.
    if (!shown->contentViewController()) return;
    shown->showRelativeTo(QRect(mapToGlobal(QPoint(0, 0)), size()), screen());
}

void QXQuestionButton::leaveEvent(QEvent *event) {
    QXXButton::leaveEvent(event);
    if (m_popover) m_popover->hide();
}

void QXQuestionButton::hideEvent(QHideEvent *event) {
    QXXButton::hideEvent(event);
    // A button that goes away while the pointer is on it gets no leave.
    if (m_popover) m_popover->hide();
}
