// The application object's configuration: made on the first read, then the same object.
#include "data/loop/QXApplication.h"
#include "loop_test_support.h"
#include "platform/dispatch.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace application_configs_test {

using qx::test::QuietReachability;

TEST(QXApplicationConfigs, FirstReadMakesTheOneConfiguration) {
    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
    QXLoop loop{qx::mainExecutor(), clock};
    qx::PowerEvents power;
    QXLoop::setShared(&loop);
    const auto unshare = qScopeGuard([] { QXLoop::setShared(nullptr); });
    const auto application = QXApplication::create(std::make_unique<QuietReachability>(), power, loop);
    int made = 0;
    const QXHookOverride counting = QXAPPConfigs::quoteSideTabConfigsMaker().override([&] {
        ++made;
        return std::shared_ptr<QXQuoteSideTabConfigs>();
    });
    EXPECT_EQ(made, 0); // nothing before the first read
    const auto configs = application->configs();
    ASSERT_TRUE(configs);
    EXPECT_EQ(application->configs(), configs);
    EXPECT_EQ(made, 1);
}

} // namespace application_configs_test
