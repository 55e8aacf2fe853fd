#include "data/loop/QXUserCore.h"

#include "core/persistence/QXCloudConfigManager.h"
#include "core/utilities/QXLanguageUtil.h"
#include "data/loop/QXQuotesWork.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXNetworkMetrics.h"
#include "net/http/QXRequestParam.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTTopics.h"
#include "net/services/QXOAuthEngine.h"
#include "platform/dispatch.h"
#include "platform/user_defaults.h"

#include <QHash>

namespace {

std::mutex g_stepsMutex;
QHash<QString, QXUserCoreSteps::Step> g_steps;
QXUserCoreSteps::PreloadStep g_preloadStep;
std::function<QStringList(QXUserCore &, const QString &)> g_watchListSource;

// Steps whose subsystems are built run these unless a test replaces them.
void installBuiltInSteps() {
    g_steps.insert(QXUserCoreSteps::activeUserID, [](QXUserCore &core) {
        qx::UserDefaults &defaults = qx::UserDefaults::standard();
        defaults.setValue(QStringLiteral("com.iquarn.userdefaults.activeUserIDKey"), core.userID());
        defaults.synchronize();
    });
    g_steps.insert(QXUserCoreSteps::resetHosts,
                   [](QXUserCore &) { QXAPIManager::sharedInstance().resetCachedHosts(); });
    // Sign-in readiness: the metrics ask whether the server's rules measure this user.
    g_steps.insert(QXUserCoreSteps::networkMetrics,
                   [](QXUserCore &core) { QXNetworkMetrics::shared()->setup(core.userInfo()->uuid()); });
    // Sign-in completion: the user's cloud configuration (a failed fetch keeps what is there).
    g_steps.insert(QXUserCoreSteps::cloudConfig,
                   [](QXUserCore &) { QXCloudConfigManager::shared().fetchAllCloudConfigs(); });
}

struct BuiltIn {
    BuiltIn() { installBuiltInSteps(); }
} g_builtIn;

} // namespace

void QXUserCoreSteps::setStep(const QString &name, Step step) {
    std::lock_guard lock(g_stepsMutex);
    if (step)
        g_steps.insert(name, std::move(step));
    else
        g_steps.remove(name);
}

void QXUserCoreSteps::setPreloadStep(PreloadStep step) {
    std::lock_guard lock(g_stepsMutex);
    g_preloadStep = std::move(step);
}

void QXUserCoreSteps::resetSteps() {
    std::lock_guard lock(g_stepsMutex);
    g_steps.clear();
    g_preloadStep = nullptr;
    installBuiltInSteps();
}

void QXUserCore::runStep(const QString &name) {
    QXUserCoreSteps::Step step;
    {
        std::lock_guard lock(g_stepsMutex);
        step = g_steps.value(name);
    }
    if (step) {
        step(*this);
        return;
    }
    std::lock_guard lock(m_mutex);
    m_skippedSteps.append(name);
}

QStringList QXUserCore::skippedSteps() const {
    std::lock_guard lock(m_mutex);
    return m_skippedSteps;
}

QStringList QXUserCore::subscribedReadinessTopics() const {
    std::lock_guard lock(m_mutex);
    return m_readinessTopics;
}

std::shared_ptr<QXAuthInfoWork> QXUserCore::userInfo() {
    std::lock_guard lock(m_mutex);
    if (!m_userInfo) m_userInfo = QXCoreWork::workWithCore<QXAuthInfoWork>(shared_from_this());
    return m_userInfo;
}

void QXUserCore::switchDevice() {
    QXOAuthEngine::switchDevice()->execute([](const qx::Value &, const std::optional<qx::Error> &) {});
}

std::shared_ptr<QXPanelStatusWork> QXUserCore::panelStatusWork() {
    std::lock_guard lock(m_mutex);
    if (!m_panelStatusWork)
        m_panelStatusWork = QXCoreWork::workWithCore<QXPanelStatusWork>(shared_from_this());
    return m_panelStatusWork;
}

void QXUserCore::addPanelStatusChangedMonitor(const std::shared_ptr<QXCoreMonitor> &monitor) {
    panelStatusWork()->addMonitor(monitor);
}

