#include "diagnostics/analytics/QXTracking.h"

#include "core/persistence/QXFileManager.h"
#include "core/persistence/QXI18nModel.h"
#include "core/persistence/QXMultTarget.h"
#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPreference.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXTools.h"
#include "core/utilities/QXXTools.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "diagnostics/logging/QXLogLevelHolder.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXStockEngine.h"
#include "platform/dispatch.h"
#include "platform/json.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

std::mutex g_trackingMutex;
std::shared_ptr<QXTracking> g_tracking;
QXTracking::QuoteLogSender g_quoteLogSender;

const QString kTrackingFirstDayFileName = QStringLiteral("com.iquarn.analytics.firstDay.plist");
const QString kTrackingFirstDayKey = QStringLiteral("firstActiveDayInterval");
const QString kTrackingUserStorageGroup = QStringLiteral("com.iquarn.persistence.group.userStorage");

bool trackingLegal(const QString &text) {
    return QXXTools::isLegalString(text);
}

bool trackingPresent(const qx::Value &value) {
    return value.isValid() && !qx::isNullValue(value);
}

QString trackingPropertiesText(const qx::ValueMap &properties) {
    return QString::fromUtf8(qx::toJson(properties));
}

QString trackingTextOf(const qx::Value &value) {
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

qx::ValueMap trackingMerged(qx::ValueMap base, const qx::ValueMap &over) {
    for (auto it = over.begin(); it != over.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

} // namespace

// ---- instance and start ------------------------------------------------------------------------

QXTracking &QXTracking::sharedInstance() {
    std::lock_guard lock(g_trackingMutex);
    if (!g_tracking) g_tracking = std::make_shared<QXTracking>(qx::AnalyticsSink::shared());
    return *g_tracking;
}

void QXTracking::setSharedInstance(std::shared_ptr<QXTracking> tracking) {
    std::lock_guard lock(g_trackingMutex);
    g_tracking = std::move(tracking);
}

QXTracking::QXTracking(qx::AnalyticsSDK &sdk, QString firstDayFile)
    : m_sdk(sdk)
    , m_firstDayFile(std::move(firstDayFile)) {}

bool QXTracking::isEnabled() {
    return qx::AnalyticsSink::isEnabled();
}

QString QXTracking::firstDayFile() const {
    if (!m_firstDayFile.isEmpty()) return m_firstDayFile;
    return QDir(QXFileManager::documentPath()).filePath(kTrackingFirstDayFileName);
}

int QXTracking::cachedCount() {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_caches.size());
}

void QXTracking::startTracking() {
    if (!isEnabled()) return;
    QXTracking &tracking = sharedInstance();
    if (tracking.m_startRequested.exchange(true)) return;
    qx::dispatch::postToMain([] { sharedInstance().startTrackingWork(); });
}

void QXTracking::startTrackingWork() {
    if (!isEnabled() || m_hadRegistSuccessed.load()) return;
    m_startRequested.store(true);
    setupActiveInfo();
    setFirstDayProperty();
    registerSensorSDK();
    countInitialData();
    flushAll();
}

void QXTracking::setupActiveInfo() {
    QFile file(firstDayFile());
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
    const auto parsed = qx::parseJson(file.readAll());
    const QString stored = parsed ? trackingTextOf(parsed->toMap().value(kTrackingFirstDayKey)) : QString();
    // An unreadable file leaves the value empty, so the current time is stored again.
    if (!stored.isEmpty()) m_firstActiveDayInterval = stored;
}

void QXTracking::setFirstDayProperty() {
    const double now = QXHTTPProviders::serverTimestamp()();
    if (!m_firstActiveDayInterval.isEmpty()) {
        bool ok = false;
        const double first = m_firstActiveDayInterval.toDouble(&ok);
        m_isFirstActiveDay = ok && now - first < 86400000.0;
        return;
    }
    m_firstActiveDayInterval = QString::number(static_cast<qint64>(now));
    QDir().mkpath(QFileInfo(firstDayFile()).absolutePath());
    QSaveFile file(firstDayFile());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(qx::toJson(qx::ValueMap{{kTrackingFirstDayKey, m_firstActiveDayInterval}})) < 0 ||
        !file.commit())
        QXLogWarn("Tracking: the first-day file %1 could not be written", firstDayFile());
}

