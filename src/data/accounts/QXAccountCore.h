// The data core of the signed-in user's trading accounts. Views ask it for assets, positions
// and order lists through a context (the default context follows the user's current trade
// account); it keeps one account work per account, polls what is due on every server-time
// tick, merges pushed order, asset and portfolio updates, and runs account switches.
//
// Everything runs on the main thread. The entry points of views (requests, their removal,
// account monitors) refuse a call from another thread with an error line. Every operation
// that concerns one account takes the context last; without one (nullptr) it uses the default
// context.
#pragma once

#include "data/accounts/QXAccountContext.h"
#include "data/accounts/QXAccountWork.h"
#include "data/loop/QXBaseCore.h"
#include "platform/notification_center.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class MQTTManager;

// When each polling kind last ran (server time, ms) and whether it is due.
class QXLoopIntervals {
public:
    double ordersTime = 0, positionsTime = 0, repayConditionsTime = 0, assetsTime = 0, tradeSummariesTime = 0,
           optionExerciseTime = 0, allocationAssetsTime = 0, allocationSubOrdersTime = 0,
           analyticAssetsTime = 0, analyticTradeHistoryTime = 0;
    // Due when at least `limitMs` passed since the last run, or when the clock went back
    // (a corrected server time must not stop polling); a due kind remembers `now`.
    static bool due(double &last, double now, double limitMs);
};

class QXAccountCore : public QXBaseCore, public QXTaskControlDelegate {
public:
    // Where the core's push handlers and the server-time tick come from; tests give their own.
    struct Environment {
        std::function<MQTTManager *()> pushManager;
        // Registers the core's once-a-second action; the default is the time manager's tick.
        std::function<void(const std::weak_ptr<void> &owner, std::function<void()> action)> registerTick;
    };
    static void setEnvironment(std::optional<Environment> environment);

    ~QXAccountCore() override;
    // The user core's account core, made on first use with the user core as parent and kept
    // among its child cores.
    static std::shared_ptr<QXAccountCore> accountCoreOfUserCore(const std::shared_ptr<QXBaseCore> &userCore);

    // ---- contexts and works ----
    std::shared_ptr<QXAccountContext> generateContext();
    std::shared_ptr<QXAccountContext> defaultContext();
    std::shared_ptr<QXAccountContext> contextWithIdentifier(const QString &identifier) const;
    void destroyContext(const std::shared_ptr<QXAccountContext> &context);
    std::shared_ptr<QXAccountWork> accountWorkForContext(const std::shared_ptr<QXAccountContext> &context);
    std::shared_ptr<QXAccountWork> accountWorkForAccountID(const qx::Value &accountID) const;
    std::shared_ptr<QXAccountWork> activeWork();
    void updateContextCache();
    // The registered contexts in registration order.
    std::vector<std::shared_ptr<QXAccountContext>> allContexts() const;
    const QMap<QString, std::vector<std::shared_ptr<QXAccountContext>>> &contextsCache() const {
        return m_contextsCache;
    }

    void addAccountMonitor(const std::shared_ptr<QXAccountStateDelegate> &monitor,
                           std::shared_ptr<QXAccountContext> context = nullptr);
    void removeAccountMonitor(const std::shared_ptr<QXAccountStateDelegate> &monitor,
                              std::shared_ptr<QXAccountContext> context = nullptr);

    // ---- switching ----
    bool isSwitchingAccount(std::shared_ptr<QXAccountContext> context = nullptr);
    void switchAccountWithAccountType(const QString &accountType, const QString &accountID,
                                      std::optional<qint64> customerID,
                                      std::shared_ptr<QXAccountContext> context = nullptr,
                                      QXAccountContext::Completion complete = {});
    // Switches an institution user's account or group; the completion always runs once.
    void switchInstitutionAccountWithAccountType(const QString &accountType, std::optional<qint64> customerID,
                                                 const QXInstitutionWrapModel &wrapModel,
                                                 std::shared_ptr<QXAccountContext> context = nullptr,
                                                 QXAccountContext::Completion callBack = {});

    // ---- polling ----
    void timestampUpdatedAction();
    const QXLoopIntervals &loopIntervals() const { return m_loopIntervals; }

