// The quote work against the sandbox: a user signed in at the sandbox registers quote requests
// for securities of three markets; every detail tick of the loop (on a manual clock) writes the
// sandbox's answers into the shared records, in groups of at most 500 symbols; a change of the
// user's quote permissions moves Hong Kong between the real-time and delayed routes; a released
// request leaves the next batch.
#include "core/models/QXBaseStock.h"
#include "core/persistence/QXFileManager.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXQuotesWork.h"
#include "data/loop/QXUserCore.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTTopic.h"
#include "platform/dispatch.h"
#include "platform/settings.h"
#include "quoteworks_test_support.h"
#include "support/push_manager.h"
#include "support/sandbox_fixture.h"
#include "support/sandbox_push.h"
#include "support/wait.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

using qx::test::signInAtSandbox;
using qx::test::UpdateCounter;

// The quote engine, with every group it is asked for recorded (main thread only).
class RecordingService final : public QXQuoteFetchService {
public:
    QList<QStringList> detailGroups;
    int detailAnswers = 0;
    void fetchGlobalStockDetail(const QStringList &symbols, bool lite, Completion completion) override {
        detailGroups.append(symbols);
        m_engine->fetchGlobalStockDetail(
            symbols, lite, [this, completion](const qx::Value &a, const std::optional<qx::Error> &e) {
                ++detailAnswers;
                completion(a, e);
            });
    }
    void fetchGlobalFundamental(const QStringList &s, bool lite, bool hkDelay, Completion c) override {
        m_engine->fetchGlobalFundamental(s, lite, hkDelay, std::move(c));
    }
    void fetchStockBriefs(const QStringList &s, bool lite, Completion c) override {
        m_engine->fetchStockBriefs(s, lite, std::move(c));
    }
    void fetchCorporateActions(const QStringList &s, Completion c) override {
        m_engine->fetchCorporateActions(s, std::move(c));
    }
    void fetchUnitShareDetail(const QStringList &s, QXMarketType m, Completion c) override {
        m_engine->fetchUnitShareDetail(s, m, std::move(c));
    }
    QStringList detailSymbols() const {
        QStringList all;
        for (const auto &group : detailGroups)
            all += group;
        return all;
    }

private:
    std::shared_ptr<QXQuoteFetchService> m_engine = QXQuoteFetchService::makeEngineService();
};

class QuoteWorksTest : public qx::test::SandboxUserTest {
protected:
    void SetUp() override {
        SandboxUserTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_FALSE(qx::Settings::shared().string("push.brokerAddress.push").isEmpty());
    }
    std::shared_ptr<QXQuoteFetchService> quoteFetchService() override { return service; }

    std::shared_ptr<QXSecurity> security(const QString &symbol, const QString &market) {
        return user->quotesCore()->securityWithStock(QXStockModel::stockWithSTKSymbol(symbol, market));
    }
    // One detail tick: the loop's interval passes on its clock, and every answer comes back.
    void detailTick() {
        const int asked = service->detailGroups.size();
        clock.advance(std::chrono::seconds(qint64(application->frequencies()->marketQuote())));
        ASSERT_TRUE(qx::test::waitUntil([&] { return service->detailGroups.size() > asked; }));
        ASSERT_TRUE(
            qx::test::waitUntil([&] { return service->detailAnswers == service->detailGroups.size(); }));
    }

    std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();
};

