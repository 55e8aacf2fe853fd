// Diagnostics of one thread's event loop: a delegate hears when the loop is about to wait for
// events and when it wakes. The wrapper watches the event dispatcher of the thread that calls
// runObserver() (or the main thread's, when `ref` is 0); the delegate is called on that thread,
// synchronously. Qt's dispatcher tells only those two activities; the other activity values
// (entry, timers, sources, exit) stay valid in the mask and in the texts but never occur.
#pragma once

#include <QMetaObject>
#include <QString>

#include <memory>

class QAbstractEventDispatcher;
class QXRunLoopObserver;

class QXRunLoopObserverDelegate {
public:
    virtual ~QXRunLoopObserverDelegate() = default;
    virtual void runLoopObserver(QXRunLoopObserver &observer, quint64 activity) {
        Q_UNUSED(observer);
        Q_UNUSED(activity);
    }
};

class QXRunLoopObserver {
public:
    enum Activity : quint64 {
        QXRunLoopActivityEntry = 1,
        QXRunLoopActivityBeforeTimers = 2,
        QXRunLoopActivityBeforeSources = 4,
        QXRunLoopActivityBeforeWaiting = 32,
        QXRunLoopActivityAfterWaiting = 64,
        QXRunLoopActivityExit = 128,
        QXRunLoopActivityAllActivities = 0x0FFFFFFF,
    };

    explicit QXRunLoopObserver(std::weak_ptr<QXRunLoopObserverDelegate> delegate);
    ~QXRunLoopObserver();
    QXRunLoopObserver(const QXRunLoopObserver &) = delete;
    QXRunLoopObserver &operator=(const QXRunLoopObserver &) = delete;

    std::weak_ptr<QXRunLoopObserverDelegate> delegate() const;
    void setDelegate(std::weak_ptr<QXRunLoopObserverDelegate> delegate);
    quint64 activities() const { return m_activities; }
    void setActivities(quint64 activities) { m_activities = activities; }
    quint64 mode() const { return m_mode; }
    void setMode(quint64 mode) { m_mode = mode; }
    quint64 ref() const { return m_ref; }
    void setRef(quint64 ref) { m_ref = ref; }

    // The dispatcher of the calling thread when `ref` is non-zero, else the main thread's;
    // nothing for a thread without an event loop.
    QAbstractEventDispatcher *observedRunLoopRef() const;
    // "default" when `mode` is non-zero, else "common". Qt's loop has one mode, so both watch
    // the same events.
    QString observedRunLoopMode() const;

    // Attaches the observer once, when the delegate is alive; the settings are read now.
    void runObserver();
    // Whether runObserver() attached to a dispatcher.
    bool isObserving() const;
    // Tells the delegate of `activity` while it lives.
    void callback(quint64 activity);

    static QString debugDescriptionOfActivity(quint64 activity);

private:
    struct State;
    std::shared_ptr<State> m_state;
    quint64 m_activities = QXRunLoopActivityAllActivities;
    quint64 m_mode = 1;
    quint64 m_ref = 1;
    QMetaObject::Connection m_aboutToBlock;
    QMetaObject::Connection m_awake;
};
