#include "core/utilities/QXEventCenter.h"

#include "platform/notification_center.h"

#include <QHash>

#include <atomic>
#include <mutex>

namespace {

const QString &globalEventName() {
    static const QString name = QStringLiteral("com.iquarn.notification.globalEvent");
    return name;
}

} // namespace

QXEventObject::QXEventObject(ZEVevadaEventType eventType, std::shared_ptr<QXSecurity> security)
    : QXEventObject(eventType, std::move(security), {}, {}) {}

QXEventObject::QXEventObject(ZEVevadaEventType eventType, std::shared_ptr<QXSecurity> security,
                             QVariant original, QVariant representedObject)
    : m_eventType(eventType)
    , m_security(std::move(security))
    , m_original(std::move(original))
    , m_representedObject(std::move(representedObject)) {}

struct QXEventCenter::Impl {
    // Carries every event under one name; main-thread delivery, synchronous for main senders.
    qx::NotificationCenter notificationCenter;
    mutable std::mutex lock;
    QHash<QUuid, qx::NotificationCenter::Token> observerMap;

    using Filter = std::function<bool(const QXEventObject &)>;

    static QUuid add(const std::shared_ptr<Impl> &self, Filter filter, Action action, bool once) {
        const QUuid id = QUuid::createUuid();
        std::weak_ptr<Impl> weak = self;
        // A once registration runs at most once, also when its action sends again.
        auto fired = std::make_shared<std::atomic<bool>>(false);
        // Registered and recorded under the lock, so a delivery that removes it finds it.
        std::lock_guard guard(self->lock);
        const auto token = self->notificationCenter.observe(
            globalEventName(),
            [weak, id, filter = std::move(filter), action = std::move(action), once,
             fired](const qx::Notification &n) {
                const auto event = n.objectAs<QXEventObjectPtr>();
                if (!event || !filter(*event)) return;
                if (once && fired->exchange(true)) return;
                if (action) action(event);
                if (once)
                    if (auto centre = weak.lock()) centre->remove(id);
            },
            qx::NotificationCenter::Delivery::Main);
        self->observerMap.insert(id, token);
        return id;
    }

    void remove(const QUuid &id) {
        std::lock_guard guard(lock);
        const auto it = observerMap.constFind(id);
        if (it == observerMap.constEnd()) return;
        notificationCenter.removeObserver(it.value());
        observerMap.erase(it);
    }
};

QXEventCenter &QXEventCenter::shared() {
    static QXEventCenter *centre = new QXEventCenter; // lives for the process
    return *centre;
}

QXEventCenter::QXEventCenter()
    : m_impl(std::make_shared<Impl>()) {}

QXEventCenter::~QXEventCenter() {
    removeAll();
}

void QXEventCenter::send(const QXEventObjectPtr &event) {
    if (!event) return;
    m_impl->notificationCenter.post(globalEventName(), QVariant::fromValue(event));
}

QUuid QXEventCenter::observe(ZEVevadaEventType mask, Action action) {
    const quint64 bits = mask;
    return Impl::add(
        m_impl, [bits](const QXEventObject &e) { return (static_cast<quint64>(e.eventType()) & ~bits) == 0; },
        std::move(action), false);
}

QUuid QXEventCenter::observeOnce(ZEVevadaEventType mask, Action action) {
    const quint64 bits = mask;
    return Impl::add(
        m_impl, [bits](const QXEventObject &e) { return (static_cast<quint64>(e.eventType()) & ~bits) == 0; },
        std::move(action), true);
}

QUuid QXEventCenter::observe(std::shared_ptr<const QXEventActiveCondition> condition, Action action) {
    return Impl::add(
        m_impl,
        [condition = std::move(condition)](const QXEventObject &e) {
            return condition && condition->isActive(e);
        },
        std::move(action), false);
}

void QXEventCenter::remove(const QUuid &identifier) {
    m_impl->remove(identifier);
}

void QXEventCenter::removeAll() {
    std::lock_guard guard(m_impl->lock);
    for (auto it = m_impl->observerMap.cbegin(); it != m_impl->observerMap.cend(); ++it)
        m_impl->notificationCenter.removeObserver(it.value());
    m_impl->observerMap.clear();
}

std::size_t QXEventCenter::observerCount() const {
    std::lock_guard guard(m_impl->lock);
    return static_cast<std::size_t>(m_impl->observerMap.size());
}

bool QXEventCenter::contains(const QUuid &identifier) const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->observerMap.contains(identifier);
}
