#include "ui/popups/QXHUDViewController.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/dispatch.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXLabel.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/popups/QXPopUpWindowController.h"
#include "ui/views/QXWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const char *const hudPositionProperty = "qx_position";

} // namespace

// ---- rules ----

QXHUDRules::ButtonScheme QXHUDRules::buttonScheme(int index, int count, bool reversed) {
    const ButtonScheme yellow{"C503", "C106"};
    const ButtonScheme grey{"C504", "C105"};
    const bool greyButton = count == 1 ? reversed : ((index + 1 == count) != reversed);
    return greyButton ? grey : yellow;
}

bool QXHUDRules::pressesOnlyButton(int key, int arrangedButtonCount) {
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && arrangedButtonCount == 1;
}

QString QXHUDRules::plainMessage(const QString &message) {
    QString text = message;
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return text + u'\n';
}

unsigned QXHUDRules::systemStyleMask(bool disableCloseButton) {
    unsigned mask = QXWindowStyleMaskTitled | QXWindowStyleMaskFullSizeContentView;
    if (!disableCloseButton) mask |= QXWindowStyleMaskClosable;
    return mask;
}

QFont QXHUDRules::standardFontForRatio(double size, double devicePixelRatio) {
    return QXDigitFontWithWeight(size, devicePixelRatio >= 2.0 ? QFont::Normal : QFont::DemiBold);
}

QFont QXHUDRules::standardFont(double size) {
    QScreen *screen = QGuiApplication::primaryScreen();
    return standardFontForRatio(size, screen ? screen->devicePixelRatio() : 1.0);
}

// ---- key view ----

void QXHUDKeyView::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_enterKeyBlock)
        m_enterKeyBlock(event);
    QXView::keyPressEvent(event);
}

// ---- the controller ----

QXHUDViewController::QXHUDViewController(const std::optional<QString> &title, const QString &message,
                                         const QStringList &buttons, Handler handler, QObject *parent)
    : QXViewController(parent) {
    setUp(title, std::nullopt, message, nullptr, buttons, std::move(handler));
}

QXHUDViewController::QXHUDViewController(const std::optional<QString> &title,
                                         const QXAttributedText &attributedMessage,
                                         const QStringList &buttons, Handler handler, QObject *parent)
    : QXViewController(parent) {
    setUp(title, attributedMessage, std::nullopt, nullptr, buttons, std::move(handler));
}

QXHUDViewController::QXHUDViewController(const std::optional<QString> &title, QWidget *customView,
                                         const QStringList &buttons, Handler handler, QObject *parent)
    : QXViewController(parent) {
    setUp(title, std::nullopt, std::nullopt, customView, buttons, std::move(handler));
}

QXHUDViewController::~QXHUDViewController() {
    // The panel (with its column, labels and buttons) when the view never took it.
    if (m_backgroundView && !m_backgroundView->parent()) delete m_backgroundView.data();
}

QXHUDViewController *QXHUDViewController::hudWithTitle(const std::optional<QString> &title,
                                                       const QString &message, const QStringList &buttons,
                                                       Handler handler) {
    return new QXHUDViewController(title, message, buttons, std::move(handler));
}

QXHUDViewController *QXHUDViewController::hudWithTitle(const std::optional<QString> &title,
                                                       const QXAttributedText &attributedMessage,
                                                       const QStringList &buttons, Handler handler) {
    return new QXHUDViewController(title, attributedMessage, buttons, std::move(handler));
}

QXHUDViewController *QXHUDViewController::hudWithTitle(const std::optional<QString> &title,
                                                       QWidget *customView, const QStringList &buttons,
                                                       Handler handler) {
    return new QXHUDViewController(title, customView, buttons, std::move(handler));
}

QXHUDViewController *QXHUDViewController::hudWithMessage(const QString &message) {
    return new QXHUDViewController(std::nullopt, message, {}, {});
}

