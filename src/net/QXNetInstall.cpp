#include "net/QXNetInstall.h"

#include "core/persistence/QXI18nModel.h"
#include "net/http/QXRequestParam.h"
#include "net/services/QXConfigurationServiceHooks.h"
#include "net/services/QXModelServiceHooks.h"
#include "net/services/QXTradeServiceHooks.h"

void installNetHooks() {
    QXI18nModel::resetI18nParamsHook().set(&QXRequestParam::resetI18nParams);
    installModelServiceHooks();
    installConfigurationServiceHooks();
    installTradeServiceHooks();
}
