// The application configuration: its members are made once, in order, by the makers the
// features install; a feature that installed none leaves its member null.
#include "core/persistence/QXAPPConfigs.h"
#include "core/persistence/QXMultiTarget.h"

#include <gtest/gtest.h>

#include <QStringList>

// Stand-ins for the features' member types.
class QXFlashOrderConfigs {};
class QXQuoteSideTabConfigs {};
class QXAllocationFieldHelper {};

namespace app_configs_test {

TEST(QXAPPConfigs, MembersAreMadeInOrderByTheFeaturesMakers) {
    const QXAPPConfigs bare;
    EXPECT_TRUE(bare.testConfig());
    EXPECT_FALSE(bare.flashOrderConfigs());
    EXPECT_FALSE(bare.quoteSide());
    EXPECT_FALSE(bare.allocationField());

    QStringList made;
    const QXHookOverride flash = QXAPPConfigs::flashOrderConfigsMaker().override([&] {
        made.append("flashOrder");
        return std::make_shared<QXFlashOrderConfigs>();
    });
    const QXHookOverride side = QXAPPConfigs::quoteSideTabConfigsMaker().override([&] {
        made.append("quoteSide");
        return std::make_shared<QXQuoteSideTabConfigs>();
    });
    const QXHookOverride allocation = QXAPPConfigs::allocationFieldHelperMaker().override([&] {
        made.append("allocationField");
        return std::make_shared<QXAllocationFieldHelper>();
    });
    QXAPPConfigs configs;
    EXPECT_EQ(made, (QStringList{"flashOrder", "quoteSide", "allocationField"}));
    const auto quoteSide = configs.quoteSide();
    ASSERT_TRUE(quoteSide);
    EXPECT_EQ(configs.quoteSide(), quoteSide); // read again: the same member, nothing made
    EXPECT_EQ(made.size(), 3);
    const auto replaced = std::make_shared<QXQuoteSideTabConfigs>();
    configs.setQuoteSide(replaced);
    EXPECT_EQ(configs.quoteSide(), replaced);
}

TEST(QXMultiTarget, ThisEditionIsNoneOfTheOtherTargets) {
    static_assert(!QXMultiTarget::isQT() && !QXMultiTarget::isQL() && !QXMultiTarget::isPX());
    SUCCEED();
}

} // namespace app_configs_test
