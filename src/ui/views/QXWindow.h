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

#include <QAbstractButton>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QProxyStyle>
#include <QWindow>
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
    virtual void setContentView(QWidget *view);
    QXViewController *contentViewController() const { return m_contentViewController; }
    virtual void setContentViewController(QXViewController *controller);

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

// The rules of the custom title, as numbers (QXXWindow follows them).
//
// The window is always made with the full-size-content bit added; the style the creator asked
// for (`userStyleMask`) steers the title: with bit 0 (titled) the window has a title view
// titleBarHeight (28) high and its title lives there; with bit 15 (full-size content) in the
// asked style the title view lies over the top of the content, without it the content begins
// under the title view. Without bit 0 there is no title view and the title reads as "".
namespace QXXWindowTitleRules {
inline constexpr int titleBarHeight = 28;
// The edge band (points) where a press on a resizable window resizes it.
inline constexpr int resizeMargin = 4;

enum class WindowButton { miniaturize, zoom, close };

inline bool isTitled(unsigned style) {
    return style & QXWindowStyleMaskTitled;
}
inline bool isFullSizeContent(unsigned style) {
    return style & QXWindowStyleMaskFullSizeContentView;
}
// "H:|-0-[_titleView]-0-|"
QString horizontalFormat();
// "V:|-(%d)-[_titleView(%d)]" with the top offset and the height.
QString verticalFormat(unsigned style);
// The title view's top against the content's top: 0 with full-size content, −h without.
int titleViewTopOffset(unsigned style);
// Top h for a titled window without full-size content; zero otherwise.
QMargins contentInsets(unsigned style);
// What the window adds to its content's height: h when titled (the strip over or above it).
int frameExtraHeight(unsigned style);
// The window buttons of the title strip, left to right: minimise (bit 2), zoom (bit 3), close
// (bit 1); none without the titled bit.
QList<WindowButton> windowButtons(unsigned style);
// The edges a press at `at` resizes in a window of that size: within resizeMargin of an edge,
// for a resizable window only (none otherwise, and none while maximised or full screen).
Qt::Edges resizeEdges(unsigned style, const QSize &window, const QPoint &at, bool maximized = false);
} // namespace QXXWindowTitleRules

// The base window of secondary windows, pop-up windows and floating panels: a frameless window
// that draws its own title strip (a QXWindowTitleView, or the subclass's customTitleView())
// with its own window buttons per style bit, is moved by dragging the strip and resized from its
// edges when resizable. Its background is C101.
//
// - `enable`: while false, every input event the window is sent (mouse, wheel, keys, touch,
//   drags, and the shortcuts of its widgets) is dropped: neither dispatched nor reported.
// - `windowDidSendEvent`: called after the window has dispatched each input event.
// - `windowCloseBlock`: called when the window closes, after a marked window has stopped its
//   modal session (once per close, for this window only).
// - Closing closes every child window first.
// - Title-bar accessories (the pin, QXPinAcccessoryViewController) sit at the right end of the
//   strip, left of the window buttons.
class QXXWindow : public QXWindow {
    Q_OBJECT
public:
    static constexpr unsigned defaultStyle =
        QXWindowStyleMaskTitled | QXWindowStyleMaskClosable | QXWindowStyleMaskResizable; // 11

    // windowWithContentViewController:style: the controller's view size as content size.
    explicit QXXWindow(QXViewController *controller, unsigned style = defaultStyle);
    ~QXXWindow() override;
    static QXXWindow *windowWithContentViewController(QXViewController *controller,
                                                      unsigned style = defaultStyle) {
        return new QXXWindow(controller, style);
    }
    // windowWithContentView:style: the view's size as content size; the view is the content.
    static QXXWindow *windowWithContentView(QWidget *view, unsigned style = defaultStyle);
    // windowWithContentRect:style: a content area of the rectangle's size, no content view yet.
    static QXXWindow *windowWithContentRect(const QRect &contentRect, unsigned style = defaultStyle);

