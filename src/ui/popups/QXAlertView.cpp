#include "ui/popups/QXAlertView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/dispatch.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXKeyView.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/popups/QXHintPanel.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/views/QXCoordinates.h"
#include "ui/views/QXWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QColor alertBubbleColor(0xF5, 0xF7, 0xFA);
const QColor alertBubbleTint(0x33, 0x33, 0x33);

QFont alertFont(double size, QFont::Weight weight = QFont::Normal) {
    return QXPalette::monospacedWithSize(size, weight);
}

bool alertControlEnabled(const QWidget *control) {
    if (auto *stateful = qobject_cast<const QXStatefulButton *>(control)) return stateful->isEnabled();
    return control->isEnabled();
}

// The title strip moves a frameless alert window when dragged.
class QXAlertTitleStrip : public QXView {
public:
    using QXView::QXView;

protected:
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && window() && window()->windowHandle() && window() != this) {
            window()->windowHandle()->startSystemMove();
            event->accept();
            return;
        }
        QXView::mousePressEvent(event);
    }
};

} // namespace

QXAlertView::QXAlertView(QWidget *parent)
    : QXView(parent) {
    buildViews();
    setApp_backgroundColor(this, QXPalette::C001());
    setWidth(QXAlertViewRules::defaultWidth);
}

QXAlertView::~QXAlertView() = default;

