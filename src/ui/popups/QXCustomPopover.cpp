#include "ui/popups/QXCustomPopover.h"

#include "platform/dispatch.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXCoordinates.h"
#include "ui/views/QXLayer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {

// The rounded C017 border over a content view that draws no layer of its own.
class QXCustomPopoverBorderOverlay : public QWidget {
public:
    explicit QXCustomPopoverBorderOverlay(QWidget *parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QXPalette::C017().correctParam(), 1));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = QXCustomPopover::cornerRadius;
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

QRectF customPopoverPrimaryScreen() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? QRectF(screen->geometry()) : QRectF();
}

} // namespace

// ---- placement ----

QList<QXRectEdge> QXCustomPopoverPlacement::fallbackEdges(QXRectEdge preferred) {
    QList<QXRectEdge> edges{QXRectEdge::maxY, QXRectEdge::minY, QXRectEdge::minX, QXRectEdge::maxX};
    edges.removeAll(preferred);
    return edges;
}

QRectF QXCustomPopoverPlacement::frameForEdge(QXRectEdge edge, const QSizeF &popover,
                                              const QSizeF &anchorSize, const QPointF &anchorCenter,
                                              const QPointF &location) {
    const qreal W = popover.width(), H = popover.height();
    const qreal w = anchorSize.width(), h = anchorSize.height();
    const qreal cx = anchorCenter.x(), cy = anchorCenter.y();
    QPointF origin;
    switch (edge) {
    case QXRectEdge::minX:
        origin = {cx - w / 2 - W, cy - H / 2};
        break;
    case QXRectEdge::maxX:
        origin = {cx + w / 2, cy - H / 2};
        break;
    case QXRectEdge::maxY:
        origin = {cx - W / 2, cy + h / 2};
        break;
    default:
        origin = {cx - W / 2, cy - h / 2 - H};
        break;
    }
    return {origin + location, popover};
}

bool QXCustomPopoverPlacement::fits(QXRectEdge edge, const QRectF &frame, const QRectF &visible) {
    // y-up: top() is the lower edge, bottom() the upper one.
    switch (edge) {
    case QXRectEdge::minX:
        return frame.left() >= visible.left();
    case QXRectEdge::minY:
        return frame.top() >= visible.top();
    case QXRectEdge::maxX:
        return frame.right() <= visible.right();
    case QXRectEdge::maxY:
        return frame.bottom() <= visible.bottom();
    }
    return true;
}

QRectF QXCustomPopoverPlacement::frame(QXRectEdge preferred, const QSizeF &popover, const QSizeF &anchorSize,
                                       const QPointF &anchorCenter, const QPointF &location,
                                       const QRectF &visible) {
    QList<QXRectEdge> fallbacks = fallbackEdges(preferred);
    QXRectEdge edge = preferred;
    QRectF result = frameForEdge(edge, popover, anchorSize, anchorCenter, location);
    while (!fits(edge, result, visible) && !fallbacks.isEmpty()) {
        edge = fallbacks.takeFirst();
        result = frameForEdge(edge, popover, anchorSize, anchorCenter, location);
    }
    return result;
}

QRectF QXCustomPopoverPlacement::clamped(const QRectF &frame, const QRectF &visible) {
    QRectF result = frame;
    if (result.left() < visible.left()) result.moveLeft(visible.left());
    if (result.right() > visible.right()) result.moveRight(visible.right());
    if (result.top() < visible.top()) result.moveTop(visible.top());
    if (result.bottom() > visible.bottom()) result.moveBottom(visible.bottom());
    return result;
}

// ---- the window ----

QXCustomPopoverWindow::QXCustomPopoverWindow()
    : QXWindow(QRect(), QXWindowStyleMaskClosable | QXWindowStyleMaskFullSizeContentView) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Closing hides it; it goes with its popover or its anchor (see the header).
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_TranslucentBackground);
    setApp_backgroundColor(this, APPColor(QColor(Qt::transparent)));
    m_borderOverlay = new QXCustomPopoverBorderOverlay(this);
    m_borderOverlay->hide();
}

QXCustomPopoverWindow::~QXCustomPopoverWindow() {
    // The popover (a child) goes with the window: it must not send the window away again.
    if (m_popover) m_popover->m_windowGoing = true;
}

void QXCustomPopoverWindow::setPopover(QXCustomPopover *popover) {
    m_popover = popover;
    if (popover) popover->setParent(this);
}

