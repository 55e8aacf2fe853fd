// The request engine of the account gateway ("tesseract"): an account's trade permissions, the
// user's account status and the switch of the current trading account. Judged by the default
// inspector; answers as they stand.
#pragma once

#include "core/utilities/QXHook.h"
#include "net/http/QXBaseRequestEngine.h"

#include <memory>
#include <optional>

// The account types of one of the signed-in user's accounts.
struct QXTesseractAccountTypes {
    QString originAccountType;
    QString accountType;
};

class QXTesseractEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXTesseractEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXTesseractEngine>(); }

    QString className() const override { return QStringLiteral("QXTesseractEngine"); }
    QString businessName() const override { return QStringLiteral("tesseract"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;

    // A paper account is named by its account id ("accountType", "accountId"); any other by its
    // customer id ("customerId", and "accountType" from the user's matching account when one
    // is found). Missing type or the id the type needs: the parameter-failure engine.
    static Ptr fetchTradePermissionWithAccountType(const QString &accountType, const QString &accountId,
                                                   const QString &customId,
                                                   Maker maker = &QXTesseractEngine::make);
    static Ptr fetchUserAccountStatusInfo(Maker maker = &QXTesseractEngine::make);
    // Query "account_type", "account_id", "customer_id", each when present; the type is required.
    static Ptr switchTradeAccountWithType(const QString &accountType, const QString &accountID,
                                          const std::optional<qint64> &customerID,
                                          Maker maker = &QXTesseractEngine::make);

    // The signed-in user's account of this type, id and customer id; nothing when none matches.
    static QXHook<std::optional<QXTesseractAccountTypes>(const QString &accountType, const QString &accountID,
                                                         qint64 customerID)> &
    actualModelFromAccountType();
};
