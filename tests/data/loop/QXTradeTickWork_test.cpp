// The full tick work on a scripted fetch: serving from the cache or fetching, merging pages into
// the shared cache (an old page a view scrolled to stays that view's own), one looping fetch per
// security, removal with and without the cache, and the grey-market monitor of the requests left.
#include "core/utilities/JSONObjectMappable.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXPanelStatusWork.h"
#include "data/loop/QXTradeTickWork.h"
#include "data/loop/QXUserCore.h"
#include "loop_test_support.h"
#include "net/http/QXHTTPFailedInfoModel.h"
#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace qx_trade_tick_work_test {

class InlineExecutor final : public qx::Executor {
public:
    void post(qx::Task task) override { task(); }
    bool isCurrent() const override { return true; }
};

// Keeps every fetch and its completion; runs the work's queue inline.
class ScriptedTicksWork : public QXTradeTicksWork {
public:
    struct Sent {
        QXTradeTickFetch fetch;
        Completion completion;
    };
    QList<Sent> sent;
    InlineExecutor inlineQueue;

protected:
    void startFetch(const QXTradeTickFetch &fetch, Completion completion) override {
        sent.append({fetch, std::move(completion)});
    }
    qx::Executor &workQueue() override { return inlineQueue; }
};

struct Answer {
    std::shared_ptr<const QXTradeTickResponse> response;
    std::optional<qx::Error> error;
};

class Target : public QXTradeTickResponseTarget {
public:
    QList<Answer> answers;
    void tradeTickRequest(const std::shared_ptr<QXTradeTickRequest> &,
                          const std::shared_ptr<const QXTradeTickResponse> &response,
                          const std::optional<qx::Error> &error) override {
        answers.append({response, error});
    }
};

// A page first…last with the given minutes (start, first index, last index).
QVariantMap pageJson(qint64 first, qint64 last, QList<std::array<qint64, 3>> minutes = {}) {
    QVariantList items;
    for (qint64 i = first; i <= last; ++i)
        items.append(QVariantMap{{"index", i}, {"time", i}, {"price", 1}, {"volume", 1}});
    if (minutes.isEmpty()) minutes.append({0, first, last});
    QVariantList stats;
    for (const auto &m : minutes)
        stats.append(QVariantMap{{"timestamp", m[0]}, {"beginIndex", m[1]}, {"endIndex", m[2]}});
    return {{"beginIndex", first}, {"endIndex", last}, {"items", items}, {"stats", stats}};
}

std::shared_ptr<QXTradeTickResponse> page(qint64 first, qint64 last,
                                          QList<std::array<qint64, 3>> minutes = {}) {
    return JSONObject::modelFromJSON<QXTradeTickResponse>(pageJson(first, last, std::move(minutes)));
}

class TradeTicksWorkTest : public qx::test::LoopApplicationTest {
protected:
    std::shared_ptr<ScriptedTicksWork> work;

    void SetUp() override {
        startApplication();
        user = application->activateUserCoreWithUUID("U1");
        work = QXCoreWork::workWithCore<ScriptedTicksWork>(user->quotesCore());
    }
    void TearDown() override {
        work->workTeardown();
        work.reset();
        application->signOutUserCore("U1");
        user.reset();
        stopApplication();
    }

    std::shared_ptr<QXSecurity> stock(const QString &symbol, const QString &market = "HK") {
        return user->quotesCore()->securityWithStock(QXStockModel::stockWithSTKSymbol(symbol, market));
    }
    std::shared_ptr<QXTradeTickRequest> request(const std::shared_ptr<QXSecurity> &security,
                                                const std::shared_ptr<Target> &target, qint64 begin = -1,
                                                qint64 end = -1, qint64 time = 0) {
        auto r = std::make_shared<QXTradeTickRequest>(security, target);
        r->setBeginIndex(begin);
        r->setEndIndex(end);
        r->setTimeinterval(time);
        return r;
    }
    // Answers the latest fetch with a page (or an error).
    void answer(const QVariantMap &json) {
        ASSERT_FALSE(work->sent.isEmpty());
        work->sent.last().completion(json, std::nullopt);
    }
};

