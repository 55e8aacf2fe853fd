// The tree of data cores and the works they own.
//
// A core (QXBaseCore) is a long-lived container for one scope of data: the application core
// (QXApplication) is the root; below it one user core per signed-in user; below that the quotes
// and account cores. A work (QXCoreWork) is one unit of data service inside a core. Strong
// references point down the tree, every upward reference is weak. Cores and works hold request
// models weakly, keyed by their identifier, so a request vanishes as soon as its client releases
// it; remove(request, userInfo) withdraws it at once.
//
// Sign-out: teardown() runs down the tree before a user core is dropped. A work forgets its
// requests and removes the loop works it registered through loopWithIdentifier(), so the next
// user's works can register the same identifiers.
#pragma once

#include "core/utilities/QXObjectHelper.h"
#include "data/loop/QXLoop.h"
#include "net/http/QXCoreRequestModel.h"
#include "platform/weak_containers.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <vector>

class QXApplication;

// A new UUID text made on first call and kept for the object's life; separate from the object
// identifier that keys monitor tables.
class QXCoreTargetIdentifiable {
public:
    QString coreTargetID() const;

protected:
    QXCoreTargetIdentifiable() = default;
    QXCoreTargetIdentifiable(const QXCoreTargetIdentifiable &) {}
    QXCoreTargetIdentifiable &operator=(const QXCoreTargetIdentifiable &) { return *this; }
    ~QXCoreTargetIdentifiable() = default;

private:
    mutable std::mutex m_coreTargetIDMutex;
    mutable QString m_coreTargetID;
};

// Anything a work keeps in its monitor table; keyed by its object identifier.
class QXCoreMonitor : public QXIdentifiedObject {
public:
    virtual ~QXCoreMonitor() = default;
};

// Network status codes: 1 not reachable, 2 reachable over a wide-area link, 3 over Wi-Fi.
class QXApplicationMonitor : public virtual QXCoreMonitor {
public:
    virtual void applicationNetworkStatusChanged(QXApplication &application, quint64 status) = 0;
};

class QXApplicationInnerDelegate {
public:
    virtual ~QXApplicationInnerDelegate() = default;
    virtual void applicationNetworkStatusChanged(QXApplication &application, quint64 status) = 0;
};

class QXUserCoreInnerDelegate : public QXApplicationInnerDelegate {
public:
    virtual void quotesLevelChangedOfActiveUser() = 0;
};

class QXBaseCore : public std::enable_shared_from_this<QXBaseCore>, public QXCoreTargetIdentifiable {
public:
    virtual ~QXBaseCore() = default;

    // A new core of class T under the parent (held weakly).
    template <class T> static std::shared_ptr<T> coreWithParent(const std::shared_ptr<QXBaseCore> &parent) {
        auto core = std::make_shared<T>();
        core->m_parent = parent;
        static_cast<QXBaseCore &>(*core).coreInitialize();
        return core;
    }

    std::shared_ptr<QXBaseCore> parent() const { return m_parent.lock(); }
    void setParent(const std::shared_ptr<QXBaseCore> &parent) { m_parent = parent; }
    // The root of the tree: the shared application core when this core has no parent.
    std::shared_ptr<QXApplication> application() const;

    // Child cores by key (the application core keeps its user cores by uuid).
    std::shared_ptr<QXBaseCore> coreForKey(const QString &key) const;
    void setCoreForKey(const QString &key, const std::shared_ptr<QXBaseCore> &core);
    std::shared_ptr<QXBaseCore> removeCoreForKey(const QString &key);
    QStringList coreKeys() const;

    // Requests registered here, held weakly by identifier.
    void cacheModel(const std::shared_ptr<QXCoreRequestModel> &model);
    std::shared_ptr<QXCoreRequestModel> modelForIdentifier(const QString &identifier);
    std::vector<std::shared_ptr<QXCoreRequestModel>> models();

    void remove(const std::shared_ptr<QXCoreRequestModel> &model) { remove(model, {}); }
    // The base forgets the model; cores route it to the work that serves its kind.
    virtual void remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &userInfo);

    // Ends this core's service: its child cores first, then its own works (subclasses).
    virtual void teardown();

    QXBaseCore() = default;

protected:
    // Runs once, right after the core is made and its parent set.
    virtual void coreInitialize() {}

private:
    std::weak_ptr<QXBaseCore> m_parent;
    mutable std::mutex m_coreCacheMutex;
    QHash<QString, std::shared_ptr<QXBaseCore>> m_coreCache;
    qx::WeakValueMap<QString, QXCoreRequestModel> m_modelCache;
};

class QXCoreWork : public std::enable_shared_from_this<QXCoreWork>, public QXCoreTargetIdentifiable {
public:
    virtual ~QXCoreWork();

    // A new work of class T in the core (and under the owning work), with workInitialize()
    // run once when both are set.
    template <class T>
    static std::shared_ptr<T> workWithCore(const std::shared_ptr<QXBaseCore> &core,
                                           const std::shared_ptr<QXCoreWork> &parentWork = nullptr) {
        auto work = std::make_shared<T>();
        work->m_core = core;
        work->m_parentWork = parentWork;
        work->workInitialize();
        return work;
    }

    std::shared_ptr<QXBaseCore> core() const { return m_core.lock(); }
    std::shared_ptr<QXCoreWork> parentWork() const { return m_parentWork.lock(); }

    // Set-up of subclasses: loop registrations, subscriptions, sub-works.
    virtual void workInitialize() {}

    // Nothing is ignored; one entry per monitor however often it is added.
    virtual void addMonitor(const std::shared_ptr<QXCoreMonitor> &monitor);
    // The living monitors (a snapshot: call them outside any lock).
    std::vector<std::shared_ptr<QXCoreMonitor>> monitors();

    void cacheModel(const std::shared_ptr<QXCoreRequestModel> &model);
    std::shared_ptr<QXCoreRequestModel> modelForIdentifier(const QString &identifier);
    std::vector<std::shared_ptr<QXCoreRequestModel>> models();

    virtual void applicationNetworkStatusChanged(QXApplication &, quint64) {}
    // Forgets the model; works release what they keep for it.
    virtual void remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &userInfo);
    void remove(const std::shared_ptr<QXCoreRequestModel> &model) { remove(model, {}); }

    // Registers a loop work of this work (ends with it) and remembers the identifier for
    // teardown; the loop runs the block once at once.
    void loopWithIdentifier(const QString &identifier, double interval, QXLoop::Block block);
    QSet<QString> loopIdentifiers() const;
    // Ends the work's service: removes its loop works and forgets its requests and monitors.
    virtual void workTeardown();

    QXCoreWork() = default;

private:
    std::weak_ptr<QXBaseCore> m_core;
    std::weak_ptr<QXCoreWork> m_parentWork;
    qx::WeakValueMap<QString, QXCoreRequestModel> m_modelCache;
    qx::WeakValueMap<QString, QXCoreMonitor> m_monitors;
    mutable std::mutex m_loopMutex;
    QSet<QString> m_loopIdentifiers;
    QXLoop *m_loop = nullptr;
};