void QXHUDViewController::setUp(const std::optional<QString> &title,
                                const std::optional<QXAttributedText> &attributedMessage,
                                const std::optional<QString> &message, QWidget *customView,
                                const QStringList &buttons, Handler handler) {
    if (title) setTitle(*title);
    if (attributedMessage) setAttributedContentString(*attributedMessage);
    if (message) setContentString(QXHUDRules::plainMessage(*message));
    if (customView) addToTopArea(customView);
    m_handler = std::move(handler);

    contentView();
    m_contentLayout->addWidget(buttonsStackView(), 0, Qt::AlignHCenter);
    QStringList titles = buttons;
    if (titles.isEmpty())
        titles.append(localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.main.sureNameKey"), "确定"));
    for (qsizetype i = 0; i < titles.size(); ++i) {
        QXSystemButton *button = createButtonWithTitle(titles[i]);
        setQx_position(button, i);
        m_buttonsLayout->addWidget(button);
    }
    colourButtons(false);
    if (titles.size() > 2) changeContentWidth(QXHUDRules::panelWidth(int(titles.size())));

    // The cross: 14 × 14, 20 below the panel's top and 20 inside its right edge.
    closeButton();
}

void QXHUDViewController::colourButtons(bool reversed) {
    const QList<QWidget *> buttons = buttonArrangedViews();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        auto *button = qobject_cast<QXSystemButton *>(buttons[i]);
        if (!button) continue;
        const QXHUDRules::ButtonScheme scheme =
            QXHUDRules::buttonScheme(int(i), int(buttons.size()), reversed);
        button->setBackgroundColor(QXPalette::color(QLatin1String(scheme.background)));
        button->setTitleColor(QXPalette::color(QLatin1String(scheme.title)));
    }
}

// ---- views ----

QXView *QXHUDViewController::backgroundView() {
    if (!m_backgroundView) {
        m_backgroundView = QXView::make<QXView>();
        setApp_backgroundColor(m_backgroundView, QXPalette::C001());
        setApp_borderColor(m_backgroundView, QXPalette::C502());
        m_backgroundView->qxLayer().cornerRadius = 5;
        m_backgroundView->qxLayer().borderWidth = 1;
        m_backgroundView->installEventFilter(this);
    }
    return m_backgroundView;
}

QWidget *QXHUDViewController::contentView() {
    if (!m_contentView) {
        QXView *panel = backgroundView();
        m_contentView = new QWidget(panel);
        m_contentLayout = new QVBoxLayout(m_contentView);
        m_contentLayout->setContentsMargins(0, 0, 0, 0);
        m_contentLayout->setSpacing(QXHUDRules::spacing);
        auto *panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(20, 20, 20, 30);
        panelLayout->addWidget(m_contentView, 0, Qt::AlignVCenter);
    }
    return m_contentView;
}

QWidget *QXHUDViewController::buttonsStackView() {
    if (!m_buttonsStackView) {
        m_buttonsStackView = new QWidget(contentView());
        m_buttonsLayout = new QHBoxLayout(m_buttonsStackView);
        m_buttonsLayout->setContentsMargins(0, 0, 0, 0);
        m_buttonsLayout->setSpacing(QXHUDRules::spacing);
    }
    return m_buttonsStackView;
}

QXLabel *QXHUDViewController::topLabel() {
    if (!m_topLabel) {
        m_topLabel = new QXLabel(contentView());
        m_topLabel->hide();
        m_topLabel->setFont(QXHUDRules::standardFont(15));
        m_topLabel->setTextFormat(Qt::PlainText);
        m_topLabel->setAlignment(Qt::AlignCenter);
        // Wraps at the column's width (300 points for the standard panel).
        m_topLabel->setWordWrap(true);
        setApp_textColor(m_topLabel, QXPalette::C102());
    }
    return m_topLabel;
}

QXLabel *QXHUDViewController::contentLabel() {
    if (!m_contentLabel) {
        m_contentLabel = new QXLabel(contentView());
        m_contentLabel->hide();
        m_contentLabel->setFont(QXHUDRules::standardFont(13));
        m_contentLabel->setTextFormat(Qt::PlainText);
        m_contentLabel->setWordWrap(true);
        m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setApp_textColor(m_contentLabel, QXPalette::C101());
    }
    return m_contentLabel;
}

QXSystemButton *QXHUDViewController::closeButton() {
    if (!m_closeButton) {
        m_closeButton = new QXSystemButton(backgroundView());
        m_closeButton->setImageOnly(true);
        m_closeButton->setBordered(false);
        m_closeButton->setFocusPolicy(Qt::NoFocus);
        m_closeButton->setIgnoresMultiClick(true);
        m_closeButton->setFixedSize(14, 14);
        m_closeButton->setIconSize(QSize(14, 14));
        setApp_image(m_closeButton, QXImages::appImage(QXImages::closeNormalImage()));
        m_closeButton->hide();
        connect(m_closeButton, &QAbstractButton::clicked, this, [this] { handleCloseButtonEvent(); });
        placeCloseButton();
    }
    return m_closeButton;
}

