// Awaiting a request engine as one outcome: the first event of the engine's signal (a value,
// an error, or completion without a value) reaches the continuation, exactly once. The
// awaiting side holds a QXAsyncTaskHandle; cancelling it disposes the subscription (or keeps
// the request from being subscribed at all) and the continuation gets the cancellation error.
#pragma once

#include "net/http/QXBaseRequestEngine.h"
#include "platform/error.h"
#include "platform/signal.h"
#include "platform/value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

// Errors of the bridge.
namespace QXRequestEngineAsyncError {
inline const QString kDomain = QStringLiteral("QXRequestEngineAsyncError");
enum Code : qint64 { unexpectedResponseType = 0, unknown = 1 };
// info: {"expected": the requested type's name, "got": the received value (absent: none)}.
qx::Error makeUnexpectedResponseType(const QString &expected, const std::optional<qx::Value> &got);
qx::Error makeUnknown();
} // namespace QXRequestEngineAsyncError

// The error of a cancelled wait.
inline const QString QXAsyncCancellationDomain = QStringLiteral("qx.task");
qx::Error QXAsyncCancellationError();
bool QXIsAsyncCancellationError(const qx::Error &error);

// The cancellation side of one awaiting task. Any thread.
class QXAsyncTaskHandle {
public:
    static std::shared_ptr<QXAsyncTaskHandle> create() {
        return std::shared_ptr<QXAsyncTaskHandle>(new QXAsyncTaskHandle);
    }

    void cancel();
    bool isCancelled() const;
    // Runs `handler` on cancel (at once when already cancelled); the returned id removes it.
    int addCancellationHandler(std::function<void()> handler);
    void removeCancellationHandler(int id);

private:
    QXAsyncTaskHandle() = default;
    mutable std::mutex m_mutex;
    bool m_cancelled = false;
    int m_nextID = 1;
    std::vector<std::pair<int, std::function<void()>>> m_handlers;
};

class QXRequestEngineAsync {
public:
    // Once: the value (none when the signal completed without one) or the error.
    using Continuation = std::function<void(std::optional<qx::Value> value, std::optional<qx::Error> error)>;

    // Subscribes the engine's signal (no engine: `unknown`). `task` may be null (not cancellable).
    static void executeAsync(const std::shared_ptr<QXBaseRequestEngine> &engine,
                             const std::shared_ptr<QXAsyncTaskHandle> &task, Continuation continuation);
    // The same over any signal (tests, engines' derived signals).
    static void executeAsync(const std::optional<qx::Signal<qx::Value>> &signal,
                             const std::shared_ptr<QXAsyncTaskHandle> &task, Continuation continuation);

    // Typed: the value converted to T (T may be std::optional<U>: completion without a value
    // gives nullopt). A value of another type, or none for a non-optional T, fails with
    // unexpectedResponseType.
    // `source`: an engine (std::shared_ptr<QXBaseRequestEngine>) or a signal.
    template <class T, class Source>
    static void
    executeAsyncAs(const Source &source, const std::shared_ptr<QXAsyncTaskHandle> &task,
                   std::function<void(std::optional<T> value, std::optional<qx::Error> error)> continuation) {
        executeAsync(source, task,
                     [continuation = std::move(continuation)](std::optional<qx::Value> value,
                                                              std::optional<qx::Error> error) {
                         if (error) return continuation(std::nullopt, std::move(error));
                         std::optional<T> converted = convert<T>(value);
                         if (!converted)
                             return continuation(std::nullopt,
                                                 QXRequestEngineAsyncError::makeUnexpectedResponseType(
                                                     QString::fromLatin1(typeName<T>()), value));
                         continuation(std::move(converted), std::nullopt);
                     });
    }

private:
    template <class U> struct IsOptional : std::false_type {};
    template <class U> struct IsOptional<std::optional<U>> : std::true_type { using Inner = U; };

    template <class U> static const char *typeName() {
        if constexpr (IsOptional<U>::value)
            return typeName<typename IsOptional<U>::Inner>();
        else if constexpr (std::is_same_v<U, qx::Value>)
            return "qx::Value";
        else
            return QMetaType::fromType<U>().name();
    }

    template <class U> static std::optional<U> convertPlain(const qx::Value &value) {
        if constexpr (std::is_same_v<U, qx::Value>)
            return value;
        else if (value.metaType() == QMetaType::fromType<U>())
            return value.value<U>();
        else
            return std::nullopt;
    }

    template <class T> static std::optional<T> convert(const std::optional<qx::Value> &value) {
        if constexpr (IsOptional<T>::value) {
            if (!value || qx::isNullValue(*value)) return T(std::nullopt);
            auto inner = convertPlain<typename IsOptional<T>::Inner>(*value);
            if (!inner) return std::nullopt;
            return T(std::move(*inner));
        } else {
            if (!value) return std::nullopt;
            return convertPlain<T>(*value);
        }
    }
};
