#include "core/utilities/QXNotificationHelpers.h"

#include "platform/notification_signal.h"
#include "platform/number.h"

#include <atomic>
#include <memory>
#include <mutex>

QXNotificationObjectKind QXNotificationObjectKind::string() {
    return QXNotificationObjectKind([](const qx::Value &v) { return v.typeId() == QMetaType::QString; });
}

QXNotificationObjectKind QXNotificationObjectKind::number() {
    return QXNotificationObjectKind([](const qx::Value &v) { return qx::Number::fromValue(v).has_value(); });
}

void QXNotificationCenterExtension::postNotificationName(const QString &name) {
    postNotificationNameObjectUserInfo(name, qx::Value(), {});
}

void QXNotificationCenterExtension::postNotificationNameObject(const QString &name, const qx::Value &object) {
    postNotificationNameObjectUserInfo(name, object, {});
}

void QXNotificationCenterExtension::postNotificationNameUserInfo(const QString &name,
                                                                 const qx::ValueMap &userInfo) {
    postNotificationNameObjectUserInfo(name, qx::Value(), userInfo);
}

void QXNotificationCenterExtension::postNotificationNameObjectUserInfo(const QString &name,
                                                                       const qx::Value &object,
                                                                       const qx::ValueMap &userInfo) {
    qx::NotificationCenter::defaultCenter().post(name, object, userInfo);
}

void QXNotificationCenterExtension::received(Handler handler, const QString &name) {
    if (!handler) return;
    qx::NotificationCenter::defaultCenter().observe(name, std::move(handler));
}

qx::Signal<qx::Notification> QXNotificationCenterExtension::signalAddObserver(const QString &name) {
    return qx::notificationSignal(name);
}

qx::Signal<qx::Value>
QXNotificationCenterExtension::signalReceivedObject(const QXNotificationObjectKind &kind,
                                                    const QString &name) {
    return signalAddObserver(name)
        .filter([kind](const qx::Notification &n) { return kind.matches(n.object); })
        .map([](const qx::Notification &n) { return n.object; });
}

qx::Signal<qx::Value> QXNotificationCenterExtension::signalReceivedStringValue(const QString &name) {
    return signalReceivedObject(QXNotificationObjectKind::string(), name);
}

qx::Signal<qx::Value> QXNotificationCenterExtension::signalReceivedNumberValue(const QString &name) {
    return signalReceivedObject(QXNotificationObjectKind::number(), name);
}

qx::Value QXNotificationCustomUserInfo(const qx::Notification &notification) {
    return notification.userInfo.value(QXNotificationCustomUserInfoKey);
}

qx::Signal<qx::Value> QXSignalExtension::assembly(std::vector<qx::Signal<qx::Value>> sources,
                                                  AssemblyHandler handler) {
    return qx::Signal<qx::Value>(
        [sources = std::move(sources), handler = std::move(handler)](const qx::Observer<qx::Value> &down) {
            // One accumulated value per subscription; the sources may send from several threads.
            struct State {
                std::recursive_mutex mutex;
                qx::Value accumulated;
            };
            auto st = std::make_shared<State>();
            const auto step = [st, handler, down](const qx::Value &value,
                                                  const std::optional<qx::Error> &error, std::size_t index) {
                std::lock_guard lock(st->mutex);
                if (handler) st->accumulated = handler(st->accumulated, value, error, index);
                down.sendNext(st->accumulated);
            };
            for (std::size_t i = 0; i < sources.size(); ++i) {
                if (down.isDisposed()) break;
                sources[i].subscribeChild(
                    down.disposable(), [step, i](const qx::Value &v) { step(v, std::nullopt, i); },
                    [step, i](const qx::Error &e) { step(qx::Value(), e, i); },
                    [st, down] {
                        std::lock_guard lock(st->mutex);
                        down.sendNext(st->accumulated);
                    });
            }
            return qx::Disposable();
        });
}

qx::Signal<qx::Value> QXSignalExtension::acceptFirstNilObject(const qx::Signal<qx::Value> &signal) {
    auto firstPassed = std::make_shared<std::atomic<bool>>(false);
    return signal.filter([firstPassed](const qx::Value &v) {
        if (!firstPassed->exchange(true)) return true;
        return !qx::isNullValue(v);
    });
}
