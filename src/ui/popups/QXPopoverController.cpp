#include "ui/popups/QXPopoverController.h"

#include "ui/appearance/QXPalette.h"
#include "ui/popups/QXPopoverView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

bool popoverEdgeFits(const QRect &anchor, const QSize &body, int edge, const QRect &available) {
    if (!available.isValid()) return true;
    const int l = QXPopoverFrame::arrowLength;
    switch (edge) {
    case QXPopoverEdgeLeft:
        return anchor.left() - (body.width() + l) >= available.left();
    case QXPopoverEdgeRight:
        return anchor.right() + 1 + body.width() + l <= available.right() + 1;
    case QXPopoverEdgeTop:
        return anchor.top() - (body.height() + l) >= available.top();
    default:
        return anchor.bottom() + 1 + body.height() + l <= available.bottom() + 1;
    }
}

int popoverOppositeEdge(int edge) {
    switch (edge) {
    case QXPopoverEdgeLeft:
        return QXPopoverEdgeRight;
    case QXPopoverEdgeRight:
        return QXPopoverEdgeLeft;
    case QXPopoverEdgeTop:
        return QXPopoverEdgeBottom;
    default:
        return QXPopoverEdgeTop;
    }
}

int popoverClampInto(int start, int length, int lowest, int highest) {
    return std::max(lowest, std::min(start, highest - length));
}

} // namespace

// ---- the frame ----

QXPopoverFrame QXPopoverFrame::place(const QRect &anchor, const QSize &content, int edge,
                                     const QRect &available) {
    if (edge < QXPopoverEdgeLeft || edge > QXPopoverEdgeBottom) edge = QXPopoverEdgeBottom;
    if (!popoverEdgeFits(anchor, content, edge, available) &&
        popoverEdgeFits(anchor, content, popoverOppositeEdge(edge), available))
        edge = popoverOppositeEdge(edge);
    QXPopoverFrame result;
    result.edge = edge;
    const int l = arrowLength;
    const bool vertical = edge == QXPopoverEdgeTop || edge == QXPopoverEdgeBottom;
    const QSize size = vertical ? QSize(content.width(), content.height() + l)
                                : QSize(content.width() + l, content.height());
    const QPointF centre = QRectF(anchor).center();
    int x = 0, y = 0;
    if (vertical) {
        x = qRound(centre.x() - size.width() / 2.0);
        if (available.isValid())
            x = popoverClampInto(x, size.width(), available.left(), available.right() + 1);
        y = edge == QXPopoverEdgeBottom ? anchor.bottom() + 1 : anchor.top() - size.height();
    } else {
        y = qRound(centre.y() - size.height() / 2.0);
        if (available.isValid())
            y = popoverClampInto(y, size.height(), available.top(), available.bottom() + 1);
        x = edge == QXPopoverEdgeRight ? anchor.right() + 1 : anchor.left() - size.width();
    }
    result.frame = QRect(QPoint(x, y), size);
    // The tip points at the anchor's middle, kept clear of the rounded corners.
    const qreal margin = cornerRadius + arrowWidth / 2.0;
    auto along = [margin](qreal value, qreal length) {
        return std::clamp(value, margin, std::max(margin, length - margin));
    };
    switch (edge) {
    case QXPopoverEdgeBottom:
        result.arrowTip = {along(centre.x() - x, size.width()), 0};
        break;
    case QXPopoverEdgeTop:
        result.arrowTip = {along(centre.x() - x, size.width()), qreal(size.height())};
        break;
    case QXPopoverEdgeRight:
        result.arrowTip = {0, along(centre.y() - y, size.height())};
        break;
    default:
        result.arrowTip = {qreal(size.width()), along(centre.y() - y, size.height())};
        break;
    }
    return result;
}

QRect QXPopoverFrame::contentRect() const {
    const QSize size = frame.size();
    const int l = arrowLength;
    switch (edge) {
    case QXPopoverEdgeBottom:
        return {0, l, size.width(), size.height() - l};
    case QXPopoverEdgeTop:
        return {0, 0, size.width(), size.height() - l};
    case QXPopoverEdgeRight:
        return {l, 0, size.width() - l, size.height()};
    default:
        return {0, 0, size.width() - l, size.height()};
    }
}

