#include "ui/popups/QXPopoverBaseView.h"

#include "ui/views/QXCoordinates.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

QPointF QXPopoverPlacement::origin(qint64 position, const QRectF &view, const QSizeF &windowSize,
                                   const QPointF &topLeftSpacing) {
    const qreal x = view.x(), y = view.y(), sw = view.width(), sh = view.height();
    const qreal ww = windowSize.width(), wh = windowSize.height();
    QPointF origin;
    switch (position) {
    case 1:
        origin = {x, y + sh + gap};
        break;
    case 2:
        origin = {x + sw + gap, y + sh - wh};
        break;
    case 3:
        origin = {x - ww - gap, y + sh - wh};
        break;
    default:
        origin = {x, y - gap - wh};
        break;
    }
    return origin + topLeftSpacing;
}

qint64 QXPopoverPlacement::stickyPosition(qint64 position, const QRectF &view, const QSizeF &windowSize,
                                          const QPointF &topLeftSpacing, qreal visibleMinY) {
    return origin(0, view, windowSize, topLeftSpacing).y() < visibleMinY ? 1 : position;
}

QXPopoverBaseView::QXPopoverBaseView(QWidget *parent)
    : QXView(parent) {}

void QXPopoverBaseView::setShowInView(QWidget *view) {
    m_showInView = view;
    placeWindow();
}

void QXPopoverBaseView::setPosition(qint64 position) {
    m_position = position;
    placeWindow();
}

void QXPopoverBaseView::setTopLeftSpacing(const QPointF &spacing) {
    m_topLeftSpacing = spacing;
    placeWindow();
}

void QXPopoverBaseView::placeWindow() {
    QWidget *own = window();
    if (!m_showInView) return;
    if (!m_showInView->window() || !m_showInView->window()->isVisible()) return;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    const QRectF primaryFrame = primary->geometry();
    const QRectF viewOnScreen = QXCoordinates::toBottomLeftScreenRect(
        QRectF(m_showInView->mapToGlobal(QPoint(0, 0)), m_showInView->size()), primaryFrame);
    const QRectF visible =
        QXCoordinates::toBottomLeftScreenRect(QRectF(primary->availableGeometry()), primaryFrame);
    const QSizeF size = own->frameGeometry().size();
    m_position =
        QXPopoverPlacement::stickyPosition(m_position, viewOnScreen, size, m_topLeftSpacing, visible.y());
    const QPointF origin = QXPopoverPlacement::origin(m_position, viewOnScreen, size, m_topLeftSpacing);
    const QRectF frame = QXCoordinates::fromBottomLeftScreenRect(QRectF(origin, size), primaryFrame);
    own->move(frame.topLeft().toPoint());
}

bool QXPopoverBaseView::event(QEvent *event) {
    const bool handled = QXView::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize) placeWindow();
    return handled;
}
