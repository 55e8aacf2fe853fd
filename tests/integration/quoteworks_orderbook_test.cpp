// Order-book works against the sandbox: a user signed in at the sandbox registers order-book
// requests with the quotes core; each family's book is filled from the sandbox's HTTP answer,
// then follows the depth pushes of its topics while the loop's clock stands still, and a
// withdrawn request's topics are released.
#include "core/models/QXAUAskBidResponse.h"
#include "core/models/QXCommonAskBidResponse.h"
#include "core/models/QXHKAskBidResponse.h"
#include "core/models/QXOptDeepAskBidResponse.h"
#include "core/models/QXSIAskBidResponse.h"
#include "core/models/QXUSOPTAskBidResponse.h"
#include "core/persistence/QXFileManager.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXAskBidMainWork.h"
#include "data/loop/QXQuoteFetchers.h"
#include "data/loop/QXUserCore.h"
#include "net/http/QXDomains.h"
#include "net/http/QXHTTPProviders.h"
#include "net/push/MQTTManager.h"
#include "net/push/QXMQTTTopic.h"
#include "platform/settings.h"
#include "quoteworks_test_support.h"
#include "support/push_manager.h"
#include "support/sandbox_fixture.h"
#include "support/sandbox_push.h"
#include "support/wait.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The books and errors a view was given, in order.
struct BookView : QXAskBidResponse {
    QList<std::shared_ptr<QXAskBidBaseResponse>> books;
    QList<std::optional<qx::Error>> errors;
    void askBidResponse(const std::shared_ptr<QXAskBidBaseResponse> &response,
                        const std::optional<qx::Error> &error) override {
        books.append(response);
        errors.append(error);
    }
    template <class R> int countOf() const {
        return int(std::count_if(books.begin(), books.end(),
                                 [](const auto &b) { return std::dynamic_pointer_cast<R>(b) != nullptr; }));
    }
};

class OrderBookWorksTest : public qx::test::SandboxUserTest {
protected:
    void SetUp() override {
        SandboxUserTest::SetUp();
        if (HasFatalFailure()) return;
        push->connectWithUuid(user->userInfo()->uuid(), user->userInfo()->access_token());
        ASSERT_TRUE(qx::test::waitUntil([&] { return push->defaultMQ()->isCurrentClientConnected(); }, 15s));
        ASSERT_TRUE(qx::test::setPushRate(port(), 20));
        main = user->quotesCore()->workAs<QXAskBidMainWork>(QXQuotesWorkKind::askBidWork);
        ASSERT_TRUE(main) << "the order-book work is registered with the quotes core";
    }
    void TearDown() override {
        qx::test::setPushRate(port(), 5);
        main.reset();
        SandboxUserTest::TearDown();
    }
    std::shared_ptr<QXQuoteFetchService> quoteFetchService() override {
        return QXQuoteFetchService::makeEngineService();
    }

