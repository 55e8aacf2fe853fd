#include "data/loop/QXLoop.h"

#include "platform/dispatch.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<QXLoop *> g_sharedLoop{nullptr};

QString separator() {
    return QStringLiteral("\n\n\n ") + QString(72, QLatin1Char('*')) + QStringLiteral("\n\n\n");
}

} // namespace

// --- Timer ---

QXLoopTimer::QXLoopTimer(double interval, qx::Executor &target, std::function<void()> tick, qx::Clock &clock)
    : m_interval(interval) {
    const auto period = std::chrono::duration_cast<qx::Clock::Duration>(std::chrono::duration<double>(interval));
    m_timer = std::make_unique<qx::RepeatingTimer>(period, target, std::move(tick), clock);
}

QXLoopTimer::~QXLoopTimer() {
    m_timer->invalidate();
}

bool QXLoopTimer::isRunning() const {
    return m_timer->isRunning();
}

void QXLoopTimer::start() {
    m_timer->start();
}

void QXLoopTimer::pause() {
    m_timer->pause();
}

void QXLoopTimer::removeLoopWorkWithIdentifier(const QString &identifier) {
    for (const QString &key : m_works.keys()) {
        const auto &work = m_works.value(key);
        if (!work->isValid() || (!identifier.isNull() && key == identifier)) m_works.remove(key);
    }
}

bool QXLoopTimer::hasRunningWork() const {
    for (const auto &work : m_works)
        if (work->state() == QXLoopWorkStateRunning) return true;
    return false;
}

QString QXLoopTimer::description() const {
    QString text = QStringLiteral("[QXLoopTimer] : \n. . interval : %1s\n. . Works<count:%2> : \n")
                       .arg(m_interval, 0, 'f', 2)
                       .arg(m_works.size());
    for (const auto &work : m_works) {
        if (std::dynamic_pointer_cast<QXLoopActionWork>(work)) {
            text += work->description();
            continue;
        }
        text += QStringLiteral(". . . . [QXLoopWork] :\n. . . . . . identifier : %1\n. . . . . . Units : \n")
                    .arg(work->identifier());
        if (const auto distribution = std::dynamic_pointer_cast<QXLoopDistributionWork>(work)) {
            for (const auto &unit : distribution->units()) {
                text += QStringLiteral(". . . . . . . . [QXLoopWorkUnit] : \n. . . . . . . . . . identifier : %1\n")
                            .arg(unit->unitIdentifier());
                if (const auto dependence = unit->dependence())
                    text += QStringLiteral(". . . . . . . . . . dependence : %1\n").arg(dependence->description());
                if (unit->callback())
                    text += QStringLiteral(". . . . . . . . . . callback : 0x%1\n")
                                .arg(quintptr(&unit->callback()), 0, 16);
            }
        }
    }
    return text;
}

// --- Loop ---

QXLoop &QXLoop::shared() {
    if (QXLoop *loop = g_sharedLoop.load()) return *loop;
    static QXLoop *loop = new QXLoop(); // lives for the process
    return *loop;
}

void QXLoop::setShared(QXLoop *loop) {
    g_sharedLoop.store(loop);
}

QXLoop::QXLoop(qx::Executor &tickExecutor, qx::Clock &clock)
    : m_tickExecutor(tickExecutor)
    , m_clock(clock)
    , m_anchor(std::make_shared<QXLoop *>(this)) {}

QXLoop::QXLoop()
    : QXLoop(qx::mainExecutor(), qx::Clock::system()) {}

QXLoop::~QXLoop() {
    std::lock_guard lock(m_lock);
    m_anchor.reset();
    m_timerCaches.clear();
}

bool QXLoop::loopWork_like(const QString &identifier, const QString &pattern) {
    if (pattern.isNull()) return false;
    const QRegularExpression expression(pattern);
    return expression.isValid() && expression.match(identifier).hasMatch();
}

bool QXLoop::likeLocked(const QString &identifier, const QString &pattern) const {
    if (pattern.isNull()) return false;
    auto it = m_patternCache.find(pattern);
    if (it == m_patternCache.end()) it = m_patternCache.insert(pattern, QRegularExpression(pattern));
    return it->isValid() && it->match(identifier).hasMatch();
}

