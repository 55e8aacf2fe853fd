#include "data/accounts/QXAccountCoreWorkBasicInfo.h"

#include "core/utilities/QXCodePredicates.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/accounts/QXAccountWork.h"

std::shared_ptr<QXAccountCoreWorkBasicInfo>
QXAccountCoreWorkBasicInfo::instanceWithAccountType(const QString &accountType, const QString &accountID,
                                                    std::optional<qint64> customerID, const QString &workId,
                                                    bool isInstitutionGroup) {
    auto info = std::make_shared<QXAccountCoreWorkBasicInfo>();
    info->accountType = accountType;
    info->isVirtual = QXCodePredicates::isVirtualAccountType(accountType);
    info->isInstitutionGroup = isInstitutionGroup;
    info->accountID = accountID;
    info->customerID = customerID;
    info->workID = workId;
    return info;
}

bool QXAccountCoreWorkBasicInfo::isDeposite() const {
    if (isVirtual) return true;
    const auto user = QXAccountUserInfo::current();
    if (!user) return false;
    if (user->isInstitutionLogin()) return true;
    return user->isDepositeOfAccount(accountType, accountID, customerID);
}

std::shared_ptr<QXAccountWork> QXBaseAccountSubWork::accountWork() const {
    return std::dynamic_pointer_cast<QXAccountWork>(parentWork());
}
