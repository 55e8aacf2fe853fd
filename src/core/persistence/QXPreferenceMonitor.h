// Watching preferences from any object: the receiver's block or action runs on the main
// thread whenever a preference-change notification (QXPreferencesChanges) holds one of the
// watched names, at most once per notification, for as long as the receiver lives. The
// receiver is held weakly (a QObject, or a std::shared_ptr); nothing needs removing.
//
// Registering the same action of one receiver for the same names again adds nothing (the
// names are compared as a sorted set); every block registration adds an observer. Nothing is
// registered without a receiver, names or a block or action.
#pragma once

#include "core/persistence/QXPreferencesChanges.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

class QXPreferenceMonitor {
public:
    using Block = std::function<void(const qx::Notification &)>;

    // ---- QObject receivers -----------------------------------------------------------------

    static void monitorPreferenceBlock(QObject *receiver, const QString &key, Block block) {
        monitorPreferencesBlock(receiver, QStringList{key}, std::move(block));
    }
    static void monitorPreferencesBlock(QObject *receiver, const QStringList &keys, Block block);
    static void monitorAppearancePreferenceWithBlock(QObject *receiver, Block block) {
        monitorPreferencesBlock(receiver, QXPreferencesChanges::appearanceNames(), std::move(block));
    }

    // `action` is a member of the receiver taking nothing or the notification.
    template <class T, class Action>
    requires std::is_base_of_v<QObject, T>
    static void monitorPreferenceAction(T *receiver, const QString &key, Action action) {
        monitorPreferencesAction(receiver, QStringList{key}, action);
    }
    template <class T, class Action>
    requires std::is_base_of_v<QObject, T>
    static void monitorPreferencesAction(T *receiver, const QStringList &keys, Action action) {
        if (!receiver || !action || !hasName(keys)) return;
        QPointer<QObject> guard(receiver);
        if (!claimAction(
                receiver, [guard] { return !guard.isNull(); }, actionKey(action), keys))
            return;
        monitorPreferencesBlock(
            receiver, keys, [receiver, action](const qx::Notification &n) { perform(*receiver, action, n); });
    }
    template <class T, class Action>
    requires std::is_base_of_v<QObject, T>
    static void monitorAppearancePreferenceWithAction(T *receiver, Action action) {
        monitorPreferencesAction(receiver, QXPreferencesChanges::appearanceNames(), action);
    }

    // ---- shared receivers (held weakly) ---------------------------------------------------

    template <class T>
    static void monitorPreferencesBlock(const std::shared_ptr<T> &receiver, const QStringList &keys,
                                        Block block) {
        if (!receiver || !block || !hasName(keys)) return;
        qx::NotificationCenter::defaultCenter().observe<T>(
            receiver, QXPreferencesChanges::notificationName(),
            [keys, block = std::move(block)](T &, const qx::Notification &n) {
                if (QXPreferencesChanges::containsAny(n, keys)) block(n);
            },
            qx::NotificationCenter::Delivery::Main);
    }
    template <class T, class Action>
    static void monitorPreferencesAction(const std::shared_ptr<T> &receiver, const QStringList &keys,
                                         Action action) {
        if (!receiver || !action || !hasName(keys)) return;
        std::weak_ptr<T> weak = receiver;
        if (!claimAction(
                receiver.get(), [weak] { return !weak.expired(); }, actionKey(action), keys))
            return;
        qx::NotificationCenter::defaultCenter().observe<T>(
            receiver, QXPreferencesChanges::notificationName(),
            [keys, action](T &target, const qx::Notification &n) {
                if (QXPreferencesChanges::containsAny(n, keys)) perform(target, action, n);
            },
            qx::NotificationCenter::Delivery::Main);
    }

    // Live action registrations (tests).
    static std::size_t actionRegistrationCount();

private:
    static bool hasName(const QStringList &keys);
    // False when the receiver already has this action for these names.
    static bool claimAction(const void *receiver, std::function<bool()> alive, const QByteArray &action,
                            const QStringList &keys);

    template <class Action> static QByteArray actionKey(Action action) {
        QByteArray bytes(sizeof(action), '\0');
        std::memcpy(bytes.data(), &action, sizeof(action));
        return bytes;
    }
    template <class T, class Action>
    static void perform(T &receiver, Action action, const qx::Notification &n) {
        if constexpr (std::is_invocable_v<Action, T &, const qx::Notification &>)
            (receiver.*action)(n);
        else
            (receiver.*action)();
    }
};
