// The request engine of the broker's own ("omnibus") trading service: orders placed,
// modified and cancelled, order lists and details, positions, assets, previews, quantity
// estimates, contracts and trade markings of omnibus accounts.
//
// Every builder returns a new, unexecuted engine made by `make` (the receiving class: the
// paper-trading and baas engines pass their own maker and so keep their host, headers and
// inspector), or the parameter-failure engine (-999, nothing sent) when a required argument
// is missing or empty. Answers are key-value values: where a model of another subsystem
// stands for an answer, the engine delivers its dictionary (or list of dictionaries) and the
// caller maps it.
//
// Order dictionaries of the placement family travel in the URL query with an empty form body;
// a modification without an order "id" is refused (a path "/orders//modify" is never sent), and
// so is an allocation order's. Institution accounts, allocation orders, trade summaries and
// their exports, contra trading and option exercise are here too; the analytics requests are in
// QXOminibusTradeEngineAnalytics.h.
#pragma once

#include "net/http/QXBaseRequestEngine.h"
#include "net/http/QXURLRequest.h"

#include <QStringList>

#include <memory>

class QXSecurity;

class QXOminibusTradeEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXOminibusTradeEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXOminibusTradeEngine>(); }

    QString className() const override { return QStringLiteral("QXOminibusTradeEngine"); }
    QString businessName() const override { return QStringLiteral("trade"); }
    QString baseURLString() const override;
    QString baseURLStringOfAccountID(const QString &accountID) const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;
    bool shouldDependenOnAccessToken() const override { return true; }
    // Paper-trading engines answer true (order lists then map to paper orders; no per-account routing).
    virtual bool isVirtualTrade() const { return false; }

    // ---- placement, modification, cancellation -------------------------------------------
    static Ptr placeOrderWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr placeMultiOrdersWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr placeOrderOddLotWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr tradeOrderModifyWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr tradeCancelOrderWithId(const QString &orderId, const QString &accountId, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr tradeBatchCancelOrderWithId(const QStringList &orderIds, const QString &accountId, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchPreviewOrderInfoWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchOrdersForexPreviewWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr batchOrdersPreTradePreviewWithParams(const qx::ValueMap &params, const QString &accountId,
                                                    Maker maker = &QXOminibusTradeEngine::make);
    static Ptr singleOrderPreTradePreViewWithParams(const qx::ValueMap &params, const QString &reqType,
                                                    const QString &accountId, Maker maker = &QXOminibusTradeEngine::make);
    // orderType and delegateType: order type numbers (1 MKT, 2 LMT, ...); action 0 buys.
    static Ptr fetchEstimateQuantityOfSecurity(const std::shared_ptr<QXSecurity> &security, const qx::Value &limitPrice,
                                               const qx::Value &stopPrice, quint64 orderType, quint64 action,
                                               quint64 delegateType, bool fractionalShare, bool isOddLotOrder,
                                               const QString &orderId, const QString &timeOfTransaction,
                                               Maker maker = &QXOminibusTradeEngine::make);
    static Ptr authritiesCheckWithParams(const qx::ValueList &checks, const QString &accountId, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchInquiryWithAccountID(const QString &accountId, const std::shared_ptr<QXSecurity> &security,
                                         Maker maker = &QXOminibusTradeEngine::make);

    // ---- orders ------------------------------------------------------------------------
    // orderStatus: 1 ACTIVE, 2 INACTIVE, 3 FILLED, else all; dates as given (null: not sent).
    static Ptr fetchUserOrdersWithAccountID(const QString &accountId, qint64 orderStatus,
                                            const qx::Value &startDate = {}, const qx::Value &endDate = {},
                                            Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchAllocationOrdersWithGroupID(const QString &groupId, const QString &accountId, qint64 orderStatus,
                                                const qx::Value &startDate = {}, const qx::Value &endDate = {},
                                                Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchMOClientsOrdersWithAccountId(const QString &accountId, qint64 orderStatus, qint64 limit = 1000,
                                                 const qx::Value &startDate = {}, const qx::Value &endDate = {},
                                                 Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchOrderDetailWithOrderId(const QString &orderId, const QString &accountId, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchOminibusTradeFilledDetails(const QString &orderId, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchOminibusTradeFilledDetailsWithOrderId(const QString &orderId, const QString &accountId,
                                                          Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchAssociateOrdersWithOrderId(const QString &orderId, const QString &accountId, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchOrderHistoryWithOrderId(const QString &orderId, const QString &accountId, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchAllocationSubOrdersOfSuperOrderIDs(const QStringList &superOrderIds, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchAllocationSubOrdersOfSuperOrder(const QString &superOrderId, Maker maker = &QXOminibusTradeEngine::make);

    // ---- positions and assets ----------------------------------------------------------
    static Ptr fetchProtfolioPositionWithSegType(const QString &segType, const QString &accountId, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchAllModePositionsWithSegType(const QString &segType, const QString &accountID,
                                                bool isInstitutionGroup = false, Maker maker = &QXOminibusTradeEngine::make);
    // segment: 1 SEC, 2 FUT, 4 DIGI, 8 FUND.
    static Ptr fetchAllocationSubPositionsOfSegment(quint64 segment, const QString &groupID,
                                                    const QStringList &contractIDs, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchNearExpirationPositionsWithAccountID(const QString &accountId, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchProtfolioAssetsWithAccountId(const QString &accountId, const QString &currency, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchAllocationGroupAssetWith(const QString &groupId, const QString &segType, const QString &currency,
                                             Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchAllocationGroupAssetsWith(const QStringList &groupIds, const QString &currency, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchAllocationAccountAssetsWith(const QStringList &accountIds, const QString &currency,
                                                const qx::Value &subAccountRelationType = {}, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchTrContraAssetsWithCurrency(const QString &currency, const QString &accountID, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchContraAssetsWithCurrency(const QString &currency, const QString &accountID, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchPreviewExpiryAssetsWithPortfolioId(const QString &portfolioId, const QString &baseCurrency,
                                                       const QString &assetQuoteType, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchWithdrawableCashOfCurrency(const QString &currency, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchAccountAbility(Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchViolationsGFVStateWithAccountID(const QString &accountId, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchRepaymentConditionWithCurrency(const QString &currency, const QString &segment,
                                                   const QString &accountID, const QString &costAlgorithm,
                                                   Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchRepaymentCurrencyWithSegment(const QString &segment, const QString &accountID, Maker maker = &QXOminibusTradeEngine::make);

    // ---- contracts, trade markings, listings -------------------------------------------
    static Ptr fetchContractInfoWithSecurity(const std::shared_ptr<QXSecurity> &security, const QString &accountID,
                                             Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchContractInfoWithSecurities(const QList<std::shared_ptr<QXSecurity>> &securities,
                                               const QString &accountID, bool isInstitutionGroup = false,
                                               Maker maker = &QXOminibusTradeEngine::make);
    // period in minutes: 391, 1440, 1955, 10080 or 43200.
    static Ptr fetchTradingMarketWithAccountID(const QString &accountID, const std::shared_ptr<QXSecurity> &security,
                                               qint64 period, const qx::Value &since, const qx::Value &to,
                                               Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchTradingPointsWithRequests(const qx::ValueList &requests, const QString &accountID,
                                              Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchIPODetailWith(const QString &symbol, Maker maker = &QXOminibusTradeEngine::make);

    // ---- institution accounts and allocation orders ------------------------------------
    // A page of the accounts the user may act on; permission defaults to "trade:view".
    static Ptr fetchAccountsScopesWithUserId(const QString &userId, const QString &permission, qint64 start,
                                             qint64 limit, Maker maker = &QXOminibusTradeEngine::make);
    // Every page (50 a page, one after another) as one list of account dictionaries; an error
    // of any page ends the signal with it. The pages are asked of this engine whatever the caller.
    static qx::Signal<qx::Value> fetchAllInstitutionAccountsWithUserId(const QString &userId, const QString &permission);
    static qx::Signal<qx::Value> fetchAllInstitutionAccounts() { return fetchAllInstitutionAccountsWithUserId({}, {}); }
    // The allocation of an order over the institution's group ("group_id" = the institution account).
    static Ptr getOrderAllocDetailWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr preTradePreviewWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr placeAllocationOrdersWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    // Refused (-999) without an "id": no "/allocation-orders//modify" is ever sent.
    static Ptr modifyAllocationOrdersWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr cancelAllocationOrdersWithId(const QString &superOrderId, Maker maker = &QXOminibusTradeEngine::make);

    // ---- trade summaries and exports ---------------------------------------------------
    // The answer's "todaySummaryData" list (a group's summary when isGroup, by the group id).
    static Ptr fetchTradeSummariesWithParams(const qx::ValueList &contracts, const QString &ID, bool isGroup,
                                             Maker maker = &QXOminibusTradeEngine::make);
    static Ptr quertyTradeSummaryWithParams(const qx::ValueMap &params, const QString &accountID,
                                            Maker maker = &QXOminibusTradeEngine::make);
    static Ptr analyticsTradesFeeDeatilsWithParams(const qx::ValueMap &params, const QString &accountID,
                                                   Maker maker = &QXOminibusTradeEngine::make);
    // Ready requests the caller sends itself (file downloads): the base URL of the maker's class,
    // the path, the public parameters and the request's values encoded as a query, the class's
    // headers, 60 s time-out. Nothing when no URL can be made.
    static std::optional<QXURLRequest> requestForExportTradeSummaryWithParams(
        const qx::ValueMap &params, const QString &accountID, Maker maker = &QXOminibusTradeEngine::make);
    static std::optional<QXURLRequest> requestForAnalyticsTradesFeeDeatilsExportWithParams(
        const qx::ValueMap &params, const QString &accountID, Maker maker = &QXOminibusTradeEngine::make);

    // ---- contra trading of cash accounts (params forwarded unchanged) ------------------
    static Ptr fetchOutstandContractWithParam(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchSettledContractWithParam(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchCdpOrdersListWithParam(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchContractDetailWithParam(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);

    // ---- option exercise ---------------------------------------------------------------
    // The two lists answer their "items" list.
    static Ptr fetchOptionExercisePositionListWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchOptionExerciseOrderListWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr cancelOptionExerciseOrderWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr addOptionExerciseOrderWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchStckChangesOptionExerciseOrderWithParams(const qx::ValueMap &params,
                                                             Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchOptionExerciseRatesWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);
    static Ptr fetchOptionExerciseMaxLossWithParams(const qx::ValueMap &params, Maker maker = &QXOminibusTradeEngine::make);

    // ---- helpers -----------------------------------------------------------------------
    // {"fee_mode_type": "WITH_FEE" | "WITHOUT_FEE"} by the fee-mode preference, or empty.
    static qx::ValueMap getFeeModeParams();
    // "quote_type" ("HOURING" / "OVERNIGHT") by the P&L quote mode, plus the fee mode entry.
    static qx::ValueMap configureParamsForPnlCalculation();
    // "include_zero", the P&L quote mode as "asset_quote_type" and the fee mode.
    static qx::ValueMap positionParams();
    // Sends an order request of another of the user's omnibus accounts to that account's host
    // (with its "license"); the engine unchanged otherwise.
    static Ptr correctEngine(const Ptr &engine, const qx::Value &accountId);
    // The order type text of an order type number (1 "MKT" ... 20 "MOO"); null for others.
    static QString stockOrderTypeString(quint64 orderType);
};

// Paths of the omnibus trading service built from ids.
class QXOminibusTradeAPI {
public:
    static QString allocationPositionsPathWithGroupID(const QString &groupId);
    static QString allocationSubPositionsWithGroupID(const QString &groupId);
    static QString userInquiry() { return QStringLiteral("/option/user-inquiry"); }
};
