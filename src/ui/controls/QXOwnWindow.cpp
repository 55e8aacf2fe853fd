#include "ui/controls/QXOwnWindow.h"

#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>

namespace {

QList<QPointer<QWidget>> &ownWindowRegistry() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// Holds the window in the registry while it is shown; once a close went through (the window
// is hidden after it), the registry lets the window go.
class QXOwnWindowHolder : public QObject {
public:
    explicit QXOwnWindowHolder(QWidget *window)
        : QObject(window)
        , m_window(window) {
        ownWindowRegistry().removeAll(QPointer<QWidget>());
        ownWindowRegistry().append(window);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::Close) return false;
        // The window's own close handler may still refuse: look once it has run.
        QPointer<QWidget> window = m_window;
        QMetaObject::invokeMethod(
            this,
            [window] {
                if (!window || window->isVisible()) return;
                ownWindowRegistry().removeAll(window);
                // A controller someone else owns keeps its view for the next time it is shown.
                auto *base = qobject_cast<QXWindow *>(window.data());
                QXViewController *controller = base ? base->contentViewController() : nullptr;
                if (controller && controller->parent() != window &&
                    base->contentView() == controller->view()) {
                    controller->view()->hide();
                    controller->view()->setParent(nullptr);
                }
                window->deleteLater();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

QXWindowConfiguration QXWindowConfigurable::windowConfiguration() const {
    QXWindowConfiguration configuration;
    configuration.title = title();
    configuration.style = style().value_or(QXWindowConfiguration::defaultStyle);
    configuration.defaultSize = defaultSize();
    configuration.minSize = minSize();
    configuration.maxSize = maxSize();
    configuration.backgroundColor = backgroundColor();
    configuration.uniqueIdentifier = uniqueIdentifier();
    configuration.level = level();
    configuration.windowClass = windowClass();
    configuration.isModal = isModal();
    return configuration;
}

unsigned qx_effectiveWindowStyle(unsigned style) {
    return style == 0 ? QXWindowConfiguration::defaultStyle : style;
}

Qt::WindowFlags qx_ownWindowFlags(Qt::WindowFlags flags, unsigned style, std::optional<int> level) {
    if (!(style & (QXWindowStyleMaskMiniaturizable | QXWindowStyleMaskResizable)))
        flags &= ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    if (level) {
        flags &= ~(Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint);
        if (*level > 0) flags |= Qt::WindowStaysOnTopHint;
        if (*level < 0) flags |= Qt::WindowStaysOnBottomHint;
    }
    return flags;
}

void showWindow(QXViewController *controller, const QXWindowConfiguration &configuration,
                QXPrepareWindow prepareWindow) {
    if (!controller) return;
    const unsigned style = qx_effectiveWindowStyle(configuration.style);
    QWidget *view = controller->view();
    const QString controllerTitle = view ? view->windowTitle() : QString();
    QXXWindow *window = configuration.windowClass
                            ? configuration.windowClass(controller, style)
                            : QXXWindow::windowWithContentViewController(controller, style);
    if (!window) return;

    window->setWindowFlags(qx_ownWindowFlags(window->windowFlags(), style, configuration.level));
    if (configuration.title)
        window->setTitle(*configuration.title);
    else if (!controllerTitle.isEmpty())
        window->setTitle(controllerTitle);
    if (configuration.defaultSize) window->resize(*configuration.defaultSize);
    if (configuration.minSize) window->setMinimumSize(*configuration.minSize);
    if (configuration.maxSize) window->setMaximumSize(*configuration.maxSize);
    if (configuration.backgroundColor) setApp_backgroundColor(window, *configuration.backgroundColor);
    if (configuration.uniqueIdentifier) qx_setWindowIdentifier(window, *configuration.uniqueIdentifier);
    // The registry, not Qt, ends the window's life after it closed.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    if (prepareWindow) prepareWindow(window);

    // Qt has no separate "not resizable" switch: a window without the resizable bit keeps the
    // size it was given.
    if (!(style & QXWindowStyleMaskResizable) && window->testAttribute(Qt::WA_Resized))
        window->setFixedSize(window->size());
    qx_centerAtScreen(window);
    new QXOwnWindowHolder(window);
    // A modal window blocks the others while it is shown; the call never waits for it.
    if (configuration.isModal) window->setWindowModality(Qt::ApplicationModal);
    qx_showWindow(window);
}

void showWindow(QXViewController *controller, const QXWindowConfigurable &configurable) {
    showWindow(controller, configurable.windowConfiguration());
}

void showWindow(QXViewController *controller, const std::optional<QString> &title, unsigned style,
                const QSize &size, const QSize &minSize, const QSize &maxSize,
                const std::optional<APPColor> &backgroundColor,
                const std::optional<QString> &uniqueIdentifier, int level, bool isModal,
                QXPrepareWindow prepareWindow) {
    QXWindowConfiguration configuration;
    configuration.title = title;
    configuration.style = style;
    configuration.defaultSize = size;
    configuration.minSize = minSize;
    configuration.maxSize = maxSize;
    configuration.backgroundColor = backgroundColor;
    configuration.uniqueIdentifier = uniqueIdentifier;
    configuration.level = level;
    configuration.isModal = isModal;
    showWindow(controller, configuration, std::move(prepareWindow));
}

void showWindow(QXViewController *controller, const std::optional<QString> &title, unsigned style,
                const QSize &size, const QSize &minSize, const std::optional<APPColor> &backgroundColor,
                const std::optional<QString> &uniqueIdentifier, int level, bool isModal,
                QXPrepareWindow prepareWindow) {
    QXWindowConfiguration configuration;
    configuration.title = title;
    configuration.style = style;
    configuration.defaultSize = size;
    configuration.minSize = minSize;
    configuration.backgroundColor = backgroundColor;
    configuration.uniqueIdentifier = uniqueIdentifier;
    configuration.level = level;
    configuration.isModal = isModal;
    showWindow(controller, configuration, std::move(prepareWindow));
}

void showWindow(QXViewController *controller, const std::optional<QString> &title, unsigned style,
                const std::optional<APPColor> &backgroundColor,
                const std::optional<QString> &uniqueIdentifier, int level, bool isModal,
                QXPrepareWindow prepareWindow) {
    QXWindowConfiguration configuration;
    configuration.title = title;
    configuration.style = style;
    configuration.backgroundColor = backgroundColor;
    configuration.uniqueIdentifier = uniqueIdentifier;
    configuration.level = level;
    configuration.isModal = isModal;
    showWindow(controller, configuration, std::move(prepareWindow));
}

QList<QWidget *> qx_shownOwnWindows() {
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &window : std::as_const(ownWindowRegistry()))
        if (window) windows.append(window);
    return windows;
}
