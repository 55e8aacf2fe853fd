// Any view controller in a window of its own, with one call: as a normal window, modally, or as a
// child of the main window, with or without a coloured title strip, under an identifier that
// other code finds it by (qx_windowWithIdentifier).
//
//     QXPopupHelper::popUpWithIdentifier(controller, QStringLiteral("com.iquarn.someWindowIdentifier"));
//     const int response = QXPopupHelper::popUpByModal(controller); // the controller ends it with
//                                                                   // qx_stopModalWithResponse
//
// _QXPopUpWindowController: a base window (titled, closable, miniaturizable, resizable) whose
// content area starts with a title strip (QXWindowTitleView) titleBarHeight (28) high, coloured
// when a colour is given and holding the controller's titleBarView; the controller's view fills
// the rest. A titled window keeps the desktop's frame, as every base window does, so the strip
// is the content's own title area.
//
// QXPopUpWindowController: a base window made from the controller's view with the caller's
// style; the view loses 22 points of height. Its class operation showWindowWithViewController
// gives the view the title bar's height back and stamps the identifier, without showing.
//
// The modal forms run a nested event loop until the shown controller ends it (its window's
// qx_stopModalWithResponse) or the window closes in any other way, which ends it with
// QXWindow::modalResponseStop; a response already given is kept. Keep these few: a nested loop
// defers deleteLater.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/popups/QXWindowTitleView.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindowController.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class _QXPopUpWindowController : public QXWindowController {
    Q_OBJECT
public:
    static constexpr unsigned defaultStyleMask =
        QXWindowStyleMaskTitled | QXWindowStyleMaskClosable | QXWindowStyleMaskMiniaturizable |
        QXWindowStyleMaskResizable | QXWindowStyleMaskFullSizeContentView;

    explicit _QXPopUpWindowController(QXViewController *viewController, QObject *parent = nullptr);
    _QXPopUpWindowController(QXViewController *viewController, const std::optional<APPColor> &titleBarColor,
                             unsigned styleMask = defaultStyleMask, QObject *parent = nullptr);

    QXViewController *cacheViewController() const { return m_cacheViewController; }
    void setCacheViewController(QXViewController *controller) { m_cacheViewController = controller; }
    QXWindowTitleView *titleStrip() const { return m_titleStrip; }

private:
    QPointer<QXViewController> m_cacheViewController;
    QPointer<QXWindowTitleView> m_titleStrip;
};

class QXPopUpWindowController : public QXWindowController {
    Q_OBJECT
public:
    // The height the view loses in the window made here.
    static constexpr int viewHeightReduction = 22;
    static constexpr unsigned identifiedStyleMask =
        QXWindowStyleMaskTitled | QXWindowStyleMaskClosable | QXWindowStyleMaskFullSizeContentView;

    QXPopUpWindowController(QXViewController *viewController, unsigned windowMask, QObject *parent = nullptr);
    // Titled, closable, full-size content; the view's height grows by the title bar's; the
    // window takes the identifier. Not shown: the caller sets title and size, then shows it.
    static QXPopUpWindowController *showWindowWithViewController(QXViewController *viewController,
                                                                 const QString &identifier);
};

// The presentation operations every view controller has, and the look-ups around one.
class QXPopupHelper {
public:
    using PrepareWindow = std::function<void(QXWindow *window)>;

    // Made, not shown; the caller owns the controller.
    static _QXPopUpWindowController *popupWindowController(QXViewController *controller);
    static _QXPopUpWindowController *
    popupWindowControllerWithTitleBarColor(QXViewController *controller,
                                           const std::optional<APPColor> &color);

    // Shown key and in front; the window's controller lives until the window closes.
    static void popUp(QXViewController *controller);
    static void popUpWithIdentifier(QXViewController *controller, const std::optional<QString> &identifier);
    static void popUpWithTitleBarColor(QXViewController *controller, const std::optional<APPColor> &color);
    static void popUpWithTitleBarColor(QXViewController *controller, const std::optional<APPColor> &color,
                                       const std::optional<QString> &identifier);
    static void popUpWithTitleBarColor(QXViewController *controller, const std::optional<APPColor> &color,
                                       unsigned styleMask, const std::optional<QString> &identifier);

    // Application-modal until the controller ends the session; answers its response.
    static int popUpByModal(QXViewController *controller);
    static int popUpByModalWithWindow(QXViewController *controller, const PrepareWindow &prepare);
    static int popUpByModalWithTitleBarColor(QXViewController *controller,
                                             const std::optional<APPColor> &color,
                                             const PrepareWindow &prepare);
    // The safe modal run: returns at once; the window ends the session when it closes and is
    // not released on closing (its controller lets it go afterwards).
    static void presentByModel(QXViewController *controller);

    // A child window above the main window; nothing without a main window.
    static void showWindowWithViewController(QXViewController *controller, const QString &identifier);

    // The window of the controller's view (null before the view is in one); closing it.
    static QWidget *qx_window(QXViewController *controller);
    static void qx_closeWindow(QXViewController *controller);
    static QImage qx_snapShot(QXViewController *controller);

    // The docking shell around the controller: the remembered one while it lives, else the first
    // widget of the class QXComponentShell up the view's parents (then remembered, weakly).
    static QWidget *componentShell(QXViewController *controller);
    // The shell's panel (its "panel" property) when there is one, else the first QXComponentPanel
    // up the view's parents; not remembered.
    static QWidget *componentPanel(QXViewController *controller);
    // The main window's "weakCompMainViewController" when the view is in the main window, a
    // detached component window's "componentViewController" when in a QXComponentContentWindow;
    // null otherwise.
    static QObject *relatedComponentViewController(QXViewController *controller);

    // The controller's title: its view's window title.
    static QString title(QXViewController *controller);
    // A view placed across the custom title strip (held by the controller).
    static QWidget *titleBarView(QXViewController *controller);
    static void setTitleBarView(QXViewController *controller, QWidget *view);
};

// Leaves the minimise and zoom buttons out of the window's frame.
void qx_hideMiniaturizeAndZoomButtons(QWidget *window);

// The base controller of pop-up pages with a title strip of their own: the strip (topView) across
// the top, titleBarHeight high, and the page's content (backgroundView) below it, on C001. Its
// title is the strip's text.
class QXPopUpBaseViewController : public QXViewController {
    Q_OBJECT
public:
    using QXViewController::QXViewController;
    ~QXPopUpBaseViewController() override;

    QString title();
    void setTitle(const QString &title);
    QWidget *backgroundView();
    QXWindowTitleView *topView();

protected:
    void viewDidLoad() override;

private:
    QPointer<QWidget> m_backgroundView;
    QPointer<QXWindowTitleView> m_topView;
};
