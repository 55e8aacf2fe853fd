// A replaceable function: how a foundation layer reaches a service of a feature that sits
// above it. Each area installs the functions it provides in its install function (see
// core/QXCoreInstall.h and its siblings), which main() and the tests' mains call; until then,
// and after reset(), the fallback given at construction answers. Calls and installs may come
// from any thread.
//
// Tests replace a hook for a scope with override(), whose guard puts back whatever answered
// before it:
//
//     const QXHookOverride now = QXServerTimestampHook().override([] { return 1704164645123.0; });
//     const QXHookOverride plain = QXServerTimestampHook().override({}); // the fallback answers
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Ends a hook override when it goes out of scope (or at release()). Move-only; a guard moved
// from, or made empty, does nothing.
class QXHookOverride {
public:
    QXHookOverride() = default;
    ~QXHookOverride() { release(); }
    QXHookOverride(QXHookOverride &&other) noexcept
        : m_hook(std::exchange(other.m_hook, nullptr))
        , m_end(other.m_end)
        , m_id(other.m_id) {}
    QXHookOverride &operator=(QXHookOverride &&other) noexcept {
        if (this != &other) {
            release();
            m_hook = std::exchange(other.m_hook, nullptr);
            m_end = other.m_end;
            m_id = other.m_id;
        }
        return *this;
    }
    QXHookOverride(const QXHookOverride &) = delete;
    QXHookOverride &operator=(const QXHookOverride &) = delete;

    void release() {
        if (void *hook = std::exchange(m_hook, nullptr)) m_end(hook, m_id);
    }

private:
    template <class Signature> friend class QXHook;
    using End = void (*)(void *hook, std::uint64_t id);
    QXHookOverride(void *hook, End end, std::uint64_t id)
        : m_hook(hook)
        , m_end(end)
        , m_id(id) {}

    void *m_hook = nullptr;
    End m_end = nullptr;
    std::uint64_t m_id = 0;
};

template <class Signature> class QXHook;

template <class R, class... Args> class QXHook<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit QXHook(Function fallback)
        : m_fallback(std::make_shared<const Function>(std::move(fallback)))
        , m_installed(m_fallback)
        , m_current(m_fallback) {}

    QXHook(const QXHook &) = delete;
    QXHook &operator=(const QXHook &) = delete;

    // Installs `function`; an empty function restores the fallback. While overrides are in
    // force the newest of them answers, and the installed function once they have all ended.
    void set(Function function) {
        auto installed = function ? std::make_shared<const Function>(std::move(function)) : m_fallback;
        std::lock_guard lock(m_mutex);
        m_installed.swap(installed); // the replaced function is released outside the lock
        refresh();
    }
    void reset() { set({}); }
    // Whether something other than the fallback answers now.
    bool isSet() const {
        std::lock_guard lock(m_mutex);
        return m_current != m_fallback;
    }

    // `function` answers (an empty one: the fallback) until the guard ends; then whatever
    // answered before it does again: the installed function or an enclosing override, not the
    // fallback. Overrides nest, and their guards may end in any order.
    [[nodiscard]] QXHookOverride override(Function function) {
        auto entry = function ? std::make_shared<const Function>(std::move(function)) : m_fallback;
        std::lock_guard lock(m_mutex);
        const std::uint64_t id = ++m_lastOverride;
        m_overrides.emplace_back(id, std::move(entry));
        refresh();
        return QXHookOverride(this, &QXHook::endOverride, id);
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
    static void endOverride(void *hook, std::uint64_t id) {
        auto &self = *static_cast<QXHook *>(hook);
        std::shared_ptr<const Function> ended; // released outside the lock
        std::lock_guard lock(self.m_mutex);
        for (auto it = self.m_overrides.begin(); it != self.m_overrides.end(); ++it) {
            if (it->first != id) continue;
            ended = std::move(it->second);
            self.m_overrides.erase(it);
            break;
        }
        self.refresh();
    }
    void refresh() { m_current = m_overrides.empty() ? m_installed : m_overrides.back().second; }

    const std::shared_ptr<const Function> m_fallback;
    mutable std::mutex m_mutex;
    std::shared_ptr<const Function> m_installed;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const Function>>> m_overrides;
    std::uint64_t m_lastOverride = 0;
    std::shared_ptr<const Function> m_current;
};
