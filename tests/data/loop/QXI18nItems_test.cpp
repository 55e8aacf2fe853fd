// The regional switches as the data area wires them: the current user's record answers, and
// nothing is hidden before sign-in, before a configuration is set, or after sign-out.
#include "core/utilities/QXI18nIDKey.h"
#include "data/QXDataInstall.h"
#include "data/loop/QXApplication.h"
#include "loop_test_support.h"
#include "platform/dispatch.h"

#include <gtest/gtest.h>

namespace qx_i18n_items_test {

using qx::test::QuietReachability;

TEST(QXI18nItemsTest, SwitchesOfTheSignedInUser) {
    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
    QXLoop loop{qx::mainExecutor(), clock};
    qx::PowerEvents power;
    QXLoop::setShared(&loop);
    const auto application = QXApplication::create(std::make_unique<QuietReachability>(), power, loop);
    QXApplication::setSharedApplication(application);
    installDataHooks();

    EXPECT_FALSE(QXI18nItemsHook()()) << "no user core";
    EXPECT_FALSE(QXI18nHelper::isHiddenOneClickTrade());
    const auto user = application->activateUserCoreWithUUID("U1");
    EXPECT_FALSE(user->userInfo()->i18nItems()) << "no configuration loaded";
    EXPECT_FALSE(QXI18nHelper::isHiddenOneClickTrade());

    user->userInfo()->setI18nItems(QVariantMap{{QXI18nIDKey::oneCLickTrade(), true}});
    EXPECT_TRUE(QXI18nHelper::isHiddenOneClickTrade());
    user->userInfo()->setI18nItems(QVariantMap{{QXI18nIDKey::oneCLickTrade(), false}});
    EXPECT_FALSE(QXI18nHelper::isHiddenOneClickTrade());
    user->userInfo()->setI18nItems(QVariantMap{{QXI18nIDKey::oneCLickTrade(), true}});

    application->signOutUserCore("U1");
    EXPECT_FALSE(QXI18nHelper::isHiddenOneClickTrade()) << "signed out";

    QXApplication::setSharedApplication(nullptr);
    QXLoop::setShared(nullptr);
}

} // namespace qx_i18n_items_test
