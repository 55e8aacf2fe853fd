// The brief tick work on a scripted fetch and a silent push client: registration and its first
// answers, one latest fetch per security, the cache's order and size rules, older pages, pushed
// ticks joining the cache, the quote-level refresh, and the push topics of the last request.
#include "core/security/QXSecurity.h"
#include "core/utilities/JSONObjectMappable.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXAuthInfoWork.h"
#include "data/loop/QXTradeTickBriefPush.h"
#include "data/loop/QXTradeTickBriefWork.h"
#include "data/loop/QXUserCore.h"
#include "loop_test_support.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTPublisher.h"
#include "net/push/mqtt_client.h"
#include "platform/dispatch.h"
#include "quote_tick.pb.h"

#include <gtest/gtest.h>

namespace qx_trade_tick_brief_work_test {

class ScriptedBriefWork : public QXTradeTicksBriefWork {
public:
    struct Sent {
        QXTradeTickBriefFetch fetch;
        Completion completion;
    };
    QList<Sent> sent;

protected:
    void startFetch(const QXTradeTickBriefFetch &fetch, Completion completion) override {
        sent.append({fetch, std::move(completion)});
    }
    void runPushTranslation(std::function<void()> task) override { task(); }
};

class Target : public QXTradeTickBriefResponseTarget {
public:
    QList<std::shared_ptr<const QXTradeTickBriefResponseModel>> answers;
    QList<std::optional<qx::Error>> errors;
    void tradeTickRequest(const std::shared_ptr<QXTradeTickBriefRequest> &,
                          const std::shared_ptr<const QXTradeTickBriefResponseModel> &response,
                          const std::optional<qx::Error> &error) override {
        answers.append(response);
        errors.append(error);
    }
};

// Ticks first…last, one per second of `time0`, or at the given times.
QVariantMap pageJson(qint64 first, qint64 last, qint64 time0 = 0) {
    QVariantList items;
    for (qint64 i = first; i <= last; ++i)
        items.append(
            QVariantMap{{"index", i}, {"time", time0 + i * 1000}, {"price", "2.5"}, {"volume", 100}});
    return {{"beginIndex", first}, {"endIndex", last + 1}, {"items", items}};
}

std::shared_ptr<QXTradeTickBriefResponseModel> model(const QVariantMap &json) {
    return JSONObject::modelFromJSON<QXTradeTickBriefResponseModel>(json);
}

class TradeTicksBriefWorkTest : public qx::test::LoopApplicationTest {
protected:
    std::shared_ptr<MQTTManager> push;
    std::shared_ptr<ScriptedBriefWork> work;
    bool hkRealTime = true;
    QXHookOverride permissions = QXQuotePermissionsHook().override([this] {
        QXQuotePermissions p;
        p.hkRealTime = hkRealTime;
        return p;
    });

    void SetUp() override {
        startApplication();
        push = qx::test::silentPushManager();
        QXQuotesCore::setPushManager(push);
        user = application->activateUserCoreWithUUID("U1");
        work = QXCoreWork::workWithCore<ScriptedBriefWork>(user->quotesCore());
    }
    void TearDown() override {
        work->workTeardown();
        work.reset();
        application->signOutUserCore("U1");
        user.reset();
        QXQuotesCore::setPushManager(nullptr);
        stopApplication();
    }

    std::shared_ptr<QXSecurity> stock(const QString &symbol) {
        return user->quotesCore()->securityWithStock(QXStockModel::stockWithSTKSymbol(symbol, "HK"));
    }
    std::shared_ptr<QXTradeTickBriefRequest> request(const std::shared_ptr<QXSecurity> &security,
                                                     const std::shared_ptr<Target> &target,
                                                     qint64 begin = -1) {
        auto r = std::make_shared<QXTradeTickBriefRequest>(security, target);
        r->setBeginIndex(begin);
        return r;
    }
    void answer(int sent, const QVariantMap &json) { work->sent[sent].completion(json, std::nullopt); }
    // The push connection's subscriptions: topic → how many subscribed it.
    QMap<QString, qint64> subscriptions() const {
        QMap<QString, qint64> out;
        const auto map = push->defaultMQ()->topicsMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), it.value().count);
        return out;
    }
};

TEST_F(TradeTicksBriefWorkTest, ASecurityWithoutTheQuoteLevelGetsOneEmptyAnswerAndIsNotKept) {
    hkRealTime = false;
    auto target = std::make_shared<Target>();
    work->fetchTradeTicksWithRequest(request(stock("00700"), target));
    ASSERT_EQ(target->answers.size(), 1);
    EXPECT_FALSE(target->answers.first());
    EXPECT_FALSE(target->errors.first());
    EXPECT_TRUE(work->requests().isEmpty());
    EXPECT_TRUE(work->sent.isEmpty());
}

