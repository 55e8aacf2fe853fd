// The work of one trading account inside the account core: it owns the sub-works that fetch
// and cache the account's positions, assets and order lists, decides whether requests may be
// sent, and fans every sub-work's result out to the requests filed in the contexts of its
// account (and only those). Order and position answers always reach their targets on the
// main thread.
#pragma once

#include "data/accounts/QXAccountAssetWork.h"
#include "data/accounts/QXAccountContext.h"
#include "data/accounts/QXAccountCoreWorkBasicInfo.h"
#include "data/accounts/QXAccountFeatureWorks.h"
#include "data/accounts/QXAccountRepayConditions.h"
#include "data/accounts/QXOptionExerciseWork.h"
#include "data/accounts/QXOrderWorks.h"
#include "data/accounts/QXPositionWork.h"
#include "data/accounts/QXTradeSummaryWork.h"
#include "data/accounts/QXTradingContractWork.h"

#include <vector>

class QXAccountCore;

class QXAccountWork : public QXCoreWork,
                      public QXPositionWorkResponse,
                      public QXOrderWorkResponse,
                      public QXAccountAssetWorkDelegate,
                      public QXContractWorkResponse,
                      public QXTradeSummaryWorkDelegate,
                      public QXOptionExerciseWorkDelegate {
public:
    static std::shared_ptr<QXAccountWork>
    workWithCore(const std::shared_ptr<QXAccountCore> &core,
                 const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo);

    const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo() const { return m_basicInfo; }
    QString accountType() const { return m_basicInfo->accountType; }
    QString accountID() const { return m_basicInfo->accountID; }
    QString workID() const { return m_basicInfo->workID; }
    bool isInstitutionGroup() const { return m_basicInfo->isInstitutionGroup; }
    bool isDeposite() const { return m_basicInfo->isDeposite(); }
    std::shared_ptr<QXAccountCore> accountCore() const;

    // Availability rules: an institution login is always served; otherwise the user must have
    // opened an account, and this work's own account must be funded (or virtual).
    bool isAvailableRequest() const;
    bool isAvailableLoopOrder() const;
    bool isNeedRequestAnytime() const { return isInstMOMaster(); }
    bool isInstMOMaster() const;

    std::shared_ptr<QXBasePositionWork> positionWork();
    std::shared_ptr<QXBaseOrderWork> pendingOrdersWork();
    std::shared_ptr<QXBaseOrderWork> cancelledOrdersWork();
    std::shared_ptr<QXBaseOrderWork> completedOrdersWork();
    std::shared_ptr<QXAccountAssetWork> assetWork();
    std::shared_ptr<QXTradingContractWork> contractWork();
    std::shared_ptr<QXTradeSummaryWork> tradeSummaryWork();
    std::shared_ptr<QXOptionExerciseWork> optionExerciseWork();
    std::shared_ptr<QXAccountRepayContraWork> repayContraWork();

    // ---- quote topics of the holdings ----
    // Keeps the simple-quote topics of the held and pending symbols subscribed on the default
    // push client: the stock and futures ones, or the crypto ones.
    void resubscribeTopicsWithIsDigiAccount(bool isDigi);
    void resubscribeAllTopics() {
        resubscribeTopicsWithIsDigiAccount(false);
        resubscribeTopicsWithIsDigiAccount(true);
    }
    void refreshTask() { resubscribeAllTopics(); }
    const std::optional<QStringList> &subscribedSimpleTopics() const { return m_subscribedSimpleTopics; }
    const std::optional<QStringList> &subscribedCryptoTopics() const { return m_subscribedCryptoTopics; }

    // The contexts of the core that name this account.
    std::vector<std::shared_ptr<QXAccountContext>> accountContexts() const;
    // The first of them, or none.
    std::shared_ptr<QXAccountContext> context() const;

    void reloadWithContext(const std::shared_ptr<QXAccountContext> &context);
    void timestampUpdated(double) {}

    // ---- orders ----
    void fetchPendingOrdersWithRequest(const std::shared_ptr<QXPendingOrderRequest> &request,
                                       const std::shared_ptr<QXAccountContext> &context);
    void fetchPendingOrdersOfContexts(const std::vector<std::shared_ptr<QXAccountContext>> &contexts);
    void reloadPendingOrdersOfContext(const std::shared_ptr<QXAccountContext> &context);
    void fetchCancelledOrdersWithRequest(const std::shared_ptr<QXCancelledOrderRequest> &request,
                                         const std::shared_ptr<QXAccountContext> &context);
    void fetchCancelledOrdersOfContexts(const std::vector<std::shared_ptr<QXAccountContext>> &contexts);
    void reloadCancelledOrdersOfContext(const std::shared_ptr<QXAccountContext> &context);
    void fetchCompletedOrdersWithRequest(const std::shared_ptr<QXCompletedOrderRequest> &request,
                                         const std::shared_ptr<QXAccountContext> &context);
    void sendCompletedOrdersLoopRequest();
    void reloadCompletedOrdersOfContext(const std::shared_ptr<QXAccountContext> &context);
    template <class R> QXOrderList ordersOfRequest(const QXBaseOrderWork &work, const R &request) const;

    // Pushed simple quotes (push symbol -> quote message): latest prices of the US pending
    // orders and of the US and futures positions; changed ones reach the requests with
    // list-changed NO.
    void updateOrderAndPostionWithMqttQuotes(const qx::Value &quotes);
    // The latest price of each quote that carries one.
    static QHash<QString, qx::Decimal> latestPricesOfQuotes(const qx::Value &quotes);

    // ---- positions ----
    void fetchPositionsWithRequest(const std::shared_ptr<QXPositionRequest> &request,
                                   const std::shared_ptr<QXAccountContext> &context);
    void fetchPositionsOfContexts(const std::vector<std::shared_ptr<QXAccountContext>> &contexts,
                                  bool revocable);
    void fetchPositionsOfContext(const std::shared_ptr<QXAccountContext> &context, const QString &segment,
                                 bool revocable);
    void reloadPositionsOfContext(const std::shared_ptr<QXAccountContext> &context);
    QXPositionList positionsOfRequest(const QXPositionRequest &request);
    QSet<QString> subTypesOfAccountRelatedRequest(const QXPositionRequest &request) const;
    QSet<QString>
    subTypesOfPositionRequestContexts(const std::vector<std::shared_ptr<QXAccountContext>> &contexts) const;
    void resetPortfolioUnifyPushTime() { positionWork()->resetPortfolioUnifyPushTime(); }
    void updatePositionsWithSnapshots(const QXPositionSnapshots &snapshots) {
        positionWork()->updatePositionsWithSnapshots(snapshots);
    }

    // ---- assets ----
    void fetchAssetsWithLoopState(bool loop, bool revocable);
    void reloadAssetsOfContext(const std::shared_ptr<QXAccountContext> &context);
    void updateWithMQTTAssets(const qx::Value &) { fetchAssetsWithLoopState(true, true); }
    void updateAssetsWithSnapshots(
        const QXAssetSnapshots &snapshots,
        const std::shared_ptr<const com::quarnhold::alpha::asset::TotalAssetSummarySnapshot> &total) {
        assetWork()->updateAssetsWithSnapshots(snapshots, total);
    }
    std::shared_ptr<QXBSAccountAsset> bsAsset() { return assetWork()->bsAsset(); }
    std::shared_ptr<QXBSSubAccountAsset> accountAssetOfSegment(quint64 segment) {
        const auto asset = bsAsset();
        return asset ? asset->ofSegment(segment) : nullptr;
    }
    std::shared_ptr<QXAggregateAsset> aggregated() { return assetWork()->aggregated(); }
    std::shared_ptr<QXIBAccountAsset> ibAsset() { return assetWork()->ibAsset(); }
    // A broker-routed account's asset record, else the omnibus one.
    std::shared_ptr<QXAssetValues> accountAsset();
    // The available cash record of that currency (broker-routed accounts); none without one.
    std::shared_ptr<QXMaxAvailableCash> ibAvailableCash(const QString &currency);

    // ---- repay conditions and contra ----
    void fetchRepayCondition(const std::shared_ptr<QXAccountAssetRepayRequest> &request);
    void reloadRepayCondition(const std::vector<std::shared_ptr<QXAccountAssetRepayRequest>> &requests);
    void reloadContraAsset();
    std::shared_ptr<QXAccountAssetRepayConditons> repayConditions() { return repayContraWork()->repayContitions(); }
    std::shared_ptr<QXContraAssetWrapModel> contraWrapAsset() { return repayContraWork()->contraWrapAsset(); }
    bool allowRepayForMoney(const qx::Decimal &money, const QString &currency, quint64 segment);

    // ---- trade summaries ----
    void fetchTradeSummaryWithRequest(const std::shared_ptr<QXTradeSummaryRequest> &request,
                                      const std::shared_ptr<QXAccountContext> &context);
    void fetchTradeSummaryWithContext(const std::shared_ptr<QXAccountContext> &context) {
        fetchTradeSummaryWithContexts({context});
    }
    void fetchTradeSummaryWithContexts(const std::vector<std::shared_ptr<QXAccountContext>> &contexts);
    std::optional<qx::Value> tradeSummaryOfSecuirty(const std::shared_ptr<QXSecurity> &security);
    void tradeSummaryWorkRequestedSymbols(QXTradeSummaryWork &work, const QSet<QString> &identifiers,
                                          const std::optional<qx::Error> &error) override;

    // ---- option exercise lists ----
    void fetchOptionExerciseListWithRequest(const std::shared_ptr<QXOptionExerciseListRequest> &request);
    void fetchOptionExerciseListWith(const std::vector<std::shared_ptr<QXAccountContext>> &contexts);
    void optionExerciseWork(QXOptionExerciseWork &work, bool listChanged,
                            const std::shared_ptr<QXOptionExerciseListRequest> &request,
                            const std::optional<qx::Error> &error) override;

    // ---- analytic assets and trade history ----
    // The works of the feature areas, made on first use by their registered factory; none when
    // no work serves this account's kind (its requests are then answered with an error).
    std::shared_ptr<QXAccountAnalyticWork> analyticWork();
    std::shared_ptr<QXAccountTradeHistoryWork> tradeHistoryWork();
    void fetchAnalyticAssetWith(const std::shared_ptr<QXAnalyticAssetRequest> &request,
                                const std::shared_ptr<QXAccountContext> &context);
    void fetchAnalyticAssetOf(const std::vector<std::shared_ptr<QXAccountContext>> &contexts);
    void fetchTradeHistoryWith(const std::shared_ptr<QXTradeHistoryRequest> &request,
                               const std::shared_ptr<QXAccountContext> &context);
    void fetchAnalyticTradeHistoryOf(const std::vector<std::shared_ptr<QXAccountContext>> &contexts);

    // ---- trading contracts ----
    void fetchContractWithRequest(const std::shared_ptr<QXContractRequest> &request,
                                  const std::shared_ptr<QXAccountContext> &context);
    void reloadTradingContractOfContext(const std::shared_ptr<QXAccountContext> &context);
    // Broker-routed accounts have no omnibus contracts: none.
    std::shared_ptr<QXOminibusContractModel> contractOfSecurity(const std::shared_ptr<QXSecurity> &security);

    // ---- sub-work reports ----
    void positionWorkResponse(QXBasePositionWork &work, const std::optional<qx::Error> &error,
                              const QString &segmentRawValue, bool listChanged) override;
    void orderWorkResponse(QXBaseOrderWork &work, const std::optional<qx::Error> &error,
                           bool listChanged) override;
    void assetWorkRequestError(QXAccountAssetWork &work, const std::optional<qx::Error> &error) override;
    void contractWorkResponse(QXTradingContractWork &work,
                              const std::shared_ptr<QXOminibusContractModel> &contract,
                              const std::optional<qx::Error> &error,
                              const std::shared_ptr<QXSecurity> &security, bool isChanged) override;

private:
    void callbackPositionsWithContext(const std::shared_ptr<QXAccountContext> &context,
                                      const std::optional<qx::Error> &error, const QString &segment,
                                      bool listChanged);
    void callbackOrders(QXBaseOrderWork::Kind kind, const std::optional<qx::Error> &error, bool listChanged,
                        const std::shared_ptr<QXAccountContext> &only = nullptr);
    bool accountRelatedRequestsAllowed() const;

    std::shared_ptr<QXAccountCoreWorkBasicInfo> m_basicInfo;
    std::shared_ptr<QXBasePositionWork> m_positionWork;
    std::shared_ptr<QXBaseOrderWork> m_pendingOrdersWork, m_cancelledOrdersWork, m_completedOrdersWork;
    std::shared_ptr<QXAccountAssetWork> m_assetWork;
    std::shared_ptr<QXTradingContractWork> m_contractWork;
    std::shared_ptr<QXTradeSummaryWork> m_tradeSummaryWork;
    std::shared_ptr<QXOptionExerciseWork> m_optionExerciseWork;
    std::shared_ptr<QXAccountRepayContraWork> m_repayContraWork;
    std::shared_ptr<QXAccountAnalyticWork> m_analyticWork;
    std::shared_ptr<QXAccountTradeHistoryWork> m_tradeHistoryWork;
    std::optional<QStringList> m_subscribedSimpleTopics, m_subscribedCryptoTopics;
};
