// The process-wide polling scheduler.
//
// Every periodic refresh is a loop work registered under a text identifier and an interval in
// seconds. The loop keeps one repeating timer (QXLoopTimer) per distinct interval, compared by
// exact value; its ticks are posted to the main thread, where the loop runs every work of that
// interval and drops the works that report they are finished.
//
// Works are suspended and resumed by exact identifier, by identifier pattern (an unanchored,
// case-sensitive regular-expression search; an invalid pattern matches nothing) or all at once.
// Identifier and pattern suspensions are remembered and apply to works registered later. A
// timer without running works is paused; a timer without works is dropped.
//
// Suspensions by identifier and by pattern are counted per owner: several parts of the program
// (the user core's market gating, the panel status, the quote levels) may suspend the same
// pattern, and it stays suspended until every owner that suspended it has resumed it. Calls
// without an owner act for the anonymous owner.
//
// Registration runs a work once at once on the calling thread (forced, even when suspended).
// Works run outside the loop's lock, so a work may call any loop operation.
#pragma once

#include "data/loop/QXLoopWork.h"
#include "platform/clock.h"
#include "platform/executor.h"
#include "platform/repeating_timer.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <mutex>

class QXLoopTimer {
public:
    QXLoopTimer(double interval, qx::Executor &target, std::function<void()> tick, qx::Clock &clock);
    ~QXLoopTimer();

    double interval() const { return m_interval; }
    // The works by identifier (at most one per identifier).
    const QHash<QString, std::shared_ptr<QXLoopBaseWork>> &works() const { return m_works; }
    bool isRunning() const;
    QString description() const;

private:
    friend class QXLoop;
    void start();
    void pause();
    // Removes the work under `identifier` and every invalid work (a null identifier: only
    // the invalid ones).
    void removeLoopWorkWithIdentifier(const QString &identifier);
    bool hasRunningWork() const;

    double m_interval;
    std::unique_ptr<qx::RepeatingTimer> m_timer;
    QHash<QString, std::shared_ptr<QXLoopBaseWork>> m_works;
};

class QXLoop {
public:
    using Block = QXLoopActionWork::Block;

    static QXLoop &shared();
    static QXLoop &defaultLoop() { return shared(); }
    // Tests install their own loop (on a manual clock) as the shared one; nullptr restores it.
    static void setShared(QXLoop *loop);

    // Ticks are posted to `tickExecutor` (the main thread) and timed on `clock`.
    explicit QXLoop(qx::Executor &tickExecutor, qx::Clock &clock = qx::Clock::current());
    QXLoop();
    ~QXLoop();
    QXLoop(const QXLoop &) = delete;
    QXLoop &operator=(const QXLoop &) = delete;

    // --- Registration ---

    template <class T>
    void loopWithTarget(const std::shared_ptr<T> &target, void (T::*action)(), const QString &identifier,
                        double interval) {
        loopWithWork(QXLoopActionWork::workWithTarget(target, action, identifier, interval));
    }
    // The block runs until the work is removed.
    void loopWithWork(Block block, const QString &identifier, double interval);
    // The block runs while the target lives.
    void loopWithTargetLoopWork(std::weak_ptr<void> target, Block block, const QString &identifier,
                                double interval);
    void loopWithWork(const std::shared_ptr<QXLoopBaseWork> &work);
    // A distribution subscription bounded by the dependence: the unit's identifier, or a null
    // text (no dependence, no fetch or callback, an interval of 0 or less, or an identifier
    // that an action work holds at that interval).
    QString loopWork(QXLoopDistributionWork::Fetch fetch, double interval,
                     const std::shared_ptr<QXLoopDependence> &dependence, const QString &identifier,
                     QXLoopWorkUnit::Callback response);
    // The same without dependence: the unit lives until it is removed by its identifier.
    QString loopWork(QXLoopDistributionWork::Fetch fetch, double interval, const QString &identifier,
                     QXLoopWorkUnit::Callback response);

    // --- Look-ups ---