void QXCustomPopoverWindow::setFramedContent(bool framed) {
    m_framed = framed;
    m_borderOverlay->setVisible(framed);
    if (framed) m_borderOverlay->raise();
    updateMask();
}

void QXCustomPopoverWindow::resizeEvent(QResizeEvent *event) {
    QXWindow::resizeEvent(event);
    // The content fills the window, as a window's content view does.
    if (QWidget *content = contentView()) content->setGeometry(rect());
    m_borderOverlay->setGeometry(rect());
    updateMask();
}

void QXCustomPopoverWindow::updateMask() {
    if (!m_framed || size().isEmpty()) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), QXCustomPopover::cornerRadius, QXCustomPopover::cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// ---- the popover ----

QXCustomPopover::QXCustomPopover()
    : m_contentSize(0, 0) {}

QXCustomPopover::QXCustomPopover(qint64 behavior)
    : m_behavior(behavior)
    , m_contentSize(0, 0)
    , m_monitors(true) {}

QXCustomPopover::~QXCustomPopover() {
    setWatchesPresses(false);
    if (m_pendingPlacement.isValid()) m_pendingPlacement.cancel();
    // Deleted by its owner: the window (and the content) go too.
    if (m_window && !m_windowGoing) {
        m_window->hide();
        m_window->deleteLater();
    }
}

QXCustomPopoverWindow *QXCustomPopover::makeWindow() {
    auto *window = new QXCustomPopoverWindow;
    window->setPopover(this);
    window->installEventFilter(this);
    m_window = window;
    return window;
}

QWidget *QXCustomPopover::contentView() const {
    return m_window ? m_window->contentView() : nullptr;
}

QXViewController *QXCustomPopover::contentViewController() const {
    return m_window ? m_window->contentViewController() : nullptr;
}

void QXCustomPopover::setContentView(QWidget *view) {
    if (!view) return;
    const bool fresh = !m_window;
    QXCustomPopoverWindow *window = fresh ? makeWindow() : m_window.data();
    // A view nobody sized yet takes its preferred size.
    if (!view->testAttribute(Qt::WA_Resized)) view->resize(view->sizeHint());
    const QSize size = view->size();
    window->setContentView(view);
    // The window sizes its content itself (see resizeEvent), not through a layout.
    if (QLayout *layout = window->layout()) layout->removeWidget(view);
    view->setGeometry(QRect(QPoint(0, 0), size));
    if (fresh) window->resize(size);
}

void QXCustomPopover::setContentViewController(QXViewController *controller) {
    if (!controller) return;
    const bool fresh = !m_window;
    QXCustomPopoverWindow *window = fresh ? makeWindow() : m_window.data();
    QWidget *view = controller->view();
    if (view && !view->testAttribute(Qt::WA_Resized)) view->resize(view->sizeHint());
    const QSize size = view ? view->size() : QSize();
    window->setContentViewController(controller);
    if (view) {
        if (QLayout *layout = window->layout()) layout->removeWidget(view);
        view->setGeometry(QRect(QPoint(0, 0), size));
    }
    if (fresh) window->resize(size);
}

void QXCustomPopover::setContentSize(const QSizeF &size) {
    m_contentSize = size;
    if (size != QSizeF(0, 0) && m_window) m_window->resize(size.toSize());
}

bool QXCustomPopover::isShown() const {
    return m_window && m_window->isVisible();
}

void QXCustomPopover::showWithRelativeOf(QWidget *view, QXRectEdge preferredEdge) {
    popUpWithPositioningAt(QPointF(0, 0), view, preferredEdge);
}

void QXCustomPopover::popUpWithPositioningAt(const QPointF &offset, QWidget *view, QXRectEdge preferredEdge) {
    m_location = offset;
    m_relativeView = view;
    m_preferredEdge = preferredEdge;
    updateWindowPositionWithIsInital(true);
}

