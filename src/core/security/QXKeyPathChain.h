// Streams of the value at the end of a dotted key path ("stockModel.hourTrading.latestPrice" on a
// security) that keep following the path when an object on the way is replaced.
//
// C++ has no key-value observing, so a chain needs two things of the objects it passes:
//   - reading a key: registered readers (the quote records' fields, the record's companions),
//     and for other keys of a model its mapped fields;
//   - hearing changes: an object with a change source of its own (a security record: its keys
//     and its monitors' calls) is heard through it; an object without one (a stock model, an
//     extended-hours snapshot) changes in place inside its record's updates and is heard through
//     the record that holds it.
// A change only says "may have changed": each step reads its key again and passes on a value
// only when it differs from the last one it passed (objects by identity, values by equality).
//
// Chains hold the objects on their path weakly: a stream never keeps a record alive, and it
// completes when its root goes (a security record at once, through its reactive adaptor; other
// roots at the next change heard).
//
// Main thread only: records, their notifiers and their monitors live there.
#pragma once

#include "core/models/QXBaseModel.h"
#include "platform/signal.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>

// An object on a key path: a model, or another shared record (the futures package).
class QXKeyPathObject {
public:
    QXKeyPathObject() = default;
    template <class T> static QXKeyPathObject of(const std::shared_ptr<T> &object) {
        QXKeyPathObject o;
        if (!object) return o;
        o.m_object = std::const_pointer_cast<std::remove_const_t<T>>(object);
        if constexpr (std::is_base_of_v<QXBaseModel, T>)
            o.m_model = std::static_pointer_cast<const QXBaseModel>(object);
        o.m_type = &typeid(T);
        return o;
    }

    explicit operator bool() const { return m_object != nullptr; }
    const void *identity() const { return m_object.get(); }
    const std::shared_ptr<const QXBaseModel> &model() const { return m_model; }

    // The object as a T: models by their dynamic class, other records by the exact class.
    template <class T> std::shared_ptr<T> as() const {
        if constexpr (std::is_base_of_v<QXBaseModel, T>) {
            return std::const_pointer_cast<T>(std::dynamic_pointer_cast<const T>(m_model));
        } else {
            if (!m_type || *m_type != typeid(T)) return nullptr;
            return std::static_pointer_cast<T>(m_object);
        }
    }

    // A reference that does not keep the object.
    class Weak {
    public:
        Weak() = default;
        explicit Weak(const QXKeyPathObject &o)
            : m_object(o.m_object)
            , m_model(o.m_model)
            , m_type(o.m_type)
            , m_identity(o.identity()) {}
        QXKeyPathObject lock() const {
            QXKeyPathObject o;
            o.m_object = m_object.lock();
            if (!o.m_object) return {};
            o.m_model = m_model.lock();
            o.m_type = m_type;
            return o;
        }
        const void *identity() const { return m_identity; }

    private:
        std::weak_ptr<void> m_object;
        std::weak_ptr<const QXBaseModel> m_model;
        const std::type_info *m_type = nullptr;
        const void *m_identity = nullptr;
    };

private:
    std::shared_ptr<void> m_object;
    std::shared_ptr<const QXBaseModel> m_model;
    const std::type_info *m_type = nullptr;
};

// What a key holds: nothing, a plain value (number, text, flag) or an object.
struct QXKeyPathValue {
    qx::Value value;
    QXKeyPathObject object;
};

// Reads `key` of an object; nothing when the reader does not apply to the object's class.
using QXKeyPathReader = std::function<std::optional<QXKeyPathValue>(const QXKeyPathObject &object)>;
// Adds a reader of `key` (tried before those added earlier). Main thread, at start-up.
void QXKeyPathRegisterReader(const QString &key, QXKeyPathReader reader);
// The value of `key` on the object: the first reader that applies, else a model's mapped field.
QXKeyPathValue QXKeyPathRead(const QXKeyPathObject &object, const QString &key);

// The changes of an object that reports them itself, and its end (a signal that completes when
// the object goes); nothing for objects that do not.
struct QXKeyPathEvents {
    qx::Signal<qx::Unit> changes = qx::Signal<qx::Unit>::never();
    qx::Signal<qx::Unit> end = qx::Signal<qx::Unit>::never();
};
using QXKeyPathEventSource = std::function<std::optional<QXKeyPathEvents>(const QXKeyPathObject &object)>;
void QXKeyPathRegisterEventSource(QXKeyPathEventSource source);
std::optional<QXKeyPathEvents> QXKeyPathEventsOf(const QXKeyPathObject &object);

// Element types of chains: numbers (decimals), texts, flags, and model classes.
template <class E, class = void> struct QXKeyPathElement;
template <> struct QXKeyPathElement<qx::Decimal> {
    using Type = std::optional<qx::Decimal>;
    static Type from(const QXKeyPathValue &v);
};
template <> struct QXKeyPathElement<QString> {
    using Type = std::optional<QString>;
    static Type from(const QXKeyPathValue &v);
};
template <> struct QXKeyPathElement<bool> {
    using Type = std::optional<bool>;
    static Type from(const QXKeyPathValue &v);
};
// Any object, compared by identity.
template <> struct QXKeyPathElement<QXKeyPathObject> {
    struct Type {
        QXKeyPathObject object;
        explicit operator bool() const { return static_cast<bool>(object); }
        friend bool operator==(const Type &a, const Type &b) {
            return a.object.identity() == b.object.identity();
        }
    };
    static Type from(const QXKeyPathValue &v) { return {v.object}; }
};
template <class T> struct QXKeyPathElement<T, std::enable_if_t<std::is_base_of_v<QXBaseModel, T>>> {
    using Type = std::shared_ptr<T>;
    static Type from(const QXKeyPathValue &v) { return v.object.as<T>(); }
};

