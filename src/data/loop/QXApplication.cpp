#include "data/loop/QXApplication.h"

namespace {

std::mutex g_sharedMutex;
std::shared_ptr<QXApplication> g_shared;
std::shared_ptr<QXApplication> g_override;

} // namespace

std::shared_ptr<QXApplication> QXApplication::sharedApplication() {
    std::lock_guard lock(g_sharedMutex);
    if (g_override) return g_override;
    if (!g_shared) g_shared = create();
    return g_shared;
}

void QXApplication::setSharedApplication(std::shared_ptr<QXApplication> application) {
    std::lock_guard lock(g_sharedMutex);
    g_override = std::move(application);
}

std::shared_ptr<QXSecurity> QXApplication::securityWithStock(const std::shared_ptr<QXStockModel> &stock) {
    std::shared_ptr<QXApplication> application;
    {
        std::lock_guard lock(g_sharedMutex);
        application = g_override ? g_override : g_shared;
    }
    const auto user = application ? application->userCore() : nullptr;
    const auto shared = user ? user->quotesCore()->securityWithStock(stock) : nullptr;
    return shared ? shared : QXSecurity::securityWithStock(stock);
}

std::shared_ptr<QXApplication> QXApplication::create(std::unique_ptr<QXReachabilitySource> source,
                                                     qx::PowerEvents &powerEvents, QXLoop &loop) {
    auto application = std::make_shared<QXApplication>();
    application->m_loop = &loop;
    application->m_networkWork = QXCoreWork::workWithCore<QXNetWork>(application);
    if (source) application->m_networkWork->setReachabilitySource(std::move(source));
    application->m_networkWork->startMonitor();
    application->m_frequencies = QXCoreWork::workWithCore<QXLoopFrequencyWork>(application);
    application->m_frequencies->startWork();

    std::weak_ptr<QXBaseCore> weak = application;
    application->m_powerEvents = &powerEvents;
    application->m_powerListener = powerEvents.addListener([weak](qx::PowerEvents::Event event) {
        const auto self = std::static_pointer_cast<QXApplication>(weak.lock());
        if (!self) return;
        if (event == qx::PowerEvents::Event::ScreensSleep)
            self->screensDidSleep();
        else
            self->screensDidWake();
    });
    return application;
}

QXApplication::~QXApplication() {
    if (m_powerEvents) m_powerEvents->removeListener(m_powerListener);
}

void QXApplication::addNetworkReachabilityMonitor(const std::shared_ptr<QXCoreMonitor> &monitor) {
    if (m_networkWork) m_networkWork->addMonitor(monitor);
}

std::shared_ptr<QXUserCore> QXApplication::userCore() const {
    std::lock_guard lock(m_userMutex);
    return m_userCore;
}

std::shared_ptr<QXUserCore> QXApplication::userCoreWithUUID(const QString &uuid) const {
    return std::dynamic_pointer_cast<QXUserCore>(coreForKey(uuid));
}

std::shared_ptr<QXUserCore> QXApplication::activateUserCoreWithUUID(const QString &uuid) {
    if (uuid.isEmpty()) return nullptr;
    std::lock_guard lock(m_userMutex);
    auto core = userCoreWithUUID(uuid);
    if (!core) {
        core = coreWithParent<QXUserCore>(shared_from_this());
        core->setUuid(uuid);
        setCoreForKey(uuid, core);
    }
    m_userCore = core;
    return core;
}

void QXApplication::signOutUserCore(const QString &uuid) {
    std::shared_ptr<QXUserCore> core;
    {
        std::lock_guard lock(m_userMutex);
        core = std::dynamic_pointer_cast<QXUserCore>(removeCoreForKey(uuid));
        if (core && m_userCore == core) m_userCore.reset();
    }
    if (core) core->teardown();
}

qx::ConcurrentQueue &QXApplication::coreWorkQueue() {
    static qx::ConcurrentQueue *queue =
        new qx::ConcurrentQueue(QStringLiteral("com.iquarn.coreWorkQueue"), qx::ConcurrentQueue::Priority::Default);
    return *queue;
}

std::shared_ptr<QXAPPConfigs> QXApplication::configs() const {
    std::call_once(m_configsOnce, [this] { m_configs = std::make_shared<QXAPPConfigs>(); });
    return m_configs;
}

void QXApplication::applicationNetworkStatusChanged(QXApplication &application, quint64 status) {
    if (const auto core = userCore()) core->applicationNetworkStatusChanged(application, status);
}

void QXApplication::screensDidSleep() {
    setIsScreenSleeped(true);
    if (m_loop) m_loop->suspendAllWorks();
}

void QXApplication::screensDidWake() {
    setIsScreenSleeped(false);
    if (m_loop) m_loop->resumeAllWorks(false);
    // Changes of the network during the sleep were not passed on: ask again.
    if (m_networkWork) m_networkWork->recheckAfterWake();
}
