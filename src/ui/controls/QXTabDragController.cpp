#include "ui/controls/QXTabDragController.h"

#include "ui/controls/QXTabsControl.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QWindow>

QXTabDragController &QXTabDragController::shared() {
    static QXTabDragController *controller = new QXTabDragController;
    return *controller;
}

void QXTabDragController::registerStrip(QXTabsControl *strip) {
    if (strip && !m_strips.contains(strip)) m_strips.append(strip);
}

void QXTabDragController::unregisterStrip(QXTabsControl *strip) {
    m_strips.removeIf([strip](const QPointer<QXTabsControl> &s) { return !s || s == strip; });
    // A source that goes away ends its session: no preview or pointer capture is left behind.
    if (strip && (m_source == strip || (m_filtering && !m_source))) finish();
    if (m_over == strip) m_over = nullptr;
}

QList<QXTabsControl *> QXTabDragController::liveStrips() const {
    QList<QXTabsControl *> result;
    for (const auto &strip : m_strips)
        if (strip) result.append(strip);
    return result;
}

QXTabsControl *QXTabDragController::stripAt(const QPoint &globalPoint) const {
    QList<QXTabsControl *> hits;
    for (QXTabsControl *strip : liveStrips()) {
        if (!strip->isVisible() || !strip->window()->isVisible()) continue;
        if (!strip->rect().contains(strip->mapFromGlobal(globalPoint))) continue;
        if (QWidget *clip = strip->clipView();
            clip && !clip->rect().contains(clip->mapFromGlobal(globalPoint)))
            continue;
        hits.append(strip);
    }
    if (hits.size() > 1) {
        const QWidget *top = QApplication::topLevelAt(globalPoint);
        for (QXTabsControl *strip : hits)
            if (strip->window() == top) return strip;
    }
    return hits.isEmpty() ? nullptr : hits.first();
}

QXTabsControl *QXTabDragController::source() const {
    return m_source;
}

QXTabsControl *QXTabDragController::destination() const {
    return m_over;
}

bool QXTabDragController::begin(QXTabsControl *source, const QPoint &globalPoint) {
    if (!source || isRunning()) return false;
    m_source = source;
    m_over = nullptr;
    m_endedTab = nullptr;
    if (!m_filtering && qApp) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    moveTo(globalPoint);
    return true;
}

void QXTabDragController::moveTo(const QPoint &globalPoint) {
    QPointer<QXTabsControl> source = m_source;
    if (!source) return;
    source->draggingSessionMoved(QPointF(source->mapFromGlobal(globalPoint)));
    QPointer<QXTabsControl> over = stripAt(globalPoint);
    if (over != m_over) {
        if (m_over && source) m_over->draggingExited(source);
        m_over = over;
        if (over && source) over->draggingEntered(source);
    }
    if (over && source) over->draggingUpdated(source, QPointF(over->mapFromGlobal(globalPoint)));
    if (source && source->hasDraggingItem()) {
        const QXTabDraggingItem &item = source->draggingItem();
        showPreview(item.contents, item.frame.translated(QPointF(globalPoint)));
    }
}

void QXTabDragController::endAt(const QPoint &globalPoint) {
    QPointer<QXTabsControl> source = m_source;
    if (!source) return;
    QPointer<QXTabsControl> over = stripAt(globalPoint);
    if (over && over != source && over->performDragOperation(source)) over->concludeDragOperation(source);
    m_endedTab = source->currentDraggedItemView();
    finish();
    if (source) source->draggingSessionEnded(globalPoint);
}

void QXTabDragController::finish() {
    m_source = nullptr;
    m_over = nullptr;
    if (m_preview) m_preview->hide();
    if (m_filtering && qApp) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
}

QWidget *QXTabDragController::previewWindow() const {
    return m_preview;
}

void QXTabDragController::showPreview(const QImage &picture, const QRectF &globalFrame) {
    if (picture.isNull() || globalFrame.isEmpty()) {
        if (m_preview) m_preview->hide();
        return;
    }
    if (!m_preview) {
        m_preview = new QLabel;
        m_preview->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                  Qt::WindowDoesNotAcceptFocus);
        m_preview->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_preview->setAttribute(Qt::WA_ShowWithoutActivating);
        m_preview->setScaledContents(true);
    }
    const QRect frame = globalFrame.toAlignedRect();
    m_preview->setPixmap(QPixmap::fromImage(picture));
    m_preview->setGeometry(frame);
    m_preview->show();
}

bool QXTabDragController::takeEndedRelease(QXTabItemView *tab) {
    if (!tab || m_endedTab != tab) return false;
    m_endedTab = nullptr;
    return true;
}

bool QXTabDragController::eventFilter(QObject *watched, QEvent *event) {
    // Each pointer event reaches its window first: take it there, once.
    if (!isRunning() || !watched->isWindowType()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        moveTo(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The release still goes on to the pressed tab so the toolkit's press bookkeeping ends;
        // the tab knows through takeEndedRelease that it is not a click.
        endAt(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return false;
    }
    return QObject::eventFilter(watched, event);
}