TEST_F(QuoteWorksTest, SignInRefusesAWrongPassword) {
    httplib::Client client("127.0.0.1", s_sandbox->info().httpPort);
    const auto answer =
        client.Post("/_sandbox/signin", R"({"account":"realtime","password":"guess"})", "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 401);
}

TEST_F(QuoteWorksTest, RecordsStayCurrentByPollingInBoundedBatches) {
    const QList<std::shared_ptr<QXSecurity>> shown{security("AAPL", "US"), security("00700", "HK"),
                                                   security("D05", "SI")};
    QList<std::shared_ptr<QXSecurity>> all = shown;
    // Many more rows than one request may carry.
    for (int i = 0; i < 510; ++i)
        all.append(security(QStringLiteral("ZZ%1").arg(i, 3, 10, QLatin1Char('0')), "US"));
    std::vector<std::shared_ptr<UpdateCounter>> counters;
    for (const auto &s : shown) {
        counters.push_back(std::make_shared<UpdateCounter>());
        s->addUpdateMonitor(counters.back());
    }
    auto view = std::make_shared<QXQuoteDetailRequest>(all, QXQuoteDetailBehaviorFull);
    user->quotesCore()->get(view);

    // At once: every shown record holds the sandbox's detail.
    ASSERT_TRUE(qx::test::waitUntil([&] {
        return std::all_of(shown.begin(), shown.end(), [](const auto &s) { return s->isDetailReady(); });
    }));
    for (const auto &s : shown)
        EXPECT_TRUE(s->stockModel()->latestPrice().has_value()) << s->symbol().toStdString();

    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        std::vector<int> before;
        for (const auto &c : counters)
            before.push_back(c->updates);
        service->detailGroups.clear();
        service->detailAnswers = 0;
        detailTick();
        ASSERT_TRUE(qx::test::waitUntil([&] {
            for (std::size_t i = 0; i < counters.size(); ++i)
                if (counters[i]->updates <= before[i]) return false;
            return true;
        })) << "a shown record was not updated by the tick";
        QList<qsizetype> sizes;
        for (const auto &group : service->detailGroups)
            sizes.append(group.size());
        EXPECT_EQ(sizes, (QList<qsizetype>{500, 13}));
    }

    // Released by its view: gone from the next batch.
    view.reset();
    service->detailGroups.clear();
    service->detailAnswers = 0;
    clock.advance(std::chrono::seconds(qint64(application->frequencies()->marketQuote())));
    for (int i = 0; i < 3; ++i) {
        bool drained = false;
        qx::dispatch::postToMain([&] { drained = true; });
        ASSERT_TRUE(qx::test::waitUntil([&] { return drained; }));
    }
    EXPECT_TRUE(service->detailGroups.isEmpty());
}

TEST_F(QuoteWorksTest, PermissionChangesSwitchHongKongBetweenRealTimeAndDelayedRoutes) {
    const auto hk = security("00700", "HK");
    const auto us = security("AAPL", "US");
    auto view = std::make_shared<QXQuoteDetailRequest>(QList<std::shared_ptr<QXSecurity>>{us, hk},
                                                       QXQuoteDetailBehaviorFull);
    user->quotesCore()->get(view);
    ASSERT_TRUE(qx::test::waitUntil([&] { return hk->isDetailReady() && us->isDetailReady(); }));

    detailTick();
    EXPECT_TRUE(service->detailSymbols().contains("00700"));

    // Signed in again as the delayed user: the change is fetched once at once, then Hong Kong
    // leaves the real-time polling while the US stays.
    ASSERT_TRUE(signInAtSandbox(s_sandbox->info().httpPort, "delayed", *user->userInfo()));
    EXPECT_FALSE(user->userInfo()->isHKRealTimeQuote());
    ASSERT_TRUE(qx::test::waitUntil([&] { return service->detailAnswers == service->detailGroups.size(); }));
    service->detailGroups.clear();
    service->detailAnswers = 0;
    detailTick();
    EXPECT_FALSE(service->detailSymbols().contains("00700"));
    EXPECT_TRUE(service->detailSymbols().contains("AAPL"));

    ASSERT_TRUE(signInAtSandbox(s_sandbox->info().httpPort, "realtime", *user->userInfo()));
    ASSERT_TRUE(qx::test::waitUntil([&] { return service->detailAnswers == service->detailGroups.size(); }));
    service->detailGroups.clear();
    service->detailAnswers = 0;
    detailTick();
    EXPECT_TRUE(service->detailSymbols().contains("00700"));
}

