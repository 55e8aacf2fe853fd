// The back-end calls of the account data works, behind one interface so the works can be
// tested on fakes: order lists, positions of a segment, assets, the account switch and the
// account status. Completions run on the main thread with the answer or the error.
//
// The default implementation sends them through the omnibus trade engine (paper-trading
// accounts through the same service) and, for the switch and the status, through the account
// gateway's engine (QXTesseractEngine: POST "/api/v2/account/switch", GET "/api/v4/account/status");
// a switch without an account type fails at once with -999 and sends nothing.
#pragma once

#include "core/utilities/QXHook.h"
#include "platform/error.h"
#include "platform/executor.h"
#include "platform/value.h"

#include <QList>
#include <QString>

class QXBaseRequestEngine;
class QXSecurity;

#include <functional>
#include <memory>
#include <optional>

class QXAccountServices {
public:
    using Completion = std::function<void(const qx::Value &answer, const std::optional<qx::Error> &error)>;
    virtual ~QXAccountServices() = default;

    // orderStatus: 1 pending, 2 cancelled (inactive), 3 filled.
    virtual void fetchUserOrders(const QString &accountId, qint64 orderStatus, Completion completion) = 0;
    // The position group of one segment: {"positions": [...], "complexPositions": [...], "segmentSummary":
    // {...}}.
    virtual void fetchAllModePositions(const QString &segType, const QString &accountId,
                                       bool isInstitutionGroup, Completion completion) = 0;
    // {"totalAssetSummary", "sec", "fut", "digi", "fund"}.
    virtual void fetchProtfolioAssets(const QString &accountId, const QString &currency,
                                      Completion completion) = 0;
    virtual void switchTradeAccount(const QString &accountType, const QString &accountId,
                                    const std::optional<qint64> &customerId, Completion completion) = 0;
    virtual void fetchUserAccountStatusInfo(Completion completion) = 0;
    // The trading contracts of a batch: {"responses": [contract, ...]}.
    virtual void fetchContractInfoWithSecurities(const QList<std::shared_ptr<QXSecurity>> &securities,
                                                 const QString &accountId, bool isInstitutionGroup,
                                                 Completion completion) = 0;

    // ---- broker-routed accounts (the broker-linked trade service; the tokens name the account) ----
    // Each answers the "not served" error unless a services object serves it.
    // Orders of one status (1 open, 2 inactive, 3 filled), every security type: the answer's items.
    virtual void fetchBrokerOrders(qint64 orderStatus, Completion completion);
    // Positions of every security type: the answer's items.
    virtual void fetchBrokerPositions(Completion completion);
    // {"availableCashByCurrencies": [...]}.
    virtual void fetchBrokerMaxCash(Completion completion);
    // {"items": [asset]} (or the asset's fields at the top level).
    virtual void fetchBrokerPortfolioAsset(Completion completion);
    // The trading contract of one security: a dictionary.
    virtual void fetchBrokerContract(const std::shared_ptr<QXSecurity> &security, Completion completion);

    // ---- paper accounts (the paper-trading service, same answers as the omnibus calls) ----
    virtual void fetchPaperOrders(const QString &accountId, qint64 orderStatus, Completion completion);
    virtual void fetchPaperPositions(const QString &segType, const QString &accountId,
                                     bool isInstitutionGroup, Completion completion);
    virtual void fetchPaperAssets(const QString &accountId, const QString &currency, Completion completion);
    virtual void fetchPaperContracts(const QList<std::shared_ptr<QXSecurity>> &securities,
                                     const QString &accountId, bool isInstitutionGroup,
                                     Completion completion);

    // ---- institution logins whose institution is of master category 5 ----
    // The account's orders from the baas trading service.
    virtual void fetchBaasOrders(const QString &accountId, qint64 orderStatus, Completion completion);
    // The orders of the master's clients.
    virtual void fetchMOClientsOrders(const QString &accountId, qint64 orderStatus, Completion completion);
    // The trading contracts of a batch from the baas trading service.
    virtual void fetchBaasContracts(const QList<std::shared_ptr<QXSecurity>> &securities,
                                    const QString &accountId, bool isInstitutionGroup, Completion completion);

