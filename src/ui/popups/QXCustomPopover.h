// A view or view controller shown in a small frameless window next to an anchor view, on a
// preferred side, as a child window of the anchor's window; no arrow, no animation.
//
//     auto *popover = new QXCustomPopover(QXCustomPopover::transient);
//     popover->setContentView(picker);                    // makes the window, which owns the popover
//     popover->showWithRelativeOf(button, QXRectEdge::minY);   // below the button
//
// Sides are those of the screen with y growing upwards, so minY is below the anchor and maxY
// above it. A side that leaves the visible screen gives way to the next one (below → above,
// left, right; above → below, left, right; left → above, below, right; right → above, below,
// left), and the frame is then kept inside the visible screen. The content gets corner radius 8
// and a 1-point C017 border.
//
// A popover made with a behaviour follows its anchor's window, re-placing itself 0.2 s after the
// window stops moving, and while shown watches the application's left and right presses: a
// transient one closes at a press outside its window, and the press still goes where it was
// aimed. A popover made without one does neither.
//
// The window owns the popover and its content. Closing only hides it, so a popover can be shown
// again; the window goes (with the popover and the content) when the owner deletes the popover or
// when the anchor view it was last shown for goes. An owner may therefore hold the popover weakly
// (QPointer): it lives at least until it is closed. Main thread only.
#pragma once

#include "platform/executor.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class QXCustomPopover;

// A side of a rectangle in bottom-left (y-up) screen terms.
enum class QXRectEdge : int { minX = 0, minY = 1, maxX = 2, maxY = 3 };

// Where the popover window goes, in bottom-left (y-up) screen terms.
struct QXCustomPopoverPlacement {
    // The sides tried after the preferred one: max y, min y, min x, max x without it.
    static QList<QXRectEdge> fallbackEdges(QXRectEdge preferred);
    // The frame of a `popover`-sized window on `edge` of an anchor of `anchorSize` centred at
    // `anchorCenter`, shifted by `location`: left and right centred vertically, above and below
    // centred horizontally; any other edge is below.
    static QRectF frameForEdge(QXRectEdge edge, const QSizeF &popover, const QSizeF &anchorSize,
                               const QPointF &anchorCenter, const QPointF &location);
    // Only the side facing away from the anchor is checked; other edges always fit.
    static bool fits(QXRectEdge edge, const QRectF &frame, const QRectF &visible);
    // The preferred side's frame, else the first fallback that fits, else the last one tried.
    static QRectF frame(QXRectEdge preferred, const QSizeF &popover, const QSizeF &anchorSize,
                        const QPointF &anchorCenter, const QPointF &location, const QRectF &visible);
    // Moved in from the left then the right, from the bottom then the top.
    static QRectF clamped(const QRectF &frame, const QRectF &visible);
    static QRectF place(QXRectEdge preferred, const QSizeF &popover, const QSizeF &anchorSize,
                        const QPointF &anchorCenter, const QPointF &location, const QRectF &visible) {
        return clamped(frame(preferred, popover, anchorSize, anchorCenter, location, visible), visible);
    }
};

// The popover's window: frameless, a tool window above its transient parent, with a clear
// background. It owns its popover.
class QXCustomPopoverWindow : public QXWindow {
    Q_OBJECT
public:
    QXCustomPopoverWindow();
    ~QXCustomPopoverWindow() override;
    QXCustomPopover *popover() const { return m_popover; }
    void setPopover(QXCustomPopover *popover);
    // Round corners and a C017 border drawn over a content view that has no layer of its own.
    void setFramedContent(bool framed);
    bool isFramedContent() const { return m_framed; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateMask();
    QPointer<QXCustomPopover> m_popover;
    QWidget *m_borderOverlay = nullptr;
    bool m_framed = false;
};

class QXCustomPopover : public QObject {
    Q_OBJECT
public:
    // The behaviours: only a transient popover closes at an outside press.
    static constexpr qint64 applicationDefined = 0;
    static constexpr qint64 transient = 1;
    static constexpr qint64 semitransient = 2;
    static constexpr int moveDelayMs = 200;
    static constexpr qreal cornerRadius = 8;

    // Neither follows its anchor's window nor closes at outside presses.
    QXCustomPopover();
    explicit QXCustomPopover(qint64 behavior);
    ~QXCustomPopover() override;

    // The window's content; none without a window. Setting none is ignored; the first setting
    // makes the window.
    QWidget *contentView() const;
    void setContentView(QWidget *view);
    QXViewController *contentViewController() const;
    void setContentViewController(QXViewController *controller);

    // Only a transient popover closes at an outside press.
    qint64 behavior() const { return m_behavior; }
    void setBehavior(qint64 behavior) { m_behavior = behavior; }
    QSizeF contentSize() const { return m_contentSize; }
    // Stored; a non-zero size also sizes the window's content.
    void setContentSize(const QSizeF &size);
    // A window exists and is on screen.
    bool isShown() const;
    // On: shown as the active window; off: only brought to the front.
    bool needBecomeKey() const { return m_needBecomeKey; }
    void setNeedBecomeKey(bool need) { m_needBecomeKey = need; }
    QXCustomPopoverWindow *window() const { return m_window; }

    // Offset added to the placed origin (y-up: a positive y moves the window up).
    QPointF location() const { return m_location; }
    QWidget *relativeView() const { return m_relativeView; }
    QXRectEdge preferredEdge() const { return m_preferredEdge; }

    void showWithRelativeOf(QWidget *view, QXRectEdge preferredEdge);
    void popUpWithPositioningAt(const QPointF &offset, QWidget *view, QXRectEdge preferredEdge);
    // Places and shows the window; nothing without an anchor on screen, without a window, while
    // the anchor's window is minimised or for a window of zero size.
    void updateWindowPositionWithIsInital(bool initial);
    // Closes (hides) the window.
    void close();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QXCustomPopoverWindow *makeWindow();
    void followParentWindow(QWidget *parentWindow);
    void didMoveParentWindow();
    void setWatchesPresses(bool watch);
    void handleOutsideMouseDown(QObject *receiver);
    void frameContentView();

    friend class QXCustomPopoverWindow;
    qint64 m_behavior = transient;
    bool m_windowGoing = false;
    QSizeF m_contentSize;
    bool m_needBecomeKey = true;
    QPointer<QXCustomPopoverWindow> m_window;
    // Made with a behaviour: follows the parent window and watches presses.
    bool m_monitors = false;
    bool m_watchingPresses = false;
    QPointF m_location;
    QPointer<QWidget> m_relativeView;
    QXRectEdge m_preferredEdge = QXRectEdge::minY;
    QPointer<QWidget> m_parentWindow;
    qx::CancelToken m_pendingPlacement;
};
