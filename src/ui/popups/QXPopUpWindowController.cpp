#include "ui/popups/QXPopUpWindowController.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXWindowTitleView.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

namespace {

const char *const popUpShellAssociationKey = "com.iquarn.shellAssociationKey";
const char *const popUpTitleBarViewKey = "com.iquarn.popUpTitleBarView";

// A reference kept with a view controller under a key: weak, or holding a view nobody else owns.
class QXPopUpAssociation : public QObject {
public:
    QXPopUpAssociation(QObject *owner, const char *key)
        : QObject(owner) {
        setObjectName(QLatin1String(key));
    }
    ~QXPopUpAssociation() override {
        if (m_ownsView && m_target && m_target->isWidgetType() && !m_target->parent()) delete m_target.data();
    }
    static QXPopUpAssociation *find(const QObject *owner, const char *key) {
        return owner ? owner->findChild<QXPopUpAssociation *>(QLatin1String(key), Qt::FindDirectChildrenOnly)
                     : nullptr;
    }
    static QXPopUpAssociation *ensure(QObject *owner, const char *key) {
        if (QXPopUpAssociation *found = find(owner, key)) return found;
        return new QXPopUpAssociation(owner, key);
    }
    QPointer<QObject> m_target;
    bool m_ownsView = false;
};

// Lets a closed window's controller go once the window has closed (the window goes with it).
class QXPopUpReleaseOnClose : public QObject {
public:
    QXPopUpReleaseOnClose(QWidget *window, QObject *controller)
        : QObject(window)
        , m_controller(controller) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Close && event->isAccepted() && m_controller) {
            m_controller->deleteLater();
            m_controller = nullptr;
        }
        return false;
    }

private:
    QPointer<QObject> m_controller;
};

// The object is of the class or a subclass, compared without namespaces: the docking classes
// live in the feature library, which this one cannot name.
bool popUpIsOfClass(const QObject *object, const char *className) {
    const QByteArray wanted(className);
    for (const QMetaObject *meta = object ? object->metaObject() : nullptr; meta; meta = meta->superClass()) {
        const QByteArray name(meta->className());
        const qsizetype separator = name.lastIndexOf("::");
        if ((separator < 0 ? name : name.mid(separator + 2)) == wanted) return true;
    }
    return false;
}

QWidget *popUpAncestorOfClass(QXViewController *controller, const char *className) {
    if (!controller || !controller->isViewLoaded()) return nullptr;
    QWidget *view = controller->view();
    for (QWidget *widget = view ? view->parentWidget() : nullptr; widget; widget = widget->parentWidget())
        if (popUpIsOfClass(widget, className)) return widget;
    return nullptr;
}

int popUpRunModal(std::unique_ptr<_QXPopUpWindowController> controller,
                  const QXPopupHelper::PrepareWindow &prepare) {
    QXWindow *window = controller->window();
    if (!window) return QXWindow::modalResponseStop;
    if (prepare) prepare(window);
    // Any close of the window ends the session (qx_runModal); a response the controller gave
    // with qx_stopModalWithResponse comes first and stays.
    return qx_runModal(window);
}

} // namespace

// ---- _QXPopUpWindowController ----

_QXPopUpWindowController::_QXPopUpWindowController(QXViewController *viewController, QObject *parent)
    : _QXPopUpWindowController(viewController, std::nullopt, defaultStyleMask, parent) {}

_QXPopUpWindowController::_QXPopUpWindowController(QXViewController *viewController,
                                                   const std::optional<APPColor> &titleBarColor,
                                                   unsigned styleMask, QObject *parent)
    : QXWindowController(QRect(), styleMask, parent)
    , m_cacheViewController(viewController) {
    QXWindow *host = window();
    QWidget *view = viewController ? viewController->view() : nullptr;
    const QSize viewSize = view ? view->size() : QSize();
    if (viewController) host->setContentViewController(viewController);
    // The strip takes the top of the content area; the view fills the rest.
    m_titleStrip = QXView::make<QXWindowTitleView>();
    m_titleStrip->setFixedHeight(int(qx_titleBarHeight));
    if (titleBarColor) m_titleStrip->setBackgroundColor(*titleBarColor);
    static_cast<QVBoxLayout *>(host->layout())->insertWidget(0, m_titleStrip);
    const QString title = QXPopupHelper::title(viewController);
    if (!title.isEmpty()) {
        m_titleStrip->setStringValue(title);
        host->setWindowTitle(title);
    }
    if (QWidget *bar = QXPopupHelper::titleBarView(viewController)) {
        auto *barLayout = m_titleStrip->layout();
        // The bar covers the strip.
        m_titleStrip->titleLabel()->hide();
        barLayout->setContentsMargins(0, 0, 0, 0);
        barLayout->addWidget(bar);
    }
    if (viewSize.isValid()) host->resize(viewSize.width(), viewSize.height() + int(qx_titleBarHeight));
}

