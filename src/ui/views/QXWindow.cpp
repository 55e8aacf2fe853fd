#include "ui/views/QXWindow.h"

#include "platform/notification_center.h"
#include "ui/appearance/QXAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "core/persistence/QXPreferenceMonitor.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXWindowTitleView.h"
#include "ui/views/QXViewController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

bool qxWindowLoginClosed = false;

// A titled window keeps the system frame (its buttons are the only way to close it with the
// mouse); only a borderless one is frameless.
Qt::WindowFlags qxWindowFlagsForStyle(unsigned style) {
    Qt::WindowFlags flags = Qt::Window;
    if ((style & ~unsigned(QXWindowStyleMaskFullSizeContentView)) == QXWindowStyleMaskBorderless)
        return flags | Qt::FramelessWindowHint;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & QXWindowStyleMaskClosable) flags |= Qt::WindowCloseButtonHint;
    if (style & QXWindowStyleMaskMiniaturizable) flags |= Qt::WindowMinimizeButtonHint;
    if (style & QXWindowStyleMaskResizable) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// ---- modal sessions ----

struct QXModalSessionRecord {
    QPointer<QWidget> window;
    QEventLoop *loop = nullptr;
    int response = QXWindow::modalResponseStop;
    bool ending = false;
};

std::vector<QXModalSessionRecord *> &qxModalSessions() {
    static std::vector<QXModalSessionRecord *> sessions;
    return sessions;
}

void qxEndSession(QXModalSessionRecord *session, int response) {
    if (session->ending) return;
    session->ending = true;
    session->response = response;
    session->loop->exit(response);
}

// The innermost session the window runs, or none.
QXModalSessionRecord *qxSessionOfWindow(const QWidget *window) {
    if (!window) return nullptr;
    auto &sessions = qxModalSessions();
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
        if ((*it)->window == window) return *it;
    return nullptr;
}

// What closing a marked window stops: its own session; else, when it is not itself modal, the
// innermost one. Ending a session twice does nothing, so a close never reaches an outer one.
void qxStopModalForClosingWindow(QWidget *window) {
    if (QXModalSessionRecord *own = qxSessionOfWindow(window)) {
        qxEndSession(own, QXWindow::modalResponseStop);
        return;
    }
    if (qx_isModalPanel(window)) return;
    qx_stopModal();
}

// Ends the session of a window that closes or goes away while it runs modally: otherwise the
// loop would wait for a window nobody can reach.
class QXModalSessionWatcher : public QObject {
public:
    explicit QXModalSessionWatcher(QXModalSessionRecord *session)
        : m_session(session) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Hide) qxEndSession(m_session, QXWindow::modalResponseStop);
        return false;
    }

private:
    QXModalSessionRecord *m_session;
};

// Owns a shown window's keeper until the window closes.
class QXShowingWindowKeeper : public QObject {
public:
    QXShowingWindowKeeper(QWidget *window, QObject *keeper)
        : QObject(window)
        , m_keeper(keeper) {
        window->installEventFilter(this);
    }
    ~QXShowingWindowKeeper() override { release(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Close && event->isAccepted()) release();
        return false;
    }

private:
    void release() {
        if (m_keeper) m_keeper->deleteLater();
        m_keeper = nullptr;
    }
    QPointer<QObject> m_keeper;
};

QList<QPointer<QWidget>> &qxIdentifiedWindows() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

const char *const qxWindowIdentifierProperty = "qxWindowIdentifier";
const char *const qxStopModalProperty = "qxNeedStopModalWhenClosed";
const char *const qxWindowClosedProperty = "qxWindowClosed";
// Set while qx_stopModalWithResponse closes a window whose session it has already ended.
const char *const qxModalStoppedProperty = "qxModalStoppedForClose";

} // namespace

// ---- QXWindow ----

QXWindow::QXWindow(const QRect &contentRect, unsigned styleMask)
    : QWidget(nullptr)
    , m_styleMask(styleMask) {
    if (!contentRect.isEmpty()) resize(contentRect.size());
    setupWindow();
}

QXWindow::QXWindow(QWidget *view, unsigned styleMask)
    : QXWindow(view ? view->rect() : QRect(), styleMask) {
    setContentView(view);
}

QXWindow::QXWindow(QXViewController *controller, unsigned styleMask)
    : QXWindow(controller && controller->view() ? controller->view()->rect() : QRect(), styleMask) {
    setContentViewController(controller);
}

