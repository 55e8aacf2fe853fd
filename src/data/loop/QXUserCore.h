// The core of one signed-in user: the user's record (userInfo), the market panel status, the
// quotes core (and, once built, the account core and the user-level works). It runs the last
// stage of sign-in:
//
//   readiness (readyForLoginWithCompleteTarget): request parameters take the user; the start-up
//   data is loaded (its completion leads to the password step); the active user id is stored;
//   the push connection connects and the user's thirteen topic sets are subscribed; the
//   start-up loads of the user-level works begin.
//   password step: a user who must set a login password is shown the password page; NO from it
//   fails sign-in with custom code 100003, YES goes on to completion.
//   completion: analytics, cloud config, the success answer to the sign-in screen, panel status,
//   quote levels, exchange rates, trade accounts, market gating by quote level, host reset,
//   community service, application-configuration pushes.
//
// Steps that belong to subsystems not built yet run through QXUserCoreSteps: each is a named
// step that later subsystems install; until then running it records its name (skippedSteps())
// and does nothing, and the start-up data step completes at once.
//
// Market gating (updateLoopStatus): Hong Kong market polling ("__HKmarket_.*") runs only with
// Hong Kong real-time quotes, A-share polling ("__(CN|SZ|SH)market_.*") only with A-share level
// 1; suspensions are made under this core's own owner name, so other owners' suspensions of the
// same patterns stay in force.
#pragma once

#include "data/loop/QXAuthInfoWork.h"
#include "data/loop/QXPanelStatusWork.h"
#include "data/loop/QXQuotesCore.h"
#include "platform/signal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class QXUserCore;

class QXUserCoreSteps {
public:
    using Step = std::function<void(QXUserCore &core)>;
    using PreloadStep = std::function<void(QXUserCore &core, std::function<void()> completion)>;

    // Readiness.
    static inline const QString preload = QStringLiteral("preLoader.preLoad");
    static inline const QString activeUserID = QStringLiteral("userDefaults.activeUserID");
    static inline const QString precondition = QStringLiteral("preconditionResult.load");
    static inline const QString agreementStatus = QStringLiteral("tradeAgreementSignStatus.load");
    static inline const QString tickSizeTable = QStringLiteral("priceTickSizeTable.start");
    static inline const QString networkMetrics = QStringLiteral("networkMetrics.setup");
    static inline const QString brokerParticipate = QStringLiteral("brokerParticipate.loadAll");
    static inline const QString stockNotes = QStringLiteral("stockNotes.reloadAll");
    // The log collection (after the log-upload topic is subscribed).
    static inline const QString loganSetup = QStringLiteral("loganManager.setup");
    // Completion.
    static inline const QString trackingLogin = QStringLiteral("tracking.login");
    static inline const QString cloudConfig = QStringLiteral("cloudConfig.syncToPreference");
    static inline const QString quoteLevelLoop = QStringLiteral("quoteLevelWork.startQuoteLevelLoop");
    static inline const QString exchangeRates = QStringLiteral("exchangeRate.loopUpdateRates");
    static inline const QString tradeAccountManager = QStringLiteral("tradeAccountManager.make");
    static inline const QString resetHosts = QStringLiteral("apiManager.resetCachedHosts");
    static inline const QString communityService = QStringLiteral("communityService.setup");
    static inline const QString appConfigObservation = QStringLiteral("appConfig.observe");

    static void setStep(const QString &name, Step step);
    static void setPreloadStep(PreloadStep step);
    // Back to the built-in steps (tests).
    static void resetSteps();
};

class QXUserCore : public QXBaseCore, public QXUserCoreInnerDelegate {
public:
    const QString &uuid() const { return m_uuid; }
    void setUuid(const QString &uuid) { m_uuid = uuid; }

    // The signed-in user's record; exists from creation.
    std::shared_ptr<QXAuthInfoWork> userInfo();
    QString userID() { return userInfo()->userID(); }
    // Asks the account service to give the user's advanced (level 2) quotes to this computer;
    // the answer is not read (the next permission fetch or push brings the new levels).
    void switchDevice();
    std::shared_ptr<QXPanelStatusWork> panelStatusWork();
    std::shared_ptr<QXPanelStatusWork> panelStatus() { return panelStatusWork(); }
    void addPanelStatusChangedMonitor(const std::shared_ptr<QXCoreMonitor> &monitor);
    // Made on first use with this core as parent, kept for the core's life.
    std::shared_ptr<QXQuotesCore> quotesCore();

    // The symbols of a watchlist group ("-2": the Hong Kong group). The watchlist work installs
    // its source; until then every group is empty.
    QStringList watchListSymbolsWithGroupID(const QString &groupID);
    static void setWatchListSource(std::function<QStringList(QXUserCore &, const QString &groupID)> source);

    // --- Sign-in ---

    void readyForLoginWithCompleteTarget(const std::shared_ptr<QXLoginResponse> &target);
    void handleLoginPasswordSetupWithTarget(const std::shared_ptr<QXLoginResponse> &target);
    std::optional<qx::Signal<bool>>
    passwordSetSignalWithTarget(const std::shared_ptr<QXLoginResponse> &target);
    void loadCompletionWithTarget(const std::shared_ptr<QXLoginResponse> &target);
    void updateLoopStatus();

    // The names of the steps that ran as no-ops (their subsystems are not built yet).
    QStringList skippedSteps() const;
    // The topics of the readiness subscriptions, per set, as the connection returned them.
    QStringList subscribedReadinessTopics() const;

    void applicationNetworkStatusChanged(QXApplication &application, quint64 status) override;
    void quotesLevelChangedOfActiveUser() override;
    // Ends the quotes core's works (and the user's own).
    void teardown() override;

    static inline const QString kHKMarketPattern = QStringLiteral("__HKmarket_.*");
    static inline const QString kAMarketPattern = QStringLiteral("__(CN|SZ|SH)market_.*");
    static inline const QString kLoopOwner = QStringLiteral("userCore.quoteLevels");

private:
    void runStep(const QString &name);

    QString m_uuid;
    mutable std::mutex m_mutex;
    std::shared_ptr<QXAuthInfoWork> m_userInfo;
    std::shared_ptr<QXPanelStatusWork> m_panelStatusWork;
    std::shared_ptr<QXQuotesCore> m_quotesCore;
    QStringList m_skippedSteps;
    QStringList m_readinessTopics;
    qx::Disposable m_passwordSubscription;
    // Whether the market patterns are suspended by this core now.
    std::optional<bool> m_hkSuspended, m_aSuspended;
};
