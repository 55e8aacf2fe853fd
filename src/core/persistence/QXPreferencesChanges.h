// The change names of the preferences: a preference change is announced with one
// notification, "com.iquarn.notification.userPreferenceChanged", whose object is a set
// (QSet<QString>) holding the change name; observers re-read the value from QXPreference.
// The names live here, beside the store that posts them, so posters and observers share one
// set of strings.
#pragma once

#include "platform/notification_center.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace QXPreferencesChanges {

// "com.iquarn.notification.userPreferenceChanged"
const QString &notificationName();

const QString &theme();                    // "com.iquarn.theme"
const QString &quoteColor();               // "com.iquarn.quoteColor"
const QString &groupingSeparator();        // "com.iquarn.groupingSeparator"
const QString &displayTimeType();          // "com.iquarn.displayTimeType"
const QString &showQuant();                // "com.iquarn.showQuant"
const QString &contentLang();              // "com.iquarn.contentLang"
const QString &symbolFront();              // "com.iquarn.symbolFront"
const QString &optionShowExtendedHours();  // "com.iquarn.optionShowExtendedHours"
const QString &dateFormat();               // "com.iquarn.dateFormat"
const QString &displayCurrency();          // "com.iquarn.displayCurrency"
const QString &costAlgorithm();            // "com.iquarn.costAlgorithm"
const QString &watchlistStyle();           // "com.iquarn.watchlistStyle"
const QString &marketQuoteOrder();         // "com.iquarn.marketQuoteOrder"
const QString &positionModeType();         // "com.iquarn.positionModeType"
const QString &positionPnlCalculateType(); // "com.iquarn.positionPnlCalculateType"
const QString &pnlCalcFeeMode();           // "com.iqaurn.pnlCalcFeeMode" (spelt so where it is watched)
const QString &zeroPosition();             // "com.iquarn.zeroPosition"
const QString &refreshAnimation();         // "com.iquarn.refreshAnimation"
const QString &needClinchDealTips();       // "com.iquarn.needClinchDealTips"
const QString &needPriceWarning();         // "com.iquarn.needPriceWarning"
const QString &watchWhenOrderd();          // "com.iquarn.watchWhenOrderd"
const QString &mktTradingTips();           // "com.iquarn.mktTradingTips"
const QString &extendedHoursRiskAlert();   // "com.iquarn.extendedHoursRiskAlert"
const QString &marketClosedRiskAlert();    // "com.iquarn.marketClosedRiskAlert"
const QString &pendingOrderReminder();     // "com.iquarn.pendingOrderReminder"
const QString &orderShortTips();           // "com.iquarn.orderShortTips"
const QString &orderConfirmTips();         // "com.iquarn.orderConfirmTips"
const QString &batchOrderConfirmTips();    // "com.iquarn.batchOrderConfirmTips"
const QString &orderCancelTips();          // "com.iquarn.orderCancelTips"
const QString &quickModifyConfirmTips();   // "com.iquarn.quickModifyConfirmTips"
const QString &clearPositionTips();        // "com.iquarn.clearPositionTips"
const QString &gtcRthIlleagalTips();       // "com.iquarn.gtcRthIlleagalTips"
const QString &cdpWarnTips();              // "com.iquarn.cdpWarnTips"
const QString &orderPlacedNotice();        // "com.iquarn.orderPlacedNotice"
const QString &orderPartFilledNotice();    // "com.iquarn.orderPartFilledNotice"
const QString &orderCancelledNotice();     // "com.iquarn.orderCancelledNotice"
const QString &scrollWheelHotKeyType();    // "com.iquarn.scrollWheelHotKeyType"
const QString &priceWarningFrequency();    // "com.iquarn.priceWarningFrequency"
const QString &mostUsedQuantity();         // "com.iquarn.mostUsedQuantity"
const QString &miniAssetWidgetShow();      // "com.iquarn.miniAssetWidgetShow"
const QString &miniPLWidgetShow();         // "com.iquarn.miniPLWidgetShow"
const QString &miniHoldingsWidgetShow();   // "com.iquarn.miniHoldingsWidgetShow"

// theme, quoteColor and groupingSeparator: what appearance monitors watch.
const QStringList &appearanceNames();

// Posts the notification with the set {changeName} on the default centre, on the calling
// thread. Does nothing for an empty name.
void post(const QString &changeName);
// The change names a notification carries: empty when its object is not a set of texts.
QSet<QString> changedNames(const qx::Notification &notification);
// Whether the notification's set holds one of `names`.
bool containsAny(const qx::Notification &notification, const QStringList &names);

} // namespace QXPreferencesChanges
