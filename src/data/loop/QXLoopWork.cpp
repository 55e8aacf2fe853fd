#include "data/loop/QXLoopWork.h"

#include "core/utilities/QXXTools.h"
#include "platform/dispatch.h"

namespace {

QString pointerText(const void *pointer) {
    return QStringLiteral("0x%1").arg(quintptr(pointer), 0, 16);
}

} // namespace

// --- Base work ---

QXLoopWorkState QXLoopBaseWork::state() const {
    return static_cast<QXLoopWorkState>(m_state.load());
}

void QXLoopBaseWork::setState(QXLoopWorkState state) {
    m_state.store(state);
}

bool QXLoopBaseWork::working(bool) {
    return false;
}

QString QXLoopBaseWork::description() const {
    return QStringLiteral("[QXLoopWork] :\nidentifier : %1\ninterval : %2s\n")
        .arg(m_identifier)
        .arg(m_interval, 0, 'f', 2);
}

// --- Action work ---

std::shared_ptr<QXLoopActionWork> QXLoopActionWork::workWithTargetLoopWork(std::weak_ptr<void> target, Block block,
                                                                           const QString &identifier,
                                                                           double interval) {
    auto work = workWithInterval<QXLoopActionWork>(interval, identifier);
    work->setTargetLoopWork(std::move(target), std::move(block));
    return work;
}

std::shared_ptr<QXLoopActionWork> QXLoopActionWork::workWithLoopWork(Block block, const QString &identifier,
                                                                     double interval) {
    return workWithTargetLoopWork({}, std::move(block), identifier, interval);
}

void QXLoopActionWork::setTargetAction(std::weak_ptr<void> target, Block action) {
    m_hasTarget = !target.expired();
    m_target = std::move(target);
    m_action = std::move(action);
}

void QXLoopActionWork::setTargetLoopWork(std::weak_ptr<void> target, Block block) {
    m_work = std::move(block);
    m_hasTarget = !target.expired();
    m_target = std::move(target);
    m_manualControl = !m_hasTarget;
}

void QXLoopActionWork::setLoopWork(Block block) {
    m_manualControl = true;
    setTargetLoopWork({}, std::move(block));
}

bool QXLoopActionWork::isValid() const {
    const bool targetLives = m_hasTarget && !m_target.expired();
    if (m_work) return m_manualControl || targetLives;
    return targetLives && bool(m_action);
}

bool QXLoopActionWork::working(bool force) {
    if (state() == QXLoopWorkStateStopped || !isValid()) return false;
    if (!force && state() == QXLoopWorkStateSuspended) return true;
    // The target is held for the call so that it cannot go half-way.
    const std::shared_ptr<void> target = m_target.lock();
    if (m_work)
        m_work();
    else if (m_action)
        m_action();
    return true;
}

QString QXLoopActionWork::description() const {
    return QStringLiteral(". . . . [QXLoopWork] :\n. . . . . . identifier : %1\n. . . . . . target: %2\n"
                          ". . . . . . action: %3\n. . . . . . Units : \n")
        .arg(identifier(), pointerText(m_target.lock().get()),
             m_work ? QStringLiteral("block") : (m_action ? QStringLiteral("action") : QString()));
}

// --- Dependences and units ---

QString QXLoopDependence::description() const {
    return pointerText(this);
}

std::shared_ptr<QXLoopWorkUnit> QXLoopWorkUnit::unitWithCallback(Callback callback) {
    return unitWithCallback(std::move(callback), {});
}

std::shared_ptr<QXLoopWorkUnit> QXLoopWorkUnit::unitWithCallback(Callback callback,
                                                                 const std::weak_ptr<QXLoopDependence> &dependence) {
    auto unit = std::shared_ptr<QXLoopWorkUnit>(new QXLoopWorkUnit());
    unit->m_callback = std::move(callback);
    unit->m_dependence = dependence;
    // A weak reference that never pointed anywhere is no dependence.
    const std::weak_ptr<QXLoopDependence> none;
    unit->m_manualControl = !dependence.owner_before(none) && !none.owner_before(dependence);
    return unit;
}

QString QXLoopWorkUnit::unitIdentifier() {
    std::lock_guard lock(m_identifierMutex);
    if (m_unitIdentifier.isEmpty()) m_unitIdentifier = QXXTools::genUUID();
    return m_unitIdentifier;
}

bool QXLoopWorkUnit::isInvalid() const {
    if (!m_callback) return true;
    if (m_manualControl) return false;
    return m_dependence.expired();
}

QString QXLoopWorkUnit::description() {
    QString text = QStringLiteral("[QXLoopWorkUnit] :\nidentifier : %1\n").arg(unitIdentifier());
    if (const auto dependence = m_dependence.lock())
        text += QStringLiteral("dependence : %1\n").arg(dependence->description());
    if (m_callback) text += QStringLiteral("callback : %1\n").arg(pointerText(&m_callback));
    return text;
}

// --- Distributer ---

void QXLoopDistributer::distribute() const {
    if (const auto delegate = m_delegate.lock()) delegate->distributeObjects(std::nullopt);
}

void QXLoopDistributer::distributeWithObjects(const QVariantList &objects) const {
    if (const auto delegate = m_delegate.lock()) delegate->distributeObjects(objects);
}

// --- Distribution work ---

std::shared_ptr<QXLoopDistributionWork> QXLoopDistributionWork::work(Fetch fetch, double interval,
                                                                     const QString &identifier) {
    if (!fetch || !(interval > 0)) return nullptr;
    auto work = workWithInterval<QXLoopDistributionWork>(interval, identifier);
    work->m_work = std::move(fetch);
    return work;
}

