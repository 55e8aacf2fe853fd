// Task control state of request models: views resume, suspend, remove or refresh the requests
// they handed to data works; works that poll read the state, and works that must react at once
// observe the provider and are told each control event on the thread that changed the state.
//
// The two scales differ on purpose: the state Removed is 1 and Suspended is 2, while the event
// Suspend is 1 and Remove is 2.
#pragma once

#include "platform/weak_containers.h"

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <mutex>

enum QXTaskState : quint64 {
    QXTaskStateRunning = 0,
    QXTaskStateRemoved = 1,
    QXTaskStateSuspended = 2,
};

enum QXTaskControlState : quint64 {
    QXTaskControlStateResume = 0,
    QXTaskControlStateSuspend = 1,
    QXTaskControlStateRemove = 2,
    QXTaskControlStateRefresh = 3,
};

class QXTaskProvider;

class QXTaskControlDelegate {
public:
    virtual ~QXTaskControlDelegate() = default;
    virtual void taskProviderTaskControlStateChanged(QXTaskProvider &provider, QXTaskControlState state) = 0;
};

// A base for objects that carry a task state (request models).
class QXTaskProvider {
public:
    virtual ~QXTaskProvider() = default;

    // Running: nothing; otherwise Running, then Resume is told.
    virtual void resumeTask();
    // Suspended: nothing; otherwise Suspended, then Suspend is told.
    virtual void suspendTask();
    // Always Removed, then Remove is told.
    virtual void removeTask();
    // Always tells Refresh; the state stays.
    virtual void refreshTask();
    void callbackWithTaskControlState(QXTaskControlState state);

    QXTaskState taskState() const { return static_cast<QXTaskState>(m_taskState.load()); }
    // Tells no one.
    void setTaskState(QXTaskState state) { m_taskState.store(state); }

    // Observers are held weakly; adding one twice keeps one entry.
    void addTaskControlStateObserver(const std::shared_ptr<QXTaskControlDelegate> &observer);
    void removeTaskControlStateObserver(const std::shared_ptr<QXTaskControlDelegate> &observer);

private:
    std::atomic<quint64> m_taskState{QXTaskStateRunning};
    qx::LockedWeakSet<QXTaskControlDelegate> m_observerTable;
};