QXWindow::~QXWindow() = default;

void QXWindow::setupWindow() {
    QXKeyEquivalentDispatcher::install();
    setWindowFlags(qxWindowFlagsForStyle(m_styleMask));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setApp_backgroundColor(this, QXPalette::C001());
    m_escEnabled = true;
    qx_centerAtScreen(this);
    setupNotification();
    if (isLaunchedLoginWindowHasClosed()) themeChangeNoti();
}

void QXWindow::setupNotification() {
    auto &center = qx::NotificationCenter::defaultCenter();
    center.observe(
        this, closeOrderPanelNotification(), [this](const qx::Notification &) { closeOrderPanel(); },
        qx::NotificationCenter::Delivery::Main);
    center.observe(
        this, QXAppearanceManager::themeChangedNotification(),
        [this](const qx::Notification &) { themeChangeNoti(); }, qx::NotificationCenter::Delivery::Main);
}

void QXWindow::setContentView(QWidget *view) {
    if (m_contentView == view) return;
    if (m_contentView) {
        layout()->removeWidget(m_contentView);
        m_contentView->deleteLater();
    }
    m_contentView = view;
    if (view) {
        layout()->addWidget(view);
        view->show();
    }
}

void QXWindow::setContentViewController(QXViewController *controller) {
    m_contentViewController = controller;
    if (!controller) return;
    // The window keeps a controller nobody owns.
    if (!controller->parent()) controller->setParent(this);
    setContentView(controller->view());
}

void QXWindow::addChildWindow(QWidget *child) {
    if (!child || child == this || m_childWindows.contains(child)) return;
    m_childWindows.append(child);
    child->winId();
    winId();
    if (child->windowHandle()) child->windowHandle()->setTransientParent(windowHandle());
}

void QXWindow::removeChildWindow(QWidget *child) {
    m_childWindows.removeAll(child);
    if (child && child->windowHandle() && child->windowHandle()->transientParent() == windowHandle())
        child->windowHandle()->setTransientParent(nullptr);
}

QList<QWidget *> QXWindow::childWindows() const {
    QList<QWidget *> result;
    for (const QPointer<QWidget> &child : m_childWindows)
        if (child) result.append(child);
    return result;
}

void QXWindow::closeTradeViewControllerWithBridgeMessageParams(const QVariantMap &) {
    auto *floating = qobject_cast<QXWindow *>(m_floatingTradeWindow.data());
    if (floating && floating != this) floating->closeTradeViewControllerWithBridgeMessageParams({});
}

void QXWindow::themeChangeNoti() {
    if (!isLaunchedLoginWindowHasClosed()) return;
    m_appearance = QXAppearanceManager::sharedManager().isDarkAppearance() ? QXWindowAppearance::dark
                                                                           : QXWindowAppearance::light;
}

bool QXWindow::performKeyEquivalent(QKeyEvent *event) {
    if (m_escEnabled && event->key() == Qt::Key_Escape && !qx_isModalPanel(this) && !isHaveModalWindow()) {
        close();
        return true;
    }
    return QXKeyEquivalentDispatcher::dispatch(this, event);
}

bool QXWindow::isHaveModalWindow() {
    return qx_isContainsModalWindow();
}

bool QXWindow::isLaunchedLoginWindowHasClosed() {
    return qxWindowLoginClosed;
}
void QXWindow::setLaunchedLoginWindowHasClosed(bool closed) {
    qxWindowLoginClosed = closed;
}

const QString &QXWindow::closeOrderPanelNotification() {
    static const QString name = QStringLiteral("com.iquarn.notification.closeOrderPanel");
    return name;
}

void QXWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    // Qt clears the attribute when it schedules the deletion, so remember it here.
    if (testAttribute(Qt::WA_DeleteOnClose)) setProperty(qxWindowClosedProperty, true);
    for (QWidget *child : childWindows()) {
        auto *window = qobject_cast<QXWindow *>(child);
        if (window && window->isVisible() && window->contentViewController()) window->close();
    }
    // A marked window ends its modal session, once (see qx_setNeedStopModalWhenClosed).
    if (qx_needStopModalWhenClosed(this) && !property(qxModalStoppedProperty).toBool()) qxStopModalForClosingWindow(this);
}

// ---- QXXWindow ----