namespace qx_key_path_detail {

// What a step remembers of the last value it passed, without keeping an object alive.
template <class T> struct Memo {
    T last;
    explicit Memo(const T &v)
        : last(v) {}
    bool same(const T &v) const { return last == v; }
};
template <class U> struct Memo<std::shared_ptr<U>> {
    std::weak_ptr<U> last;
    bool wasNull;
    explicit Memo(const std::shared_ptr<U> &v)
        : last(v)
        , wasNull(!v) {}
    bool same(const std::shared_ptr<U> &v) const { return wasNull ? !v : (v && last.lock() == v); }
};
template <> struct Memo<QXKeyPathElement<QXKeyPathObject>::Type> {
    QXKeyPathObject::Weak last;
    explicit Memo(const QXKeyPathElement<QXKeyPathObject>::Type &v)
        : last(v.object) {}
    bool same(const QXKeyPathElement<QXKeyPathObject>::Type &v) const {
        if (!last.identity()) return !v;
        return v.object.identity() == last.identity() && static_cast<bool>(last.lock());
    }
};

// The events an object is heard by: its own, else those of the object that holds it.
QXKeyPathEvents eventsFor(const QXKeyPathObject &object, const QXKeyPathEvents &holder);

// Values of `key` on the object: the current one at subscription (on the subscribing thread),
// then each different one after a change is heard; ends with the object.
template <class E>
qx::Signal<typename QXKeyPathElement<E>::Type> observeKey(const QString &key, const QXKeyPathObject &object,
                                                          const QXKeyPathEvents &events) {
    using T = typename QXKeyPathElement<E>::Type;
    const QXKeyPathObject::Weak weak(object);
    return qx::Signal<T>([key, weak, events](const qx::Observer<T> &down) {
        struct State {
            std::optional<Memo<T>> last;
        };
        auto st = std::make_shared<State>();
        auto read = [key, weak, down, st] {
            const QXKeyPathObject o = weak.lock();
            if (!o) {
                down.sendCompleted();
                return;
            }
            T value = QXKeyPathElement<E>::from(QXKeyPathRead(o, key));
            if (st->last && st->last->same(value)) return;
            st->last.emplace(value);
            down.sendNext(value);
        };
        read();
        if (down.isDisposed()) return qx::Disposable();
        events.end.subscribeChild(
            down.disposable(), [down](const qx::Unit &) { down.sendCompleted(); }, [](const qx::Error &) {},
            [down] { down.sendCompleted(); });
        if (down.isDisposed()) return qx::Disposable();
        events.changes.subscribeChild(down.disposable(), [read](const qx::Unit &) { read(); }, {}, {});
        return qx::Disposable();
    });
}

template <class E>
qx::Signal<typename QXKeyPathElement<E>::Type> observeChain(const QString &keyPath,
                                                            const QXKeyPathObject &root,
                                                            const QXKeyPathEvents &events, bool hopToMain) {
    using T = typename QXKeyPathElement<E>::Type;
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    // No dot, a leading dot, or a dot only at the end: the whole path is one key.
    if (dot <= 0 || dot == keyPath.size() - 1) return observeKey<E>(keyPath, root, events);
    const QString head = keyPath.left(dot);
    const QString tail = keyPath.mid(dot + 1);
    using ObjectType = QXKeyPathElement<QXKeyPathObject>::Type;
    qx::Signal<ObjectType> heads = observeKey<QXKeyPathObject>(head, root, events);
    if (hopToMain) heads = heads.deliverOnMain();
    return heads.flatMapLatest([tail, events, hopToMain](const ObjectType &next) {
        if (!next) return qx::Signal<T>::just(T{});
        return observeChain<E>(tail, next.object, eventsFor(next.object, events), hopToMain);
    });
}

} // namespace qx_key_path_detail

// The value at the end of `keyPath` on `root`, as elements of E (none where the value is missing,
// of another kind, or an object on the way is missing). The current value of a path without a dot
// comes during subscription; each dot adds one hop to the main thread before the first value
// after an object on the way is replaced. `heardThrough` stands in for the root's own changes when
// the root has none (a stock model observed on its own is heard through its security).
template <class E, class Root>
qx::Signal<typename QXKeyPathElement<E>::Type> observeKeyPathChain(const QString &keyPath,
                                                                   const std::shared_ptr<Root> &root,
                                                                   const QXKeyPathObject &heardThrough = {}) {
    using T = typename QXKeyPathElement<E>::Type;
    const QXKeyPathObject object = QXKeyPathObject::of(root);
    if (!object) return qx::Signal<T>::just(T{});
    const QXKeyPathEvents outer =
        heardThrough ? qx_key_path_detail::eventsFor(heardThrough, {}) : QXKeyPathEvents{};
    return qx_key_path_detail::observeChain<E>(keyPath, object, qx_key_path_detail::eventsFor(object, outer),
                                               true);
}

// The same without the hops: every value arrives on the thread where the change was heard (the
// record's direct observations).
template <class E, class Root>
qx::Signal<typename QXKeyPathElement<E>::Type>
observeKeyPathDirect(const QString &keyPath, const std::shared_ptr<Root> &root,
                     const QXKeyPathObject &heardThrough = {}) {
    using T = typename QXKeyPathElement<E>::Type;
    const QXKeyPathObject object = QXKeyPathObject::of(root);
    if (!object) return qx::Signal<T>::just(T{});
    const QXKeyPathEvents outer =
        heardThrough ? qx_key_path_detail::eventsFor(heardThrough, {}) : QXKeyPathEvents{};
    return qx_key_path_detail::observeChain<E>(keyPath, object, qx_key_path_detail::eventsFor(object, outer),
                                               false);
}
