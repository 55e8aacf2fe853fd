#include "ui/controls/QXTabsControl.h"

#include "platform/dispatch.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXAnimationContext.h"
#include "ui/controls/QXTabDragController.h"
#include "ui/views/QXCoordinates.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

// ---- delegate defaults -------------------------------------------------------------------------

void QXTabsControlDelegate::tabsControlDidSelectItemView(QXTabsControl *, QXTabItemView *) {}
void QXTabsControlDelegate::tabsControlDidRemoveItemView(QXTabsControl *, QXTabItemView *) {}
void QXTabsControlDelegate::tabsControlDraggedOutWithItemView(QXTabsControl *, QXTabItemView *,
                                                              const QPointF &) {}
void QXTabsControlDelegate::tabsControlDraggedOutToAnotherControlSuccess(QXTabsControl *, QXTabItemView *,
                                                                         QXTabsControl *) {}
void QXTabsControlDelegate::tabsControlUpdateItemAddOrRemooveInDraggingItemView(QXTabsControl *,
                                                                                QXTabItemView *) {}

// ---- the docking workspace's part --------------------------------------------------------------

namespace {

QXTabsComponentRegistry::WindowPredicate &detachedWindowPredicate() {
    static QXTabsComponentRegistry::WindowPredicate predicate;
    return predicate;
}

QXTabsComponentRegistry::TabFactory &componentTabFactory() {
    static QXTabsComponentRegistry::TabFactory factory;
    return factory;
}

} // namespace

void QXTabsComponentRegistry::setDetachedComponentWindowPredicate(WindowPredicate predicate) {
    detachedWindowPredicate() = std::move(predicate);
}

bool QXTabsComponentRegistry::isDetachedComponentWindow(const QWidget *window) {
    const auto &predicate = detachedWindowPredicate();
    return window && predicate && predicate(window);
}

void QXTabsComponentRegistry::setComponentTabItemFactory(TabFactory factory) {
    componentTabFactory() = std::move(factory);
}

QXTabItemView *QXTabsComponentRegistry::makeComponentTabItemView(const QString &title) {
    const auto &factory = componentTabFactory();
    return factory ? factory(title) : nullptr;
}

// ---- the strip ---------------------------------------------------------------------------------

QXTabsControl::QXTabsControl(QWidget *parent)
    : QXView(parent) {
    init();
}

QXTabsControl::QXTabsControl(const QRect &frame, QWidget *parent)
    : QXView(frame, parent) {
    init();
}

QXTabsControl::~QXTabsControl() {
    QXTabDragController::shared().unregisterStrip(this);
}

void QXTabsControl::init() {
    setQx_backgroundColor(this, QXPalette::C001());
    QXTabDragController::shared().registerStrip(this);
}

void QXTabsControl::customized() {
    QXView::customized();
}

QXTabsControlDelegate *QXTabsControl::delegate() const {
    if (m_delegateIsObject && !m_delegateGuard) return nullptr;
    return m_delegate;
}

