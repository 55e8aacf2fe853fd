#include "ui/controls/QXSegmentedControl.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWheelEvent>

std::optional<QXSegmentedLevel> QXSegmentedLevelFromRawValue(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return QXSegmentedLevel(rawValue);
}

std::optional<QXSegmentedGravity> QXSegmentedGravityFromRawValue(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > 3) return std::nullopt;
    return QXSegmentedGravity(rawValue);
}

// ---- item -------------------------------------------------------------------------------------

QXsegmentedControlItem::QXsegmentedControlItem(QWidget *view)
    : m_view(view) {
    setGeometry(0, 0, 100, 30);
}

QXsegmentedControlItem::~QXsegmentedControlItem() {
    releaseView();
}

void QXsegmentedControlItem::setView(QWidget *view) {
    if (view == m_view) return;
    releaseView();
    m_view = view;
}

void QXsegmentedControlItem::releaseView() {
    // Nobody else keeps a view without a parent alive.
    if (m_view && !m_view->parent()) delete m_view.data();
    m_view = nullptr;
}

// ---- control ----------------------------------------------------------------------------------

QXSegmentedControl::QXSegmentedControl() {
    setGeometry(0, 0, 200, 30);
}

QXSegmentedControl *QXSegmentedControl::main(std::int64_t) {
    return new QXSegmentedControl();
}

QXSegmentedControl *QXSegmentedControl::secondary(std::int64_t) {
    return new QXSegmentedControl();
}

QXSegmentedControl *QXSegmentedControl::lower(std::int64_t) {
    return new QXSegmentedControl();
}

// ---- banned mask ------------------------------------------------------------------------------

QXBannedMask::QXBannedMask(QWidget *parent)
    : QXBannedMask(QRect(), parent) {}

QXBannedMask::QXBannedMask(const QRect &frame, QWidget *parent)
    : QWidget(parent) {
    setGeometry(frame);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Nothing inside goes on to the parents, moves without a button included.
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
}

void QXBannedMask::mousePressEvent(QMouseEvent *event) {
    event->accept();
}
void QXBannedMask::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
}
void QXBannedMask::mouseDoubleClickEvent(QMouseEvent *event) {
    event->accept();
}
void QXBannedMask::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
}
void QXBannedMask::wheelEvent(QWheelEvent *event) {
    event->accept();
}
void QXBannedMask::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
}
void QXBannedMask::enterEvent(QEnterEvent *event) {
    event->accept();
}
void QXBannedMask::leaveEvent(QEvent *event) {
    event->accept();
}
