#include "ui/views/QXMovableView.h"

#include "ui/views/QXCoordinates.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

QPointF QXMovableDragStep::keptInside(const QRectF &container, const QSizeF &parentSize) {
    const auto axis = [](qreal origin, qreal parent, qreal size) {
        return std::min(parent - size - margin, std::max(origin, margin));
    };
    return {axis(container.x(), parentSize.width(), container.width()),
            axis(container.y(), parentSize.height(), container.height())};
}

QXMovableDragStep::Result QXMovableDragStep::follow(const QPointF &location, const QPointF &mouseDownPoint,
                                                    const QRectF &container, bool flipped,
                                                    const std::optional<QSizeF> &parentSize, bool inBorder) {
    const qreal sign = flipped ? -1 : 1;
    const QPointF moved(container.x() + (location.x() - mouseDownPoint.x()),
                        container.y() + (location.y() - mouseDownPoint.y()) * sign);
    if (!parentSize || !inBorder) return {moved, location};

    const qreal maxX = parentSize->width() - container.width() - margin;
    const qreal maxY = parentSize->height() - container.height() - margin;
    QPointF next = location;
    qreal x = moved.x();
    if (x < margin)
        x = margin;
    else if (x > maxX)
        x = maxX;
    // A held axis keeps measuring from the old point there, so the pointer has to come back past
    // where it left the margin before the container moves again.
    if (x != moved.x()) next.setX(mouseDownPoint.x());
    qreal y = moved.y();
    if (y > maxY)
        y = maxY;
    else if (y < margin)
        y = margin;
    if (y != moved.y()) next.setY(mouseDownPoint.y());
    if (x != moved.x() && y != moved.y()) next = location;
    return {QPointF(x, y), next};
}

QXMovableView::QXMovableView(QWidget *parent)
    : QWidget(parent) {
    watchParents();
}

void QXMovableView::keepInsideParent() {
    QWidget *container = parentWidget();
    QWidget *parent = container ? container->parentWidget() : nullptr;
    if (!parent) return;
    const QPointF origin =
        QXMovableDragStep::keptInside(QRectF(container->geometry()), QSizeF(parent->size()));
    container->move(origin.toPoint());
}

QPointF QXMovableView::dragLocation(const QPointF &windowPosition) const {
    const QWidget *top = window();
    return QXCoordinates::flippedPoint(windowPosition, top ? top->height() : 0);
}

void QXMovableView::followDrag(const QPointF &windowPosition) {
    const QPointF location = dragLocation(windowPosition);
    QWidget *container = parentWidget();
    if (!container) {
        m_mouseDownPoint = location;
        return;
    }
    QWidget *parent = container->parentWidget();
    // Widgets count y downwards: every container is flipped.
    const QXMovableDragStep::Result step = QXMovableDragStep::follow(
        location, m_mouseDownPoint, QRectF(container->geometry()), true,
        parent ? std::optional<QSizeF>(QSizeF(parent->size())) : std::nullopt, m_inBorder);
    m_mouseDownPoint = step.mouseDownPoint;
    container->move(step.origin.toPoint());
}

bool QXMovableView::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::Show:
        m_isViewDidAppeared = true;
        watchParents();
        break;
    case QEvent::ParentChange:
        watchParents();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool QXMovableView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_watchedContainer && event->type() == QEvent::ParentChange) {
        watchParents();
        keepInsideParent();
    } else if (watched == m_watchedParent && event->type() == QEvent::Resize) {
        keepInsideParent();
    }
    return QWidget::eventFilter(watched, event);
}

void QXMovableView::watchParents() {
    QWidget *container = parentWidget();
    QWidget *parent = container ? container->parentWidget() : nullptr;
    if (m_watchedContainer != container) {
        if (m_watchedContainer) m_watchedContainer->removeEventFilter(this);
        m_watchedContainer = container;
        if (container) container->installEventFilter(this);
    }
    if (m_watchedParent != parent) {
        if (m_watchedParent) m_watchedParent->removeEventFilter(this);
        m_watchedParent = parent;
        if (parent) parent->installEventFilter(this);
    }
}

void QXMovableView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_mouseDownPoint = dragLocation(event->scenePosition());
    event->accept();
}

void QXMovableView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The drag ends when the container leaves its window.
    if (!parentWidget() || !parentWidget()->window()) {
        m_dragging = false;
        return;
    }
    followDrag(event->scenePosition());
    event->accept();
}

void QXMovableView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