    // Installs the content, then the title view over it (when titled) and the content insets.
    void setContentView(QWidget *view) override;
    // The same; the title becomes the view's window title (the controller's title).
    void setContentViewController(QXViewController *controller) override;

    // The title view's text when titled ("" for none); "" without the titled bit.
    void setTitle(const QString &title);
    QString title() const;

    // The custom title view, made on first read: customTitleView(), else a QXWindowTitleView.
    QXView *titleView();
    void setTitleView(QXView *view);
    // Subclasses give their own title view; none here.
    virtual QXView *customTitleView() { return nullptr; }
    // Adds the title view to the container (only when titled): pinned to both sides, its top at
    // titleViewTopOffset against the container's content top, titleBarHeight high.
    void addTitleViewToContainer(QWidget *container);
    // The insets the content was installed with.
    QMargins contentInsets() const { return m_contentInsets; }

    unsigned userStyleMask() const { return m_userStyleMask; }
    void setUserStyleMask(unsigned style) { m_userStyleMask = style; }

    bool enable() const { return m_enable; }
    void setEnable(bool enable);

    // After every input event the window has dispatched.
    void setWindowDidSendEvent(std::function<void(QEvent *)> callback) { m_didSendEvent = std::move(callback); }
    const std::function<void(QEvent *)> &windowDidSendEvent() const { return m_didSendEvent; }
    // When the window closes (after a marked window has stopped its modal session).
    void setWindowCloseBlock(std::function<void()> block) { m_closeBlock = std::move(block); }
    const std::function<void()> &windowCloseBlock() const { return m_closeBlock; }

    // The own window buttons of the strip (none without the titled bit); see windowButtons.
    QAbstractButton *windowButton(QXXWindowTitleRules::WindowButton button) const;
    // A title-bar accessory at the right end of the strip; the window keeps a controller that
    // has no parent.
    void addTitlebarAccessoryViewController(QXViewController *controller);
    QList<QXViewController *> titlebarAccessoryViewControllers() const;

    // The input events the gate drops and the hook reports.
    static bool isGatedEvent(QEvent::Type type);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QXXWindow(unsigned style, std::nullptr_t);
    void setUpXWindow();
    void installContent();
    void watchWindowHandle();
    void layoutTitleStrip();
    void rebuildWindowButtons();
    bool handleWindowEvent(QObject *handle, QEvent *event);

    unsigned m_userStyleMask = 0;
    bool m_enable = true;
    bool m_dispatching = false;
    bool m_showsResizeCursor = false;
    QPointer<QXView> m_titleView;
    QPointer<QWidget> m_titleContainer;
    QMargins m_contentInsets;
    QString m_title;
    std::function<void(QEvent *)> m_didSendEvent;
    std::function<void()> m_closeBlock;
    QList<QPointer<QAbstractButton>> m_windowButtons;
    QList<QPointer<QXViewController>> m_accessories;
    QPointer<QWindow> m_watchedHandle;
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
// qx_stopModal, or modalResponseStop when the window closes or goes away first. Each session
// belongs to its window and is ended once: a later stop never reaches past it to an outer one.
int qx_runModal(QWidget *window);
// Schedules qx_runModal on a later turn of the main loop and returns at once (any thread). A
// null window is ignored.
void qx_saftyRunModalForWindow(QWidget *window);
bool qx_isInModalSession();
// Ends the innermost session with the response (nothing outside a session).
void qx_stopModal(int response = QXWindow::modalResponseStop);
// Ends the window's own session with the response (the innermost one when the window runs
// none), then closes the window; the close ends nothing more.
void qx_stopModalWithResponse(QWidget *window, int response = QXWindow::modalResponseStop);
// Whether the window runs a modal session now.
bool qx_isRunningModal(const QWidget *window);
// Marks a window to end the modal session when it closes: its own session when it runs one,
// else (when it is not itself modal) the innermost one; once per close.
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
