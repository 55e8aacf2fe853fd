// The base view of our screens, the key-equivalent watcher view, and the view helpers every
// screen uses (geometry, tracking, pointing-hand cursor, tool tips with a shortcut).
//
// QXView draws nothing of its own: owners give it a background, border and corner radius
// through its layer (setApp_backgroundColor / setApp_borderColor, or qxLayer() directly). It
// clips its children to its bounds (a widget always does), uses the top-left origin, and takes
// the first click on an inactive window.
//
// customized() is where subclasses build their content. A virtual cannot run from the base
// constructor, so it runs once, right after construction when the view is made through
// QXView::make / instanceWithFrame / withTarget, and otherwise at the latest when the view is
// first polished (before it is first shown or laid out).
//
// Key equivalents: keys pressed with Ctrl or Meta (and Escape, for windows) are first offered
// to the views of the key window, parents before children and children in creation order, by
// the dispatcher in QXWindow.h; a view that implements QXKeyEquivalentHandler and answers true
// consumes the key, so no shortcut or menu item sees it.
#pragma once

#include "ui/views/QXLayer.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QEnterEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class QXKeyEquivalentHandler {
public:
    virtual ~QXKeyEquivalentHandler() = default;
    // True consumes the key.
    virtual bool performKeyEquivalent(QKeyEvent *event) = 0;
};

class QXView : public QWidget, public QXLayerHost, public QXKeyEquivalentHandler {
    Q_OBJECT
public:
    using EventAction = std::function<void(QEvent *)>;
    using MouseAction = std::function<void(QMouseEvent *)>;
    using KeyAction = std::function<void(QKeyEvent *)>;
    using WheelAction = std::function<void(QWheelEvent *)>;

    explicit QXView(QWidget *parent = nullptr);
    explicit QXView(const QRect &frame, QWidget *parent = nullptr);
    ~QXView() override;

    // Made and customised before they return.
    template <class T = QXView, class... Args> static T *make(Args &&...args) {
        T *view = new T(std::forward<Args>(args)...);
        view->customizeIfNeeded();
        return view;
    }
    template <class T = QXView> static T *instanceWithFrame(const QRect &frame, QWidget *parent = nullptr) {
        return make<T>(frame, parent);
    }
    // A zero frame, the target held weakly and the action kept for subclasses that act like
    // controls (the base never sends it).
    template <class T = QXView>
    static T *withTarget(QObject *target, std::function<void(QObject *sender)> action,
                         QWidget *parent = nullptr) {
        T *view = make<T>(QRect(), parent);
        view->setTarget(target);
        view->setAction(std::move(action));
        return view;
    }

    // Runs customized() unless it has run.
    void customizeIfNeeded();
    bool isCustomized() const { return m_customized; }

    // Does nothing; cell views override it.
    virtual void prepareForReuse() {}

    // While set, every mouse event inside the view reaches the view itself, none of its children.
    bool bannedMouseClick() const { return m_bannedMouseClick; }
    void setBannedMouseClick(bool banned);
    // While set, the bounds show the pointing-hand cursor.
    bool addCursorRect() const { return m_addCursorRect; }
    void setAddCursorRect(bool add);
    // While set, a mouse press is swallowed: neither the view nor its parents handle it.
    bool disableMouseDown() const { return m_disableMouseDown; }
    void setDisableMouseDown(bool disable) { m_disableMouseDown = disable; }

    void setMouseEnteredAction(EventAction action) { m_mouseEntered = std::move(action); }
    void setMouseExitedAction(EventAction action) { m_mouseExited = std::move(action); }
    // Movement without a pressed button arrives once the view tracks the mouse
    // (qx_addTrackingArea).
    void setMouseMovedAction(MouseAction action) { m_mouseMoved = std::move(action); }
    // When set, takes every key equivalent offered to the view.
    void setKeyEquivalentAction(KeyAction action) { m_keyEquivalent = std::move(action); }
    void setScrollWheelAction(WheelAction action) { m_scrollWheel = std::move(action); }
    const EventAction &mouseEnteredAction() const { return m_mouseEntered; }
    const EventAction &mouseExitedAction() const { return m_mouseExited; }
    const MouseAction &mouseMovedAction() const { return m_mouseMoved; }
    const KeyAction &keyEquivalentAction() const { return m_keyEquivalent; }
    const WheelAction &scrollWheelAction() const { return m_scrollWheel; }

    QObject *target() const { return m_target; }
    void setTarget(QObject *target) { m_target = target; }
    const std::function<void(QObject *)> &action() const { return m_action; }
    void setAction(std::function<void(QObject *)> action) { m_action = std::move(action); }

    bool performKeyEquivalent(QKeyEvent *event) override;

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

protected:
    // Subclasses call the base first, then add their children.
    virtual void customized();

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void init();

    QXLayer m_layer;
    bool m_customized = false;
    bool m_bannedMouseClick = false;
    bool m_addCursorRect = false;
    bool m_disableMouseDown = false;
    QWidget *m_banOverlay = nullptr;
    EventAction m_mouseEntered, m_mouseExited;
    MouseAction m_mouseMoved;
    KeyAction m_keyEquivalent;
    WheelAction m_scrollWheel;
    QPointer<QObject> m_target;
    std::function<void(QObject *)> m_action;
};

// A plain view that watches key equivalents without consuming them.
class QXBaseView : public QWidget, public QXKeyEquivalentHandler {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setBlock(QXView::KeyAction block) { m_block = std::move(block); }
    const QXView::KeyAction &block() const { return m_block; }
    bool performKeyEquivalent(QKeyEvent *event) override;

private:
    QXView::KeyAction m_block;
};

// ---- view helpers ----------------------------------------------------------------------

// Geometry of a widget's frame (in its parent's coordinates); a null widget reads 0 and
// ignores writes.
qreal qx_minX(const QWidget *w);
qreal qx_minY(const QWidget *w);
qreal qx_maxX(const QWidget *w);
qreal qx_maxY(const QWidget *w);
qreal qx_width(const QWidget *w);
qreal qx_height(const QWidget *w);
void qx_setMinX(QWidget *w, int x); // keeps the size
void qx_setMinY(QWidget *w, int y);
void qx_setWidth(QWidget *w, int width); // keeps the origin and height
void qx_setHeight(QWidget *w, int height);

// The default instance size of a view made without a frame.
inline constexpr QSize qx_defaultInstanceSize{300, 300};

// Mouse tracking over the view: moves without a pressed button and hover states (enter and
// leave arrive anyway). Calling it again changes nothing.
void qx_addTrackingArea(QWidget *w);
// Adds each widget as a child of `parent`, in order; null entries are skipped.
void qx_addSubviews(QWidget *parent, const QList<QWidget *> &views);
// Raises the widget above its siblings (nothing without a parent).
void qx_moveToFront(QWidget *w);
// The widget's bounds in global coordinates; an empty rectangle without a window.
QRect qx_convertRectToScreen(const QWidget *w);
// The widget drawn into an image of its bounds (the rectangle's part with insets).
QImage qx_snapShot(QWidget *w);
QImage qx_snapShotWithInsets(QWidget *w, const QMargins &insets);
