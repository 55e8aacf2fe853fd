// What the service engines need from the layers above them (the signed-in user's accounts,
// the quote settings of the user, the quotes core), installed at start-up like the hooks of
// QXHTTPProviders. Until something is installed the fallbacks answer: no account, no
// institution login, one omnibus account, no crypto quote level, no HK delay, no bond
// restriction, and no manual refresh.
#pragma once

#include "core/utilities/QXHook.h"
#include "platform/value.h"

#include <QString>

#include <optional>

struct QXServiceInstitution {
    QString accountId;       // the institution account
    QString masterAccountId; // its master account
};

// The omnibus ("bs") trading account of the user with this id.
struct QXServiceOmnibusAccount {
    QString accountId;
    QString license;
};

class QXServiceProviders {
public:
    // The signed-in user's current trading account id; a null text without one.
    static QXHook<QString()> &currentAccountID();
    // The institution of an institution login; nothing for other users.
    static QXHook<std::optional<QXServiceInstitution>()> &institution();
    // The user's omnibus ("bs") accounts, of any nature.
    static QXHook<QList<QXServiceOmnibusAccount>()> &omnibusAccounts();
    // The account core's display currency of assets; a null text when unknown.
    static QXHook<QString()> &displayAssetCurrency();
    // The current account holds a crypto quote level (its level or its HK crypto level is 2).
    static QXHook<bool()> &hasAnyCryptoQuoteLevel();
    // The watchlist work's HK delay setting.
    static QXHook<bool()> &hkDelay();
    // The user's regional item "marketBond" (bond support withheld).
    static QXHook<bool()> &marketBond();
    // Whether the shared security of this stock dictionary needs manual refresh (quotes core).
    static QXHook<bool(const qx::ValueMap &stock)> &needsManualRefresh();
};