void QXTracking::registerSensorSDK() {
    const qx::ValueMap superProperties{{QStringLiteral("pcChannel"), QStringLiteral("iquarn")},
                                       {QStringLiteral("isFirstDay"), m_isFirstActiveDay}};
    m_sdk.start(QXAPIManager::shared().sensorsURLString());
    m_sdk.registerSuperProperties(superProperties);
    m_sdk.enableLog(false);
    QXLogInfo("Tracking Register Channel: %1, Is First Day: %2", QStringLiteral("iquarn"),
              m_isFirstActiveDay ? QStringLiteral("YES") : QStringLiteral("NO"));
}

void QXTracking::countInitialData() {
    QString language;
    switch (QXLanguageUtil::currentAPPLanguageType()) {
    case QXLanguageTypeEnglish:
        language = QStringLiteral("英文");
        break;
    case QXLanguageTypeTraditionalChinese:
        language = QStringLiteral("繁体中文");
        break;
    default:
        language = QStringLiteral("简体中文");
        break;
    }
    instanceSet(QStringLiteral("pcLanguage"), language);
    instanceSet(QStringLiteral("appName"), QXMultTarget::requestAPPName());
    trackingEventProperties(QStringLiteral("pcBehavior"),
                            {{QStringLiteral("model"), QStringLiteral("公共部分")},
                             {QStringLiteral("type"), QStringLiteral("程序")},
                             {QStringLiteral("name"), QStringLiteral("PC程序-启动")}});
}

void QXTracking::flushAll() {
    std::lock_guard lock(m_lock);
    for (const auto &cache : m_caches)
        cache->execute(m_sdk);
    m_caches.clear();
    // Set while the queue is still locked: a call waiting for the lock then sees it and sends
    // at once instead of queuing behind a replay that has already run.
    m_hadRegistSuccessed.store(true);
}

void QXTracking::sendOrQueue(const std::shared_ptr<QXSACache> &cache) {
    if (!m_hadRegistSuccessed.load()) {
        std::lock_guard lock(m_lock);
        if (!m_hadRegistSuccessed.load()) {
            m_caches.push_back(cache);
            return;
        }
    }
    cache->execute(m_sdk);
}

// ---- identity and profile ------------------------------------------------------------------------

void QXTracking::trackingLogin() {
    if (!isEnabled()) return;
    sharedInstance().instanceLogin();
    requestMemberLevel();
}

void QXTracking::instanceLogin() {
    sendOrQueue(std::make_shared<QXSALoginCache>());
}

void QXTracking::logout() {
    if (!isEnabled()) return;
    sharedInstance().instanceLogout();
}

void QXTracking::instanceLogout() {
    // Before the start a logout is not queued.
    if (m_hadRegistSuccessed.load()) m_sdk.logout();
}

void QXTracking::set(const QString &profile, const qx::Value &content) {
    if (!isEnabled()) return;
    sharedInstance().instanceSet(profile, content);
}

void QXTracking::instanceSet(const QString &profile, const qx::Value &content) {
    if (profile.isEmpty() || !trackingPresent(content)) return;
    sendOrQueue(QXSAProfileCache::instanceWithProfile(profile, content));
    QXLogInfo("Tracking Profile: %1, Content: %2", profile, QString::fromUtf8(qx::toJson(content)));
}

void QXTracking::trackingWithSettings(const qx::ValueMap &settings) {
    if (!isEnabled()) return;
    sendOrQueue(QXSASettingsCache::instanceWithSettings(settings));
}

QXHook<void(QXTracking::OtpStatusCompletion)> &QXTracking::otpStatusFetchHook() {
    static QXHook<void(OtpStatusCompletion)> hook([](const OtpStatusCompletion &completion) {
        if (completion)
            completion({}, qx::Error{QStringLiteral("com.iquarn.customErrorDomain"),
                                     -1,
                                     QStringLiteral("the sign-in service is not available"),
                                     {}});
    });
    return hook;
}

QXHook<void(QXTracking::MemberLevelCompletion)> &QXTracking::memberLevelHook() {
    static QXHook<void(MemberLevelCompletion)> hook([](const MemberLevelCompletion &completion) {
        if (completion) completion(std::nullopt);
    });
    return hook;
}

