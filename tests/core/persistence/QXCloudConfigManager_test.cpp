#include "core/persistence/QXCloudConfigManager.h"

#include "QXPersistenceTestSupport.h"
#include "core/persistence/QXPersistence.h"
#include "core/security/QXSecurity.h"
#include "platform/json.h"

#include <QSet>

namespace {

using Manager = QXCloudConfigManager;
using Scene = QXCloudConfigManager::SceneType;
using Personal = QXCloudConfigManager::PersonalType;

qx::ValueMap personal(const QString &key, qint64 type, const qx::Value &data) {
    qx::ValueMap map{{"configItemDataKey", key}, {"configItemDataType", qx::Value::fromValue(type)}};
    if (data.isValid()) map.insert("data", data);
    return map;
}

qx::Value answer(const qx::ValueList &scenes, const qx::ValueList &personals) {
    return qx::ValueMap{{"moduleRuleList", scenes}, {"personalizeRuleList", personals}};
}

TEST(CloudConfigKeys, RawValuesAreTheServicesKeys) {
    EXPECT_EQ(Manager::allSceneTypes().size(), 30u);
    EXPECT_EQ(Manager::allPersonalTypes().size(), 18u);
    QSet<QString> keys;
    for (Scene scene : Manager::allSceneTypes()) {
        keys.insert(Manager::rawValue(scene));
        EXPECT_EQ(Manager::sceneType(Manager::rawValue(scene)), scene);
    }
    for (Personal type : Manager::allPersonalTypes()) {
        keys.insert(Manager::rawValue(type));
        EXPECT_EQ(Manager::personalType(Manager::rawValue(type)), type);
    }
    EXPECT_EQ(keys.size(), 48);

    EXPECT_EQ(Manager::rawValue(Scene::quoteSideTab_FOREX), "PcQuoteDetailTab_RATE");
    EXPECT_EQ(Manager::rawValue(Scene::quoteSideTab_WAR_ANALYSIS), "PcQuoteDetailModule_WARRANT_ANALTSIS");
    EXPECT_EQ(Manager::rawValue(Personal::quoteDelayGreyRatio), "httpOrMqttQueteDelayGreyRadio");
    EXPECT_EQ(Manager::rawValue(Personal::checkAMSAuthrity), "AuthCheckSecTypesPC");
    EXPECT_EQ(Manager::rawValue(Personal::hkOptionRollOver), "rollover_control");
    // The service spells analysis "ANALTSIS"; the correct spelling is no key.
    EXPECT_FALSE(Manager::sceneType(QStringLiteral("PcQuoteDetailModule_SOE_ANALYSIS")));
    EXPECT_FALSE(Manager::personalType(QStringLiteral("loginCheckPassword")));

    const std::vector<Scene> tabs{Scene::quoteSideTab_SOE,   Scene::quoteSideTab_WAR,
                                  Scene::quoteSideTab_FUT,   Scene::quoteSideTab_OPT,
                                  Scene::quoteSideTab_FOREX, Scene::quoteSideTab_BOND,
                                  Scene::quoteSideTab_INDEX, Scene::quoteSideTab_CC};
    EXPECT_EQ(Manager::tabScenes(), tabs);
}

TEST(CloudConfigKeys, TabSceneOfASecurity) {
    EXPECT_FALSE(Manager::sceneType(static_cast<const QXSecurity *>(nullptr)));
    const struct {
        const char *secType;
        Scene scene;
    } cases[] = {
        {"FUT", Scene::quoteSideTab_FUT},
        {"PLATE", Scene::quoteSideTab_INDEX},
        {"FOREX", Scene::quoteSideTab_FOREX},
        {"BOND", Scene::quoteSideTab_BOND},
        {"BOND_YIELD", Scene::quoteSideTab_BOND},
        {"OPT", Scene::quoteSideTab_OPT},
        {"FOPT", Scene::quoteSideTab_OPT},
        {"MLEG", Scene::quoteSideTab_OPT},
        {"IOPT", Scene::quoteSideTab_WAR},
        {"WAR", Scene::quoteSideTab_WAR},
        {"CC", Scene::quoteSideTab_CC},
        {"FUND", Scene::quoteSideTab_SOE},
        {"STK", Scene::quoteSideTab_SOE},
        {"NOTE", Scene::quoteSideTab_SOE},
        {"", Scene::quoteSideTab_SOE},
    };
    for (const auto &c : cases) {
        const QXSecurity security("US", "X", c.secType);
        EXPECT_EQ(Manager::sceneType(&security), c.scene) << c.secType;
    }
    // An index is an index whatever its type code.
    QXSecurity index("US", ".DJI", "STK");
    auto model = std::make_shared<QXStockModel>();
    model->setIsIndexStock(true);
    index.setStockModel(model);
    EXPECT_EQ(Manager::sceneType(&index), Scene::quoteSideTab_INDEX);
}

TEST(CloudConfigKeys, ModuleSceneOfATab) {
    EXPECT_EQ(Manager::sceneType(Scene::quoteSideTab_SOE, QXQuoteSideTab::quotes),
              Scene::quoteSideTab_SOE_PRICES);
    EXPECT_EQ(Manager::sceneType(Scene::quoteSideTab_FOREX, QXQuoteSideTab::analysis),
              Scene::quoteSideTab_FOREX_ANALYSIS);
    EXPECT_EQ(Manager::sceneType(Scene::quoteSideTab_INDEX, QXQuoteSideTab::financial),
              Scene::quoteSideTab_INDEX_FINANCE);
    EXPECT_EQ(Manager::sceneType(Scene::quoteSideTab_CC, QXQuoteSideTab::quotes),
              Scene::quoteSideTab_CC_PRICES);
    EXPECT_FALSE(Manager::sceneType(Scene::quoteSideTab_CC, QXQuoteSideTab::analysis));
    EXPECT_FALSE(Manager::sceneType(Scene::quoteSideTab_SOE, QXQuoteSideTab::ladder));
    EXPECT_FALSE(Manager::sceneType(Scene::quoteSideTab_OPT, QXQuoteSideTab::calculator));
    EXPECT_FALSE(Manager::sceneType(Scene::quoteSideTab_SOE_PRICES, QXQuoteSideTab::quotes));
    // Every tab scene's three tabs give distinct module scenes, all different from the tabs.
    QSet<int> modules;
    for (Scene tab : Manager::tabScenes())
        for (QXQuoteSideTab side :
             {QXQuoteSideTab::quotes, QXQuoteSideTab::analysis, QXQuoteSideTab::financial})
            if (auto scene = Manager::sceneType(tab, side)) modules.insert(int(*scene));
    EXPECT_EQ(modules.size(), 22);
    EXPECT_EQ(*std::min_element(modules.begin(), modules.end()), int(Scene::quoteSideTab_SOE_PRICES));
}

TEST(CloudConfigRecords, PersonalValuesAreReadOnlyForTheirType) {
    const struct {
        qint64 type;
        const char *data;
        bool boolValue;
        qint64 intValue;
    } cases[] = {
        {2, "true", true, 0},  {2, "YES", true, 0},   {2, " +01", true, 0},    {2, "false", false, 0},
        {2, "0", false, 0},    {2, "", false, 0},     {1, "42abc", false, 42}, {1, "-7", false, -7},
        {1, "true", false, 0}, {3, "true", false, 0}, {4, "1", false, 0},
    };
    for (const auto &c : cases) {
        const QXCloudConfigPersonalModel model("k", c.type, QString::fromLatin1(c.data));
        EXPECT_EQ(model.getBoolValue(), c.boolValue) << c.type << " " << c.data;
        EXPECT_EQ(model.getIntValue(), c.intValue) << c.type << " " << c.data;
        EXPECT_EQ(model.getStringValue().has_value(), c.type == 3);
    }
    EXPECT_FALSE(QXCloudConfigPersonalModel("k", 2, QString()).getBoolValue());
    EXPECT_EQ(QXCloudConfigPersonalModel("k", 1, "99999999999999999999").getIntValue(),
              std::numeric_limits<qint64>::max());

    // Data given as a Boolean or a number keeps its text form.
    auto fromBool = QXCloudConfigPersonalModel::fromValue(personal("a", 2, true));
    ASSERT_TRUE(fromBool);
    EXPECT_EQ(fromBool->data(), "true");
    EXPECT_TRUE(fromBool->getBoolValue());
    auto fromNumber = QXCloudConfigPersonalModel::fromValue(personal("b", 1, 15));
    ASSERT_TRUE(fromNumber);
    EXPECT_EQ(fromNumber->getIntValue(), 15);
    EXPECT_FALSE(QXCloudConfigPersonalModel::fromValue(qx::ValueMap{{"configItemDataType", 2}}));
    EXPECT_FALSE(QXCloudConfigPersonalModel::fromValue(QStringLiteral("x")));

    EXPECT_EQ(QXCloudConfigPersonalModel::pnlCalcFeeModelWithData("true")->configItemDataKey(),
              "IncludeFeeInPL");
    EXPECT_FALSE(QXCloudConfigPersonalModel::positionPnlTypeModelWithData(QString()));
    EXPECT_EQ(QXCloudConfigPersonalModel::positionPnlTypeModelWithData("OVERNIGHT")->configItemDataType(), 4);
}

TEST(CloudConfigRecords, ScenesRoundTripAndRulesPointBack) {
    const qx::ValueMap rule{{"moduleName", "Prices"},
                            {"visible", "0"},
                            {"removable", false},
                            {"addition", qx::ValueList{personal("PcQuoteDetailOrder", 1, "3"), 5}},
                            {"subModuleRules", qx::ValueList{qx::ValueMap{{"moduleName", "MiniChart"}}}}};
    auto scene = QXCloudConfigSceneModel::fromValue(
        qx::ValueMap{{"scene", "PcQuoteDetailTab_SOE"}, {"moduleRules", qx::ValueList{rule, "junk"}}});
    ASSERT_TRUE(scene);
    ASSERT_TRUE(scene->moduleRules());
    ASSERT_EQ(scene->moduleRules()->size(), 1u);
    const auto &prices = scene->moduleRules()->front();
    EXPECT_FALSE(prices->visible());
    EXPECT_FALSE(prices->removable());
    EXPECT_TRUE(prices->sortable());
    EXPECT_EQ(prices->sceneModel(), scene);
    EXPECT_EQ(prices->getPersonalModel("PcQuoteDetailOrder")->getIntValue(), 3);
    EXPECT_FALSE(prices->getPersonalModel("other"));
    EXPECT_EQ(prices->subModuleRules().front()->moduleName(), "MiniChart");

    auto again = QXCloudConfigSceneModel::fromValue(scene->toValue());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toValue(), scene->toValue());
    // A record without rules keeps none; one without a scene text is no record.
    EXPECT_FALSE(QXCloudConfigSceneModel::fromValue(qx::ValueMap{{"scene", "S"}})->moduleRules());
    EXPECT_FALSE(QXCloudConfigSceneModel::fromValue(qx::ValueMap{{"moduleRules", qx::ValueList{}}}));
}

