// The analytics facade: the one entry point through which the terminal reports user behaviour,
// profile facts and quote statistics.
//
// Behaviour events, profile properties, settings and the login go to the analytics service
// (qx::AnalyticsSink by default). Until the facade has been started (startTracking: once per
// process, on the main thread) and has replayed what came before, every such call is queued as
// an analytics cache and replayed in order once; logout() before the start is dropped. The
// decision "queue or send" is made under the queue's lock, so a call that arrives while the
// replay finishes is sent, never left behind in the queue.
//
// Quote statistics (search results, quote views, refresh counts) are posted to the quote
// service's log endpoint instead; their answers are ignored.
//
// The setting "analytics.enabled" (default true) turns all of it off: nothing is queued, sent
// or posted.
#pragma once

#include "core/utilities/QXHook.h"
#include "core/utilities/QXSemaphoreLock.h"
#include "diagnostics/analytics/QXSACache.h"
#include "diagnostics/analytics/analytics_sink.h"
#include "platform/error.h"
#include "platform/value.h"

#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// What the stock-detail event reads of the quote page's open model.
struct QXTrackingOpenModel {
    QString uniqueSymbol;
    QString market;
    QString secType;
    QString trackingArriveFrom;
};

class QXTracking {
public:
    // The process's facade (made on first use, on the process's sink).
    static QXTracking &sharedInstance();
    // Tests install their own (nullptr: back to the process's one).
    static void setSharedInstance(std::shared_ptr<QXTracking> tracking);

    // A facade that talks to `sdk` (which must outlive it) and keeps its first-day file at
    // `firstDayFile` (empty: "com.iquarn.analytics.firstDay.plist" in the documents folder).
    explicit QXTracking(qx::AnalyticsSDK &sdk, QString firstDayFile = QString());

    static bool isEnabled();

    // ---- start and identity ----------------------------------------------------------------

    // Starts the facade once per process: the work runs on the main thread (posted).
    static void startTracking();
    // The start work itself (tests call it on the main thread).
    void startTrackingWork();
    static void trackingLogin();
    static void logout();
    static void set(const QString &profile, const qx::Value &content);
    void trackingWithSettings(const qx::ValueMap &settings);
    static void trackingStartupSettings();
    // The start-up settings profile (without the two-factor entries).
    static qx::ValueMap startupSettings();
    // Its chart entries from the stored "quoteMain-trend-chart-showings" and
    // "quoteMain-chart-showings" values.
    static qx::ValueMap chartStartupSettings(const qx::Value &trendStored, const qx::Value &chartStored);
    // The member level as the profile property "member_level" (its text), when the user has one.
    static void requestMemberLevel();

    // The sign-in service's two-factor status (GET "/api/v1/otp/status"; an answer map may hold
    // "verify" with "trade" and "signin"). The sign-in area installs it; until then it fails.
    using OtpStatusCompletion =
        std::function<void(const qx::Value &answer, const std::optional<qx::Error> &error)>;
    static QXHook<void(OtpStatusCompletion)> &otpStatusFetchHook();
    // The signed-in user's member level (the profile's getUserLevel:); nothing until the sign-in
    // area installs it.
    using MemberLevelCompletion = std::function<void(std::optional<qint64> level)>;
    static QXHook<void(MemberLevelCompletion)> &memberLevelHook();

    // ---- behaviour events --------------------------------------------------------------------

