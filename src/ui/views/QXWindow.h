// The base window, the window with a custom title view, and the window services every screen
// uses: the per-window key-equivalent dispatcher, the registry by identifier, modal sessions,
// child windows, centring and keeping a shown window's owner alive until it closes.
//
// QXWindow: a top-level widget, released when closed (WA_DeleteOnClose; the main window turns
// it off), with the themed background C001, centred on the screen when made. Escape closes it
// unless turned off, unless it is itself modal and unless any modal window is open. Closing it
// closes its child windows that have a content view controller, and ends the modal session
// when it is marked to. It follows the dark or light theme once the start-up login window has
// closed, and closes its floating trade ticket when "com.iquarn.notification.closeOrderPanel"
// is posted.
#pragma once

#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"

#include <QList>
#include <QPointer>
#include <QProxyStyle>
#include <QString>
#include <QWidget>

#include <functional>

// The window style bits of our window factories.
enum QXWindowStyleMask : unsigned {
    QXWindowStyleMaskBorderless = 0,
    QXWindowStyleMaskTitled = 1 << 0,
    QXWindowStyleMaskClosable = 1 << 1,
    QXWindowStyleMaskMiniaturizable = 1 << 2,
    QXWindowStyleMaskResizable = 1 << 3,
    QXWindowStyleMaskFullSizeContentView = 1 << 15,
};

enum class QXWindowAppearance { inherited, dark, light };

class QXWindow : public QWidget, public QXKeyEquivalentHandler {
    Q_OBJECT
public:
    // The modal response of a session stopped without one.
    static constexpr int modalResponseStop = -1000;

    explicit QXWindow(const QRect &contentRect = {},
                      unsigned styleMask = QXWindowStyleMaskTitled | QXWindowStyleMaskClosable);
    // The view's size as content size (zero without a view); the view becomes the content.
    QXWindow(QWidget *view, unsigned styleMask);
    // The same with the controller's view; the controller becomes the content view controller.
    QXWindow(QXViewController *controller, unsigned styleMask);
    ~QXWindow() override;

    unsigned styleMask() const { return m_styleMask; }

    QWidget *contentView() const { return m_contentView; }
    // Takes the view over (a null view removes the content).
    void setContentView(QWidget *view);
    QXViewController *contentViewController() const { return m_contentViewController; }
    void setContentViewController(QXViewController *controller);

    bool isEscEnabled() const { return m_escEnabled; }
    void setIsEscEnabled(bool enabled) { m_escEnabled = enabled; }

    // Child windows: shown above this one (transient) and closed with it when they have a
    // content view controller. Held weakly.
    void addChildWindow(QWidget *child);
    void removeChildWindow(QWidget *child);
    QList<QWidget *> childWindows() const;

    // The floating trade ticket attached to this window (held weakly).
    QWidget *floatingTradeWindow() const { return m_floatingTradeWindow; }
    void setFloatingTradeWindow(QWidget *window) { m_floatingTradeWindow = window; }
    // A floating trade window answers its page and closes itself (subclasses); any other base
    // window forwards, without parameters, to its floating trade window when it has one.
    virtual void closeTradeViewControllerWithBridgeMessageParams(const QVariantMap &params = {});
    void closeOrderPanel() { closeTradeViewControllerWithBridgeMessageParams({}); }

    // Re-applies the appearance (see the header comment).
    void themeChangeNoti();
    QXWindowAppearance appearance() const { return m_appearance; }

    // Escape first (see the header), then the views of the window.
    bool performKeyEquivalent(QKeyEvent *event) override;

    static bool isHaveModalWindow();

    // Set by the shell once the login window shown at start-up has closed.
    static bool isLaunchedLoginWindowHasClosed();
    static void setLaunchedLoginWindowHasClosed(bool closed);
    static const QString &closeOrderPanelNotification(); // "com.iquarn.notification.closeOrderPanel"

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setupWindow();
    void setupNotification();

    unsigned m_styleMask = 0;
    bool m_escEnabled = true;
    QPointer<QWidget> m_contentView;
    QPointer<QXViewController> m_contentViewController;
    QList<QPointer<QWidget>> m_childWindows;
    QPointer<QWidget> m_floatingTradeWindow;
    QXWindowAppearance m_appearance = QXWindowAppearance::inherited;
};

// The base window with a custom title view. A titled one keeps the system frame, which shows
// the title; a borderless one is frameless and shows its title view instead (a strip of
// titleBarHeight at the top with the title, moving the window when dragged).
class QXXWindow : public QXWindow {
    Q_OBJECT
public:
    QXXWindow(QXViewController *controller, unsigned style);
    static QXXWindow *windowWithContentViewController(QXViewController *controller, unsigned style) {
        return new QXXWindow(controller, style);
    }

    void setTitle(const QString &title);
    QString title() const { return windowTitle(); }
    QXView *titleView() const { return m_titleView; }
    unsigned userStyleMask() const { return m_userStyleMask; }
    void setEnable(bool enable) { setEnabled(enable); }

