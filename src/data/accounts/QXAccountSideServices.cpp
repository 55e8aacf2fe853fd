#include "data/accounts/QXAccountSideServices.h"

#include "net/services/QXOminibusTradeEngine.h"

#include <mutex>

namespace {

std::mutex g_sideServicesMutex;
std::shared_ptr<QXAccountSideServices> g_sideServices;

void runSideEngine(const std::shared_ptr<QXBaseRequestEngine> &engine, QXAccountSideServices::Completion completion) {
    engine->execute(
        [completion = std::move(completion)](const qx::Value &answer, const std::optional<qx::Error> &error) {
            if (completion) completion(answer, error);
        });
}

} // namespace

std::shared_ptr<QXAccountSideServices> QXAccountSideServices::shared() {
    std::lock_guard lock(g_sideServicesMutex);
    if (!g_sideServices) g_sideServices = std::make_shared<QXAccountSideEngineServices>();
    return g_sideServices;
}

void QXAccountSideServices::setShared(std::shared_ptr<QXAccountSideServices> services) {
    std::lock_guard lock(g_sideServicesMutex);
    g_sideServices = std::move(services);
}

void QXAccountSideEngineServices::fetchRepayCurrencies(const QString &segment, const QString &accountId,
                                                       Completion completion) {
    runSideEngine(QXOminibusTradeEngine::fetchRepaymentCurrencyWithSegment(segment, accountId), std::move(completion));
}

void QXAccountSideEngineServices::fetchContraAssets(const QString &currency, const QString &accountId,
                                                    bool trSummary, Completion completion) {
    runSideEngine(trSummary ? QXOminibusTradeEngine::fetchTrContraAssetsWithCurrency(currency, accountId)
                            : QXOminibusTradeEngine::fetchContraAssetsWithCurrency(currency, accountId),
                  std::move(completion));
}

void QXAccountSideEngineServices::fetchTradeSummaries(const qx::ValueList &contracts, const QString &accountId,
                                                      bool isGroup, Completion completion) {
    runSideEngine(QXOminibusTradeEngine::fetchTradeSummariesWithParams(contracts, accountId, isGroup),
                  std::move(completion));
}

void QXAccountSideEngineServices::fetchOptionExerciseList(const QString &listType, const QString &exerciseType,
                                                          const QString &accountId, Completion completion) {
    if (listType == QLatin1String("order")) {
        runSideEngine(QXOminibusTradeEngine::fetchOptionExerciseOrderListWithParams(
                          {{QStringLiteral("account_id"), accountId},
                           {QStringLiteral("page_num"), 1},
                           {QStringLiteral("page_size"), 200}}),
                      std::move(completion));
        return;
    }
    runSideEngine(QXOminibusTradeEngine::fetchOptionExercisePositionListWithParams(
                      {{QStringLiteral("account_id"), accountId}, {QStringLiteral("type"), exerciseType}}),
                  std::move(completion));
}
