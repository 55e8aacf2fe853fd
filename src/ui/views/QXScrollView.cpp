#include "ui/views/QXScrollView.h"

#include "platform/dispatch.h"
#include "platform/notification_center.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <chrono>

namespace {

constexpr auto kScrollingDebounce = std::chrono::milliseconds(1000);
constexpr auto kEndOfClassicWheel = std::chrono::milliseconds(100);

} // namespace

// ---- QXScrollAreaBase -----------------------------------------------------------------------

QXScrollAreaBase::QXScrollAreaBase(QXScrollViewRules::CornerStyle corner, QWidget *parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_scrollers = new QXScrollerOverlay(this, corner);
}

void QXScrollAreaBase::scheduleEndOfClassicWheel(const QWheelEvent *event) {
    m_endOfWheel.cancel();
    std::shared_ptr<QWheelEvent> copy(static_cast<QWheelEvent *>(event->clone()));
    QPointer<QXScrollAreaBase> self(this);
    m_endOfWheel = qx::dispatch::runOnMainAfter(kEndOfClassicWheel, [self, copy] {
        if (self) self->endOfClassicWheel(copy.get());
    });
}

void QXScrollAreaBase::postDidEndLiveScroll() {
    qx::NotificationCenter::defaultCenter().post(QXScrollViewDidEndLiveScrollNotification,
                                                 QVariant::fromValue<QObject *>(this));
    emit didEndLiveScroll();
}

// ---- QXScrollView ---------------------------------------------------------------------------

QXScrollView::QXScrollView(QWidget *parent)
    : QXScrollAreaBase(QXScrollViewRules::CornerStyle::General, parent) {}

QXScrollView::~QXScrollView() {
    m_scrollingDebounce.cancel();
}

QXScrollView *QXScrollView::viewWithDocumentView(QWidget *view, QWidget *parent) {
    auto *scrollView = new QXScrollView(parent);
    scrollView->setDocumentView(view);
    return scrollView;
}

void QXScrollView::wheelEvent(QWheelEvent *event) {
    scrollWheel(event);
}

void QXScrollView::scrollWheel(QWheelEvent *event) {
    event->accept();
    restartScrollingDebounce();
    if (m_disableScrollingAction) {
        m_disableScrollingAction(event, this);
        return;
    }
    QXScrollViewRules::scrollAreaBy(this, QXScrollViewRules::wheelPointDelta(event));
    m_isScrolling = true;
    if (m_scrollWheelAction) m_scrollWheelAction(event, this);
    checkLoadMore();
    if (QXScrollViewRules::isClassicWheel(event)) scheduleEndOfClassicWheel(event);
}

void QXScrollView::restartScrollingDebounce() {
    m_scrollingDebounce.cancel();
    QPointer<QXScrollView> self(this);
    m_scrollingDebounce = qx::dispatch::runOnMainAfter(kScrollingDebounce, [self] {
        if (!self) return;
        self->m_isScrolling = false;
        self->update();
        self->viewport()->update();
    });
}

void QXScrollView::checkLoadMore() {
    if (!m_enableLoadMore || m_isLoadingMore) return;
    auto *delegate = dynamic_cast<QXScrollViewCustomDelegate *>(m_customDelegate.data());
    if (!delegate) return;
    const QWidget *document = widget();
    const qreal documentHeight = document ? document->height() : 0;
    if (!QXScrollViewRules::shouldLoadMore(verticalScrollBar()->value(), viewport()->height(), documentHeight,
                                           m_loadMoreOffset))
        return;
    if (delegate->loadMoreOfScrollView(this)) m_isLoadingMore = true;
}

void QXScrollView::didEndscroll(QWheelEvent *event) {
    if (m_scrollWheelAction) m_scrollWheelAction(event, this);
    if (QWidget *document = widget()) document->update();
    postDidEndLiveScroll();
}

// ---- QXCustomScrollView ---------------------------------------------------------------------

QXCustomScrollView::QXCustomScrollView(QWidget *parent)
    : QXScrollAreaBase(QXScrollViewRules::CornerStyle::Table, parent) {}

QXCustomScrollView::~QXCustomScrollView() {
    stopSynchronizing();
}

void QXCustomScrollView::wheelEvent(QWheelEvent *event) {
    scrollWheel(event);
}

void QXCustomScrollView::scrollAlongPredominantAxis(QWheelEvent *event) {
    QXScrollViewRules::scrollAreaBy(
        this, QXScrollViewRules::predominantAxis(QXScrollViewRules::wheelPointDelta(event)));
}

void QXCustomScrollView::scrollWheel(QWheelEvent *event) {
    event->accept();
    scrollAlongPredominantAxis(event);
    if (auto *delegate = dynamic_cast<QXCustomScrollViewDelegate *>(m_customDelgate.data()))
        delegate->customScrollView(this, event);
    if (QXScrollViewRules::isClassicWheel(event)) scheduleEndOfClassicWheel(event);
}

void QXCustomScrollView::didEndscroll() {
    postDidEndLiveScroll();
}

void QXCustomScrollView::setSynchronizedScrollView(QAbstractScrollArea *scrollView) {
    stopSynchronizing();
    m_synchronized = scrollView;
    if (!scrollView) return;
    QPointer<QAbstractScrollArea> sender(scrollView);
    const auto follow = [this, sender] {
        if (sender) synchronizedViewContentBoundsDidChange(sender);
    };
    m_syncConnections << connect(scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, follow)
                      << connect(scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
}

void QXCustomScrollView::stopSynchronizing() {
    for (const QMetaObject::Connection &connection : std::as_const(m_syncConnections))
        disconnect(connection);
    m_syncConnections.clear();
    m_synchronized = nullptr;
}

void QXCustomScrollView::synchronizedViewContentBoundsDidChange(QAbstractScrollArea *sender) {
    if (!m_isSynchronizedScrolling || sender != m_synchronized) return;
    const int other = sender->verticalScrollBar()->value();
    // Only the vertical offset follows; the horizontal one stays this view's own.
    if (verticalScrollBar()->value() != other) verticalScrollBar()->setValue(other);
}

// ---- QXInnerScrollView ----------------------------------------------------------------------

void QXInnerScrollView::scrollWheel(QWheelEvent *event) {
    const bool decides = event->phase() == Qt::ScrollBegin || QXScrollViewRules::isClassicWheel(event);
    const QXScrollViewRules::InnerScrollRoute route = QXScrollViewRules::innerScrollRoute(
        decides, QXScrollViewRules::wheelPointDelta(event), m_currentScrollIsHorizontal);
    m_currentScrollIsHorizontal = route.horizontal;
    if (route.handleItself) {
        QXCustomScrollView::scrollWheel(event);
        return;
    }
    // Not ours: the enclosing view gets it.
    event->ignore();
}
