// The quotes core's work that serves the full tick-by-tick list of a security (every trade with
// its per-minute statistics), Hong Kong grey-market trading included.
//
// One cached page per security: a request is answered from it when it covers what the request
// asks, otherwise a page is fetched; requests that follow the live end are polled on the "tick"
// frequency, at most one fetch per security per pass. Every page is merged into the cache and
// every registered request is then told the cached page of its security.
//
// A page that does not connect to the cache (an old range a view scrolled to) never replaces
// the shared cache: the request that asked keeps it as its own page, so live views of the same
// security keep the current one. A looping page past a gap of at least `limit` indexes does
// replace it (the live end moved on).
//
// Threads: registration and removal come from views on the main thread; serving, loop passes
// and merges run on the application's core work queue and on the transport's completion
// thread; every answer reaches its view on the main thread. Locks: the request lock, then the
// cache lock, never the other way round, and no view is called while either is held.
#pragma once

#include "data/loop/QXBaseCore.h"
#include "data/loop/QXTradeTickRequests.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace qx {
class Executor;
}

// One page fetch as the work asks it.
struct QXTradeTickFetch {
    enum class Engine {
        stock,  // the quote service's tick page
        grey,   // the Hong Kong grey market's tick page
        minute, // the trades of one minute (`timestamp`)
    };
    Engine engine = Engine::stock;
    std::shared_ptr<QXSecurity> security;
    qint64 beginIndex = -1;
    qint64 endIndex = -1;
    qint64 limit = 0;
    qint64 timestamp = 0;
    bool isLoop = false;
};

class QXTradeTicksWork : public QXCoreWork, public QXSecurityMonitorProtocol, public QXTaskControlDelegate {
public:
    using Completion = std::function<void(const qx::Value &answer, const std::optional<qx::Error> &error)>;

    static inline const QString kLoopIdentifier = QStringLiteral("com.iquarn.tradeTickWorkIdentifier");
    // Boolean in a removal's user information: drop the security's cached page with it.
    static inline const QString kRemoveCacheDataUserInfoKey =
        QStringLiteral("com.mivo.tradeTickRemoveCacheDataUserInfoKey");
    // The error code of a minute between two cached minutes that has no trades.
    static constexpr qint64 kEmptyMinuteErrorCode = 30001;

    void workInitialize() override;

    // Registers (or replaces, by identifier) the request and answers it.
    void fetchTradeTicksWithRequest(const std::shared_ptr<QXTradeTickRequest> &request);
    using QXCoreWork::remove;
    void remove(const std::shared_ptr<QXCoreRequestModel> &model, const QVariantMap &userInfo) override;

    // The loop unit's action: a loop pass queued on the work queue.
    void loopAction();
    void transferAsyncRequest(const std::shared_ptr<QXTradeTickRequest> &request);
    void transferLoopAction();
    void fetchTradeTicksWithRequestIsLoop(const std::shared_ptr<QXTradeTickRequest> &request, bool isLoop);
    // Merges a fetched page into the cache (or into the asking request's own page), then tells
    // every request.
    void cacheResponse(const std::shared_ptr<QXTradeTickResponse> &response, const QXSecurity &security,
                       bool isLoop, qint64 limit, const QString &requestIdentifier = {});
    void callbackWithLoopState(bool isLoop);
    void callbackRequest(const std::shared_ptr<QXTradeTickRequest> &request, bool isLoop);
    void callbackRequest(const std::shared_ptr<QXTradeTickRequest> &request,
                         const std::optional<qx::Error> &error, bool isLoop);

    bool isLoopEnableOf(const std::shared_ptr<QXSecurity> &security) const;
    bool isRequestEnableOf(const std::shared_ptr<QXSecurity> &) const { return true; }

    void greyMarketStateChangedOfSecurity(QXSecurity &security) override;
    void taskProviderTaskControlStateChanged(QXTaskProvider &provider, QXTaskControlState state) override;

    // The shared cached page of the security (by identifier), or none.
    std::shared_ptr<const QXTradeTickResponse> cachedResponseOf(const QString &securityIdentifier) const;
    // The page a request is answered with: its own page when it scrolled away from the shared
    // one, else the shared page of its security.
    std::shared_ptr<const QXTradeTickResponse> responseForRequest(const QXTradeTickRequest &request) const;
    // The registered requests (a snapshot).
    QList<std::shared_ptr<QXTradeTickRequest>> requests();

    void workTeardown() override;

protected:
    // Sends the fetch; the completion may come on any thread. Tests answer it themselves.
    virtual void startFetch(const QXTradeTickFetch &fetch, Completion completion);
    // Where serving, loop passes and fetches on resume run: the core work queue.
    virtual qx::Executor &workQueue();

private:
    std::shared_ptr<QXTradeTicksWork> self();
    std::shared_ptr<QXTradeTickRequest> requestOf(QXTaskProvider &provider);
    void deliver(const std::shared_ptr<QXTradeTickRequest> &request, const std::optional<qx::Error> &error);

    mutable std::recursive_mutex m_requestMutex; // the request cache and the security monitors
    mutable std::recursive_mutex m_cacheMutex;   // the pages below
    QHash<QString, std::shared_ptr<const QXTradeTickResponse>> m_tradeTickResponses;
    // Pages that did not connect to the shared page, by the identifier of the request that asked.
    QHash<QString, std::shared_ptr<const QXTradeTickResponse>> m_detachedResponses;
};

class QXQuotesCore;

// The quotes core's tick entry points: the request goes to the core's tick work (made on first
// use); nothing while no factory is registered for it.
void QXQuotesCoreFetchTradeTickWithRequest(QXQuotesCore &core,
                                           const std::shared_ptr<QXTradeTickRequest> &request);
void QXQuotesCoreFetchTradeTickBriefWithRequest(QXQuotesCore &core,
                                                const std::shared_ptr<QXTradeTickBriefRequest> &request);

// Registers the two tick works with the quotes core and routes the withdrawal of tick requests to
// them (the routes once per process).
void installTradeTickWorks();
