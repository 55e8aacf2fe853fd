// Showing any view controller in a window of its own with one call: a new window of the
// terminal's window class (QXXWindow or a subclass) around the controller, configured, handed to
// the caller's preparation, then shown (or shown application-modal, without a nested loop) and
// centred on the screen. Each call makes a new window; an identifier is only stamped on it.
//
// The window is not released when closed by Qt's own mechanism: the registry of own windows
// holds it while it is shown and lets it go (deleteLater) once it has closed.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QXViewController;
class QXXWindow;

// Makes the window of a configuration: QXXWindow::windowWithContentViewController or a
// subclass's equivalent.
using QXWindowClass = std::function<QXXWindow *(QXViewController *controller, unsigned style)>;

struct QXWindowConfiguration {
    static constexpr unsigned defaultStyle = 15; // titled, closable, miniaturizable, resizable

    std::optional<QString> title;     // else the controller's title (its view's window title)
    unsigned style = defaultStyle;    // 0 counts as 15
    std::optional<QSize> defaultSize; // content size
    std::optional<QSize> minSize;
    std::optional<QSize> maxSize;
    std::optional<APPColor> backgroundColor; // themed colours follow the theme
    std::optional<QString> uniqueIdentifier; // see qx_setWindowIdentifier
    std::optional<int> level;                // above 0 floats above normal windows
    QXWindowClass windowClass;               // none: QXXWindow
    bool isModal = false;
};

// A view controller that describes its own window (nothing adopts it yet).
class QXWindowConfigurable {
public:
    virtual ~QXWindowConfigurable() = default;
    virtual std::optional<QString> title() const { return std::nullopt; }
    virtual std::optional<unsigned> style() const { return std::nullopt; }
    virtual std::optional<QSize> defaultSize() const { return std::nullopt; }
    virtual std::optional<QSize> minSize() const { return std::nullopt; }
    virtual std::optional<QSize> maxSize() const { return std::nullopt; }
    virtual std::optional<APPColor> backgroundColor() const { return std::nullopt; }
    virtual std::optional<QString> uniqueIdentifier() const { return std::nullopt; }
    virtual std::optional<int> level() const { return std::nullopt; }
    virtual QXWindowClass windowClass() const { return {}; }
    virtual bool isModal() const { return false; }

    // The ten values as a configuration (an absent style is 15).
    QXWindowConfiguration windowConfiguration() const;
};

using QXPrepareWindow = std::function<void(QXXWindow *window)>;

// The style a window is made with: 0 becomes 15.
unsigned qx_effectiveWindowStyle(unsigned style);
// The flags of an own window: the window's flags for its style (`flags`), without the minimise
// and zoom buttons when the style has neither the miniaturizable (4) nor the resizable (8) bit,
// staying on top for a level above 0 and at the bottom for one below 0.
Qt::WindowFlags qx_ownWindowFlags(Qt::WindowFlags flags, unsigned style, std::optional<int> level);

// Shows the controller in a new window (see the header comment); `prepareWindow` may change the
// window before it is shown, but its position is replaced by centring. Nothing for a null
// controller.
void showWindow(QXViewController *controller, const QXWindowConfiguration &configuration,
                QXPrepareWindow prepareWindow = {});
// A configurable controller with its own values, without preparation.
void showWindow(QXViewController *controller, const QXWindowConfigurable &configurable);
// The convenience forms: the level is always applied, the window class is QXXWindow.
void showWindow(QXViewController *controller, const std::optional<QString> &title, unsigned style,
                const QSize &size, const QSize &minSize, const QSize &maxSize,
                const std::optional<APPColor> &backgroundColor,
                const std::optional<QString> &uniqueIdentifier, int level, bool isModal,
                QXPrepareWindow prepareWindow = {});
void showWindow(QXViewController *controller, const std::optional<QString> &title, unsigned style,
                const QSize &size, const QSize &minSize, const std::optional<APPColor> &backgroundColor,
                const std::optional<QString> &uniqueIdentifier, int level, bool isModal,
                QXPrepareWindow prepareWindow = {});
void showWindow(QXViewController *controller, const std::optional<QString> &title, unsigned style,
                const std::optional<APPColor> &backgroundColor,
                const std::optional<QString> &uniqueIdentifier, int level, bool isModal,
                QXPrepareWindow prepareWindow = {});

// The own windows shown and not yet closed, in the order they were shown.
QList<QWidget *> qx_shownOwnWindows();