// Step by step: a request is served from the cache when the cache covers it, else a page is
// fetched; a minute between two cached minutes without trades of its own is error 30001.
TEST_F(TradeTicksWorkTest, ServesFromTheCacheOnlyWhatItCovers) {
    const auto security = stock("00700");
    // Cache 50…400: minutes 12:33 (50…59), 12:34 (60…99), 12:36 (100…400); 12:35 had no trades.
    const qint64 m33 = 45180000, m34 = m33 + 60000, m36 = m33 + 180000;
    work->cacheResponse(page(50, 400, {{m33, 50, 59}, {m34, 60, 99}, {m36, 100, 400}}), *security, false,
                        200);
    struct Case {
        const char *name;
        qint64 begin, end, time, limit;
        bool served;
        qint64 errorCode;
    };
    for (const Case &c : {
             Case{"indexes inside", 100, 300, 0, 200, true, 0},
             Case{"indexes reaching below", 40, 300, 0, 200, false, 0},
             Case{"indexes reaching above", 100, 450, 0, 200, false, 0},
             Case{"a cached minute with enough ticks before its end", 0, 0, m34 + 56789, 50, true, 0},
             Case{"a cached minute with too few ticks before its end", 0, 0, m34 + 56789, 51, false, 0},
             Case{"the last cached minute", 0, 0, m36 + 1, 10, false, 0},
             Case{"a minute before the cache", 0, 0, m33 - 1, 10, false, 0},
             Case{"a minute between cached minutes", 0, 0, m34 + 60000, 10, false, 30001},
             Case{"a minute after the cache", 0, 0, m36 + 60000, 10, false, 0},
         }) {
        SCOPED_TRACE(c.name);
        auto target = std::make_shared<Target>();
        auto r = request(security, target, c.time ? -1 : c.begin, c.time ? -1 : c.end, c.time);
        r->setLimit(c.limit);
        const qsizetype sent = work->sent.size();
        work->transferAsyncRequest(r);
        const bool fetched = work->sent.size() > sent;
        EXPECT_EQ(fetched, !c.served && !c.errorCode);
        if (fetched && c.time) {
            EXPECT_EQ(work->sent.last().fetch.engine, QXTradeTickFetch::Engine::minute);
            EXPECT_EQ(work->sent.last().fetch.timestamp, c.time);
        }
        ASSERT_EQ(target->answers.size(), fetched ? 0 : 1);
        if (c.served) {
            EXPECT_EQ(target->answers.first().response->endIndex(), 400);
        }
        if (c.errorCode) {
            const auto record = QXHTTPFailedInfoModel::fromKeyValues(
                QXErrorConstructor::customizedErrorInfo(*target->answers.first().error));
            ASSERT_TRUE(record);
            EXPECT_EQ(record->error_code(), c.errorCode);
        }
    }
}

// Pages merge into the shared cache by how they meet it; every merge tells every request.
TEST_F(TradeTicksWorkTest, PagesMergeIntoTheCacheByHowTheyMeetIt) {
    struct Case {
        const char *name;
        qint64 first, last;
        bool isLoop;
        qint64 cachedFirst, cachedLast;
    };
    for (const Case &c : {
             Case{"a looping page that continues it", 401, 420, true, 0, 420},
             Case{"a short detached looping page", 600, 610, true, 0, 400},
             Case{"a long detached looping page (the live end moved on)", 600, 799, true, 600, 799},
             Case{"a detached live page", 600, 610, false, 600, 610},
             Case{"a page covering it", 0, 500, false, 0, 500},
             Case{"a page inside it", 10, 20, false, 0, 400},
         }) {
        SCOPED_TRACE(c.name);
        const auto security = stock("00700");
        work->remove(std::make_shared<QXTradeTickRequest>(security, nullptr),
                     {{QXTradeTicksWork::kRemoveCacheDataUserInfoKey, true}});
        work->cacheResponse(page(0, 400), *security, false, 200);
        auto target = std::make_shared<Target>();
        auto live = request(security, target);
        work->fetchTradeTicksWithRequest(live);
        target->answers.clear();
        work->cacheResponse(page(c.first, c.last), *security, c.isLoop, 200);
        const auto cached = work->cachedResponseOf(security->identifier());
        EXPECT_EQ(cached->beginIndex(), c.cachedFirst);
        EXPECT_EQ(cached->endIndex(), c.cachedLast);
        EXPECT_EQ(cached->items().size(), c.cachedLast - c.cachedFirst + 1);
        ASSERT_EQ(target->answers.size(), 1);
        EXPECT_EQ(target->answers.first().response, cached);
        work->remove(live, {});
    }
}

