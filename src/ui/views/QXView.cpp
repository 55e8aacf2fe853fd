#include "ui/views/QXView.h"

#include <QApplication>
#include <QChildEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// Lies over a view whose clicks are banned and hands every mouse event to the view: hit
// testing then ends at the view whatever child lies under the pointer.
class QXViewBanOverlay : public QWidget {
public:
    explicit QXViewBanOverlay(QWidget *view)
        : QWidget(view) {
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
    }

protected:
    bool event(QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            QWidget *view = parentWidget();
            // Same geometry as the view: the local position carries over.
            QMouseEvent copy(mouse->type(), mouse->position(), mouse->scenePosition(),
                             mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers(),
                             mouse->pointingDevice());
            // Sent from the view, so an ignored press travels on to the view's parents; it
            // must not come back to the view through the overlay.
            QApplication::sendEvent(view, &copy);
            event->accept();
            return true;
        }
        case QEvent::Wheel: {
            auto *wheel = static_cast<QWheelEvent *>(event);
            QWheelEvent copy(wheel->position(), wheel->globalPosition(), wheel->pixelDelta(),
                             wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                             wheel->inverted());
            QApplication::sendEvent(parentWidget(), &copy);
            event->accept();
            return true;
        }
        default:
            return QWidget::event(event);
        }
    }
};

} // namespace

QXView::QXView(QWidget *parent)
    : QWidget(parent) {
    init();
}

QXView::QXView(const QRect &frame, QWidget *parent)
    : QWidget(parent) {
    init();
    setGeometry(frame);
}

QXView::~QXView() = default;

void QXView::init() {
    // Clipping to the bounds and the top-left origin are a widget's own; a click on an
    // inactive window reaches the widget under it.
}

void QXView::customizeIfNeeded() {
    if (m_customized) return;
    m_customized = true;
    customized();
}

void QXView::customized() {}

void QXView::setBannedMouseClick(bool banned) {
    m_bannedMouseClick = banned;
    if (banned && !m_banOverlay) {
        m_banOverlay = new QXViewBanOverlay(this);
        m_banOverlay->setGeometry(rect());
    }
    if (m_banOverlay) {
        m_banOverlay->setVisible(banned);
        if (banned) m_banOverlay->raise();
    }
}

void QXView::setAddCursorRect(bool add) {
    m_addCursorRect = add;
    if (add)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

bool QXView::performKeyEquivalent(QKeyEvent *event) {
    if (!m_keyEquivalent) return false;
    m_keyEquivalent(event);
    return true;
}

bool QXView::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::Polish:
        customizeIfNeeded();
        break;
    case QEvent::ChildAdded:
        // A child added later must not come out above the overlay.
        if (m_banOverlay && m_bannedMouseClick && static_cast<QChildEvent *>(event)->child() != m_banOverlay)
            m_banOverlay->raise();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void QXView::paintEvent(QPaintEvent *) {
    if (m_layer == QXLayer{}) return;
    QPainter painter(this);
    m_layer.paint(painter, QRectF(rect()));
}

void QXView::mousePressEvent(QMouseEvent *event) {
    if (m_disableMouseDown) {
        event->accept(); // swallowed: it goes no further up
        return;
    }
    QWidget::mousePressEvent(event);
}

void QXView::mouseMoveEvent(QMouseEvent *event) {
    if (m_mouseMoved) m_mouseMoved(event);
    QWidget::mouseMoveEvent(event);
}

void QXView::enterEvent(QEnterEvent *event) {
    if (m_mouseEntered) m_mouseEntered(event);
    QWidget::enterEvent(event);
}

void QXView::leaveEvent(QEvent *event) {
    if (m_mouseExited) m_mouseExited(event);
    QWidget::leaveEvent(event);
}

void QXView::wheelEvent(QWheelEvent *event) {
    // The base ignores the event, so an enclosing scroll area still scrolls; then the callback.
    QWidget::wheelEvent(event);
    if (m_scrollWheel) m_scrollWheel(event);
}

void QXView::resizeEvent(QResizeEvent *event) {
    if (m_banOverlay) m_banOverlay->setGeometry(rect());
    QWidget::resizeEvent(event);
}

bool QXBaseView::performKeyEquivalent(QKeyEvent *event) {
    if (m_block) m_block(event);
    return false;
}

// ---- view helpers ----------------------------------------------------------------------

qreal qx_minX(const QWidget *w) {
    return w ? w->x() : 0;
}
qreal qx_minY(const QWidget *w) {
    return w ? w->y() : 0;
}
qreal qx_maxX(const QWidget *w) {
    return w ? w->x() + w->width() : 0;
}
qreal qx_maxY(const QWidget *w) {
    return w ? w->y() + w->height() : 0;
}
qreal qx_width(const QWidget *w) {
    return w ? w->width() : 0;
}
qreal qx_height(const QWidget *w) {
    return w ? w->height() : 0;
}

void qx_setMinX(QWidget *w, int x) {
    if (w) w->move(x, w->y());
}
void qx_setMinY(QWidget *w, int y) {
    if (w) w->move(w->x(), y);
}
void qx_setWidth(QWidget *w, int width) {
    if (w) w->resize(width, w->height());
}
void qx_setHeight(QWidget *w, int height) {
    if (w) w->resize(w->width(), height);
}

void qx_addTrackingArea(QWidget *w) {
    if (!w) return;
    w->setMouseTracking(true);
    w->setAttribute(Qt::WA_Hover);
}

void qx_addSubviews(QWidget *parent, const QList<QWidget *> &views) {
    if (!parent) return;
    for (QWidget *view : views) {
        if (!view) continue;
        const bool hiddenByOwner = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
        view->setParent(parent);
        if (!hiddenByOwner) view->show();
    }
}

void qx_moveToFront(QWidget *w) {
    if (w && w->parentWidget()) w->raise();
}

QRect qx_convertRectToScreen(const QWidget *w) {
    if (!w || !w->window()) return {};
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QImage qx_snapShot(QWidget *w) {
    return qx_snapShotWithInsets(w, {});
}

QImage qx_snapShotWithInsets(QWidget *w, const QMargins &insets) {
    if (!w) return {};
    return w->grab(w->rect().marginsRemoved(insets)).toImage();
}