    static void trackingBehaviorWithModel(const QString &model, const QString &type, const QString &name);
    static void trackingBehaviorWithModel(const QString &model, const QString &type, const QString &name,
                                          const QString &trackSign, const qx::Value &requirementID);
    static void trackingBehaviorWithModel(const QString &model, const QString &type, const QString &name,
                                          const QString &trackSign, const qx::Value &requirementID,
                                          const QString &arriveFrom);
    static void trackingBehaviorWithModelPrivate_parameter(const QString &model, const QString &type,
                                                           const QString &name,
                                                           const qx::ValueMap &privateParameter);
    static void trackingBehaviorWithModelPrivate_parameter(const QString &model, const QString &type,
                                                           const QString &name, const QString &trackSign,
                                                           const qx::Value &requirementID,
                                                           const qx::ValueMap &privateParameter);
    static void trackingBehaviorTradeModelWithType(const QString &type, const QString &name,
                                                   const qx::Value &params);
    static void trackingBehaviorWithProperties(const qx::ValueMap &properties, const QString &trackSign,
                                               const qx::Value &requirementID);
    static void trackingEvent(const QString &event, const QString &trackSign, const qx::Value &requirementID,
                              const qx::ValueMap &privateParameter);
    static void trackingPublicBehaviorWithType(const QString &type, const QString &name);
    static void trackingComponentBehaviorWithType(const QString &type, const QString &name);
    static void trackingMarketBehaviorWithType(const QString &type, const QString &name);
    static void trackingQuotesSideBehaviorWithName(const QString &name);
    static void trackingErrorBehaviorWithType(const QString &type, const QString &name);
    static void trackingShortcutBehaviorWithName(const QString &name);
    static void trackingShortcutBehaviorWithName(const QString &name, const qx::ValueMap &privateParameter);
    static void trackingEvent(const QString &event, const qx::ValueMap &properties);
    // The instance form: sends when registered, else queues; then the info log line.
    void trackingEventProperties(const QString &event, const qx::ValueMap &properties);

    // ---- stock detail ------------------------------------------------------------------------

    // Only when more than 0.5 s of the monotonic clock passed since the last accepted call.
    static void trackingStockDetailWithOpenModel(const QXTrackingOpenModel &model);
    static void trackingStockDetailWithSymbol(const QString &symbol, const QString &market,
                                              const QString &secType, const QString &arriveFrom);

    // ---- quote statistics --------------------------------------------------------------------

    static void trackingSearchWithSID(const QString &sid, qint64 index, const QString &symbol);
    static void trackingQuoteWithArriveFrom(const QString &arriveFrom, const QString &symbol);
    static void trackingFreshQuoteCountWithMarket(const QString &market, qint64 type);
    static void trackingFreshQuoteCount();
    static QString getUploadTypeWithType(qint64 type);
    // Where quote-log records go: the quote service's "/log" unless a test set another sender
    // (an empty function restores it).
    using QuoteLogSender = std::function<void(const qx::ValueMap &record)>;
    static void setQuoteLogSender(QuoteLogSender sender);

    // ---- helpers -----------------------------------------------------------------------------

    // A map as it is; a JSON text of an object as that object; anything else nothing.
    static std::optional<qx::ValueMap> dictionaryFromStorageValue(const qx::Value &value);
    static QString buriedNameOfQuoteMarket(qint64 marketType);
    static QString buriedNameOfMarket(qint64 marketType);
    static QString buriedNameOfOrderType(qint64 orderType);

    // ---- state -------------------------------------------------------------------------------

    bool hadRegistSuccessed() const { return m_hadRegistSuccessed.load(); }
    bool isFirstActiveDay() const { return m_isFirstActiveDay; }
    QString firstActiveDayInterval() const { return m_firstActiveDayInterval; }
    int cachedCount();
    QString firstDayFile() const;

private:
    void setupActiveInfo();
    void setFirstDayProperty();
    void registerSensorSDK();
    void countInitialData();
    void flushAll();
    // Sends at once when registered, else queues `cache`; decided under the lock.
    void sendOrQueue(const std::shared_ptr<QXSACache> &cache);
    void instanceLogin();
    void instanceLogout();
    void instanceSet(const QString &profile, const qx::Value &content);
    static void postQuoteLog(const qx::ValueMap &record);

    qx::AnalyticsSDK &m_sdk;
    QString m_firstDayFile;
    std::atomic<bool> m_startRequested{false};
    std::atomic<bool> m_hadRegistSuccessed{false};
    bool m_isFirstActiveDay = false;
    QString m_firstActiveDayInterval;
    QXSemaphoreLock m_lock;
    std::vector<std::shared_ptr<QXSACache>> m_caches;
    std::mutex m_statsMutex;
    std::map<QString, std::map<QString, qint64>> m_freshQuoteCounts;
    qint64 m_lastStockDetailMs = 0;
};
