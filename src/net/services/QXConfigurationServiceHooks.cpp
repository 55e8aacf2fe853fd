#include "net/services/QXConfigurationServiceHooks.h"

#include "core/persistence/QXCloudConfigManager.h"
#include "core/persistence/QXSymbolPoolManager.h"
#include "net/http/QXNetworkMetrics.h"
#include "net/services/QXBffMobileEngine.h"
#include "net/services/QXStockEngine.h"

void installConfigurationServiceHooks() {
    QXCloudConfigManager::allCloudConfigsFetchHook().set(
        [](const QXCloudConfigManager::FetchCompletion &completion) {
            QXBffMobileEngine::fetchAllCloudConfigs()->execute(completion);
        });
    QXNetworkMetrics::ruleListFetchHook().set([](const QXNetworkMetrics::Completion &completion) {
        QXBffMobileEngine::fetchPersonalizeRuleList()->execute(completion);
    });
    QXSymbolPoolManager::symbolPoolRequestHook().set(
        [] { return QXStockEngine::fetchCommonSymbolPool()->signal(); });
}
