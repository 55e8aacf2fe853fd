#include "core/persistence/QXPreference.h"

#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPreferencesChanges.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormat.h"
#include "platform/number.h"

namespace {

struct EnvironmentHolder {
    std::mutex mutex;
    QXPreference::Environment environment;
};

EnvironmentHolder &environmentHolder() {
    static EnvironmentHolder holder;
    return holder;
}

QXPreference::Environment environment() {
    std::lock_guard lock(environmentHolder().mutex);
    return environmentHolder().environment;
}

QString currentTradeAccountType() {
    const auto provider = environment().currentTradeAccountType;
    return provider ? provider() : QString();
}

const QStringList &defaultMarketQuoteOrder() {
    static const QStringList order{"Watchlist", "US", "HK", "CN", "UK",    "OPT",   "FUT",
                                   "SI",        "CC", "AU", "NZ", "INDEX", "FOREX", "BOND"};
    return order;
}

// The model before the stored group is laid over it.
qx::ValueMap defaults() {
    qx::ValueMap model{
        {"quoteColor", qx::Value::fromValue(qint64(2))},
        {"timeType", qx::Value::fromValue(quint64(0))},
        {"refreshAnimation", true},
        {"symbolFront", false},
        {"optionShowExtendedHours", true},
        {"stockChartIsFirst", false},
        {"showQuant", false},
        {"needGroupingSeparator", true},
        {"miniAssetWidgetShow", true},
        {"miniPLWidgetShow", true},
        {"miniHoldingsWidgetShow", false},
        {"scrollWheelHotKeyType", qx::Value::fromValue(quint64(0))},
        {"marketQuoteOrder", defaultMarketQuoteOrder()},
        {"showZeroPosition", true},
        {"positionModeType", qx::Value::fromValue(quint64(2))},
        {"positionCalculationMode", qx::Value::fromValue(quint64(2))},
        {"pnlCalcFeeMode", qx::Value::fromValue(qint64(0))},
        {"needPriceWarning", false},
        {"warningFrequency", qx::Value::fromValue(quint64(0))},
    };
    for (const char *on :
         {"addToWatchlistWhenPlaceOrder", "showMktTradingTips", "showExtendedHoursRiskAlert",
          "showMarketClosedRiskAlert", "showOrderConfirmTips", "showBatchOrderConfirmTips",
          "showOrderCancelTips", "showQuickModifyConfirmTips", "showOrderShortTips", "clearPositionTips",
          "showPendingOrderReminder", "gtcRthIlleagalTips", "showCdpWarnTips", "showOrderPlacedNotice",
          "showOrderPartFilledNotice", "showOrderCancelledNotice", "needClinchDealTips"})
        model.insert(QString::fromLatin1(on), true);
    return model;
}

bool isNumeric(const qx::Value &value) {
    return qx::Number::fromValue(value).has_value();
}

QString defaultContentLang() {
    const auto regionProvider = environment().userRegion;
    const QString region = regionProvider ? regionProvider() : QString();
    if (region == QLatin1String("CHN") || region == QLatin1String("HKG")) return QStringLiteral("all");
    return QXPreference::language() == 3 ? QStringLiteral("en") : QStringLiteral("all");
}

} // namespace

// ---- set-up ---------------------------------------------------------------------------------

void QXPreference::setEnvironment(Environment value) {
    std::lock_guard lock(environmentHolder().mutex);
    environmentHolder().environment = std::move(value);
}

QXPreference &QXPreference::shared() {
    static QXPreference preference(QXPersistence::sharedPersistence());
    return preference;
}

QXPreference::QXPreference(QXPersistence &store)
    : m_store(store) {
    reload();
    m_observerToken = m_store.observeIdentifierChange([this] { reload(); });
}

QXPreference::~QXPreference() {
    m_store.removeIdentifierObserver(m_observerToken);
}

