// The quotes core's work that serves the short list of latest trades of a security (the tick
// panel beside a quote): stocks, warrants, options, crypto assets and futures.
//
// A latest request follows the live end: the security's cached list is polled on the "tick"
// frequency (one fetch per security in flight), takes pushed ticks between polls, and every
// change reaches every running latest request of the security. A request with a begin index
// asks an older page and gets that page alone; it never changes the cache. Cached lists stay
// short: past 500 items the oldest 400 go. A quote-level or market-status change empties the
// caches and fetches every running request anew.
//
// Threads: registration and removal on the caller's thread, loop passes and fetch answers on
// the main thread, pushes translated on a high-priority worker queue; answers always reach the
// views on the main thread, never while a lock of the work is held.
#pragma once

#include "core/utilities/QXHook.h"
#include "data/loop/QXBaseCore.h"
#include "data/loop/QXTradeTickRequests.h"
#include "platform/notification_center.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class MQTTManager;

inline const QString kQXMarketStatusChangedNotification =
    QStringLiteral("com.iquarn.notification.marketStatusChanged");

// One page fetch of the brief tick work.
struct QXTradeTickBriefFetch {
    enum class Engine { futures, crypto, option, grey, stock };
    Engine engine = Engine::stock;
    std::shared_ptr<QXSecurity> security;
    qint64 beginIndex = -1; // futures: the tick id
    qint64 endIndex = -1;
    qint64 limit = 0;
    qint64 pageDirection = -1; // futures: -1 from the latest, 1 forward
    bool manualRefresh = false;
    bool isLoop = false;
};

class QXTradeTicksBriefWork : public QXCoreWork, public QXTaskControlDelegate {
public:
    using Completion = std::function<void(const qx::Value &answer, const std::optional<qx::Error> &error)>;
    using Model = QXTradeTickBriefResponseModel;
    using ModelPtr = std::shared_ptr<const QXTradeTickBriefResponseModel>;

    static inline const QString kLoopIdentifier = QStringLiteral("com.iquarn.tradeTickBriefWorkIdentifier");
    static constexpr qsizetype kCacheLimit = 500;
    static constexpr qsizetype kCacheTrim = 400;

    // Whether the quote basics allow polling the request's security now; nothing while no
    // checker is installed (the market's panel status decides).
    static QXHook<std::optional<bool>(const QXTradeTickBriefRequest &request)> &canLoopBriefTickFor();

    ~QXTradeTicksBriefWork() override;
    void workInitialize() override;
    void workTeardown() override;

    void fetchTradeTicksWithRequest(const std::shared_ptr<QXTradeTickBriefRequest> &request);
    using QXCoreWork::remove;
    void remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &userInfo) override;

    void loopAction();
    void refreshAllTasks();
    void requestWithRequest(const std::shared_ptr<QXTradeTickBriefRequest> &request, bool isLoop);
    void handleResponse(const qx::Value &answer, const std::shared_ptr<QXTradeTickBriefRequest> &request,
                        bool isLoop, bool isLoopLatestRequest);
    void handleMQTTResponse(const QVariantMap &page, const std::shared_ptr<QXSecurity> &security);
    bool cacheResponse(const std::shared_ptr<Model> &model, const QXSecurity &security, bool isMqtt,
                       bool isLoop, bool isLoopLatestRequest);
    void callbackOfSecurity(const std::shared_ptr<QXSecurity> &security, const ModelPtr &model,
                            const std::optional<qx::Error> &error);
    void callbackWithRequest(const std::shared_ptr<QXTradeTickBriefRequest> &request, const ModelPtr &model,
                             const std::optional<qx::Error> &error);
    bool isNeedManualFresh(const QXSecurity &security) const;

    // Push subscription of a latest request's security (once per security) and its removal.
    void setupMqtt(const std::shared_ptr<QXTradeTickBriefRequest> &request);
    void removeMqtt(const std::shared_ptr<QXTradeTickBriefRequest> &request);

    void taskProviderTaskControlStateChanged(QXTaskProvider &, QXTaskControlState) override {}

    // Snapshots.
    ModelPtr cachedModelOf(const QString &securityIdentifier) const;
    QList<std::shared_ptr<QXTradeTickBriefRequest>> requests();
    QSet<QString> requestingSymbols() const;
    std::optional<QStringList> topicsOf(const QString &securityIdentifier) const;

protected:
    // Sends the fetch; the answer comes on the main thread. Tests answer it themselves.
    virtual void startFetch(const QXTradeTickBriefFetch &fetch, Completion completion);
    // Where pushed ticks are translated and cached.
    virtual void runPushTranslation(std::function<void()> task);

private:
    std::shared_ptr<QXTradeTicksBriefWork> self();
    bool networkDisconnected() const;
    bool canLoop(const QXTradeTickBriefRequest &request) const;
    void observePushes(const std::shared_ptr<QXSecurity> &security);

    mutable std::recursive_mutex m_requestMutex;
    mutable std::recursive_mutex m_ticksMutex;
    mutable std::recursive_mutex m_requestingMutex;
    mutable std::recursive_mutex m_topicsMutex;
    QHash<QString, ModelPtr> m_tradeTicks;
    QSet<QString> m_requestingSymbols;
    QHash<QString, QStringList> m_topicsMap;
    QHash<QString, qx::NotificationCenter::Token> m_pushTokens; // one stream observer per security
    QList<qx::NotificationCenter::Token> m_stateTokens;
    // The push manager of the quotes core when the work was made: its topics and its stream.
    std::shared_ptr<MQTTManager> m_pushManagerHold;
    MQTTManager *m_pushManager = nullptr;
};