TEST(CloudConfigManager, ServiceFirstThenLocalCopy) {
    const QByteArray local = qx::toJson(
        answer({qx::ValueMap{{"scene", "PcQuoteDetailTab_CC"}, {"moduleRules", qx::ValueList{}}}},
               {personal("LoginCheckPassword", 2, "true"), personal("NpsCalendarDayLimit", 1, "45")}));
    Manager manager(local);
    EXPECT_TRUE(manager.sceneConfig(Scene::quoteSideTab_CC));
    EXPECT_FALSE(manager.sceneConfig(Scene::quoteSideTab_SOE));
    EXPECT_TRUE(manager.needLoginCheckPassword());
    EXPECT_EQ(manager.npsCalendarDayLimit(), 45);

    manager.applyAllConfigs(answer({qx::ValueMap{{"scene", "PcQuoteDetailTab_SOE"}}, "junk"},
                                   {personal("LoginCheckPassword", 2, "false"), 3}));
    EXPECT_TRUE(manager.sceneConfig(Scene::quoteSideTab_SOE));
    EXPECT_TRUE(manager.sceneConfig(Scene::quoteSideTab_CC)); // still from the local copy
    EXPECT_FALSE(manager.needLoginCheckPassword());
    EXPECT_EQ(manager.sceneListMap().size(), 1);
    EXPECT_EQ(manager.personalListMap().size(), 1);

    // A partial answer merges; a full one replaces.
    manager.mergeConfigs(answer({}, {personal("PremarketOrderWarnPC", 2, "1")}));
    EXPECT_TRUE(manager.needPremarketOrderWarnPC());
    EXPECT_FALSE(manager.needLoginCheckPassword());
    manager.applyAllConfigs(answer({}, {personal("PremarketOrderWarnPC", 2, "1")}));
    EXPECT_TRUE(manager.needLoginCheckPassword());
    EXPECT_FALSE(manager.sceneListMap().contains("PcQuoteDetailTab_SOE"));

    manager.removePersonalizeRuleList("PremarketOrderWarnPC");
    EXPECT_FALSE(manager.needPremarketOrderWarnPC());
    manager.mergeConfigs(answer({}, {personal("NpsCalendarDayLimit", 1, "7")}));
    manager.reset();
    EXPECT_TRUE(manager.personalListMap().isEmpty());
    EXPECT_EQ(manager.npsCalendarDayLimit(), 45);

    // A local copy that is not JSON is not used.
    Manager broken("{not json");
    EXPECT_FALSE(broken.sceneConfig(Scene::quoteSideTab_CC));
    EXPECT_EQ(broken.npsCalendarDayLimit(), 30);
}