    // Every mouse and key event the window hands to one of its widgets.
    void setWindowDidSendEvent(std::function<void(QEvent *)> callback);
    // After the modal session is stopped (when the window asks for that), on every close.
    void setWindowCloseBlock(std::function<void()> block) { m_closeBlock = std::move(block); }
    const std::function<void()> &windowCloseBlock() const { return m_closeBlock; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    unsigned m_userStyleMask = 0;
    QXView *m_titleView = nullptr;
    std::function<void(QEvent *)> m_didSendEvent;
    std::function<void()> m_closeBlock;
};

// ---- key equivalents -------------------------------------------------------------------

class QXKeyEquivalentDispatcher : public QObject {
    Q_OBJECT
public:
    // Installed once on the application (the first base window does it).
    static void install();
    // Ctrl or Meta held, or Escape.
    static bool isKeyEquivalent(const QKeyEvent *event);
    // Offers the key to `root` and its visible descendants: a widget first, then its children
    // in creation order; the first handler that consumes it ends the walk.
    static bool dispatch(QWidget *root, QKeyEvent *event);
    // What the window does with a key equivalent: a base window's performKeyEquivalent, else
    // the walk over its widgets.
    static bool dispatchToWindow(QWidget *window, QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The key press that follows a consumed override is swallowed too.
    int m_consumedKey = 0;
    Qt::KeyboardModifiers m_consumedModifiers;
};

// ---- windows by identifier -------------------------------------------------------------

// The identifier a window is known by (reverse-domain texts such as
// "com.iquarn.rateNPSWindowIdentifier").
void qx_setWindowIdentifier(QWidget *window, const QString &identifier);
QString qx_windowIdentifier(const QWidget *window);
// The first live window, in the order identifiers were given, whose identifier contains the
// text (case-sensitive); null for an empty text or when none does. Closed windows released on
// close no longer count.
QWidget *qx_windowWithIdentifier(const QString &text);

// The application's main window: the one the shell registered, else the first top-level widget of
// the class QXMainWindow (remembered weakly once found); null before there is one.
QWidget *qx_mainWindow();
void qx_setMainWindow(QWidget *window);
// The window is the registered main window or a window of the class QXMainWindow.
bool qx_isMainWindow(const QWidget *window);
inline bool qx_containsWindowWithIdentifier(const QString &text) {
    return qx_windowWithIdentifier(text);
}

// ---- desktop state ---------------------------------------------------------------------

// The desktop asks for dark looks: its GTK theme (GTK_THEME) names a dark variant.
bool qx_isDarkMode();
// A GTK theme name that asks for the dark variant: "Adwaita:dark", "Yaru-dark" (any case).
bool qx_isDarkThemeName(const QString &themeName);
// Some visible top-level window of ours fills its screen.
bool qx_isInFullScreenMode();

// ---- modal sessions --------------------------------------------------------------------

// A visible window with window modality (ours, or a dialog's).
bool qx_isModalPanel(const QWidget *window);
bool qx_isContainsModalWindow();
// Runs the window application-modal now and returns its response: the one given to
// qx_stopModal, or modalResponseStop when the window closes or goes away first.
int qx_runModal(QWidget *window);
// Schedules qx_runModal on a later turn of the main loop and returns at once (any thread). A
// null window is ignored.
void qx_saftyRunModalForWindow(QWidget *window);
bool qx_isInModalSession();
// Ends the innermost session with the response (nothing outside a session).
void qx_stopModal(int response = QXWindow::modalResponseStop);
// Closes the window, then ends the innermost session with the response.
void qx_stopModalWithResponse(QWidget *window, int response = QXWindow::modalResponseStop);
// Marks a window to end the modal session when it closes.
void qx_setNeedStopModalWhenClosed(QWidget *window, bool stop);
bool qx_needStopModalWhenClosed(const QWidget *window);

// ---- showing and placing windows --------------------------------------------------------

// Shows, raises and activates the window; `keeper` (a window controller, may be null) is
// owned until the window closes, so a window whose creator kept no reference stays usable.
void qx_showWindow(QWidget *window, QObject *keeper = nullptr);
// Centres the window in the rectangle (its size unchanged).
void qx_centerAtRect(QWidget *window, const QRect &rect);
// Centres it in the available area of the active window's screen, else the primary screen.
void qx_centerAtScreen(QWidget *window);
inline constexpr qreal qx_titleBarHeight = 28.0;
// Leaves only the title in the window's frame (no close, minimise or zoom button).
void qx_hideAllWindowButtons(QWidget *window);
// Refused input: the window wiggles sideways by 1 % of its width, twenty times in 0.5 s, and
// comes back to where it was. A second shake replaces a running one.
void qx_beginShakeAnimation(QWidget *window);

// ---- style -------------------------------------------------------------------------------

// The application style's hints: tool tips wake up after 50 ms.
class QXViewStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    static constexpr int toolTipWakeUpDelay = 50;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