namespace {

// A window button of the title strip: a square glyph (minimise bar, zoom square, close cross) in
// C103, C101 and a C013 fill under the pointer.
class QXXWindowButton : public QAbstractButton {
public:
    QXXWindowButton(QXXWindowTitleRules::WindowButton kind, QWidget *parent)
        : QAbstractButton(parent)
        , m_kind(kind) {
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(QXXWindowTitleRules::titleBarHeight, QXXWindowTitleRules::titleBarHeight);
        static const char *const names[] = {"qxWindowMiniaturizeButton", "qxWindowZoomButton",
                                            "qxWindowCloseButton"};
        setObjectName(QLatin1String(names[int(kind)]));
        QXPreferenceMonitor::monitorPreferenceBlock(this, QXPreferencesChanges::theme(),
                                                    [this](const qx::Notification &) { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool hovered = underMouse() || isDown();
        if (hovered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QXPalette::C013().correctParam());
            painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 3, 3);
        }
        QPen pen((hovered ? QXPalette::C101() : QXPalette::C103()).correctParam());
        pen.setWidthF(1.2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF glyph = QRectF(rect()).adjusted(10, 10, -10, -10);
        switch (m_kind) {
        case QXXWindowTitleRules::WindowButton::miniaturize:
            painter.drawLine(QPointF(glyph.left(), glyph.center().y()), QPointF(glyph.right(), glyph.center().y()));
            break;
        case QXXWindowTitleRules::WindowButton::zoom:
            painter.drawRect(glyph);
            break;
        case QXXWindowTitleRules::WindowButton::close:
            painter.drawLine(glyph.topLeft(), glyph.bottomRight());
            painter.drawLine(glyph.topRight(), glyph.bottomLeft());
            break;
        }
    }

private:
    QXXWindowTitleRules::WindowButton m_kind;
};

// The frame of our own: no system frame; the button hints keep saying which buttons the style
// asked for.
Qt::WindowFlags qxXWindowFlags(unsigned style) {
    const Qt::WindowFlags flags = qxWindowFlagsForStyle(style & ~unsigned(QXWindowStyleMaskFullSizeContentView));
    // Not "customised": Qt would drop the frameless hint for a window with minimise or zoom hints.
    return (flags & ~(Qt::WindowTitleHint | Qt::CustomizeWindowHint)) | Qt::Window | Qt::FramelessWindowHint;
}

Qt::CursorShape qxXWindowResizeCursor(Qt::Edges edges) {
    const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
    const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
    if ((left && top) || (right && bottom)) return Qt::SizeFDiagCursor;
    if ((right && top) || (left && bottom)) return Qt::SizeBDiagCursor;
    if (left || right) return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}

} // namespace

QString QXXWindowTitleRules::horizontalFormat() {
    return QStringLiteral("H:|-0-[_titleView]-0-|");
}

QString QXXWindowTitleRules::verticalFormat(unsigned style) {
    return QString::asprintf("V:|-(%d)-[_titleView(%d)]", titleViewTopOffset(style), titleBarHeight);
}

int QXXWindowTitleRules::titleViewTopOffset(unsigned style) {
    return isFullSizeContent(style) ? 0 : -titleBarHeight;
}

QMargins QXXWindowTitleRules::contentInsets(unsigned style) {
    if (!isTitled(style) || isFullSizeContent(style)) return {};
    return {0, titleBarHeight, 0, 0};
}

int QXXWindowTitleRules::frameExtraHeight(unsigned style) {
    return isTitled(style) ? titleBarHeight : 0;
}

QList<QXXWindowTitleRules::WindowButton> QXXWindowTitleRules::windowButtons(unsigned style) {
    QList<WindowButton> buttons;
    if (!isTitled(style)) return buttons;
    if (style & QXWindowStyleMaskMiniaturizable) buttons.append(WindowButton::miniaturize);
    if (style & QXWindowStyleMaskResizable) buttons.append(WindowButton::zoom);
    if (style & QXWindowStyleMaskClosable) buttons.append(WindowButton::close);
    return buttons;
}

Qt::Edges QXXWindowTitleRules::resizeEdges(unsigned style, const QSize &window, const QPoint &at, bool maximized) {
    Qt::Edges edges;
    if (!(style & QXWindowStyleMaskResizable) || maximized) return edges;
    if (at.x() < 0 || at.y() < 0 || at.x() >= window.width() || at.y() >= window.height()) return edges;
    if (at.x() < resizeMargin) edges |= Qt::LeftEdge;
    if (at.x() >= window.width() - resizeMargin) edges |= Qt::RightEdge;
    if (at.y() < resizeMargin) edges |= Qt::TopEdge;
    if (at.y() >= window.height() - resizeMargin) edges |= Qt::BottomEdge;
    return edges;
}

bool QXXWindow::isGatedEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

QXXWindow::QXXWindow(QXViewController *controller, unsigned style)
    : QXWindow(controller, style | QXWindowStyleMaskFullSizeContentView)
    , m_userStyleMask(style) {
    setUpXWindow();
    // The base made the content before this window was complete: install the title now.
    if (contentView()) {
        installContent();
        if (controller && controller->view()) setTitle(controller->view()->windowTitle());
    }
    if (controller && controller->view()) resize(controller->view()->size() + QSize(0, QXXWindowTitleRules::frameExtraHeight(style)));
}

QXXWindow::QXXWindow(unsigned style, std::nullptr_t)
    : QXXWindow(static_cast<QXViewController *>(nullptr), style) {}

QXXWindow::~QXXWindow() {
    if (m_watchedHandle) m_watchedHandle->removeEventFilter(this);
    if (qApp) qApp->removeEventFilter(this);
}

QXXWindow *QXXWindow::windowWithContentView(QWidget *view, unsigned style) {
    auto *window = new QXXWindow(style, nullptr);
    const QSize size = view ? view->size() : QSize();
    window->setContentView(view);
    if (view) window->resize(size + QSize(0, QXXWindowTitleRules::frameExtraHeight(style)));
    return window;
}

QXXWindow *QXXWindow::windowWithContentRect(const QRect &contentRect, unsigned style) {
    auto *window = new QXXWindow(style, nullptr);
    if (!contentRect.isEmpty())
        window->resize(contentRect.size() + QSize(0, QXXWindowTitleRules::frameExtraHeight(style)));
    return window;
}

void QXXWindow::setUpXWindow() {
    m_enable = true;
    setWindowFlags(qxXWindowFlags(m_userStyleMask));
    setApp_backgroundColor(this, QXPalette::C101());
    setMouseTracking(true);
    qx_centerAtScreen(this);
}

void QXXWindow::setContentView(QWidget *view) {
    QXWindow::setContentView(view);
    installContent();
}

void QXXWindow::setContentViewController(QXViewController *controller) {
    QXWindow::setContentViewController(controller);
    installContent();
    QWidget *view = controller ? controller->view() : nullptr;
    setTitle(view ? view->windowTitle() : QString());
}

void QXXWindow::installContent() {
    m_contentInsets = {};
    if (QXXWindowTitleRules::isTitled(m_userStyleMask)) {
        addTitleViewToContainer(this);
        m_contentInsets = QXXWindowTitleRules::contentInsets(m_userStyleMask);
    }
    if (layout()) layout()->setContentsMargins(m_contentInsets);
    layoutTitleStrip();
}

QXView *QXXWindow::titleView() {
    if (!m_titleView) {
        QXView *view = customTitleView();
        if (!view) view = QXView::make<QXWindowTitleView>();
        m_titleView = view;
        m_titleView->setObjectName(QStringLiteral("qxWindowTitleView"));
        if (auto *standard = qobject_cast<QXWindowTitleView *>(view)) standard->setStringValue(m_title);
    }
    return m_titleView;
}

void QXXWindow::setTitleView(QXView *view) {
    if (view == m_titleView) return;
    QWidget *container = m_titleContainer;
    if (m_titleView && m_titleView->parent() == container) m_titleView->deleteLater();
    m_titleView = view;
    if (view) {
        view->setObjectName(QStringLiteral("qxWindowTitleView"));
        if (auto *standard = qobject_cast<QXWindowTitleView *>(view)) standard->setStringValue(m_title);
    }
    if (container && view) addTitleViewToContainer(container);
}

void QXXWindow::addTitleViewToContainer(QWidget *container) {
    if (!container || !QXXWindowTitleRules::isTitled(m_userStyleMask)) return;
    QXView *view = titleView();
    m_titleContainer = container;
    if (view->parentWidget() != container) view->setParent(container);
    if (container != this) container->installEventFilter(this);
    view->show();
    rebuildWindowButtons();
    layoutTitleStrip();
}

void QXXWindow::layoutTitleStrip() {
    if (!m_titleView || !m_titleContainer) return;
    QWidget *container = m_titleContainer;
    // The content's top in the container: below the insets in this window, the top elsewhere.
    const int contentTop = container == this ? m_contentInsets.top() : 0;
    const int h = QXXWindowTitleRules::titleBarHeight;
    const QRect strip(0, contentTop + QXXWindowTitleRules::titleViewTopOffset(m_userStyleMask), container->width(), h);
    m_titleView->setGeometry(strip);
    m_titleView->raise();
    // Buttons at the right end, accessories left of them; both over the strip.
    const QPoint origin = container == this ? strip.topLeft() : container->mapTo(this, strip.topLeft());
    int right = origin.x() + strip.width();
    for (int i = int(m_windowButtons.size()) - 1; i >= 0; --i) {
        QAbstractButton *button = m_windowButtons.at(i);
        if (!button) continue;
        right -= button->width();
        button->move(right, origin.y());
        button->raise();
    }
    for (int i = int(m_accessories.size()) - 1; i >= 0; --i) {
        QXViewController *accessory = m_accessories.at(i);
        QWidget *view = accessory ? accessory->view() : nullptr;
        if (!view) continue;
        right -= view->width();
        view->move(right, origin.y() + (h - view->height()) / 2);
        view->raise();
    }
}

void QXXWindow::rebuildWindowButtons() {
    const QList<QXXWindowTitleRules::WindowButton> kinds = QXXWindowTitleRules::windowButtons(m_userStyleMask);
    if (m_windowButtons.size() == kinds.size()) return;
    for (const QPointer<QAbstractButton> &button : std::as_const(m_windowButtons))
        delete button.data();
    m_windowButtons.clear();
    for (QXXWindowTitleRules::WindowButton kind : kinds) {
        auto *button = new QXXWindowButton(kind, this);
        QPointer<QXXWindow> self(this);
        connect(button, &QAbstractButton::clicked, this, [self, kind] {
            if (!self) return;
            switch (kind) {
            case QXXWindowTitleRules::WindowButton::miniaturize: self->showMinimized(); break;
            case QXXWindowTitleRules::WindowButton::zoom:
                self->isMaximized() ? self->showNormal() : self->showMaximized();
                break;
            case QXXWindowTitleRules::WindowButton::close: self->close(); break;
            }
        });
        button->show();
        m_windowButtons.append(button);
    }
}

QAbstractButton *QXXWindow::windowButton(QXXWindowTitleRules::WindowButton kind) const {
    const QList<QXXWindowTitleRules::WindowButton> kinds = QXXWindowTitleRules::windowButtons(m_userStyleMask);
    const qsizetype index = kinds.indexOf(kind);
    if (index < 0 || index >= m_windowButtons.size()) return nullptr;
    return m_windowButtons.at(index);
}

void QXXWindow::addTitlebarAccessoryViewController(QXViewController *controller) {
    if (!controller || m_accessories.contains(controller)) return;
    if (!controller->parent()) controller->setParent(this);
    m_accessories.append(controller);
    if (QWidget *view = controller->view()) {
        view->setParent(this);
        view->show();
    }
    layoutTitleStrip();
}

QList<QXViewController *> QXXWindow::titlebarAccessoryViewControllers() const {
    QList<QXViewController *> result;
    for (const QPointer<QXViewController> &controller : m_accessories)
        if (controller) result.append(controller);
    return result;
}

void QXXWindow::setTitle(const QString &title) {
    const QString text = title.isNull() ? QString(QLatin1String("")) : title;
    if (QXXWindowTitleRules::isTitled(m_userStyleMask)) {
        m_title = text;
        if (auto *standard = qobject_cast<QXWindowTitleView *>(m_titleView.data())) standard->setStringValue(text);
    }
    setWindowTitle(text);
}

QString QXXWindow::title() const {
    if (!QXXWindowTitleRules::isTitled(m_userStyleMask)) return QLatin1String("");
    if (auto *standard = qobject_cast<QXWindowTitleView *>(m_titleView.data())) return standard->stringValue();
    return m_title;
}

void QXXWindow::setEnable(bool enable) {
    if (m_enable == enable) return;
    m_enable = enable;
    // While disabled, also catch what reaches the window's widgets without passing the window
    // (the shortcuts Qt offers the focus widget first).
    if (!qApp) return;
    if (enable)
        qApp->removeEventFilter(this);
    else
        qApp->installEventFilter(this);
}

void QXXWindow::watchWindowHandle() {
    QWindow *handle = windowHandle();
    if (handle == m_watchedHandle) return;
    if (m_watchedHandle) m_watchedHandle->removeEventFilter(this);
    m_watchedHandle = handle;
    if (handle) handle->installEventFilter(this);
}

bool QXXWindow::event(QEvent *event) {
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) watchWindowHandle();
    return QXWindow::event(event);
}

