// Popovers: a small panel with an arrow next to a rectangle of a view, holding one view
// controller's view, and the controller that paints the whole popover in one colour.
//
//     auto *popover = new QXPopover;                      // the caller owns it
//     auto *content = new QXPopoverController(panel);
//     content->setPopoverBackgroundColor(Qt::red);        // red everywhere, arrow included
//     popover->setContentViewController(content);
//     qx_showRelativeToRect(popover, button->rect(), button, QXPopoverEdgeBottom);
//
// Edges are the view's own (top-left) sides: the popover opens on that side, or on the other
// one when the screen has no room there. A transient popover (behaviour 1) closes at any press
// outside it; closing hides it.
#pragma once

#include "ui/views/QXViewController.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QScreen;

enum QXPopoverEdge : int {
    QXPopoverEdgeLeft = 0,
    QXPopoverEdgeTop = 1,
    QXPopoverEdgeRight = 2,
    QXPopoverEdgeBottom = 3,
};

// Where a popover goes: pure, in Qt's screen terms.
struct QXPopoverFrame {
    static constexpr int arrowLength = 8; // from the body to the tip
    static constexpr int arrowWidth = 16; // at the body
    static constexpr int cornerRadius = 4;

    QRect frame;                    // the popover window, arrow included
    int edge = QXPopoverEdgeBottom; // the side of the anchor it opened on
    QPointF arrowTip;               // in the window's own coordinates

    // A popover whose content is `content` next to `anchor` on `edge`, inside `available`
    // (ignored when invalid): the other side when the preferred one has no room and the other
    // has; then kept on screen along the anchor's side.
    static QXPopoverFrame place(const QRect &anchor, const QSize &content, int edge, const QRect &available);
    // The outline of body and arrow.
    QPainterPath outline() const;
    // The content's rectangle inside the window.
    QRect contentRect() const;
};

class QXPopover : public QWidget {
    Q_OBJECT
public:
    explicit QXPopover(qint64 behavior = 1, QWidget *parent = nullptr);
    ~QXPopover() override;

    qint64 behavior() const { return m_behavior; }
    void setBehavior(qint64 behavior) { m_behavior = behavior; }
    QXViewController *contentViewController() const { return m_contentViewController; }
    // The popover owns a controller that has no parent.
    void setContentViewController(QXViewController *controller);
    bool isShown() const { return isVisible(); }
    const QXPopoverFrame &placement() const { return m_placement; }

    // Shows the popover next to `rect` of `view` (the view's coordinates) on `edge`.
    void showRelativeToRect(const QRect &rect, QWidget *view, int edge);
    // The same next to a rectangle on screen (Qt's global coordinates).
    void showRelativeToScreenRect(const QRect &anchor, int edge, QScreen *screen = nullptr);

signals:
    void didClose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 m_behavior = 1;
    QPointer<QXViewController> m_contentViewController;
    QXPopoverFrame m_placement;
};

// Shows the popover only when the view is given and on screen (in a shown window); otherwise
// nothing happens.
void qx_showRelativeToRect(QXPopover *popover, const QRect &rect, QWidget *view, int edge);

class QXPopoverController : public QXViewController {
    Q_OBJECT
public:
    // The view becomes the content, edge to edge, once the controller's view loads.
    explicit QXPopoverController(QWidget *view = nullptr, QObject *parent = nullptr);
    QWidget *cachedView() const { return m_cachedView; }
    QColor popoverBackgroundColor() const { return m_popoverBackgroundColor; }
    void setPopoverBackgroundColor(const QColor &color);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<QWidget> m_cachedView;
    QColor m_popoverBackgroundColor;
};