    // ---- push handling ----
    void addMQTTMonitor();
    void receiveOrderStatusAction(const qx::Notification &notification);
    void receiveSimpleQuoteAction(const qx::Notification &notification);
    void receiveAssetChangedAction(const qx::Notification &notification);
    void receivedPortfolioUnifyPush(const qx::Notification &notification);
    QList<qint64>
    collectOmnibusAccountIds(const std::vector<std::shared_ptr<QXAccountContext>> &contexts) const;
    QList<qint64> collectOmnibusAccountIds() const { return collectOmnibusAccountIds(allContexts()); }
    // Debounced by one second unless `immediately`.
    void checkPortfolioUnifyPushSubscribers(bool immediately);
    void resubscribePortfolioUnifyPush();

    // ---- entry points of views ----
    void fetchPositionWithRequest(const std::shared_ptr<QXPositionRequest> &request,
                                  std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchPendingOrdersWithRequest(const std::shared_ptr<QXPendingOrderRequest> &request,
                                       std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchCancelldOrdersWithRequest(const std::shared_ptr<QXCancelledOrderRequest> &request,
                                        std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchCompletedOrdersWithRequest(const std::shared_ptr<QXCompletedOrderRequest> &request,
                                         std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchAssetsWithRequest(const std::shared_ptr<QXAssetsRequest> &request,
                                std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchContractWithRequest(const std::shared_ptr<QXContractRequest> &request,
                                  std::shared_ptr<QXAccountContext> context = nullptr);
    std::shared_ptr<QXOminibusContractModel>
    contractOfSecurity(const std::shared_ptr<QXSecurity> &security,
                       std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchRepayCondition(const std::shared_ptr<QXAccountAssetRepayRequest> &request,
                             std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchTradeSummaryWithRequest(const std::shared_ptr<QXTradeSummaryRequest> &request,
                                      std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchOptionPositionExerciseListWithRequest(const std::shared_ptr<QXOptionExerciseListRequest> &request,
                                                    std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchOptionPositionLapseListWithRequest(const std::shared_ptr<QXOptionExerciseListRequest> &request,
                                                 std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchOptionOrderExerciseLapseListWithRequest(const std::shared_ptr<QXOptionExerciseListRequest> &request,
                                                      std::shared_ptr<QXAccountContext> context = nullptr);
    std::optional<qx::Value> tradeSummaryOfSecuirty(const std::shared_ptr<QXSecurity> &security,
                                                    std::shared_ptr<QXAccountContext> context = nullptr);
    std::shared_ptr<QXAccountAssetRepayConditons>
    repayConditionsOfContext(std::shared_ptr<QXAccountContext> context = nullptr);
    std::shared_ptr<QXContraAssetWrapModel> contraWrapOfContext(std::shared_ptr<QXAccountContext> context = nullptr);
    bool allowRepayForMoney(const qx::Decimal &money, const QString &currency, quint64 segment,
                            std::shared_ptr<QXAccountContext> context = nullptr);
    void reloadContraAssetsOfContext(std::shared_ptr<QXAccountContext> context = nullptr);
    void reloadPositionsOfContext(std::shared_ptr<QXAccountContext> context = nullptr);
    void reloadAccountAssetsOfContext(std::shared_ptr<QXAccountContext> context = nullptr);

    QXPositionList positionsOfSecurities(const QXSecurityList &securities,
                                         std::shared_ptr<QXAccountContext> context = nullptr);
    QXPositionList positionsOfSecurities(const QXSecurityList &securities, quint64 positionMode,
                                         std::shared_ptr<QXAccountContext> context);
    QXPositionList positionsOfMode(quint64 positionMode, quint64 segment,
                                   std::shared_ptr<QXAccountContext> context = nullptr);
    QXPositionList allSegmentPositionsOfMode(quint64 positionMode,
                                             std::shared_ptr<QXAccountContext> context = nullptr);
    // None (with an error line) when the summary has no currency or not the display one.
    std::shared_ptr<QXPositionSegmentSummary>
    segmentSummaryOfSegment(quint64 segment, std::shared_ptr<QXAccountContext> context = nullptr);
    QXOrderList pendingOrdersOfSegment(quint64 segment, std::shared_ptr<QXAccountContext> context = nullptr);
    QXOrderList pendingOrdersOfContext(std::shared_ptr<QXAccountContext> context = nullptr) {
        return pendingOrdersOfSegment(0, context);
    }
    QXOrderList pendingOrdersOfSecurities(const QXSecurityList &securities,
                                          std::shared_ptr<QXAccountContext> context = nullptr);
    bool isPendingOrderExistsWithSymbol(const QString &symbol,
                                        std::function<bool(const QXOrderModel &)> filterCondition = {},
                                        std::shared_ptr<QXAccountContext> context = nullptr);
    QXOrderList cancelledOrdersOfSegment(quint64 segment,
                                         std::shared_ptr<QXAccountContext> context = nullptr);
    QXOrderList cancelledOrdersOfContext(std::shared_ptr<QXAccountContext> context = nullptr) {
        return cancelledOrdersOfSegment(0, context);
    }
    QXOrderList cancelledOrdersOfSecurities(const QXSecurityList &securities,
                                            std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchContractsWithRequests(const std::vector<std::shared_ptr<QXContractRequest>> &requests,
                                    std::shared_ptr<QXAccountContext> context = nullptr);
    // The sub-record of a segment of an omnibus account (1 SEC, 2 FUT, 4 DIGI, 8 FUND).
    std::shared_ptr<QXBSSubAccountAsset> secAssetOfContext(std::shared_ptr<QXAccountContext> context = nullptr) {
        return assetOfSegment(QXAccountSegmentSEC, context);
    }
    std::shared_ptr<QXBSSubAccountAsset> futAssetOfContext(std::shared_ptr<QXAccountContext> context = nullptr) {
        return assetOfSegment(QXAccountSegmentFUT, context);
    }
    std::shared_ptr<QXBSSubAccountAsset> digiAssetOfContext(std::shared_ptr<QXAccountContext> context = nullptr) {
        return assetOfSegment(QXAccountSegmentDIGI, context);
    }
    std::shared_ptr<QXBSSubAccountAsset> fundAssetOfContext(std::shared_ptr<QXAccountContext> context = nullptr) {
        return assetOfSegment(QXAccountSegmentFUND, context);
    }
    // The asset record of the segment a security type trades in.
    std::shared_ptr<QXBSSubAccountAsset> assetAvailableOfSecType(qint64 qxSecType,
                                                                 std::shared_ptr<QXAccountContext> context = nullptr) {
        return assetOfSegment(QXAccountSegmentOfSecType(qxSecType), context);
    }

    // Resume and refresh of a filed pending-order request fetch it again; remove unfiles it.
    void taskProviderTaskControlStateChanged(QXTaskProvider &provider, QXTaskControlState state) override;
    QXOrderList completedOrdersOfSegment(quint64 segment,
                                         std::shared_ptr<QXAccountContext> context = nullptr);
    std::shared_ptr<QXBSAccountAsset> bsAssetOfContext(std::shared_ptr<QXAccountContext> context = nullptr);
    std::shared_ptr<QXBSSubAccountAsset> assetOfSegment(quint64 segment,
                                                        std::shared_ptr<QXAccountContext> context = nullptr);
    std::shared_ptr<QXAggregateAsset>
    aggregatedAssetOfContext(std::shared_ptr<QXAccountContext> context = nullptr);
    std::shared_ptr<QXAssetValues> accountAssetOfContext(std::shared_ptr<QXAccountContext> context = nullptr) {
        return accountWorkForContext(orDefault(context))->accountAsset();
    }
    std::shared_ptr<QXIBAccountAsset> ibAssetOfContext(std::shared_ptr<QXAccountContext> context = nullptr) {
        return accountWorkForContext(orDefault(context))->ibAsset();
    }
    std::shared_ptr<QXMaxAvailableCash> ibAvailableCashOfCurrency(const QString &currency,
                                                                  std::shared_ptr<QXAccountContext> context = nullptr) {
        return accountWorkForContext(orDefault(context))->ibAvailableCash(currency);
    }
    QString assetCurrencyOfContext(std::shared_ptr<QXAccountContext> context = nullptr);
    QString displayAssetCurrencyOfContext(std::shared_ptr<QXAccountContext> context = nullptr);

    // ---- analytic assets, trade history and allocation data ----
    // Filed in the context and fetched by its account's work (an error when no work serves it).
    void fetchAnalyticAssetWithRequest(const std::shared_ptr<QXAnalyticAssetRequest> &request,
                                       std::shared_ptr<QXAccountContext> context = nullptr);
    void fetchTradeHistoryWithRequest(const std::shared_ptr<QXTradeHistoryRequest> &request,
                                      std::shared_ptr<QXAccountContext> context = nullptr);
    // The institution's allocation works, made on first use by their registered factory (none
    // without one: their requests are then answered with an error).
    std::shared_ptr<QXAccountAllocationAssetWork> allocationAssetWork();
    std::shared_ptr<QXAccountAllocationSubOrdersWork> allocationSubOrdersWork();
    std::shared_ptr<QXAccountAllocationSubPositionsWork> allocationSubPositionsWork();
    void fetchAllocationAssetWithRequest(const std::shared_ptr<QXAllocationAssetRequest> &request);
    std::optional<qx::Value> getAllocationAssetWith(const std::shared_ptr<QXAllocationAssetRequest> &request);
    void fetchAllocationSubOrdersWithRequest(const std::shared_ptr<QXAllocationSubOrdersRequest> &request);
    std::optional<qx::Value> getAllocationSubOrdersOfAllocationOrderID(const QString &allocationOrderID,
                                                                       qint64 orderStatusType);
    void fetchAllocationSubOrdersOfAllocationOrderID(const QString &allocationOrderID,
                                                     QXAccountAllocationSubOrdersWork::Completion completion);
    void fetchAllocationSubPositionsWithRequest(const std::shared_ptr<QXAllocationSubPositionsRequest> &request);
    void fetchAllocationSubPositionsWithRequests(
        const std::vector<std::shared_ptr<QXAllocationSubPositionsRequest>> &requests);
    void removeAllocationSubPositionsWithRequests(
        const std::vector<std::shared_ptr<QXAllocationSubPositionsRequest>> &requests);
    std::optional<qx::Value> allocationSubPositionsOfGroupID(const QString &groupID, const QString &contractID);

    // ---- removal ----
    // Allocation requests leave their work; every other kind leaves the context's list.
    void remove(const std::shared_ptr<QXCoreRequestModel> &request, const QVariantMap &userInfo) override;
    void remove(const std::shared_ptr<QXCoreRequestModel> &request,
                std::shared_ptr<QXAccountContext> context);

    void teardown() override;

    // The push client the core and its works use (none in tests without one).
    MQTTManager *pushManager() const;

protected:
    void coreInitialize() override;

private:
    std::shared_ptr<QXAccountContext> orDefault(std::shared_ptr<QXAccountContext> context) {
        return context ? context : defaultContext();
    }
    void fileOptionExerciseRequest(const std::shared_ptr<QXOptionExerciseListRequest> &request,
                                   std::shared_ptr<QXAccountContext> context);
    void forEachCachedAccount(
        const std::function<void(const std::shared_ptr<QXAccountWork> &,
                                 const std::vector<std::shared_ptr<QXAccountContext>> &)> &fn);

    QStringList m_contextOrder;
    QHash<QString, std::shared_ptr<QXAccountContext>> m_contexts;
    QHash<QString, std::shared_ptr<QXAccountWork>> m_accountWorks;
    std::shared_ptr<QXAccountContext> m_defaultContext;
    QMap<QString, std::vector<std::shared_ptr<QXAccountContext>>> m_contextsCache;
    QXLoopIntervals m_loopIntervals;
    std::shared_ptr<QXAccountAllocationAssetWork> m_allocationAssetWork;
    std::shared_ptr<QXAccountAllocationSubOrdersWork> m_allocationSubOrdersWork;
    std::shared_ptr<QXAccountAllocationSubPositionsWork> m_allocationSubPositionsWork;
    std::vector<qx::NotificationCenter::Token> m_pushTokens;
    MQTTManager *m_observedManager = nullptr;
    qx::CancelToken m_subscriptionCheck;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
