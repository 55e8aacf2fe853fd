#include "terminal/app/shell/QXStockBottomViewController.h"

#include "core/persistence/QXPersistence.h"
#include "data/accounts/QXAccountContext.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountRequests.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXLoop.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/power_events.h"
#include "support/wait.h"
#include "terminal/app/shell/QXStockBottomPages.h"
#include "terminal/app/shell/QXStockBottomRules.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class BottomAccountNoReachability : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

class BottomAccountNotice : public QXViewController, public QXStockBottomNoticePage {
public:
    explicit BottomAccountNotice(QObject *parent)
        : QXViewController(new QLabel(QStringLiteral("notice")), parent) {}
    bool updateAccountState() override { return canTrade; }
    static inline bool canTrade = true;
};

} // namespace

// A signed-in user with an account core: the bottom area listens to account changes and asks
// for positions once until the portfolio guide is confirmed.
class BottomAreaAccountTest : public testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
    QXLoop loop{qx::mainExecutor(), clock};
    qx::PowerEvents power;
    std::shared_ptr<QXApplication> application;
    std::shared_ptr<QXAccountUserRecord> user = std::make_shared<QXAccountUserRecord>();
    std::shared_ptr<QXAccountCore> core;

    void SetUp() override {
        QXPersistence &store = QXPersistence::sharedPersistence();
        store.registerWithUserIdentifier(QStringLiteral("10046"));
        store.removeObjectForKey(QXStockBottomRules::portfolioGuideConfirmedKey());
        QXLoop::setShared(&loop);
        QXAccountCore::setEnvironment(QXAccountCore::Environment{[] { return nullptr; }, [](auto, auto) {}});
        application = QXApplication::create(std::make_unique<BottomAccountNoReachability>(), power, loop);
        QXApplication::setSharedApplication(application);
        QXAccountUserInfo::setCurrent(user);
        core = QXAccountCore::accountCoreOfUserCore(application->activateUserCoreWithUUID(QStringLiteral("u1")));
        QXStockBottomPages::shared().registerPage(QXStockBottomPage::accountNotice, [](QObject *parent) {
            return new BottomAccountNotice(parent);
        });
        BottomAccountNotice::canTrade = true;
    }
    void TearDown() override {
        QXStockBottomPages::shared().registerPage(QXStockBottomPage::accountNotice, {});
        core.reset();
        QXAccountUserInfo::setCurrent(nullptr);
        QXApplication::setSharedApplication(nullptr);
        application.reset();
        QXAccountCore::setEnvironment(std::nullopt);
        QXLoop::setShared(nullptr);
        QXPersistence::sharedPersistence().unregisterUser();
    }
    std::vector<std::shared_ptr<QXPositionRequest>> positionRequests() const {
        return core->defaultContext()->positionRequests.allObjects();
    }
};

TEST_F(BottomAreaAccountTest, AnAccountChangeRefreshesTheNoticeAndAFailedOneLeavesIt) {
    QXStockBottomViewController bottom;
    bottom.view();
    EXPECT_EQ(bottom.containerTabView()->currentIndex(), 0);

    BottomAccountNotice::canTrade = false;
    core->defaultContext()->callbackWithChangedAccount(QStringLiteral("B"), QStringLiteral("A"),
                                                       qx::Error{QStringLiteral("test"), 1, QStringLiteral("failed"), {}});
    QCoreApplication::processEvents();
    EXPECT_EQ(bottom.containerTabView()->currentIndex(), 0);

    core->defaultContext()->callbackWithChangedAccount(QStringLiteral("B"), QStringLiteral("A"), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(bottom.containerTabView()->currentIndex(), 1);
}

TEST_F(BottomAreaAccountTest, PositionsAreAskedForOnlyUntilThePortfolioGuideIsConfirmed) {
    {
        QXStockBottomViewController bottom;
        bottom.view();
        ASSERT_EQ(positionRequests().size(), 1u);
    }
    // The controller took its request along.
    EXPECT_TRUE(positionRequests().empty());

    // The first answer drops the request on a later turn of the main loop.
    {
        QXStockBottomViewController bottom;
        bottom.view();
        ASSERT_EQ(positionRequests().size(), 1u);
        const std::shared_ptr<QXPositionRequest> request = positionRequests().front();
        const std::shared_ptr<QXPositionResponseDelegate> target = request->responder();
        ASSERT_NE(target, nullptr);
        target->positionOfContext(core->defaultContext(), {}, std::nullopt, request, false);
        EXPECT_EQ(positionRequests().size(), 1u);
        ASSERT_TRUE(qx::test::waitUntil([this] { return positionRequests().empty(); }));
    }

    QXPersistence::sharedPersistence().setBoolValueForKey(true, QXStockBottomRules::portfolioGuideConfirmedKey());
    QXStockBottomViewController confirmed;
    confirmed.view();
    EXPECT_TRUE(positionRequests().empty());
}
