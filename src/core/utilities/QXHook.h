// A replaceable function: how a foundation layer reaches a service of a feature that sits
// above it. The feature installs its function at start-up (main() and the tests' fixtures do
// the wiring); until then, and after reset(), the fallback given at construction answers.
// Calls and installs may come from any thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

template <class Signature> class QXHook;

template <class R, class... Args> class QXHook<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit QXHook(Function fallback)
        : m_fallback(std::make_shared<const Function>(std::move(fallback)))
        , m_current(m_fallback) {}

    QXHook(const QXHook &) = delete;
    QXHook &operator=(const QXHook &) = delete;

    // Installs `function`; an empty function restores the fallback.
    void set(Function function) {
        auto installed = function ? std::make_shared<const Function>(std::move(function)) : m_fallback;
        std::lock_guard lock(m_mutex);
        m_current = std::move(installed);
    }
    void reset() { set({}); }
    bool isSet() const {
        std::lock_guard lock(m_mutex);
        return m_current != m_fallback;
    }

    // Runs outside the hook's lock, so the function may install another one.
    R operator()(Args... args) const {
        std::shared_ptr<const Function> function;
        {
            std::lock_guard lock(m_mutex);
            function = m_current;
        }
        return (*function)(std::forward<Args>(args)...);
    }

private:
    const std::shared_ptr<const Function> m_fallback;
    mutable std::mutex m_mutex;
    std::shared_ptr<const Function> m_current;
};