TEST(CloudConfigManager, Switches) {
    Manager manager{QByteArray()};
    // Nothing configured.
    EXPECT_FALSE(manager.needLoginCheckPassword());
    EXPECT_FALSE(manager.needCheckRemoteAuthritySecTypes());
    EXPECT_TRUE(manager.needShowNPSPopover());
    EXPECT_EQ(manager.npsCalendarDayLimit(), 30);
    EXPECT_FALSE(manager.needPremarketOrderWarnPC());

    manager.applyAllConfigs(answer({}, {personal("AuthCheckSecTypesPC", 3, " OPT , FUT\n,,"),
                                        personal("NpsCalendarDayLimit", 2, "12")}));
    EXPECT_EQ(manager.needCheckRemoteAuthritySecTypes(), (QStringList{"OPT", "FUT", "", ""}));
    EXPECT_EQ(manager.npsCalendarDayLimit(), 0); // a record of another type reads 0, not 30

    manager.applyAllConfigs(answer({}, {personal("AuthCheckSecTypesPC", 3, qx::Value())}));
    EXPECT_FALSE(manager.needCheckRemoteAuthritySecTypes());

    const struct {
        const char *allCes;
        const char *pcNps;
        bool show;
    } surveys[] = {
        {"true", nullptr, true},  {nullptr, "false", false}, {"false", "true", false},
        {"true", "false", false}, {"true", "true", true},
    };
    for (const auto &c : surveys) {
        qx::ValueList personals;
        if (c.allCes) personals.append(personal("AllCesSwitch", 2, c.allCes));
        if (c.pcNps) personals.append(personal("PcNpsSwitch", 2, c.pcNps));
        manager.applyAllConfigs(answer({}, personals));
        EXPECT_EQ(manager.needShowNPSPopover(), c.show)
            << (c.allCes ? c.allCes : "-") << " " << (c.pcNps ? c.pcNps : "-");
    }
}

