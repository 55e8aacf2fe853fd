#include "data/loop/QXBaseCore.h"

#include "core/utilities/QXXTools.h"
#include "data/loop/QXApplication.h"

// --- Identifiers ---

QString QXCoreTargetIdentifiable::coreTargetID() const {
    std::lock_guard lock(m_coreTargetIDMutex);
    if (m_coreTargetID.isEmpty()) m_coreTargetID = QXXTools::genUUID();
    return m_coreTargetID;
}

// --- Core ---

std::shared_ptr<QXApplication> QXBaseCore::application() const {
    const auto parent = m_parent.lock();
    if (!parent) {
        // The root itself, or a core outside any tree: the process's application core.
        if (auto self = std::dynamic_pointer_cast<QXApplication>(
                std::const_pointer_cast<QXBaseCore>(shared_from_this())))
            return self;
        return QXApplication::sharedApplication();
    }
    if (auto application = std::dynamic_pointer_cast<QXApplication>(parent)) return application;
    return parent->application();
}

std::shared_ptr<QXBaseCore> QXBaseCore::coreForKey(const QString &key) const {
    std::lock_guard lock(m_coreCacheMutex);
    return m_coreCache.value(key);
}

void QXBaseCore::setCoreForKey(const QString &key, const std::shared_ptr<QXBaseCore> &core) {
    std::lock_guard lock(m_coreCacheMutex);
    if (core)
        m_coreCache.insert(key, core);
    else
        m_coreCache.remove(key);
}

std::shared_ptr<QXBaseCore> QXBaseCore::removeCoreForKey(const QString &key) {
    std::lock_guard lock(m_coreCacheMutex);
    return m_coreCache.take(key);
}

QStringList QXBaseCore::coreKeys() const {
    std::lock_guard lock(m_coreCacheMutex);
    return m_coreCache.keys();
}

void QXBaseCore::cacheModel(const std::shared_ptr<QXCoreRequestModel> &model) {
    if (model) m_modelCache.insert(model->identifier(), model);
}

std::shared_ptr<QXCoreRequestModel> QXBaseCore::modelForIdentifier(const QString &identifier) {
    return m_modelCache.value(identifier);
}

std::vector<std::shared_ptr<QXCoreRequestModel>> QXBaseCore::models() {
    std::vector<std::shared_ptr<QXCoreRequestModel>> out;
    for (auto &[identifier, model] : m_modelCache.snapshot())
        out.push_back(std::move(model));
    return out;
}

void QXBaseCore::remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &) {
    if (model) m_modelCache.remove(model->identifier());
}

void QXBaseCore::teardown() {
    QList<std::shared_ptr<QXBaseCore>> children;
    {
        std::lock_guard lock(m_coreCacheMutex);
        children = m_coreCache.values();
    }
    for (const auto &child : children)
        child->teardown();
    m_modelCache.clear();
}

// --- Work ---

QXCoreWork::~QXCoreWork() {
    // Our loop works can no longer run; free their identifiers now rather than at their next
    // tick, so that a successor may register them at once.
    if (m_loop && !m_loopIdentifiers.isEmpty()) m_loop->removeLoopWorkWithIdentifier(QString());
}

void QXCoreWork::addMonitor(const std::shared_ptr<QXCoreMonitor> &monitor) {
    if (monitor) m_monitors.insert(monitor->objectIdentifier(), monitor);
}

std::vector<std::shared_ptr<QXCoreMonitor>> QXCoreWork::monitors() {
    std::vector<std::shared_ptr<QXCoreMonitor>> out;
    for (auto &[identifier, monitor] : m_monitors.snapshot())
        out.push_back(std::move(monitor));
    return out;
}

void QXCoreWork::cacheModel(const std::shared_ptr<QXCoreRequestModel> &model) {
    if (model) m_modelCache.insert(model->identifier(), model);
}

std::shared_ptr<QXCoreRequestModel> QXCoreWork::modelForIdentifier(const QString &identifier) {
    return m_modelCache.value(identifier);
}

std::vector<std::shared_ptr<QXCoreRequestModel>> QXCoreWork::models() {
    std::vector<std::shared_ptr<QXCoreRequestModel>> out;
    for (auto &[identifier, model] : m_modelCache.snapshot())
        out.push_back(std::move(model));
    return out;
}

void QXCoreWork::remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &) {
    if (model) m_modelCache.remove(model->identifier());
}

void QXCoreWork::loopWithIdentifier(const QString &identifier, double interval, QXLoop::Block block) {
    QXLoop &loop = QXLoop::shared();
    {
        std::lock_guard lock(m_loopMutex);
        m_loop = &loop;
        m_loopIdentifiers.insert(identifier);
    }
    loop.loopWithTargetLoopWork(weak_from_this(), std::move(block), identifier, interval);
}

QSet<QString> QXCoreWork::loopIdentifiers() const {
    std::lock_guard lock(m_loopMutex);
    return m_loopIdentifiers;
}

void QXCoreWork::workTeardown() {
    QSet<QString> identifiers;
    QXLoop *loop;
    {
        std::lock_guard lock(m_loopMutex);
        identifiers = std::exchange(m_loopIdentifiers, {});
        loop = m_loop;
    }
    if (loop) {
        // Only our own works: another work may hold the same identifier.
        for (const QString &identifier : std::as_const(identifiers)) {
            for (const auto &work : loop->loopWorksWithIdentifier(identifier)) {
                const auto action = std::dynamic_pointer_cast<QXLoopActionWork>(work);
                if (action && action->target().get() == static_cast<const void *>(this)) loop->removeLoopWork(work);
            }
        }
    }
    m_modelCache.clear();
    m_monitors.clear();
}
