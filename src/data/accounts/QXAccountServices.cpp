#include "data/accounts/QXAccountServices.h"

#include "core/models/QXBaseModel.h"
#include "core/persistence/QXPreference.h"
#include "net/push/MQTTManager.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXTesseractEngine.h"
#include "platform/dispatch.h"

#include <mutex>

namespace {

std::mutex g_servicesMutex;
std::shared_ptr<QXAccountServices> g_services;

void run(const std::shared_ptr<QXBaseRequestEngine> &engine, QXAccountServices::Completion completion) {
    engine->execute(
        [completion = std::move(completion)](const qx::Value &answer, const std::optional<qx::Error> &error) {
            if (completion) completion(answer, error);
        });
}

} // namespace

std::shared_ptr<QXAccountServices> QXAccountServices::shared() {
    std::lock_guard lock(g_servicesMutex);
    if (!g_services) g_services = std::make_shared<QXAccountEngineServices>();
    return g_services;
}

void QXAccountServices::setShared(std::shared_ptr<QXAccountServices> services) {
    std::lock_guard lock(g_servicesMutex);
    g_services = std::move(services);
}

void QXAccountEngineServices::send(const std::shared_ptr<QXBaseRequestEngine> &engine, const QString &call,
                                   Completion completion) {
    prepare(*engine, call);
    run(engine, std::move(completion));
}

void QXAccountEngineServices::fetchUserOrders(const QString &accountId, qint64 orderStatus,
                                              Completion completion) {
    send(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(accountId, orderStatus),
         QStringLiteral("orders"), std::move(completion));
}

void QXAccountEngineServices::fetchAllModePositions(const QString &segType, const QString &accountId,
                                                    bool isInstitutionGroup, Completion completion) {
    send(QXOminibusTradeEngine::fetchAllModePositionsWithSegType(segType, accountId, isInstitutionGroup),
         QStringLiteral("positions"), std::move(completion));
}

void QXAccountEngineServices::fetchProtfolioAssets(const QString &accountId, const QString &currency,
                                                   Completion completion) {
    send(QXOminibusTradeEngine::fetchProtfolioAssetsWithAccountId(accountId, currency),
         QStringLiteral("assets"), std::move(completion));
}

void QXAccountEngineServices::fetchContractInfoWithSecurities(
    const QList<std::shared_ptr<QXSecurity>> &securities, const QString &accountId, bool isInstitutionGroup,
    Completion completion) {
    send(QXOminibusTradeEngine::fetchContractInfoWithSecurities(securities, accountId, isInstitutionGroup),
         QStringLiteral("contracts"), std::move(completion));
}

void QXAccountEngineServices::switchTradeAccount(const QString &accountType, const QString &accountId,
                                                 const std::optional<qint64> &customerId,
                                                 Completion completion) {
    send(QXTesseractEngine::switchTradeAccountWithType(accountType, accountId, customerId), QStringLiteral("switch"),
         std::move(completion));
}

void QXAccountEngineServices::fetchUserAccountStatusInfo(Completion completion) {
    send(QXTesseractEngine::fetchUserAccountStatusInfo(), QStringLiteral("status"), std::move(completion));
}

QXHook<double()> &QXAccountHooks::serverTime() {
    static QXHook<double()> hook([] { return QXServerTimestampHook()(); });
    return hook;
}

QXHook<bool()> &QXAccountHooks::pushConnected() {
    static QXHook<bool()> hook([] {
        const auto connector = MQTTManager::shared().defaultMQ();
        return connector && connector->isCurrentClientConnected();
    });
    return hook;
}

QXHook<QString()> &QXAccountHooks::displayCurrency() {
    static QXHook<QString()> hook([] { return QXPreference::shared().displayCurrency(); });
    return hook;
}

QXHook<qx::CancelToken(qint64, std::function<void()>)> &QXAccountHooks::runAfter() {
    static QXHook<qx::CancelToken(qint64, std::function<void()>)> hook(
        [](qint64 ms, std::function<void()> task) {
            return qx::dispatch::runOnMainAfter(ms, std::move(task));
        });
    return hook;
}
