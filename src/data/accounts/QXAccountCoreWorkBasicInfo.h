// The identity of one account work and the base of the sub-works that belong to one account.
#pragma once

#include "data/loop/QXBaseCore.h"

#include <QString>

#include <memory>
#include <optional>

class QXAccountWork;

class QXAccountCoreWorkBasicInfo {
public:
    static std::shared_ptr<QXAccountCoreWorkBasicInfo>
    instanceWithAccountType(const QString &accountType, const QString &accountID,
                            std::optional<qint64> customerID, const QString &workId, bool isInstitutionGroup);
    bool isVirtual = false;
    bool isInstitutionGroup = false;
    QString accountType;
    QString accountID; // decimal text or lettered, as the account has it
    QString workID;
    std::optional<qint64> customerID;

    // Virtual accounts and institution logins count as funded; otherwise the user's account says.
    bool isDeposite() const;
    const QString &accountIDString() const { return accountID; }
};

class QXBaseAccountSubWork : public QXCoreWork {
public:
    template <class T>
    static std::shared_ptr<T> workWithCore(const std::shared_ptr<QXBaseCore> &core,
                                           const std::shared_ptr<QXCoreWork> &parentWork,
                                           const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo) {
        auto work = QXCoreWork::workWithCore<T>(core, parentWork);
        work->setBasicInfo(basicInfo);
        return work;
    }

    const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo() const { return m_basicInfo; }
    void setBasicInfo(std::shared_ptr<QXAccountCoreWorkBasicInfo> info) { m_basicInfo = std::move(info); }
    // The parent work when it is an account work.
    std::shared_ptr<QXAccountWork> accountWork() const;

    bool isVirtual() const { return m_basicInfo && m_basicInfo->isVirtual; }
    QString accountType() const { return m_basicInfo ? m_basicInfo->accountType : QString(); }
    QString accountID() const { return m_basicInfo ? m_basicInfo->accountID : QString(); }
    QString accountIDString() const { return accountID(); }
    QString workID() const { return m_basicInfo ? m_basicInfo->workID : QString(); }
    std::optional<qint64> customerID() const { return m_basicInfo ? m_basicInfo->customerID : std::nullopt; }
    bool isInstitutionGroup() const { return m_basicInfo && m_basicInfo->isInstitutionGroup; }

private:
    std::shared_ptr<QXAccountCoreWorkBasicInfo> m_basicInfo;
};
