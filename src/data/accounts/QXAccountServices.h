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

protected:
    // Last look at an engine before it is sent; `call` names it ("orders", "positions",
    // "assets", "contracts", "switch", "status").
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