// An old page a view scrolls to never replaces the shared cache: live views keep the current
// page, the view that asked gets its own, and its next older page joins that one.
TEST_F(TradeTicksWorkTest, AHistoryPageStaysWithTheViewThatAskedForIt) {
    const auto security = stock("00700");
    auto liveTarget = std::make_shared<Target>();
    auto historyTarget = std::make_shared<Target>();
    work->fetchTradeTicksWithRequest(request(security, liveTarget));
    answer(pageJson(900, 1000));

    auto history = request(security, historyTarget, 100, 300);
    work->fetchTradeTicksWithRequest(history);
    EXPECT_EQ(work->sent.last().fetch.beginIndex, 100);
    answer(pageJson(100, 300));
    EXPECT_EQ(work->cachedResponseOf(security->identifier())->beginIndex(), 900);
    EXPECT_EQ(liveTarget->answers.last().response->beginIndex(), 900);
    EXPECT_EQ(historyTarget->answers.last().response->beginIndex(), 100);

    history->setBeginIndex(0);
    history->setEndIndex(150);
    work->transferAsyncRequest(history);
    answer(pageJson(0, 150));
    EXPECT_EQ(historyTarget->answers.last().response->beginIndex(), 0);
    EXPECT_EQ(historyTarget->answers.last().response->endIndex(), 300);
    EXPECT_EQ(liveTarget->answers.last().response->beginIndex(), 900);

    // The live end moves on: both views hear it, each with its own page.
    work->transferLoopAction();
    EXPECT_TRUE(work->sent.last().fetch.isLoop);
    EXPECT_EQ(work->sent.last().fetch.beginIndex, 1000);
    answer(pageJson(1000, 1010));
    EXPECT_EQ(liveTarget->answers.last().response->endIndex(), 1010);
    EXPECT_EQ(historyTarget->answers.last().response->endIndex(), 300);
}

TEST_F(TradeTicksWorkTest, LoopPassesFetchOncePerSecurityForRunningLiveRequests) {
    const auto tencent = stock("00700");
    const auto hsbc = stock("00005");
    auto target = std::make_shared<Target>();
    auto a = request(tencent, target);
    auto b = request(tencent, target);
    auto c = request(hsbc, target);
    auto history = request(hsbc, target, 0, 10);
    for (const auto &r : {a, b, c, history})
        work->fetchTradeTicksWithRequest(r);
    work->sent.clear();

    work->transferLoopAction();
    ASSERT_EQ(work->sent.size(), 2);
    EXPECT_TRUE(work->sent[0].fetch.isLoop && work->sent[1].fetch.isLoop);

    // Suspended requests are skipped; a market that may not loop is skipped.
    work->sent.clear();
    a->suspendTask();
    b->suspendTask();
    user->panelStatusWork()->setStatusOfMarket("HK", QXPanelStatusModel{false});
    work->transferLoopAction();
    EXPECT_TRUE(work->sent.isEmpty());
    user->panelStatusWork()->setStatusOfMarket("HK", QXPanelStatusModel{true});
    work->transferLoopAction();
    ASSERT_EQ(work->sent.size(), 1);
    EXPECT_EQ(work->sent.first().fetch.security, hsbc);

    // Resuming fetches that request at once.
    work->sent.clear();
    a->resumeTask();
    ASSERT_EQ(work->sent.size(), 1);
    EXPECT_FALSE(work->sent.first().fetch.isLoop);
}

TEST_F(TradeTicksWorkTest, AFailedFetchReachesTheViewOnlyWhenItWasNotLooping) {
    const auto security = stock("00700");
    auto target = std::make_shared<Target>();
    work->fetchTradeTicksWithRequest(request(security, target));
    work->sent.last().completion({}, qx::Error{"test", 7, "down", {}});
    ASSERT_EQ(target->answers.size(), 1);
    EXPECT_EQ(target->answers.first().error->code, 7);

    work->transferLoopAction();
    work->sent.last().completion({}, qx::Error{"test", 7, "down", {}});
    work->sent.last().completion(QVariantList{}, std::nullopt); // not a page
    EXPECT_EQ(target->answers.size(), 1);
}

// Removing a request drops the cache only when asked and no other request shows the security;
// the grey-market monitor stays while any request of the security is left.
TEST_F(TradeTicksWorkTest, RemovalKeepsWhatTheRemainingRequestsOfTheSecurityNeed) {
    const auto security = stock("00700");
    auto target = std::make_shared<Target>();
    auto first = request(security, target);
    auto second = request(security, target);
    work->fetchTradeTicksWithRequest(first);
    work->fetchTradeTicksWithRequest(second);
    answer(pageJson(0, 10));
    const auto monitored = [&] {
        for (const auto &monitor : security->updateMonitors())
            if (monitor.get() == static_cast<QXSecurityMonitorProtocol *>(work.get())) return true;
        return false;
    };
    ASSERT_TRUE(monitored());
    const QVariantMap drop{{QXTradeTicksWork::kRemoveCacheDataUserInfoKey, true}};

    work->remove(first, drop);
    EXPECT_TRUE(work->cachedResponseOf(security->identifier()));
    EXPECT_TRUE(monitored());

    work->remove(second, {});
    EXPECT_TRUE(work->cachedResponseOf(security->identifier()));
    EXPECT_FALSE(monitored());

    work->fetchTradeTicksWithRequest(second);
    work->remove(second, drop);
    EXPECT_FALSE(work->cachedResponseOf(security->identifier()));
}

} // namespace qx_trade_tick_work_test