void QXTracking::requestMemberLevel() {
    if (!isEnabled()) return;
    memberLevelHook()([](std::optional<qint64> level) {
        if (level) set(QStringLiteral("member_level"), QString::number(*level));
    });
}

std::optional<qx::ValueMap> QXTracking::dictionaryFromStorageValue(const qx::Value &value) {
    if (value.typeId() == QMetaType::QVariantMap) return value.toMap();
    if (value.typeId() == QMetaType::QString) {
        const auto parsed = qx::parseJson(value.toString().toUtf8());
        if (parsed && parsed->typeId() == QMetaType::QVariantMap) return parsed->toMap();
    }
    return std::nullopt;
}

qx::ValueMap QXTracking::chartStartupSettings(const qx::Value &trendStored, const qx::Value &chartStored) {
    qx::ValueMap settings;
    const auto trend = dictionaryFromStorageValue(trendStored);
    const QString trendValue = trend ? trackingTextOf(trend->value(QStringLiteral("value"))) : QString();
    settings.insert(QStringLiteral("PCPriceVolume"),
                    trendValue == QStringLiteral("price")    ? QStringLiteral("分价")
                    : trendValue == QStringLiteral("askBid") ? QStringLiteral("挂单分布")
                                                             : QStringLiteral("无"));

    const qx::ValueMap chart =
        chartStored.typeId() == QMetaType::QVariantMap ? chartStored.toMap() : qx::ValueMap();
    const auto putStored = [&](const char *key, const char *entry) {
        const qx::Value value = chart.value(QString::fromLatin1(entry));
        if (trackingPresent(value)) settings.insert(QString::fromLatin1(key), value);
    };
    putStored("PCPriceLine", "currentPriceLine");
    putStored("PCCostLine", "positionCostLine");
    putStored("PCDataLine", "dateSplitLine");

    const qx::Value gap = chart.value(QStringLiteral("gap"));
    QString gapName = QStringLiteral("不显示");
    if (gap.typeId() == QMetaType::QString) {
        const QString text = gap.toString();
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        if (digits.match(text).hasMatch())
            gapName = QStringLiteral("显示%1个").arg(text);
        else if (text == QStringLiteral("all"))
            gapName = QStringLiteral("全显示");
    }
    settings.insert(QStringLiteral("PCGAP"), gapName);

    const QString style = trackingTextOf(chart.value(QStringLiteral("chartStyle")));
    settings.insert(QStringLiteral("PCKlineMode"),
                    style == QStringLiteral("hollowCandle") ? QStringLiteral("空心线")
                    : style == QStringLiteral("bars")       ? QStringLiteral("美国线")
                    : style == QStringLiteral("line")       ? QStringLiteral("收盘价线")
                    : style == QStringLiteral("area")       ? QStringLiteral("山峰线")
                                                            : QStringLiteral("实心线"));
    const QString axis = trackingTextOf(chart.value(QStringLiteral("axisType")));
    settings.insert(QStringLiteral("PCCoordinate"),
                    axis == QStringLiteral("logScale")       ? QStringLiteral("对数坐标")
                    : axis == QStringLiteral("percentScale") ? QStringLiteral("百分比坐标")
                                                             : QStringLiteral("普通坐标"));

    return settings;
}

