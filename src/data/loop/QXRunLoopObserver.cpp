#include "data/loop/QXRunLoopObserver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <mutex>

struct QXRunLoopObserver::State {
    mutable std::recursive_mutex mutex;
    std::weak_ptr<QXRunLoopObserverDelegate> delegate;
    QXRunLoopObserver *owner = nullptr;
};

QXRunLoopObserver::QXRunLoopObserver(std::weak_ptr<QXRunLoopObserverDelegate> delegate)
    : m_state(std::make_shared<State>()) {
    m_state->delegate = std::move(delegate);
    m_state->owner = this;
}

QXRunLoopObserver::~QXRunLoopObserver() {
    QObject::disconnect(m_aboutToBlock);
    QObject::disconnect(m_awake);
    // A handler already running on the observed thread finds no owner and calls nobody.
    std::lock_guard lock(m_state->mutex);
    m_state->owner = nullptr;
}

std::weak_ptr<QXRunLoopObserverDelegate> QXRunLoopObserver::delegate() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->delegate;
}

void QXRunLoopObserver::setDelegate(std::weak_ptr<QXRunLoopObserverDelegate> delegate) {
    std::lock_guard lock(m_state->mutex);
    m_state->delegate = std::move(delegate);
}

QAbstractEventDispatcher *QXRunLoopObserver::observedRunLoopRef() const {
    if (m_ref != 0) return QAbstractEventDispatcher::instance(QThread::currentThread());
    const auto *app = QCoreApplication::instance();
    return app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr;
}

QString QXRunLoopObserver::observedRunLoopMode() const {
    return m_mode != 0 ? QStringLiteral("default") : QStringLiteral("common");
}

bool QXRunLoopObserver::isObserving() const {
    return static_cast<bool>(m_aboutToBlock) || static_cast<bool>(m_awake);
}

void QXRunLoopObserver::runObserver() {
    if (isObserving() || delegate().expired()) return;
    QAbstractEventDispatcher *dispatcher = observedRunLoopRef();
    if (!dispatcher) return;
    const std::weak_ptr<State> weak = m_state;
    const auto handler = [weak](quint64 activity) {
        const auto state = weak.lock();
        if (!state) return;
        std::unique_lock lock(state->mutex);
        QXRunLoopObserver *owner = state->owner;
        if (!owner) return;
        // The owner stays alive while its state lock is held (its destructor takes it).
        const auto target = state->delegate.lock();
        if (!target) return;
        target->runLoopObserver(*owner, activity);
    };
    // Direct connections: the delegate hears the activity on the observed thread, at once.
    if (m_activities & QXRunLoopActivityBeforeWaiting)
        m_aboutToBlock = QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
            [handler] { handler(QXRunLoopActivityBeforeWaiting); }, Qt::DirectConnection);
    if (m_activities & QXRunLoopActivityAfterWaiting)
        m_awake = QObject::connect(
            dispatcher, &QAbstractEventDispatcher::awake, dispatcher,
            [handler] { handler(QXRunLoopActivityAfterWaiting); }, Qt::DirectConnection);
}

void QXRunLoopObserver::callback(quint64 activity) {
    const auto target = delegate().lock();
    if (target) target->runLoopObserver(*this, activity);
}

QString QXRunLoopObserver::debugDescriptionOfActivity(quint64 activity) {
    switch (activity) {
    case QXRunLoopActivityEntry:
        return QStringLiteral("即将进入runloop");
    case QXRunLoopActivityBeforeTimers:
        return QStringLiteral("即将处理timer事件");
    case QXRunLoopActivityBeforeSources:
        return QStringLiteral("即将处理source事件");
    case QXRunLoopActivityBeforeWaiting:
        return QStringLiteral("即将进入睡眠");
    case QXRunLoopActivityAfterWaiting:
        return QStringLiteral("被唤醒");
    case QXRunLoopActivityExit:
        return QStringLiteral("runloop退出");
    default:
        return QStringLiteral("Unknown state");
    }
}
