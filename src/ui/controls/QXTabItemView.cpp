#include "ui/controls/QXTabItemView.h"

#include "platform/dispatch.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXAnimationContext.h"
#include "ui/controls/QXTabDragController.h"
#include "ui/controls/QXTabsControl.h"
#include "ui/views/QXView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QMouseEvent>
#include <QScrollBar>

QXTabItemView::QXTabItemView(QWidget *parent)
    : QWidget(parent) {
    init();
}

QXTabItemView::QXTabItemView(const QRect &frame, QWidget *parent)
    : QWidget(parent) {
    setGeometry(frame);
    init();
}

QXTabItemView::~QXTabItemView() = default;

void QXTabItemView::init() {
    // Content first, then the lines, as the tab adds them.
    contentView();
    leftLineView();
    rightLineView();
    layoutParts();
}

QXView *QXTabItemView::contentView() {
    if (!m_content) {
        m_content = QXView::make<QXView>(this);
        setApp_backgroundColor(m_content, QXPalette::C001());
        m_content->installEventFilter(this);
    }
    return m_content;
}

QXView *QXTabItemView::leftLineView() {
    if (!m_leftLine) {
        m_leftLine = QXView::make<QXView>(this);
        setApp_backgroundColor(m_leftLine, QXPalette::C015());
    }
    return m_leftLine;
}

QXView *QXTabItemView::rightLineView() {
    if (!m_rightLine) {
        m_rightLine = QXView::make<QXView>(this);
        setApp_backgroundColor(m_rightLine, QXPalette::C015());
    }
    return m_rightLine;
}

QWidget *QXTabItemView::clipView() const {
    QWidget *strip = parentWidget();
    QWidget *clip = strip ? strip->parentWidget() : nullptr;
    auto *area = clip ? qobject_cast<QAbstractScrollArea *>(clip->parentWidget()) : nullptr;
    return area && area->viewport() == clip ? clip : nullptr;
}

void QXTabItemView::layoutParts() {
    const QXTabItemLayout parts = QXTabDragArithmetic::layout(QSizeF(size()));
    m_leftLine->setGeometry(QXTabDragArithmetic::alignedRect(parts.leftLine));
    m_content->setGeometry(QXTabDragArithmetic::alignedRect(parts.content));
    m_rightLine->setGeometry(QXTabDragArithmetic::alignedRect(parts.rightLine));
}

void QXTabItemView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void QXTabItemView::setSelected(bool selected) {
    m_selected = selected;
}

void QXTabItemView::setIsHideContent(bool hide) {
    m_hideContent = hide;
    for (QWidget *child : m_content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setHidden(hide);
}

QColor QXTabItemView::backgroundColor() const {
    return m_content->qxLayer().backgroundColor;
}

void QXTabItemView::setBackgroundColor(const APPColor &color) {
    setQx_backgroundColor(m_content, color);
}

QXTabItemViewDelegate *QXTabItemView::delegate() const {
    if (m_delegateIsObject && !m_delegateGuard) return nullptr;
    return m_delegate;
}

void QXTabItemView::setDelegate(QXTabItemViewDelegate *delegate) {
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

void QXTabItemView::addSubview(QWidget *view) {
    if (!view) return;
    if (view == m_content || view == m_leftLine || view == m_rightLine) {
        view->setParent(this);
        return;
    }
    view->setParent(m_content);
    view->setHidden(m_hideContent);
    watchButtons(view);
}

// A press on a button inside the tab reaches the button, not the tab: watch every descendant
// of the content area so such a press can still select the tab.
void QXTabItemView::watchButtons(QObject *object) {
    if (!object || !object->isWidgetType()) return;
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watchButtons(child);
}

bool QXTabItemView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ChildAdded) {
        watchButtons(static_cast<QChildEvent *>(event)->child());
    } else if (event->type() == QEvent::MouseButtonPress && watched != this &&
               qobject_cast<QAbstractButton *>(watched)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_selected && (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton))
            mouseDown(nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

QList<QWidget *> QXTabItemView::siblings() const {
    QList<QWidget *> result;
    if (auto *strip = parentWidget())
        for (auto *tab : strip->findChildren<QXTabItemView *>(Qt::FindDirectChildrenOnly))
            result.append(tab);
    return result;
}

QList<QWidget *> QXTabItemView::arrangedSiblings() const {
    if (auto *strip = qobject_cast<QXTabsControl *>(parentWidget())) {
        QList<QWidget *> result;
        for (auto *tab : strip->arrangedSubviews())
            result.append(tab);
        return result;
    }
    const QList<QWidget *> all = siblings();
    QList<qreal> xs;
    for (auto *w : all)
        xs.append(w->x());
    QList<QWidget *> result;
    for (int i : QXTabsStripGeometry::arrangedOrder(xs))
        result.append(all.at(i));
    return result;
}

bool QXTabItemView::stripCanDragOut() const {
    auto *strip = qobject_cast<QXTabsControl *>(parentWidget());
    return strip && strip->canDragOut();
}

QPointF QXTabItemView::dragLocation(QMouseEvent *event) const {
    QPointF location = event->scenePosition();
    if (QWidget *clip = clipView()) location.setX(clip->mapFromGlobal(event->globalPosition()).x());
    return location;
}

std::optional<QXTabDragScroll> QXTabItemView::scrollInfo(bool autoscrolled) const {
    QWidget *clip = clipView();
    QWidget *strip = parentWidget();
    if (!clip || !strip) return std::nullopt;
    QXTabDragScroll scroll;
    scroll.visibleRect = QRectF(QPointF(strip->mapFrom(clip, QPoint(0, 0))), QSizeF(clip->size()));
    scroll.autoscrolled = autoscrolled;
    return scroll;
}

// Scrolls the strip's scroll area towards a pointer past its visible edge.
bool QXTabItemView::autoscroll(QMouseEvent *event) {
    QWidget *clip = clipView();
    auto *area = clip ? qobject_cast<QAbstractScrollArea *>(clip->parentWidget()) : nullptr;
    if (!area) return false;
    const qreal x = clip->mapFromGlobal(event->globalPosition()).x();
    int overshoot = 0;
    if (x < 0)
        overshoot = int(x);
    else if (x > clip->width())
        overshoot = int(x - clip->width());
    if (overshoot == 0) return false;
    QScrollBar *bar = area->horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before + overshoot);
    return bar->value() != before;
}

void QXTabItemView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    mouseDown(event);
    event->accept();
}

