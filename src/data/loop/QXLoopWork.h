// The works the polling scheduler (QXLoop) keeps under its interval timers.
//
// On every tick a work answers working(force): it runs when its state says so and tells
// whether it is still alive; the loop drops it when it answers false.
// - QXLoopActionWork calls a target's action or a block; a work with a target ends with it.
// - QXLoopDistributionWork runs one fetch per tick and hands the result, through its
//   QXLoopDistributer, to every subscribed unit (QXLoopWorkUnit), keeping the last non-empty
//   result for late subscribers. A unit lives as long as its weakly held dependence, or, without
//   one, until it is removed by its identifier; the work ends with its last unit.
//
// Distributed objects are QVariants; a null QVariant stands for nothing at its position. Units
// are served outside the units lock, on the work's delivery executor (the main thread unless
// the loop says otherwise), so a callback may call back into the loop or the work.
#pragma once

#include "platform/executor.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

enum QXLoopWorkState : quint64 {
    QXLoopWorkStateStopped = 0,
    QXLoopWorkStateSuspended = 1,
    QXLoopWorkStateRunning = 2,
};

class QXLoopBaseWork {
public:
    virtual ~QXLoopBaseWork() = default;

    // A new work of class T with the interval and identifier, Running.
    template <class T = QXLoopBaseWork> static std::shared_ptr<T> workWithInterval(double interval,
                                                                                  const QString &identifier) {
        auto work = std::shared_ptr<T>(new T());
        work->setInterval(interval);
        work->setIdentifier(identifier);
        work->setState(QXLoopWorkStateRunning);
        return work;
    }

    double interval() const { return m_interval; }
    void setInterval(double interval) { m_interval = interval; }
    const QString &identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    QXLoopWorkState state() const;
    void setState(QXLoopWorkState state);

    // Runs when the state allows (force: even when suspended); false when the work is finished.
    // A plain base work is finished at once.
    virtual bool working(bool force);
    virtual bool isValid() const { return false; }
    virtual QString description() const;

protected:
    QXLoopBaseWork() = default;

private:
    double m_interval = 0;
    QString m_identifier;
    std::atomic<quint64> m_state{QXLoopWorkStateStopped};
};

class QXLoopActionWork : public QXLoopBaseWork {
public:
    using Block = std::function<void()>;

    // The action runs while the target lives; the work ends with the target.
    template <class T>
    static std::shared_ptr<QXLoopActionWork> workWithTarget(const std::shared_ptr<T> &target, void (T::*action)(),
                                                            const QString &identifier, double interval) {
        auto work = workWithInterval<QXLoopActionWork>(interval, identifier);
        work->setTargetAction(target, action);
        return work;
    }
    // The block runs while the target lives; without a target it runs until the work is removed.
    static std::shared_ptr<QXLoopActionWork> workWithTargetLoopWork(std::weak_ptr<void> target, Block block,
                                                                    const QString &identifier, double interval);
    static std::shared_ptr<QXLoopActionWork> workWithLoopWork(Block block, const QString &identifier,
                                                              double interval);

    template <class T> void setTargetAction(const std::shared_ptr<T> &target, void (T::*action)()) {
        std::weak_ptr<T> weak = target;
        setTargetAction(std::weak_ptr<void>(target),
                        action ? Block([weak, action] {
                            if (auto strong = weak.lock()) (strong.get()->*action)();
                        })
                               : Block());
    }
    // `action` is the target's action bound to it; it is called only while the target lives.
    void setTargetAction(std::weak_ptr<void> target, Block action);
    void setTargetLoopWork(std::weak_ptr<void> target, Block block);
    void setLoopWork(Block block);

    bool manualControl() const { return m_manualControl; }
    std::shared_ptr<void> target() const { return m_target.lock(); }

    bool working(bool force) override;
    bool isValid() const override;
    QString description() const override;

private:
    friend class QXLoopBaseWork;
    QXLoopActionWork() = default;

    bool m_manualControl = false;
    bool m_hasTarget = false;
    std::weak_ptr<void> m_target;
    Block m_action;
    Block m_work;
};

// What bounds the life of a distribution unit (a page message that asked for the data…).
// Units compare dependences by value through isEqualToDependence().
class QXLoopDependence {
public:
    virtual ~QXLoopDependence() = default;
    virtual bool isEqualToDependence(const QXLoopDependence &other) const { return this == &other; }
    virtual QString description() const;
};

class QXLoopWorkUnit {
public:
    // Takes the distributed objects (at most 8; a null QVariant for nothing).
    using Callback = std::function<void(const QVariantList &)>;
    static constexpr int kMaxArguments = 8;

