// The tick works against the sandbox: a signed-in user's tick requests registered with the quotes
// core fill from the tick pages (with their per-minute statistics), the full list follows the live
// end on the loop's clock, the brief list follows pushed ticks once its topic is subscribed, and a
// released request's topic leaves the broker.
#include "core/persistence/QXFileManager.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXTradeTickBriefPush.h"
#include "data/loop/QXTradeTickBriefWork.h"
#include "data/loop/QXTradeTickWork.h"
#include "data/loop/QXUserCore.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/push/MQTTManager.h"
#include "platform/dispatch.h"
#include "platform/settings.h"
#include "quoteworks_test_support.h"
#include "support/push_manager.h"
#include "support/sandbox_fixture.h"
#include "support/sandbox_push.h"
#include "support/wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class FullTicksView : public QXTradeTickResponseTarget {
public:
    QList<std::shared_ptr<const QXTradeTickResponse>> pages;
    QList<std::optional<qx::Error>> errors;
    void tradeTickRequest(const std::shared_ptr<QXTradeTickRequest> &,
                          const std::shared_ptr<const QXTradeTickResponse> &response,
                          const std::optional<qx::Error> &error) override {
        EXPECT_TRUE(qx::dispatch::isMainThread());
        pages.append(response);
        errors.append(error);
    }
};

class BriefTicksView : public QXTradeTickBriefResponseTarget {
public:
    QList<std::shared_ptr<const QXTradeTickBriefResponseModel>> lists;
    void tradeTickRequest(const std::shared_ptr<QXTradeTickBriefRequest> &,
                          const std::shared_ptr<const QXTradeTickBriefResponseModel> &response,
                          const std::optional<qx::Error> &) override {
        EXPECT_TRUE(qx::dispatch::isMainThread());
        if (response) lists.append(response);
    }
    qint64 lastIndex() const {
        return lists.isEmpty() || lists.last()->items().isEmpty() ? -1
                                                                  : lists.last()->items().last()->index();
    }
};

class TicksSignInScreen : public QXLoginResponse {
public:
    QList<std::optional<QXLoginFailureContext>> answers;
    void loginCompleteWithContext(const std::optional<QXLoginFailureContext> &context) override {
        answers.append(context);
    }
};

class QuoteWorksTicksTest : public qx::test::SandboxUserTest {
protected:
    void beforeApplication() override { installTradeTickWorks(); }
    void TearDown() override {
        if (m_pushing) {
            QXUserCoreSteps::resetSteps();
            qx::test::setPushRate(s_sandbox->info().httpPort, 5);
        }
        SandboxUserTest::TearDown();
    }

    // The user core's sign-in steps (but the user id's) connect the push manager, with the sandbox
    // pushing fast; both are undone when the test ends.
    void connectPushesFast() {
        ASSERT_TRUE(qx::test::setPushRate(s_sandbox->info().httpPort, 20));
        m_pushing = true;
        QXUserCoreSteps::setStep(QXUserCoreSteps::activeUserID, [](QXUserCore &) {});
        user->readyForLoginWithCompleteTarget(m_screen);
        ASSERT_TRUE(qx::test::waitUntil([&] { return push->defaultMQ()->isCurrentClientConnected(); }, 15s));
    }

    std::shared_ptr<QXSecurity> security(const QString &symbol, const QString &market) {
        return user->quotesCore()->securityWithStock(QXStockModel::stockWithSTKSymbol(symbol, market));
    }
    void tick() { clock.advance(std::chrono::seconds(qint64(application->frequencies()->tick()))); }

    bool m_pushing = false;
    std::shared_ptr<TicksSignInScreen> m_screen = std::make_shared<TicksSignInScreen>();
};

