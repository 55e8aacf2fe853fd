#include "net/services/QXAccountEngine.h"

#include "net/http/QXDomains.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"
#include "net/services/QXServicePaging.h"
#include "net/services/QXServiceProviders.h"

namespace {

using AccountPtr = QXAccountEngine::Ptr;

AccountPtr accountEndpoint(QXAccountEngine::Maker maker, const QString &path) {
    return qx_services::endpoint<QXAccountEngine>(maker, QXRequestHTTPMethodGET, path);
}

AccountPtr accountInvalid(QXAccountEngine::Maker maker, const char *selector) {
    return qx_services::invalid<QXAccountEngine>(maker, selector);
}

constexpr qint64 kInstitutionAccountsPerPage = 1000;

// An integer, floating or decimal number (texts and booleans are not).
bool accountIsNumber(const qx::Value &value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return value.typeId() == qMetaTypeId<qx::Decimal>();
    }
}

} // namespace

QString QXAccountEngine::baseURLString() const {
    const auto domains = QXDomains::shared();
    return domains ? domains->accountDomain() : QString();
}

std::optional<QXHTTPHeaderMap> QXAccountEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

AccountPtr QXAccountEngine::fetchAccountsScopesWithUserId(const QString &userId, const QString &permission,
                                                          qint64 start, qint64 limit, Maker maker) {
    if (limit <= 0) return accountInvalid(maker, "fetchAccountsScopesWithUserId:permission:start:limit:");
    AccountPtr engine =
        accountEndpoint(maker, QStringLiteral("/account/api/v1/accounts/scopes/user-permission"));
    qx::ValueMap params;
    qx_services::put(params, QStringLiteral("user_id"), userId);
    params.insert(QStringLiteral("permission"),
                  permission.isNull() ? QStringLiteral("trade:view") : permission);
    params.insert(QStringLiteral("page"), start);
    params.insert(QStringLiteral("per_page"), limit);
    engine->appendParams(params);
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

qx::Signal<qx::Value> QXAccountEngine::fetchAllInstitutionAccountsWithUserId(const QString &userId,
                                                                             const QString &permission,
                                                                             Maker maker) {
    return qx_services::allPagesSignal([userId, permission, maker](qint64 page) -> QXBaseRequestEnginePtr {
        return fetchAccountsScopesWithUserId(userId, permission, page, kInstitutionAccountsPerPage, maker);
    });
}

qx::Signal<qx::Value> QXAccountEngine::fetchAllInstitutionAccounts(Maker maker) {
    return fetchAllInstitutionAccountsWithUserId(QString(), QString(), maker);
}

qx::Signal<qx::Value> QXAccountEngine::fetchInstitutionAccountWithPermission(const QString &permission,
                                                                             Maker maker) {
    if (!qx_services::usable(permission)) return qx::Signal<qx::Value>::just(qx::Value());
    return fetchAllInstitutionAccountsWithUserId(QString(), permission, maker);
}

AccountPtr QXAccountEngine::fetchInstitutionErrorAccountsWithAccountNature(const QString &accountNature,
                                                                           Maker maker) {
    AccountPtr engine = accountEndpoint(maker, QStringLiteral("/account/api/v1/accounts/tr_account/infos"));
    qx::ValueMap query;
    qx_services::put(query, QStringLiteral("accountNature"), accountNature);
    engine->appendQuery(query);
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        return qx_services::isList(answer) ? answer : qx::Value(qx::ValueList());
    });
    return engine;
}

AccountPtr QXAccountEngine::fetchGroupMembersWithGroupId(const qx::Value &groupId, Maker maker) {
    if (!accountIsNumber(groupId)) return accountInvalid(maker, "fetchGroupMembersWithGroupId:");
    AccountPtr engine = accountEndpoint(maker, QStringLiteral("/account/api/v1/account_group/members"));
    engine->appendQuery({{QStringLiteral("group_id"), groupId}});
    engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        if (!qx_services::isMap(answer)) return {};
        qx::ValueMap group = answer.toMap();
        group.insert(QStringLiteral("groupMemberPreviewResps"), group.value(QStringLiteral("members")));
        return group;
    });
    return engine;
}

AccountPtr QXAccountEngine::fetchAccountInfoWithAccountId(const QString &accountId, Maker maker) {
    if (!qx_services::usable(accountId)) return accountInvalid(maker, "fetchAccountInfoWithAccountId:");
    AccountPtr engine = accountEndpoint(maker, QStringLiteral("/account/api/v1/account/info"));
    engine->appendQuery({{QStringLiteral("account_id"), accountId}});
    engine->successed(
        [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    return engine;
}

AccountPtr QXAccountEngine::fetchAccountInfo(Maker maker) {
    return fetchAccountInfoWithAccountId(QXServiceProviders::currentAccountID()(), maker);
}

AccountPtr QXAccountEngine::fetchSettlementModeTypeSupport(const QString &accountId,
                                                           qint64 settlementModeType, Maker maker) {
    if (!qx_services::usable(accountId))
        return accountInvalid(maker, "fetchSettlementModeTypeSupport:settlementModeType:");
    AccountPtr engine = accountEndpoint(maker, QStringLiteral("account/api/v1/clearing-account"));
    qx::ValueMap params{{QStringLiteral("account_id"), accountId},
                        {QStringLiteral("depository_name"), QStringLiteral("QUARN")}};
    if (settlementModeType == 2)
        params.insert(QStringLiteral("clearing_account_type"), QStringLiteral("SECURITY_ACCOUNT_CDP"));
    engine->appendParams(params);
    return engine;
}