    // ---- institution allocation groups ----
    // The aggregated assets of the groups: a list of group asset dictionaries.
    virtual void fetchAllocationGroupAssets(const QStringList &groupIds, const QString &currency,
                                            Completion completion);
    // The group's allocation orders of a status, as seen by the institution's master account.
    virtual void fetchAllocationOrders(const QString &groupId, const QString &accountId, qint64 orderStatus,
                                       Completion completion);

    // ---- enrichment of positions ----
    // US briefs of the symbols: a list of brief dictionaries.
    virtual void fetchUSBriefs(const QStringList &symbols, Completion completion);
    // Futures contracts of the contract codes ("/fut/contract/codes"): a list of contracts.
    virtual void fetchFuturesContracts(const QStringList &contractCodes, Completion completion);

    // The error of a call these services do not serve.
    static qx::Error notServedError(const QString &call);

    // The services in use: the engines unless a test installed its own.
    static std::shared_ptr<QXAccountServices> shared();
    static void setShared(std::shared_ptr<QXAccountServices> services);
};

class QXAccountEngineServices : public QXAccountServices {
public:
    void fetchUserOrders(const QString &accountId, qint64 orderStatus, Completion completion) override;
    void fetchAllModePositions(const QString &segType, const QString &accountId, bool isInstitutionGroup,
                               Completion completion) override;
    void fetchProtfolioAssets(const QString &accountId, const QString &currency,
                              Completion completion) override;
    void switchTradeAccount(const QString &accountType, const QString &accountId,
                            const std::optional<qint64> &customerId, Completion completion) override;
    void fetchUserAccountStatusInfo(Completion completion) override;
    void fetchContractInfoWithSecurities(const QList<std::shared_ptr<QXSecurity>> &securities,
                                         const QString &accountId, bool isInstitutionGroup,
                                         Completion completion) override;
    void fetchBrokerOrders(qint64 orderStatus, Completion completion) override;
    void fetchBrokerPositions(Completion completion) override;
    void fetchBrokerMaxCash(Completion completion) override;
    void fetchBrokerPortfolioAsset(Completion completion) override;
    void fetchBrokerContract(const std::shared_ptr<QXSecurity> &security, Completion completion) override;
    void fetchPaperOrders(const QString &accountId, qint64 orderStatus, Completion completion) override;
    void fetchPaperPositions(const QString &segType, const QString &accountId, bool isInstitutionGroup,
                             Completion completion) override;
    void fetchPaperAssets(const QString &accountId, const QString &currency, Completion completion) override;
    void fetchPaperContracts(const QList<std::shared_ptr<QXSecurity>> &securities, const QString &accountId,
                             bool isInstitutionGroup, Completion completion) override;
    void fetchBaasOrders(const QString &accountId, qint64 orderStatus, Completion completion) override;
    void fetchMOClientsOrders(const QString &accountId, qint64 orderStatus, Completion completion) override;
    void fetchBaasContracts(const QList<std::shared_ptr<QXSecurity>> &securities, const QString &accountId,
                            bool isInstitutionGroup, Completion completion) override;
    void fetchAllocationGroupAssets(const QStringList &groupIds, const QString &currency,
                                    Completion completion) override;
    void fetchAllocationOrders(const QString &groupId, const QString &accountId, qint64 orderStatus,
                               Completion completion) override;
    void fetchUSBriefs(const QStringList &symbols, Completion completion) override;
    void fetchFuturesContracts(const QStringList &contractCodes, Completion completion) override;

protected:
    // Last look at an engine before it is sent; `call` names it ("orders", "positions",
    // "assets", "contracts", "switch", "status"; "broker-…", "paper-…", "us-briefs",
    // "futures-contracts" for the calls of the other account kinds and of the enrichment).
    virtual void prepare(QXBaseRequestEngine &, const QString &call) { Q_UNUSED(call); }

private:
    void send(const std::shared_ptr<QXBaseRequestEngine> &engine, const QString &call, Completion completion);
};

// What the account works read of their surroundings; the terminal's start-up may install the
// time manager's clock, tests a manual one.
struct QXAccountHooks {
    // Server time in milliseconds (the models' server-time hook unless set).
    static QXHook<double()> &serverTime();
    // The default push connection is connected now.
    static QXHook<bool()> &pushConnected();
    // The preferred display currency of assets.
    static QXHook<QString()> &displayCurrency();
    // Runs the task on the main thread after the delay (ms); cancel the token to drop it.
    static QXHook<qx::CancelToken(qint64, std::function<void()>)> &runAfter();
};