qx::ValueMap QXTracking::startupSettings() {
    QXPersistence &userStorage = QXPersistence::sharedPersistence();
    qx::ValueMap settings =
        chartStartupSettings(userStorage.objectForKeyInGroup(QStringLiteral("quoteMain-trend-chart-showings"),
                                                             kTrackingUserStorageGroup),
                             userStorage.objectForKeyInGroup(QStringLiteral("quoteMain-chart-showings"),
                                                             kTrackingUserStorageGroup));
    const QXPreference &preference = QXPreference::shared();
    settings.insert(QStringLiteral("PCMarketOrderAlert"), preference.showMktTradingTips());
    settings.insert(QStringLiteral("PCOrderConfirm"), preference.showOrderConfirmTips());
    settings.insert(QStringLiteral("PCShortAlert"), preference.showOrderShortTips());
    settings.insert(QStringLiteral("PCETHAlert"), preference.showExtendedHoursRiskAlert());
    settings.insert(QStringLiteral("PCMarketClosedAlert"), preference.showMarketClosedRiskAlert());
    settings.insert(QStringLiteral("PCPendingOrderReminder"), preference.showPendingOrderReminder());
    settings.insert(QStringLiteral("PCQuickModifyConfirm"), preference.showQuickModifyConfirmTips());

    const auto account = QXAccountUserInfo::current();
    const bool institution = account && account->isInstitutionLogin();
    settings.insert(QStringLiteral("PCBussinessAccount"),
                    institution ? QStringLiteral("机构账户") : QStringLiteral("个人经纪账户"));
    if (institution) {
        // The institution's account count is not kept by the account record yet, so
        // "PCInstitutionSubAcct" is left out.
        static const char *const categories[] = {"STL", "FA", "FFA", "TRS", "Multi_Omnibus"};
        const qint64 category =
            account->institution() ? account->institution()->masterAccountCategoryType() : 0;
        if (category >= 1 && category <= 5)
            settings.insert(QStringLiteral("InstitutionAcctType"),
                            QString::fromLatin1(categories[category - 1]));
    } else if (account) {
        settings.insert(QStringLiteral("status"), account->accountOpenType() == 0 ? QStringLiteral("注册")
                                                  : account->currentSelectAccountDeposit()
                                                      ? QStringLiteral("入金")
                                                      : QStringLiteral("开户"));
    }

    const auto user = QXHTTPProviders::userInfo();
    if (const auto i18n = user ? user->i18nConfigModel() : nullptr) {
        if (!i18n->region().isNull()) settings.insert(QStringLiteral("region"), i18n->region());
        if (!i18n->edition().isNull()) settings.insert(QStringLiteral("edition"), i18n->edition());
    }
    settings.insert(QStringLiteral("PCRefEffect"), preference.refreshAnimation());
    settings.insert(QStringLiteral("is_show_minichart"),
                    preference.watchListStyleModel().value(QStringLiteral("showsThumbnailTrend")).toBool());
    settings.insert(QStringLiteral("PCAddFav"), preference.addToWatchlistWhenPlaceOrder());

    const qx::Value kind = QXPersistence::defaultPersistence().objectForKey(
        QStringLiteral("com.iquarn.marketQuote.fut.localTopicTypeKey"));
    const bool byVariety =
        kind.canConvert<qint64>() && kind.typeId() != QMetaType::QString && kind.toLongLong() == 2;
    settings.insert(QStringLiteral("PcFutureKind"),
                    byVariety ? QStringLiteral("按品种") : QStringLiteral("按交易所"));
    return settings;
}

void QXTracking::trackingStartupSettings() {
    if (!isEnabled()) return;
    const qx::ValueMap settings = startupSettings();
    // The two-factor switches come from the sign-in service's answer, on their own.
    otpStatusFetchHook()([](const qx::Value &answer, const std::optional<qx::Error> &error) {
        if (error || answer.typeId() != QMetaType::QVariantMap) return;
        const qx::Value verify = answer.toMap().value(QStringLiteral("verify"));
        if (verify.typeId() != QMetaType::QVariantMap) return;
        set(QStringLiteral("PCTrade2factor"), verify.toMap().value(QStringLiteral("trade")));
        set(QStringLiteral("PCLogin2factor"), verify.toMap().value(QStringLiteral("signin")));
    });
    sharedInstance().trackingWithSettings(settings);
    QXLogInfo("Tracking Startup: %1", trackingPropertiesText(settings));
}

// ---- behaviour events ----------------------------------------------------------------------------

void QXTracking::trackingEvent(const QString &event, const qx::ValueMap &properties) {
    if (!isEnabled()) return;
    sharedInstance().trackingEventProperties(event, properties);
}

void QXTracking::trackingEventProperties(const QString &event, const qx::ValueMap &properties) {
    if (!isEnabled() || !trackingLegal(event) || properties.isEmpty()) return;
    sendOrQueue(QXSAEventCache::instanceWithEvent(event, properties));
    QXLogInfo("Tracking Event: %1, 模块: %2, 类型: %3, 事件: %4, properties: %5", event,
              properties.value(QStringLiteral("model")).toString(),
              properties.value(QStringLiteral("type")).toString(),
              properties.value(QStringLiteral("name")).toString(), trackingPropertiesText(properties));
}