// Adds the owner; false when the key was suspended already (by any owner).
static bool addSuspensionOwner(QHash<QString, QSet<QString>> &table, const QString &key, const QString &owner) {
    auto it = table.find(key);
    if (it != table.end()) {
        it->insert(owner);
        return false;
    }
    table.insert(key, {owner});
    return true;
}

// Removes the owner; false while another owner still holds the key.
static bool removeSuspensionOwner(QHash<QString, QSet<QString>> &table, const QString &key, const QString &owner) {
    auto it = table.find(key);
    if (it == table.end()) return true;
    it->remove(owner);
    if (!it->isEmpty()) return false;
    table.erase(it);
    return true;
}

bool QXLoop::isSuspendedLocked(const QString &identifier) const {
    if (m_allworksSuspend || m_suspendWorkIdentifiers.contains(identifier)) return true;
    for (auto it = m_suspendWorkPatterns.cbegin(); it != m_suspendWorkPatterns.cend(); ++it)
        if (likeLocked(identifier, it.key())) return true;
    return false;
}

QXLoop::TimerPointer QXLoop::timerCacheWithIntervalLocked(double interval) {
    auto it = m_timerCaches.find(interval);
    if (it != m_timerCaches.end()) return it->second;
    std::weak_ptr<QXLoop *> anchor = m_anchor;
    auto timer = std::make_shared<QXLoopTimer>(
        interval, m_tickExecutor,
        [anchor, interval] {
            if (const auto loop = anchor.lock()) (*loop)->performLoopAction(interval);
        },
        m_clock);
    m_timerCaches.emplace(interval, timer);
    return timer;
}

void QXLoop::justifyTimerCacheLocked(const TimerPointer &timer) {
    if (!timer || !timer->m_works.isEmpty()) return;
    auto it = m_timerCaches.find(timer->interval());
    if (it != m_timerCaches.end() && it->second == timer) m_timerCaches.erase(it);
}

// --- Registration ---

void QXLoop::loopWithWork(Block block, const QString &identifier, double interval) {
    loopWithWork(QXLoopActionWork::workWithLoopWork(std::move(block), identifier, interval));
}

void QXLoop::loopWithTargetLoopWork(std::weak_ptr<void> target, Block block, const QString &identifier,
                                    double interval) {
    loopWithWork(QXLoopActionWork::workWithTargetLoopWork(std::move(target), std::move(block), identifier, interval));
}

void QXLoop::loopWithWork(const std::shared_ptr<QXLoopBaseWork> &work) {
    if (!work || work->identifier().isEmpty() || !(work->interval() > 0)) return;
    {
        std::lock_guard lock(m_lock);
        const TimerPointer timer = timerCacheWithIntervalLocked(work->interval());
        if (timer->m_works.contains(work->identifier())) {
            justifyTimerCacheLocked(timer);
            return;
        }
        registerWork(work);
    }
    work->working(true);
    startIfRunning(work);
}

void QXLoop::registerWork(const std::shared_ptr<QXLoopBaseWork> &work) {
    const TimerPointer timer = timerCacheWithIntervalLocked(work->interval());
    timer->m_works.insert(work->identifier(), work);
    if (auto distribution = std::dynamic_pointer_cast<QXLoopDistributionWork>(work))
        distribution->setDeliveryExecutor(m_tickExecutor);
    if (isSuspendedLocked(work->identifier())) work->setState(QXLoopWorkStateSuspended);
}

void QXLoop::startIfRunning(const std::shared_ptr<QXLoopBaseWork> &work) {
    std::lock_guard lock(m_lock);
    if (work->state() != QXLoopWorkStateRunning) return;
    auto it = m_timerCaches.find(work->interval());
    if (it == m_timerCaches.end() || it->second->m_works.value(work->identifier()) != work) return;
    it->second->start();
}

QString QXLoop::loopWork(QXLoopDistributionWork::Fetch fetch, double interval,
                         const std::shared_ptr<QXLoopDependence> &dependence, const QString &identifier,
                         QXLoopWorkUnit::Callback response) {
    if (!dependence) return QString();
    return subscribe(std::move(fetch), interval, dependence, identifier, std::move(response));
}

QString QXLoop::loopWork(QXLoopDistributionWork::Fetch fetch, double interval, const QString &identifier,
                         QXLoopWorkUnit::Callback response) {
    return subscribe(std::move(fetch), interval, {}, identifier, std::move(response));
}