    static std::shared_ptr<QXLoopWorkUnit> unitWithCallback(Callback callback);
    static std::shared_ptr<QXLoopWorkUnit> unitWithCallback(Callback callback,
                                                            const std::weak_ptr<QXLoopDependence> &dependence);

    bool manualControl() const { return m_manualControl; }
    std::shared_ptr<QXLoopDependence> dependence() const { return m_dependence.lock(); }
    const Callback &callback() const { return m_callback; }
    // A new UUID on first read, then kept.
    QString unitIdentifier();
    // Without callback, or once its dependence has gone.
    bool isInvalid() const;
    QString description();

private:
    QXLoopWorkUnit() = default;

    bool m_manualControl = false;
    std::weak_ptr<QXLoopDependence> m_dependence;
    Callback m_callback;
    std::mutex m_identifierMutex;
    QString m_unitIdentifier;
};

class QXLoopDistributerDelegate {
public:
    virtual ~QXLoopDistributerDelegate() = default;
    // `objects`: nothing (distribute()) or the distributed objects in order.
    virtual void distributeObjects(const std::optional<QVariantList> &objects) = 0;
};

// Handed to a distribution work's fetch; the fetch calls it when (and as often as) its data
// arrives, from any thread.
class QXLoopDistributer {
public:
    explicit QXLoopDistributer(std::weak_ptr<QXLoopDistributerDelegate> delegate)
        : m_delegate(std::move(delegate)) {}

    // Every unit is called without arguments; the kept result stays.
    void distribute() const;
    // One to seven objects, kept in their positions (a null QVariant for nothing).
    template <class... Objects> void distributeObj(const Objects &...objects) const {
        static_assert(sizeof...(Objects) >= 1 && sizeof...(Objects) <= 7, "one to seven objects");
        distributeWithObjects(QVariantList{toVariant(objects)...});
    }

private:
    static QVariant toVariant(const QVariant &object) { return object; }
    template <class T> static QVariant toVariant(const T &object) { return QVariant::fromValue(object); }
    void distributeWithObjects(const QVariantList &objects) const;
    std::weak_ptr<QXLoopDistributerDelegate> m_delegate;
};

class QXLoopDistributionWork : public QXLoopBaseWork,
                               public QXLoopDistributerDelegate,
                               public std::enable_shared_from_this<QXLoopDistributionWork> {
public:
    using Fetch = std::function<void(const QXLoopDistributer &distributer)>;

    // Nothing without a fetch or with an interval of 0 or less.
    static std::shared_ptr<QXLoopDistributionWork> work(Fetch fetch, double interval, const QString &identifier);

    // Adds a unit and answers its identifier; a kept result is served to it at once (on the
    // delivery executor: before this returns when called there).
    QString addDependence(const std::weak_ptr<QXLoopDependence> &dependence, QXLoopWorkUnit::Callback callback);
    QString addCallback(QXLoopWorkUnit::Callback callback);
    void removeInvalidUnits();
    // Removes the invalid units and those whose dependence equals `dependence` (by value).
    void removeUnitWithDenpendence(const QXLoopDependence *dependence);
    void removeUnitWithUnitID(const QString &unitIdentifier);
    bool existsForUnitWithIdentifier(const QString &unitIdentifier);
    QList<std::shared_ptr<QXLoopWorkUnit>> units() const;
    bool hasUnits() const;

    bool isExecuting() const { return m_isExecuting.load(); }
    std::optional<QVariantList> previouseObjects() const;
    const QXLoopDistributer &distributer();

    // Where units are served; the main thread by default. The executor must outlive the work.
    void setDeliveryExecutor(qx::Executor &executor) { m_delivery = &executor; }

    void distributeObjects(const std::optional<QVariantList> &objects) override;
    bool working(bool force) override;
    // Removes the invalid units; false when none is left.
    bool isValid() const override;
    QString description() const override;

private:
    friend class QXLoopBaseWork;
    QXLoopDistributionWork() = default;
    void serve(const QList<std::shared_ptr<QXLoopWorkUnit>> &units, const std::optional<QVariantList> &objects);

    mutable std::recursive_mutex m_unitsLock;
    mutable QList<std::shared_ptr<QXLoopWorkUnit>> m_units;
    std::optional<QVariantList> m_previouseObjects;
    Fetch m_work;
    std::unique_ptr<QXLoopDistributer> m_distributer;
    std::atomic<bool> m_isExecuting{false};
    qx::Executor *m_delivery = nullptr;
};