void QXAlertView::buildViews() {
    m_rootLayout = new QVBoxLayout(this);
    m_rootLayout->setSpacing(0);
    m_rootLayout->setSizeConstraint(QLayout::SetFixedSize);

    m_titleView = QXView::make<QXAlertTitleStrip>(this);
    setApp_backgroundColor(m_titleView, QXPalette::C004());
    auto *titleLayout = new QHBoxLayout(m_titleView);
    titleLayout->setContentsMargins(8, 0, 8, 0);
    m_titleLabel = new QLabel(m_titleView);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(alertFont(13));
    setApp_textColor(m_titleLabel, QXPalette::C101());
    titleLayout->addWidget(m_titleLabel, 1);
    m_rootLayout->addWidget(m_titleView);

    m_stackView = new QWidget(this);
    m_stackLayout = new QVBoxLayout(m_stackView);
    m_stackLayout->setContentsMargins(0, 0, 0, 0);
    m_stackLayout->setSpacing(0);
    // The column: 10 under the strip, the margin in from the sides.
    m_rootLayout->addSpacing(int(QXAlertViewRules::contentTopGap));
    m_columnRow = new QHBoxLayout;
    m_columnRow->setSpacing(0);
    m_columnRow->addWidget(m_stackView);
    m_rootLayout->addLayout(m_columnRow);

    m_messageStackView = new QWidget(m_stackView);
    auto *messageLayout = new QHBoxLayout(m_messageStackView);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->setSpacing(10);
    m_iconView = new QLabel(m_messageStackView);
    m_iconView->setFixedSize(20, 20);
    m_iconView->hide();
    messageLayout->addWidget(m_iconView, 0, Qt::AlignTop);
    m_messageLabel = new QLabel(m_messageStackView);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLabel->setFont(alertFont(12));
    m_messageLabel->setTextFormat(Qt::PlainText);
    setApp_textColor(m_messageLabel, QXPalette::C101());
    messageLayout->addWidget(m_messageLabel, 1);
    m_messageStackView->hide();

    m_buttonRow = new QWidget(m_stackView);
    auto *rowLayout = new QHBoxLayout(m_buttonRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(10);
    m_leadingLayout = new QHBoxLayout;
    m_leadingLayout->setSpacing(10);
    m_trailingLayout = new QHBoxLayout;
    m_trailingLayout->setSpacing(10);
    rowLayout->addLayout(m_leadingLayout);
    rowLayout->addStretch(1);
    rowLayout->addLayout(m_trailingLayout);
    m_buttonRow->hide();
}

// ---- constructors ----

QXAlertView *QXAlertView::viewWithTitle(const QString &title, const QString &message,
                                        const QString &buttonTitle, Handler handler) {
    return viewWithTitle(title, message, buttonTitle, std::move(handler), QString(), {});
}

QXAlertView *QXAlertView::viewWithTitle(const QString &title, QWidget *customView, const QString &buttonTitle,
                                        Handler handler) {
    return viewWithTitle(title, customView, buttonTitle, std::move(handler), QString(), {});
}

QXAlertView *QXAlertView::viewWithTitle(const QString &title, const QString &message,
                                        const QString &confirmButtonTitle, Handler confirmHandler,
                                        const QString &cancelButtonTitle, Handler cancelhandler) {
    auto *alert = QXView::make<QXAlertView>();
    alert->setTitle(title);
    alert->setMessage(message);
    alert->addConfirmButtonTitle(confirmButtonTitle, std::move(confirmHandler), cancelButtonTitle,
                                 std::move(cancelhandler));
    return alert;
}

QXAlertView *QXAlertView::viewWithTitle(const QString &title, QWidget *customView,
                                        const QString &confirmButtonTitle, Handler confirmHandler,
                                        const QString &cancelButtonTitle, Handler cancelhandler) {
    auto *alert = QXView::make<QXAlertView>();
    alert->setTitle(title);
    alert->addView(customView);
    alert->addConfirmButtonTitle(confirmButtonTitle, std::move(confirmHandler), cancelButtonTitle,
                                 std::move(cancelhandler));
    return alert;
}

QXAlertView *QXAlertView::viewWithTitle(const QString &title, const QString &message, QWidget *additionalView,
                                        const QString &confirmButtonTitle, Handler confirmHandler,
                                        const QString &cancelButtonTitle, Handler cancelhandler) {
    auto *alert = QXView::make<QXAlertView>();
    alert->setTitle(title);
    alert->setMessage(message);
    alert->createAdditonView(additionalView);
    alert->addConfirmButtonTitle(confirmButtonTitle, std::move(confirmHandler), cancelButtonTitle,
                                 std::move(cancelhandler));
    return alert;
}

QXAlertView *QXAlertView::checkboxWithTitle(const QString &title, const QString &message,
                                            const QString &checkboxTitle, bool isChekced,
                                            Handler checkBoxHandler, const QString &confirmButtonTitle,
                                            Handler confirmHandler, const QString &cancelButtonTitle,
                                            Handler cancelhandler) {
    auto *alert = QXView::make<QXAlertView>();
    alert->setTitle(title);
    alert->setMessage(message);
    alert->createCheckBoxWithTitle(checkboxTitle, isChekced, std::move(checkBoxHandler));
    alert->addConfirmButtonTitle(confirmButtonTitle, std::move(confirmHandler), cancelButtonTitle,
                                 std::move(cancelhandler));
    return alert;
}

QXAlertView *QXAlertView::checkboxWithTitle(const QString &title, QWidget *customView,
                                            const QString &checkboxTitle, bool isChekced,
                                            Handler checkBoxHandler, const QString &confirmButtonTitle,
                                            Handler confirmHandler, const QString &cancelButtonTitle,
                                            Handler cancelhandler) {
    auto *alert = QXView::make<QXAlertView>();
    alert->setTitle(title);
    alert->setReuseable(true);
    alert->addView(customView);
    alert->createCheckBoxWithTitle(checkboxTitle, isChekced, std::move(checkBoxHandler));
    alert->addConfirmButtonTitle(confirmButtonTitle, std::move(confirmHandler), cancelButtonTitle,
                                 std::move(cancelhandler));
    return alert;
}

void QXAlertView::resetComfirmWithConfirmHandler(Handler handler) {
    Handler confirm;
    if (handler)
        confirm = [handler = std::move(handler)](QWidget *control, QWidget *alert) {
            handler(control, alert);
        };
    QXAlertView *alert = viewWithTitle(
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.promptNameKey")),
        localizedString(QStringLiteral("desktop_comm_common_reset_to_default_settings")),
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.sureNameKey")),
        std::move(confirm),
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.cancelNameKey")), {});
    alert->setCanSelectByTab(true);
    alert->run();
}

// ---- composing ----

void QXAlertView::setTitle(const QString &title) {
    m_title = title;
    m_titleLabel->setText(title);
    if (m_type == 1) relayout();
}

void QXAlertView::setMessage(const QString &message) {
    m_message = message;
    if (message.isNull()) return;
    ensureMessageAdded();
    showMessage(message, false);
}

void QXAlertView::setRichMessage(const QString &richText) {
    m_message = richText;
    if (richText.isNull()) return;
    ensureMessageAdded();
    showMessage(richText, true);
}

void QXAlertView::updateMessage(const QString &message) {
    if (message.isNull()) return;
    m_message = message;
    showMessage(message, false);
}

void QXAlertView::updateRichMessage(const QString &richText) {
    if (richText.isNull()) return;
    m_message = richText;
    showMessage(richText, true);
}

void QXAlertView::showMessage(const QString &text, bool rich) {
    m_messageLabel->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    m_messageLabel->setText(rich ? text : QXAlertViewRules::displayedPlainMessage(text));
}

void QXAlertView::ensureMessageAdded() {
    if (m_stackItems.contains(m_messageStackView)) return;
    appendToStack(m_messageStackView, -1);
}

void QXAlertView::appendToStack(QWidget *view, int spacingAfter) {
    if (!view) return;
    view->setParent(m_stackView);
    m_stackItems.removeAll(view);
    m_stackItems.append(view);
    m_spacingAfter.insert(view, spacingAfter);
    view->show();
    relayoutStack();
}

void QXAlertView::relayoutStack() {
    while (QLayoutItem *item = m_stackLayout->takeAt(0))
        delete item;
    for (int i = 0; i < m_stackItems.size(); ++i) {
        QWidget *view = m_stackItems.at(i);
        if (view == m_checkButton)
            m_stackLayout->addWidget(view, 0, Qt::AlignLeft);
        else
            m_stackLayout->addWidget(view);
        const int after = m_spacingAfter.value(view, -1);
        if (i + 1 < m_stackItems.size()) m_stackLayout->addSpacing(after < 0 ? m_stackSpacing : after);
    }
}

void QXAlertView::addView(QWidget *view) {
    appendToStack(view, -1);
}

void QXAlertView::createAdditonView(QWidget *view) {
    if (m_stackItems.contains(m_messageStackView)) m_spacingAfter.insert(m_messageStackView, 10);
    addView(view);
    if (view) m_spacingAfter.insert(view, 20);
    relayoutStack();
}

void QXAlertView::createCheckBoxWithTitle(const QString &title, bool isChecked, Handler checkBoxHandler) {
    if (title.isNull()) return;
    if (m_stackItems.contains(m_messageStackView)) m_spacingAfter.insert(m_messageStackView, 10);
    QPointer<QXAlertView> self(this);
    auto *box = QXStatefulButton::initWithCheckboxWithTitle(title, this, [self](QXStatefulButton *sender) {
        if (self) self->handleControlEvent(sender);
    });
    box->setTogglesOnClick(true);
    box->setFont(alertFont(12));
    box->setRepresentedObject(int(QXAlertButtonTypeCheckBox));
    setCannotClose(box, true);
    setActionHandler(box, std::move(checkBoxHandler));
    box->setState(isChecked ? 1 : 0);
    box->updateAppearance(QXStatefulControlState::normal);
    m_checkButton = box;
    appendToStack(box, 20);
    if (m_canSelectByTab) setCanBeKeyView(box, true);
}

void QXAlertView::addConfirmButtonTitle(const QString &confirmTitle, Handler confirmHandler,
                                        const QString &cancelTitle, Handler cancelhandler) {
    QPointer<QXAlertView> self(this);
    auto make = [&](bool confirm, const QString &title, Handler handler) {
        auto action = [self, confirm](QXStatefulButton *sender) {
            if (!self) return;
            if (confirm)
                self->handleConfirmAction(sender);
            else
                self->handleCancelAction(sender);
        };
        QXStatefulButton *button =
            confirm ? QXStatefulButton::initWithPositiveButtonWithTitle(title, this, action)
                    : QXStatefulButton::initWithNegativeButtonWithTitle(title, this, action);
        button->setFont(alertFont(12));
        button->setRepresentedObject(int(confirm ? QXAlertButtonTypeConfirm : QXAlertButtonTypeCancel));
        setActionHandler(button, std::move(handler));
        button->setFixedHeight(20);
        button->setMinimumWidth(std::max(70, button->sizeHint().width()));
        button->setParent(m_buttonRow);
        m_trailingLayout->addWidget(button);
        if (m_canSelectByTab) setCanBeKeyView(button, true);
    };
    if (!cancelTitle.isNull()) make(false, cancelTitle, std::move(cancelhandler));
    if (!confirmTitle.isNull()) make(true, confirmTitle, std::move(confirmHandler));
    ensureButtonStackViewAdded();
}

QWidget *QXAlertView::addLeftButtonTitle(const QString &title, Handler handler) {
    if (title.isEmpty()) return nullptr;
    auto *link = new QXXLabel(m_buttonRow);
    link->setText(title);
    link->setFont(alertFont(12));
    setApp_textColor(link, QXPalette::C104());
    link->setCursor(Qt::PointingHandCursor);
    QPointer<QXAlertView> self(this);
    QPointer<QXXLabel> guarded(link);
    link->addTarget(this, [self, guarded] {
        if (self && guarded) self->handleControlEvent(guarded);
    });
    setActionHandler(link, std::move(handler));
    setCannotClose(link, true);
    m_leadingLayout->insertWidget(0, link);
    ensureButtonStackViewAdded();
    return link;
}

void QXAlertView::ensureButtonStackViewAdded() {
    if (!m_stackItems.contains(m_buttonRow)) appendToStack(m_buttonRow, -1);
}

void QXAlertView::addControlView(QWidget *control, Handler handler) {
    if (!control) return;
    QPointer<QXAlertView> self(this);
    QPointer<QWidget> guarded(control);
    auto press = [self, guarded] {
        if (self && guarded) self->handleControlEvent(guarded);
    };
    if (auto *stateful = qobject_cast<QXStatefulButton *>(control))
        connect(stateful, &QXStatefulButton::actionSent, this, press);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        connect(button, &QAbstractButton::clicked, this, press);
    else if (auto *label = qobject_cast<QXXLabel *>(control))
        label->addTarget(this, press);
    setActionHandler(control, std::move(handler));
}

void QXAlertView::setButtonCannotClose(bool cannot, unsigned type) {
    if (QWidget *button = buttonForType(type)) setCannotClose(button, cannot);
}

QWidget *QXAlertView::buttonForType(unsigned type) const {
    if (type == QXAlertButtonTypeCheckBox) {
        if (m_checkButton && m_checkButton->representedObject() == QVariant(int(QXAlertButtonTypeCheckBox)))
            return m_checkButton;
        return nullptr;
    }
    const auto buttons = m_buttonRow->findChildren<QXStatefulButton *>(Qt::FindDirectChildrenOnly);
    for (QXStatefulButton *button : buttons) {
        bool ok = false;
        const uint code = button->representedObject().toUInt(&ok);
        if (ok && code == type) return button;
    }
    return nullptr;
}

bool QXAlertView::isChecked() const {
    return m_checkButton && m_checkButton->state() == 1;
}

void QXAlertView::setState(unsigned state) {
    m_state = state;
    const std::optional<QString> name = QXAlertViewRules::iconNameForState(state);
    m_iconView->setVisible(name.has_value());
    if (name && !name->isEmpty()) {
        const QImage image = QXImages::safeImageNamed(*name);
        QPixmap pixmap = QPixmap::fromImage(image);
        m_iconView->setPixmap(pixmap.scaled(QSize(20, 20) * pixmap.devicePixelRatio(), Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation));
    }
}

void QXAlertView::setType(unsigned type) {
    m_type = type;
    if (type != 1) {
        relayout();
        return;
    }
    setWidth(QXAlertViewRules::bubbleWidth);
    setTintColor(alertBubbleTint);
    m_stackSpacing = 10;
    relayoutStack();
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setFont(alertFont(14, QFont::Bold));
    setApp_backgroundColor(m_titleView, alertBubbleColor);
    relayout();
}

void QXAlertView::setTintColor(const QColor &color) {
    m_tintColor = color;
    if (!color.isValid()) return;
    setApp_textColor(m_titleLabel, color);
    setApp_textColor(m_messageLabel, color);
}

void QXAlertView::setWidth(qreal width) {
    m_width = width;
    relayout();
}

void QXAlertView::relayout() {
    const int m = int(QXAlertViewRules::margin(m_type));
    m_stackView->setFixedWidth(int(m_width));
    m_columnRow->setContentsMargins(m, 0, m, 0);
    if (m_type == 1) {
        // The bubble's strip: h under the top and h high, from 15 in to the right edge.
        const int h = int(QXAlertViewRules::bubbleTitleHeight(m_title));
        m_rootLayout->setContentsMargins(0, h, 0, m);
        m_titleView->setFixedHeight(h);
        m_titleView->setVisible(h > 0);
        m_titleView->layout()->setContentsMargins(15, 0, 0, 0);
    } else {
        m_rootLayout->setContentsMargins(0, 0, 0, m);
        m_titleView->setFixedHeight(int(QXAlertViewRules::titleBarHeight));
    }
    setFixedWidth(int(QXAlertViewRules::alertWidth(m_width, m_type)));
}

void QXAlertView::setCanSelectByTab(bool canSelect) {
    m_canSelectByTab = canSelect;
    const auto buttons = m_buttonRow->findChildren<QXStatefulButton *>(Qt::FindDirectChildrenOnly);
    for (QXStatefulButton *button : buttons)
        setCanBeKeyView(button, canSelect);
    if (m_checkButton) setCanBeKeyView(m_checkButton, canSelect);
}

// ---- showing ----

void QXAlertView::show() {
    showByModel(false);
}

void QXAlertView::run() {
    showByModel(true);
}

void QXAlertView::runWithoutCloseButton() {
    m_hideCloseButton = true;
    run();
}

void QXAlertView::showByModel(bool modal) {
    QPointer<QXAlertView> self(this);
    qx::dispatch::postToMain([self, modal] {
        if (!self) return;
        QXWindow *window = self->createWindow();
        if (!window) return;
        if (modal) {
            // Application-modal and shown: the caller's code goes on, the answer comes through
            // the handlers.
            window->setWindowModality(Qt::ApplicationModal);
            qx_centerAtScreen(window);
            self->positionWindow(window);
            qx_showWindow(window);
        } else {
            qx_showWindow(window);
            self->positionWindow(window);
        }
        self->m_isViewHasAppeared = true;
    });
}

QWidget *QXAlertView::orderFront() {
    QXWindow *window = createWindow();
    if (!window) return nullptr;
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    qx_showWindow(window);
    positionWindow(window);
    m_isViewHasAppeared = true;
    return window;
}

void QXAlertView::beginSheetForWindow(QWidget *parentWindow) {
    if (!parentWindow) return;
    QXWindow *window = createWindow();
    if (!window) return;
    // A window-modal child at the parent's top, centred across it.
    window->setParent(parentWindow->window(), window->windowFlags());
    window->setWindowModality(Qt::WindowModal);
    window->adjustSize();
    const QRect parentFrame = parentWindow->window()->geometry();
    window->move(parentFrame.x() + (parentFrame.width() - window->width()) / 2, parentFrame.y());
    // Placed: it stays at the parent's top.
    m_isViewHasAppeared = true;
    qx_showWindow(window);
}

QXPopover *QXAlertView::popoverOfView(QWidget *view) {
    return popoverOfView(view, QXPopoverEdgeBottom);
}

QXPopover *QXAlertView::popoverOfView(QWidget *view, int preferredEdge) {
    setType(1);
    return createBubblePopoverFromView(view, preferredEdge, view ? view->rect() : QRect());
}

QXPopover *QXAlertView::popoverOfViewOffset(QWidget *view, const QPointF &offsetPoint) {
    setType(1);
    return createBubblePopoverFromView(
        view, QXPopoverEdgeBottom, QRect(QPoint(0, 0), QSize(int(offsetPoint.x()), int(offsetPoint.y()))));
}

QXPopover *QXAlertView::createBubblePopoverFromView(QWidget *view, int preferredEdge, const QRect &rect) {
    if (!view || !view->window() || !view->window()->isVisible()) return nullptr;
    QXPopover *popover = makeBubblePopover(view->window());
    qx_showRelativeToRect(popover, rect, view, preferredEdge);
    return popover;
}

QXPopover *QXAlertView::bubbleAtScreenRect(const QRect &anchor, int preferredEdge) {
    setType(1);
    QXPopover *popover = makeBubblePopover(nullptr);
    popover->showRelativeToScreenRect(anchor, preferredEdge);
    return popover;
}

QXPopover *QXAlertView::makeBubblePopover(QWidget *parent) {
    auto *popover = new QXPopover(m_behavior, parent);
    m_popover = popover;
    // One colour for the whole bubble, black texts.
    setApp_textColor(m_messageLabel, QColor(Qt::black));
    if (!m_title.isNull()) {
        setApp_textColor(m_titleLabel, QColor(Qt::black));
        m_titleLabel->setFont(alertFont(13, QFont::Bold));
        m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    setApp_backgroundColor(this, alertBubbleColor);
    auto *controller = new QXPopoverController(this, popover);
    controller->setPopoverBackgroundColor(alertBubbleColor);
    popover->setContentViewController(controller);
    // Closed, it goes with the alert.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    return popover;
}

QXWindow *QXAlertView::createWindow() {
    QWidget *found = qx_windowWithIdentifier(m_windowIdentifier);
    switch (QXAlertViewRules::duplicateAction(m_windowIdentifier, found, m_reuseable)) {
    case QXAlertViewRules::DuplicateAction::bringForward:
        if (m_needActivateApp) found->activateWindow();
        qx_showWindow(found);
        // Nobody shows this alert any more.
        deleteLater();
        return nullptr;
    case QXAlertViewRules::DuplicateAction::replaceOld:
        closeWithWindow(found);
        break;
    case QXAlertViewRules::DuplicateAction::show:
        break;
    }
    const unsigned mask = QXAlertViewRules::windowStyleMask(m_styleMask, m_hideCloseButton);
    auto *window = new QXWindow(this, mask);
    // The alert draws its own title strip; the window has no system frame.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    if (!m_windowIdentifier.isEmpty()) qx_setWindowIdentifier(window, m_windowIdentifier);
    if (!m_title.isEmpty()) window->setWindowTitle(m_title);
    // The close button sits in the strip when the mask has one.
    if ((mask & QXWindowStyleMaskClosable) && !m_closeButton && m_type != 1) {
        auto *close = new QLabel(m_titleView);
        close->setObjectName(QStringLiteral("com.iquarn.alert.closeButton"));
        close->setPixmap(QPixmap::fromImage(QXImages::closeNormalImage()));
        close->setCursor(Qt::PointingHandCursor);
        static_cast<QHBoxLayout *>(m_titleView->layout())->insertWidget(0, close);
        auto *spacer = new QWidget(m_titleView);
        spacer->setFixedWidth(close->sizeHint().width());
        m_titleView->layout()->addWidget(spacer);
        m_closeButton = close;
        QPointer<QXWindow> guarded(window);
        eventObserver(
            close,
            [guarded](QEvent *) {
                if (guarded) guarded->close();
            },
            QEvent::MouseButtonRelease);
    }
    window->adjustSize();
    m_window = window;
    return window;
}

void QXAlertView::positionWindow(QWidget *window) {
    if (!window) return;
    window->adjustSize();
    if (!m_anchorRect.isEmpty() && repositionWindow(window, m_anchorRect)) return;
    qx_centerAtScreen(window);
}

bool QXAlertView::repositionWindow(QWidget *window, const QRectF &anchor) {
    QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary) return false;
    const QRectF primaryFrame = primary->geometry();
    QScreen *chosen = nullptr;
    for (QScreen *screen : QGuiApplication::screens()) {
        if (QXCoordinates::toBottomLeftScreenRect(QRectF(screen->geometry()), primaryFrame)
                .intersects(anchor)) {
            chosen = screen;
            break;
        }
    }
    if (!chosen) chosen = primary;
    if (!window) return false;
    const QRectF visible =
        QXCoordinates::toBottomLeftScreenRect(QRectF(chosen->availableGeometry()), primaryFrame);
    const std::optional<QPointF> origin =
        QXAlertViewRules::originNearAnchor(QSizeF(window->frameGeometry().size()), anchor, visible);
    if (!origin) return false;
    qx_setWindowOrigin(window, *origin);
    return true;
}

void QXAlertView::closeWithWindow(QWidget *window) {
    if (!window) return;
    if (qx_isModalPanel(window)) {
        window->hide();
        QPointer<QWidget> guarded(window);
        qx::dispatch::postToMain([guarded] {
            if (guarded) guarded->close();
        });
        return;
    }
    window->close();
}

// ---- the actions ----

void QXAlertView::handleConfirmAction(QWidget *control) {
    if (m_shouldCloseAlert && !m_shouldCloseAlert()) return;
    handleControlEvent(control);
}

void QXAlertView::handleCancelAction(QWidget *control) {
    handleControlEvent(control);
}

void QXAlertView::handleControlEvent(QWidget *control) {
    if (!control || !alertControlEnabled(control)) return;
    if (control->focusPolicy() != Qt::NoFocus) control->setFocus(Qt::OtherFocusReason);
    // Close first, so the handler may show the next alert at once. The window goes later.
    const bool inWindow = m_popover || (m_window && control->window() == m_window);
    if (inWindow && !cannotClose(control)) {
        if (m_popover)
            m_popover->close();
        else
            closeWithWindow(m_window);
    }
    if (const Handler handler = actionHandler(control)) handler(control, this);
}

QList<QWidget *> QXAlertView::keyViewsOf(QWidget *view) {
    QList<QWidget *> result;
    if (!view) return result;
    if (::canBeKeyView(view)) result.append(view);
    const QObjectList children = view->children();
    for (QObject *child : children)
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            result += keyViewsOf(widget);
    return result;
}

QWidget *QXAlertView::preferredInitialFirstResponder() const {
    if (QWidget *button = buttonForType(m_initialFirstResponderType)) return button;
    const auto buttons = m_buttonRow->findChildren<QXStatefulButton *>(Qt::FindDirectChildrenOnly);
    return buttons.isEmpty() ? nullptr : buttons.last();
}

void QXAlertView::showEvent(QShowEvent *event) {
    QXView::showEvent(event);
    QPointer<QXAlertView> self(this);
    qx::dispatch::postToMain([self] {
        if (self) self->afterAppearing();
    });
}

void QXAlertView::afterAppearing() {
    if (!m_isViewHasAppeared && !m_popover && m_window) {
        positionWindow(m_window);
        m_isViewHasAppeared = true;
    }
    if (!m_canSelectByTab) return;
    if (QWidget *first = preferredInitialFirstResponder())
        first->setFocus(Qt::TabFocusReason);
    else if (QWidget *own = window())
        own->setFocus(Qt::OtherFocusReason);
    const QList<QWidget *> ring = keyViewsOf(this);
    for (int i = 0; i + 1 < ring.size(); ++i)
        QWidget::setTabOrder(ring.at(i), ring.at(i + 1));
}