    static int port() { return s_sandbox->info().httpPort; }
    std::shared_ptr<QXSecurity> securityOf(const QVariantMap &keyValues) {
        return user->quotesCore()->securityWithStock(QXStockModel::stockWithKeyValues(keyValues));
    }
    std::shared_ptr<QXAskBidRequest> attach(const std::shared_ptr<QXSecurity> &security, bool deep,
                                            const std::shared_ptr<BookView> &view, quint64 priceType = 0,
                                            quint64 lotType = 0) {
        auto request = std::make_shared<QXAskBidRequest>(security, deep ? QXAskBidRequestTypeDeep
                                                                        : QXAskBidRequestTypeBasic);
        request->setPriceType(priceType);
        request->setLotType(lotType);
        request->setAskBidTarget(view);
        main->getAskBidWithRequest(request);
        return request;
    }
    QStringList topicsOf(const std::shared_ptr<QXAskBidRequest> &request) {
        const auto work = main->askBidWorkMap().value(request->currentReqIdentifier());
        return work ? work->subscribedTopics() : QStringList();
    }
    static bool allFollowed(const QStringList &topics, bool followed) {
        const auto now = qx::test::followedPushTopics(port());
        if (!now) return false;
        return std::all_of(topics.begin(), topics.end(),
                           [&](const QString &t) { return now->contains(t.toStdString()) == followed; });
    }
    // The pushed books come while no poll runs: the loop's clock never moves here.
    template <class Pushed>
    void followsPushesThenReleases(const std::shared_ptr<QXAskBidRequest> &request,
                                   const std::shared_ptr<BookView> &view) {
        const QStringList topics = topicsOf(request);
        ASSERT_FALSE(topics.isEmpty());
        ASSERT_TRUE(qx::test::waitUntil([&] { return allFollowed(topics, true); }, 10s));
        const int pushed = view->countOf<Pushed>();
        ASSERT_TRUE(qx::test::waitUntil([&] { return view->countOf<Pushed>() >= pushed + 2; }, 10s))
            << "no depth pushes reached the view";
        user->quotesCore()->remove(request);
        EXPECT_FALSE(main->askBidWorkMap().contains(request->currentReqIdentifier()));
        ASSERT_TRUE(qx::test::waitUntil([&] { return allFollowed(topics, false); }, 10s))
            << "topics still followed";
    }

    std::shared_ptr<QXAskBidMainWork> main;
};

TEST_F(OrderBookWorksTest, HongKongDepthFillsFromTheLadderThenFollowsPushes) {
    auto view = std::make_shared<BookView>();
    const auto request =
        attach(securityOf({{"symbol", "00700"}, {"market", "HK"}, {"secType", "STK"}}), true, view);
    ASSERT_TRUE(qx::test::waitUntil([&] { return !view->books.isEmpty(); }, 10s));
    const auto first = std::dynamic_pointer_cast<QXHKAskBidResponse>(view->books.first());
    ASSERT_TRUE(first);
    EXPECT_FALSE(view->errors.first());
    EXPECT_EQ(first->ask().size(), 10);
    EXPECT_TRUE(first->ask().first()->price());
    EXPECT_TRUE(first->bid().first()->volume());
    EXPECT_EQ(first->security(), request->security());
    followsPushesThenReleases<QXHKAskBidResponse>(request, view);
}

TEST_F(OrderBookWorksTest, HongKongBasicBookComesFromTheDetailQuote) {
    auto view = std::make_shared<BookView>();
    const auto request =
        attach(securityOf({{"symbol", "00005"}, {"market", "HK"}, {"secType", "STK"}}), false, view);
    ASSERT_TRUE(qx::test::waitUntil([&] { return view->countOf<QXCommonAskBidResponse>() > 0; }, 10s));
    const auto book = std::dynamic_pointer_cast<QXCommonAskBidResponse>(view->books.last());
    ASSERT_EQ(book->ask().size(), 1);
    EXPECT_EQ(book->ask().first()->price(), request->security()->stockModel()->askPrice());
    user->quotesCore()->remove(request);
    EXPECT_TRUE(main->askBidWorkMap().isEmpty());
}

TEST_F(OrderBookWorksTest, SingaporeOddLotMergedDepthFillsThenFollowsItsOwnPushes) {
    auto view = std::make_shared<BookView>();
    const auto request =
        attach(securityOf({{"symbol", "D05"}, {"market", "SI"}, {"secType", "STK"}}), true, view, 1, 1);
    ASSERT_TRUE(qx::test::waitUntil([&] { return !view->books.isEmpty(); }, 10s));
    const auto first = std::dynamic_pointer_cast<QXSIAskBidResponse>(view->books.first());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ask().size(), 20);
    ASSERT_TRUE(first->ask().first()->volume());
    EXPECT_LT(*first->ask().first()->volume(), qx::Decimal(100))
        << "odd-lot quantities stay below a board lot";
    const QStringList topics = topicsOf(request);
    ASSERT_EQ(topics.size(), 1);
    EXPECT_TRUE(topics.first().contains("quote-odd-depth-si-merge")) << topics.first().toStdString();
    followsPushesThenReleases<QXSIAskBidResponse>(request, view);
}

