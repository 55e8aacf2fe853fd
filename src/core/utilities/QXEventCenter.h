// The event centre: the process-wide bus over which the places that show securities
// announce which security the user opened, selected or right-clicked, without knowing who
// listens. Listeners register a mask of event types and are called on the main thread for
// every event whose type lies inside the mask (every bit of the type is set in the mask; an
// event of type 0 therefore reaches every mask registration).
//
// Delivery: a send from the main thread has run every matching action before it returns;
// a send from another thread queues the actions on the main thread. Actions run outside the
// centre's lock, so an action may register or remove (itself included).
#pragma once

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>

class QXSecurity;

// A bit set of event types.
enum ZEVevadaEventType : quint64 {
    // The user opened the security's quote page.
    ZEVevadaEventTypeOpenQuote = 1,
    // A security became the selected one of a list, panel, chart or linked component.
    ZEVevadaEventTypeSelect = 2,
    // A context menu is being built for a security.
    ZEVevadaEventTypeContextMenu = 4,
};

constexpr ZEVevadaEventType operator|(ZEVevadaEventType a, ZEVevadaEventType b) {
    return static_cast<ZEVevadaEventType>(static_cast<quint64>(a) | static_cast<quint64>(b));
}

// One event; immutable after construction.
class QXEventObject {
public:
    QXEventObject(ZEVevadaEventType eventType, std::shared_ptr<QXSecurity> security);
    QXEventObject(ZEVevadaEventType eventType, std::shared_ptr<QXSecurity> security, QVariant original,
                  QVariant representedObject);

    ZEVevadaEventType eventType() const { return m_eventType; }
    // The shared live record of the security; may be empty.
    const std::shared_ptr<QXSecurity> &security() const { return m_security; }
    const QVariant &original() const { return m_original; }
    const QVariant &representedObject() const { return m_representedObject; }

private:
    ZEVevadaEventType m_eventType;
    std::shared_ptr<QXSecurity> m_security;
    QVariant m_original;
    QVariant m_representedObject;
};

using QXEventObjectPtr = std::shared_ptr<const QXEventObject>;

// Decides, for a condition registration, whether its action runs for an event.
class QXEventActiveCondition {
public:
    virtual ~QXEventActiveCondition() = default;
    virtual bool isActive(const QXEventObject &event) const = 0;
};

class QXEventCenter {
public:
    using Action = std::function<void(const QXEventObjectPtr &)>;

    // The process-wide centre, made on first use and never destroyed.
    static QXEventCenter &shared();

    // A private centre (tests); shared() is the one the system uses.
    QXEventCenter();
    ~QXEventCenter();
    QXEventCenter(const QXEventCenter &) = delete;
    QXEventCenter &operator=(const QXEventCenter &) = delete;

    // An empty event is ignored.
    void send(const QXEventObjectPtr &event);
    void send(ZEVevadaEventType eventType, std::shared_ptr<QXSecurity> security) {
        send(std::make_shared<const QXEventObject>(eventType, std::move(security)));
    }

    QUuid observe(ZEVevadaEventType mask, Action action);
    // The target is held weakly; once it is gone the action does nothing, and the
    // registration stays until removed.
    template <class Target, class Base>
    QUuid observe(ZEVevadaEventType mask, const std::shared_ptr<Target> &target,
                  void (Base::*selector)(const QXEventObjectPtr &)) {
        std::weak_ptr<Target> weak = target;
        return observe(mask, [weak, selector](const QXEventObjectPtr &event) {
            if (auto strong = weak.lock()) ((*strong).*selector)(event);
        });
    }
    template <class Target, class Base>
    QUuid observe(ZEVevadaEventType mask, Target *target, void (Base::*selector)(const QXEventObjectPtr &)) {
        static_assert(std::is_base_of_v<QObject, Target>, "a raw target must be a QObject");
        QPointer<Target> weak(target);
        return observe(mask, [weak, selector](const QXEventObjectPtr &event) {
            if (Target *strong = weak.data()) (strong->*selector)(event);
        });
    }
    // Removes itself after its action has run for the first matching event.
    QUuid observeOnce(ZEVevadaEventType mask, Action action);
    // Runs the action for every event the condition accepts (no mask).
    QUuid observe(std::shared_ptr<const QXEventActiveCondition> condition, Action action);

    // Unknown or already removed identifiers are ignored.
    void remove(const QUuid &identifier);
    void removeAll();

    // Live registrations (tests).
    std::size_t observerCount() const;
    bool contains(const QUuid &identifier) const;

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};