std::shared_ptr<QXQuotesCore> QXUserCore::quotesCore() {
    std::lock_guard lock(m_mutex);
    if (!m_quotesCore) m_quotesCore = coreWithParent<QXQuotesCore>(shared_from_this());
    return m_quotesCore;
}

QStringList QXUserCore::watchListSymbolsWithGroupID(const QString &groupID) {
    std::function<QStringList(QXUserCore &, const QString &)> source;
    {
        std::lock_guard lock(g_stepsMutex);
        source = g_watchListSource;
    }
    return source ? source(*this, groupID) : QStringList();
}

void QXUserCore::setWatchListSource(std::function<QStringList(QXUserCore &, const QString &)> source) {
    std::lock_guard lock(g_stepsMutex);
    g_watchListSource = std::move(source);
}

// --- Sign-in ---

void QXUserCore::readyForLoginWithCompleteTarget(const std::shared_ptr<QXLoginResponse> &target) {
    QXRequestParam::updateParamsWhenLoginSucceed();

    QXUserCoreSteps::PreloadStep preload;
    {
        std::lock_guard lock(g_stepsMutex);
        preload = g_preloadStep;
    }
    const std::weak_ptr<QXLoginResponse> weakTarget = target;
    const std::weak_ptr<QXUserCore> weakCore = std::static_pointer_cast<QXUserCore>(shared_from_this());
    auto afterPreload = [weakTarget, weakCore] {
        const auto target = weakTarget.lock();
        const auto core = weakCore.lock();
        if (target && core) core->handleLoginPasswordSetupWithTarget(target);
    };
    const bool preloadBuilt = static_cast<bool>(preload);
    if (!preloadBuilt) {
        std::lock_guard lock(m_mutex);
        m_skippedSteps.append(QXUserCoreSteps::preload);
    }

    runStep(QXUserCoreSteps::activeUserID);

    // The push connection and the user's topic sets.
    MQTTManager &manager = QXQuotesCore::pushManager();
    const QString uuid = userInfo()->uuid();
    manager.connectWithUuid(uuid, userInfo()->access_token());
    if (const auto connector = manager.defaultMQ()) {
        const QList<QXMQTTTopicsPtr> sets{
            QXMQTTTopics::asset(),
            QXMQTTTopics::orderStatus(),
            QXMQTTTopics::fundsTransfer(),
            QXMQTTTopics::stockAlert(),
            QXMQTTTopics::ipoWithUuid(uuid),
            QXMQTTTopics::otherDeviceSignWithUuid(uuid),
            QXMQTTTopics::quotePermissionWithUuid(uuid),
            QXMQTTTopics::masterDeviceChangedWithUuid(uuid),
            QXMQTTTopics::logUploadWithUuid(uuid),
            QXMQTTTopics::pushDomain(),
            QXMQTTTopics::appConfigWithUuid(uuid),
            QXMQTTTopics::appConfigBroadCastWithUuid(uuid),
            QXMQTTTopics::quoteNotifyWithUuid(uuid),
        };
        QStringList topics;
        for (const auto &set : sets) {
            if (set) topics += connector->subscribeWithCreator(set);
        }
        std::lock_guard lock(m_mutex);
        m_readinessTopics = topics;
    }
    runStep(QXUserCoreSteps::loganSetup);

    for (const QString &name :
         {QXUserCoreSteps::precondition, QXUserCoreSteps::agreementStatus, QXUserCoreSteps::tickSizeTable,
          QXUserCoreSteps::networkMetrics, QXUserCoreSteps::brokerParticipate, QXUserCoreSteps::stockNotes})
        runStep(name);

    // The password step runs once the start-up data has arrived (at once while the start-up
    // loader is not built).
    if (preloadBuilt)
        preload(*this, afterPreload);
    else
        afterPreload();
}

std::optional<qx::Signal<bool>>
QXUserCore::passwordSetSignalWithTarget(const std::shared_ptr<QXLoginResponse> &target) {
    if (!target || !userInfo()->needSetLoginPassword()) return std::nullopt;
    return target->passwordSettingSignal();
}