void QXTabsControl::setDelegate(QXTabsControlDelegate *delegate) {
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

QXTabDraggingItem &QXTabsControl::draggingItem() {
    if (!m_draggingItem) m_draggingItem.emplace();
    return *m_draggingItem;
}

QWidget *QXTabsControl::clipView() const {
    QWidget *clip = parentWidget();
    auto *area = clip ? qobject_cast<QAbstractScrollArea *>(clip->parentWidget()) : nullptr;
    return area && area->viewport() == clip ? clip : nullptr;
}

QList<QXTabItemView *> QXTabsControl::arrangedSubviews() const {
    const QList<QXTabItemView *> tabs = findChildren<QXTabItemView *>(Qt::FindDirectChildrenOnly);
    QList<qreal> xs;
    for (QXTabItemView *tab : tabs)
        xs.append(tab->x());
    QList<QXTabItemView *> result;
    for (int i : QXTabsStripGeometry::arrangedOrder(xs))
        result.append(tabs.at(i));
    return result;
}

void QXTabsControl::adoptTab(QXTabItemView *tab) {
    tab->setDelegate(this);
}

namespace {

QRect tabsSlotRect(qint64 index, qreal itemWidth, int height) {
    return QXTabsStripGeometry::slotFrame(index, itemWidth, height).toRect();
}

void tabsDetach(QXTabItemView *tab) {
    tab->hide();
    tab->setParent(nullptr);
}

void tabsAttach(QXTabsControl *strip, QXTabItemView *tab) {
    if (tab->parentWidget() != strip) tab->setParent(strip);
    tab->show();
}

} // namespace

void QXTabsControl::addItemView(QXTabItemView *tab, bool animated) {
    if (!tab) return;
    adoptTab(tab);
    const QRect target = tabsSlotRect(count(), m_itemWidth, height());
    if (animates(animated)) {
        tab->setGeometry(target.x(), 0, 0, height());
        tabsAttach(this, tab);
        QXAnimationContext::addAnimation(
            [tab, target](QXAnimationContext &context) { context.setFrame(tab, target); });
    } else {
        tab->setGeometry(target);
        tabsAttach(this, tab);
    }
    update();
}

void QXTabsControl::addItemViews(const QList<QXTabItemView *> &tabs) {
    for (QXTabItemView *tab : tabs)
        addItemView(tab, false);
}

void QXTabsControl::shiftFrom(qint64 index, bool animated) {
    const QList<QXTabItemView *> tabs = arrangedSubviews();
    QList<QPair<QXTabItemView *, QRect>> moves;
    for (qint64 i = index; i < tabs.size(); ++i)
        moves.append({tabs.at(i), tabsSlotRect(i + 1, m_itemWidth, height())});
    if (animated) {
        QXAnimationContext::addAnimation([moves](QXAnimationContext &context) {
            for (const auto &move : moves)
                context.setFrame(move.first, move.second);
        });
    } else {
        for (const auto &move : moves)
            move.first->setGeometry(move.second);
    }
}

void QXTabsControl::insertItemView(QXTabItemView *tab, qint64 index, bool animated) {
    const qint64 n = count();
    if (!tab || index < 0 || index > n) return;
    adoptTab(tab);
    shiftFrom(index, animates(animated) && index != n - 1);
    tab->setGeometry(tabsSlotRect(index, m_itemWidth, height()));
    tabsAttach(this, tab);
    update();
}

void QXTabsControl::removeItemView(QXTabItemView *tab, bool animated) {
    if (!tab || tab->parentWidget() != this) return;
    const qint64 index = arrangedSubviews().indexOf(tab);
    const QPointF removePoint(tab->pos());
    tabsDetach(tab);
    if (animates(animated)) {
        QPointer<QXTabsControl> self(this);
        QXAnimationContext::addAnimation({}, [self, index, removePoint]() {
            if (self) self->removeAItemWithIndex(index, removePoint, true);
        });
    } else {
        removeAItemWithIndex(index, removePoint, false);
    }
    if (!hasDraggingItem() && m_currentDraggedItemView) m_currentDraggedItemView = nullptr;
    update();
}

void QXTabsControl::removeAItemWithIndex(qint64 index, const QPointF &removePoint, bool animated) {
    const QList<QXTabItemView *> tabs = arrangedSubviews();
    QList<QPointF> origins;
    for (QXTabItemView *tab : tabs)
        origins.append(QPointF(tab->pos()));
    const QList<QPointF> target = QXTabsStripGeometry::originsAfterRemoval(origins, index, removePoint);
    if (animates(animated)) {
        QXAnimationContext::addAnimation([tabs, origins, target](QXAnimationContext &context) {
            for (int i = 0; i < tabs.size(); ++i)
                if (target.at(i) != origins.at(i)) context.setOrigin(tabs.at(i), target.at(i));
        });
    } else {
        for (int i = 0; i < tabs.size(); ++i)
            if (target.at(i) != origins.at(i)) tabs.at(i)->move(target.at(i).toPoint());
    }
}

void QXTabsControl::removeItemAtIndex(qint64 index, bool animated) {
    const QList<QXTabItemView *> tabs = arrangedSubviews();
    if (index < 0 || index >= tabs.size()) return;
    removeItemView(tabs.at(index), animated);
}

void QXTabsControl::removeItemViews(const QList<QXTabItemView *> &tabs) {
    for (QXTabItemView *tab : tabs)
        removeItemView(tab, false);
}

void QXTabsControl::replaceItemAtIndex(qint64 index, QXTabItemView *tab) {
    const QList<QXTabItemView *> tabs = arrangedSubviews();
    if (!tab || index < 0 || index >= tabs.size() || tabs.at(index) == tab) return;
    QXTabItemView *old = tabs.at(index);
    adoptTab(tab);
    tab->setGeometry(old->geometry());
    tabsAttach(this, tab);
    tabsDetach(old);
    update();
}

void QXTabsControl::exchangeItemAtIndex(qint64 index, qint64 otherIndex) {
    const QList<QXTabItemView *> tabs = arrangedSubviews();
    if (index < 0 || otherIndex < 0 || index >= tabs.size() || otherIndex >= tabs.size()) return;
    const QRect frame = tabs.at(index)->geometry();
    tabs.at(index)->setGeometry(tabs.at(otherIndex)->geometry());
    tabs.at(otherIndex)->setGeometry(frame);
    update();
}

void QXTabsControl::moveItemView(QXTabItemView *tab, qint64 index, bool animated) {
    if (!tab || tab->parentWidget() != this) return;
    // As a removal without animation followed by an insertion, without taking the tab out of
    // the strip (it may hold the pointer).
    QList<QXTabItemView *> others = arrangedSubviews();
    const qint64 removed = others.indexOf(tab);
    const QRect oldFrame = tab->geometry();
    others.removeAt(removed);
    QList<QPointF> origins;
    for (QXTabItemView *other : others)
        origins.append(QPointF(other->pos()));
    const QList<QPointF> closed =
        QXTabsStripGeometry::originsAfterRemoval(origins, removed, QPointF(oldFrame.topLeft()));
    for (int i = 0; i < others.size(); ++i)
        others.at(i)->move(closed.at(i).toPoint());
    if (!hasDraggingItem() && m_currentDraggedItemView) m_currentDraggedItemView = nullptr;
    if (index >= 0 && index <= others.size()) {
        adoptTab(tab);
        for (qint64 i = index; i < others.size(); ++i)
            others.at(i)->setGeometry(tabsSlotRect(i + 1, m_itemWidth, height()));
        const QRect target = tabsSlotRect(index, m_itemWidth, height());
        if (animates(animated))
            QXAnimationContext::addAnimation(
                [tab, target](QXAnimationContext &context) { context.setFrame(tab, target); });
        else
            tab->setGeometry(target);
    } else {
        tabsDetach(tab);
    }
    update();
}

qint64 QXTabsControl::selectedIndex() const {
    QList<bool> selected;
    for (QXTabItemView *tab : arrangedSubviews())
        selected.append(tab->isSelected());
    return QXTabsStripGeometry::selectedIndex(selected);
}

void QXTabsControl::setSelectedIndex(qint64 index) {
    const QList<QXTabItemView *> tabs = arrangedSubviews();
    const std::optional<qint64> target =
        QXTabsStripGeometry::indexToSelect(index, tabs.size(), selectedIndex());
    if (target) tabs.at(*target)->becomeSelected();
}

QXTabItemView *QXTabsControl::selectedTabItem() const {
    for (QXTabItemView *tab : arrangedSubviews())
        if (tab->isSelected()) return tab;
    return nullptr;
}

void QXTabsControl::scrollToIndex(qint64 index) {
    const QList<QXTabItemView *> tabs = arrangedSubviews();
    if (index < 0 || index >= tabs.size()) return;
    QWidget *clip = clipView();
    std::optional<QRectF> visible;
    if (clip) visible = QRectF(QPointF(mapFrom(clip, QPoint(0, 0))), QSizeF(clip->size()));
    const std::optional<qreal> x =
        QXTabsStripGeometry::scrollTargetX(QRectF(tabs.at(index)->geometry()), visible);
    if (!x || !clip) return;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(clip->parentWidget()))
        area->horizontalScrollBar()->setValue(qRound(*x));
}

