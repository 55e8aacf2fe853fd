// Conveniences around the process-wide notification centre and the reactive signals: posting
// shortcuts that always go to the default centre, signals of notifications (optionally only
// those whose object is of a kind), the custom user-info entry, and two signal operators of the
// embedded pages' order-book streams.
//
// Postings are delivered synchronously on the posting thread, as the default centre does for
// observers registered here.
#pragma once

#include "platform/notification_center.h"
#include "platform/signal.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

inline const QString QXNotificationCustomUserInfoKey =
    QStringLiteral("com.iquarn.notification.userInfoKey.custom");

// The kind of a notification's object. Objects are values of the value tree, so a kind is a
// test on a value: a text, a number of any width or kind, a value holding exactly one C++
// type (a shared record), or a QObject of a class or a subclass of it. The default kind lets
// every object through, an empty one included.
class QXNotificationObjectKind {
public:
    using Test = std::function<bool(const qx::Value &)>;

    QXNotificationObjectKind() = default;
    explicit QXNotificationObjectKind(Test test)
        : m_test(std::move(test)) {}

    static QXNotificationObjectKind any() { return {}; }
    static QXNotificationObjectKind string();
    static QXNotificationObjectKind number();
    // The value holds exactly a T (e.g. std::shared_ptr<QXSecurity>).
    template <class T> static QXNotificationObjectKind of() {
        return QXNotificationObjectKind(
            [](const qx::Value &v) { return v.metaType() == QMetaType::fromType<T>(); });
    }
    // The value holds a live QObject that is a T or inherits it.
    template <class T> static QXNotificationObjectKind qobject() {
        static_assert(std::is_base_of_v<QObject, T>);
        return QXNotificationObjectKind([](const qx::Value &v) {
            if (!(v.metaType().flags() & QMetaType::PointerToQObject)) return false;
            return qobject_cast<T *>(v.value<QObject *>()) != nullptr;
        });
    }

    bool isAny() const { return !m_test; }
    bool matches(const qx::Value &object) const { return !m_test || m_test(object); }

private:
    Test m_test;
};

class QXNotificationCenterExtension {
public:
    using Handler = std::function<void(const qx::Notification &)>;

    static void postNotificationName(const QString &name);
    static void postNotificationNameObject(const QString &name, const qx::Value &object);
    static void postNotificationNameUserInfo(const QString &name, const qx::ValueMap &userInfo);
    static void postNotificationNameObjectUserInfo(const QString &name, const qx::Value &object,
                                                   const qx::ValueMap &userInfo);

    // Every notification of the name from any object, for the rest of the process (the
    // registration is never removed).
    static void received(Handler handler, const QString &name);

    // Every notification of the name from any object; disposing ends the observation.
    static qx::Signal<qx::Notification> signalAddObserver(const QString &name);
    // The objects of the notifications of the name whose object is of the kind.
    static qx::Signal<qx::Value> signalReceivedObject(const QXNotificationObjectKind &kind,
                                                      const QString &name);
    static qx::Signal<qx::Value> signalReceivedStringValue(const QString &name);
    static qx::Signal<qx::Value> signalReceivedNumberValue(const QString &name);
};

// The notification's value under QXNotificationCustomUserInfoKey; null when absent.
qx::Value QXNotificationCustomUserInfo(const qx::Notification &notification);

class QXSignalExtension {
public:
    // (accumulated, value, error, index of the source) → the new accumulated value. Of value
    // and error one is given: the value is null for an error, the error empty for a value.
    using AssemblyHandler =
        std::function<qx::Value(const qx::Value &accumulated, const qx::Value &value,
                                const std::optional<qx::Error> &error, std::size_t index)>;

    // One signal over all sources in order, each subscription with its own accumulated value
    // (null at first): every value and every error of a source goes through the handler and the
    // result is sent as a value; a source's completion sends the accumulated value again. The
    // combined signal never fails and never completes; disposing it ends every source.
    static qx::Signal<qx::Value> assembly(std::vector<qx::Signal<qx::Value>> sources,
                                          AssemblyHandler handler);

    // The first value passes whatever it is; every later one only when it is not null. The
    // first-value flag belongs to the returned signal and is shared by all its subscriptions.
    static qx::Signal<qx::Value> acceptFirstNilObject(const qx::Signal<qx::Value> &signal);
};
