// What the customer and community engines read of the signed-in user beyond the HTTP layer's
// user information: the current trade account with its customer id, and whether the user
// signed in as an institution. The data area installs them at start-up (the account record);
// until then nobody is signed in: no account and no institution login.
#pragma once

#include "core/utilities/QXHook.h"

#include <QString>

#include <optional>

// The user's current trade account: its type text ("bs...", "ib...", "virtual"), its id and
// the customer id of its owner (absent when unknown).
struct QXServiceTradeAccount {
    QString accountType;
    QString accountId;
    std::optional<qint64> customerId;
};

class QXCustomerServiceProviders {
public:
    static QXHook<QXServiceTradeAccount()> &currentTradeAccount();
    static QXHook<bool()> &isInstitutionLogin();
};