void QXXWindow::resizeEvent(QResizeEvent *event) {
    QXWindow::resizeEvent(event);
    layoutTitleStrip();
}

bool QXXWindow::handleWindowEvent(QObject *handle, QEvent *event) {
    if (!isGatedEvent(event->type())) return false;
    if (!m_enable) return true; // dropped, not reported
    if (m_dispatching) return false;
    // A press on the edge of a resizable window resizes it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::Edges edges = QXXWindowTitleRules::resizeEdges(m_userStyleMask, size(), mouse->position().toPoint(),
                                                                 isMaximized() || isFullScreen());
        if (event->type() == QEvent::MouseButtonPress && edges && mouse->button() == Qt::LeftButton &&
            m_watchedHandle && m_watchedHandle->startSystemResize(edges)) {
            if (m_didSendEvent) m_didSendEvent(event);
            return true;
        }
        if (event->type() == QEvent::MouseMove && m_watchedHandle && mouse->buttons() == Qt::NoButton) {
            if (edges) {
                m_watchedHandle->setCursor(qxXWindowResizeCursor(edges));
                m_showsResizeCursor = true;
            } else if (m_showsResizeCursor) {
                // Back to the cursor of the widget under the pointer.
                m_showsResizeCursor = false;
                QWidget *under = childAt(mouse->position().toPoint());
                m_watchedHandle->setCursor(under ? under->cursor() : cursor());
            }
        }
    }
    if (!m_didSendEvent) return false;
    // Dispatch here, so the hook runs after the window has handed the event on.
    QPointer<QXXWindow> self(this);
    QPointer<QObject> target(handle);
    m_dispatching = true;
    target->event(event);
    if (!self) return true;
    m_dispatching = false;
    if (m_didSendEvent) {
        const std::function<void(QEvent *)> hook = m_didSendEvent;
        hook(event);
    }
    return true;
}

