#include "platform/serial_queue.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace qx {

struct SerialQueue::State : std::enable_shared_from_this<SerialQueue::State> {
    QString label;
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<Task> tasks;
    bool scheduled = false; // a drain is queued or running

    void schedule();
    void drain();
};

namespace {

thread_local SerialQueue::State *t_currentSerialQueue = nullptr;

QThreadPool &serialQueuePool() {
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool; // lives for the process
        p->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

// Tasks a drain runs before it yields its pool thread to other queues.
constexpr int kSerialQueueBatch = 64;

} // namespace

void SerialQueue::State::schedule() {
    serialQueuePool().start([self = shared_from_this()] { self->drain(); });
}

void SerialQueue::State::drain() {
    State *previous = t_currentSerialQueue;
    t_currentSerialQueue = this;
    for (int i = 0; i < kSerialQueueBatch; ++i) {
        Task task;
        {
            std::lock_guard lock(mutex);
            if (tasks.empty()) {
                scheduled = false;
                idle.notify_all();
                t_currentSerialQueue = previous;
                return;
            }
            task = std::move(tasks.front());
            tasks.pop_front();
        }
        task();
    }
    t_currentSerialQueue = previous;
    schedule(); // more work: queue behind other strands
}

SerialQueue::SerialQueue(QString label)
    : m_state(std::make_shared<State>()) {
    m_state->label = std::move(label);
}

SerialQueue::~SerialQueue() {
    if (isCurrent()) return; // the running drain keeps the state alive and finishes the queue
    std::unique_lock lock(m_state->mutex);
    const bool onPool = t_currentSerialQueue != nullptr;
    if (onPool) serialQueuePool().releaseThread();
    m_state->idle.wait(lock, [this] { return !m_state->scheduled; });
    if (onPool) serialQueuePool().reserveThread();
}

void SerialQueue::post(Task task) {
    if (!task) return;
    bool start = false;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->tasks.push_back(std::move(task));
        if (!m_state->scheduled) {
            m_state->scheduled = true;
            start = true;
        }
    }
    if (start) m_state->schedule();
}

bool SerialQueue::isCurrent() const {
    return t_currentSerialQueue == m_state.get();
}

void SerialQueue::sync(const Task &task) {
    if (!task) return;
    if (isCurrent()) {
        task();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneCondition;
    bool done = false;
    post([&] {
        task();
        std::lock_guard lock(doneMutex);
        done = true;
        doneCondition.notify_one();
    });
    // A pool thread that blocks here lends its slot, so the queue it waits for can run.
    const bool onPool = t_currentSerialQueue != nullptr;
    if (onPool) serialQueuePool().releaseThread();
    {
        std::unique_lock lock(doneMutex);
        doneCondition.wait(lock, [&] { return done; });
    }
    if (onPool) serialQueuePool().reserveThread();
}

const QString &SerialQueue::label() const {
    return m_state->label;
}

QString SerialQueue::currentLabel() {
    return t_currentSerialQueue ? t_currentSerialQueue->label : QString();
}

} // namespace qx