    std::shared_ptr<QXLoopBaseWork> loopWorkWithIdentifier(const QString &identifier, double interval) const;
    QList<std::shared_ptr<QXLoopBaseWork>> loopWorksWithIdentifier(const QString &identifier) const;
    QList<std::shared_ptr<QXLoopBaseWork>> loopWorksWithInterval(double interval) const;
    QList<std::shared_ptr<QXLoopBaseWork>> loopWorksWithIdentifierLike(const QString &pattern) const;
    QList<std::shared_ptr<QXLoopBaseWork>> loopWorksWithIdentifierLike(const QString &pattern, double interval) const;
    // Removes an invalid work found under the identifier on the way.
    bool existsForWorkWithIdentifier(const QString &identifier);
    bool existsForUnitWithIdentifier(const QString &unitIdentifier) const;
    // The intervals that have a timer, and whether that timer is running (tests, diagnostics).
    QList<double> timerIntervals() const;
    bool isTimerRunning(double interval) const;

    // --- Removal ---

    void removeLoopWorkWithIdentifier(const QString &identifier);
    // Removes exactly this work (and the invalid works of its timer).
    void removeLoopWork(const std::shared_ptr<QXLoopBaseWork> &work);
    void removeLoopWorkWithInterval(double interval);
    void removeAllLoopWorks();
    void removeCallbackWithUnitID(const QString &unitIdentifier);
    void removeLoopDependence(const QXLoopDependence *dependence);

    // --- Suspension ---

    void suspendWorkWithIdentifier(const QString &identifier, const QString &owner = QString());
    void resumeWorkWithIdentifier(const QString &identifier, bool execute = false, const QString &owner = QString());
    void suspendWorkWithIdentifierLike(const QString &pattern, const QString &owner = QString());
    void resumeWorkWithIdentifierLike(const QString &pattern, bool execute = false, const QString &owner = QString());
    void suspendAllWorks();
    // With the flag off, works suspended by identifier or pattern stay suspended.
    void resumeAllWorks(bool force);

    bool allworksSuspend() const;
    QSet<QString> suspendWorkIdentifiers() const;
    QSet<QString> suspendWorkPatterns() const;

    // --- Manual execution (forced, on the calling thread) ---

    void workExecutionWithIdentifier(const QString &identifier, double interval);
    void workExecutionWithIdentifier(const QString &identifier);

    // One tick of the interval; called on the main thread by the interval's timer.
    void performLoopAction(double interval);

    QString description() const;

    // Whether the identifier contains a match of the pattern (unanchored, case-sensitive); a
    // null or invalid pattern matches nothing.
    static bool loopWork_like(const QString &identifier, const QString &pattern);

private:
    using TimerPointer = std::shared_ptr<QXLoopTimer>;

    TimerPointer timerCacheWithIntervalLocked(double interval);
    void justifyTimerCacheLocked(const TimerPointer &timer);
    bool isSuspendedLocked(const QString &identifier) const;
    bool likeLocked(const QString &identifier, const QString &pattern) const;
    void registerWork(const std::shared_ptr<QXLoopBaseWork> &work);
    QString subscribe(QXLoopDistributionWork::Fetch fetch, double interval,
                      const std::weak_ptr<QXLoopDependence> &dependence, const QString &identifier,
                      QXLoopWorkUnit::Callback response);
    void startIfRunning(const std::shared_ptr<QXLoopBaseWork> &work);

    qx::Executor &m_tickExecutor;
    qx::Clock &m_clock;
    mutable std::recursive_mutex m_lock;
    std::map<double, TimerPointer> m_timerCaches;
    QHash<QString, QSet<QString>> m_suspendWorkIdentifiers; // identifier → owners
    QHash<QString, QSet<QString>> m_suspendWorkPatterns;    // pattern → owners
    bool m_allworksSuspend = false;
    mutable QHash<QString, QRegularExpression> m_patternCache;
    // Ticks already posted hold this weakly: a tick of a destroyed loop does nothing.
    std::shared_ptr<QXLoop *> m_anchor;
};