// The full list: the first page comes from the quote service with its minutes, a loop tick asks
// from the cached end, a scrolled-back page goes to its own view only, and the release that asks
// for it drops the cache.
TEST_F(QuoteWorksTicksTest, FullTickListFillsFromThePagesAndFollowsTheLoop) {
    const auto tencent = security("00700", "HK");
    auto view = std::make_shared<FullTicksView>();
    auto live = std::make_shared<QXTradeTickRequest>(tencent, view);
    live->setLimit(30);
    QXQuotesCoreFetchTradeTickWithRequest(*user->quotesCore(), live);
    ASSERT_TRUE(qx::test::waitUntil([&] { return !view->pages.isEmpty(); }, 10s));
    ASSERT_FALSE(view->errors.last()) << view->errors.last()->message.toStdString();
    const auto first = view->pages.last();
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->items().isEmpty());
    EXPECT_LE(first->items().size(), 30);
    ASSERT_FALSE(first->stats().isEmpty());
    EXPECT_EQ(first->stats().first()->beginIndex(), first->items().first()->index());
    EXPECT_EQ(first->stats().last()->endIndex(), first->items().last()->index());

    const auto work = user->quotesCore()->workAs<QXTradeTicksWork>(QXQuotesWorkKind::tradeTickWork);
    ASSERT_TRUE(work);
    const int answered = view->pages.size();
    tick();
    ASSERT_TRUE(qx::test::waitUntil([&] { return view->pages.size() > answered; }, 10s));
    EXPECT_EQ(view->pages.last()->beginIndex(), first->beginIndex());

    // An older page goes to the view that scrolled there; the live view keeps the current page.
    auto historyView = std::make_shared<FullTicksView>();
    auto history = std::make_shared<QXTradeTickRequest>(tencent, historyView);
    history->setBeginIndex(0);
    history->setEndIndex(10);
    history->setLimit(10);
    QXQuotesCoreFetchTradeTickWithRequest(*user->quotesCore(), history);
    // (Until its page comes, merges of the live end tell it the shared page.)
    ASSERT_TRUE(qx::test::waitUntil(
        [&] { return !historyView->pages.isEmpty() && historyView->pages.last()->beginIndex() == 0; }, 10s));
    EXPECT_EQ(work->cachedResponseOf(tencent->identifier())->beginIndex(), first->beginIndex());
    EXPECT_EQ(view->pages.last()->beginIndex(), first->beginIndex());

    user->quotesCore()->remove(history, {{QXTradeTicksWork::kRemoveCacheDataUserInfoKey, true}});
    EXPECT_TRUE(work->cachedResponseOf(tencent->identifier()));
    user->quotesCore()->remove(live, {{QXTradeTicksWork::kRemoveCacheDataUserInfoKey, true}});
    EXPECT_FALSE(work->cachedResponseOf(tencent->identifier()));
    EXPECT_TRUE(work->requests().isEmpty());
}

// The brief list fills from the tick page, then pushed ticks continue it between loop ticks; the
// released request's topic leaves the broker.
TEST_F(QuoteWorksTicksTest, BriefTickListFollowsPushesAndReleasesItsTopic) {
    ASSERT_NO_FATAL_FAILURE(connectPushesFast());
    const int port = s_sandbox->info().httpPort;

    const auto tencent = security("00700", "HK");
    ASSERT_TRUE(tencent->isSupportBriefTick() && tencent->isHaveBriefTickQuotesLevel());
    auto view = std::make_shared<BriefTicksView>();
    auto request = std::make_shared<QXTradeTickBriefRequest>(tencent, view);
    QXQuotesCoreFetchTradeTickBriefWithRequest(*user->quotesCore(), request);
    ASSERT_TRUE(qx::test::waitUntil([&] { return !view->lists.isEmpty(); }, 10s));
    const qint64 fetchedLast = view->lastIndex();
    EXPECT_FALSE(view->lists.last()->items().isEmpty());
    EXPECT_LE(view->lists.last()->items().size(), 50);

    const auto work = user->quotesCore()->workAs<QXTradeTicksBriefWork>(QXQuotesWorkKind::tradeTickBriefWork);
    ASSERT_TRUE(work && work->topicsOf(tencent->identifier()));
    const std::string topic = work->topicsOf(tencent->identifier())->first().toStdString();
    ASSERT_TRUE(qx::test::waitUntil([&] { return qx::test::isPushTopicFollowed(port, topic); }, 10s));

    // No loop tick runs: the list grows by pushes alone.
    ASSERT_TRUE(qx::test::waitUntil([&] { return view->lastIndex() > fetchedLast + 1; }, 10s));
    const auto items = view->lists.last()->items();
    for (qsizetype i = 1; i < items.size(); ++i)
        ASSERT_GT(items[i]->index(), items[i - 1]->index());

    user->quotesCore()->remove(request);
    EXPECT_FALSE(work->cachedModelOf(tencent->identifier()));
    ASSERT_TRUE(qx::test::waitUntil([&] { return !qx::test::isPushTopicFollowed(port, topic); }, 10s));
}

