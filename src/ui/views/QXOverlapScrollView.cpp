#include "ui/views/QXOverlapScrollView.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

QXOverlapScrollView::BoundedClipView::BoundedClipView(bool isBounded, QWidget *parent)
    : QWidget(parent)
    , m_isBounded(isBounded) {}

void QXOverlapScrollView::BoundedClipView::scrollToPoint(QPointF point) {
    auto *area = qobject_cast<QScrollArea *>(parentWidget());
    if (!area) return;
    QWidget *document = area->widget();
    if (m_isBounded && document)
        point = QXScrollViewRules::boundedPoint(point, QSizeF(document->size()), QSizeF(size()), true);
    area->horizontalScrollBar()->setValue(int(std::lround(point.x())));
    area->verticalScrollBar()->setValue(int(std::lround(point.y())));
}

QXOverlapScrollView::QXOverlapScrollView(bool isBounded, QWidget *parent)
    : QXScrollView(parent)
    , m_isBounded(isBounded) {
    if (!isBounded) {
        setViewport(new BoundedClipView(true));
        viewport()->setAutoFillBackground(false);
        scrollers()->relayout();
    }
    setAutohidesScrollers(true);
}

QXOverlapScrollView::BoundedClipView *QXOverlapScrollView::boundedClipView() const {
    return dynamic_cast<BoundedClipView *>(viewport());
}

void QXOverlapScrollView::scrollToPoint(QPointF point) {
    if (BoundedClipView *clip = boundedClipView()) {
        clip->scrollToPoint(point);
        return;
    }
    horizontalScrollBar()->setValue(int(std::lround(point.x())));
    verticalScrollBar()->setValue(int(std::lround(point.y())));
}

QXOverlapScrollView *QXOverlapScrollView::findParentScrollView() const {
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *overlap = qobject_cast<QXOverlapScrollView *>(ancestor)) return overlap;
    }
    return nullptr;
}

void QXOverlapScrollView::lookUpParentIfNeeded() {
    if (m_isBounded && !m_parentScrollView) m_parentScrollView = findParentScrollView();
}

bool QXOverlapScrollView::event(QEvent *event) {
    // Entering a window: a bounded view looks for its page.
    if (event->type() == QEvent::Show || (event->type() == QEvent::ParentChange && isVisible()))
        lookUpParentIfNeeded();
    return QXScrollView::event(event);
}

void QXOverlapScrollView::scrollWheel(QWheelEvent *event) {
    QWidget *document = widget();
    if (!m_isBounded || !document) {
        QXScrollView::scrollWheel(event);
        return;
    }
    const qreal y = verticalScrollBar()->value();
    const qreal dy = QXScrollViewRules::wheelPointDelta(event).y();
    if (!QXScrollViewRules::isAtScrollEnd(y, document->height(), viewport()->height(), dy)) {
        QXScrollView::scrollWheel(event);
        return;
    }
    // At an end: the page moves instead (or, without one, the event is dropped).
    event->accept();
    if (QXOverlapScrollView *parent = m_parentScrollView) {
        parent->scrollToPoint(QPointF(0, parent->verticalScrollBar()->value() - dy));
        parent->viewport()->update();
    }
}
