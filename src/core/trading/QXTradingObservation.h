// Key-path observation of one trading record: observers register for a key path and hold a
// subscription; dropping the subscription ends the observation. The record announces the key
// paths whose values changed after each update, on the thread that made the update; observers are
// called outside the record's lock and may drop their own subscription while being called.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class QXTradingObservation {
public:
    using Observer = std::function<void(const QString &keyPath)>;

    // Ends its observation when destroyed or reset.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept
            : m_remove(std::move(other.m_remove)) {
            other.m_remove = nullptr;
        }
        Subscription &operator=(Subscription &&other) noexcept {
            if (this != &other) {
                reset();
                m_remove = std::move(other.m_remove);
                other.m_remove = nullptr;
            }
            return *this;
        }
        ~Subscription() { reset(); }
        void reset();
        explicit operator bool() const { return static_cast<bool>(m_remove); }

    private:
        friend class QXTradingObservation;
        std::function<void()> m_remove;
    };

    QXTradingObservation();
    QXTradingObservation(const QXTradingObservation &);            // a copy starts without observers
    QXTradingObservation &operator=(const QXTradingObservation &); // keeps its own observers

    [[nodiscard]] Subscription observe(const QString &keyPath, Observer observer) const;
    void notify(const QStringList &changedKeyPaths) const;

private:
    struct Registry {
        std::mutex mutex;
        std::multimap<QString, std::pair<quint64, std::shared_ptr<Observer>>> observers;
        quint64 nextId = 1;
    };
    std::shared_ptr<Registry> m_registry;
};