QString QXLoop::subscribe(QXLoopDistributionWork::Fetch fetch, double interval,
                          const std::weak_ptr<QXLoopDependence> &dependence, const QString &identifier,
                          QXLoopWorkUnit::Callback response) {
    if (!fetch || !response || identifier.isEmpty() || !(interval > 0)) return QString();
    std::shared_ptr<QXLoopDistributionWork> work;
    {
        std::lock_guard lock(m_lock);
        const TimerPointer timer = timerCacheWithIntervalLocked(interval);
        const auto held = timer->m_works.value(identifier);
        if (held) {
            work = std::dynamic_pointer_cast<QXLoopDistributionWork>(held);
            // An action work cannot take units: the subscription is refused.
            if (!work) return QString();
        } else {
            work = QXLoopDistributionWork::work(std::move(fetch), interval, identifier);
            registerWork(work);
        }
    }
    const QString unitIdentifier = work->addDependence(dependence, std::move(response));
    work->working(true);
    startIfRunning(work);
    return unitIdentifier;
}

// --- Look-ups ---

std::shared_ptr<QXLoopBaseWork> QXLoop::loopWorkWithIdentifier(const QString &identifier, double interval) const {
    std::lock_guard lock(m_lock);
    const auto it = m_timerCaches.find(interval);
    return it == m_timerCaches.end() ? nullptr : it->second->m_works.value(identifier);
}

QList<std::shared_ptr<QXLoopBaseWork>> QXLoop::loopWorksWithIdentifier(const QString &identifier) const {
    QList<std::shared_ptr<QXLoopBaseWork>> works;
    if (identifier.isNull()) return works;
    std::lock_guard lock(m_lock);
    for (const auto &[interval, timer] : m_timerCaches)
        if (const auto work = timer->m_works.value(identifier)) works.append(work);
    return works;
}

QList<std::shared_ptr<QXLoopBaseWork>> QXLoop::loopWorksWithInterval(double interval) const {
    if (!(interval > 0)) return {};
    std::lock_guard lock(m_lock);
    const auto it = m_timerCaches.find(interval);
    return it == m_timerCaches.end() ? QList<std::shared_ptr<QXLoopBaseWork>>() : it->second->m_works.values();
}

QList<std::shared_ptr<QXLoopBaseWork>> QXLoop::loopWorksWithIdentifierLike(const QString &pattern) const {
    QList<std::shared_ptr<QXLoopBaseWork>> works;
    std::lock_guard lock(m_lock);
    for (const auto &[interval, timer] : m_timerCaches)
        works += loopWorksWithIdentifierLike(pattern, interval);
    return works;
}

QList<std::shared_ptr<QXLoopBaseWork>> QXLoop::loopWorksWithIdentifierLike(const QString &pattern,
                                                                          double interval) const {
    QList<std::shared_ptr<QXLoopBaseWork>> works;
    std::lock_guard lock(m_lock);
    const auto it = m_timerCaches.find(interval);
    if (it == m_timerCaches.end()) return works;
    for (auto w = it->second->m_works.cbegin(); w != it->second->m_works.cend(); ++w)
        if (likeLocked(w.key(), pattern)) works.append(w.value());
    return works;
}

bool QXLoop::existsForWorkWithIdentifier(const QString &identifier) {
    if (identifier.isNull()) return false;
    std::lock_guard lock(m_lock);
    bool exists = false;
    for (auto it = m_timerCaches.begin(); it != m_timerCaches.end();) {
        const TimerPointer timer = it->second;
        ++it;
        const auto work = timer->m_works.value(identifier);
        if (!work) continue;
        if (work->isValid()) {
            exists = true;
        } else {
            timer->m_works.remove(identifier);
            justifyTimerCacheLocked(timer);
        }
    }
    return exists;
}

bool QXLoop::existsForUnitWithIdentifier(const QString &unitIdentifier) const {
    std::lock_guard lock(m_lock);
    for (const auto &[interval, timer] : m_timerCaches)
        for (const auto &work : timer->m_works)
            if (const auto distribution = std::dynamic_pointer_cast<QXLoopDistributionWork>(work))
                if (distribution->existsForUnitWithIdentifier(unitIdentifier)) return true;
    return false;
}

