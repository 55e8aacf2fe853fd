#include "ui/views/QXScrollableContainer.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

// ---- QXScrollableContainer ------------------------------------------------------------------

QXScrollableContainer::QXScrollableContainer(QWidget *parent)
    : QXScrollAreaBase(QXScrollViewRules::CornerStyle::General, parent) {
    resize(100, 100);
}

QXScrollableContainer::QXScrollableContainer(QWidget *documentView, bool hasScroller, QWidget *parent)
    : QXScrollableContainer(parent) {
    m_vertical = hasScroller;
    setWidgetResizable(false);
    setWidget(documentView);
    setHasVerticalScroller(hasScroller);
    setHasHorizontalScroller(!hasScroller);
    layoutContent();
}

void QXScrollableContainer::setRightPadding(qreal padding) {
    m_rightPadding = padding;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void QXScrollableContainer::layoutContent() {
    QWidget *content = widget();
    if (!content) return;
    const int contentWidth = std::max(0, int(std::lround(width() - m_rightPadding)));
    int contentHeight = content->height();
    if (m_vertical) {
        // The content's own height for that width.
        if (content->hasHeightForWidth())
            contentHeight = content->heightForWidth(contentWidth);
        else if (content->sizeHint().isValid())
            contentHeight = std::max(content->sizeHint().height(), content->minimumHeight());
    } else {
        contentHeight = height();
    }
    content->setGeometry(0, content->y(), contentWidth, contentHeight);
}

bool QXScrollableContainer::event(QEvent *event) {
    const bool handled = QXScrollAreaBase::event(event);
    if (event->type() == QEvent::LayoutRequest) layoutContent();
    return handled;
}

void QXScrollableContainer::resizeEvent(QResizeEvent *event) {
    QXScrollAreaBase::resizeEvent(event);
    layoutContent();
}

void QXScrollableContainer::wheelEvent(QWheelEvent *event) {
    event->accept();
    QXScrollViewRules::scrollAreaBy(this, QXScrollViewRules::wheelPointDelta(event));
    if (m_scrollWheelAction) m_scrollWheelAction(event);
}

// ---- QXNoScrollerScrollView -----------------------------------------------------------------

QXNoScrollerScrollView::QXNoScrollerScrollView(QWidget *parent)
    : QXScrollView(parent) {
    qx_hideVerticalScroller(this);
    qx_hideHorizontalScroller(this);
}

void QXNoScrollerScrollView::scrollWheel(QWheelEvent *event) {
    if (QXScrollViewRules::isClassicWheel(event)) {
        // A mouse wheel turns only vertically: the strip moves sideways too.
        const qreal dy = QXScrollViewRules::wheelPointDelta(event).y();
        const int x = horizontalScrollBar()->value() + int(std::lround(3 * dy));
        horizontalScrollBar()->setValue(x);
        verticalScrollBar()->setValue(0);
    }
    QXScrollView::scrollWheel(event);
}

// ---- hidden scrollers -----------------------------------------------------------------------

void qx_hideVerticalScroller(QAbstractScrollArea *scrollView) {
    if (!scrollView) return;
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (auto *ours = qobject_cast<QXScrollAreaBase *>(scrollView)) ours->setVerticalScroller(nullptr);
}

void qx_hideHorizontalScroller(QAbstractScrollArea *scrollView) {
    if (!scrollView) return;
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (auto *ours = qobject_cast<QXScrollAreaBase *>(scrollView)) ours->setHorizontalScroller(nullptr);
}
