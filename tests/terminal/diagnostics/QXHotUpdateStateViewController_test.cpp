// The hot-update window and the sign-in gate on a manual clock: when the gate waits, shows the
// blocking window or lets sign-in go on; the button follows the preparation; the 120 s give-up
// runs D once; the button width and the colours before and after the main window appeared.
#include "terminal/diagnostics/QXHotUpdateStateViewController.h"

#include "platform/clock.h"
#include "support/wait.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXXButton.h"
#include "ui/popups/QXProgressView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace hot_update_window_test {

QXSparkleUpdateItemPtr blockingItem(bool block = true) {
    auto model = std::make_shared<QXSettingUpgradeModel>();
    model->upgrade = true;
    model->version = QStringLiteral("9.4.0");
    model->needBlock = block;
    return QXSparkleUpdateItem::itemWithModel(model);
}

class HotUpdateGateTest : public testing::Test {
protected:
    void SetUp() override { QXSettingUpgradeModel::setRunningVersionForTesting(QStringLiteral("9.3.2")); }
    void TearDown() override {
        QXSettingUpgradeModel::setRunningVersionForTesting(QString());
        QXHotUpdateStateViewController::setMainWindowHasAppearedQuery({});
    }
    void settle() { QCoreApplication::processEvents(); }

    qx::ManualClock clock;
    qx::ScopedClock scoped{clock};
};

TEST_F(HotUpdateGateTest, TheGateWaitsAtMostThreeSecondsForTheFirstItem) {
    struct Case {
        const char *what;
        bool network;
        int answerAfterMs; // -1: never
        bool block;
        bool mainWindowAppeared;
        bool showsWindow;
    } cases[] = {
        {"no network queries", false, -1, true, false, false},
        {"blocking update at 2 s", true, 2000, true, false, true},
        {"blocking update, main window up", true, 2000, true, true, false},
        {"update that does not block", true, 2000, false, false, false},
        {"answer at 4 s", true, 4000, true, false, false},
        {"no answer", true, -1, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        qx::Subject<QXSparkleUpdateItemPtr> items;
        QXHotUpdateStateViewController::setMainWindowHasAppearedQuery([&c] { return c.mainWindowAppeared; });
        int dCalls = 0, shown = 0;
        QXHotUpdateStateViewController::GateOptions options;
        options.initialUpdateItems = [&items] { return items.signal(); };
        options.isQueryNetwork = [&c] { return c.network; };
        options.showBlocking = [&](const QXSparkleUpdateItemPtr &, QXHotUpdateStateViewController::CompleteAction d) {
            ++shown;
            EXPECT_TRUE(d); // D is left to the window
        };
        QXHotUpdateStateViewController::hotFixCheckWithCompleteAction([&] { ++dCalls; }, options);
        if (c.answerAfterMs >= 0) {
            clock.advanceMs(c.answerAfterMs);
            // Past 3 s the time-out has run D before the late answer comes.
            if (c.answerAfterMs > 3000) {
                ASSERT_TRUE(qx::test::waitUntil([&] { return dCalls == 1; }));
            }
            settle();
            items.sendNext(blockingItem(c.block));
        }
        clock.advanceMs(5000);
        ASSERT_TRUE(qx::test::waitUntil([&] { return dCalls + shown > 0; }));
        settle();
        EXPECT_EQ(shown, c.showsWindow ? 1 : 0);
        EXPECT_EQ(dCalls, c.showsWindow ? 0 : 1);
    }
}

TEST_F(HotUpdateGateTest, TheButtonFollowsThePreparationAndGivingUpRunsDOnce) {
    // Not prepared: disabled until the item finishes; progress follows.
    {
        const auto item = blockingItem();
        int dCalls = 0;
        QXHotUpdateStateViewController controller(item, [&] { ++dCalls; }, true);
        EXPECT_FALSE(controller.confirmButton()->isEnabled());
        EXPECT_EQ(controller.progressView()->height(), 6);
        item->updateExtractProgress(0.5);
        EXPECT_DOUBLE_EQ(controller.progressView()->progress(), 0.5);
        item->finishLoadWithState(true);
        EXPECT_TRUE(controller.confirmButton()->isEnabled());
        clock.advance(std::chrono::seconds(121));
        settle();
        EXPECT_EQ(dCalls, 0);
    }
    // Never prepared: D once at 120 s, and the window asks to close.
    {
        int dCalls = 0, closes = 0;
        QXHotUpdateStateViewController controller(blockingItem(), [&] { ++dCalls; }, true);
        QObject::connect(&controller, &QXHotUpdateStateViewController::closeRequested, [&] { ++closes; });
        clock.advance(std::chrono::seconds(119));
        settle();
        EXPECT_EQ(dCalls, 0);
        clock.advance(std::chrono::seconds(1));
        ASSERT_TRUE(qx::test::waitUntil([&] { return closes == 1; }));
        clock.advance(std::chrono::seconds(200));
        settle();
        EXPECT_EQ(dCalls, 1);
        EXPECT_FALSE(controller.confirmButton()->isEnabled());
    }
    // Already prepared, or no progress wanted: enabled at once, nothing times out.
    for (const bool progress : {true, false}) {
        const auto item = blockingItem();
        if (progress) item->finishLoadWithState(true);
        int dCalls = 0;
        QXHotUpdateStateViewController controller(item, [&] { ++dCalls; }, progress);
        EXPECT_TRUE(controller.confirmButton()->isEnabled());
        clock.advance(std::chrono::seconds(121));
        settle();
        EXPECT_EQ(dCalls, 0);
    }
}

TEST_F(HotUpdateGateTest, ButtonWidthAndColoursBeforeAndAfterTheMainWindow) {
    EXPECT_EQ(QXHotUpdateStateViewController::buttonWidthForLanguage(QXLanguageTypeEnglish), 120);
    EXPECT_EQ(QXHotUpdateStateViewController::buttonWidthForLanguage(QXLanguageTypeSimplifiedChinese), 70);
    EXPECT_EQ(QXHotUpdateStateViewController::buttonWidthForLanguage(QXLanguageTypeTraditionalChinese), 70);

    const auto fixed = QXHotUpdateStateViewController::colorsFor(false);
    const std::pair<APPColor, quint32> before[] = {
        {fixed.background, 0xFFFFFF}, {fixed.title, 0x0A0B0D},       {fixed.content, 0x4E5157},
        {fixed.buttonNormal, 0xFFE100}, {fixed.buttonDisabled, 0xFEF4A5}, {fixed.buttonTitle, 0x232C37},
        {fixed.track, 0xDCE1E6},      {fixed.bar, 0xFFE100},
    };
    for (const auto &[color, rgb] : before) {
        EXPECT_FALSE(color.isThemed());
        EXPECT_EQ(color.color.rgb() & 0xFFFFFF, rgb);
    }
    const auto themed = QXHotUpdateStateViewController::colorsFor(true);
    const std::pair<APPColor, const char *> after[] = {
        {themed.background, "C001"},   {themed.title, "C101"},          {themed.content, "C103"},
        {themed.buttonNormal, "C521"}, {themed.buttonDisabled, "C522"}, {themed.buttonTitle, "C106"},
        {themed.track, "C042"},        {themed.bar, "C002"},
    };
    for (const auto &[color, code] : after)
        EXPECT_EQ(color.appearanceIdentifier, QXPalette::identifierForCode(QString::fromLatin1(code))) << code;
}

} // namespace hot_update_window_test
