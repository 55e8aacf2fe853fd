#include "net/http/QXRequestEngineAsync.h"

namespace QXRequestEngineAsyncError {

qx::Error makeUnexpectedResponseType(const QString &expected, const std::optional<qx::Value> &got) {
    qx::ValueMap info{{QStringLiteral("expected"), expected}};
    if (got) info.insert(QStringLiteral("got"), *got);
    return qx::Error{kDomain, unexpectedResponseType,
                     QStringLiteral("unexpected response type, expected ") + expected, info};
}

qx::Error makeUnknown() {
    return qx::Error{kDomain, unknown, QStringLiteral("unknown"), {}};
}

} // namespace QXRequestEngineAsyncError

qx::Error QXAsyncCancellationError() {
    return qx::Error{QXAsyncCancellationDomain, 1, QStringLiteral("cancelled"), {}};
}

bool QXIsAsyncCancellationError(const qx::Error &error) {
    return error.domain == QXAsyncCancellationDomain && error.code == 1;
}

void QXAsyncTaskHandle::cancel() {
    std::vector<std::pair<int, std::function<void()>>> handlers;
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled) return;
        m_cancelled = true;
        handlers.swap(m_handlers);
    }
    for (auto &entry : handlers)
        if (entry.second) entry.second();
}

bool QXAsyncTaskHandle::isCancelled() const {
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

int QXAsyncTaskHandle::addCancellationHandler(std::function<void()> handler) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_cancelled) {
            const int id = m_nextID++;
            m_handlers.emplace_back(id, std::move(handler));
            return id;
        }
    }
    if (handler) handler();
    return 0;
}

void QXAsyncTaskHandle::removeCancellationHandler(int id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_handlers, [id](const auto &entry) { return entry.first == id; });
}

namespace qx_request_async {

// One wait: the continuation is handed out at most once; every resumption happens outside
// the lock, and so does disposal.
class Box {
public:
    using Continuation = QXRequestEngineAsync::Continuation;

    // False when the wait was cancelled first (the continuation then got the cancellation).
    bool storeContinuation(Continuation continuation) {
        std::unique_lock lock(m_mutex);
        m_continuation = std::move(continuation);
        if (m_cancelled && !m_resumed) {
            m_resumed = true;
            Continuation c = std::move(m_continuation);
            lock.unlock();
            c(std::nullopt, QXAsyncCancellationError());
            return false;
        }
        return true;
    }

    Continuation takeContinuation() {
        std::lock_guard lock(m_mutex);
        if (m_resumed || !m_continuation) return {};
        m_resumed = true;
        // The subscription runs to its own end; the box just stops holding it.
        m_disposable = qx::Disposable();
        m_hasDisposable = false;
        return std::move(m_continuation);
    }

    void subscribe(const std::optional<qx::Signal<qx::Value>> &signal, const std::shared_ptr<Box> &self,
                   Continuation continuation) {
        if (!storeContinuation(std::move(continuation))) return;
        if (!signal) {
            if (Continuation c = takeContinuation())
                c(std::nullopt, QXRequestEngineAsyncError::makeUnknown());
            return;
        }
        qx::Disposable disposable =
            signal->subscribe([self](const qx::Value &value) { self->resumeWithValue(value); },
                              [self](const qx::Error &error) { self->resumeWithError(error); },
                              [self] { self->resumeWithCompletion(); });
        bool cancelled = false;
        {
            std::lock_guard lock(m_mutex);
            if (!m_resumed) {
                m_disposable = disposable;
                m_hasDisposable = true;
            }
            cancelled = m_cancelled;
        }
        if (cancelled) disposable.dispose();
    }

    void resumeWithValue(const qx::Value &value) {
        if (Continuation c = takeContinuation()) c(value, std::nullopt);
    }
    void resumeWithError(const qx::Error &error) {
        if (Continuation c = takeContinuation()) c(std::nullopt, error);
    }
    void resumeWithCompletion() {
        if (Continuation c = takeContinuation()) c(std::nullopt, std::nullopt);
    }

    void cancel() {
        std::unique_lock lock(m_mutex);
        if (m_resumed) return;
        m_cancelled = true;
        if (!m_continuation) return;
        m_resumed = true;
        Continuation c = std::move(m_continuation);
        const bool hasDisposable = m_hasDisposable;
        qx::Disposable disposable = m_disposable;
        lock.unlock();
        if (hasDisposable) disposable.dispose();
        c(std::nullopt, QXAsyncCancellationError());
    }

private:
    std::mutex m_mutex;
    bool m_resumed = false;
    bool m_cancelled = false;
    Continuation m_continuation;
    qx::Disposable m_disposable;
    bool m_hasDisposable = false;
};

} // namespace qx_request_async

void QXRequestEngineAsync::executeAsync(const std::shared_ptr<QXBaseRequestEngine> &engine,
                                        const std::shared_ptr<QXAsyncTaskHandle> &task,
                                        Continuation continuation) {
    std::optional<qx::Signal<qx::Value>> signal;
    if (engine) signal = engine->signal();
    executeAsync(signal, task, std::move(continuation));
}

void QXRequestEngineAsync::executeAsync(const std::optional<qx::Signal<qx::Value>> &signal,
                                        const std::shared_ptr<QXAsyncTaskHandle> &task,
                                        Continuation continuation) {
    if (!continuation) return;
    auto box = std::make_shared<qx_request_async::Box>();
    // The cancellation handler lives for the wait; it is removed once the wait resumes.
    auto handlerID = std::make_shared<std::atomic<int>>(0);
    Continuation resume = [task, handlerID, continuation = std::move(continuation)](
                              std::optional<qx::Value> value, std::optional<qx::Error> error) {
        if (task) task->removeCancellationHandler(handlerID->load());
        continuation(std::move(value), std::move(error));
    };
    if (task) handlerID->store(task->addCancellationHandler([box] { box->cancel(); }));
    box->subscribe(signal, box, std::move(resume));
}