QPainterPath QXPopoverFrame::outline() const {
    QPainterPath body;
    body.addRoundedRect(QRectF(contentRect()), cornerRadius, cornerRadius);
    const qreal half = arrowWidth / 2.0, l = arrowLength;
    QPolygonF arrow;
    const QPointF t = arrowTip;
    switch (edge) {
    case QXPopoverEdgeBottom:
        arrow << t << QPointF(t.x() + half, l + 1) << QPointF(t.x() - half, l + 1);
        break;
    case QXPopoverEdgeTop:
        arrow << t << QPointF(t.x() - half, t.y() - l - 1) << QPointF(t.x() + half, t.y() - l - 1);
        break;
    case QXPopoverEdgeRight:
        arrow << t << QPointF(l + 1, t.y() - half) << QPointF(l + 1, t.y() + half);
        break;
    default:
        arrow << t << QPointF(t.x() - l - 1, t.y() + half) << QPointF(t.x() - l - 1, t.y() - half);
        break;
    }
    QPainterPath tip;
    tip.addPolygon(arrow);
    tip.closeSubpath();
    return body.united(tip);
}

// ---- the popover ----

QXPopover::QXPopover(qint64 behavior, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_behavior(behavior) {
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("com.iquarn.popover"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    qApp->installEventFilter(this);
}

QXPopover::~QXPopover() {
    if (qApp) qApp->removeEventFilter(this);
}

void QXPopover::setContentViewController(QXViewController *controller) {
    if (m_contentViewController == controller) return;
    if (m_contentViewController && m_contentViewController->view()) {
        layout()->removeWidget(m_contentViewController->view());
        m_contentViewController->view()->hide();
    }
    m_contentViewController = controller;
    if (!controller) return;
    if (!controller->parent()) controller->setParent(this);
    if (QWidget *view = controller->view()) {
        view->setParent(this);
        layout()->addWidget(view);
    }
}

void QXPopover::showRelativeToRect(const QRect &rect, QWidget *view, int edge) {
    if (!view) return;
    showRelativeToScreenRect(QRect(view->mapToGlobal(rect.topLeft()), rect.size()), edge, view->screen());
}

void QXPopover::showRelativeToScreenRect(const QRect &anchor, int edge, QScreen *screen) {
    QWidget *content = m_contentViewController ? m_contentViewController->view() : nullptr;
    QSize contentSize = content ? content->size() : QSize();
    if (content) {
        const QSize hint = content->sizeHint();
        if (contentSize.isEmpty() || content->layout()) contentSize = hint.expandedTo(content->minimumSize());
    }
    if (!screen) screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    m_placement =
        QXPopoverFrame::place(anchor, contentSize, edge, screen ? screen->availableGeometry() : QRect());
    const QRect inside = m_placement.contentRect();
    layout()->setContentsMargins(inside.left(), inside.top(), m_placement.frame.width() - inside.right() - 1,
                                 m_placement.frame.height() - inside.bottom() - 1);
    setGeometry(m_placement.frame);
    setFixedSize(m_placement.frame.size());
    show();
    raise();
    update();
}

void QXPopover::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(m_placement.outline(), QXPalette::C001().correctParam());
}

void QXPopover::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit didClose();
}

bool QXPopover::eventFilter(QObject *watched, QEvent *event) {
    if (m_behavior == 1 && event->type() == QEvent::MouseButtonPress && isVisible() &&
        watched->isWidgetType() && static_cast<QWidget *>(watched)->window() != this)
        close();
    return false;
}

void qx_showRelativeToRect(QXPopover *popover, const QRect &rect, QWidget *view, int edge) {
    if (!popover || !view || !view->window() || !view->window()->isVisible()) return;
    popover->showRelativeToRect(rect, view, edge);
}

// ---- the controller ----

QXPopoverController::QXPopoverController(QWidget *view, QObject *parent)
    : QXViewController(parent)
    , m_cachedView(view) {}

void QXPopoverController::loadView() {
    setView(QXView::make<QXPopoverView>());
}

void QXPopoverController::viewDidLoad() {
    QWidget *root = view();
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_cachedView) layout->addWidget(m_cachedView);
    if (m_popoverBackgroundColor.isValid())
        static_cast<QXPopoverView *>(root)->setBackgroundColor(m_popoverBackgroundColor);
}

void QXPopoverController::setPopoverBackgroundColor(const QColor &color) {
    m_popoverBackgroundColor = color;
    if (auto *root = qobject_cast<QXPopoverView *>(view())) root->setBackgroundColor(color);
}