void QXTabsControl::paintEvent(QPaintEvent *event) {
    QXView::paintEvent(event);
}

void QXTabsControl::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    for (QXTabItemView *tab : arrangedSubviews())
        tab->resize(qRound(itemWidth()), height());
}

bool QXTabsControl::event(QEvent *event) {
    if (event->type() == QEvent::Show) m_didMoveToWindow = true;
    return QXView::event(event);
}

// ---- tab delegate ------------------------------------------------------------------------------

void QXTabsControl::tabItemViewDidSelectedWithIndex(QXTabItemView *tab, qint64) {
    QPointer<QXTabsControl> self(this);
    QPointer<QXTabItemView> selected(tab);
    if (target() && action()) {
        qx::dispatch::postToMain([self, selected]() {
            if (self && selected && self->target() && self->action()) self->action()(selected);
        });
    }
    if (delegate()) {
        qx::dispatch::postToMain([self, selected]() {
            if (!self || !selected) return;
            if (QXTabsControlDelegate *d = self->delegate()) d->tabsControlDidSelectItemView(self, selected);
        });
    }
}

void QXTabsControl::tabItemViewMouseUpWithEvent(QXTabItemView *, QMouseEvent *) {
    dropDraggingItem();
    m_isDraggedOut = false;
}

void QXTabsControl::tabItemViewWillClose(QXTabItemView *tab) {
    if (!tab || tab->parentWidget() != this) return;
    const qint64 position = arrangedSubviews().indexOf(tab);
    removeItemView(tab, false);
    const std::optional<qint64> next = QXTabsStripGeometry::indexAfterRemoval(position, count());
    if (next) setSelectedIndex(*next);
    if (QXTabsControlDelegate *d = delegate()) d->tabsControlDidRemoveItemView(this, tab);
}