class SharedCloudConfig : public qx::test::TempLocations {};

TEST_F(SharedCloudConfig, BuiltInCopyCoversEverySceneAndUserSwitchDropsTheFetchedMaps) {
    Manager &manager = Manager::shared();
    const auto local = manager.localSceneListMap();
    for (Scene scene : Manager::allSceneTypes()) {
        const auto model = local.value(Manager::rawValue(scene));
        ASSERT_TRUE(model && model->moduleRules() && !model->moduleRules()->empty())
            << Manager::rawValue(scene).toStdString();
        for (const auto &rule : *model->moduleRules())
            EXPECT_EQ(rule->sceneModel(), model);
    }
    // The tab scenes list tabs by their module names.
    for (Scene tab : Manager::tabScenes())
        for (const auto &rule : *local.value(Manager::rawValue(tab))->moduleRules())
            EXPECT_TRUE(QXQuoteSideTabFromModuleName(rule->moduleName())) << rule->moduleName().toStdString();

    QXPersistence &store = QXPersistence::sharedPersistence();
    store.registerWithUserIdentifier("7001");
    manager.applyAllConfigs(answer({}, {personal("PcNpsSwitch", 2, "false")}));
    EXPECT_FALSE(manager.needShowNPSPopover());
    store.registerWithUserIdentifier("7002");
    EXPECT_TRUE(manager.personalListMap().isEmpty());
    EXPECT_TRUE(manager.needShowNPSPopover());
    store.unregisterUser();
    QXPersistence::waitForPendingWrites();
}

TEST(QuoteSideTab, RawValuesAndModuleNames) {
    EXPECT_EQ(QXQuoteSideTabFromModuleName("Notice"), QXQuoteSideTab::filing);
    EXPECT_EQ(QXQuoteSideTabFromRawValue("filing"), QXQuoteSideTab::filing);
    EXPECT_FALSE(QXQuoteSideTabFromModuleName("filing"));
    EXPECT_FALSE(QXQuoteSideTabFromRawValue("Quotes"));
    EXPECT_EQ(QXQuoteSideTabModuleName(QXQuoteSideTab::ladder), "FlashOrder");
    for (QXQuoteSideTab tab : QXQuoteSideTabAllCases())
        EXPECT_EQ(QXQuoteSideTabFromRawValue(QXQuoteSideTabRawValue(tab)), tab);
}

} // namespace