void QXHUDViewController::placeCloseButton() {
    if (!m_closeButton || !m_backgroundView) return;
    m_closeButton->move(m_backgroundView->width() - 20 - 14, 20);
    m_closeButton->raise();
}

bool QXHUDViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_backgroundView && event->type() == QEvent::Resize) placeCloseButton();
    return QXViewController::eventFilter(watched, event);
}

QList<QWidget *> QXHUDViewController::contentArrangedViews() const {
    QList<QWidget *> views;
    if (!m_contentLayout) return views;
    for (int i = 0; i < m_contentLayout->count(); ++i)
        if (QWidget *widget = m_contentLayout->itemAt(i)->widget()) views.append(widget);
    return views;
}

QList<QWidget *> QXHUDViewController::buttonArrangedViews() const {
    QList<QWidget *> views;
    if (!m_buttonsLayout) return views;
    for (int i = 0; i < m_buttonsLayout->count(); ++i)
        if (QWidget *widget = m_buttonsLayout->itemAt(i)->widget()) views.append(widget);
    return views;
}

QXSystemButton *QXHUDViewController::buttonAtIndex(qint64 index) const {
    for (QWidget *view : buttonArrangedViews())
        if (auto *button = qobject_cast<QXSystemButton *>(view); button && qx_position(button) == index)
            return button;
    return nullptr;
}

qint64 QXHUDViewController::qx_position(const QXSystemButton *button) {
    return button ? button->property(hudPositionProperty).toLongLong() : 0;
}

void QXHUDViewController::setQx_position(QXSystemButton *button, qint64 position) {
    if (button) button->setProperty(hudPositionProperty, position);
}

// ---- the column ----

void QXHUDViewController::addToTopArea(QWidget *view) {
    if (!view) return;
    contentView();
    // The top area ends where the button row (or anything added after it) starts.
    // The labels span the column (their own alignment places the text); the rest is centred.
    const bool centred = view != m_contentLabel && view != m_topLabel;
    m_contentLayout->insertWidget(m_topAreaCount++, view, 0, centred ? Qt::AlignHCenter : Qt::Alignment());
    view->show();
}

void QXHUDViewController::ensureInColumn(QWidget *view) {
    if (!contentArrangedViews().contains(view)) addToTopArea(view);
}

QString QXHUDViewController::title() const {
    return m_topLabel ? m_topLabel->text() : QString();
}

void QXHUDViewController::removeTitleFromColumn() {
    const int index = m_topLabel && m_contentLayout ? m_contentLayout->indexOf(m_topLabel) : -1;
    if (index < 0) return;
    m_contentLayout->removeWidget(m_topLabel);
    if (index < m_topAreaCount) --m_topAreaCount;
    m_topLabel->hide();
}

void QXHUDViewController::setTitle(const QString &title) {
    // The controller's own title: a window taking its title from its content shows it.
    if (isViewLoaded() && view()) view()->setWindowTitle(title);
    m_pendingTitle = title;
    ensureInColumn(topLabel());
    topLabel()->setText(title);
}

void QXHUDViewController::setContentString(const QString &string) {
    m_contentString = string;
    contentLabel()->setTextFormat(Qt::PlainText);
    contentLabel()->setText(string);
    ensureInColumn(contentLabel());
}

void QXHUDViewController::setAttributedContentString(const QXAttributedText &string) {
    m_attributedContentString = string;
    ensureInColumn(contentLabel());
    contentLabel()->setTextFormat(Qt::RichText);
    contentLabel()->setText(qx_richTextFromAttributedText(string));
}

void QXHUDViewController::setTitleColor(const APPColor &color) {
    m_titleColor = color;
    ensureInColumn(topLabel());
    setApp_textColor(topLabel(), color);
}

void QXHUDViewController::setBackgroundColor(const APPColor &color) {
    m_backgroundColor = color;
    setApp_backgroundColor(backgroundView(), color);
}

void QXHUDViewController::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    ensureInColumn(contentLabel());
    // Plain or styled, the label's alignment is the message's (a styled message keeps its runs).
    contentLabel()->setAlignment(alignment | Qt::AlignVCenter);
}