void QXTabsControl::tabItemViewBeginDraggingSession(QXTabItemView *tab, QMouseEvent *event,
                                                    const QRectF &frame) {
    if (!tab) return;
    m_currentDraggedItemView = tab;
    const QPoint global = event ? event->globalPosition().toPoint() : QCursor::pos();
    QPointer<QXTabsControl> self(this);
    QPointer<QXTabItemView> dragged(tab);
    // Two steps in order: the tab goes back to its slot, then the session begins.
    qx::dispatch::postToMain([dragged]() {
        if (dragged) dragged->move(dragged->dragedPreviewPoint().toPoint());
    });
    qx::dispatch::postToMain([self, dragged, global, frame]() {
        if (!self) return;
        if (self->beginDraggingSession(QPointF(self->mapFromGlobal(global)), frame))
            QXTabDragController::shared().begin(self, global);
        self->sendUpdate(dragged);
    });
}

// ---- drag protocol -----------------------------------------------------------------------------

bool QXTabsControl::beginDraggingSession(const QPointF &pointer, const QRectF &frame) {
    QXTabItemView *tab = m_currentDraggedItemView;
    if (hasDraggingItem() || !tab || tab->draggingImage().isNull() || tab->contentImage().isNull())
        return false;
    QXTabDraggingItem &item = draggingItem();
    item.frame = frame.translated(-pointer);
    item.contents = tab->draggingImage();
    m_draggingInAnotherControl = false;
    m_isDragging = true;
    return true;
}

void QXTabsControl::draggingSessionMoved(const QPointF &pointer) {
    if (!hasDraggingItem()) return;
    changeItemViewPosition(pointer, draggingItem().frame, true, nullptr);
}

void QXTabsControl::sendUpdate(QXTabItemView *tab) {
    if (QXTabsControlDelegate *d = delegate())
        d->tabsControlUpdateItemAddOrRemooveInDraggingItemView(this, tab);
}

void QXTabsControl::updateDraggingImage(const QPointF &, bool inside) {
    QXTabItemView *tab = m_currentDraggedItemView;
    if (!tab) return;
    QXTabDraggingItem &item = draggingItem();
    if (inside) {
        item.frame = QXTabsStripGeometry::insideDragImageFrame(QPointF(), QSizeF(tab->size()));
        item.contents = tab->draggingImage();
    } else {
        item.frame =
            QXTabsStripGeometry::outsideDragImageFrame(QPointF(), QSizeF(tab->contentImage().size()));
        item.contents = tab->contentImage();
    }
}

void QXTabsControl::changeItemViewPosition(const QPointF &pointer, const QRectF &draggingFrame, bool session,
                                           QXTabsControl *other) {
    QPointer<QXTabItemView> tab = m_currentDraggedItemView;
    if (!tab) return;
    const QRectF probe = QXTabsStripGeometry::probeRect(pointer, draggingFrame);

    if (QXTabsStripGeometry::isOutOfBand(probe, height())) {
        const bool allowed = QXTabsStripGeometry::removalAllowed(
            other != nullptr, QXTabsComponentRegistry::isDetachedComponentWindow(window()), count());
        if (m_isDraggedOut && tab->parentWidget() == this && allowed) {
            removeItemView(tab, false);
            sendUpdate(tab);
        }
        m_isDraggedOut = true;
    }

    QWidget *clip = clipView();
    const QRectF visible =
        clip ? QRectF(QPointF(mapFrom(clip, QPoint(0, 0))), QSizeF(clip->size())) : QRectF();
    if (!visible.isEmpty() && visible.contains(pointer)) {
        const QList<QXTabItemView *> tabs = findChildren<QXTabItemView *>(Qt::FindDirectChildrenOnly);
        QList<QRectF> frames;
        for (QXTabItemView *t : tabs)
            frames.append(QRectF(t->geometry()));
        qreal overlap = 0;
        const std::optional<int> hit = QXTabsStripGeometry::widestOverlap(frames, probe, &overlap);
        if (session) updateDraggingImage(pointer, true);
        if (hit) {
            QXTabItemView *best = tabs.at(*hit);
            if (best == tab) return;
            const qint64 k = arrangedSubviews().indexOf(best);
            if (tab->parentWidget() == this) {
                if (overlap > best->width() / 2.0) moveItemView(tab, k, true);
            } else {
                mouseMoveInDraggingInsertItemViewToIndex(k + 1, other);
            }
            if (session) updateDraggingImage(pointer, true);
            return;
        }
    }
    if (!m_isDraggedOut) mouseMoveInDraggingInsertItemViewToIndex(count(), other);
    if (session) updateDraggingImage(pointer, false);
}