// Two latest requests of a security share one fetch at a time, one subscription and every answer;
// a latest request that finds a cached list is answered with it at once.
TEST_F(TradeTicksBriefWorkTest, LatestRequestsOfASecurityShareFetchesSubscriptionAndAnswers) {
    const auto security = stock("00700");
    auto first = std::make_shared<Target>();
    auto second = std::make_shared<Target>();
    auto a = request(security, first);
    auto b = request(security, second);
    work->fetchTradeTicksWithRequest(a);
    work->fetchTradeTicksWithRequest(b);
    ASSERT_EQ(work->sent.size(), 1); // the second found the security in flight
    EXPECT_EQ(work->sent.first().fetch.beginIndex, -1);
    const auto subscribed = subscriptions();
    ASSERT_EQ(subscribed.size(), 1);
    EXPECT_TRUE(subscribed.firstKey().contains("/tick-v2/"));
    EXPECT_EQ(subscribed.first(), 1);

    answer(0, pageJson(10, 19));
    ASSERT_EQ(first->answers.size(), 1);
    ASSERT_EQ(second->answers.size(), 1);
    EXPECT_EQ(second->answers.last()->items().size(), 10);
    EXPECT_TRUE(work->requestingSymbols().isEmpty());

    auto late = std::make_shared<Target>();
    work->fetchTradeTicksWithRequest(request(security, late));
    ASSERT_EQ(late->answers.size(), 1);
    EXPECT_EQ(late->answers.first()->items().size(), 10);

    // While its own first fetch is out, loop passes of the security ask nothing.
    ASSERT_EQ(work->sent.size(), 2);
    work->loopAction();
    EXPECT_EQ(work->sent.size(), 2);
    answer(1, pageJson(10, 19));
    const qsizetype heard = first->answers.size();

    // A loop pass asks once, from the last cached index; an unchanged answer tells nobody.
    work->sent.clear();
    work->loopAction();
    ASSERT_EQ(work->sent.size(), 1);
    EXPECT_TRUE(work->sent.first().fetch.isLoop);
    EXPECT_EQ(work->sent.first().fetch.beginIndex, 19);
    answer(0, pageJson(15, 19));
    EXPECT_EQ(first->answers.size(), heard);
}

// The cache appends only newer ticks in time order and sheds its oldest 400 past 500.
TEST_F(TradeTicksBriefWorkTest, TheCacheKeepsNewerTicksInOrderAndStaysShort) {
    const auto security = stock("00700");
    struct Case {
        const char *name;
        QVariantMap page;
        bool changed;
        qsizetype size;
        qint64 firstIndex;
    };
    const qint64 lastTime = 479 * 1000;
    auto withTimes = [](QList<std::pair<qint64, qint64>> ticks) {
        QVariantList items;
        for (const auto &[index, time] : ticks)
            items.append(QVariantMap{{"index", index}, {"time", time}});
        return QVariantMap{{"beginIndex", ticks.first().first}, {"items", items}};
    };
    for (const Case &c : {
             Case{"30 newer ticks pass 500", pageJson(480, 509), true, 110, 400},
             Case{"20 newer ticks reach 500", pageJson(480, 499), true, 500, 0},
             Case{"a higher index at an earlier time", withTimes({{480, lastTime - 1}}), false, 480, 0},
             Case{"a higher index at the same time", withTimes({{480, lastTime}}), true, 481, 0},
             Case{"older ticks", pageJson(100, 200), false, 480, 0},
         }) {
        SCOPED_TRACE(c.name);
        work->refreshAllTasks(); // empties every cache
        ASSERT_TRUE(work->cacheResponse(model(pageJson(0, 479)), *security, false, false, false));
        EXPECT_EQ(work->cacheResponse(model(c.page), *security, false, true, false), c.changed);
        const auto cached = work->cachedModelOf(security->identifier());
        EXPECT_EQ(cached->items().size(), c.size);
        EXPECT_EQ(cached->items().first()->index(), c.firstIndex);
    }

    // Into an empty cache only a first fetch goes: not a push, not a loop fetch that began from
    // a list that has gone since.
    work->refreshAllTasks();
    EXPECT_FALSE(work->cacheResponse(model(pageJson(0, 9)), *security, true, false, false));
    EXPECT_FALSE(work->cacheResponse(model(pageJson(0, 9)), *security, false, true, false));
    EXPECT_FALSE(work->cachedModelOf(security->identifier()));
    EXPECT_TRUE(work->cacheResponse(model(pageJson(0, 9)), *security, false, true, true));
}

TEST_F(TradeTicksBriefWorkTest, AnOlderPageGoesToItsRequestAloneAndLeavesTheCache) {
    const auto security = stock("00700");
    auto liveTarget = std::make_shared<Target>();
    auto oldTarget = std::make_shared<Target>();
    work->fetchTradeTicksWithRequest(request(security, liveTarget));
    answer(0, pageJson(100, 149));
    work->fetchTradeTicksWithRequest(request(security, oldTarget, 50));
    ASSERT_EQ(work->sent.size(), 2);
    EXPECT_EQ(work->sent[1].fetch.beginIndex, 50);
    EXPECT_FALSE(work->sent[1].fetch.isLoop);
    answer(1, pageJson(50, 99));
    ASSERT_EQ(oldTarget->answers.size(), 1);
    EXPECT_EQ(oldTarget->answers.first()->items().first()->index(), 50);
    EXPECT_EQ(liveTarget->answers.size(), 1);
    EXPECT_EQ(work->cachedModelOf(security->identifier())->items().first()->index(), 100);

    // A failed older page reports to its request alone; a failed latest fetch to every latest one.
    work->fetchTradeTicksWithRequest(request(security, oldTarget, 0));
    work->sent.last().completion({}, qx::Error{"test", 5, "down", {}});
    EXPECT_EQ(oldTarget->errors.last()->code, 5);
    EXPECT_EQ(liveTarget->answers.size(), 1);
}

