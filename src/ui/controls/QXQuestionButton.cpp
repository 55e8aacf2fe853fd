#include "ui/controls/QXQuestionButton.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXViewController.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QTextDocument>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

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

// ---- the help text's content -----------------------------------------------------------------------

_QXCusToolTipController::_QXCusToolTipController(QObject *parent)
    : QXViewController(parent) {}

QLabel *_QXCusToolTipController::cusToolTip() {
    if (!m_cusToolTip) {
        m_cusToolTip = new QLabel;
        m_cusToolTip->setWordWrap(true);
        m_cusToolTip->setTextFormat(Qt::AutoText);
        m_cusToolTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setApp_textColor(m_cusToolTip, QXPalette::C101());
    }
    return m_cusToolTip;
}

void _QXCusToolTipController::loadView() {
    auto *root = new QWidget;
    const QSize size = m_contentSize.value_or(QSize(0, 0));
    root->setFixedSize(size);
    setView(root);
}

void _QXCusToolTipController::viewDidLoad() {
    QXViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(m_edgeInsets.value_or(QMargins()));
    layout->addWidget(cusToolTip());
}

std::optional<QSize> QXQuestionButtonRules::contentSize(std::optional<QSize> configured,
                                                        std::optional<qreal> textWidth) {
    if (!configured) return std::nullopt;
    if (textWidth && configured->width() > *textWidth)
        return QSize(int(std::ceil(*textWidth)) + textPadding, configured->height());
    return configured;
}

int QXQuestionButtonRules::popoverEdge(std::optional<int> preferredEdge) {
    return preferredEdge.value_or(QXPopoverEdgeRight);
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

QXQuestionButton *QXQuestionButton::buttonWithHelpText(const QString &attrString, int preferredEdge,
                                                      const QSize &contentSize, const QMargins &edgeInsets) {
    auto *button = buttonWithImage(QIcon(), nullptr, {});
    setApp_image(button, QXImages::appImage(QXImages::informationNormalImage()));
    button->m_attrString = attrString;
    button->m_preferredEdge = preferredEdge;
    button->m_contentSize = contentSize;
    button->m_edgeInsets = edgeInsets;
    return button;
}

qreal QXQuestionButton::naturalTextWidth(const QString &text, const QFont &font) {
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    if (Qt::mightBeRichText(text))
        document.setHtml(text);
    else
        document.setPlainText(text);
    return document.idealWidth();
}

_QXCusToolTipController *QXQuestionButton::makeHelpContent(std::optional<QSize> size) const {
    auto *content = new _QXCusToolTipController;
    if (m_attrString) content->cusToolTip()->setText(*m_attrString);
    content->setContentSize(size);
    content->setEdgeInsets(m_edgeInsets);
    return content;
}

QXPopover *QXQuestionButton::helpPopover() {
    if (!m_helpPopover) {
        auto *popover = new QXPopover(1, this);
        popover->setContentViewController(makeHelpContent(m_contentSize));
        m_helpPopover = popover;
    }
    return m_helpPopover;
}

void QXQuestionButton::setHelpPopover(QXPopover *popover) {
    if (popover && !popover->parent()) popover->setParent(this, popover->windowFlags());
    m_helpPopover = popover;
}

void QXQuestionButton::updatePopoverContent() {
    std::optional<qreal> width;
    if (m_attrString && m_contentSize) {
        // Measured in the label's font.
        QLabel probe;
        width = naturalTextWidth(*m_attrString, probe.font());
    }
    QXPopover *popover = helpPopover();
    QXViewController *old = popover->contentViewController();
    popover->setContentViewController(makeHelpContent(QXQuestionButtonRules::contentSize(m_contentSize, width)));
    if (old && old->parent() == popover) old->deleteLater();
}

void QXQuestionButton::enterEvent(QEnterEvent *event) {
    QXXButton::enterEvent(event);
    if (m_willShowPopoverBlock) m_willShowPopoverBlock(helpPopover());
    if (m_attrString && !m_attrString->isEmpty())
        qx_showRelativeToRect(helpPopover(), rect(), this, QXQuestionButtonRules::popoverEdge(m_preferredEdge));
    QXQuestionPopover *shown = popover();
    // Never an empty popover.
    if (!shown->contentViewController()) return;
    shown->showRelativeTo(QRect(mapToGlobal(QPoint(0, 0)), size()), screen());
}

void QXQuestionButton::leaveEvent(QEvent *event) {
    QXXButton::leaveEvent(event);
    if (m_popover) m_popover->hide();
    if (m_helpPopover) m_helpPopover->close();
}

void QXQuestionButton::hideEvent(QHideEvent *event) {
    QXXButton::hideEvent(event);
    // A button that goes away while the pointer is on it gets no leave.
    if (m_popover) m_popover->hide();
    if (m_helpPopover) m_helpPopover->close();
}
