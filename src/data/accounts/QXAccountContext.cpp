#include "data/accounts/QXAccountContext.h"

#include "core/utilities/QXXTools.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountServices.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "platform/notification_center.h"

QXAccountContext::QXAccountContext()
    : m_contextIdentifier(QXXTools::genUUID()) {}

void QXAccountContext::setupAccountType(const QString &accountType, const QString &accountID,
                                        std::optional<qint64> customerID, bool isInstitutionGroup) {
    m_isInstitutionGroup = isInstitutionGroup;
    m_accountType = accountType.isEmpty() ? QStringLiteral("bs") : accountType;
    m_accountId = accountID;
    m_customerID = customerID;
    m_specifyAccountIdentifier = QStringLiteral("%1_%2_%3_%4")
                                     .arg(m_accountType)
                                     .arg(isInstitutionGroup ? 1 : 0)
                                     .arg(customerID ? QString::number(*customerID) : QString(), accountID);
}

bool QXAccountContext::isInstitution() const {
    const auto user = QXAccountUserInfo::current();
    return user && user->isInstitutionLogin();
}

namespace {

std::shared_ptr<QXAccountInstitution> institutionOfLogin() {
    const auto user = QXAccountUserInfo::current();
    return user && user->isInstitutionLogin() ? user->institution() : nullptr;
}

} // namespace

bool QXAccountContext::isContraAccount() const {
    if (const auto institution = institutionOfLogin())
        if (const auto wrap = institution->wrapModel()) return wrap->accountNatureType == 2;
    const auto user = QXAccountUserInfo::current();
    return user && user->isContraNatureAccount();
}

qint64 QXAccountContext::institutionWrapType() const {
    if (const auto institution = institutionOfLogin())
        if (const auto wrap = institution->wrapModel()) return wrap->wrapType;
    return 0;
}

qint64 QXAccountContext::institMasterAccountCategoryType() const {
    const auto institution = institutionOfLogin();
    return institution ? institution->masterAccountCategoryType() : 0;
}

QXRequestList<QXOptionExerciseListRequest> &
QXAccountContext::optionExerciseRequestsOf(const QXOptionExerciseListRequest &request) {
    if (request.isPositionExerciseRequest()) return optionPositionExerciseRequests;
    if (request.isPositionLapseRequest()) return optionPositionLapseRequests;
    return optionOrderExerciseLapseRequests;
}

QList<qint64> QXAccountContext::segmentTypes() const {
    const auto user = QXAccountUserInfo::current();
    return user ? user->segmentTypes() : QList<qint64>();
}

void QXAccountContext::destroy() {
    if (auto core = accountCore()) core->destroyContext(shared_from_this());
}

bool QXAccountContext::removeRequest(const std::shared_ptr<QXCoreRequestModel> &request) {
    if (auto r = std::dynamic_pointer_cast<QXCancelledOrderRequest>(request))
        return cancelledOrderRequests.remove(r), true;
    if (auto r = std::dynamic_pointer_cast<QXPendingOrderRequest>(request))
        return pendingOrderRequests.remove(r), true;
    if (auto r = std::dynamic_pointer_cast<QXCompletedOrderRequest>(request))
        return completedOrderRequests.remove(r), true;
    if (auto r = std::dynamic_pointer_cast<QXPositionRequest>(request))
        return positionRequests.remove(r), true;
    if (auto r = std::dynamic_pointer_cast<QXTradeSummaryRequest>(request))
        return tradeSummaryRequests.remove(r), true;
    if (auto r = std::dynamic_pointer_cast<QXAssetsRequest>(request)) return assetsRequests.remove(r), true;
    if (auto r = std::dynamic_pointer_cast<QXOptionExerciseListRequest>(request))
        return optionExerciseRequestsOf(*r).remove(r), true;
    if (auto r = std::dynamic_pointer_cast<QXAccountAssetRepayRequest>(request))
        return repayRequests.remove(r), true;
    if (auto r = std::dynamic_pointer_cast<QXAnalyticAssetRequest>(request))
        return analyticAssetRequests.remove(r), true;
    if (auto r = std::dynamic_pointer_cast<QXTradeHistoryRequest>(request))
        return tradeHistoryRequests.remove(r), true;
    return false;
}

qx::Error QXAccountContext::switchRefusedError(const QString &why) {
    return qx::Error{QStringLiteral("QXAccountContext"), -1, why, {}};
}

void QXAccountContext::failSwitch(const qx::Error &error, const Completion &complete) {
    m_isChanging = false;
    callbackAccountChangedError(error);
    if (complete) complete(error);
}

