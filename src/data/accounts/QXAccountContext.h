// One consumer's view of one trading account inside the account core: the account it names,
// an identifier that never changes and an account identifier that changes with the account,
// the requests views filed for the account (one list per data kind), the monitors of account
// changes, and the switch of the account to another one.
//
// Contexts live on the main thread; the request lists lock themselves all the same, so a work
// may read them while a view adds a request.
#pragma once

#include "core/trading/QXTradeContract.h"
#include "data/accounts/QXAccountFeatureWorks.h"
#include "data/accounts/QXAccountRequests.h"
#include "platform/error.h"
#include "platform/signal.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QXAccountCore;
class QXAccountContext;

inline const QString QXAccountTypeChangedNotification =
    QStringLiteral("com.iquarn.notification.accountTypeChanged");
inline const QString QXUserCurrentTradeAuthInfoNotification =
    QStringLiteral("com.iquarn.notification.userCurrentTradeAuthInfoNotification");
inline const QString QXUserCurrentTradePermissionNotification =
    QStringLiteral("com.iquarn.notification.userCurrentTradePermissionNotification");
inline const QString QXInstitutionAccountOrSubTypeChangeNotification =
    QStringLiteral("com.iquarn.notification.institutionAccountOrSubTypeChange");
struct QXInstitutionWrapModel;

class QXAccountStateDelegate {
public:
    virtual ~QXAccountStateDelegate() = default;
    virtual void accountChanged(const std::shared_ptr<QXAccountCore> &core,
                                const std::shared_ptr<QXAccountContext> &context,
                                const std::optional<QString> &accountChangedTo,
                                const std::optional<QString> &preAccount,
                                const std::optional<qx::Error> &error) = 0;
};

// A locked list of requests: weakly held ones are a set (no duplicates, entries go with their
// owners), strongly held ones an ordered list kept until removed.
template <class T> class QXRequestList {
public:
    explicit QXRequestList(bool weak)
        : m_weak(weak) {}
    void add(const std::shared_ptr<T> &item) {
        if (!item) return;
        std::lock_guard lock(m_mutex);
        purge();
        if (m_weak)
            for (const auto &w : m_weakItems)
                if (w.lock() == item) return;
        if (m_weak)
            m_weakItems.push_back(item);
        else
            m_strongItems.push_back(item);
    }
    void remove(const std::shared_ptr<T> &item) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_weakItems,
                      [&](const std::weak_ptr<T> &w) { return w.expired() || w.lock() == item; });
        std::erase(m_strongItems, item);
    }
    bool contains(const std::shared_ptr<T> &item) const {
        for (const auto &i : allObjects())
            if (i == item) return true;
        return false;
    }
    std::vector<std::shared_ptr<T>> allObjects() const {
        std::lock_guard lock(m_mutex);
        if (!m_weak) return m_strongItems;
        std::vector<std::shared_ptr<T>> out;
        for (const auto &w : m_weakItems)
            if (auto s = w.lock()) out.push_back(std::move(s));
        return out;
    }
    std::size_t count() const { return allObjects().size(); }

private:
    void purge() {
        std::erase_if(m_weakItems, [](const std::weak_ptr<T> &w) { return w.expired(); });
    }
    bool m_weak;
    mutable std::mutex m_mutex;
    std::vector<std::weak_ptr<T>> m_weakItems;
    std::vector<std::shared_ptr<T>> m_strongItems;
};

class QXAccountContext : public std::enable_shared_from_this<QXAccountContext> {
public:
    using Completion = std::function<void(const std::optional<qx::Error> &)>;

    QXAccountContext();

    void setupAccountType(const QString &accountType, const QString &accountID,
                          std::optional<qint64> customerID, bool isInstitutionGroup = false);

    bool isInstitutionGroup() const { return m_isInstitutionGroup; }
    bool isChanging() const { return m_isChanging; }
    const QString &accountType() const { return m_accountType; }
    // Decimal text or lettered, as the account has it; empty when missing.
    const QString &accountId() const { return m_accountId; }
    const std::optional<qint64> &customerID() const { return m_customerID; }
    const QString &contextIdentifier() const { return m_contextIdentifier; }
    // "type_group_customerID_accountID"; empty before the account is set up.
    const QString &specifyAccountIdentifier() const { return m_specifyAccountIdentifier; }

    std::shared_ptr<QXAccountCore> accountCore() const { return m_accountCore.lock(); }
    void setAccountCore(const std::shared_ptr<QXAccountCore> &core) { m_accountCore = core; }

    bool isInstitution() const;
    bool isContraAccount() const;
    qint64 institutionWrapType() const;
    qint64 institMasterAccountCategoryType() const;
    QList<qint64> segmentTypes() const;

    QXRequestList<QXAssetsRequest> assetsRequests{true};
    QXRequestList<QXAccountAssetRepayRequest> repayRequests{true};
    QXRequestList<QXPositionRequest> positionRequests{true};
    QXRequestList<QXPendingOrderRequest> pendingOrderRequests{true};
    QXRequestList<QXCancelledOrderRequest> cancelledOrderRequests{true};
    QXRequestList<QXCompletedOrderRequest> completedOrderRequests{true};
    QXRequestList<QXContractRequest> contractRequests{true};
    QXRequestList<QXAccountStateDelegate> stateMonitors{true};
    QXRequestList<QXTradeSummaryRequest> tradeSummaryRequests{true};
    QXRequestList<QXOptionExerciseListRequest> optionPositionExerciseRequests{false};
    QXRequestList<QXOptionExerciseListRequest> optionPositionLapseRequests{false};
    QXRequestList<QXOptionExerciseListRequest> optionOrderExerciseLapseRequests{false};
    QXRequestList<QXAnalyticAssetRequest> analyticAssetRequests{false};
    QXRequestList<QXTradeHistoryRequest> tradeHistoryRequests{false};
    // The list of the request's kind.
    QXRequestList<QXOptionExerciseListRequest> &optionExerciseRequestsOf(const QXOptionExerciseListRequest &request);

    // Asks the owning core to forget this context.
    void destroy();
    // Removes the request from the list of its kind; true when its kind has a list.
    bool removeRequest(const std::shared_ptr<QXCoreRequestModel> &request);

    // Switches an ordinary user's account. A switch refused (one already running, an
    // institution login, a blank account type) is answered with an error at once.
    void switchAccountWithAccountType(const QString &accountType, const QString &accountID,
                                      std::optional<qint64> customerID, Completion complete);

    // Switches an institution user's account or group (always of type "bs"). A wrap model
    // without an account completes at once and changes nothing; a switch refused because one
    // is under way, or made without an institution login, is answered with an error at once.
    // The account is set as soon as the institution delivers the switch, so a failure after
    // that leaves the new account in place (and is reported).
    void switchInstitutionWithAccounType(const QString &accountType, std::optional<qint64> customerID,
                                         const QXInstitutionWrapModel &wrapModel, Completion complete);

    void callbackWithChangedAccount(const std::optional<QString> &account,
                                    const std::optional<QString> &preAccount,
                                    const std::optional<qx::Error> &error);
    void callbackAccountChangedError(const qx::Error &error);

    static qx::Error switchRefusedError(const QString &why);

private:
    void failSwitch(const qx::Error &error, const Completion &complete);

    bool m_isInstitutionGroup = false;
    bool m_isChanging = false;
    QString m_accountType;
    QString m_accountId;
    std::optional<qint64> m_customerID;
    QString m_contextIdentifier;
    QString m_specifyAccountIdentifier;
    std::weak_ptr<QXAccountCore> m_accountCore;
    qx::Disposable m_switchSubscription;
};
