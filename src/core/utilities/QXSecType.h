// Security types as an enumeration, with the conversions from and to the back-end's codes,
// the security-type bit mask, and the test whether an option is priced from a futures quote.
#pragma once

#include "core/utilities/QXHook.h"

#include <QString>

enum QXSecType : quint64 {
    QXSecTypeUnknown = 0,
    QXSecTypeFUT = 1,
    QXSecTypeOPT = 2,
    QXSecTypeCC = 3,   // crypto currency
    QXSecTypeIOPT = 4, // callable bull/bear certificate
    QXSecTypeWAR = 5,  // warrant
    QXSecTypeSTK = 6,
    QXSecTypeFUND = 7,
    QXSecTypePLATE = 8, // sector board
    QXSecTypeFOREX = 9,
    QXSecTypeBOND = 10,
    QXSecTypeBILL = 11,
    QXSecTypeBONDYIELD = 12,
    QXSecTypeMLEG = 13, // multi-leg combination
    QXSecTypeNOTE = 14, // structured note
    QXSecTypeFCN = 15,  // fixed coupon note
    QXSecTypeFOPT = 16, // futures option
};

// Bits of the security-type mask, where a set of types travels as one number.
enum QXSecTypeMask : quint64 {
    QXSecTypeMaskOther = 1,
    QXSecTypeMaskFCN = 2,
    QXSecTypeMaskCFD = 4,
    QXSecTypeMaskCC = 8,
    QXSecTypeMaskOPT = 16,
    QXSecTypeMaskFOREX = 32,
    QXSecTypeMaskFUND = 64,
    QXSecTypeMaskFUT = 128,
    QXSecTypeMaskTREASURY = 256,
    QXSecTypeMaskIOPT = 512,
    QXSecTypeMaskWAR = 1024,
    QXSecTypeMaskDLC = 2048,
    QXSecTypeMaskSTK = 4096,
    QXSecTypeMaskSTKFRACSHARE = 8192,
};

// Unknown for a null code; otherwise FUT, CC, OPT, FOPT, STK, WAR, IOPT, FUND, PLATE, FOREX,
// BOND, BOND_YIELD, BILL, MLEG, FCN, NOTE (loosely compared); the first that matches.
QXSecType QXSecTypeFromString(const QString &code);
// The code of 1 ... 16; a null QString for anything else.
QString QXSecTypeString(QXSecType type);
// The type's display name in the interface language; a null QString for 0, 8, 13 and
// unknown values. Crypto reads "virtual asset" for users with the Hong Kong crypto quote
// level 2.
QString QXSecTypeLocalizedName(QXSecType type);
bool QXSecTypeIsOption(QXSecType type);
bool QXSecTypeIsStructuredNote(QXSecType type);
// The mask bit of a code (exact comparison); 1 when nothing matches or the code is unusable.
quint64 QXSecTypeMaskFromString(const QString &code);

// Whether option figures come from the related futures quote: every futures option, and
// options and multi-leg combinations on VIX or VIXW.
bool QXIsVIXOption(const QString &secType, const QString &symbol, const QString &market);

// The services of features above the utilities that these conversions need; the features
// install them at start-up.
// The signed-in user's Hong Kong crypto quote level (1 or 2); 0 while nobody is signed in.
QXHook<quint64()> &QXCurrentTradeAccountHKCryptoQuoteLevelHook();
// The underlying symbol of an option symbol in a market (the option-symbol tables); the
// symbol itself when the tables do not know it.
QXHook<QString(const QString &symbol, const QString &market)> &QXOptionUnderlyingSymbolHook();
