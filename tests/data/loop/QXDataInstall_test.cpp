// The data area's wiring as main() installs it: the server-time hooks read the shared time
// manager, whichever is shared when they are asked, and installing again changes nothing.
#include "core/models/QXBaseModel.h"
#include "data/QXDataInstall.h"
#include "data/loop/QXTimeManager.h"
#include "net/http/QXHTTPProviders.h"
#include "platform/clock.h"
#include "platform/dispatch.h"

#include <gtest/gtest.h>

#include <chrono>

namespace qx_data_install_test {

TEST(QXDataInstallTest, ServerTimeHooksReadTheSharedTimeManager) {
    qx::ManualClock clock;
    QXTimeManager manager(clock, qx::mainExecutor(), &qx::mainExecutor());
    QXTimeManager::setShared(&manager);
    installDataHooks(); // a second install: the same wiring
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(QXServerTimestampHook()(), manager.timestamp()) << step;
        EXPECT_EQ(QXHTTPProviders::serverTimestamp()(), manager.timestamp()) << step;
        clock.advance(std::chrono::seconds(5));
    }
    QXTimeManager::setShared(nullptr);
}

} // namespace qx_data_install_test
