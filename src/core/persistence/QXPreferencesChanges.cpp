#include "core/persistence/QXPreferencesChanges.h"

#define QX_PREFERENCE_CHANGE(function, text)                                                                 \
    const QString &function() {                                                                              \
        static const QString name = QStringLiteral(text);                                                    \
        return name;                                                                                         \
    }

namespace QXPreferencesChanges {

QX_PREFERENCE_CHANGE(notificationName, "com.iquarn.notification.userPreferenceChanged")
QX_PREFERENCE_CHANGE(theme, "com.iquarn.theme")
QX_PREFERENCE_CHANGE(quoteColor, "com.iquarn.quoteColor")
QX_PREFERENCE_CHANGE(groupingSeparator, "com.iquarn.groupingSeparator")
QX_PREFERENCE_CHANGE(displayTimeType, "com.iquarn.displayTimeType")
QX_PREFERENCE_CHANGE(showQuant, "com.iquarn.showQuant")
QX_PREFERENCE_CHANGE(contentLang, "com.iquarn.contentLang")
QX_PREFERENCE_CHANGE(symbolFront, "com.iquarn.symbolFront")
QX_PREFERENCE_CHANGE(optionShowExtendedHours, "com.iquarn.optionShowExtendedHours")
QX_PREFERENCE_CHANGE(dateFormat, "com.iquarn.dateFormat")
QX_PREFERENCE_CHANGE(displayCurrency, "com.iquarn.displayCurrency")
QX_PREFERENCE_CHANGE(costAlgorithm, "com.iquarn.costAlgorithm")
QX_PREFERENCE_CHANGE(watchlistStyle, "com.iquarn.watchlistStyle")
QX_PREFERENCE_CHANGE(marketQuoteOrder, "com.iquarn.marketQuoteOrder")
QX_PREFERENCE_CHANGE(positionModeType, "com.iquarn.positionModeType")
QX_PREFERENCE_CHANGE(positionPnlCalculateType, "com.iquarn.positionPnlCalculateType")
QX_PREFERENCE_CHANGE(pnlCalcFeeMode, "com.iqaurn.pnlCalcFeeMode")
QX_PREFERENCE_CHANGE(zeroPosition, "com.iquarn.zeroPosition")
QX_PREFERENCE_CHANGE(refreshAnimation, "com.iquarn.refreshAnimation")
QX_PREFERENCE_CHANGE(needClinchDealTips, "com.iquarn.needClinchDealTips")
QX_PREFERENCE_CHANGE(needPriceWarning, "com.iquarn.needPriceWarning")
QX_PREFERENCE_CHANGE(watchWhenOrderd, "com.iquarn.watchWhenOrderd")
QX_PREFERENCE_CHANGE(mktTradingTips, "com.iquarn.mktTradingTips")
QX_PREFERENCE_CHANGE(extendedHoursRiskAlert, "com.iquarn.extendedHoursRiskAlert")
QX_PREFERENCE_CHANGE(marketClosedRiskAlert, "com.iquarn.marketClosedRiskAlert")
QX_PREFERENCE_CHANGE(pendingOrderReminder, "com.iquarn.pendingOrderReminder")
QX_PREFERENCE_CHANGE(orderShortTips, "com.iquarn.orderShortTips")
QX_PREFERENCE_CHANGE(orderConfirmTips, "com.iquarn.orderConfirmTips")
QX_PREFERENCE_CHANGE(batchOrderConfirmTips, "com.iquarn.batchOrderConfirmTips")
QX_PREFERENCE_CHANGE(orderCancelTips, "com.iquarn.orderCancelTips")
QX_PREFERENCE_CHANGE(quickModifyConfirmTips, "com.iquarn.quickModifyConfirmTips")
QX_PREFERENCE_CHANGE(clearPositionTips, "com.iquarn.clearPositionTips")
QX_PREFERENCE_CHANGE(gtcRthIlleagalTips, "com.iquarn.gtcRthIlleagalTips")
QX_PREFERENCE_CHANGE(cdpWarnTips, "com.iquarn.cdpWarnTips")
QX_PREFERENCE_CHANGE(orderPlacedNotice, "com.iquarn.orderPlacedNotice")
QX_PREFERENCE_CHANGE(orderPartFilledNotice, "com.iquarn.orderPartFilledNotice")
QX_PREFERENCE_CHANGE(orderCancelledNotice, "com.iquarn.orderCancelledNotice")
QX_PREFERENCE_CHANGE(scrollWheelHotKeyType, "com.iquarn.scrollWheelHotKeyType")
QX_PREFERENCE_CHANGE(priceWarningFrequency, "com.iquarn.priceWarningFrequency")
QX_PREFERENCE_CHANGE(mostUsedQuantity, "com.iquarn.mostUsedQuantity")
QX_PREFERENCE_CHANGE(miniAssetWidgetShow, "com.iquarn.miniAssetWidgetShow")
QX_PREFERENCE_CHANGE(miniPLWidgetShow, "com.iquarn.miniPLWidgetShow")
QX_PREFERENCE_CHANGE(miniHoldingsWidgetShow, "com.iquarn.miniHoldingsWidgetShow")

const QStringList &appearanceNames() {
    static const QStringList names{theme(), quoteColor(), groupingSeparator()};
    return names;
}

void post(const QString &changeName) {
    if (changeName.isEmpty()) return;
    qx::NotificationCenter::defaultCenter().post(notificationName(),
                                                 qx::Value::fromValue(QSet<QString>{changeName}));
}

QSet<QString> changedNames(const qx::Notification &notification) {
    if (notification.object.metaType() != QMetaType::fromType<QSet<QString>>()) return {};
    return notification.object.value<QSet<QString>>();
}

bool containsAny(const qx::Notification &notification, const QStringList &names) {
    const QSet<QString> changed = changedNames(notification);
    if (changed.isEmpty()) return false;
    for (const QString &name : names)
        if (changed.contains(name)) return true;
    return false;
}

} // namespace QXPreferencesChanges

#undef QX_PREFERENCE_CHANGE
