// A process-wide (or private) notification centre: post by name with an object and user info;
// observers registered by token or bound to an owner (removed when the owner goes).
//
// Delivery: PostingThread observers are called synchronously by post(), in registration
// order. Main observers are called synchronously when the post happens on the main thread,
// otherwise the call is posted to the main thread (the poster does not wait).
// An observer removed during a delivery is not called afterwards, also not by deliveries
// already queued for the main thread; a handler already running is not interrupted.
#pragma once

#include "platform/value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace qx {

struct Notification {
    QString name;
    Value object; // the sender's object, or null
    ValueMap userInfo;

    // The object as T when it holds exactly a T (e.g. std::shared_ptr<QXSecurity>).
    template <class T> T objectAs() const { return object.value<T>(); }
};

class NotificationCenter {
public:
    enum class Delivery { PostingThread, Main };
    using Handler = std::function<void(const Notification &)>;
    using Token = std::uint64_t; // 0 is never a valid token

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    static NotificationCenter &defaultCenter();

    void post(const Notification &notification);
    void post(const QString &name, const Value &object = {}, const ValueMap &userInfo = {});

    // `name` empty: every notification. `sender` set: only notifications whose object equals it.
    Token observe(const QString &name, Handler handler, Delivery delivery = Delivery::PostingThread,
                  const Value &sender = {});

    // Bound to a shared owner, held weakly: the handler runs only while the owner lives (the
    // owner is kept alive during the call), and the registration goes with the owner.
    template <class Owner>
    Token observe(const std::shared_ptr<Owner> &owner, const QString &name,
                  std::function<void(Owner &, const Notification &)> handler,
                  Delivery delivery = Delivery::PostingThread, const Value &sender = {}) {
        if (!owner || !handler) return 0;
        return addRegistration(name, sender, delivery, owner.get(), std::weak_ptr<void>(owner), nullptr,
                               [handler = std::move(handler)](void *o, const Notification &n) {
                                   handler(*static_cast<Owner *>(o), n);
                               });
    }

    // Bound to a QObject: removed when the object is destroyed; the handler runs only while
    // it exists.
    Token observe(QObject *owner, const QString &name, Handler handler,
                  Delivery delivery = Delivery::PostingThread, const Value &sender = {});

    void removeObserver(Token token);
    // Removes every registration bound to `owner` (by identity).
    void removeObservers(const void *owner);
    void removeAllObservers();

    // Live registrations (those of dead owners are purged first).
    std::size_t observerCount() const;

    struct Impl;

private:
    using OwnerHandler = std::function<void(void *owner, const Notification &)>;
    Token addRegistration(const QString &name, const Value &sender, Delivery delivery, const void *ownerKey,
                          std::weak_ptr<void> owner, QObject *qobjectOwner, OwnerHandler handler);

    std::shared_ptr<Impl> m_impl;
};

} // namespace qx
