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

#include "platform/decimal.h"
#include "platform/value.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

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

    // ===== Application-wide actions and small utilities =====

    // --- Keys ---

    static const QString &userLoginSuccessSavedDataKey(); // the sign-in flow's saved dictionary
    static const QString &autoLoginKey();                 // its automatic sign-in flag
    static const QString &userDoLoginInfosKey();          // the current sign-in information
    static const QString &appWillLogOutNotification();
    static const QString &userUsagePreferenceGroup();
    static const QString &feedbackWindowIdentifier(); // "feedback"

    // --- Tick alignment ---

    // The value snapped to a whole number of steps: down (toward -infinity), or to the nearest
    // step with halves away from zero when `rounding`. Nothing for no value; the value itself
    // without a step, for a zero step, when it already is a whole number of steps, or when
    // that number would be 0.
    static std::optional<qx::Decimal> alignedValue(const std::optional<qx::Decimal> &value,
                                                   const std::optional<qx::Decimal> &step, bool rounding);

    // "AAPL 240119 150.0 call" -> "AAPL 240119 150.0 CALL": a text longer than 15 characters
    // made of exactly four space-separated parts gets its last part in upper case; anything
    // else comes back unchanged.
    static QString upperCaseRightForOptionSymbol(const QString &symbol);

    // --- The application's information table (resources/config/app_info.json) ---

    // Null for a null key or a key the table lacks.
    static qx::Value bundleInfoForKey(const QString &key);
    // "PanelTemplateVersion", kept once a read found it.
    static QString panelTemplateVersion();

    // --- Sounds: an order filled ("dealSound"), a price alert ("priceSound") ---

    static void playDeal();
    static void playPrice();
    static void stopPrice();
    // Plays (true) or stops (false) a named sound; the interface area installs the player.
    // Until then nothing sounds.
    static QXHook<void(const QString &name, bool play)> &soundHook();

    // --- Sign-in state and sign-out ---

    // Whether the signed-in user's usage-preference group is empty or cannot be read.
    static bool isFirstLogin();
    // Turns the automatic sign-in flag of the saved sign-in dictionary off, when there is one.
    static void cancelAutoLoginFlag();
    // Forgets the current sign-in, announces the sign-out, keeps the rating prompt away for
    // the rest of the run and relaunches: through the updater when it has an update ready,
    // else by restarting. Main thread.
    static void logout();
    // The user chose to sign out: no automatic sign-in at the next start, then logout().
    static void logoutByUser();
    // The neighbours logout() reaches above this layer; the diagnostics area installs them.
    // Forbids the rating prompt for the rest of the run.
    static QXHook<void()> &forbidRatePromptHook();
    // Asks the updater to install a downloaded update and relaunch; it answers false when it
    // will not (the fallback: there is no updater).
    static QXHook<void(std::function<void(bool relaunching)>)> &tryUpdateAndRelaunchHook();

    // The customer-service phone number of the user's region ("HKG", "SGP", "CHN", "AUS",
    // "NZL"), else of the location, else of mainland China; from the settings
    // "support.servicePhone.<code>".
    static QString servicePhone(const QString &region, const QString &location);

    // --- Feedback ---

    // Brings the open feedback window to the front, or opens the feedback page (its address's
    // fragment parameters replaced by `parameters` when given) in a pop-up web window. Main
    // thread.
    static void feedbackAction(const std::optional<qx::ValueMap> &parameters = std::nullopt);
    // Brings the window with this object identifier to the front; false when none is open.
    static QXHook<bool(const QString &identifier)> &raiseWindowHook();
    // The address of the feedback page (the web-page table); empty when none is configured.
    static QXHook<QUrl()> &feedbackPanelURLHook();
    struct WebPopUp {
        QUrl url;
        QString title;
        QString windowIdentifier;
        QSizeF size;
        QSizeF minimumSize;
    };
    // Shows a page in a pop-up web window kept alive by the application; false when no web
    // window can be shown.
    static QXHook<bool(const WebPopUp &)> &showWebPopUpHook();
    // Records an analytics behaviour event (model, type, name).
    static QXHook<void(const QString &model, const QString &type, const QString &name)> &
    trackingBehaviorHook();

    // --- Identifiers and addresses ---

    // The persistence group of this installed copy: "com.iquarn.persistence.<MD5 of the
    // application's path>.groupkey".
    static QString bundlePersistGroupPath();
    // The numeric address of the machine's network interface (see the source for which);
    // null when there is none or the interfaces cannot be listed.
    static QString getIPAddress();
    // A 20-digit client order identifier: the server time in milliseconds (13 digits at
    // least) followed by 7 random digits.
    static QString generateOrderID();
};