void QXTracking::trackingBehaviorWithModel(const QString &model, const QString &type, const QString &name) {
    if (!trackingLegal(model) || !trackingLegal(type) || !trackingLegal(name)) return;
    trackingEvent(
        QStringLiteral("pcBehavior"),
        {{QStringLiteral("model"), model}, {QStringLiteral("type"), type}, {QStringLiteral("name"), name}});
}

void QXTracking::trackingBehaviorWithModel(const QString &model, const QString &type, const QString &name,
                                           const QString &trackSign, const qx::Value &requirementID) {
    if (!trackingLegal(model) || !trackingLegal(type) || !trackingLegal(name) || !trackingLegal(trackSign) ||
        !trackingPresent(requirementID))
        return;
    trackingEvent(QStringLiteral("pcBehavior"), {{QStringLiteral("model"), model},
                                                 {QStringLiteral("type"), type},
                                                 {QStringLiteral("name"), name},
                                                 {QStringLiteral("track_sign"), trackSign},
                                                 {QStringLiteral("requirement_id"), requirementID}});
}

void QXTracking::trackingBehaviorWithModel(const QString &model, const QString &type, const QString &name,
                                           const QString &trackSign, const qx::Value &requirementID,
                                           const QString &arriveFrom) {
    if (!trackingLegal(model) || !trackingLegal(type) || !trackingLegal(name) || !trackingLegal(trackSign) ||
        !trackingPresent(requirementID) || !trackingLegal(arriveFrom))
        return;
    trackingEvent(QStringLiteral("pcBehavior"), {{QStringLiteral("model"), model},
                                                 {QStringLiteral("type"), type},
                                                 {QStringLiteral("name"), name},
                                                 {QStringLiteral("track_sign"), trackSign},
                                                 {QStringLiteral("requirement_id"), requirementID},
                                                 {QStringLiteral("arriveFrom"), arriveFrom}});
}

void QXTracking::trackingBehaviorWithModelPrivate_parameter(const QString &model, const QString &type,
                                                            const QString &name,
                                                            const qx::ValueMap &privateParameter) {
    if (!trackingLegal(model) || !trackingLegal(type) || !trackingLegal(name) || privateParameter.isEmpty())
        return;
    trackingEvent(QStringLiteral("pcBehavior"), trackingMerged({{QStringLiteral("model"), model},
                                                                {QStringLiteral("type"), type},
                                                                {QStringLiteral("name"), name}},
                                                               privateParameter));
}

void QXTracking::trackingBehaviorWithModelPrivate_parameter(const QString &model, const QString &type,
                                                            const QString &name, const QString &trackSign,
                                                            const qx::Value &requirementID,
                                                            const qx::ValueMap &privateParameter) {
    if (!trackingLegal(model) || !trackingLegal(type) || !trackingLegal(name) || !trackingLegal(trackSign) ||
        !trackingPresent(requirementID) || privateParameter.isEmpty())
        return;
    trackingEvent(QStringLiteral("pcBehavior"),
                  trackingMerged({{QStringLiteral("model"), model},
                                  {QStringLiteral("type"), type},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("track_sign"), trackSign},
                                  {QStringLiteral("requirement_id"), requirementID}},
                                 privateParameter));
}

void QXTracking::trackingBehaviorTradeModelWithType(const QString &type, const QString &name,
                                                    const qx::Value &params) {
    if (!trackingLegal(type) || !trackingLegal(name)) return;
    qx::ValueMap properties{{QStringLiteral("model"), QStringLiteral("交易")},
                            {QStringLiteral("type"), type},
                            {QStringLiteral("name"), name}};
    if (params.typeId() == QMetaType::QVariantMap) properties = trackingMerged(properties, params.toMap());
    trackingEvent(QStringLiteral("pcBehavior"), properties);
}

void QXTracking::trackingBehaviorWithProperties(const qx::ValueMap &properties, const QString &trackSign,
                                                const qx::Value &requirementID) {
    if (!trackingLegal(trackSign) || !trackingPresent(requirementID) || properties.isEmpty()) return;
    qx::ValueMap copy = properties;
    copy.insert(QStringLiteral("track_sign"), trackSign);
    copy.insert(QStringLiteral("requirement_id"), requirementID);
    trackingEvent(QStringLiteral("dataStats"), copy);
}