const QXLoopDistributer &QXLoopDistributionWork::distributer() {
    std::lock_guard lock(m_unitsLock);
    if (!m_distributer)
        m_distributer = std::make_unique<QXLoopDistributer>(
            std::weak_ptr<QXLoopDistributerDelegate>(std::static_pointer_cast<QXLoopDistributerDelegate>(
                shared_from_this())));
    return *m_distributer;
}

QString QXLoopDistributionWork::addDependence(const std::weak_ptr<QXLoopDependence> &dependence,
                                              QXLoopWorkUnit::Callback callback) {
    const auto unit = QXLoopWorkUnit::unitWithCallback(std::move(callback), dependence);
    std::optional<QVariantList> kept;
    {
        std::lock_guard lock(m_unitsLock);
        m_units.append(unit);
        kept = m_previouseObjects;
    }
    if (kept) serve({unit}, kept);
    return unit->unitIdentifier();
}

QString QXLoopDistributionWork::addCallback(QXLoopWorkUnit::Callback callback) {
    return addDependence({}, std::move(callback));
}

void QXLoopDistributionWork::removeInvalidUnits() {
    removeUnitWithDenpendence(nullptr);
}

void QXLoopDistributionWork::removeUnitWithDenpendence(const QXLoopDependence *dependence) {
    std::lock_guard lock(m_unitsLock);
    m_units.removeIf([dependence](const std::shared_ptr<QXLoopWorkUnit> &unit) {
        if (unit->isInvalid()) return true;
        if (!dependence) return false;
        const auto own = unit->dependence();
        return own && (own.get() == dependence || own->isEqualToDependence(*dependence));
    });
}

void QXLoopDistributionWork::removeUnitWithUnitID(const QString &unitIdentifier) {
    std::lock_guard lock(m_unitsLock);
    for (qsizetype i = 0; i < m_units.size(); ++i) {
        if (m_units[i]->unitIdentifier() == unitIdentifier) {
            m_units.removeAt(i);
            return;
        }
    }
}

bool QXLoopDistributionWork::existsForUnitWithIdentifier(const QString &unitIdentifier) {
    std::lock_guard lock(m_unitsLock);
    for (const auto &unit : std::as_const(m_units))
        if (unit->unitIdentifier() == unitIdentifier) return true;
    return false;
}

QList<std::shared_ptr<QXLoopWorkUnit>> QXLoopDistributionWork::units() const {
    std::lock_guard lock(m_unitsLock);
    return m_units;
}

bool QXLoopDistributionWork::hasUnits() const {
    std::lock_guard lock(m_unitsLock);
    return !m_units.isEmpty();
}

std::optional<QVariantList> QXLoopDistributionWork::previouseObjects() const {
    std::lock_guard lock(m_unitsLock);
    return m_previouseObjects;
}

void QXLoopDistributionWork::distributeObjects(const std::optional<QVariantList> &objects) {
    QList<std::shared_ptr<QXLoopWorkUnit>> units;
    {
        std::lock_guard lock(m_unitsLock);
        if (objects && !objects->isEmpty()) m_previouseObjects = objects;
        units = m_units;
    }
    m_isExecuting.store(false);
    serve(units, objects);
}

// Serves a snapshot of the units outside the units lock, on the delivery executor: a callback
// that calls the loop (which a tick holds on the main thread) cannot deadlock against it.
void QXLoopDistributionWork::serve(const QList<std::shared_ptr<QXLoopWorkUnit>> &units,
                                   const std::optional<QVariantList> &objects) {
    qx::Executor &delivery = m_delivery ? *m_delivery : qx::mainExecutor();
    QVariantList arguments = objects.value_or(QVariantList());
    if (arguments.size() > QXLoopWorkUnit::kMaxArguments) arguments.resize(QXLoopWorkUnit::kMaxArguments);
    delivery.dispatch([units, arguments] {
        for (const auto &unit : units) {
            if (!unit->isInvalid()) unit->callback()(arguments);
        }
    });
}

bool QXLoopDistributionWork::isValid() const {
    std::lock_guard lock(m_unitsLock);
    m_units.removeIf(
        [](const std::shared_ptr<QXLoopWorkUnit> &unit) { return unit->isInvalid(); });
    return !m_units.isEmpty();
}

bool QXLoopDistributionWork::working(bool force) {
    if (!isValid()) return false;
    if (state() == QXLoopWorkStateStopped) return false;
    if (!force && state() == QXLoopWorkStateSuspended) return true;
    m_isExecuting.store(true);
    if (m_work) m_work(distributer());
    return true;
}

QString QXLoopDistributionWork::description() const {
    QString text = QStringLiteral("[QXLoopWork] :\nidentifier : %1\ninterval : %2s\nwork : %3\nUnits : \n")
                       .arg(identifier())
                       .arg(interval(), 0, 'f', 2)
                       .arg(pointerText(&m_work));
    for (const auto &unit : units()) {
        text += QStringLiteral(". . [QXLoopWorkUnit] :\n. . . . identifier : %1\n").arg(unit->unitIdentifier());
        if (const auto dependence = unit->dependence())
            text += QStringLiteral(". . . . dependence : %1\n").arg(dependence->description());
        if (unit->callback()) text += QStringLiteral(". . . . callback : %1\n").arg(pointerText(&unit->callback()));
    }
    return text;
}
