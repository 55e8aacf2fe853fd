// Questions about markets, security types and symbols that models and views ask of the quote
// utilities: code conversions, symbol forms, option symbols, volume units, futures quote levels
// and option expiries. Stateless; the fixed tables are built once and shared read-only.
#pragma once

#include "core/utilities/QXHook.h"
#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXSecType.h"
#include "platform/value.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace google::protobuf {
class Message;
}

// The futures quote level a permission string grants.
enum QXFUTQuoteLV : quint64 {
    QXFUTQuoteLVLv1 = 1,
    QXFUTQuoteLVLv1Limited = 2,
    QXFUTQuoteLVLv0 = 3,
    QXFUTQuoteLVLv2 = 4,
    QXFUTQuoteLVLv2Limited = 5,
    QXFUTQuoteLVLv2Delay = 6,
    QXFUTQuoteLVNone = 8,
};

// The exchange mapping of the broker-queue feature: the name of a part code (option table or
// stock table); null when unknown.
QXHook<QString(const QString &code, bool option)> &QXExchangePartNameHook();

class QXQuotesUtil {
public:
    // --- Codes and enumerations ---

    // Unknown (0) for an unknown or null code; case ignored.
    static QXSecType secTypeOfName(const QString &name);
    // "--" for 0 and values above 16.
    static QString nameOfSecType(QXSecType type);
    static bool isNOTESecType(QXSecType type) { return type == QXSecTypeNOTE || type == QXSecTypeFCN; }
    // Case ignored, white space not trimmed; "SH" gives 3, "SZ" 4, "CN" 5, "SG" and "SI" 9.
    static QXMarketType typeOfMarket(const QString &market);
    // "CN" for 3, 4 and 5; null for 0, 7 and above 14.
    static QString marketOfType(QXMarketType type);
    // As marketOfType, but 3 "SH", 4 "SZ", 5 decided by the symbol; null for futures.
    static QString getMarketNameWithMarketType(QXMarketType type, const QString &symbol);
    // "SZ" or "SH" for a six-character symbol with a Shenzhen or Shanghai prefix, else "CN".
    static QString shOrSzMarketWithSymbol(const QString &symbol);
    // Market order identifiers of the market pages to market codes.
    static QMap<QString, QString> marketOrderKeyMap();

    // Market tests on a code: trimmed, case ignored (isSIMarket does not trim).
    static bool isUSMarket(const QString &market);
    static bool isHKMarket(const QString &market);
    static bool isUKMarket(const QString &market);
    static bool isSZSHMarket(const QString &market);
    static bool isSZMarket(const QString &market);
    static bool isSHMarket(const QString &market);
    static bool isFUTMarket(const QString &market);
    static bool isSIMarket(const QString &market);

    // --- Symbols ---

    // A usable symbol found, exactly and case-sensitively, among the built-in index symbols.
    static bool isIndexSymbol(const QString &symbol);
    // A usable symbol that, trimmed, begins with a mainland fund prefix ("15", "16", "18", "50",
    // "51", "52", "56", "58").
    static bool isETFSymbol(const QString &symbol);
    // Exactly six characters beginning with a fund prefix.
    static bool isAFund(const QString &symbol);
    // Options on an index: the symbol's underlying (its first blank-separated part) is one of the
    // index option roots. Whole roots only, so "SPXL" is no index option.
    static bool isIndexOption(const QString &symbol);

    // For "UK", "SI", "AU", "NZ", "FOREX", "BOND" exactly: a trailing "." and the market removed
    // (case ignored). Other markets: unchanged.
    static QString removeSymbolExtension(const QString &symbol, const QString &market);
    // Bonds lose ".<secType>", futures options ".<market>", crypto ".HKCC"/".CC" with the other
    // dots turned into "/"; anything else as removeSymbolExtension(symbol, market).
    static QString removeSymbolExtension(const QString &symbol, const QString &market,
                                         const QString &secType);
    // "<symbol>.<market>" for "AU", "NZ", "UK", "SI", "FOREX", "BOND" when not already ending so.
    static QString remakeExtensionOfSymbol(const QString &symbol, const QString &market);
    // "<symbol> <expiry> <strike> <RIGHT>".
    static QString combineOptionSymbol(const QString &symbol, const QString &strike, const QString &expiry,
                                       const QString &right);
    // From "symbol", "strike", "expiry", "right", all usable texts; else null.
    static QString combineOptionSymbolFromDictionary(const QVariantMap &dictionary);
    // "<symbol><expiry><strike><right>", missing parts empty.
    static QString identifierWithSymbol(const QString &symbol, const QString &strike, const QString &expiry,
                                        const QString &right);

