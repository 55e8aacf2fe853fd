// Per-object change notification in place of key-value observation: an object keeps a notifier,
// its setters call notify(key), and observers hold an RAII subscription that ends the
// observation when it goes out of scope (or when the object goes).
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QXChangeSubscription;

class QXChangeNotifier {
public:
    using Callback = std::function<void(const QString &key)>;

    QXChangeNotifier();
    ~QXChangeNotifier();
    QXChangeNotifier(const QXChangeNotifier &) = delete;
    QXChangeNotifier &operator=(const QXChangeNotifier &) = delete;

    // Calls `callback` after every change of `key` (an empty key: every change) until the
    // subscription ends. Keep the returned subscription. Main thread only: a call from another
    // thread is logged and gives an empty subscription.
    [[nodiscard]] QXChangeSubscription observe(const QString &key, Callback callback);
    // Tells the observers of `key`, and those of every key. Observers added or removed meanwhile
    // do not change the round already under way; a removed observer is not called again.
    void notify(const QString &key);
    bool hasObservers() const;

private:
    friend class QXChangeSubscription;
    struct Entry {
        quint64 id;
        QString key;
        std::shared_ptr<Callback> callback;
    };
    struct State {
        std::vector<Entry> entries;
        quint64 nextId = 1;
    };
    std::shared_ptr<State> m_state;
};

class QXChangeSubscription {
public:
    QXChangeSubscription() = default;
    ~QXChangeSubscription() { cancel(); }
    QXChangeSubscription(QXChangeSubscription &&other) noexcept;
    QXChangeSubscription &operator=(QXChangeSubscription &&other) noexcept;
    QXChangeSubscription(const QXChangeSubscription &) = delete;
    QXChangeSubscription &operator=(const QXChangeSubscription &) = delete;

    void cancel();
    bool isActive() const { return !m_state.expired() && m_id != 0; }

private:
    friend class QXChangeNotifier;
    QXChangeSubscription(std::weak_ptr<QXChangeNotifier::State> state, quint64 id)
        : m_state(std::move(state))
        , m_id(id) {}
    std::weak_ptr<QXChangeNotifier::State> m_state;
    quint64 m_id = 0;
};