void QXTracking::trackingEvent(const QString &event, const QString &trackSign, const qx::Value &requirementID,
                               const qx::ValueMap &privateParameter) {
    if (!trackingLegal(event) || !trackingLegal(trackSign) || !trackingPresent(requirementID)) return;
    qx::ValueMap properties{{QStringLiteral("track_sign"), trackSign},
                            {QStringLiteral("requirement_id"), requirementID}};
    if (!privateParameter.isEmpty()) properties = trackingMerged(properties, privateParameter);
    trackingEvent(event, properties);
}

void QXTracking::trackingPublicBehaviorWithType(const QString &type, const QString &name) {
    trackingBehaviorWithModel(QStringLiteral("公共部分"), type, name);
}

void QXTracking::trackingComponentBehaviorWithType(const QString &type, const QString &name) {
    trackingBehaviorWithModel(QStringLiteral("组件页面"), type, name);
}

void QXTracking::trackingMarketBehaviorWithType(const QString &type, const QString &name) {
    trackingBehaviorWithModel(QStringLiteral("行情页面"), type, name);
}

void QXTracking::trackingQuotesSideBehaviorWithName(const QString &name) {
    trackingBehaviorWithModel(QStringLiteral("行情"), QStringLiteral("右边栏详情"), name);
}

void QXTracking::trackingErrorBehaviorWithType(const QString &type, const QString &name) {
    trackingBehaviorWithModel(QStringLiteral("error"), type, name);
}

void QXTracking::trackingShortcutBehaviorWithName(const QString &name) {
    trackingBehaviorWithModel(QStringLiteral("通用"), QStringLiteral("快捷键"), name);
}

void QXTracking::trackingShortcutBehaviorWithName(const QString &name, const qx::ValueMap &privateParameter) {
    trackingBehaviorWithModelPrivate_parameter(QStringLiteral("通用"), QStringLiteral("快捷键"), name,
                                               privateParameter);
}

// ---- stock detail ----------------------------------------------------------------------------------

void QXTracking::trackingStockDetailWithOpenModel(const QXTrackingOpenModel &model) {
    if (!isEnabled()) return;
    QXTracking &tracking = sharedInstance();
    const qint64 now = qx::Clock::current().monotonicMs();
    {
        std::lock_guard lock(tracking.m_statsMutex);
        if (now - tracking.m_lastStockDetailMs <= 500) return;
        tracking.m_lastStockDetailMs = now;
    }
    trackingStockDetailWithSymbol(model.uniqueSymbol, model.market, model.secType, model.trackingArriveFrom);
}

void QXTracking::trackingStockDetailWithSymbol(const QString &symbol, const QString &market,
                                               const QString &secType, const QString &arriveFrom) {
    const QString name = QXTools::trackingMarketNameOfTrackingMarket(market, secType);
    if (symbol.isEmpty() || name.isEmpty()) return;
    trackingEvent(
        QStringLiteral("stockDetail"),
        {{QStringLiteral("symbol"), symbol},
         {QStringLiteral("type"), name},
         {QStringLiteral("arriveFrom"), arriveFrom.isEmpty() ? QStringLiteral("未知") : arriveFrom}});
}

// ---- quote statistics --------------------------------------------------------------------------------

void QXTracking::setQuoteLogSender(QuoteLogSender sender) {
    std::lock_guard lock(g_trackingMutex);
    g_quoteLogSender = std::move(sender);
}

void QXTracking::postQuoteLog(const qx::ValueMap &record) {
    if (!isEnabled() || record.isEmpty()) return;
    QuoteLogSender sender;
    {
        std::lock_guard lock(g_trackingMutex);
        sender = g_quoteLogSender;
    }
    if (sender) {
        sender(record);
        return;
    }
    // The answer is not read.
    QXStockEngine::quoteTrackingWithParams(record)->execute(
        [](const qx::Value &, const std::optional<qx::Error> &) {});
}

