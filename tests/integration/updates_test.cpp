// Upgrades against the sandbox: the checks reach the upgrade service with their query, a
// failure carries the service's record, and of the hot-check installers only the newer one
// whose detached signature verifies is prepared and offered; older, same, unsigned and wrongly
// signed packages are not.
#include "diagnostics/updates/QXPackageVerifier.h"
#include "diagnostics/updates/QXSparkleManger.h"
#include "diagnostics/updates/QXUpdaterManger.h"
#include "http_test_support.h"
#include "net/services/QXPlayAnalyticsEngine.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace updates_integration_test {

using qx::test::SignedInApplication;

class Delegate final : public QXSparkleDelegate {
public:
    bool canCheckNowForManger(QXSparkleManger &) override { return true; }
    void manger(QXSparkleManger &, const QXSparkleUpdateItemPtr &item) override { prepared.push_back(item); }
    std::vector<QXSparkleUpdateItemPtr> prepared;
};

class UpdatesTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        QXSettingUpgradeModel::setRunningVersionForTesting(QStringLiteral("9.3.2"));
        ASSERT_EQ(post("/_sandbox/upgrade/reset", "{}"), 200);
    }
    void TearDown() override {
        QXSettingUpgradeModel::setRunningVersionForTesting(QString());
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    int post(const char *path, const std::string &body) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Post(path, body, "application/json");
        return answer ? answer->status : 0;
    }
    nlohmann::json received() {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Get("/_sandbox/upgrade");
        return answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
    }
    void scenario(const std::string &check, const std::string &name) {
        ASSERT_EQ(post("/_sandbox/upgrade/scenario", nlohmann::json{{check, name}}.dump()), 200);
    }
};

TEST_F(UpdatesTest, ChecksReachTheServiceAndFailuresCarryItsRecord) {
    scenario("ordinary", "newer");
    auto ordinary = run(QXPlayAnalyticsEngine::queryUpgradeWithStatus(0));
    ASSERT_FALSE(ordinary->error) << ordinary->error->message.toStdString();
    const auto record = QXSettingUpgradeModel::modelWithKeyValues(ordinary->result);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->canUpgrade());
    EXPECT_EQ(record->buildVersionStr(), QStringLiteral("90400"));

    scenario("stable", "fail");
    auto stable = run(QXPlayAnalyticsEngine::queryUpgradeWithStatus(1));
    ASSERT_TRUE(stable->error);
    const auto failed = QXErrorConstructor::HTTPFailedMessage(*stable->error);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->error_code(), 50301);
    EXPECT_EQ(failed->error_message(), QStringLiteral("upgrade service unavailable"));

    run(QXPlayAnalyticsEngine::queryAppHotfixInfo());
    auto pages = run(QXPlayAnalyticsEngine::queryH5HotfixInfoWithVersion(QStringLiteral("1.2.3")));
    ASSERT_FALSE(pages->error) << pages->error->message.toStdString();
    const nlohmann::json requests = received()["requests"];
    ASSERT_EQ(requests.size(), 4u);
    const nlohmann::json web = requests[3]["query"];
    EXPECT_EQ(web["platform"], "desktopWeb");
    EXPECT_EQ(web["appVer"], "1.2.3");
    EXPECT_EQ(web["osVer"].get<std::string>().rfind("1.", 0), 0u);
    EXPECT_EQ(requests[0]["path"], "/upgrade/app/upgrade");
    EXPECT_EQ(requests[1]["path"], "/upgrade/app/upgrade/stable");
    EXPECT_EQ(requests[2]["path"], "/upgrade/app/upgrade/hot");
    for (int n = 0; n < 3; ++n) {
        const nlohmann::json &request = requests[n];
        EXPECT_EQ(request["query"]["platform"], "darwin");
        EXPECT_EQ(request["query"]["os"], "Mac");
        EXPECT_EQ(request["query"]["uuid"], "10001");
    }
}

TEST_F(UpdatesTest, LaunchCheckKeepsTheOfferedUpgrade) {
    scenario("ordinary", "newer");
    scenario("stable", "none");
    const QXHookOverride quiet = QXSettingUpgradeModel::showUpgradePromptHook().override(
        [](const QXSettingUpgradeModelPtr &, QObject *) {});
    const auto manager = QXUpdaterManger::create();
    manager->checkLaunchUpdate();
    ASSERT_TRUE(qx::test::waitUntil([&] { return manager->hasStartLoop() && manager->lauchUpgradeModel(); },
                                    std::chrono::seconds(10)));
    EXPECT_EQ(manager->lauchUpgradeModel()->version, QStringLiteral("9.4.0"));
}

TEST_F(UpdatesTest, OnlyTheNewerSignedInstallerIsOffered) {
    ASSERT_FALSE(QXPackageVerifier::configuredPublicKey().isEmpty()); // from the sandbox's overlay
    struct Case {
        const char *scenario;
        bool record;   // the hot check names an installer
        bool prepared; // verified and offered
        bool failed;
    };
    const std::vector<Case> cases = {
        {"hotInstaller", true, true, false}, {"older", true, false, false},
        {"same", true, false, false},        {"unsigned", true, false, true},
        {"badSignature", true, false, true}, {"hotPatch", false, false, false},
    };
    for (const Case &c : cases) {
        scenario("hot", c.scenario);
        auto answer = run(QXPlayAnalyticsEngine::queryAppHotfixInfo());
        ASSERT_FALSE(answer->error) << c.scenario;
        const auto model = QXSettingUpgradeModel::hotFixModelFromKeyValues(answer->result);
        ASSERT_EQ(model != nullptr, c.record) << c.scenario;
        if (!model) continue;

        QTemporaryDir dir;
        QXSparkleManger::Options options;
        options.cacheXMLPath = dir.filePath(QStringLiteral("update.xml"));
        options.packageFolder = dir.filePath(QStringLiteral("packages"));
        QXSparkleManger manager(options);
        const auto delegate = std::make_shared<Delegate>();
        manager.setDelegate(delegate);
        manager.setup();
        manager.hotFixWithModel(model);
        const QXSparkleUpdateItemPtr item = manager.updateItem();
        ASSERT_TRUE(item) << c.scenario;
        ASSERT_TRUE(
            qx::test::waitUntil([&] { return !manager.sessionInProgress(); }, std::chrono::seconds(15)))
            << c.scenario;
        EXPECT_EQ(manager.hasPreparedUpdate(), c.prepared) << c.scenario;
        EXPECT_EQ(delegate->prepared.size(), c.prepared ? 1u : 0u) << c.scenario;
        EXPECT_EQ(item->hasFailed(), c.failed) << c.scenario;
        if (c.prepared) {
            EXPECT_TRUE(model->needBlock) << c.scenario;
            EXPECT_EQ(item->totalLength(), 48u * 1024u) << c.scenario;
            EXPECT_EQ(item->recievedLength(), 48u * 1024u) << c.scenario;
            EXPECT_DOUBLE_EQ(item->progress(), 1.0) << c.scenario;
        }
    }
}

} // namespace updates_integration_test