QXSystemButton *QXHUDViewController::createButtonWithTitle(const QString &title) {
    auto *button = new QXSystemButton(buttonsStackView());
    button->setText(title);
    button->setTitleColor(QXPalette::C101());
    button->setNoHighlights(true);
    button->setCornerRadius(3);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(QXHUDRules::standardFont(12));
    button->setIgnoresMultiClick(true);
    button->setFixedSize(QXHUDRules::buttonWidth, QXHUDRules::buttonHeight);
    QPointer<QXSystemButton> guarded(button);
    connect(button, &QAbstractButton::clicked, this, [this, guarded] {
        if (guarded) handleButtonClickEvent(guarded);
    });
    return button;
}

void QXHUDViewController::handleButtonClickEvent(QXSystemButton *sender) {
    QPointer<QXHUDViewController> self(this);
    if (m_handler) m_handler(buttonArrangedViews().indexOf(sender), sender);
    if (self) QXPopupHelper::qx_closeWindow(this);
}

void QXHUDViewController::handleCloseButtonEvent() {
    QXPopupHelper::qx_closeWindow(this);
}

// ---- customisation ----

QXHUDViewController *QXHUDViewController::systemStyle() {
    m_isSystemStyle = true;
    changeContentWidth(350);
    backgroundView()->qxLayer().cornerRadius = 0;
    backgroundView()->qxLayer().borderWidth = 0;
    backgroundView()->update();
    if (isViewLoaded()) {
        removeTitleFromColumn();
        layoutPanel();
    }
    return this;
}

QXHUDViewController *QXHUDViewController::systemStyleWithoutCloseButton(bool disable) {
    m_isDisableCloseButton = disable;
    return systemStyle();
}

QXHUDViewController *QXHUDViewController::showCloseButton(bool show) {
    closeButton()->setVisible(show);
    placeCloseButton();
    return this;
}

QXHUDViewController *QXHUDViewController::withoutButtons(bool without) {
    m_withoutButtons = without;
    return this;
}

QXHUDViewController *QXHUDViewController::reverseButtonState(bool reverse) {
    if (reverse) colourButtons(true);
    return this;
}

QXHUDViewController *QXHUDViewController::highlightedAllButtonState(bool highlighted) {
    if (!highlighted) return this;
    for (QWidget *view : buttonArrangedViews()) {
        if (auto *button = qobject_cast<QXSystemButton *>(view)) {
            button->setBackgroundColor(QXPalette::C102());
            button->setTitleColor(QColor(Qt::black));
        }
    }
    return this;
}

QXHUDViewController *QXHUDViewController::changeWindowColor(const APPColor &color) {
    m_windowBackgroundColor = color;
    return this;
}

QXHUDViewController *QXHUDViewController::changeBackgroundColor(const APPColor &color) {
    setBackgroundColor(color);
    return this;
}

QXHUDViewController *QXHUDViewController::changeTitleColor(const APPColor &color) {
    setTitleColor(color);
    return this;
}

QXHUDViewController *QXHUDViewController::changeContentTextColor(const APPColor &color) {
    setApp_textColor(contentLabel(), color);
    return this;
}

QXHUDViewController *QXHUDViewController::changeContentWidth(qreal width) {
    m_contentWidth = width;
    m_contentSize.reset();
    if (isViewLoaded()) layoutPanel();
    return this;
}

QXHUDViewController *QXHUDViewController::setContentSize(const QSize &size) {
    m_contentSize = size;
    m_contentWidth.reset();
    if (isViewLoaded()) layoutPanel();
    return this;
}

QXHUDViewController *QXHUDViewController::changeButtonBackgroundColor(const APPColor &color, qint64 index) {
    if (QXSystemButton *button = buttonAtIndex(index)) button->setBackgroundColor(color);
    return this;
}

QXHUDViewController *QXHUDViewController::changeButtonTitleColor(const APPColor &color, qint64 index) {
    if (QXSystemButton *button = buttonAtIndex(index)) button->setTitleColor(color);
    return this;
}

QXHUDViewController *QXHUDViewController::addAlignment(Qt::Alignment alignment) {
    setAlignment(alignment);
    return this;
}

QXHUDViewController *QXHUDViewController::addWindowIdentifier(const QString &identifier) {
    m_windowIdentifier = identifier;
    return this;
}

// ---- loading and appearing ----