QList<double> QXLoop::timerIntervals() const {
    std::lock_guard lock(m_lock);
    QList<double> intervals;
    for (const auto &[interval, timer] : m_timerCaches)
        intervals.append(interval);
    return intervals;
}

bool QXLoop::isTimerRunning(double interval) const {
    std::lock_guard lock(m_lock);
    const auto it = m_timerCaches.find(interval);
    return it != m_timerCaches.end() && it->second->isRunning();
}

// --- Removal ---

void QXLoop::removeLoopWorkWithIdentifier(const QString &identifier) {
    std::lock_guard lock(m_lock);
    const auto timers = m_timerCaches;
    for (const auto &[interval, timer] : timers) {
        timer->removeLoopWorkWithIdentifier(identifier);
        justifyTimerCacheLocked(timer);
    }
}

void QXLoop::removeLoopWork(const std::shared_ptr<QXLoopBaseWork> &work) {
    if (!work) return;
    std::lock_guard lock(m_lock);
    const auto it = m_timerCaches.find(work->interval());
    if (it == m_timerCaches.end()) return;
    const TimerPointer timer = it->second;
    if (timer->m_works.value(work->identifier()) == work) timer->m_works.remove(work->identifier());
    timer->removeLoopWorkWithIdentifier(QString());
    justifyTimerCacheLocked(timer);
}

void QXLoop::removeLoopWorkWithInterval(double interval) {
    if (!(interval > 0)) return;
    std::lock_guard lock(m_lock);
    m_timerCaches.erase(interval);
}

void QXLoop::removeAllLoopWorks() {
    std::lock_guard lock(m_lock);
    m_timerCaches.clear();
}

void QXLoop::removeCallbackWithUnitID(const QString &unitIdentifier) {
    std::lock_guard lock(m_lock);
    const auto timers = m_timerCaches;
    for (const auto &[interval, timer] : timers) {
        for (const auto &work : timer->m_works.values()) {
            const auto distribution = std::dynamic_pointer_cast<QXLoopDistributionWork>(work);
            if (!distribution || !distribution->existsForUnitWithIdentifier(unitIdentifier)) continue;
            distribution->removeUnitWithUnitID(unitIdentifier);
            if (!distribution->hasUnits()) timer->m_works.remove(work->identifier());
            justifyTimerCacheLocked(timer);
            return;
        }
    }
}

void QXLoop::removeLoopDependence(const QXLoopDependence *dependence) {
    if (!dependence) return;
    std::lock_guard lock(m_lock);
    const auto timers = m_timerCaches;
    for (const auto &[interval, timer] : timers) {
        for (const auto &work : timer->m_works.values()) {
            const auto distribution = std::dynamic_pointer_cast<QXLoopDistributionWork>(work);
            if (!distribution) continue;
            distribution->removeUnitWithDenpendence(dependence);
            if (!distribution->hasUnits()) timer->m_works.remove(work->identifier());
        }
        justifyTimerCacheLocked(timer);
    }
}

// --- Suspension ---

void QXLoop::suspendWorkWithIdentifier(const QString &identifier, const QString &owner) {
    if (identifier.isNull()) return;
    std::lock_guard lock(m_lock);
    // Another owner holds it already: nothing else changes.
    if (!addSuspensionOwner(m_suspendWorkIdentifiers, identifier, owner)) return;
    for (const auto &[interval, timer] : m_timerCaches) {
        const auto work = timer->m_works.value(identifier);
        if (!work) continue;
        work->setState(QXLoopWorkStateSuspended);
        if (!timer->hasRunningWork()) timer->pause();
    }
}

void QXLoop::resumeWorkWithIdentifier(const QString &identifier, bool execute, const QString &owner) {
    if (identifier.isNull()) return;
    QList<std::shared_ptr<QXLoopBaseWork>> toExecute;
    {
        std::lock_guard lock(m_lock);
        if (!removeSuspensionOwner(m_suspendWorkIdentifiers, identifier, owner)) return;
        for (const auto &[interval, timer] : m_timerCaches) {
            const auto work = timer->m_works.value(identifier);
            if (!work) continue;
            work->setState(QXLoopWorkStateRunning);
            timer->start();
            if (execute) toExecute.append(work);
        }
    }
    for (const auto &work : toExecute)
        work->working(false);
}