bool QXTabsControl::mouseMoveInDraggingInsertItemViewToIndex(qint64 index, QXTabsControl *other) {
    QXTabItemView *tab = m_currentDraggedItemView;
    if (!tab || tab->parentWidget() == this || index > count()) return false;
    insertItemView(tab, index, false);
    if (other) draggedOutWithAnotherControl(other);
    sendUpdate(tab);
    return true;
}

void QXTabsControl::draggedOutWithAnotherControl(QXTabsControl *other) {
    dropDraggingItem();
    m_isDraggedOut = false;
    if (!other) return;
    if (QXTabsControlDelegate *d = other->delegate())
        d->tabsControlDraggedOutToAnotherControlSuccess(other, m_currentDraggedItemView, this);
}

void QXTabsControl::draggingEntered(QXTabsControl *source) {
    if (!source || source == this) return;
    if (QXTabItemView *tab = source->currentDraggedItemView()) {
        tab->move(tab->dragedPreviewPoint().toPoint());
        source->sendUpdate(tab);
    }
    source->setDraggingInAnotherControl(true);
}

void QXTabsControl::draggingUpdated(QXTabsControl *source, const QPointF &pointer) {
    if (!source || source == this) return;
    QXTabItemView *tab = source->currentDraggedItemView();
    m_currentDraggedItemView = tab;
    source->setDraggingInAnotherControl(true);
    // Over a strip the user sees the tab's own picture centred on the pointer: that is the
    // rectangle tested against this strip's band and tabs (the source's frame may still be its
    // outside picture from the move it handled just before).
    const QRectF frame =
        tab ? QXTabsStripGeometry::insideDragImageFrame(QPointF(), QSizeF(tab->size())) : QRectF();
    changeItemViewPosition(pointer, frame, false, source);
    if (tab && source->hasDraggingItem()) {
        QXTabDraggingItem &item = source->draggingItem();
        item.frame = QRectF(QPointF(), QSizeF(tab->size()));
        item.contents = tab->draggingImage();
    }
}

void QXTabsControl::draggingExited(QXTabsControl *source) {
    if (!source) return;
    QXTabItemView *tab = source->currentDraggedItemView();
    if (source != this) {
        if (tab && tab->parentWidget() == this) {
            removeItemView(tab, false);
            m_currentDraggedItemView = tab;
            selectedNextItem();
        }
        source->setDraggingInAnotherControl(false);
    }
    sendUpdate(tab);
}

void QXTabsControl::concludeDragOperation(QXTabsControl *source) {
    if (!source) return;
    source->setDraggingInAnotherControl(true);
    source->selectedNextItem();
}

void QXTabsControl::draggingSessionEnded(const QPoint &globalPoint) {
    QPointer<QXTabItemView> tab = m_currentDraggedItemView;
    if (tab) {
        tab->setXDragPadding(0);
        tab->setYDragPadding(0);
    }
    dropDraggingItem();
    m_isDraggedOut = false;
    m_isDragging = false;
    QXTabsControlDelegate *d = delegate();
    if (!tab || arrangedSubviews().contains(tab) || m_draggingInAnotherControl || !d ||
        !d->implementsDraggedOut())
        return;
    tab->setSelected(false);
    QRectF primary;
    if (QScreen *screen = QGuiApplication::primaryScreen()) primary = QRectF(screen->geometry());
    const QPointF screenPoint =
        QXCoordinates::toBottomLeftScreenRect(QRectF(QPointF(globalPoint), QSizeF(0, 0)), primary).topLeft();
    const qint64 mouseDownIndex = tab->mouseDownIndex();
    d->tabsControlDraggedOutWithItemView(this, tab, screenPoint);
    // The delegate may have taken the tab away or released it: select by the press position.
    setSelectedIndex(QXTabsStripGeometry::nextIndexAfterDrag(mouseDownIndex, count()));
}

void QXTabsControl::selectedNextItem() {
    QXTabItemView *tab = m_currentDraggedItemView;
    if (!tab) return;
    setSelectedIndex(QXTabsStripGeometry::nextIndexAfterDrag(tab->mouseDownIndex(), count()));
}
