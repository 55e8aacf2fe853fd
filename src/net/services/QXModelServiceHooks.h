// The model layer's short-lived network workers reach their services here:
//   QXSymbolValidationRequestHook → QXStockEngine::validationSymbolsWithParams({"items": …});
//   QXFuturesExchangesFetchHook → QXContractEngine::fetchAllExchanges()'s signal;
//   QXContractTradingTimeFetchHook → QXContractEngine::fetchContractTradingTimeWithContractCode
//     (nothing on failure);
//   QXFUTContracts::fetchContracts → QXContractEngine::fetchContractsInfoWithContractCodes.
// Called by installNetHooks(); idempotent.
#pragma once

void installModelServiceHooks();
