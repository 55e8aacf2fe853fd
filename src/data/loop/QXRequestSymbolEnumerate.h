// The symbols (and option and combination request parameters) gathered for one pass of quote
// fetching, one set per market and kind. Made by a gatherer of the quote work, read in the same
// pass and dropped; never shared between threads.
#pragma once

#include "data/loop/QXAuthInfoWork.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class QXSecurity;

// A set that keeps the order members came in. Members are texts or parameter dictionaries;
// a dictionary is the same member as an equal one.
class QXSymbolSet {
public:
    void insert(const QVariant &member);
    bool contains(const QVariant &member) const;
    bool isEmpty() const { return m_members.isEmpty(); }
    qsizetype size() const { return m_members.size(); }
    const QVariantList &toList() const { return m_members; }
    QStringList toStringList() const;

private:
    static QString keyOf(const QVariant &member);
    QVariantList m_members;
    QSet<QString> m_keys;
};

class QXRequestSymbolEnumerate {
public:
    QXSymbolSet futSymbolsSet;
    QXSymbolSet futNoContractSymbolsSet;
    QXSymbolSet usStockSymbolsSet;
    QXSymbolSet hkStockSymbolsSet;
    QXSymbolSet hkGreyStockSymbolsSet;
    QXSymbolSet ukStockSymbolsSet;
    QXSymbolSet siStockSymbolsSet;
    QXSymbolSet auStockSymbolsSet;
    QXSymbolSet nzStockSymbolsSet;
    QXSymbolSet aStockSymbolsSet;
    QXSymbolSet forexStockSymbolsSet;
    QXSymbolSet bondStockSymbolsSet;
    QXSymbolSet bondYieldStockSymbolsSet;
    QXSymbolSet digiStockSymbolSet;
    QXSymbolSet futTradingSymbolSet;
    QXSymbolSet optParamsSet;
    QXSymbolSet usOptParamsSet;
    QXSymbolSet hkOptParamsSet;
    QXSymbolSet mlegOptParamsSet;
    QXSymbolSet usMlegOptParamsSet;
    QXSymbolSet hkMlegOptParamsSet;
    // Security identifier → security: futures whose package needs an update.
    QHash<QString, std::shared_ptr<QXSecurity>> futSecurities;

    QStringList futSymbols() const { return futSymbolsSet.toStringList(); }
    QStringList futNoContractSymbols() const { return futNoContractSymbolsSet.toStringList(); }
    QStringList usStockSymbols() const { return usStockSymbolsSet.toStringList(); }
    QStringList hkStockSymbols() const { return hkStockSymbolsSet.toStringList(); }
    QStringList hkGreyStockSymbols() const { return hkGreyStockSymbolsSet.toStringList(); }
    QStringList ukStockSymbols() const { return ukStockSymbolsSet.toStringList(); }
    QStringList siStockSymbols() const { return siStockSymbolsSet.toStringList(); }
    QStringList auStockSymbols() const { return auStockSymbolsSet.toStringList(); }
    QStringList nzStockSymbols() const { return nzStockSymbolsSet.toStringList(); }
    QStringList aStockSymbols() const { return aStockSymbolsSet.toStringList(); }
    QStringList forexStockSymbols() const { return forexStockSymbolsSet.toStringList(); }
    QStringList bondStockSymbols() const { return bondStockSymbolsSet.toStringList(); }
    QStringList bondYieldStockSymbols() const { return bondYieldStockSymbolsSet.toStringList(); }
    QStringList digiSymbols() const { return digiStockSymbolSet.toStringList(); }
    QVariantList optParams() const { return optParamsSet.toList(); }
    QVariantList usOptParams() const { return usOptParamsSet.toList(); }
    QVariantList hkOptParams() const { return hkOptParamsSet.toList(); }
    QVariantList mlegOptParams() const { return mlegOptParamsSet.toList(); }
    QVariantList usMlegOptParams() const { return usMlegOptParamsSet.toList(); }
    QVariantList hkMlegOptParams() const { return hkMlegOptParamsSet.toList(); }

    // US, HK, UK, SI, AU, NZ, A-share, forex, bond and bond-yield symbols, each once.
    QStringList stockSymbols() const;
    // The same without bonds and bond yields.
    QStringList stockExceptBondsSymbols() const;
    // US, HK, UK, SI, AU, NZ and A-share symbols.
    QStringList stkStockSymbols() const;
    // Options, then stockSymbols, crypto and combinations, each once.
    QVariantList briefStocksWithOptions() const;

    // The symbols of a brief fetch. A user without Hong Kong real-time quotes who is shown any
    // Hong Kong security gets briefs of the whole Hong Kong watchlist group (`hkWatchlist`, in
    // the group's order) followed by the other Hong Kong symbols.
    QVariantList briefStockSymbols(bool isHKRealTimeQuote, const QStringList &hkWatchlist) const;

    // The set of a market and type code, or nothing.
    QXSymbolSet *paramSetByMarket(const QString &market, const QString &secType);
};

// The two symbol sets of a fundamentals fetch.
struct QXFundamentalSymbols {
    QXSymbolSet stkSymbols;
    QXSymbolSet othersSymbols;
};
