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

bool QXAccountContext::isContraAccount() const {
    const auto user = QXAccountUserInfo::current();
    return user && user->isContraNatureAccount();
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
    if (auto r = std::dynamic_pointer_cast<QXAssetsRequest>(request)) return assetsRequests.remove(r), true;
    if (auto r = std::dynamic_pointer_cast<QXAccountAssetRepayRequest>(request))
        return repayRequests.remove(r), true;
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
