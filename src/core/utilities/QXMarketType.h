// Markets as an enumeration, with the conversions from and to the back-end's market codes.
// The code side goes through QXCodePredicates, so a code is recognised here exactly when
// the predicates recognise it.
#pragma once

#include <QString>

enum QXMarketType : quint64 {
    QXMarketTypeUnknown = 0,
    QXMarketTypeUS = 1,
    QXMarketTypeHK = 2,
    QXMarketTypeSH = 3, // made by the quote utilities from "SH"; never by QXMarketTypeFromString
    QXMarketTypeSZ = 4, // made by the quote utilities from "SZ"; never by QXMarketTypeFromString
    QXMarketTypeCN = 5, // mainland A-shares
    QXMarketTypeFUT = 6,
    QXMarketTypeNone = 7, // no market
    QXMarketTypeUK = 8,
    QXMarketTypeSI = 9,
    QXMarketTypeAU = 10,
    QXMarketTypeFOREX = 11,
    QXMarketTypeBOND = 12,
    QXMarketTypeVA = 13, // virtual assets
    QXMarketTypeNZ = 14,
};

// Unknown unless the code is usable; then US, HK, UK, Singapore (SI or SG), A-shares (SH,
// SZ or CN, exactly), FUT, AU, NZ, FOREX, BOND, VA; the first that matches.
QXMarketType QXMarketTypeFromString(const QString &code);
// "US", "HK", "CN" (for 3, 4 and 5), "FUT", "UK", "SI", "AU", "FOREX", "BOND", "VA", "NZ";
// a null QString for anything else.
QString QXMarketTypeString(QXMarketType type);
// The market's display name in the interface language; a null QString for 0, 7 and
// unknown values.
QString QXMarketTypeLocalizedName(QXMarketType type);
// Shanghai, Shenzhen or mainland A-shares.
bool QXMarketTypeIsAShare(QXMarketType type);
