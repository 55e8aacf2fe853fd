// The application core: the root of the data-core tree, made once for the process.
//
// It owns the network work (started when the core is made) and the poll frequencies (read when
// the core is made), keeps one user core per signed-in user by uuid, and passes network
// changes to the current user core. While the screens sleep it keeps every loop work
// suspended; when they wake it resumes all but those suspended by identifier or pattern and
// has the network work check again.
//
// Security records asked for through the security registry hook (installDataHooks()) come from
// the current user's quotes core.
//
// Sign-out is decided here: signOutUserCore() tears the user's cores and works down (their
// loop works are removed) and drops the user core, so a next user's works register afresh.
#pragma once

#include "core/persistence/QXAPPConfigs.h"
#include "data/loop/QXBaseCore.h"
#include "data/loop/QXLoopFrequencyWork.h"
#include "data/loop/QXNetWork.h"
#include "data/loop/QXUserCore.h"
#include "platform/dispatch.h"
#include "platform/power_events.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class QXApplication : public QXBaseCore, public QXApplicationInnerDelegate {
public:
    // The process's application core, made on first call with the system's reachability.
    static std::shared_ptr<QXApplication> sharedApplication();
    // Tests install their own (nullptr: back to the process's one).
    static void setSharedApplication(std::shared_ptr<QXApplication> application);
    // What the security registry hook answers (installDataHooks()): the current user's quotes
    // core's record, or a plain record while there is no user core. It never makes the
    // application core.
    static std::shared_ptr<QXSecurity> securityWithStock(const std::shared_ptr<QXStockModel> &stock);

    // A new application core: its network work watches `source` (QNetworkInformation when
    // none is given), the poll frequencies are read, and sleep and wake come from
    // `powerEvents` through `loop`.
    static std::shared_ptr<QXApplication> create(std::unique_ptr<QXReachabilitySource> source = nullptr,
                                                 qx::PowerEvents &powerEvents = qx::PowerEvents::shared(),
                                                 QXLoop &loop = QXLoop::shared());
    ~QXApplication() override;

    std::shared_ptr<QXNetWork> networkWork() const { return m_networkWork; }
    std::shared_ptr<QXLoopFrequencyWork> frequencies() const { return m_frequencies; }
    void addNetworkReachabilityMonitor(const std::shared_ptr<QXCoreMonitor> &monitor);

    // --- User cores ---

    // The current user's core, or nothing before sign-in.
    std::shared_ptr<QXUserCore> userCore() const;
    // The user's core (made when missing) becomes the current one.
    std::shared_ptr<QXUserCore> activateUserCoreWithUUID(const QString &uuid);
    std::shared_ptr<QXUserCore> userCoreWithUUID(const QString &uuid) const;
    // Tears the user's core down and drops it; the current core when it was the current user.
    void signOutUserCore(const QString &uuid);

    // --- State ---

    bool isScreenSleeped() const { return m_isScreenSleeped.load(); }
    void setIsScreenSleeped(bool sleeped) { m_isScreenSleeped.store(sleeped); }
    bool needAccountRelatedRequest() const { return m_needAccountRelatedRequest.load(); }
    void setNeedAccountRelatedRequest(bool need) { m_needAccountRelatedRequest.store(need); }
    // "com.iquarn.coreWorkQueue": the concurrent queue of the tick works.
    qx::ConcurrentQueue &coreWorkQueue();
    // The application-wide configuration objects: made on the first call, then the same.
    std::shared_ptr<QXAPPConfigs> configs() const;

    void applicationNetworkStatusChanged(QXApplication &application, quint64 status) override;

    void screensDidSleep();
    void screensDidWake();

private:
    QXLoop *m_loop = nullptr;
    qx::PowerEvents *m_powerEvents = nullptr;
    int m_powerListener = 0;
    std::shared_ptr<QXNetWork> m_networkWork;
    std::shared_ptr<QXLoopFrequencyWork> m_frequencies;
    mutable std::mutex m_userMutex;
    std::shared_ptr<QXUserCore> m_userCore;
    std::atomic<bool> m_isScreenSleeped{false};
    std::atomic<bool> m_needAccountRelatedRequest{false};
    mutable std::once_flag m_configsOnce;
    mutable std::shared_ptr<QXAPPConfigs> m_configs;
};
