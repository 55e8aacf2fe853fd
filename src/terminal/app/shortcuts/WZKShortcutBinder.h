// The process-wide shortcut binder: binds the shortcut stored in the user defaults under a key to
// an action, and breaks such bindings. The key grabs themselves are the hot-key layer's; this
// keeps which key runs which action.
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <mutex>

class WZKShortcutBinder {
public:
    using Action = std::function<void()>;

    // Made on first use (thread-safe), kept for the life of the process.
    static WZKShortcutBinder &sharedBinder();

    void bindShortcutWithDefaultsKey(const QString &defaultsKey, Action action);
    void breakBindingWithDefaultsKey(const QString &defaultsKey);
    bool isBound(const QString &defaultsKey) const;
    // Runs the action bound to the key (what a pressed hot key does); false when none is bound.
    bool trigger(const QString &defaultsKey);

private:
    mutable std::mutex m_mutex;
    QHash<QString, Action> m_bindings;
};