void QXUserCore::handleLoginPasswordSetupWithTarget(const std::shared_ptr<QXLoginResponse> &target) {
    const auto signal = passwordSetSignalWithTarget(target);
    if (!signal) {
        loadCompletionWithTarget(target);
        return;
    }
    // The sign-in screen is a view: it is called on the main thread.
    qx::dispatch::runOnMain([target] { target->enterSetPasswordPage(); });
    const std::weak_ptr<QXLoginResponse> weakTarget = target;
    const std::weak_ptr<QXUserCore> weakCore = std::static_pointer_cast<QXUserCore>(shared_from_this());
    auto subscription = signal->subscribe([weakTarget, weakCore](const bool &isSet) {
        const auto target = weakTarget.lock();
        const auto core = weakCore.lock();
        if (!target || !core) return;
        if (isSet) {
            core->loadCompletionWithTarget(target);
            return;
        }
        QXLoginFailureContext failure;
        failure.code = -1;
        failure.customCode = 100003;
        failure.message = localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.serviceErrorNameKey"), "");
        qx::dispatch::runOnMain([target, failure] { target->loginCompleteWithContext(failure); });
    });
    std::lock_guard lock(m_mutex);
    m_passwordSubscription = subscription;
}

void QXUserCore::loadCompletionWithTarget(const std::shared_ptr<QXLoginResponse> &target) {
    runStep(QXUserCoreSteps::trackingLogin);
    runStep(QXUserCoreSteps::cloudConfig);
    if (target) qx::dispatch::runOnMain([target] { target->loginCompleteWithContext(std::nullopt); });
    panelStatusWork()->startPanelStatusMonitor();
    runStep(QXUserCoreSteps::quoteLevelLoop);
    runStep(QXUserCoreSteps::exchangeRates);
    runStep(QXUserCoreSteps::tradeAccountManager);
    updateLoopStatus();
    runStep(QXUserCoreSteps::resetHosts);
    runStep(QXUserCoreSteps::communityService);
    runStep(QXUserCoreSteps::appConfigObservation);
}

void QXUserCore::updateLoopStatus() {
    const QXUserQuotePermissions permissions = userInfo()->quotePermissions();
    QXLoop &loop = QXLoop::defaultLoop();
    // Each pattern is suspended once by this owner and resumed once, so repeated calls never
    // pile up suspensions (other owners keep theirs).
    auto gate = [&](std::optional<bool> &suspended, const QString &pattern, bool allowed) {
        if (allowed && suspended.value_or(true)) {
            if (suspended.value_or(false)) loop.resumeWorkWithIdentifierLike(pattern, false, kLoopOwner);
            suspended = false;
        } else if (!allowed && !suspended.value_or(false)) {
            loop.suspendWorkWithIdentifierLike(pattern, kLoopOwner);
            suspended = true;
        }
    };
    std::lock_guard lock(m_mutex);
    gate(m_hkSuspended, kHKMarketPattern, permissions.isHKRealTimeQuote);
    gate(m_aSuspended, kAMarketPattern, permissions.aQuoteLevel == 1);
}

// --- Network and quote levels ---

void QXUserCore::applicationNetworkStatusChanged(QXApplication &application, quint64 status) {
    quotesCore()->applicationNetworkStatusChanged(application, status);
}

void QXUserCore::quotesLevelChangedOfActiveUser() {
    updateLoopStatus();
    quotesCore()->quotesLevelChangedOfActiveUser();
}

void QXUserCore::teardown() {
    std::shared_ptr<QXQuotesCore> quotes;
    {
        std::lock_guard lock(m_mutex);
        quotes = m_quotesCore;
        m_passwordSubscription.dispose();
    }
    if (quotes) quotes->teardown();
    {
        std::lock_guard lock(m_mutex);
        // Sign-out lifts this user's market gating.
        QXLoop &loop = QXLoop::defaultLoop();
        if (m_hkSuspended.value_or(false))
            loop.resumeWorkWithIdentifierLike(kHKMarketPattern, false, kLoopOwner);
        if (m_aSuspended.value_or(false))
            loop.resumeWorkWithIdentifierLike(kAMarketPattern, false, kLoopOwner);
        m_hkSuspended.reset();
        m_aSuspended.reset();
    }
    QXBaseCore::teardown();
}
