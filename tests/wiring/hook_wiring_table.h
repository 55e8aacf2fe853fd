// Which hooks the assembled program installs, and why each of the others is left to its default.
//
// A hook belongs in `installedHooks()` once something in the program answers it: the area that
// builds the answering side installs it in its install function and moves its line here from
// `uninstalledHooks()`. The wiring test fails for a hook of the first list that still answers its
// default, and for a hook declared in src/ that neither list names.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/models/QXBatchDetailFetcher.h"
#include "core/models/QXFUTExchanges.h"
#include "core/models/QXStockModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXValidationSymbols.h"
#include "core/persistence/QXAPPConfigs.h"
#include "core/persistence/QXCloudConfigManager.h"
#include "core/persistence/QXI18nModel.h"
#include "core/persistence/QXSymbolPoolManager.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/security/QXStockAliasItemModel.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXTradingHooks.h"
#include "core/trading/QXTradingSessionMonitor.h"
#include "core/utilities/QXAttributedTextHTML.h"
#include "core/utilities/QXI18nIDKey.h"
#include "core/utilities/QXRestartApplication.h"
#include "core/utilities/QXTools.h"
#include "data/loop/QXSecurityQuotePushApplier.h"
#include "data/loop/QXTradeTickBriefWork.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXNetworkMetrics.h"
#include "net/services/QXServiceProviders.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "net/services/QXTesseractEngine.h"
#include "net/services/QXVirtualTradeEngine.h"
#include "ui/popups/QXPopUpHUDWindowManager.h"

#include <functional>
#include <vector>

