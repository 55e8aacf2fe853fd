// The configuration side against the sandbox, through the hooks the program installs: the
// signed-in user's cloud configuration fetched over the built-in copy (a failing service
// keeps it), the symbol pools, and the network metrics of a user the server's rules select.
#include "http_test_support.h"

#include "core/persistence/QXCloudConfigManager.h"
#include "core/persistence/QXSymbolPoolManager.h"
#include "core/utilities/QXDataCoding.h"
#include "net/http/QXNetworkMetrics.h"
#include "net/services/QXBffMobileEngine.h"
#include "net/services/QXStockEngine.h"
#include "platform/json.h"

#include <QScopeGuard>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>

namespace configuration_fetch_integration_test {

class ConfigurationFetchTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<qx::test::SignedInApplication>());
    }
    void TearDown() override {
        setBffFailing(false);
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }
    void setBffFailing(bool fail) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer =
            client.Post("/_sandbox/mobile", nlohmann::json{{"service", "bff-mobile"}, {"fail", fail}}.dump(),
                        "application/json");
        ASSERT_TRUE(answer && answer->status == 200);
    }
};

TEST_F(ConfigurationFetchTest, CloudConfigurationFromTheServiceOverridesTheBuiltInCopyAndSurvivesAFailure) {
    // Built in: no password check, a 10-day survey limit; the sandbox's user has the check on.
    QXCloudConfigManager manager(qx::toJson(qx::ValueMap{
        {"personalizeRuleList", qx::ValueList{qx::ValueMap{{"configItemDataKey", "LoginCheckPassword"},
                                                           {"configItemDataType", 2},
                                                           {"data", false}},
                                              qx::ValueMap{{"configItemDataKey", "NpsCalendarDayLimit"},
                                                           {"configItemDataType", 1},
                                                           {"data", 10}}}}}));
    EXPECT_FALSE(manager.needLoginCheckPassword());

    const auto fetch = [&] {
        std::optional<bool> applied;
        manager.fetchAllCloudConfigs([&](bool a) { applied = a; });
        EXPECT_TRUE(qx::test::waitUntil([&] { return applied.has_value(); }, std::chrono::seconds(15)));
        return applied.value_or(false);
    };
    ASSERT_TRUE(fetch());
    EXPECT_TRUE(manager.needLoginCheckPassword());
    EXPECT_EQ(manager.npsCalendarDayLimit(), 30);
    EXPECT_TRUE(manager.sceneConfig(QXCloudConfigManager::SceneType::quoteSideTab_SOE));

    setBffFailing(true);
    EXPECT_FALSE(fetch());
    EXPECT_TRUE(manager.needLoginCheckPassword());
    EXPECT_EQ(manager.npsCalendarDayLimit(), 30);
}

TEST_F(ConfigurationFetchTest, SymbolPoolsLoadFromTheQuoteService) {
    const auto pools = QXSymbolPoolManager::create();
    bool loaded = false;
    pools->loadAll().subscribe([&](const qx::Value &) { loaded = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return loaded; }, std::chrono::seconds(15)));
    EXPECT_TRUE(pools->relatedEtfSymbols().contains(QStringLiteral("SPY")));
    EXPECT_TRUE(pools->isOptionHourStockSymbol(QStringLiteral("AAPL")));
}

TEST_F(ConfigurationFetchTest, SelectedUsersRequestsAreMeasuredWithoutTheirCredentials) {
    // The server's white list names the signed-in user.
    const qx::ValueMap white{{"configItemDataKey", "httpOrMqttQueteDelayWhiteUuids"},
                             {"configItemDataType", 3},
                             {"data", "777,10001"}};
    ASSERT_FALSE(run(QXBffMobileEngine::updateCloudConfigWith({}, {white}))->error);
    const auto restore = qScopeGuard([&] {
        run(QXBffMobileEngine::restoreCloudConfigWith({QStringLiteral("httpOrMqttQueteDelayWhiteUuids")}));
    });

    const auto metrics = QXNetworkMetrics::create();
    QXNetworkMetrics::setShared(metrics);
    const auto unshare = qScopeGuard([] { QXNetworkMetrics::setShared(nullptr); });
    std::mutex mutex;
    QStringList uploaded;
    const QXHookOverride upload = QXNetworkMetrics::statisticsUploadHook().override(
        [&](const QByteArray &body, const QXNetworkMetrics::Completion &done) {
            {
                std::lock_guard lock(mutex);
                uploaded += QString::fromUtf8(QXDataCoding::ungzip(body).value_or(QByteArray())).split('\n');
            }
            done(qx::ValueMap{{"ret", 0}}, std::nullopt);
        });
    metrics->setReportEachCount(1);
    metrics->setup(QStringLiteral("10001"));
    ASSERT_TRUE(
        qx::test::waitUntil([&] { return metrics->isAllowedStatistics(); }, std::chrono::seconds(15)));

    // A quote request the engine marks for metrics, sent with the user's token.
    const auto pools = QXStockEngine::fetchCommonSymbolPool();
    pools->appendMetrics(true);
    ASSERT_FALSE(run(pools)->error);
    ASSERT_TRUE(qx::test::waitUntil([&] {
        std::lock_guard lock(mutex);
        return uploaded.filter(QStringLiteral("/api/common/symbol_pool")).size() == 1;
    }));
    std::lock_guard lock(mutex);
    const QString line = uploaded.filter(QStringLiteral("/api/common/symbol_pool")).first();
    const QStringList fields = line.split(QLatin1Char('|'));
    ASSERT_EQ(fields.size(), 12);
    EXPECT_EQ(fields[2], QStringLiteral("127.0.0.1"));
    EXPECT_EQ(fields[4], QStringLiteral("200"));
    EXPECT_FALSE(line.contains(QLatin1String("sandbox-access")));
    EXPECT_FALSE(line.contains(QLatin1String("withRelatedEtf")));
}

} // namespace configuration_fetch_integration_test
