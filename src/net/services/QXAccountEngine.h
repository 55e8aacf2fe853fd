// The request engine of the account service ("account"): institution account scopes and
// their paging, error accounts, account groups' members, account information and the
// clearing-account support of a settlement mode. Judged by the default inspector.
//
// Builders return a new, unexecuted engine made by `maker`, or the parameter-failure engine
// (-999, nothing sent) for a missing or unusable argument. Answers are key-value values: a page
// of accounts is the dictionary {"pageCount", "items", ...} it is read from.
#pragma once

#include "net/http/QXBaseRequestEngine.h"
#include "platform/signal.h"

#include <memory>

class QXAccountEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXAccountEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXAccountEngine>(); }

    QString className() const override { return QStringLiteral("QXAccountEngine"); }
    QString businessName() const override { return QStringLiteral("account"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;

    // One page (from 1) of the accounts the user may see with `permission` ("trade:view" when
    // null); limit must be above 0; user_id only when given.
    static Ptr fetchAccountsScopesWithUserId(const QString &userId, const QString &permission, qint64 start,
                                             qint64 limit, Maker maker = &QXAccountEngine::make);
    // Every page, 1000 accounts per page, sent as one list.
    static qx::Signal<qx::Value> fetchAllInstitutionAccountsWithUserId(const QString &userId,
                                                                       const QString &permission,
                                                                       Maker maker = &QXAccountEngine::make);
    static qx::Signal<qx::Value> fetchAllInstitutionAccounts(Maker maker = &QXAccountEngine::make);
    // All accounts with a non-blank permission; a blank one sends a null value at once and asks nothing.
    static qx::Signal<qx::Value> fetchInstitutionAccountWithPermission(const QString &permission,
                                                                       Maker maker = &QXAccountEngine::make);
    // A list answer as it is; anything else an empty list.
    static Ptr fetchInstitutionErrorAccountsWithAccountNature(const QString &accountNature,
                                                              Maker maker = &QXAccountEngine::make);
    // The group id must be a number. A dictionary answer gains its "members" again under
    // "groupMemberPreviewResps"; anything else gives nothing.
    static Ptr fetchGroupMembersWithGroupId(const qx::Value &groupId, Maker maker = &QXAccountEngine::make);
    static Ptr fetchAccountInfoWithAccountId(const QString &accountId, Maker maker = &QXAccountEngine::make);
    // The same for the current trading account.
    static Ptr fetchAccountInfo(Maker maker = &QXAccountEngine::make);
    // Settlement mode type 2 also asks for the CDP security account.
    static Ptr fetchSettlementModeTypeSupport(const QString &accountId, qint64 settlementModeType,
                                              Maker maker = &QXAccountEngine::make);
};