bool QXXWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched && watched == m_watchedHandle) return handleWindowEvent(watched, event);
    if (watched == m_titleContainer && watched != this && event->type() == QEvent::Resize) layoutTitleStrip();
    // Installed on the application only while disabled: drop what goes to this window's widgets.
    if (!m_enable && watched->isWidgetType() && isGatedEvent(event->type()) &&
        static_cast<QWidget *>(watched)->window() == this)
        return true;
    return QXWindow::eventFilter(watched, event);
}

void QXXWindow::closeEvent(QCloseEvent *event) {
    // Every child window first.
    for (QWidget *child : childWindows())
        if (child->isVisible()) child->close();
    QXWindow::closeEvent(event);
    if (event->isAccepted() && m_closeBlock) {
        const std::function<void()> block = m_closeBlock;
        block();
    }
}

// ---- key equivalents ----

void QXKeyEquivalentDispatcher::install() {
    static QPointer<QXKeyEquivalentDispatcher> dispatcher;
    if (dispatcher || !qApp) return;
    dispatcher = new QXKeyEquivalentDispatcher;
    dispatcher->setParent(qApp);
    qApp->installEventFilter(dispatcher);
}

bool QXKeyEquivalentDispatcher::isKeyEquivalent(const QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) return true;
    return event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
}