TEST_F(OrderBookWorksTest, AustralianDepthFillsOnAttachThenFollowsPushes) {
    auto view = std::make_shared<BookView>();
    const auto request =
        attach(securityOf({{"symbol", "CBA"}, {"market", "AU"}, {"secType", "STK"}}), true, view);
    ASSERT_TRUE(qx::test::waitUntil([&] { return !view->books.isEmpty(); }, 10s));
    const auto first = std::dynamic_pointer_cast<QXAUAskBidResponse>(view->books.first());
    ASSERT_TRUE(first);
    EXPECT_FALSE(view->errors.first());
    EXPECT_EQ(first->ask().size(), 50);
    EXPECT_TRUE(first->ask()[49]->price()) << "the sandbox's Australian book is fifty levels deep";
    followsPushesThenReleases<QXAUAskBidResponse>(request, view);
}

// A fetch that fails on attach says so: the Australian view gets an empty book with the error, the
// Singapore view the error alone.
TEST_F(OrderBookWorksTest, AFailedFetchOnAttachReachesTheViewAsAnError) {
    auto au = std::make_shared<BookView>();
    const auto auRequest =
        attach(securityOf({{"symbol", "NOPE"}, {"market", "AU"}, {"secType", "STK"}}), true, au);
    auto si = std::make_shared<BookView>();
    const auto siRequest =
        attach(securityOf({{"symbol", "NOSI"}, {"market", "SI"}, {"secType", "STK"}}), true, si);
    // Pushes of the made-up symbol may come too; the failed fetch is the delivery with an error.
    const auto failed = [](const BookView &view) {
        return qsizetype(
            std::find_if(view.errors.begin(), view.errors.end(), [](const auto &e) { return bool(e); }) -
            view.errors.begin());
    };
    ASSERT_TRUE(qx::test::waitUntil(
        [&] { return failed(*au) < au->errors.size() && failed(*si) < si->errors.size(); }, 10s));
    const auto empty = std::dynamic_pointer_cast<QXAUAskBidResponse>(au->books[failed(*au)]);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->ask().size(), 50);
    EXPECT_FALSE(empty->ask().first()->price());
    EXPECT_FALSE(si->books[failed(*si)]);
}

TEST_F(OrderBookWorksTest, OptionDepthFillsFromTheDepthServiceThenFollowsPushes) {
    struct Case {
        const char *market;
        const char *underlying;
    };
    for (const Case c : {Case{"US", "AAPL"}, Case{"HK", "00700"}}) {
        SCOPED_TRACE(c.market);
        auto view = std::make_shared<BookView>();
        const auto option = securityOf({{"symbol", c.underlying},
                                        {"market", c.market},
                                        {"secType", "OPT"},
                                        {"expiry", "20270115"},
                                        {"strike", "300.0"},
                                        {"right", "CALL"}});
        const auto request = attach(option, true, view);
        ASSERT_TRUE(qx::test::waitUntil([&] { return view->countOf<QXOptDeepAskBidResponse>() > 0; }, 10s));
        const auto first = std::dynamic_pointer_cast<QXOptDeepAskBidResponse>(view->books.first());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->ask().size(), 10);
        EXPECT_TRUE(first->ask().first()->price());
        followsPushesThenReleases<QXUSOPTAskBidResponse>(request, view);
    }
}

TEST_F(OrderBookWorksTest, BooksOfKindsWithoutAWorkAnswerAnError) {
    auto view = std::make_shared<BookView>();
    attach(securityOf({{"symbol", "AAPL"}, {"market", "US"}, {"secType", "STK"}}), false, view);
    ASSERT_EQ(view->errors.size(), 1);
    EXPECT_FALSE(view->books.first());
    ASSERT_TRUE(view->errors.first());
    EXPECT_EQ(view->errors.first()->domain, QXAskBidMainWork::kErrorDomain);
}

} // namespace
