// The configuration side's requests, for the layers below the service engines:
//   QXCloudConfigManager::allCloudConfigsFetchHook → QXBffMobileEngine::fetchAllCloudConfigs;
//   QXNetworkMetrics::ruleListFetchHook → QXBffMobileEngine::fetchPersonalizeRuleList;
//   QXSymbolPoolManager::symbolPoolRequestHook → QXStockEngine::fetchCommonSymbolPool's signal.
// Called by installNetHooks(); idempotent.
#pragma once

void installConfigurationServiceHooks();
