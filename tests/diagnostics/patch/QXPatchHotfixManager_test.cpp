// The program's hot-fix manager: one hot-check answer serves both the patch layer and the
// silent-update path, its configuration comes from the settings, and the sign-in waits on
// finishedSignal for the patch layer or 3 seconds (on a manual clock).
#include "core/persistence/QXFileManager.h"
#include "diagnostics/patch/QXHotfixManager.h"
#include "platform/clock.h"
#include "platform/settings.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace patch_hotfix_manager_test {

TEST(PatchHotfixManagerTest, OneAnswerServesThePatchLayerAndTheUpdater) {
    struct Case {
        const char *what;
        qx::Value answer;
        std::optional<qx::Error> error;
        bool patchRecord, hotCheckRecord;
    } cases[] = {
        {"script patch",
         qx::ValueMap{{QStringLiteral("upgrade"), true},
                      {QStringLiteral("version"), QStringLiteral("9.3.2")},
                      {QStringLiteral("downloadUrl"), QStringLiteral("https://h/p.zip")}},
         std::nullopt, true, false},
        {"installer",
         qx::ValueMap{{QStringLiteral("upgrade"), true},
                      {QStringLiteral("version"), QStringLiteral("9.4.0")},
                      {QStringLiteral("downloadUrl"), QStringLiteral("https://h/QuarnTrade-9.4.0.dmg")}},
         std::nullopt, true, true},
        {"failure", qx::Value(), qx::Error{QStringLiteral("test"), 1, QStringLiteral("down"), {}}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int hotFixCalls = 0;
        QXSettingUpgradeModelPtr hotCheck;
        QXPatch patch(QXPatch::Options{});
        auto manager = QXHotfixManager::create(
            {[&c](const QXHotfixManager::Answer &answer) { answer(c.answer, c.error); },
             [&](const QXSettingUpgradeModelPtr &record) {
                 ++hotFixCalls;
                 hotCheck = record;
             },
             &patch});
        int completions = 0;
        QXPatchUpgradeModelPtr record;
        manager->queryServerPatchInfos([&](const QXPatchUpgradeModelPtr &r, const std::optional<qx::Error> &) {
            ++completions;
            record = r;
        });
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(hotFixCalls, 1);
        EXPECT_EQ(bool(record), c.patchRecord);
        EXPECT_EQ(bool(hotCheck), c.hotCheckRecord);
    }
}

TEST(PatchHotfixManagerTest, TheConfigurationTakesTheSecretsAndTheKeyFromTheSettings) {
    QTemporaryDir documents;
    QXFileManager::setDocumentRoot(documents.path());
    qx::Settings::shared().reset();
    qx::Settings::shared().set(QXPatchConfiguration::scriptPublicKeySetting(), QStringLiteral("  PEM  "));
    QXPatch patch(QXPatch::Options{});
    auto manager = QXHotfixManager::create({{}, {}, &patch});
    const QXPatchConfiguration &c = manager->configuration();
    EXPECT_EQ(c.unzipPassword.size(), 18);
    EXPECT_EQ(c.scriptDecryptKey.toUtf8().size(), 16);
    EXPECT_EQ(c.scriptPublicKey, QStringLiteral("PEM"));
    EXPECT_EQ(c.runMode, 2u);
    EXPECT_EQ(c.queryTimeInterval, 3600);
    EXPECT_TRUE(c.isScriptEncrypted);
    EXPECT_TRUE(c.cacheFilePath.endsWith(QStringLiteral("Hotfix")));
    EXPECT_TRUE(manager->isQueryNetwork());
    qx::Settings::shared().reset();
    QXFileManager::setDocumentRoot(QString());
}

TEST(PatchHotfixManagerTest, FinishedSignalSendsOnceWhenThePatchLayerFinishesOrAfterThreeSeconds) {
    qx::ManualClock clock;
    qx::ScopedClock scoped(clock);
    // Never finishing: one value at 3 s, not before.
    {
        QXPatch patch(QXPatch::Options{});
        auto manager = QXHotfixManager::create({{}, {}, &patch});
        int values = 0, completions = 0;
        manager->finishedSignal().subscribe([&](const qx::Unit &) { ++values; }, {}, [&] { ++completions; });
        clock.advance(std::chrono::milliseconds(2999));
        QCoreApplication::processEvents();
        EXPECT_EQ(values, 0);
        clock.advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(qx::test::waitUntil([&] { return completions == 1; }));
        EXPECT_EQ(values, 1);
    }
    // Finishing first: one value at once; the time-out later sends nothing more.
    {
        QXPatch::Options options;
        options.evaluator = [](const QString &, const QString &, QString *) { return true; }; // no engine
        QXPatch patch(options);
        auto manager = QXHotfixManager::create({{[](const QXHotfixManager::Answer &answer) {
                                                     answer(qx::Value(), qx::Error{QStringLiteral("t"), 1, {}, {}});
                                                 }},
                                                [](const QXSettingUpgradeModelPtr &) {},
                                                &patch});
        int values = 0;
        manager->finishedSignal().subscribe([&](const qx::Unit &) { ++values; });
        QXPatchConfiguration c;
        c.appVersion = QStringLiteral("9.3.2");
        c.unzipPassword = QStringLiteral("x");
        c.logEnabled = false;
        patch.setDelegate(manager);
        patch.start(c);
        ASSERT_TRUE(qx::test::waitUntil([&] { return values == 1; }));
        clock.advance(std::chrono::seconds(4));
        QCoreApplication::processEvents();
        EXPECT_EQ(values, 1);
        // Already finished: at once.
        int later = 0;
        manager->finishedSignal().subscribe([&](const qx::Unit &) { ++later; });
        EXPECT_EQ(later, 1);
    }
}

} // namespace patch_hotfix_manager_test
