#include "net/services/QXModelServiceHooks.h"

#include "core/models/QXFUTExchanges.h"
#include "core/models/QXValidationSymbols.h"
#include "net/services/QXContractEngine.h"
#include "net/services/QXStockEngine.h"

void installModelServiceHooks() {
    QXSymbolValidationRequestHook().set([](const qx::ValueList &items, const QXSymbolValidationCompletion &completion) {
        QXStockEngine::validationSymbolsWithParams(qx::ValueMap{{QStringLiteral("items"), items}})
            ->execute([completion](const qx::Value &answer, const std::optional<qx::Error> &error) {
                if (completion) completion(answer, error);
            });
    });
    QXFuturesExchangesFetchHook().set([] { return QXContractEngine::fetchAllExchanges()->signal(); });
}