class SignInScreen : public QXLoginResponse {
public:
    QList<std::optional<QXLoginFailureContext>> answers;
    void loginCompleteWithContext(const std::optional<QXLoginFailureContext> &context) override {
        answers.append(context);
    }
};

// Sign-in connects the push manager; the shown securities' topics are subscribed, pushed quotes
// update the records between polls, and a withdrawn request's topics are released.
TEST_F(QuoteWorksTest, SignedInUserGetsPushedQuotesOfTheShownSecurities) {
    const int port = s_sandbox->info().httpPort;
    ASSERT_TRUE(qx::test::setPushRate(port, 20));
    const auto restoreRate = qScopeGuard([&] { qx::test::setPushRate(port, 5); });
    QXUserCoreSteps::setStep(QXUserCoreSteps::activeUserID, [](QXUserCore &) {});
    const auto restoreSteps = qScopeGuard([] { QXUserCoreSteps::resetSteps(); });

    auto screen = std::make_shared<SignInScreen>();
    user->readyForLoginWithCompleteTarget(screen);
    ASSERT_EQ(screen->answers.size(), 1);
    EXPECT_FALSE(screen->answers.first());
    ASSERT_TRUE(qx::test::waitUntil([&] { return push->defaultMQ()->isCurrentClientConnected(); }, 15s));

    const auto aapl = security("AAPL", "US");
    const auto tencent = security("00700", "HK");
    auto full = std::make_shared<QXQuoteDetailRequest>(QList<std::shared_ptr<QXSecurity>>{aapl},
                                                       QXQuoteDetailBehaviorFull);
    auto row = std::make_shared<QXQuoteDetailRequest>(QList<std::shared_ptr<QXSecurity>>{tencent},
                                                      QXQuoteDetailBehaviorList);
    user->quotesCore()->get(full);
    user->quotesCore()->get(row);
    ASSERT_TRUE(qx::test::waitUntil([&] { return aapl->isDetailReady() && tencent->isDetailReady(); }));
    ASSERT_TRUE(qx::test::waitUntil([&] { return service->detailAnswers == service->detailGroups.size(); }));

    // The publisher follows the subscriptions: a detail topic for the full view, a simple one for
    // the row.
    const QString detailTopic = QXMQTTTopic::quoteDetailTopicWithSymbol("AAPL", push->getAppLanguage());
    const QString simpleTopic = QXMQTTTopic::simpleQuoteTopicWithSymbol("00700", push->getAppLanguage());
    ASSERT_TRUE(qx::test::waitUntil(
        [&] {
            const auto topics = qx::test::followedPushTopics(port);
            return topics && topics->contains(detailTopic.toStdString()) &&
                   topics->contains(simpleTopic.toStdString());
        },
        10s));

    // No loop tick runs (its clock stands still): the records move by pushes alone.
    auto counter = std::make_shared<UpdateCounter>();
    aapl->addUpdateMonitor(counter);
    auto rowCounter = std::make_shared<UpdateCounter>();
    tencent->addUpdateMonitor(rowCounter);
    const int polls = service->detailGroups.size();
    ASSERT_TRUE(qx::test::waitUntil([&] { return counter->updates >= 2 && rowCounter->updates >= 2; }, 10s));
    EXPECT_EQ(service->detailGroups.size(), polls);

    // Withdrawn: its topics are released at once.
    user->quotesCore()->remove(full);
    user->quotesCore()->remove(row);
    EXPECT_FALSE(user->quotesCore()->quotesWork()->otherDetailArr());
    EXPECT_FALSE(user->quotesCore()->quotesWork()->otherSimpleArr());
    ASSERT_TRUE(qx::test::waitUntil(
        [&] {
            const auto topics = qx::test::followedPushTopics(port);
            return topics && !topics->contains(detailTopic.toStdString()) &&
                   !topics->contains(simpleTopic.toStdString());
        },
        10s));
}

} // namespace
