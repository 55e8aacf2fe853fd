// The update check loop: the daily stable check on the loop's manual clock, and which stable
// answers replace the record the launch check found.
#include "core/persistence/QXPersistence.h"
#include "core/utilities/QXTools.h"
#include "data/loop/QXLoop.h"
#include "diagnostics/updates/QXUpdaterManger.h"
#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace updater_manager_test {

QXSettingUpgradeModelPtr stable(bool upgrade, const QString &version = QStringLiteral("9.4.0")) {
    auto model = std::make_shared<QXSettingUpgradeModel>();
    model->upgrade = upgrade;
    model->version = version;
    return model;
}

qx::ValueMap answer(bool upgrade, const QString &version) {
    return {{QStringLiteral("upgrade"), upgrade}, {QStringLiteral("version"), version}};
}

class UpdaterMangerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXSettingUpgradeModel::setRunningVersionForTesting(QStringLiteral("9.3.2"));
        QXLoop::setShared(&loop);
    }
    void TearDown() override {
        QXLoop::setShared(nullptr);
        QXSettingUpgradeModel::setRunningVersionForTesting(QString());
    }
    std::shared_ptr<QXUpdaterManger> make() {
        return QXUpdaterManger::create([this](quint64 type, const QXUpdaterManger::Completion &completion) {
            ++calls[type];
            const auto found = answers.find(type);
            // Answers come later, on the main thread, as the engine delivers them.
            qx::dispatch::postToMain(
                [completion, value = found == answers.end() ? qx::Value() : found->second] {
                    completion(value, std::nullopt);
                });
        });
    }

    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
    QXLoop loop{qx::mainExecutor(), clock};
    std::map<quint64, qx::Value> answers;
    std::map<quint64, int> calls;
    // Lets every answer posted so far arrive.
    void settle() {
        bool done = false;
        qx::dispatch::postToMain([&] { done = true; });
        ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
    }
    const QXHookOverride quietPrompt = QXSettingUpgradeModel::showUpgradePromptHook().override(
        [](const QXSettingUpgradeModelPtr &, QObject *) {});
};

TEST_F(UpdaterMangerTest, LoopRegistersOnceAndChecksDaily) {
    const auto manager = make();
    manager->startUpdateCheck();
    manager->startUpdateCheck();
    EXPECT_TRUE(manager->hasStartLoop());
    EXPECT_EQ(calls[1], 1); // registering checks at once
    clock.advance(std::chrono::seconds(86400));
    ASSERT_TRUE(qx::test::waitUntil([&] { return calls[1] == 2; }));
    clock.advance(std::chrono::seconds(86399));
    EXPECT_FALSE(qx::test::waitUntil([&] { return calls[1] == 3; }, std::chrono::milliseconds(50)));
}

TEST_F(UpdaterMangerTest, LaunchCheckStartsTheLoopAndKeepsAnOfferedUpgrade) {
    answers[0] = answer(true, QStringLiteral("9.4.0"));
    answers[1] = answer(false, QStringLiteral("9.3.2"));
    const auto manager = make();
    manager->checkLaunchUpdate();
    settle();
    settle();
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], 1); // the loop's first stable check follows at once
    ASSERT_TRUE(manager->lauchUpgradeModel());
    EXPECT_EQ(manager->lauchUpgradeModel()->version, QStringLiteral("9.4.0"));
    EXPECT_FALSE(manager->upgradeModel()); // the empty stable answer did not hide the launch offer

    QObject control;
    answers[1] = answer(false, QStringLiteral("9.3.2"));
    manager->checkUpdateWithView(&control); // the user asked: replaces both
    settle();
    EXPECT_FALSE(manager->lauchUpgradeModel());
    ASSERT_TRUE(manager->upgradeModel());
    EXPECT_FALSE(manager->upgradeModel()->upgrade);
}

TEST_F(UpdaterMangerTest, StableRecordReplacementTable) {
    struct Case {
        const char *name;
        bool launchHeld;
        bool launchUpgrade;
        QXSettingUpgradeModelPtr stableRecord;
        bool force;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"no launch record", false, false, stable(false), false, true},
        {"launch offer, daily without upgrade", true, true, stable(false), false, false},
        {"launch offer, daily answer failed", true, true, nullptr, false, false},
        {"launch offer, daily with upgrade", true, true, stable(true), false, true},
        {"launch offer, user asked", true, true, stable(false), true, true},
        {"launch without upgrade flag", true, false, stable(false), false, true},
    };
    for (const Case &c : cases) {
        const auto manager = make();
        if (c.launchHeld) {
            answers[0] = answer(c.launchUpgrade, QStringLiteral("9.4.0"));
            answers[1] = qx::Value();
            manager->checkLaunchUpdate();
            settle();
            settle();
            if (c.launchUpgrade) {
                ASSERT_TRUE(manager->lauchUpgradeModel()) << c.name;
            }
        }
        const auto before = manager->upgradeModel();
        EXPECT_EQ(manager->replaceUpgradeModelWithStableModel(c.stableRecord, c.force), c.replaced) << c.name;
        EXPECT_EQ(manager->upgradeModel(), c.replaced ? c.stableRecord : before) << c.name;
        if (c.replaced) {
            EXPECT_FALSE(manager->lauchUpgradeModel()) << c.name;
        }
        answers.clear();
    }
}

TEST_F(UpdaterMangerTest, QuitMarksTheOfferedVersionAsTold) {
    const auto manager = make();
    manager->appTerminalNoti(); // nothing held: nothing stored, no crash
    auto record = stable(true, QStringLiteral("9.4.0"));
    manager->replaceUpgradeModelWithStableModel(record, true);
    EXPECT_TRUE(record->canShowUpgrade());
    manager->appTerminalNoti();
    EXPECT_FALSE(record->canShowUpgrade());
    QXPersistence::defaultPersistence().removeObjectForKeyInGroup(
        QXSettingUpgradeModel::alreadyAlertUpgradeVersionKey(), QXTools::bundlePersistGroupPath());
}

} // namespace updater_manager_test