    // --- Tables ---

    static const QStringList &USOptPartcodeList();
    static const QMap<QString, QString> &fcnSubSecTypeMap();
    static QString abbreviationFromSubSecType(const QString &subSecType);
    // The localised name of a type code (exact code); "--" when none.
    static QString displayOfSecType(const QString &secType);
    // For "FCN" with a usable sub-type: the sub-type's localised name; else null.
    static QString displayNameOfSecType(const QString &secType, const QString &secSubType);

    // The exchange name of a US quote's part code (stocks, warrants and inline warrants by the
    // stock table, options by the option table); null for other markets and types.
    static QString partNameFromCode(const QString &code, const QString &market, const QString &secType);

    // --- Units, levels, ordering ---

    static QString volumeUnitOfSecType(const QString &secType, const QString &market, const QString &quantity,
                                       bool ignoreAMarket = true);
    static QXFUTQuoteLV futuresQuoteLevelOfString(const QString &permission);
    // The user's market order (identifiers) first, one element each, then the rest in input
    // order; fixed elements go back to their input positions. `order` is the user's preference.
    // The same with the user's market order preference.
    template <class T>
    static QList<T> sortedMarketArray(const QList<T> &list,
                                      const std::function<bool(const T &, const QString &)> &filter,
                                      const QList<T> &fixedPositionElements = {}) {
        return sortedMarketArray(list, userMarketQuoteOrder(), filter, fixedPositionElements);
    }
    static QStringList userMarketQuoteOrder();
    template <class T>
    static QList<T> sortedMarketArray(const QList<T> &list, const QStringList &order,
                                      const std::function<bool(const T &, const QString &)> &filter,
                                      const QList<T> &fixedPositionElements = {});

    // Quotes of the type in the market are not offered: funds and notes never; futures,
    // crypto and bills always are; other types when market and type are known.
    static bool isUnavalableQuoteOfMarket(QXMarketType market, QXSecType secType);
    // Trading the type in the market is not offered (futures are; crypto, funds, boards, notes,
    // forex, bills, bond yields and the forex market are not; others when market and type are
    // known).
    static bool isUnavalableTradeOfMarket(QXMarketType market, QXSecType secType);
    static bool isUnsupportTradeOfMarket(const QString &market, const QString &secType) {
        return isUnavalableTradeOfMarket(typeOfMarket(market), secTypeOfName(secType));
    }
    // No price alert for these securities (or for users signed in only through an outside provider).
    static bool notNeedStockAlertWithSecType(const QString &secType, const QString &market,
                                             bool threeLoginOnly);
    // The time stamp of a quote push; 0 for other messages.
    static double getMqttTimestampWith(const google::protobuf::Message *message);

    // --- Expiries ---

    // An expiry given as "yyyyMM", "yyyyMMdd", seconds or milliseconds (text or number) in
    // milliseconds since 1970; 0 when it cannot be read.
    static double getExpiryIntervalWith(const qx::Value &expiry, const QString &market);
    // Whole calendar days in the market's zone from the server's today to the expiry.
    static qint64 distanceToExpiryFromInterval(double interval, const QString &market, double nowMs);
    static qint64 distanceToExpiryFromInterval(double interval, const QString &market);
    // Midnight of the instant's day in the zone (the local zone when invalid).
    static QDateTime convertToMidnightWithTimestamp(double milliseconds, const QTimeZone &zone);
};

template <class T>
QList<T> QXQuotesUtil::sortedMarketArray(const QList<T> &list, const QStringList &order,
                                         const std::function<bool(const T &, const QString &)> &filter,
                                         const QList<T> &fixedPositionElements) {
    if (list.isEmpty() || !filter || order.isEmpty()) return list;
    QList<T> result;
    QList<bool> picked(list.size(), false);
    for (const QString &identifier : order) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (picked[i] || !filter(list[i], identifier)) continue;
            picked[i] = true;
            result.append(list[i]);
            break;
        }
    }
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!picked[i]) result.append(list[i]);
    for (const T &fixed : fixedPositionElements) {
        const qsizetype index = list.indexOf(fixed);
        if (index < 0 || index > result.size()) continue;
        result.removeOne(fixed);
        result.insert(std::min(index, result.size()), fixed);
    }
    return result;
}