const QString &QXPreference::userPreferenceGroup() {
    static const QString group = QStringLiteral("com.iquarn.persistence.userUseragePreference");
    return group;
}

void QXPreference::reload() {
    qx::ValueMap stored = m_store.objectsInGroup(userPreferenceGroup());
    const bool groupHadEntries = !stored.isEmpty();

    // Values kept under older keys.
    auto carry = [&stored](const char *from, const char *to) {
        if (!stored.contains(to) && stored.contains(from)) stored.insert(to, stored.value(from));
    };
    carry("quantSwitch", "showQuant");
    carry("RingOfClinchDeal", "needClinchDealTips");
    carry("RingOfPrice", "needPriceWarning");
    if (!stored.contains("quoteColor") && stored.contains("stockColor"))
        stored.insert("quoteColor", qx::Value::fromValue(
                                        qint64(stored.value("stockColor").toString() == "redGreen" ? 1 : 2)));
    if (!stored.contains("timeType") && stored.contains("showTimeType"))
        stored.insert("timeType", qx::Value::fromValue(quint64(
                                      stored.value("showTimeType").toString() == "exchange_time" ? 0 : 1)));
    if (!stored.contains("warningFrequency")) {
        const qx::Value once = stored.value("RingOfPriceOnce");
        stored.insert("warningFrequency",
                      qx::Value::fromValue(quint64(!once.isValid() || once.toBool() ? 0 : 1)));
    }

    qx::ValueMap model = defaults();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        model.insert(it.key(), it.value());

    // Two values are settled and stored at once on loading.
    qx::ValueMap settled;
    if (!stored.contains("miniHoldingsWidgetShow")) settled.insert("miniHoldingsWidgetShow", groupHadEntries);
    const QString contentLang = model.value("contentLang").toString();
    if (!contentLangs().contains(contentLang)) settled.insert("contentLang", defaultContentLang());
    for (auto it = settled.cbegin(); it != settled.cend(); ++it)
        model.insert(it.key(), it.value());

    {
        std::lock_guard lock(m_mutex);
        m_model = model;
        const qx::Value grouping = model.value("needGroupingSeparator");
        m_needGroupingSeparator.store(isNumeric(grouping) ? grouping.toBool() : true);
    }
    if (!settled.isEmpty()) {
        m_store.updateObjectsInGroup(settled, userPreferenceGroup());
        m_store.synchronize();
    }
    applyGrouping();
}

void QXPreference::applyGrouping() {
    QXNumberFormat::setGroupingEnabled(m_needGroupingSeparator.load());
}

// ---- the generic parts ----------------------------------------------------------------------

qx::Value QXPreference::value(const QString &key) const {
    std::lock_guard lock(m_mutex);
    return m_model.value(key);
}

bool QXPreference::flag(const char *key) const {
    const qx::Value stored = value(QString::fromLatin1(key));
    if (isNumeric(stored)) return stored.toBool();
    return defaults().value(QString::fromLatin1(key)).toBool();
}

void QXPreference::setFlag(const char *key, bool on, const QString &changeName) {
    if (flag(key) == on) return;
    change(QString::fromLatin1(key), on, changeName, true, true);
}

bool QXPreference::change(const QString &key, const qx::Value &newValue, const QString &changeName,
                          bool persist, bool always) {
    {
        std::lock_guard lock(m_mutex);
        const qx::Value current = m_model.value(key);
        if (!always && current == newValue && current.metaType() == newValue.metaType()) return false;
        if (qx::isNullValue(newValue))
            m_model.remove(key);
        else
            m_model.insert(key, newValue);
    }
    if (persist) {
        if (qx::isNullValue(newValue))
            m_store.removeObjectForKeyInGroup(key, userPreferenceGroup());
        else
            m_store.setObjectForKeyInGroup(newValue, key, userPreferenceGroup());
        m_store.synchronize();
    }
    QXPreferencesChanges::post(changeName);
    return true;
}

