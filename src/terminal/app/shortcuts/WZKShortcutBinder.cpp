#include "terminal/app/shortcuts/WZKShortcutBinder.h"

WZKShortcutBinder &WZKShortcutBinder::sharedBinder() {
    static WZKShortcutBinder binder;
    return binder;
}

void WZKShortcutBinder::bindShortcutWithDefaultsKey(const QString &defaultsKey, Action action) {
    std::lock_guard lock(m_mutex);
    m_bindings.insert(defaultsKey, std::move(action));
}

void WZKShortcutBinder::breakBindingWithDefaultsKey(const QString &defaultsKey) {
    std::lock_guard lock(m_mutex);
    m_bindings.remove(defaultsKey);
}

bool WZKShortcutBinder::isBound(const QString &defaultsKey) const {
    std::lock_guard lock(m_mutex);
    return m_bindings.contains(defaultsKey);
}

bool WZKShortcutBinder::trigger(const QString &defaultsKey) {
    Action action;
    {
        std::lock_guard lock(m_mutex);
        action = m_bindings.value(defaultsKey);
    }
    if (!action) return false;
    action();
    return true;
}
