// Notifications as signals.
#pragma once

#include "platform/notification_center.h"
#include "platform/signal.h"

namespace qx {

// Every notification of `name` (all names when empty) from `sender` (any when null), on the
// posting thread. Disposing the subscription removes the observer. The centre must outlive
// the subscriptions.
inline Signal<Notification>
notificationSignal(const QString &name, NotificationCenter &center = NotificationCenter::defaultCenter(),
                   const Value &sender = {}) {
    NotificationCenter *c = &center;
    return Signal<Notification>([c, name, sender](const Observer<Notification> &o) {
        const auto token = c->observe(
            name, [o](const Notification &n) { o.sendNext(n); }, NotificationCenter::Delivery::PostingThread,
            sender);
        return Disposable::action([c, token] { c->removeObserver(token); });
    });
}

} // namespace qx