bool QXKeyEquivalentDispatcher::dispatch(QWidget *root, QKeyEvent *event) {
    if (!root || root->isHidden()) return false;
    if (auto *handler = dynamic_cast<QXKeyEquivalentHandler *>(root);
        handler && !qobject_cast<QXWindow *>(root))
        if (handler->performKeyEquivalent(event)) return true;
    // Copy: a handler may add or remove widgets.
    const QObjectList children = root->children();
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && dispatch(widget, event)) return true;
    }
    return false;
}

bool QXKeyEquivalentDispatcher::dispatchToWindow(QWidget *window, QKeyEvent *event) {
    if (!window) return false;
    if (auto *base = qobject_cast<QXWindow *>(window)) return base->performKeyEquivalent(event);
    return dispatch(window, event);
}

bool QXKeyEquivalentDispatcher::eventFilter(QObject *watched, QEvent *event) {
    if (!watched->isWidgetType()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isKeyEquivalent(key)) return false;
        // An ignored override travels up to the window: offer the key once, where it starts
        // (the focus widget, or the window when nothing in it has focus).
        QWidget *window = static_cast<QWidget *>(watched)->window();
        QWidget *first = QApplication::focusWidget();
        if (!first || first->window() != window) first = window;
        if (watched != first) return false;
        if (dispatchToWindow(window, key)) {
            m_consumedKey = key->key();
            m_consumedModifiers = key->modifiers();
            key->accept(); // no shortcut sees it
            return true;
        }
        m_consumedKey = 0;
        return false;
    }
    if (event->type() == QEvent::KeyPress && m_consumedKey) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool same = key->key() == m_consumedKey && key->modifiers() == m_consumedModifiers;
        m_consumedKey = 0;
        return same;
    }
    return false;
}

