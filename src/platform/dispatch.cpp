#include "platform/dispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <deque>

namespace qx {

namespace detail {

// The main queue: our own FIFO, drained by one posted event at a time. Draining takes one
// task after another from the shared queue, so a task that spins a nested event loop lets
// later tasks run in order instead of behind its batch.
class MainQueue final : public Executor {
public:
    void post(Task task) override {
        if (!task) return;
        bool wake = false;
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
            if (!m_wakePosted) {
                m_wakePosted = true;
                wake = true;
            }
        }
        if (wake && !postWake()) {
            std::lock_guard lock(m_mutex);
            m_wakePosted = false; // no application yet: the next post tries again
        }
    }

    bool isCurrent() const override { return dispatch::isMainThread(); }

    void drain() {
        std::size_t budget;
        {
            std::lock_guard lock(m_mutex);
            m_wakePosted = false;
            budget = m_tasks.size();
        }
        while (budget-- > 0) {
            Task task;
            {
                std::lock_guard lock(m_mutex);
                if (m_tasks.empty()) break;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
        bool wake = false;
        {
            std::lock_guard lock(m_mutex);
            if (!m_tasks.empty() && !m_wakePosted) {
                m_wakePosted = true;
                wake = true;
            }
        }
        if (wake) postWake();
    }

private:
    class Receiver final : public QObject {
    public:
        explicit Receiver(MainQueue *queue)
            : m_queue(queue) {}
        bool event(QEvent *e) override {
            if (e->type() != wakeType()) return QObject::event(e);
            m_queue->drain();
            return true;
        }

    private:
        MainQueue *m_queue;
    };

    static QEvent::Type wakeType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    bool postWake() {
        QObject *receiver = this->receiver();
        if (!receiver) return false;
        QCoreApplication::postEvent(receiver, new QEvent(wakeType()));
        return true;
    }

    QObject *receiver() {
        if (QObject *r = m_receiver.load(std::memory_order_acquire)) return r;
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) return nullptr;
        std::lock_guard lock(m_receiverMutex);
        if (QObject *r = m_receiver.load(std::memory_order_acquire)) return r;
        auto *r = new Receiver(this); // lives for the process
        if (r->thread() != app->thread()) r->moveToThread(app->thread());
        m_receiver.store(r, std::memory_order_release);
        return r;
    }

    std::mutex m_mutex;
    std::deque<Task> m_tasks;
    bool m_wakePosted = false;
    std::mutex m_receiverMutex;
    std::atomic<QObject *> m_receiver{nullptr};
};

} // namespace detail

Executor &mainExecutor() {
    static auto *queue = new detail::MainQueue; // never destroyed: posts may come during exit
    return *queue;
}

namespace dispatch {

bool isMainThread() {
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app) return false;
    // Asking Qt for the current thread costs more than the rest of a post; remember the
    // answer per thread for the application object it was given for.
    thread_local const QCoreApplication *checkedFor = nullptr;
    thread_local bool isMain = false;
    if (checkedFor != app) {
        isMain = QThread::currentThread() == app->thread();
        checkedFor = app;
    }
    return isMain;
}

void runOnMain(Task fn) {
    if (!fn) return;
    if (isMainThread())
        fn();
    else
        mainExecutor().post(std::move(fn));
}

void postToMain(Task fn) {
    mainExecutor().post(std::move(fn));
}

CancelToken runOnMainAfter(Clock::Duration delay, Task fn) {
    if (!fn) return CancelToken::create();
    return mainExecutor().postAfter(delay, std::move(fn));
}

CancelToken runOnMainAfter(qint64 delayMs, Task fn) {
    return runOnMainAfter(std::chrono::milliseconds(delayMs), std::move(fn));
}

} // namespace dispatch

namespace {

thread_local const ConcurrentQueue *t_currentConcurrentQueue = nullptr;

} // namespace

ConcurrentQueue::ConcurrentQueue(QString label, Priority priority, QThreadPool *pool)
    : m_label(std::move(label))
    , m_priority(priority)
    , m_pool(pool ? pool : QThreadPool::globalInstance()) {}

ConcurrentQueue &ConcurrentQueue::global(Priority priority) {
    static ConcurrentQueue *queues[] = {
        new ConcurrentQueue(QStringLiteral("qx.global.background"), Priority::Background),
        new ConcurrentQueue(QStringLiteral("qx.global.low"), Priority::Low),
        new ConcurrentQueue(QStringLiteral("qx.global.default"), Priority::Default),
        new ConcurrentQueue(QStringLiteral("qx.global.high"), Priority::High),
    };
    return *queues[static_cast<int>(priority)];
}

void ConcurrentQueue::post(Task task) {
    if (!task) return;
    m_pool->start(
        [this, task = std::move(task)] {
            const ConcurrentQueue *previous = t_currentConcurrentQueue;
            t_currentConcurrentQueue = this;
            task();
            t_currentConcurrentQueue = previous;
        },
        static_cast<int>(m_priority));
}

bool ConcurrentQueue::isCurrent() const {
    return t_currentConcurrentQueue == this;
}

namespace {

thread_local const ManualExecutor *t_currentManualExecutor = nullptr;

} // namespace

void ManualExecutor::post(Task task) {
    if (!task) return;
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

bool ManualExecutor::isCurrent() const {
    return t_currentManualExecutor == this;
}

bool ManualExecutor::runOne() {
    Task task;
    {
        std::lock_guard lock(m_mutex);
        if (m_tasks.empty()) return false;
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
    }
    const ManualExecutor *previous = t_currentManualExecutor;
    t_currentManualExecutor = this;
    task();
    t_currentManualExecutor = previous;
    return true;
}

std::size_t ManualExecutor::runPending() {
    std::size_t budget = pendingCount();
    std::size_t ran = 0;
    while (budget-- > 0 && runOne())
        ++ran;
    return ran;
}

std::size_t ManualExecutor::runUntilIdle(std::size_t limit) {
    std::size_t ran = 0;
    while (ran < limit && runOne())
        ++ran;
    return ran;
}

std::size_t ManualExecutor::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

} // namespace qx