namespace {

qint64 signedValue(const qx::Value &value, qint64 fallback) {
    return isNumeric(value) ? value.toLongLong() : fallback;
}

quint64 unsignedValue(const qx::Value &value, quint64 fallback) {
    return isNumeric(value) ? value.toULongLong() : fallback;
}

QString textValue(const qx::Value &value) {
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

// ---- display --------------------------------------------------------------------------------

bool QXPreference::needGroupingSeparator() const {
    return m_needGroupingSeparator.load();
}

void QXPreference::setNeedGroupingSeparator(bool need) {
    if (needGroupingSeparator() == need) return;
    {
        std::lock_guard lock(m_mutex);
        m_needGroupingSeparator.store(need);
    }
    // The formatter follows before anyone hears of the change.
    applyGrouping();
    change("needGroupingSeparator", need, QXPreferencesChanges::groupingSeparator(), true, true);
}

QString QXPreference::dateFormat() const {
    return textValue(value("dateFormat"));
}

void QXPreference::setDateFormat(const QString &format) {
    if (dateFormat() == format && dateFormat().isNull() == format.isNull()) return;
    change("dateFormat", format.isNull() ? qx::Value() : qx::Value(format),
           QXPreferencesChanges::dateFormat(), true, true);
}

qint64 QXPreference::quoteColor() const {
    return signedValue(value("quoteColor"), 2);
}

void QXPreference::setQuoteColor(qint64 color) {
    if (quoteColor() == color) return;
    change("quoteColor", qx::Value::fromValue(color), QXPreferencesChanges::quoteColor(), true, true);
}

quint64 QXPreference::timeType() const {
    return unsignedValue(value("timeType"), 0);
}

void QXPreference::setTimeType(quint64 type) {
    if (timeType() == type) return;
    change("timeType", qx::Value::fromValue(type), QXPreferencesChanges::displayTimeType(), true, true);
}

bool QXPreference::refreshAnimation() const {
    return flag("refreshAnimation");
}

void QXPreference::setRefreshAnimation(bool on) {
    setFlag("refreshAnimation", on, QXPreferencesChanges::refreshAnimation());
}

bool QXPreference::symbolFront() const {
    return flag("symbolFront");
}

void QXPreference::setSymbolFront(bool on) {
    if (symbolFront() == on) return;
    {
        std::lock_guard lock(m_mutex);
        qx::ValueMap style = m_model.value("watchListStyleModel").toMap();
        if (!style.isEmpty()) {
            style.insert("isSymbolNameUp", on);
            m_model.insert("watchListStyleModel", style);
        }
    }
    change("symbolFront", on, QXPreferencesChanges::symbolFront(), true, true);
}

bool QXPreference::optionShowExtendedHours() const {
    return flag("optionShowExtendedHours");
}

void QXPreference::setOptionShowExtendedHours(bool on) {
    if (optionShowExtendedHours() == on) return;
    {
        std::lock_guard lock(m_mutex);
        qx::ValueMap style = m_model.value("watchListStyleModel").toMap();
        if (!style.isEmpty()) {
            style.insert("optionShowExtendedHours", on);
            m_model.insert("watchListStyleModel", style);
        }
    }
    change("optionShowExtendedHours", on, QXPreferencesChanges::optionShowExtendedHours(), true, true);
}

bool QXPreference::stockChartIsFirst() const {
    return flag("stockChartIsFirst");
}

void QXPreference::setStockChartIsFirst(bool on) {
    setFlag("stockChartIsFirst", on, QString());
}

bool QXPreference::showQuant() const {
    return flag("showQuant");
}

void QXPreference::setShowQuant(bool on) {
    setFlag("showQuant", on, QXPreferencesChanges::showQuant());
}

bool QXPreference::miniAssetWidgetShow() const {
    return flag("miniAssetWidgetShow");
}

void QXPreference::setMiniAssetWidgetShow(bool on) {
    setFlag("miniAssetWidgetShow", on, QXPreferencesChanges::miniAssetWidgetShow());
}

bool QXPreference::miniPLWidgetShow() const {
    return flag("miniPLWidgetShow");
}

void QXPreference::setMiniPLWidgetShow(bool on) {
    setFlag("miniPLWidgetShow", on, QXPreferencesChanges::miniPLWidgetShow());
}

bool QXPreference::miniHoldingsWidgetShow() const {
    return flag("miniHoldingsWidgetShow");
}

void QXPreference::setMiniHoldingsWidgetShow(bool on) {
    setFlag("miniHoldingsWidgetShow", on, QXPreferencesChanges::miniHoldingsWidgetShow());
}

quint64 QXPreference::scrollWhellHotKeyType() const {
    return unsignedValue(value("scrollWheelHotKeyType"), 0);
}

void QXPreference::setScrollWhellHotKeyType(quint64 type) {
    if (scrollWhellHotKeyType() == type) return;
    change("scrollWheelHotKeyType", qx::Value::fromValue(type), QXPreferencesChanges::scrollWheelHotKeyType(),
           true, true);
}

QString QXPreference::scrollWheelHotKeyStringValue() const {
    return scrollWhellHotKeyType() != 0 ? QStringLiteral("symbolChange") : QStringLiteral("chartZoom");
}

QStringList QXPreference::marketQuoteOrder() const {
    const qx::Value stored = value("marketQuoteOrder");
    QStringList order;
    for (const qx::Value &item : stored.toList())
        if (item.metaType().id() == QMetaType::QString) order.append(item.toString());
    return order;
}

void QXPreference::setMarketQuoteOrder(const QStringList &order) {
    if (marketQuoteOrder() == order) return;
    change("marketQuoteOrder", order, QXPreferencesChanges::marketQuoteOrder(), true, true);
}

qx::ValueMap QXPreference::watchListStyleModel() const {
    return value("watchListStyleModel").toMap();
}

void QXPreference::setWatchListStyleModel(const qx::ValueMap &styleModel) {
    if (styleModel.contains("isSymbolNameUp")) setSymbolFront(styleModel.value("isSymbolNameUp").toBool());
    if (styleModel.contains("optionShowExtendedHours"))
        setOptionShowExtendedHours(styleModel.value("optionShowExtendedHours").toBool());
    change("watchListStyleModel", styleModel, QXPreferencesChanges::watchlistStyle(), true, true);
}

int QXPreference::language() {
    return int(QXLanguageUtil::currentAPPLanguageType());
}

QStringList QXPreference::contentLangs() {
    switch (language()) {
    case 3:
        return {QStringLiteral("all"), QStringLiteral("en")};
    case 1:
    case 2:
        return {QStringLiteral("all"), QStringLiteral("cn")};
    default:
        return {};
    }
}

QString QXPreference::contentLang() const {
    return textValue(value("contentLang"));
}

void QXPreference::setContentLang(const QString &lang) {
    if (contentLang() == lang && contentLang().isNull() == lang.isNull()) return;
    change("contentLang", lang.isNull() ? qx::Value() : qx::Value(lang), QXPreferencesChanges::contentLang(),
           true, true);
}

QString QXPreference::skin() {
    const auto provider = environment().currentThemeID;
    return provider ? provider() : QString();
}

void QXPreference::setSkin(const QString &themeID) {
    if (!themeID.isNull() && themeID == skin()) return;
    if (const auto switchTheme = environment().switchTheme) switchTheme(themeID);
    QXPreferencesChanges::post(QXPreferencesChanges::theme());
}

// ---- trading --------------------------------------------------------------------------------

#define QX_PREFERENCE_FLAG(getter, setter, key, changeName)                                                  \
    bool QXPreference::getter() const {                                                                      \
        return flag(key);                                                                                    \
    }                                                                                                        \
    void QXPreference::setter(bool on) {                                                                     \
        setFlag(key, on, QXPreferencesChanges::changeName());                                                \
    }

QX_PREFERENCE_FLAG(addToWatchlistWhenPlaceOrder, setAddToWatchlistWhenPlaceOrder,
                   "addToWatchlistWhenPlaceOrder", watchWhenOrderd)
QX_PREFERENCE_FLAG(showMktTradingTips, setShowMktTradingTips, "showMktTradingTips", mktTradingTips)
QX_PREFERENCE_FLAG(showExtendedHoursRiskAlert, setShowExtendedHoursRiskAlert, "showExtendedHoursRiskAlert",
                   extendedHoursRiskAlert)
QX_PREFERENCE_FLAG(showMarketClosedRiskAlert, setShowMarketClosedRiskAlert, "showMarketClosedRiskAlert",
                   marketClosedRiskAlert)
QX_PREFERENCE_FLAG(showOrderConfirmTips, setShowOrderConfirmTips, "showOrderConfirmTips", orderConfirmTips)
QX_PREFERENCE_FLAG(showBatchOrderConfirmTips, setShowBatchOrderConfirmTips, "showBatchOrderConfirmTips",
                   batchOrderConfirmTips)
QX_PREFERENCE_FLAG(showOrderCancelTips, setShowOrderCancelTips, "showOrderCancelTips", orderCancelTips)
QX_PREFERENCE_FLAG(showQuickModifyConfirmTips, setShowQuickModifyConfirmTips, "showQuickModifyConfirmTips",
                   quickModifyConfirmTips)
QX_PREFERENCE_FLAG(showOrderShortTips, setShowOrderShortTips, "showOrderShortTips", orderShortTips)
QX_PREFERENCE_FLAG(clearPositionTips, setClearPositionTips, "clearPositionTips", clearPositionTips)
QX_PREFERENCE_FLAG(showPendingOrderReminder, setShowPendingOrderReminder, "showPendingOrderReminder",
                   pendingOrderReminder)
QX_PREFERENCE_FLAG(gtcRthIlleagalTips, setGtcRthIlleagalTips, "gtcRthIlleagalTips", gtcRthIlleagalTips)
QX_PREFERENCE_FLAG(showCdpWarnTips, setShowCdpWarnTips, "showCdpWarnTips", cdpWarnTips)
QX_PREFERENCE_FLAG(showOrderPlacedNotice, setShowOrderPlacedNotice, "showOrderPlacedNotice",
                   orderPlacedNotice)
QX_PREFERENCE_FLAG(showOrderPartFilledNotice, setShowOrderPartFilledNotice, "showOrderPartFilledNotice",
                   orderPartFilledNotice)
QX_PREFERENCE_FLAG(showOrderCancelledNotice, setShowOrderCancelledNotice, "showOrderCancelledNotice",
                   orderCancelledNotice)
QX_PREFERENCE_FLAG(needClinchDealTips, setNeedClinchDealTips, "needClinchDealTips", needClinchDealTips)
QX_PREFERENCE_FLAG(needPriceWarning, setNeedPriceWarning, "needPriceWarning", needPriceWarning)

#undef QX_PREFERENCE_FLAG

bool QXPreference::showZeroPosition() const {
    if (QXCodePredicates::isIBAccountType(currentTradeAccountType())) return false;
    return flag("showZeroPosition");
}

void QXPreference::setShowZeroPosition(bool on) {
    if (showZeroPosition() == on) return;
    change("showZeroPosition", on, QXPreferencesChanges::zeroPosition(), true, true);
}

quint64 QXPreference::positionModeType() const {
    const QString account = currentTradeAccountType();
    if (QXCodePredicates::isVirtualAccountType(account)) return 2;
    if (!QXCodePredicates::isOminibusAccountType(account)) return 1;
    return unsignedValue(value("positionModeType"), 2);
}

void QXPreference::setPositionModeType(quint64 mode) {
    if (positionModeType() == mode) return;
    change("positionModeType", qx::Value::fromValue(mode), QXPreferencesChanges::positionModeType(), true,
           true);
}

quint64 QXPreference::positionPnlCalculateMode() const {
    return unsignedValue(value("positionCalculationMode"), 2);
}

void QXPreference::setPositionPnlCalculateMode(quint64 mode) {
    if (mode == 0 || positionPnlCalculateMode() == mode) return;
    change("positionCalculationMode", qx::Value::fromValue(mode),
           QXPreferencesChanges::positionPnlCalculateType(), true, true);
}

qint64 QXPreference::pnlCalcFeeMode() const {
    return signedValue(value("pnlCalcFeeMode"), 0);
}

void QXPreference::setPnlCalcFeeMode(qint64 mode) {
    if (pnlCalcFeeMode() == mode) return;
    change("pnlCalcFeeMode", qx::Value::fromValue(mode), QXPreferencesChanges::pnlCalcFeeMode(), false, true);
}

QString QXPreference::displayCurrency() const {
    return textValue(value("displayCurrency"));
}

void QXPreference::setDisplayCurrency(const QString &currency) {
    if (displayCurrency() == currency && displayCurrency().isNull() == currency.isNull()) return;
    change("displayCurrency", currency.isNull() ? qx::Value() : qx::Value(currency),
           QXPreferencesChanges::displayCurrency(), true, true);
}

qx::ValueMap QXPreference::costAlgorithmModel() const {
    return value("costAlgorithmModel").toMap();
}

void QXPreference::setCostAlgorithmModel(const qx::ValueMap &model) {
    change("costAlgorithmModel", model, QXPreferencesChanges::costAlgorithm(), true, true);
}

quint64 QXPreference::warningFrequency() const {
    return unsignedValue(value("warningFrequency"), 0);
}

void QXPreference::setWarningFrequency(quint64 frequency) {
    if (warningFrequency() == frequency) return;
    change("warningFrequency", qx::Value::fromValue(frequency), QXPreferencesChanges::priceWarningFrequency(),
           true, true);
}

qx::ValueMap QXPreference::bridgeParams() const {
    qx::ValueMap params;
    auto put = [&params](const char *key, const qx::Value &value) {
        if (qx::isNullValue(value)) return;
        if (value.metaType().id() == QMetaType::QString && value.toString().isNull()) return;
        params.insert(QString::fromLatin1(key), value);
    };
    put("skin", skin());
    put("refreshAnimation", refreshAnimation());
    put("contentLang", contentLang());
    put("symbolFront", symbolFront());
    put("optionShowExtendedHours", optionShowExtendedHours());
    put("dateFormat", dateFormat());
    put("showMktTradingTips", showMktTradingTips());
    put("showOrderShortTips", showOrderShortTips());
    put("clearPositionTips", clearPositionTips());
    put("marketQuoteOrder", marketQuoteOrder());
    put("displayCurrency", displayCurrency());
    const qx::ValueMap style = watchListStyleModel();
    if (!style.isEmpty()) put("watchListStyleModel", style);
    put("language", language());
    const qx::ValueMap costs = costAlgorithmModel();
    if (!costs.isEmpty()) put("costAlgorithm", costs);
    put("positionCalculationMode", qx::Value::fromValue(positionPnlCalculateMode()));
    put("pnlCalcFeeMode", qx::Value::fromValue(pnlCalcFeeMode()));
    put("needGroupingSeparator", needGroupingSeparator());
    put("stockColor", quoteColor() == 2 ? QStringLiteral("greenRed") : QStringLiteral("redGreen"));
    put("showTimeType", timeType() != 0 ? QStringLiteral("system_time") : QStringLiteral("exchange_time"));
    put("scrollWheelHotKeyType", scrollWheelHotKeyStringValue());
    if (const auto extra = environment().extraBridgeParams) {
        const qx::ValueMap more = extra();
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            params.insert(it.key(), it.value());
    }
    return params;
}