// ---- windows by identifier ----

void qx_setWindowIdentifier(QWidget *window, const QString &identifier) {
    if (!window) return;
    window->setProperty(qxWindowIdentifierProperty, identifier);
    auto &windows = qxIdentifiedWindows();
    windows.removeAll(QPointer<QWidget>());
    if (!windows.contains(window)) windows.append(window);
}

QString qx_windowIdentifier(const QWidget *window) {
    return window ? window->property(qxWindowIdentifierProperty).toString() : QString();
}

QWidget *qx_windowWithIdentifier(const QString &text) {
    if (text.isEmpty()) return nullptr;
    for (const QPointer<QWidget> &window : std::as_const(qxIdentifiedWindows())) {
        if (!window) continue;
        if (window->property(qxWindowClosedProperty).toBool()) continue; // released on close
        if (qx_windowIdentifier(window).contains(text, Qt::CaseSensitive)) return window;
    }
    return nullptr;
}

// ---- modal sessions ----

bool qx_isModalPanel(const QWidget *window) {
    return window && window->isVisible() && window->windowModality() != Qt::NonModal;
}

bool qx_isDarkThemeName(const QString &themeName) {
    const QString name = themeName.trimmed().toLower();
    return name.endsWith(QLatin1String(":dark")) || name.endsWith(QLatin1String("-dark"));
}

bool qx_isDarkMode() {
    return qx_isDarkThemeName(qEnvironmentVariable("GTK_THEME"));
}

bool qx_isInFullScreenMode() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget *window) { return window->isVisible() && window->isFullScreen(); });
}

bool qx_isContainsModalWindow() {
    if (QApplication::activeModalWidget()) return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (qx_isModalPanel(window)) return true;
    return false;
}

int qx_runModal(QWidget *window) {
    if (!window) return QXWindow::modalResponseStop;
    QEventLoop loop;
    QXModalSessionRecord session;
    session.window = window;
    session.loop = &loop;
    QXModalSessionWatcher watcher(&session);
    const Qt::WindowModality previous = window->windowModality();
    const bool wasVisible = window->isVisible();
    if (wasVisible) window->hide(); // modality changes only take effect on show
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop,
                     [&session] { qxEndSession(&session, QXWindow::modalResponseStop); });
    qxModalSessions().push_back(&session);
    if (!session.ending) loop.exec();
    auto &sessions = qxModalSessions();
    sessions.erase(std::remove(sessions.begin(), sessions.end(), &session), sessions.end());
    if (session.window) {
        session.window->removeEventFilter(&watcher);
        const bool visible = session.window->isVisible();
        if (visible) session.window->hide();
        session.window->setWindowModality(previous);
        if (visible) session.window->show();
    }
    return session.response;
}

void qx_saftyRunModalForWindow(QWidget *window) {
    if (!window || !qApp) return;
    QPointer<QWidget> guarded(window);
    QMetaObject::invokeMethod(
        qApp,
        [guarded] {
            if (guarded) qx_runModal(guarded);
        },
        Qt::QueuedConnection);
}

bool qx_isInModalSession() {
    return !qxModalSessions().empty();
}

void qx_stopModal(int response) {
    // The innermost session only: one already ending stays the target, so a second stop before
    // its loop has returned never ends the session around it.
    auto &sessions = qxModalSessions();
    if (!sessions.empty()) qxEndSession(sessions.back(), response);
}

bool qx_isRunningModal(const QWidget *window) {
    const QXModalSessionRecord *session = qxSessionOfWindow(window);
    return session && !session->ending;
}

