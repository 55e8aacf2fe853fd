// The cloud configuration fetch: what the service answers overrides the built-in copy, and
// anything but an answer for the current user keeps what is there.
#include "core/persistence/QXCloudConfigManager.h"

#include "platform/json.h"

#include <gtest/gtest.h>

namespace cloud_config_fetch_test {

using Personal = QXCloudConfigManager::PersonalType;
using Scene = QXCloudConfigManager::SceneType;

qx::ValueMap personal(const QString &key, qint64 type, const qx::Value &data) {
    return {{"configItemDataKey", key}, {"configItemDataType", qx::Value::fromValue(type)}, {"data", data}};
}
qx::Value configs(const qx::ValueList &scenes, const qx::ValueList &personals) {
    return qx::ValueMap{{"moduleRuleList", scenes}, {"personalizeRuleList", personals}};
}

// A manager with a built-in copy (password check off, survey limit 10 days, a stock tab
// scene) whose fetches the test answers.
class CloudConfigFetchTest : public ::testing::Test {
protected:
    CloudConfigFetchTest()
        : m_manager(qx::toJson(
              configs({qx::ValueMap{{"scene", "PcQuoteDetailTab_SOE"}, {"moduleRules", qx::ValueList{}}}},
                      {personal("LoginCheckPassword", 2, false), personal("NpsCalendarDayLimit", 1, 10)}))) {
        m_guard = QXCloudConfigManager::allCloudConfigsFetchHook().override(
            [this](const QXCloudConfigManager::FetchCompletion &done) { m_pending = done; });
    }
    // Fetches and answers; whether the answer was applied.
    bool fetch(const qx::Value &answer, const std::optional<qx::Error> &error = std::nullopt) {
        std::optional<bool> applied;
        m_manager.fetchAllCloudConfigs([&](bool a) { applied = a; });
        EXPECT_TRUE(m_pending);
        if (m_pending) std::exchange(m_pending, nullptr)(answer, error);
        EXPECT_TRUE(applied.has_value());
        return applied.value_or(false);
    }

    QXCloudConfigManager m_manager;
    QXCloudConfigManager::FetchCompletion m_pending;
    QXHookOverride m_guard;
};

TEST_F(CloudConfigFetchTest, FetchedValuesOverrideTheBuiltInCopyAndAFailedFetchKeepsThem) {
    // Built-in values answer before any fetch.
    EXPECT_FALSE(m_manager.needLoginCheckPassword());
    EXPECT_EQ(m_manager.npsCalendarDayLimit(), 10);

    ASSERT_TRUE(
        fetch(configs({qx::ValueMap{{"scene", "PcQuoteDetailTab_CC"}, {"moduleRules", qx::ValueList{}}}},
                      {personal("LoginCheckPassword", 2, true), personal("PremarketOrderWarnPC", 2, true)})));
    EXPECT_TRUE(m_manager.needLoginCheckPassword());   // fetched over built-in
    EXPECT_TRUE(m_manager.needPremarketOrderWarnPC()); // fetched only
    EXPECT_EQ(m_manager.npsCalendarDayLimit(), 10);    // not fetched: still built-in
    EXPECT_TRUE(m_manager.sceneConfig(Scene::quoteSideTab_CC));
    EXPECT_TRUE(m_manager.sceneConfig(Scene::quoteSideTab_SOE));

    const struct {
        const char *name;
        qx::Value answer;
        std::optional<qx::Error> error;
    } failures[] = {
        {"transport or service failure", qx::ValueMap{{"code", 50000}},
         qx::Error{"com.iquarn.HTTPErrorDomain", -1, "failure requested", {}}},
        {"answer of another form", qx::Value(QStringLiteral("<html>")), std::nullopt},
        {"no answer", qx::Value(), std::nullopt},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.name);
        EXPECT_FALSE(fetch(failure.answer, failure.error));
        EXPECT_TRUE(m_manager.needLoginCheckPassword());
        EXPECT_TRUE(m_manager.needPremarketOrderWarnPC());
        EXPECT_EQ(m_manager.personalListMap().size(), 2);
    }
}

TEST_F(CloudConfigFetchTest, AnAnswerThatComesAfterAUserSwitchIsDropped) {
    m_manager.fetchAllCloudConfigs();
    ASSERT_TRUE(m_pending);
    const QXCloudConfigManager::FetchCompletion earlierUser = std::exchange(m_pending, nullptr);
    m_manager.reset(); // the user switched while the answer was on its way
    earlierUser(configs({}, {personal("LoginCheckPassword", 2, true)}), std::nullopt);
    EXPECT_TRUE(m_manager.personalListMap().isEmpty());
    EXPECT_FALSE(m_manager.needLoginCheckPassword()); // the built-in copy answers

    // The new user's own fetch applies.
    EXPECT_TRUE(fetch(configs({}, {personal("LoginCheckPassword", 2, true)})));
    EXPECT_TRUE(m_manager.needLoginCheckPassword());
}

} // namespace cloud_config_fetch_test
