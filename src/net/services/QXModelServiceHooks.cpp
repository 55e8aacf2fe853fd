#include "net/services/QXModelServiceHooks.h"

#include "core/models/QXFUTExchanges.h"
#include "core/models/QXValidationSymbols.h"
#include "core/security/QXSecurity.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/JSONObjectMappable.h"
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
    QXContractTradingTimeFetchHook().set(
        [](const QString &contractCode, std::function<void(std::shared_ptr<QXFuturesContractTradingTimeModel>)> completion) {
            QXContractEngine::fetchContractTradingTimeWithContractCode(contractCode)
                ->execute([completion](const qx::Value &answer, const std::optional<qx::Error> &error) {
                    if (!completion) return;
                    if (error || answer.typeId() != QMetaType::QVariantMap) return completion(nullptr);
                    completion(JSONObject::modelFromJSON<QXFuturesContractTradingTimeModel>(answer.toMap()));
                });
        });
    QXFUTContracts::fetchContracts().set([](const QStringList &contractCodes, QXFUTContracts::FetchCompletion completion) {
        QXContractEngine::fetchContractsInfoWithContractCodes(contractCodes)
            ->execute([completion](const qx::Value &answer, const std::optional<qx::Error> &error) {
                if (!completion) return;
                if (error) return completion({}, error);
                QList<std::shared_ptr<QXFuturesContractModel>> contracts;
                for (const qx::Value &entry : answer.toList()) {
                    if (entry.typeId() != QMetaType::QVariantMap) continue;
                    if (auto contract = JSONObject::modelFromJSON<QXFuturesContractModel>(entry.toMap()))
                        contracts.append(std::move(contract));
                }
                completion(contracts, std::nullopt);
            });
    });
}
