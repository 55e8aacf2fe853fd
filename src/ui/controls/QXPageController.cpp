#include "ui/controls/QXPageController.h"

#include <QWheelEvent>

#include <cmath>

namespace {

// The page stack: wheel events that no page took go to the controller.
class QXPageStackView : public QStackedWidget {
public:
    explicit QXPageStackView(QXPageController *controller)
        : m_controller(controller) {}

protected:
    void wheelEvent(QWheelEvent *event) override {
        if (m_controller)
            m_controller->scrollWheel(event);
        else
            QStackedWidget::wheelEvent(event);
    }

private:
    QPointer<QXPageController> m_controller;
};

QXPageSwipeTracker::Phase pageSwipePhase(Qt::ScrollPhase phase) {
    switch (phase) {
    case Qt::ScrollBegin:
        return QXPageSwipeTracker::Phase::begin;
    case Qt::ScrollUpdate:
    case Qt::ScrollMomentum:
        return QXPageSwipeTracker::Phase::update;
    case Qt::ScrollEnd:
        return QXPageSwipeTracker::Phase::end;
    default:
        return QXPageSwipeTracker::Phase::none;
    }
}

} // namespace

// ---- QXPageSwipeTracker ----

int QXPageSwipeTracker::feed(Phase phase, const QPointF &pixelDelta, const QPointF &angleDelta) {
    if (phase == Phase::none) {
        // A classic wheel: one page per sideways notch.
        const qreal dx = angleDelta.x();
        if (std::abs(dx) < 120 || std::abs(dx) <= std::abs(angleDelta.y())) return 0;
        return dx < 0 ? 1 : -1;
    }
    if (phase == Phase::begin) reset();
    m_travel += pixelDelta.isNull() ? angleDelta / 8.0 : pixelDelta;
    int turn = 0;
    if (!m_turned && std::abs(m_travel.x()) >= threshold && std::abs(m_travel.x()) > std::abs(m_travel.y())) {
        m_turned = true;
        turn = m_travel.x() < 0 ? 1 : -1;
    }
    if (phase == Phase::end) reset();
    return turn;
}

void QXPageSwipeTracker::reset() {
    m_travel = {};
    m_turned = false;
}

// ---- QXPageController ----

QXPageController::QXPageController(QObject *parent)
    : QXViewController(parent) {}

void QXPageController::loadView() {
    auto *view = new QXPageStackView(this);
    m_stack = view;
    setView(view);
}

QStackedWidget *QXPageController::stack() {
    view();
    return m_stack;
}

void QXPageController::setDisableSwipe(bool disable) {
    m_disableSwipe = disable;
    m_tracker.reset();
}

void QXPageController::addPage(QWidget *page) {
    if (page && stack()) m_stack->addWidget(page);
}

void QXPageController::insertPage(int index, QWidget *page) {
    if (page && stack()) m_stack->insertWidget(index, page);
}

void QXPageController::removePage(QWidget *page) {
    if (page && stack()) m_stack->removeWidget(page);
}

int QXPageController::pageCount() {
    return stack() ? m_stack->count() : 0;
}

QWidget *QXPageController::page(int index) {
    return stack() ? m_stack->widget(index) : nullptr;
}

int QXPageController::selectedIndex() {
    return stack() ? m_stack->currentIndex() : -1;
}

void QXPageController::setSelectedIndex(int index) {
    if (!stack() || index < 0 || index >= m_stack->count()) return;
    m_stack->setCurrentIndex(index);
}

void QXPageController::navigateForward() {
    setSelectedIndex(selectedIndex() + 1);
}

void QXPageController::navigateBack() {
    setSelectedIndex(selectedIndex() - 1);
}

void QXPageController::scrollWheel(QWheelEvent *event) {
    // Dropped while swiping is off: taken, so it reaches nothing behind the pages either.
    if (m_disableSwipe) return event->accept();
    const int turn = m_tracker.feed(pageSwipePhase(event->phase()), event->pixelDelta(), event->angleDelta());
    if (turn == 0) return event->ignore();
    event->accept();
    const int target = selectedIndex() + turn;
    if (target < 0 || target >= pageCount()) return;
    emit willStartLiveTransition();
    setSelectedIndex(target);
    emit didTransitionToIndex(target);
    emit didEndLiveTransition();
}