void QXAccountContext::switchAccountWithAccountType(const QString &accountType, const QString &accountID,
                                                    std::optional<qint64> customerID, Completion complete) {
    // Refused switches answer at once, so a caller never waits for nothing.
    if (m_isChanging) {
        if (complete) complete(switchRefusedError(QStringLiteral("an account switch is already under way")));
        return;
    }
    const auto user = QXAccountUserInfo::current();
    if (!user || user->isInstitutionLogin() || !QXXTools::isLegalString(accountType)) {
        if (complete) complete(switchRefusedError(QStringLiteral("this account cannot be switched to")));
        return;
    }
    const QString previous = m_accountType;
    m_isChanging = true;
    std::weak_ptr<QXAccountContext> weakSelf = weak_from_this();
    auto services = QXAccountServices::shared();
    services->switchTradeAccount(
        accountType, accountID, customerID, [=](const qx::Value &, const std::optional<qx::Error> &error) {
            auto self = weakSelf.lock();
            if (!self) return;
            if (error) return self->failSwitch(*error, complete);
            services->fetchUserAccountStatusInfo([=](const qx::Value &status,
                                                     const std::optional<qx::Error> &statusError) {
                auto self = weakSelf.lock();
                if (!self) return;
                if (statusError) return self->failSwitch(*statusError, complete);
                auto user = QXAccountUserInfo::current();
                if (!user)
                    return self->failSwitch(
                        switchRefusedError(QStringLiteral("signed out during the switch")), complete);
                // The update answers once; a second answer or one after a failure changes nothing.
                auto answered = std::make_shared<bool>(false);
                user->updateUserAccountStatusInfo(status, [=](const std::optional<qx::Error> &updateError) {
                    auto self = weakSelf.lock();
                    if (!self || *answered) return;
                    *answered = true;
                    if (updateError) return self->failSwitch(*updateError, complete);
                    self->setupAccountType(accountType, accountID, customerID, false);
                    self->m_isChanging = false;
                    self->callbackWithChangedAccount(accountType, previous, std::nullopt);
                    auto &center = qx::NotificationCenter::defaultCenter();
                    center.post(QXAccountTypeChangedNotification);
                    center.post(QXUserCurrentTradeAuthInfoNotification);
                    center.post(QXUserCurrentTradePermissionNotification);
                    if (complete) complete(std::nullopt);
                });
            });
        });
}

void QXAccountContext::switchInstitutionWithAccounType(const QString &, std::optional<qint64> customerID,
                                                       const QXInstitutionWrapModel &wrapModel,
                                                       Completion complete) {
    const auto user = QXAccountUserInfo::current();
    const auto institution = institutionOfLogin();
    if (user && user->isInstitutionLogin() &&
        (!wrapModel.accountId || wrapModel.accountId->trimmed().isEmpty())) {
        if (complete) complete(std::nullopt);
        return;
    }
    if (m_isChanging) {
        if (complete) complete(switchRefusedError(QStringLiteral("an account switch is already under way")));
        return;
    }
    if (!institution) {
        if (complete) complete(switchRefusedError(QStringLiteral("only an institution login switches institution accounts")));
        return;
    }
    m_isChanging = true;
    std::weak_ptr<QXAccountContext> weakSelf = weak_from_this();
    std::weak_ptr<QXAccountInstitution> weakInstitution = institution;
    // The switch delivers once the institution acts on the new account: the context follows it.
    auto delivered = std::make_shared<bool>(false);
    auto switched = institution->swithcAccountWithModel(wrapModel).map([=](const qx::Value &value) {
        auto self = weakSelf.lock();
        auto inst = weakInstitution.lock();
        if (self && inst && !*delivered)
            self->setupAccountType(QStringLiteral("bs"), inst->accountId(), customerID, inst->isGroup());
        *delivered = true;
        return value;
    });
    std::vector<qx::Signal<qx::Value>> parts{switched};
    if (auto finish = institution->switchInstAccountFinishSignal()) parts.push_back(*finish);
    // Answered once: a second end of the signal changes nothing.
    auto answered = std::make_shared<bool>(false);
    const auto fail = [=](const qx::Error &error) {
        auto self = weakSelf.lock();
        if (!self || *answered) return;
        *answered = true;
        self->failSwitch(error, complete);
    };
    m_switchSubscription = qx::Signal<qx::Value>::concat(parts).subscribe(
        [](const qx::Value &) {}, fail,
        [=] {
            auto self = weakSelf.lock();
            if (!self || *answered) return;
            // A switch that ended without delivering never moved the account: not a success.
            if (!*delivered)
                return fail(switchRefusedError(QStringLiteral("the institution ended the switch without an account")));
            *answered = true;
            self->m_isChanging = false;
            self->callbackWithChangedAccount(QStringLiteral("bs"), QStringLiteral("bs"), std::nullopt);
            auto &center = qx::NotificationCenter::defaultCenter();
            center.post(QXAccountTypeChangedNotification);
            center.post(QXUserCurrentTradeAuthInfoNotification);
            center.post(QXInstitutionAccountOrSubTypeChangeNotification);
            if (complete) complete(std::nullopt);
        });
}

void QXAccountContext::callbackWithChangedAccount(const std::optional<QString> &account,
                                                  const std::optional<QString> &preAccount,
                                                  const std::optional<qx::Error> &error) {
    const auto core = accountCore();
    const auto self = shared_from_this();
    for (const auto &monitor : stateMonitors.allObjects())
        monitor->accountChanged(core, self, account, preAccount, error);
}

void QXAccountContext::callbackAccountChangedError(const qx::Error &error) {
    callbackWithChangedAccount(std::nullopt, std::nullopt, error);
}
