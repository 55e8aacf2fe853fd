// The main view's start-up requests against the sandbox: the pop-up materials of each scenario,
// a forbidden compliance notice left out afterwards, the release pack per user type, and the
// AI assistant's configuration.
#include "http_test_support.h"
#include "net/http/QXHTTPProviders.h"
#include "net/services/QXBffMobileEngine.h"
#include "net/services/QXMessageServiceEngine.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace main_view_popups_integration_test {

using qx::test::SignedInApplication;

qx::Value at(const qx::Value &value, const char *key) {
    return value.toMap().value(QString::fromLatin1(key));
}

QStringList groupTypes(const qx::Value &answer) {
    QStringList types;
    for (const qx::Value &group : at(answer, "groupTypeList").toList())
        types.append(at(group, "groupType").toString());
    return types;
}

class MainViewPopupsTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        helper("/_sandbox/popups/reset", nlohmann::json::object());
    }
    void TearDown() override {
        helper("/_sandbox/popups/reset", nlohmann::json::object());
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    void helper(const char *path, const nlohmann::json &body) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Post(path, body.dump(), "application/json");
        ASSERT_TRUE(answer && answer->status == 200);
    }

    std::shared_ptr<qx::test::EngineOutcome> popups() {
        return run(QXMessageServiceEngine::fetchStreamPublicPopupWithGorupTypeList(
            {QStringLiteral("appLoadedPopup"), QStringLiteral("pcPopup")}));
    }
};

TEST_F(MainViewPopupsTest, ScenariosAndAForbiddenNotice) {
    auto none = popups();
    ASSERT_FALSE(none->error);
    EXPECT_TRUE(at(none->result, "groupTypeList").toList().isEmpty());

    helper("/_sandbox/popups", {{"scenario", "advertisement"}});
    auto ad = popups();
    ASSERT_FALSE(ad->error);
    EXPECT_EQ(groupTypes(ad->result), QStringList{QStringLiteral("pcPopup")});
    const qx::Value adGroup = at(ad->result, "groupTypeList").toList().first();
    EXPECT_EQ(at(at(adGroup, "popupSettings"), "region").toString(), QStringLiteral("US"));
    EXPECT_FALSE(at(adGroup, "materialList").toList().isEmpty());

    helper("/_sandbox/popups", {{"scenario", "both"}});
    auto both = popups();
    ASSERT_FALSE(both->error);
    EXPECT_EQ(groupTypes(both->result), (QStringList{QStringLiteral("appLoadedPopup"), QStringLiteral("pcPopup")}));
    const qx::Value info =
        at(at(at(both->result, "groupTypeList").toList().first(), "materialList").toList().first(), "materialInfo");
    EXPECT_EQ(at(info, "materialType").toString(), QStringLiteral("compliancePopup"));
    EXPECT_FALSE(at(info, "text").toString().isEmpty());
    const QString id = at(info, "materialId").toString();
    ASSERT_FALSE(id.isEmpty());

    // Agreed: the notice is not offered again to this user; the advertisement still is.
    ASSERT_FALSE(run(QXMessageServiceEngine::setupStreamPopupForbiddenOfMaterialIDList({id}))->error);
    auto after = popups();
    ASSERT_FALSE(after->error);
    EXPECT_EQ(groupTypes(after->result), QStringList{QStringLiteral("pcPopup")});

    // Bad input never reaches the service.
    EXPECT_TRUE(run(QXMessageServiceEngine::setupStreamPopupForbiddenOfMaterialIDList({}))->error);
    EXPECT_TRUE(run(QXMessageServiceEngine::fetchStreamPublicPopupWithGorupTypeList({}))->error);
}

TEST_F(MainViewPopupsTest, ReleasePackAndAssistantConfiguration) {
    auto individual = run(QXMessageServiceEngine::fetchClientUpdatePack(false));
    ASSERT_FALSE(individual->error);
    EXPECT_EQ(at(individual->result, "popPackId").toString(), QStringLiteral("pc-release-9.3"));
    EXPECT_EQ(at(individual->result, "userType").toString(), QStringLiteral("Individual"));
    helper("/_sandbox/popups", {{"packId", "pc-release-9.4"}});
    auto institution = run(QXMessageServiceEngine::fetchClientUpdatePack(true));
    ASSERT_FALSE(institution->error);
    EXPECT_EQ(at(institution->result, "popPackId").toString(), QStringLiteral("pc-release-9.4"));
    EXPECT_EQ(at(institution->result, "userType").toString(), QStringLiteral("Institution"));

    auto gpt = run(QXBffMobileEngine::fetchGPTAuthorizationConfig());
    ASSERT_FALSE(gpt->error);
    EXPECT_FALSE(at(gpt->result, "quarnGptLink").toString().isEmpty());
    const qx::ValueList entries = at(gpt->result, "quarnGpt").toList();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(at(entries.first(), "name").toString(), QStringLiteral("pcPage"));
    EXPECT_TRUE(at(entries.first(), "visible").toBool());
}

} // namespace main_view_popups_integration_test