void QXHUDViewController::loadView() {
    auto *root = QXView::make<QXHUDKeyView>();
    root->setFocusPolicy(Qt::StrongFocus);
    QPointer<QXHUDViewController> weak(this);
    root->setEnterKeyBlock([weak](QKeyEvent *event) {
        if (!weak || !QXHUDRules::pressesOnlyButton(event->key(), int(weak->buttonArrangedViews().size())))
            return;
        QPointer<QXSystemButton> button = qobject_cast<QXSystemButton *>(weak->buttonArrangedViews().first());
        qx::dispatch::postToMain([weak, button] {
            if (weak && button) weak->handleButtonClickEvent(button);
        });
    });
    setApp_backgroundColor(root, QXPalette::C001());
    setView(root);
}

void QXHUDViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    QWidget *root = view();
    if (!m_pendingTitle.isEmpty()) root->setWindowTitle(m_pendingTitle);
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(backgroundView());
    if (m_isSystemStyle) removeTitleFromColumn();
    layoutPanel();
}

void QXHUDViewController::layoutPanel() {
    QWidget *root = view();
    QXView *panel = backgroundView();
    auto *rootLayout = root ? static_cast<QVBoxLayout *>(root->layout()) : nullptr;
    if (!rootLayout) return;
    panel->setMinimumSize(0, 0);
    panel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (m_contentSize) {
        panel->setFixedSize(*m_contentSize);
        rootLayout->setAlignment(panel, Qt::AlignCenter);
    } else {
        panel->setFixedWidth(int(m_contentWidth.value_or(350)));
        // System style: the panel is the whole view; otherwise it sits in the middle.
        rootLayout->setAlignment(panel, m_isSystemStyle ? Qt::Alignment() : Qt::AlignCenter);
    }
    rootLayout->activate();
    if (!root->isVisible()) root->resize(root->sizeHint());
    placeCloseButton();
}

void QXHUDViewController::closeHostingWindowLater() {
    if (m_closeScheduled) return;
    m_closeScheduled = true;
    QPointer<QWidget> host = QXPopupHelper::qx_window(this);
    qx::dispatch::runOnMainAfter(qint64(QXHUDRules::closeDelayMs), [host] {
        if (host) host->close();
    });
}

void QXHUDViewController::viewDidAppear() {
    QXViewController::viewDidAppear();
    QWidget *host = QXPopupHelper::qx_window(this);
    if (!host || m_adjustedHost == host) return;
    m_adjustedHost = host;
    if (m_windowBackgroundColor) setApp_backgroundColor(host, *m_windowBackgroundColor);
    if (!m_windowIdentifier.isEmpty()) {
        // Another window with the identifier keeps the place; the hosting window never counts.
        if (qx_windowWithIdentifierExcept(m_windowIdentifier, host))
            closeHostingWindowLater();
        else
            qx_setWindowIdentifier(host, m_windowIdentifier);
    }
    host->activateWindow();
    view()->setFocus(Qt::OtherFocusReason);
    if (m_withoutButtons) buttonsStackView()->hide();
    if (host->width() == 0) closeHostingWindowLater();
    if (qx_isContainsModalWindow()) qx_centerAtScreen(host);
    if (m_isSystemStyle) {
        qx_centerAtScreen(host);
        const Qt::WindowFlags flags = qx_hudWindowFlagsForStyle(host->windowFlags(), m_isDisableCloseButton);
        if (flags != host->windowFlags()) {
            host->setWindowFlags(flags);
            host->show();
            view()->setFocus(Qt::OtherFocusReason);
        }
    }
}

Qt::WindowFlags qx_hudWindowFlagsForStyle(Qt::WindowFlags flags, bool disableCloseButton) {
    flags &= ~(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
               Qt::WindowCloseButtonHint);
    flags |= Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (QXHUDRules::systemStyleMask(disableCloseButton) & QXWindowStyleMaskClosable)
        flags |= Qt::WindowCloseButtonHint;
    return flags;
}

QWidget *qx_windowWithIdentifierExcept(const QString &text, const QWidget *host) {
    if (text.isEmpty()) return nullptr;
    auto *window = const_cast<QWidget *>(host);
    const QString own = qx_windowIdentifier(window);
    if (!window || !own.contains(text, Qt::CaseSensitive)) return qx_windowWithIdentifier(text);
    // The host would match: take its identifier away for the search, then give it back.
    qx_setWindowIdentifier(window, QString());
    QWidget *found = qx_windowWithIdentifier(text);
    qx_setWindowIdentifier(window, own);
    return found;
}