// Futures: the tick page of the futures quote service is split into one tick per merged trade,
// and pushed futures ticks continue it. (The request is filed with the work directly: the
// signed-in sandbox user holds no futures exchange level.)
TEST_F(QuoteWorksTicksTest, FuturesBriefTicksSplitMergedTradesAndFollowPushes) {
    ASSERT_NO_FATAL_FAILURE(connectPushesFast());

    const auto crude = user->quotesCore()->securityWithStock(QXStockModel::futStockWithSymbol("CLmain"));
    ASSERT_TRUE(crude);
    const auto work = user->quotesCore()->workAs<QXTradeTicksBriefWork>(QXQuotesWorkKind::tradeTickBriefWork);
    auto view = std::make_shared<BriefTicksView>();
    auto request = std::make_shared<QXTradeTickBriefRequest>(crude, view);
    request->setLimit(20);
    work->cacheModel(request);
    work->requestWithRequest(request, false);
    work->setupMqtt(request);
    ASSERT_TRUE(qx::test::waitUntil([&] { return !view->lists.isEmpty(); }, 10s));
    const auto items = view->lists.last()->items();
    ASSERT_GT(items.size(), 20); // twenty ticks of one to three trades each
    for (qsizetype i = 1; i < items.size(); ++i) {
        ASSERT_GT(items[i]->index(), items[i - 1]->index());
        ASSERT_GE(items[i]->time(), items[i - 1]->time());
    }
    EXPECT_TRUE(items.last()->price());

    const qint64 fetchedTick = QXTradeTickBriefPush::futTickId(view->lastIndex());
    ASSERT_TRUE(qx::test::waitUntil(
        [&] { return QXTradeTickBriefPush::futTickId(view->lastIndex()) > fetchedTick; }, 10s));

    work->remove(request, {});
    const std::string topic =
        work->topicsOf(crude->identifier()).value_or(QStringList{QString()}).first().toStdString();
    EXPECT_TRUE(topic.empty());
}

// Options ask the quote service's option ticks with the contract's terms.
TEST_F(QuoteWorksTicksTest, OptionBriefTicksFillFromTheOptionTickPage) {
    const auto option =
        user->quotesCore()->securityWithStock(QXStockModel::stockWithKeyValues({{"symbol", "AAPL"},
                                                                                {"market", "US"},
                                                                                {"secType", "OPT"},
                                                                                {"strike", "230.0"},
                                                                                {"right", "CALL"},
                                                                                {"expiry", "20300118"}}));
    ASSERT_TRUE(option && option->isSupportBriefTick() && option->isHaveBriefTickQuotesLevel());
    auto view = std::make_shared<BriefTicksView>();
    auto request = std::make_shared<QXTradeTickBriefRequest>(option, view);
    request->setLimit(10);
    QXQuotesCoreFetchTradeTickBriefWithRequest(*user->quotesCore(), request);
    ASSERT_TRUE(qx::test::waitUntil([&] { return !view->lists.isEmpty(); }, 10s));
    const auto items = view->lists.last()->items();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_LE(items.size(), 10);
    EXPECT_EQ(items.first()->part(), "OPRA");
    EXPECT_EQ(view->lists.last()->endIndex(), items.last()->index());
    user->quotesCore()->remove(request);
}

} // namespace