// A futures loop fetch asks from the service tick id of the last cached trade.
TEST_F(TradeTicksBriefWorkTest, AFuturesLoopFetchAsksFromTheLastTicksId) {
    const auto futures = std::make_shared<QXSecurity>("FUT", "CL2412", "FUT");
    auto r = request(futures, std::make_shared<Target>());
    const qint64 index = QXTradeTickBriefPush::futIndex(98, 7);
    work->cacheResponse(model({{"items", QVariantList{QVariantMap{{"index", index}, {"time", 1}}}}}),
                        *futures, false, false, false);
    work->requestWithRequest(r, true);
    ASSERT_EQ(work->sent.size(), 1);
    EXPECT_EQ(work->sent.first().fetch.engine, QXTradeTickBriefFetch::Engine::futures);
    EXPECT_EQ(work->sent.first().fetch.beginIndex, 98);
    EXPECT_EQ(work->sent.first().fetch.pageDirection, -1);
}

// Pushed ticks reach the cache through the translation and every latest request hears them.
TEST_F(TradeTicksBriefWorkTest, PushedTicksJoinTheCache) {
    const auto security = stock("00700");
    auto target = std::make_shared<Target>();
    work->fetchTradeTicksWithRequest(request(security, target));
    answer(0, pageJson(0, 9, 1000));

    auto tick = std::make_shared<com::quarnhold::quote::QuoteTick>();
    tick->set_symbol("00700");
    tick->set_sn(10);
    tick->set_timestamp(20000);
    tick->set_pricebase(250);
    tick->set_priceoffset(2);
    tick->add_time(20000);
    tick->add_price(1);
    tick->add_volume(300);
    const QXMQTTProtoMessage message = tick;
    push->postNotificationOf(
        QXMQTTTopicCategory::tradeTick,
        QVariantMap{{security->mqttSymbol(), QVariantList{QVariant::fromValue(message)}}});
    ASSERT_EQ(target->answers.size(), 2);
    const auto cached = target->answers.last();
    ASSERT_EQ(cached->items().size(), 11);
    EXPECT_EQ(cached->items().last()->index(), 10);
    EXPECT_EQ(cached->items().last()->price(), qx::Decimal::fromString("2.51"));

    // The same push again adds nothing and tells nobody.
    push->postNotificationOf(
        QXMQTTTopicCategory::tradeTick,
        QVariantMap{{security->mqttSymbol(), QVariantList{QVariant::fromValue(message)}}});
    EXPECT_EQ(target->answers.size(), 2);
}

TEST_F(TradeTicksBriefWorkTest, AQuoteLevelChangeRefetchesOrEmptiesEveryRunningRequest) {
    const auto security = stock("00700");
    auto target = std::make_shared<Target>();
    work->fetchTradeTicksWithRequest(request(security, target));
    answer(0, pageJson(0, 9));
    hkRealTime = false;
    qx::NotificationCenter::defaultCenter().post(kQXUserQuotesLevelChangedNotification);
    EXPECT_FALSE(work->cachedModelOf(security->identifier()));
    ASSERT_EQ(target->answers.size(), 2);
    EXPECT_FALSE(target->answers.last());
    hkRealTime = true;
    qx::NotificationCenter::defaultCenter().post(kQXUserQuotesLevelChangedNotification);
    ASSERT_EQ(work->sent.size(), 2);
    EXPECT_FALSE(work->sent.last().fetch.isLoop);
}

TEST_F(TradeTicksBriefWorkTest, TheLastLatestRequestTakesTheTopicsAndTheCacheWithIt) {
    const auto security = stock("00700");
    auto a = request(security, std::make_shared<Target>());
    auto b = request(security, std::make_shared<Target>());
    work->fetchTradeTicksWithRequest(a);
    work->fetchTradeTicksWithRequest(b);
    answer(0, pageJson(0, 9));
    ASSERT_TRUE(work->topicsOf(security->identifier()));

    const QString topic = work->topicsOf(security->identifier())->first();
    EXPECT_EQ(subscriptions().value(topic), 1);

    work->remove(a, {});
    EXPECT_EQ(subscriptions().value(topic), 1);
    EXPECT_TRUE(work->cachedModelOf(security->identifier()));

    work->remove(b, {});
    EXPECT_FALSE(subscriptions().contains(topic));
    EXPECT_FALSE(work->cachedModelOf(security->identifier()));

    // A new latest request subscribes again.
    work->fetchTradeTicksWithRequest(request(security, std::make_shared<Target>()));
    EXPECT_EQ(subscriptions().value(topic), 1);
}

} // namespace qx_trade_tick_brief_work_test
