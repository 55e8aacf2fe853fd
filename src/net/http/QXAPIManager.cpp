#include "net/http/QXAPIManager.h"

#include "platform/notification_center.h"

#include <chrono>

QXAPIManager &QXAPIManager::sharedInstance() {
    static QXAPIManager instance;
    return instance;
}

void QXAPIManager::updateOauthWithTarget(const QString &target) const {
    if (target.isEmpty()) return;
    d()->updateOAuthWith(target);
}

qx::Signal<qx::Value> QXAPIManager::hostReadySignal() const {
    if (isHostReplaced()) return qx::Signal<qx::Value>::just(true);
    qx::Signal<qx::Value> notified([](const qx::Observer<qx::Value> &observer) {
        const qx::NotificationCenter::Token token = qx::NotificationCenter::defaultCenter().observe(
            QXRemoteHostReplaceCompleteNotification,
            [observer](const qx::Notification &notification) {
                observer.sendNext(qx::ValueMap{{QStringLiteral("name"), notification.name}});
                observer.sendCompleted();
            },
            qx::NotificationCenter::Delivery::Main);
        return qx::Disposable::action([token] { qx::NotificationCenter::defaultCenter().removeObserver(token); });
    });
    return notified.timeout(std::chrono::seconds(3));
}