void QXCustomPopover::updateWindowPositionWithIsInital(bool initial) {
    QWidget *anchor = m_relativeView;
    QWidget *anchorWindow = anchor ? anchor->window() : nullptr;
    if (!anchor || !anchorWindow || !anchorWindow->isVisible() || !m_window) return;

    QWidget *content = m_window->contentView();
    const QSizeF contentFrame = content ? QSizeF(content->size()) : QSizeF(0, 0);
    if (m_contentSize == QSizeF(0, 0) || m_contentSize != contentFrame) setContentSize(contentFrame);

    const QRectF primary = customPopoverPrimaryScreen();
    const QPointF centreOnScreen =
        anchor->mapToGlobal(QPointF(anchor->width() / 2.0, anchor->height() / 2.0));
    const QPointF centre =
        QXCoordinates::toBottomLeftScreenRect(QRectF(centreOnScreen, QSizeF(0, 0)), primary).topLeft();

    if (anchorWindow->isMinimized()) return;

    if (initial) {
        if (auto *base = qobject_cast<QXWindow *>(anchorWindow)) {
            if (!base->childWindows().contains(m_window)) base->addChildWindow(m_window);
        } else {
            m_window->winId();
            anchorWindow->winId();
            if (m_window->windowHandle())
                m_window->windowHandle()->setTransientParent(anchorWindow->windowHandle());
        }
        // A popover held only weakly goes at the latest with the view it was shown for.
        connect(anchor, &QObject::destroyed, m_window.data(), &QObject::deleteLater, Qt::UniqueConnection);
        if (m_monitors) followParentWindow(anchorWindow);
    }

    const QSize windowSize = m_window->size();
    if (windowSize.width() <= 0 && windowSize.height() <= 0) return;

    const QScreen *screen =
        anchorWindow->screen() ? anchorWindow->screen() : QGuiApplication::primaryScreen();
    const QRectF visible =
        screen ? QXCoordinates::toBottomLeftScreenRect(QRectF(screen->availableGeometry()), primary)
               : QRectF();
    const QRectF placed = QXCustomPopoverPlacement::place(
        m_preferredEdge, QSizeF(windowSize), QSizeF(anchor->size()), centre, m_location, visible);
    const QRectF placedOnScreen = QXCoordinates::fromBottomLeftScreenRect(placed, primary);
    const QRect frame(QPoint(qRound(placedOnScreen.x()), qRound(placedOnScreen.y())), windowSize);
    if (isShown() && m_window->geometry() == frame) return;

    frameContentView();
    // Never below its anchor's window: a window kept on top keeps its popover on top.
    const bool onTop = anchorWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        m_window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    m_window->setGeometry(frame);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating, !m_needBecomeKey);
    m_window->show();
    m_window->raise();
    if (m_needBecomeKey) m_window->activateWindow();
    if (m_monitors) setWatchesPresses(true);
}

void QXCustomPopover::frameContentView() {
    QWidget *content = m_window->contentView();
    if (auto *host = dynamic_cast<QXLayerHost *>(content)) {
        if (host->qxLayer().cornerRadius == cornerRadius) return;
        host->qxLayer().cornerRadius = cornerRadius;
        host->qxLayer().borderWidth = 1;
        setApp_borderColor(content, QXPalette::C017());
        return;
    }
    if (content && !m_window->isFramedContent()) m_window->setFramedContent(true);
}

void QXCustomPopover::close() {
    if (m_window) m_window->close();
}

void QXCustomPopover::followParentWindow(QWidget *parentWindow) {
    if (m_parentWindow == parentWindow) return;
    if (m_parentWindow) m_parentWindow->removeEventFilter(this);
    m_parentWindow = parentWindow;
    if (parentWindow) parentWindow->installEventFilter(this);
}

void QXCustomPopover::didMoveParentWindow() {
    // Coalesced: each move cancels the pending placement and schedules a new one.
    if (m_pendingPlacement.isValid()) m_pendingPlacement.cancel();
    QPointer<QXCustomPopover> self(this);
    m_pendingPlacement = qx::dispatch::runOnMainAfter(moveDelayMs, [self] {
        if (self) self->updateWindowPositionWithIsInital(false);
    });
}

void QXCustomPopover::setWatchesPresses(bool watch) {
    if (watch == m_watchingPresses || !qApp) return;
    m_watchingPresses = watch;
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void QXCustomPopover::handleOutsideMouseDown(QObject *receiver) {
    const QWidget *pressWindow = static_cast<QWidget *>(receiver)->window();
    if (!m_window || pressWindow == m_window) return;
    if (isShown() && m_behavior == transient) close();
}

bool QXCustomPopover::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_parentWindow && event->type() == QEvent::Move) {
        didMoveParentWindow();
    } else if (watched == m_window && event->type() == QEvent::Hide) {
        // Presses are watched only while shown.
        setWatchesPresses(false);
    } else if (m_watchingPresses && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton) handleOutsideMouseDown(watched);
    }
    // The press goes on to where it was aimed.
    return false;
}
