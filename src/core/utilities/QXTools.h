// The trading vocabulary: display names of order types, time in force, omnibus order
// statuses and currencies; the Chinese labels sent with analytics events; the export codes of
// trade confirmations; option combination names; verification process names; and the
// market-status code.
//
// Display texts come from the string tables. Every conversion answers a null QString, 0, the
// empty text or "--" for a value it does not know, keeps no state and runs on any thread.
#pragma once

#include "core/utilities/QXHook.h"
#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXOrderCodes.h"
#include "core/utilities/QXSecType.h"

#include <QString>
#include <QStringList>

enum QXOrderTimeInForce : qint64 {
    QXOrderTimeInForceUnknown = 0,
    QXOrderTimeInForceDAY = 1,
    QXOrderTimeInForceGTC = 2,
    QXOrderTimeInForceGTD = 3,
    QXOrderTimeInForceAUC = 4,
    QXOrderTimeInForceIOC = 5,
    QXOrderTimeInForceOPG = 6,
    QXOrderTimeInForceGTX = 7,
    QXOrderTimeInForceFOK = 8,
};

enum QXOminibusOrderStatus : qint64 {
    QXOminibusOrderStatusUnknown = 0,
    QXOminibusOrderStatusRejected = 1,
    QXOminibusOrderStatusPendingNew = 2,
    QXOminibusOrderStatusCanceled = 3,
    QXOminibusOrderStatusNew = 4,
    QXOminibusOrderStatusExpired = 5,
    QXOminibusOrderStatusFilled = 6,
};

class QXTools {
public:
    // --- Time in force ---

    // Exact match; 0 for a null or unknown code.
    static QXOrderTimeInForce timeInForceWithStringType(const QString &code);
    static QString timeInForceStringWithType(QXOrderTimeInForce type);
    static QString displayTimeInForceWithType(QXOrderTimeInForce type);
    // The display text of a known code; otherwise the code itself, the empty text for null.
    static QString displayTimeInForceWithTypeString(const QString &code);

    // --- Order types ---

    static QXOrderType orderTypeWithTypeString(const QString &code) { return QXOrderTypeFromString(code); }
    static QString stockOrderTypeStringWithType(QXOrderType type) { return QXOrderTypeString(type); }
    // Full names (order details), simple names (next to prices) and compact names (ladders
    // and small buttons); null where a type has none.
    static QString displayOrderTypeWithType(QXOrderType type);
    static QString displayOrderTypeWithTypeString(const QString &code);
    static QString displaySimpleOrderType(QXOrderType type);
    static QString displaySimpleOrderTypeWithTypeString(const QString &code);
    static QString displaySimplificationOrderType(QXOrderType type);
    static QString displaySimplificationOrderTypeWithTypeString(const QString &code);

    // --- Omnibus order status ---

    // Exact match; 0 for an unusable or unknown code.
    static QXOminibusOrderStatus ominibusOrderStatusWithStringType(const QString &code);
    // "--" for canceled and for values outside 1 to 6.
    static QString displayWithOminibusOrderStatus(QXOminibusOrderStatus status);

    // --- Currencies and markets ---

    // The display name of USD, HKD, CNH, AUD, SGD, EUR, JPY, GBP or NZD; null otherwise.
    static QString displayWithCurrency(const QString &code);
    static QStringList sortedCurrencies();
    // Exact lookup; "USD" for any other market and for null.
    static QString baseCurrencyOfMarket(const QString &market);

    // --- Analytics labels ---

    // By the back-end's codes; null when the type is null or not one of the labelled ones.
    static QString trackingMarketNameOfTrackingMarket(const QString &market, const QString &secType);
    static QString trackingNameOfMarket(QXMarketType market, QXSecType secType);
    static QString trackingOrderNameOfType(QXOrderType type);
    // Omnibus, IB-style and virtual accounts; null for any other identifier.
    static QString trackingAccountNameWithType(const QString &accountId);
    // Whether the signed-in user's omnibus account is of the contra nature. The sign-in
    // feature installs it; false while nobody is signed in.
    static QXHook<bool()> &isContraNatureAccount();

    // --- Trade-confirmation export codes ---

    static QString tradeTypeWithSecType(const QString &secType, const QString &action);
    static QString securityTypeWithSectype(const QString &secType);

    // --- Verification processes (1 to 16), option combinations ---

    static QString processValForType(qint64 type);
    static QXOrderComboType orderComboTypeOfRawValue(const QString &code) {
        return QXOrderComboTypeFromString(code);
    }
    static QString rawValueOfOrderComboType(QXOrderComboType type) { return QXOrderComboTypeString(type); }
    static QString strategyNameOfOrderComboType(QXOrderComboType type);

    // --- Market status ---

    // The integer of a plain integer text; 0 for null or any other text.
    static qint64 securityMarketStatusFromMarketStatusCode(const QString &code);
};