void QXTracking::trackingSearchWithSID(const QString &sid, qint64 index, const QString &symbol) {
    QXLogDebug("--> search %1 - %2", sid, index);
    if (sid.isEmpty() || symbol.isEmpty()) return;
    postQuoteLog({{QStringLiteral("sid"), sid},
                  {QStringLiteral("symbol"), symbol},
                  {QStringLiteral("index"), index},
                  {QStringLiteral("type"), QStringLiteral("event-quote-view")},
                  {QStringLiteral("arriveFrom"), QStringLiteral("搜索结果")}});
}

void QXTracking::trackingQuoteWithArriveFrom(const QString &arriveFrom, const QString &symbol) {
    if (symbol.isEmpty()) return;
    postQuoteLog({{QStringLiteral("type"), QStringLiteral("event-quote-view")},
                  {QStringLiteral("arriveFrom"), arriveFrom.isEmpty() ? QStringLiteral("未知") : arriveFrom},
                  {QStringLiteral("symbol"), symbol}});
}

QString QXTracking::getUploadTypeWithType(qint64) {
    return QStringLiteral("event-quote-bmp-refresh");
}

void QXTracking::trackingFreshQuoteCountWithMarket(const QString &market, qint64 type) {
    if (market.isEmpty() || !isEnabled()) return;
    QXLogDebug("--> bmp fresh quote %1 - %2", market, type);
    QXTracking &tracking = sharedInstance();
    std::lock_guard lock(tracking.m_statsMutex);
    ++tracking.m_freshQuoteCounts[market][getUploadTypeWithType(type)];
}

void QXTracking::trackingFreshQuoteCount() {
    std::vector<qx::ValueMap> records;
    {
        QXTracking &tracking = sharedInstance();
        std::lock_guard lock(tracking.m_statsMutex);
        for (auto &[market, types] : tracking.m_freshQuoteCounts) {
            for (auto &[type, count] : types) {
                if (count != 0)
                    records.push_back({{QStringLiteral("type"), type},
                                       {QStringLiteral("market"), market},
                                       {QStringLiteral("count"), count}});
                count = 0;
            }
        }
    }
    for (const qx::ValueMap &record : records)
        postQuoteLog(record);
}

// ---- names ---------------------------------------------------------------------------------------------

QString QXTracking::buriedNameOfQuoteMarket(qint64 marketType) {
    switch (marketType) {
    case 1:
        return QStringLiteral("行情-美股");
    case 2:
        return QStringLiteral("行情-港股");
    case 3:
    case 4:
    case 5:
        return QStringLiteral("行情-沪深");
    case 6:
        return QStringLiteral("行情-期货");
    case 8:
        return QStringLiteral("行情-伦敦");
    case 9:
        return QStringLiteral("行情-新加坡");
    case 10:
        return QStringLiteral("行情-澳洲");
    case 11:
        return QStringLiteral("行情-外汇");
    case 12:
        return QStringLiteral("行情-债券");
    case 14:
        return QStringLiteral("行情-新西兰");
    default:
        return {};
    }
}

QString QXTracking::buriedNameOfMarket(qint64 marketType) {
    switch (marketType) {
    case 1:
        return QStringLiteral("美股");
    case 2:
        return QStringLiteral("港股");
    case 3:
    case 4:
    case 5:
        return QStringLiteral("A股");
    case 6:
        return QStringLiteral("期货");
    case 8:
        return QStringLiteral("英股");
    case 9:
        return QStringLiteral("新加坡");
    case 10:
        return QStringLiteral("澳洲");
    case 11:
        return QStringLiteral("外汇");
    case 12:
        return QStringLiteral("债券");
    case 14:
        return QStringLiteral("新西兰");
    default:
        return {};
    }
}

QString QXTracking::buriedNameOfOrderType(qint64 orderType) {
    static const char *const names[] = {"市价单",
                                        "限价单",
                                        "止损单",
                                        "止损限价单",
                                        "跟踪止损单",
                                        "TWAP",
                                        "VWAP",
                                        "括号单",
                                        "竞价限价单",
                                        "竞价市价单",
                                        "收盘市价单",
                                        "跟踪止损限价单",
                                        "冰山单",
                                        "FAN",
                                        "CONVERT",
                                        "OASIS",
                                        "POV",
                                        "跟踪止损单（百分比）",
                                        "跟踪止损单（价差）",
                                        "开盘市价单"};
    if (orderType < 1 || orderType > 20) return {};
    return QString::fromUtf8(names[orderType - 1]);
}