namespace qx::test {

struct InstalledHook {
    const char *name;            // as code names the accessor
    std::function<bool()> isSet; // something other than the fallback answers
};

struct UninstalledHook {
    const char *name;
    const char *reason;
};

inline std::vector<InstalledHook> installedHooks() {
    return {
        // core
        {"QXQuoteColorPreferenceHook", [] { return QXQuoteColorPreferenceHook().isSet(); }},
        {"QXGroupingSeparatorPreferenceHook", [] { return QXGroupingSeparatorPreferenceHook().isSet(); }},
        {"QXOptionShowExtendedHoursHook", [] { return QXOptionShowExtendedHoursHook().isSet(); }},
        {"QXTradingSessionStatusHook", [] { return QXTradingSessionStatusHook().isSet(); }},
        {"QXTradingSessionMonitor::sessionListOfSecurity",
         [] { return QXTradingSessionMonitor::sessionListOfSecurity().isSet(); }},
        {"QXOptionHourStockSymbolHook", [] { return QXOptionHourStockSymbolHook().isSet(); }},
        {"QXOptionHourStockSymbolPoolHook", [] { return QXOptionHourStockSymbolPoolHook().isSet(); }},
        // net
        {"QXI18nModel::resetI18nParamsHook", [] { return QXI18nModel::resetI18nParamsHook().isSet(); }},
        {"QXSymbolValidationRequestHook", [] { return QXSymbolValidationRequestHook().isSet(); }},
        {"QXFuturesExchangesFetchHook", [] { return QXFuturesExchangesFetchHook().isSet(); }},
        {"QXContractTradingTimeFetchHook", [] { return QXContractTradingTimeFetchHook().isSet(); }},
        {"QXFUTContracts::fetchContracts", [] { return QXFUTContracts::fetchContracts().isSet(); }},
        {"QXCloudConfigManager::allCloudConfigsFetchHook",
         [] { return QXCloudConfigManager::allCloudConfigsFetchHook().isSet(); }},
        {"QXTradingHooks::fetchPlaceOrderID", [] { return QXTradingHooks::fetchPlaceOrderID().isSet(); }},
        {"QXTradingHooks::fetchOrderDetail", [] { return QXTradingHooks::fetchOrderDetail().isSet(); }},
        {"QXNetworkMetrics::ruleListFetchHook", [] { return QXNetworkMetrics::ruleListFetchHook().isSet(); }},
        {"QXSymbolPoolManager::symbolPoolRequestHook",
         [] { return QXSymbolPoolManager::symbolPoolRequestHook().isSet(); }},
        // data
        {"QXServerTimestampHook", [] { return QXServerTimestampHook().isSet(); }},
        {"QXHTTPProviders::serverTimestamp", [] { return QXHTTPProviders::serverTimestamp().isSet(); }},
        {"QXSecurityRegistryHook", [] { return QXSecurityRegistryHook().isSet(); }},
        {"QXI18nItemsHook", [] { return QXI18nItemsHook().isSet(); }},
        {"QXFUTExchangesLoopHook", [] { return QXFUTExchangesLoopHook().isSet(); }},
        {"QXBatchDetailRequestHook", [] { return QXBatchDetailRequestHook().isSet(); }},
        {"QXQuotePermissionsHook", [] { return QXQuotePermissionsHook().isSet(); }},
        {"QXOptionQuoteDelayHook", [] { return QXOptionQuoteDelayHook().isSet(); }},
        {"QXTools::isContraNatureAccount", [] { return QXTools::isContraNatureAccount().isSet(); }},
        {"QXTradingHooks::currentTradeAccountType",
         [] { return QXTradingHooks::currentTradeAccountType().isSet(); }},
        {"QXTradingHooks::currentAccountId", [] { return QXTradingHooks::currentAccountId().isSet(); }},
        {"QXServiceProviders::currentAccountID",
         [] { return QXServiceProviders::currentAccountID().isSet(); }},
        {"QXServiceProviders::marketBond", [] { return QXServiceProviders::marketBond().isSet(); }},
        {"QXCustomerServiceProviders::currentTradeAccount",
         [] { return QXCustomerServiceProviders::currentTradeAccount().isSet(); }},
        {"QXCustomerServiceProviders::isInstitutionLogin",
         [] { return QXCustomerServiceProviders::isInstitutionLogin().isSet(); }},
        {"QXMarketPanelStateHook", [] { return QXMarketPanelStateHook().isSet(); }},
        {"QXTradingSessionMonitor::panelStatusOfSecurity",
         [] { return QXTradingSessionMonitor::panelStatusOfSecurity().isSet(); }},
        {"QXTradingHooks::securityWithStock", [] { return QXTradingHooks::securityWithStock().isSet(); }},
        {"QXTradingHooks::isTradeUnsupported", [] { return QXTradingHooks::isTradeUnsupported().isSet(); }},
        {"QXServiceProviders::needsManualRefresh",
         [] { return QXServiceProviders::needsManualRefresh().isSet(); }},
        {"QXHkGreyToQuoteHook", [] { return QXHkGreyToQuoteHook().isSet(); }},
        // diagnostics
        {"QXTools::forbidRatePromptHook", [] { return QXTools::forbidRatePromptHook().isSet(); }},
        {"QXTools::tryUpdateAndRelaunchHook", [] { return QXTools::tryUpdateAndRelaunchHook().isSet(); }},
        {"QXTools::trackingBehaviorHook", [] { return QXTools::trackingBehaviorHook().isSet(); }},
        {"QXHTTPProviders::startTracking", [] { return QXHTTPProviders::startTracking().isSet(); }},
        {"QXNetworkMetrics::statisticsUploadHook",
         [] { return QXNetworkMetrics::statisticsUploadHook().isSet(); }},
        // ui
        {"QXHTTPProviders::mainScreenSize", [] { return QXHTTPProviders::mainScreenSize().isSet(); }},
        {"QXRestartApplication::hideApplicationHook",
         [] { return QXRestartApplication::hideApplicationHook().isSet(); }},
        {"QXTools::soundHook", [] { return QXTools::soundHook().isSet(); }},
        {"QXTools::raiseWindowHook", [] { return QXTools::raiseWindowHook().isSet(); }},
        {"QXInstalledFontHook", [] { return QXInstalledFontHook().isSet(); }},
        // terminal features
        {"QXStockNoteLookupHook", [] { return QXStockNoteLookupHook().isSet(); }},
        {"QXAPPConfigs::flashOrderConfigsMaker", [] { return QXAPPConfigs::flashOrderConfigsMaker().isSet(); }},
        {"QXAPPConfigs::quoteSideTabConfigsMaker", [] { return QXAPPConfigs::quoteSideTabConfigsMaker().isSet(); }},
        {"QXAPPConfigs::allocationFieldHelperMaker",
         [] { return QXAPPConfigs::allocationFieldHelperMaker().isSet(); }},
        {"QXPopUpHUDWindowManager::closeRatePopover",
         [] { return QXPopUpHUDWindowManager::closeRatePopover().isSet(); }},
    };
}

inline std::vector<UninstalledHook> uninstalledHooks() {
    const char *const answeredByFallback = "its fallback is the program's answer (tests replace it)";
    return {
        // The fallback answers from the real provider.
        {"QXOptionStockPriceHook", "its fallback reads the registry's record through QXSecurityRegistryHook"},
        {"QXTradeTicksBriefWork::canLoopBriefTickFor",
         "the quote basics' loop checker is not built; without it the market's panel status decides"},
        {"QXFileManagerExtension::userFolders", answeredByFallback},
        {"QXRestartApplication::launchHook", answeredByFallback},
        {"QXRestartApplication::terminateHook", answeredByFallback},
        {"QXAccountHooks::serverTime", "its fallback is the installed QXServerTimestampHook"},
        {"QXAccountHooks::pushConnected", "its fallback asks the shared push manager"},
        {"QXAccountHooks::displayCurrency", "its fallback reads QXPreference"},
        {"QXAccountHooks::runAfter", "its fallback is the main thread's timer"},
        {"QXDownloader::savePanelHook", answeredByFallback},
        {"QXWorkspace::opener", answeredByFallback},
        {"QXMQTTGatewayWork::channel", "its fallback is the shared push manager's request channel"},
        // Nothing answers yet.
        {"QXOptionCalculatorHook", "the option engine is not built"},
        {"QXOptionDividendYieldHook", "the option engine is not built"},
        {"QXExchangePartNameHook", "the broker queues' exchange mapping is not built"},
        {"QXCryptoQuoteLevelHook", "the sign-in record carries no crypto quote level yet"},
        {"QXCurrentTradeAccountHKCryptoQuoteLevelHook",
         "the sign-in record carries no Hong Kong crypto quote level yet"},
        {"QXServiceProviders::hasAnyCryptoQuoteLevel",
         "the sign-in record carries no crypto quote level yet"},
        {"QXThreeLoginOnlyHook", "the sign-in record carries neither phone number nor e-mail address yet"},
        {"QXOptionStockSymbolFetchHook", "the quotes core has no option symbol lists yet"},
        {"QXOptionUnderlyingSymbolHook", "the option symbol tables are not built"},
        {"QXDaylightSavingPeriodsHook",
         "the daylight-saving table \"config_daylightSavingTime\" is not shipped yet"},
        {"QXBatchFetchContracts::fetchContract", "the trade contract requests are not built"},
        {"QXSecurityTradeModelHook", "the order ticket's trade model is not built"},
        {"QXWatchlistContainsSymbolHook", "the watchlist keeps notes only, no groups yet"},
        {"QXServiceProviders::hkDelay", "the watchlist work's Hong Kong delay setting is not built"},
        {"QXTradingHooks::institutionContext",
         "the account record has no institution master category or groups yet"},
        {"QXServiceProviders::institution", "the account record has no institution master account yet"},
        {"QXServiceProviders::omnibusAccounts", "the account record lists no omnibus accounts yet"},
        {"QXServiceProviders::displayAssetCurrency",
         "the account core answers on the main thread only and makes its works on read; engines ask from any "
         "thread"},
        {"QXVirtualTradeEngine::currentTradeVirtualAccountCode",
         "the sign-in record carries no virtual account code yet"},
        {"QXTesseractEngine::actualModelFromAccountType",
         "the sign-in record carries no account models with their origin account types yet"},
        {"QXActionThrottle::currentInputEvent",
         "the interface layer does not track the event it dispatches yet"},
        {"QXApplicationImageHook", "the image registry of the appearance layer is not built"},
        {"QXShortcutDescriptionHook", "the shortcut manager is not built; dividers show their plain texts"},
        {"QXExchangeMoneyHook", "the exchange-rate tables are not built"},
        {"QXTools::feedbackPanelURLHook", "the web-page table is not built"},
        {"QXTools::showWebPopUpHook", "the web windows are not built"},
        {"QXTracking::otpStatusFetchHook", "the sign-in service's engine is not built"},
        {"QXTracking::memberLevelHook", "the sign-in record keeps no member level yet"},
        {"QXHTTPProviders::respondForBridge", "the web bridge is not built"},
        {"QXHTTPProviders::showModalAlert", "the popups layer is not built"},
        {"QXNetWorkPostNotificationHook", "the notification feature is not built"},
        {"QXNetWorkRemoveNotificationsHook", "the notification feature is not built"},
        {"QXStockAPI::periodStringFromPeriod", "the chart tools are not built"},
        {"QXStockEngine::rightsStringFromrightsOption", "the chart layer is not built"},
        {"QXSettingUpgradeModel::showUpgradePromptHook", "the upgrade prompt window is not built"},
        {"QXSettingUpgradeModel::showUpToDateNoticeHook", "the popups layer's up-to-date alert is not built"},
        {"QXSettingUpgradeModel::openPackageDownloadHook", "the installer download window is not built"},
        {"QXPopUpHUDWindowManager::bridgeRedirectSetting",
         "the router is not built; the settings window opens instead"},
        {"QXUserGuides::openRoute", "the URL router is not built; guide steps open no page yet"},
        {"QXTitledPopupMenuView::titledMenuSessionEntries",
         "the order tickets' session short names and hours are not built; sessions show their display names"},
        {"QXUserGuides::currentUserIsFirstLogin",
         "the sign-in completion that counts sign-ins is not built; every sign-in counts as a later one"},
        {"QXSparkleManger::installPreparedPackageHook",
         "no installer for a verified package on this platform yet; the caller restarts by itself"},
    };
}

} // namespace qx::test
