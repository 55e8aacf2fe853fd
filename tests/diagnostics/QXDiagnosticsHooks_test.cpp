#include "core/utilities/QXRestartApplication.h"
#include "core/utilities/QXTools.h"
#include "core/utilities/QXUtilitiesTestDefaults.h"
#include "diagnostics/rating/QXRateViewController.h"
#include "diagnostics/updates/QXSparkleManger.h"

#include <gtest/gtest.h>

namespace {

// Signing out keeps the survey away for the rest of the run and, with no update prepared,
// restarts the terminal by itself.
TEST(QXDiagnosticsHooks, SignOutClearsTheSurveyAndRestartsWithoutAPreparedUpdate) {
    QXUtilitiesTestDefaults({QXTools::userDoLoginInfosKey()}); // never the user's own defaults
    int launched = 0;
    int terminated = 0;
    const QXHookOverride launch =
        QXRestartApplication::launchHook().override([&](const QString &, const QStringList &) {
            ++launched;
            return true;
        });
    const QXHookOverride terminate = QXRestartApplication::terminateHook().override([&] { ++terminated; });

    std::optional<bool> answer;
    QXSparkleManger::shared().tryUpdateAndRelauchWithResponse(
        [&](bool relaunching) { answer = relaunching; });
    EXPECT_EQ(answer, false);

    QXRateViewController::setShouldShowRate(true);
    QXTools::logout();
    EXPECT_FALSE(QXRateViewController::shouldShowRate());
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(terminated, 1);
}

} // namespace