void QXTabItemView::mouseDown(QMouseEvent *event) {
    QPointer<QXTabItemView> self(this);
    qx::dispatch::postToMain([self]() {
        if (self) self->becomeSelected();
    });
    raise();
    if (!event) return;

    // A release that ended an earlier drag between strips may never have reached this tab.
    QXTabDragController::shared().takeEndedRelease(this);
    m_drag.mouseDowned = true;
    qx::dispatch::postToMain([self]() {
        if (self) self->m_draggingImage = qx_snapShot(self->m_content);
    });
    m_drag.resetDragPadding();
    const QList<QWidget *> arranged = arrangedSiblings();
    m_drag.mouseDownIndex = std::max<qsizetype>(0, arranged.indexOf(this));
    m_drag.mouseDownPoint = dragLocation(event);
    m_drag.dragedPreviewPoint = QPointF(pos());
    m_drag.draggingUpFrame = QRectF(geometry());
    m_drag.lastItemRect = arranged.isEmpty() ? QRectF() : QRectF(arranged.last()->geometry());
    if (const auto scroll = scrollInfo(false)) m_drag.oldScrollPoint = scroll->visibleRect.topLeft();
}

void QXTabItemView::becomeSelected() {
    if (m_selected) return;
    for (QWidget *sibling : siblings())
        if (sibling != this) static_cast<QXTabItemView *>(sibling)->setSelected(false);
    setSelected(true);
    if (QXTabItemViewDelegate *d = delegate())
        d->tabItemViewDidSelectedWithIndex(this, arrangedSiblings().indexOf(this));
}

void QXTabItemView::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons() & Qt::LeftButton) {
        mouseDragged(event);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void QXTabItemView::mouseDragged(QMouseEvent *event) {
    if (!m_drag.mouseDowned || !event) return;
    QWidget *strip = parentWidget();
    if (!strip) return;
    const QList<QWidget *> children = siblings();
    const int self = int(children.indexOf(this));
    QList<QRectF> frames;
    for (QWidget *child : children)
        frames.append(QRectF(child->geometry()));

    const bool scrolled = clipView() && autoscroll(event);
    const QXTabDragStep step = QXTabDragArithmetic::dragStep(
        frames, self, m_drag, dragLocation(event), strip->width(), stripCanDragOut(), scrollInfo(scrolled));
    if (!step.moved) return;
    if (step.dragOutFrame) {
        move(m_drag.draggingUpFrame.topLeft().toPoint());
        if (QXTabItemViewDelegate *d = delegate())
            d->tabItemViewBeginDraggingSession(this, event, *step.dragOutFrame);
    }
    for (int i = 0; i < children.size(); ++i)
        if (children.at(i) && QRectF(children.at(i)->geometry()) != frames.at(i))
            children.at(i)->setGeometry(QXTabDragArithmetic::alignedRect(frames.at(i)));
}

void QXTabItemView::moveViewWithDistanceOfDraggingSpacing(qreal distance, bool isLeft) {
    const QList<QWidget *> children = siblings();
    const int self = int(children.indexOf(this));
    QList<QRectF> frames;
    for (QWidget *child : children)
        frames.append(QRectF(child->geometry()));
    if (QXTabDragArithmetic::moveSlots(frames, self, m_drag, distance, isLeft) == 0) return;
    for (int i = 0; i < children.size(); ++i)
        if (i != self && QRectF(children.at(i)->geometry()) != frames.at(i))
            children.at(i)->setGeometry(QXTabDragArithmetic::alignedRect(frames.at(i)));
}

void QXTabItemView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The release that ended a drag between strips is not this tab's own release.
    if (QXTabDragController::shared().takeEndedRelease(this)) return;
    mouseUp(event);
    event->accept();
}

void QXTabItemView::mouseUp(QMouseEvent *event) {
    m_drag.resetDragPadding();
    if (QXTabItemViewDelegate *d = delegate()) d->tabItemViewMouseUpWithEvent(this, event);
    QPointer<QXTabItemView> self(this);
    QXAnimationContext::addAnimation(
        [self](QXAnimationContext &context) {
            context.setTimingCurve(QEasingCurve::InQuad);
            if (self && self->m_drag.mouseDowned) context.setOrigin(self, self->m_drag.dragedPreviewPoint);
        },
        [self]() {
            if (self) self->m_drag.mouseDowned = false;
        });
    m_drag.draggingUpFrame = QRectF();
}

void QXTabItemView::close() {
    if (QXTabItemViewDelegate *d = delegate()) d->tabItemViewWillClose(this);
}

QWidget *qx_viewAtPoint(const QWidget *view, const QPointF &point) {
    if (!view) return nullptr;
    const QList<QWidget *> children = view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QList<QRectF> frames;
    for (QWidget *child : children)
        frames.append(QRectF(child->geometry()));
    const std::optional<int> hit = QXTabDragArithmetic::viewAtPoint(frames, point);
    return hit ? children.at(*hit) : nullptr;
}