void qx_stopModalWithResponse(QWidget *window, int response) {
    // The response must win over the stop the closing window's own session would report.
    if (QXModalSessionRecord *own = qxSessionOfWindow(window))
        qxEndSession(own, response);
    else
        qx_stopModal(response);
    if (!window) return;
    QPointer<QWidget> guarded(window);
    window->setProperty(qxModalStoppedProperty, true);
    window->close();
    if (guarded) guarded->setProperty(qxModalStoppedProperty, QVariant());
}

void qx_setNeedStopModalWhenClosed(QWidget *window, bool stop) {
    if (window) window->setProperty(qxStopModalProperty, stop);
}

bool qx_needStopModalWhenClosed(const QWidget *window) {
    return window && window->property(qxStopModalProperty).toBool();
}

// ---- showing and placing windows ----

void qx_showWindow(QWidget *window, QObject *keeper) {
    if (!window) return;
    if (keeper) new QXShowingWindowKeeper(window, keeper);
    window->show();
    window->raise();
    window->activateWindow();
}

void qx_centerAtRect(QWidget *window, const QRect &rect) {
    if (!window) return;
    const QSize size = window->frameGeometry().size();
    window->move(rect.x() + (rect.width() - size.width()) / 2,
                 rect.y() + (rect.height() - size.height()) / 2);
}

void qx_centerAtScreen(QWidget *window) {
    if (!window) return;
    QScreen *screen = nullptr;
    if (QWidget *active = QApplication::activeWindow()) screen = active->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    qx_centerAtRect(window, screen ? screen->availableGeometry() : QRect());
}

void qx_hideAllWindowButtons(QWidget *window) {
    if (!window) return;
    Qt::WindowFlags flags = window->windowFlags();
    flags |= Qt::CustomizeWindowHint;
    flags &= ~(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    const bool visible = window->isVisible();
    window->setWindowFlags(flags);
    if (visible) window->show(); // changing the flags hides a window
}

void qx_beginShakeAnimation(QWidget *window) {
    if (!window) return;
    static const char *const name = "qxShakeAnimation";
    QPoint origin = window->pos();
    if (auto *running =
            window->findChild<QVariantAnimation *>(QLatin1String(name), Qt::FindDirectChildrenOnly)) {
        origin = running->property("qxOrigin").toPoint();
        running->stop();
        delete running;
    }
    // The path: the origin, then twenty times left and right, then back.
    const double offset = window->width() * double(0.01f);
    std::vector<double> stops{0.0};
    for (int i = 0; i < 20; ++i) {
        stops.push_back(-offset);
        stops.push_back(offset);
    }
    stops.push_back(0.0);
    auto *animation = new QVariantAnimation(window);
    animation->setObjectName(QLatin1String(name));
    animation->setProperty("qxOrigin", origin);
    animation->setDuration(500);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QPointer<QWidget> guarded(window);
    QObject::connect(animation, &QVariantAnimation::valueChanged, window,
                     [guarded, origin, stops](const QVariant &v) {
                         if (!guarded) return;
                         const double position = v.toDouble() * double(stops.size() - 1);
                         const std::size_t i = std::min(std::size_t(position), stops.size() - 2);
                         const double x = stops[i] + (stops[i + 1] - stops[i]) * (position - double(i));
                         guarded->move(origin.x() + qRound(x), origin.y());
                     });
    QObject::connect(animation, &QVariantAnimation::finished, window, [guarded, origin] {
        if (guarded) guarded->move(origin);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- style ----

int QXViewStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay) return toolTipWakeUpDelay;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

namespace {
QPointer<QWidget> &qxWindowRegisteredMainWindow() {
    static QPointer<QWidget> window;
    return window;
}
} // namespace

QWidget *qx_mainWindow() {
    QPointer<QWidget> &window = qxWindowRegisteredMainWindow();
    if (window) return window;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *candidate : windows) {
        if (candidate->inherits("QXMainWindow")) {
            window = candidate;
            break;
        }
    }
    return window;
}

void qx_setMainWindow(QWidget *window) {
    qxWindowRegisteredMainWindow() = window;
}

bool qx_isMainWindow(const QWidget *window) {
    if (!window) return false;
    const QPointer<QWidget> &registered = qxWindowRegisteredMainWindow();
    return (registered && registered == window) || window->inherits("QXMainWindow");
}
