// The dictionary an embedded page gets for the security it shows (its quote-detail requests):
// for futures the contract, its trading times, market status and exchange as the service sent
// them, the price block and the server time; for every other security the stock model's (or the
// grey market's) exported values with the watchlist flag, expiry and change. The keys are part
// of the page interface. The page handlers add keys of their own to the new dictionary.
#pragma once

#include "core/utilities/QXHook.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class QXSecurity;
class QXSecurityAdaptor;
class QXMarketFullPriceItemModel;
class QXFuturesContractModel;

// Whether the symbol (a watchlist symbol or futures contract code) is in the signed-in user's
// watchlist. The watchlist installs it; until then false.
QXHook<bool(const QString &symbol)> &QXWatchlistContainsSymbolHook();

// A new dictionary on every call; nothing for a futures security whose contract is not loaded.
std::optional<QVariantMap> QXSecurityBridgeInfo(const QXSecurity &security);
// The same through the adaptor's record; nothing once the record is gone.
std::optional<QVariantMap> QXSecurityBridgeInfo(const QXSecurityAdaptor &adaptor);

// The price block of a futures quote for pages: the contract code, prices as the contract's
// display texts, sizes, volume and open interest as integers, the day's change and change
// rate. Empty without a contract.
QVariantMap QXPriceItemBridgeInfo(const QXMarketFullPriceItemModel &item, const QXFuturesContractModel *contract);
