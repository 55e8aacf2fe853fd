#include "ui/views/QXWindow.h"

#include "platform/notification_center.h"
#include "ui/appearance/QXAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXViewController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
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
        if (window && window->contentViewController()) window->close();
    }
    // A modal window ends its own session when it hides (qx_runModal); a marked window ends
    // the innermost session, once.
    if (!qx_isModalPanel(this) && qx_needStopModalWhenClosed(this) && qx_isInModalSession()) qx_stopModal();
}

// ---- QXXWindow ----

QXXWindow::QXXWindow(QXViewController *controller, unsigned style)
    : QXWindow(controller, style | QXWindowStyleMaskFullSizeContentView)
    , m_userStyleMask(style) {
    m_titleView = QXView::make<QXView>();
    m_titleView->setFixedHeight(int(qx_titleBarHeight));
    auto *titleLayout = new QHBoxLayout(m_titleView);
    titleLayout->setContentsMargins(8, 0, 8, 0);
    auto *label = new QLabel(m_titleView);
    label->setObjectName(QStringLiteral("qxWindowTitleLabel"));
    label->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(label);
    // Dragging the strip moves the frameless window.
    m_titleView->installEventFilter(this);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_titleView);
    m_titleView->setVisible(windowFlags().testFlag(Qt::FramelessWindowHint));
    setApp_backgroundColor(this, QXPalette::C101());
}

void QXXWindow::setTitle(const QString &title) {
    setWindowTitle(title);
    if (auto *label = m_titleView->findChild<QLabel *>(QStringLiteral("qxWindowTitleLabel")))
        label->setText(title);
}

void QXXWindow::setWindowDidSendEvent(std::function<void(QEvent *)> callback) {
    m_didSendEvent = std::move(callback);
    qApp->removeEventFilter(this);
    if (m_didSendEvent) qApp->installEventFilter(this);
}

bool QXXWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_titleView && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return true;
    }
    if (m_didSendEvent && watched->isWidgetType()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (static_cast<QWidget *>(watched)->window() == this && event->spontaneous())
                m_didSendEvent(event);
            break;
        default:
            break;
        }
    }
    return QXWindow::eventFilter(watched, event);
}

void QXXWindow::closeEvent(QCloseEvent *event) {
    QXWindow::closeEvent(event);
    if (event->isAccepted() && m_closeBlock) m_closeBlock();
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
    auto &sessions = qxModalSessions();
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
        if ((*it)->ending) continue;
        qxEndSession(*it, response);
        return;
    }
}

void qx_stopModalWithResponse(QWidget *window, int response) {
    // The response must win over the stop the closing window's own session would report.
    qx_stopModal(response);
    if (window) window->close();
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
