#include "terminal/app/shell/QXAppShellInstall.h"

#include "core/persistence/QXAPPConfigs.h"
#include "data/loop/QXUserCore.h"
#include "terminal/account/allocation_groups/QXAllocationFieldHelper.h"
#include "terminal/app/shell/QXFloatWindowHelper.h"
#include "terminal/app/shell/QXMainTabbarViewController.h"
#include "terminal/app/shell/QXPreLoader.h"
#include "terminal/trade/quick_config/QXFlashOrderConfigs.h"
#include "terminal/quote/sidepanel_tabs/QXQuoteSideTabConfigs.h"

void installAppShellHooks() {
    QXAPPConfigs::flashOrderConfigsMaker().set(
        [] { return std::make_shared<QXFlashOrderConfigs>(true, QStringLiteral("flashOrderPanel")); });
    QXAPPConfigs::quoteSideTabConfigsMaker().set([] { return std::make_shared<QXQuoteSideTabConfigs>(); });
    QXAPPConfigs::allocationFieldHelperMaker().set(
        [] { return std::make_shared<QXAllocationFieldHelper>(); });
    QXUserCoreSteps::setPreloadStep([](QXUserCore &, std::function<void()> completion) {
        QXPreLoader::preLoadWithCompletion(std::move(completion));
    });
    // Floating windows step down while another program is active.
    QXFloatWindowHelper::install();
    // The rating popover of the main window's tab bar closes through the pop-up layer.
    QXMainTabbarViewController::installHooks();
}
