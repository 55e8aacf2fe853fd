#include "platform/notification_center.h"

#include "platform/dispatch.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace qx {

namespace detail {

struct NotificationRegistration {
    NotificationCenter::Token token = 0;
    QString name;
    Value sender;
    NotificationCenter::Delivery delivery = NotificationCenter::Delivery::PostingThread;
    // Exactly one kind of handler is set.
    NotificationCenter::Handler plain;
    std::function<void(void *, const Notification &)> bound;
    const void *ownerKey = nullptr;
    bool hasSharedOwner = false;
    std::weak_ptr<void> sharedOwner;
    bool hasQObjectOwner = false;
    QPointer<QObject> qobjectOwner;
    std::atomic<bool> alive{true};

    bool ownerGone() const {
        return (hasSharedOwner && sharedOwner.expired()) || (hasQObjectOwner && qobjectOwner.isNull());
    }

    bool matches(const Notification &n) const {
        if (!name.isEmpty() && name != n.name) return false;
        return sender.isNull() || sender == n.object;
    }
};

} // namespace detail

struct NotificationCenter::Impl : std::enable_shared_from_this<NotificationCenter::Impl> {
    using Registration = detail::NotificationRegistration;

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Registration>> registrations;
    Token nextToken = 1;

    void purgeLocked() {
        for (auto it = registrations.begin(); it != registrations.end();) {
            if ((*it)->ownerGone()) {
                (*it)->alive = false;
                it = registrations.erase(it);
            } else {
                ++it;
            }
        }
    }

    void remove(Token token) {
        std::lock_guard lock(mutex);
        for (auto it = registrations.begin(); it != registrations.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->alive = false;
                registrations.erase(it);
                return;
            }
        }
    }

    void invoke(const std::shared_ptr<Registration> &r, const Notification &n) {
        if (!r->alive.load(std::memory_order_acquire)) return;
        if (r->plain) {
            if (r->hasQObjectOwner && r->qobjectOwner.isNull()) {
                remove(r->token);
                return;
            }
            r->plain(n);
            return;
        }
        std::shared_ptr<void> owner = r->sharedOwner.lock();
        if (!owner) {
            remove(r->token);
            return;
        }
        r->bound(owner.get(), n);
    }
};

NotificationCenter::NotificationCenter()
    : m_impl(std::make_shared<Impl>()) {}

NotificationCenter::~NotificationCenter() {
    removeAllObservers();
}

NotificationCenter &NotificationCenter::defaultCenter() {
    static auto *center = new NotificationCenter; // lives for the process
    return *center;
}

void NotificationCenter::post(const QString &name, const Value &object, const ValueMap &userInfo) {
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification &notification) {
    std::vector<std::shared_ptr<Impl::Registration>> matching;
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->purgeLocked();
        for (const auto &r : m_impl->registrations)
            if (r->matches(notification)) matching.push_back(r);
    }
    const bool onMain = dispatch::isMainThread();
    for (const auto &r : matching) {
        if (r->delivery == Delivery::Main && !onMain) {
            dispatch::postToMain([impl = m_impl, r, notification] { impl->invoke(r, notification); });
            continue;
        }
        m_impl->invoke(r, notification);
    }
}

NotificationCenter::Token NotificationCenter::observe(const QString &name, Handler handler, Delivery delivery,
                                                      const Value &sender) {
    if (!handler) return 0;
    auto r = std::make_shared<Impl::Registration>();
    r->name = name;
    r->sender = sender;
    r->delivery = delivery;
    r->plain = std::move(handler);
    std::lock_guard lock(m_impl->mutex);
    r->token = m_impl->nextToken++;
    m_impl->registrations.push_back(r);
    return r->token;
}

NotificationCenter::Token NotificationCenter::observe(QObject *owner, const QString &name, Handler handler,
                                                      Delivery delivery, const Value &sender) {
    if (!owner || !handler) return 0;
    return addRegistration(name, sender, delivery, owner, {}, owner,
                           [handler = std::move(handler)](void *, const Notification &n) { handler(n); });
}

NotificationCenter::Token NotificationCenter::addRegistration(const QString &name, const Value &sender,
                                                              Delivery delivery, const void *ownerKey,
                                                              std::weak_ptr<void> owner,
                                                              QObject *qobjectOwner, OwnerHandler handler) {
    auto r = std::make_shared<Impl::Registration>();
    r->name = name;
    r->sender = sender;
    r->delivery = delivery;
    r->ownerKey = ownerKey;
    if (qobjectOwner) {
        r->hasQObjectOwner = true;
        r->qobjectOwner = qobjectOwner;
        r->plain = [handler = std::move(handler)](const Notification &n) { handler(nullptr, n); };
    } else {
        r->hasSharedOwner = true;
        r->sharedOwner = std::move(owner);
        r->bound = std::move(handler);
    }
    Token token;
    {
        std::lock_guard lock(m_impl->mutex);
        token = r->token = m_impl->nextToken++;
        m_impl->registrations.push_back(r);
    }
    if (qobjectOwner) {
        // Remove as soon as the owner goes; the centre may go first, hence the weak link.
        std::weak_ptr<Impl> weak = m_impl;
        QObject::connect(qobjectOwner, &QObject::destroyed, [weak, token] {
            if (auto impl = weak.lock()) impl->remove(token);
        });
    }
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    if (token != 0) m_impl->remove(token);
}

void NotificationCenter::removeObservers(const void *owner) {
    if (!owner) return;
    std::lock_guard lock(m_impl->mutex);
    for (auto it = m_impl->registrations.begin(); it != m_impl->registrations.end();) {
        if ((*it)->ownerKey == owner) {
            (*it)->alive = false;
            it = m_impl->registrations.erase(it);
        } else {
            ++it;
        }
    }
}

void NotificationCenter::removeAllObservers() {
    std::lock_guard lock(m_impl->mutex);
    for (auto &r : m_impl->registrations)
        r->alive = false;
    m_impl->registrations.clear();
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(m_impl->mutex);
    m_impl->purgeLocked();
    return m_impl->registrations.size();
}

} // namespace qx
