#include "core/persistence/QXConstants.h"
#include "core/persistence/QXI18nModel.h"
#include "core/persistence/QXMultTarget.h"

#include <gtest/gtest.h>

namespace {

TEST(Constants, TenantFollowsTheDashTArgument) {
    const struct {
        QStringList arguments;
        const char *tenant;
    } cases[] = {
        {{"quarntrade"}, "ZEVEVADA"},
        {{"quarntrade", "-t", "ACME"}, "ACME"},
        {{"quarntrade", "--settings", "x.json", "-t", "T2"}, "T2"},
        {{"quarntrade", "-t"}, "ZEVEVADA"},
        {{"quarntrade", "-t", ""}, "ZEVEVADA"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXConstants::tenantIDFromArguments(c.arguments), c.tenant)
            << c.arguments.join(' ').toStdString();
    EXPECT_EQ(QXMultTarget::HTTPUserAgent(), "QuarnTrade-Desktop/MAC");
    EXPECT_EQ(QXMultTarget::requestAPPName(), "QuarnTrade");
}

TEST(I18nModel, ParamsAndUpdatesThatRebuildTheRequestParameters) {
    auto model = QXI18nModel::fromKeyValues(
        qx::ValueMap{{"region", "SGP"}, {"location", "SG"}, {"license", "TBSG"}, {"entityId", 7}});
    ASSERT_TRUE(model);
    EXPECT_FALSE(QXI18nModel::fromKeyValues(QStringLiteral("x")));
    QMap<QString, QString> params = model->configParams();
    EXPECT_EQ(params,
              (QMap<QString, QString>{
                  {"region", "SGP"}, {"location", "SG"}, {"license", "TBSG"}, {"community_region", "SGP"}}));
    model->setCommunity_region("HKG");
    EXPECT_EQ(model->configParams().value("community_region"), "HKG");

    int resets = 0;
    const QXHookOverride resetHook = QXI18nModel::resetI18nParamsHook().override([&] { ++resets; });
    EXPECT_FALSE(model->updateLocation("SG"));
    EXPECT_TRUE(model->updateLocation("HK"));
    EXPECT_EQ(model->location(), "HK");
    model->updateLicense("TBSG", QString());
    EXPECT_EQ(resets, 1); // the entity was absent already
    model->updateLicense("TBHK", "3");
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(model->configParams().value("entityId"), "3");
}

} // namespace
