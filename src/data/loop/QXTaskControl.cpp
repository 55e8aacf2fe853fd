#include "data/loop/QXTaskControl.h"

void QXTaskProvider::resumeTask() {
    if (taskState() == QXTaskStateRunning) return;
    setTaskState(QXTaskStateRunning);
    callbackWithTaskControlState(QXTaskControlStateResume);
}

void QXTaskProvider::suspendTask() {
    if (taskState() == QXTaskStateSuspended) return;
    setTaskState(QXTaskStateSuspended);
    callbackWithTaskControlState(QXTaskControlStateSuspend);
}

void QXTaskProvider::removeTask() {
    setTaskState(QXTaskStateRemoved);
    callbackWithTaskControlState(QXTaskControlStateRemove);
}

void QXTaskProvider::refreshTask() {
    callbackWithTaskControlState(QXTaskControlStateRefresh);
}

// Observers are called from a snapshot, outside the table's lock, so they may add or remove
// observers (an observer removed during the call may still hear this one event).
void QXTaskProvider::callbackWithTaskControlState(QXTaskControlState state) {
    for (const auto &observer : m_observerTable.snapshot())
        observer->taskProviderTaskControlStateChanged(*this, state);
}

void QXTaskProvider::addTaskControlStateObserver(const std::shared_ptr<QXTaskControlDelegate> &observer) {
    if (observer) m_observerTable.add(observer);
}

void QXTaskProvider::removeTaskControlStateObserver(const std::shared_ptr<QXTaskControlDelegate> &observer) {
    if (observer) m_observerTable.remove(observer.get());
}
