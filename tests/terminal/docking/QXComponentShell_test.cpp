#include "terminal/app/docking/QXComponentShell.h"

#include <gtest/gtest.h>

namespace QXComponentShellTest {

TEST(QXComponentShell, OneShellAlertCoversTheContentUntilHiddenOrTheSharedObjectChanges) {
    QXComponentShell shell;
    shell.resize(500, 320);
    shell.show();
    EXPECT_FALSE(shell.isAlertShown());

    shell.displayAlertWithMessage(QStringLiteral("The page is not available."));
    QXTextualShellAlert *alert = shell.shellAlert();
    EXPECT_TRUE(shell.isAlertShown());
    EXPECT_EQ(alert->geometry(), shell.contentView()->geometry());
    EXPECT_EQ(alert->titleLabel()->text(), QXTextualShellAlert::defaultTitle());

    // Each display fills the same alert anew.
    shell.displayAlertWithMessage(QStringLiteral("<a href=\"https://example.com\">Open</a>"),
                                  QStringLiteral("Help"), true);
    EXPECT_EQ(shell.shellAlert(), alert);
    EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("Help"));
    EXPECT_EQ(alert->linkMessageLabel()->parentWidget(), alert->messageContainer());

    shell.resize(640, 400);
    EXPECT_EQ(alert->geometry(), shell.contentView()->geometry());

    shell.hideAlert();
    EXPECT_FALSE(shell.isAlertShown());
    shell.displayAlertWithMessage(QStringLiteral("Again"), QStringLiteral("Notice"));
    EXPECT_TRUE(shell.isAlertShown());
    shell.sharedObjectDidChange();
    EXPECT_FALSE(shell.isAlertShown());
}

} // namespace QXComponentShellTest
