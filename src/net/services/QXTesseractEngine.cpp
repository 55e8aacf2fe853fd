#include "net/services/QXTesseractEngine.h"

#include "core/utilities/QXCodePredicates.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

QString QXTesseractEngine::baseURLString() const {
    return QXAPIManager::shared().tesseractBase();
}

std::optional<QXHTTPHeaderMap> QXTesseractEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXTesseractEngine::Ptr QXTesseractEngine::fetchTradePermissionWithAccountType(const QString &accountType,
                                                                              const QString &accountId,
                                                                              const QString &customId,
                                                                              Maker maker) {
    const char *selector = "fetchTradePermissionWithAccountType:accountId:customId:";
    if (!qx_services::usable(accountType)) return qx_services::invalid<QXTesseractEngine>(maker, selector);
    qx::ValueMap params;
    if (QXCodePredicates::isVirtualAccountType(accountType)) {
        if (!qx_services::usable(accountId)) return qx_services::invalid<QXTesseractEngine>(maker, selector);
        params.insert(QStringLiteral("accountType"), accountType);
        params.insert(QStringLiteral("accountId"), accountId);
    } else {
        if (!qx_services::usable(customId)) return qx_services::invalid<QXTesseractEngine>(maker, selector);
        params.insert(QStringLiteral("customerId"), customId);
        const std::optional<QXTesseractAccountTypes> account =
            actualModelFromAccountType()(accountType, accountId, customId.trimmed().toLongLong());
        if (account) {
            const QString type =
                account->originAccountType.isEmpty() ? account->accountType : account->originAccountType;
            qx_services::put(params, QStringLiteral("accountType"), type);
        }
    }
    Ptr engine = qx_services::endpoint<QXTesseractEngine>(maker, QXRequestHTTPMethodGET,
                                                          QStringLiteral("api/v3/account/permission"));
    engine->appendParams(params);
    return engine;
}

QXTesseractEngine::Ptr QXTesseractEngine::fetchUserAccountStatusInfo(Maker maker) {
    return qx_services::endpoint<QXTesseractEngine>(maker, QXRequestHTTPMethodGET,
                                                    QStringLiteral("/api/v4/account/status"));
}

QXTesseractEngine::Ptr QXTesseractEngine::switchTradeAccountWithType(const QString &accountType,
                                                                     const QString &accountID,
                                                                     const std::optional<qint64> &customerID,
                                                                     Maker maker) {
    if (!qx_services::usable(accountType))
        return qx_services::invalid<QXTesseractEngine>(maker,
                                                       "switchTradeAccountWithType:accountID:customerID:");
    Ptr engine = qx_services::endpoint<QXTesseractEngine>(maker, QXRequestHTTPMethodPOST,
                                                          QStringLiteral("/api/v2/account/switch"));
    qx::ValueMap query{{QStringLiteral("account_type"), accountType}};
    if (!accountID.isEmpty()) query.insert(QStringLiteral("account_id"), accountID);
    if (customerID) query.insert(QStringLiteral("customer_id"), *customerID);
    engine->appendQuery(query);
    return engine;
}

QXHook<std::optional<QXTesseractAccountTypes>(const QString &, const QString &, qint64)> &
QXTesseractEngine::actualModelFromAccountType() {
    static QXHook<std::optional<QXTesseractAccountTypes>(const QString &, const QString &, qint64)> hook(
        [](const QString &, const QString &, qint64) { return std::optional<QXTesseractAccountTypes>(); });
    return hook;
}