void QXLoop::suspendWorkWithIdentifierLike(const QString &pattern, const QString &owner) {
    if (pattern.isNull()) return;
    std::lock_guard lock(m_lock);
    if (!addSuspensionOwner(m_suspendWorkPatterns, pattern, owner)) return;
    for (const auto &[interval, timer] : m_timerCaches) {
        for (auto w = timer->m_works.cbegin(); w != timer->m_works.cend(); ++w)
            if (likeLocked(w.key(), pattern)) w.value()->setState(QXLoopWorkStateSuspended);
        if (!timer->hasRunningWork()) timer->pause();
    }
}

void QXLoop::resumeWorkWithIdentifierLike(const QString &pattern, bool execute, const QString &owner) {
    if (pattern.isNull()) return;
    QList<std::shared_ptr<QXLoopBaseWork>> toExecute;
    {
        std::lock_guard lock(m_lock);
        if (!removeSuspensionOwner(m_suspendWorkPatterns, pattern, owner)) return;
        for (const auto &[interval, timer] : m_timerCaches) {
            for (auto w = timer->m_works.cbegin(); w != timer->m_works.cend(); ++w) {
                if (!likeLocked(w.key(), pattern)) continue;
                w.value()->setState(QXLoopWorkStateRunning);
                timer->start();
                if (execute) toExecute.append(w.value());
            }
        }
    }
    for (const auto &work : toExecute)
        work->working(false);
}

void QXLoop::suspendAllWorks() {
    std::lock_guard lock(m_lock);
    if (m_allworksSuspend) return;
    m_allworksSuspend = true;
    for (const auto &[interval, timer] : m_timerCaches) {
        for (const auto &work : timer->m_works)
            work->setState(QXLoopWorkStateSuspended);
        timer->pause();
    }
}

void QXLoop::resumeAllWorks(bool force) {
    std::lock_guard lock(m_lock);
    if (!m_allworksSuspend) return;
    m_allworksSuspend = false;
    for (const auto &[interval, timer] : m_timerCaches) {
        bool anyResumed = false;
        for (auto w = timer->m_works.cbegin(); w != timer->m_works.cend(); ++w) {
            if (!force && isSuspendedLocked(w.key())) continue;
            w.value()->setState(QXLoopWorkStateRunning);
            anyResumed = true;
        }
        if (force || anyResumed) timer->start();
    }
}

bool QXLoop::allworksSuspend() const {
    std::lock_guard lock(m_lock);
    return m_allworksSuspend;
}

QSet<QString> QXLoop::suspendWorkIdentifiers() const {
    std::lock_guard lock(m_lock);
    const auto keys = m_suspendWorkIdentifiers.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

QSet<QString> QXLoop::suspendWorkPatterns() const {
    std::lock_guard lock(m_lock);
    const auto keys = m_suspendWorkPatterns.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

// --- Execution ---

void QXLoop::workExecutionWithIdentifier(const QString &identifier, double interval) {
    if (identifier.isNull() || !(interval > 0)) return;
    if (const auto work = loopWorkWithIdentifier(identifier, interval)) work->working(true);
}

void QXLoop::workExecutionWithIdentifier(const QString &identifier) {
    for (const auto &work : loopWorksWithIdentifier(identifier))
        work->working(true);
}

void QXLoop::performLoopAction(double interval) {
    TimerPointer timer;
    QStringList identifiers;
    {
        std::lock_guard lock(m_lock);
        const auto it = m_timerCaches.find(interval);
        if (it == m_timerCaches.end()) return;
        timer = it->second;
        identifiers = timer->m_works.keys();
    }
    for (const QString &identifier : std::as_const(identifiers)) {
        std::shared_ptr<QXLoopBaseWork> work;
        {
            std::lock_guard lock(m_lock);
            work = timer->m_works.value(identifier); // removed meanwhile: finished
        }
        if (!work || work->working(false)) continue;
        std::lock_guard lock(m_lock);
        if (timer->m_works.value(identifier) == work) timer->m_works.remove(identifier);
    }
    std::lock_guard lock(m_lock);
    justifyTimerCacheLocked(timer);
}

QString QXLoop::description() const {
    std::lock_guard lock(m_lock);
    QString text;
    for (const auto &[interval, timer] : m_timerCaches)
        text += timer->description() + QLatin1Char('\n') + separator();
    return text;
}
