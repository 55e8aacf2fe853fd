// The network area's start-up wiring (see QXCoreInstall.h for the order):
//   QXI18nModel::resetI18nParamsHook → the public request parameters rebuild their region
//   parameters at the next request.
//   installModelServiceHooks() (net/services/QXModelServiceHooks.h): symbol validation and the
//   futures exchange list.
//   installConfigurationServiceHooks() (net/services/QXConfigurationServiceHooks.h): the cloud
//   configuration, the network metrics' rule list and the symbol pools.
// Idempotent.
#pragma once

void installNetHooks();