// ---- QXPopUpWindowController ----

QXPopUpWindowController::QXPopUpWindowController(QXViewController *viewController, unsigned windowMask,
                                                 QObject *parent)
    : QXWindowController(viewController, windowMask, parent) {
    QXWindow *host = window();
    if (QWidget *view = viewController ? viewController->view() : nullptr) {
        view->setGeometry(0, 0, view->width(), view->height() - viewHeightReduction);
        // The window follows its view.
        host->resize(view->size());
    }
    qx_hideMiniaturizeAndZoomButtons(host);
}

QXPopUpWindowController *
QXPopUpWindowController::showWindowWithViewController(QXViewController *viewController,
                                                      const QString &identifier) {
    auto *controller = new QXPopUpWindowController(viewController, identifiedStyleMask);
    QXWindow *host = controller->window();
    if (QWidget *view = viewController ? viewController->view() : nullptr) {
        view->setGeometry(0, 0, view->width(), view->height() + int(qx_titleBarHeight));
        host->resize(view->size());
    }
    qx_setWindowIdentifier(host, identifier);
    return controller;
}

void qx_hideMiniaturizeAndZoomButtons(QWidget *window) {
    if (!window) return;
    Qt::WindowFlags flags = window->windowFlags();
    if (!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))) return;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    const bool visible = window->isVisible();
    window->setWindowFlags(flags | Qt::CustomizeWindowHint);
    if (visible) window->show();
}

// ---- presentation ----

_QXPopUpWindowController *QXPopupHelper::popupWindowController(QXViewController *controller) {
    return new _QXPopUpWindowController(controller);
}

_QXPopUpWindowController *
QXPopupHelper::popupWindowControllerWithTitleBarColor(QXViewController *controller,
                                                      const std::optional<APPColor> &color) {
    return new _QXPopUpWindowController(controller, color);
}

void QXPopupHelper::popUp(QXViewController *controller) {
    popUpWithTitleBarColor(controller, std::nullopt, _QXPopUpWindowController::defaultStyleMask,
                           std::nullopt);
}

void QXPopupHelper::popUpWithIdentifier(QXViewController *controller,
                                        const std::optional<QString> &identifier) {
    popUpWithTitleBarColor(controller, std::nullopt, _QXPopUpWindowController::defaultStyleMask, identifier);
}

void QXPopupHelper::popUpWithTitleBarColor(QXViewController *controller,
                                           const std::optional<APPColor> &color) {
    popUpWithTitleBarColor(controller, color, _QXPopUpWindowController::defaultStyleMask, std::nullopt);
}

void QXPopupHelper::popUpWithTitleBarColor(QXViewController *controller, const std::optional<APPColor> &color,
                                           const std::optional<QString> &identifier) {
    popUpWithTitleBarColor(controller, color, _QXPopUpWindowController::defaultStyleMask, identifier);
}

void QXPopupHelper::popUpWithTitleBarColor(QXViewController *controller, const std::optional<APPColor> &color,
                                           unsigned styleMask, const std::optional<QString> &identifier) {
    if (!controller) return;
    auto *windowController = new _QXPopUpWindowController(controller, color, styleMask);
    if (identifier) qx_setWindowIdentifier(windowController->window(), *identifier);
    // The window's controller is kept until the window closes.
    qx_showWindow(windowController->window(), windowController);
}

int QXPopupHelper::popUpByModal(QXViewController *controller) {
    return popUpByModalWithTitleBarColor(controller, std::nullopt, {});
}

int QXPopupHelper::popUpByModalWithWindow(QXViewController *controller, const PrepareWindow &prepare) {
    return popUpByModalWithTitleBarColor(controller, std::nullopt, prepare);
}

int QXPopupHelper::popUpByModalWithTitleBarColor(QXViewController *controller,
                                                 const std::optional<APPColor> &color,
                                                 const PrepareWindow &prepare) {
    if (!controller) return QXWindow::modalResponseStop;
    return popUpRunModal(std::make_unique<_QXPopUpWindowController>(controller, color), prepare);
}

void QXPopupHelper::presentByModel(QXViewController *controller) {
    if (!controller) return;
    auto *windowController = new _QXPopUpWindowController(controller);
    QXWindow *host = windowController->window();
    host->setAttribute(Qt::WA_DeleteOnClose, false);
    qx_setNeedStopModalWhenClosed(host, true);
    // Closed, the window is let go with its controller.
    new QXPopUpReleaseOnClose(host, windowController);
    qx_saftyRunModalForWindow(host);
}

void QXPopupHelper::showWindowWithViewController(QXViewController *controller, const QString &identifier) {
    QWidget *main = qx_mainWindow();
    if (!main || !controller) return;
    QXPopUpWindowController *windowController =
        QXPopUpWindowController::showWindowWithViewController(controller, identifier);
    QXWindow *host = windowController->window();
    if (auto *base = qobject_cast<QXWindow *>(main)) {
        base->addChildWindow(host);
    } else {
        host->winId();
        main->winId();
        if (host->windowHandle()) host->windowHandle()->setTransientParent(main->windowHandle());
    }
    qx_showWindow(host, windowController);
}

QWidget *QXPopupHelper::qx_window(QXViewController *controller) {
    if (!controller || !controller->isViewLoaded()) return nullptr;
    QWidget *view = controller->view();
    if (!view) return nullptr;
    // A view in no window is a window of its own only once it is shown as one.
    if (!view->parentWidget() && !view->isVisible()) return nullptr;
    return view->window();
}

void QXPopupHelper::qx_closeWindow(QXViewController *controller) {
    if (QWidget *host = qx_window(controller)) host->close();
}

QImage QXPopupHelper::qx_snapShot(QXViewController *controller) {
    QWidget *view = controller ? controller->view() : nullptr;
    return view ? view->grab().toImage() : QImage();
}

QWidget *QXPopupHelper::componentShell(QXViewController *controller) {
    if (!controller) return nullptr;
    if (auto *remembered = QXPopUpAssociation::find(controller, popUpShellAssociationKey);
        remembered && remembered->m_target)
        return static_cast<QWidget *>(remembered->m_target.data());
    QWidget *shell = popUpAncestorOfClass(controller, "QXComponentShell");
    if (shell) QXPopUpAssociation::ensure(controller, popUpShellAssociationKey)->m_target = shell;
    return shell;
}

QWidget *QXPopupHelper::componentPanel(QXViewController *controller) {
    if (QWidget *shell = componentShell(controller))
        if (auto *panel = qobject_cast<QWidget *>(shell->property("panel").value<QObject *>())) return panel;
    return popUpAncestorOfClass(controller, "QXComponentPanel");
}

QObject *QXPopupHelper::relatedComponentViewController(QXViewController *controller) {
    QWidget *host = qx_window(controller);
    if (!host) return nullptr;
    if (popUpIsOfClass(host, "QXMainWindow"))
        return host->property("weakCompMainViewController").value<QObject *>();
    if (popUpIsOfClass(host, "QXComponentContentWindow"))
        return host->property("componentViewController").value<QObject *>();
    return nullptr;
}

QString QXPopupHelper::title(QXViewController *controller) {
    QWidget *view = controller ? controller->view() : nullptr;
    return view ? view->windowTitle() : QString();
}

QWidget *QXPopupHelper::titleBarView(QXViewController *controller) {
    auto *association = QXPopUpAssociation::find(controller, popUpTitleBarViewKey);
    return association ? qobject_cast<QWidget *>(association->m_target.data()) : nullptr;
}

void QXPopupHelper::setTitleBarView(QXViewController *controller, QWidget *view) {
    if (!controller) return;
    auto *association = QXPopUpAssociation::ensure(controller, popUpTitleBarViewKey);
    auto *previous = qobject_cast<QWidget *>(association->m_target.data());
    if (previous && previous != view && !previous->parent()) delete previous;
    association->m_target = view;
    association->m_ownsView = true;
}

// ---- the main window ----

// ---- QXPopUpBaseViewController ----

QXPopUpBaseViewController::~QXPopUpBaseViewController() {
    // Made but never placed in the view.
    if (m_topView && !m_topView->parent()) delete m_topView.data();
    if (m_backgroundView && !m_backgroundView->parent()) delete m_backgroundView.data();
}

QString QXPopUpBaseViewController::title() {
    return topView()->stringValue();
}

void QXPopUpBaseViewController::setTitle(const QString &title) {
    topView()->setStringValue(title);
}

QWidget *QXPopUpBaseViewController::backgroundView() {
    if (!m_backgroundView) m_backgroundView = QXView::make<QXView>();
    return m_backgroundView;
}

QXWindowTitleView *QXPopUpBaseViewController::topView() {
    if (!m_topView) m_topView = QXView::make<QXWindowTitleView>();
    return m_topView;
}

void QXPopUpBaseViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    QWidget *root = view();
    setApp_backgroundColor(root, QXPalette::C001());
    delete root->layout();
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    topView()->setFixedHeight(int(qx_titleBarHeight));
    layout->addWidget(topView());
    layout->addWidget(backgroundView(), 1);
}
