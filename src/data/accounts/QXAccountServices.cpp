#include "data/accounts/QXAccountServices.h"

#include "core/models/QXBaseModel.h"
#include "core/persistence/QXPreference.h"
#include "net/push/MQTTManager.h"
#include "net/services/QXBaasTradeEngine.h"
#include "net/services/QXContractEngine.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXStockEngine.h"
#include "net/services/QXStockTradeEngine.h"
#include "net/services/QXTesseractEngine.h"
#include "net/services/QXVirtualTradeEngine.h"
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
    send(QXTesseractEngine::switchTradeAccountWithType(accountType, accountId, customerId),
         QStringLiteral("switch"), std::move(completion));
}

void QXAccountEngineServices::fetchUserAccountStatusInfo(Completion completion) {
    send(QXTesseractEngine::fetchUserAccountStatusInfo(), QStringLiteral("status"), std::move(completion));
}

qx::Error QXAccountServices::notServedError(const QString &call) {
    return qx::Error{QStringLiteral("QXAccountServices"),
                     -1,
                     QStringLiteral("%1 is not served for this account").arg(call),
                     {}};
}

namespace {

void failNotServed(const char *call, QXAccountServices::Completion completion) {
    const qx::Error error = QXAccountServices::notServedError(QString::fromLatin1(call));
    qx::dispatch::runOnMain([completion = std::move(completion), error] {
        if (completion) completion({}, error);
    });
}

} // namespace

void QXAccountServices::fetchBrokerOrders(qint64, Completion completion) {
    failNotServed("broker-orders", std::move(completion));
}
void QXAccountServices::fetchBrokerPositions(Completion completion) {
    failNotServed("broker-positions", std::move(completion));
}
void QXAccountServices::fetchBrokerMaxCash(Completion completion) {
    failNotServed("broker-cash", std::move(completion));
}
void QXAccountServices::fetchBrokerPortfolioAsset(Completion completion) {
    failNotServed("broker-assets", std::move(completion));
}
void QXAccountServices::fetchBrokerContract(const std::shared_ptr<QXSecurity> &, Completion completion) {
    failNotServed("broker-contract", std::move(completion));
}
void QXAccountServices::fetchPaperOrders(const QString &, qint64, Completion completion) {
    failNotServed("paper-orders", std::move(completion));
}
void QXAccountServices::fetchPaperPositions(const QString &, const QString &, bool, Completion completion) {
    failNotServed("paper-positions", std::move(completion));
}
void QXAccountServices::fetchPaperAssets(const QString &, const QString &, Completion completion) {
    failNotServed("paper-assets", std::move(completion));
}
void QXAccountServices::fetchPaperContracts(const QList<std::shared_ptr<QXSecurity>> &, const QString &, bool,
                                            Completion completion) {
    failNotServed("paper-contracts", std::move(completion));
}
void QXAccountServices::fetchBaasOrders(const QString &, qint64, Completion completion) {
    failNotServed("baas-orders", std::move(completion));
}
void QXAccountServices::fetchMOClientsOrders(const QString &, qint64, Completion completion) {
    failNotServed("mo-client-orders", std::move(completion));
}
void QXAccountServices::fetchBaasContracts(const QList<std::shared_ptr<QXSecurity>> &, const QString &, bool,
                                           Completion completion) {
    failNotServed("baas-contracts", std::move(completion));
}
void QXAccountServices::fetchAllocationGroupAssets(const QStringList &, const QString &,
                                                   Completion completion) {
    failNotServed("allocation-group-assets", std::move(completion));
}
void QXAccountServices::fetchAllocationOrders(const QString &, const QString &, qint64,
                                              Completion completion) {
    failNotServed("allocation-orders", std::move(completion));
}
void QXAccountServices::fetchUSBriefs(const QStringList &, Completion completion) {
    failNotServed("us-briefs", std::move(completion));
}
void QXAccountServices::fetchFuturesContracts(const QStringList &, Completion completion) {
    failNotServed("futures-contracts", std::move(completion));
}

void QXAccountEngineServices::fetchBrokerOrders(qint64 orderStatus, Completion completion) {
    const QString all = QStringLiteral("ALL");
    std::shared_ptr<QXBaseRequestEngine> engine;
    if (orderStatus == 2)
        engine = QXStockTradeEngine::fetchInactiveOrdersWithSectype(all, {}, {}, -1);
    else if (orderStatus == 3)
        engine = QXStockTradeEngine::fetchFilledOrdersWithSectype(all, {}, {}, -1);
    else
        engine = QXStockTradeEngine::fetchAllOpenOrders();
    send(engine, QStringLiteral("broker-orders"), std::move(completion));
}

void QXAccountEngineServices::fetchBrokerPositions(Completion completion) {
    send(QXStockTradeEngine::fetchProtfolioPositionWithSymbol({}, QStringLiteral("ALL")),
         QStringLiteral("broker-positions"), std::move(completion));
}

void QXAccountEngineServices::fetchBrokerMaxCash(Completion completion) {
    send(QXStockTradeEngine::fetchMaxCash(), QStringLiteral("broker-cash"), std::move(completion));
}

void QXAccountEngineServices::fetchBrokerPortfolioAsset(Completion completion) {
    send(QXStockTradeEngine::fetchProtfolioAsset(), QStringLiteral("broker-assets"), std::move(completion));
}

void QXAccountEngineServices::fetchBrokerContract(const std::shared_ptr<QXSecurity> &security,
                                                  Completion completion) {
    send(QXStockTradeEngine::fetchContractInfoWithSecurity(security), QStringLiteral("broker-contract"),
         std::move(completion));
}

void QXAccountEngineServices::fetchPaperOrders(const QString &accountId, qint64 orderStatus,
                                               Completion completion) {
    send(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(accountId, orderStatus, {}, {},
                                                             &QXVirtualTradeEngine::make),
         QStringLiteral("paper-orders"), std::move(completion));
}

void QXAccountEngineServices::fetchPaperPositions(const QString &segType, const QString &accountId,
                                                  bool isInstitutionGroup, Completion completion) {
    send(QXOminibusTradeEngine::fetchAllModePositionsWithSegType(segType, accountId, isInstitutionGroup,
                                                                 &QXVirtualTradeEngine::make),
         QStringLiteral("paper-positions"), std::move(completion));
}

void QXAccountEngineServices::fetchPaperAssets(const QString &accountId, const QString &currency,
                                               Completion completion) {
    send(QXOminibusTradeEngine::fetchProtfolioAssetsWithAccountId(accountId, currency,
                                                                  &QXVirtualTradeEngine::make),
         QStringLiteral("paper-assets"), std::move(completion));
}

void QXAccountEngineServices::fetchPaperContracts(const QList<std::shared_ptr<QXSecurity>> &securities,
                                                  const QString &accountId, bool isInstitutionGroup,
                                                  Completion completion) {
    send(QXOminibusTradeEngine::fetchContractInfoWithSecurities(securities, accountId, isInstitutionGroup,
                                                                &QXVirtualTradeEngine::make),
         QStringLiteral("paper-contracts"), std::move(completion));
}

void QXAccountEngineServices::fetchBaasOrders(const QString &accountId, qint64 orderStatus,
                                              Completion completion) {
    send(QXOminibusTradeEngine::fetchUserOrdersWithAccountID(accountId, orderStatus, {}, {},
                                                             &QXBaasTradeEngine::make),
         QStringLiteral("baas-orders"), std::move(completion));
}

void QXAccountEngineServices::fetchMOClientsOrders(const QString &accountId, qint64 orderStatus,
                                                   Completion completion) {
    send(QXOminibusTradeEngine::fetchMOClientsOrdersWithAccountId(accountId, orderStatus),
         QStringLiteral("mo-client-orders"), std::move(completion));
}

void QXAccountEngineServices::fetchBaasContracts(const QList<std::shared_ptr<QXSecurity>> &securities,
                                                 const QString &accountId, bool isInstitutionGroup,
                                                 Completion completion) {
    send(QXOminibusTradeEngine::fetchContractInfoWithSecurities(securities, accountId, isInstitutionGroup,
                                                                &QXBaasTradeEngine::make),
         QStringLiteral("baas-contracts"), std::move(completion));
}

void QXAccountEngineServices::fetchAllocationGroupAssets(const QStringList &groupIds, const QString &currency,
                                                         Completion completion) {
    send(QXOminibusTradeEngine::fetchAllocationGroupAssetsWith(groupIds, currency),
         QStringLiteral("allocation-group-assets"), std::move(completion));
}

void QXAccountEngineServices::fetchAllocationOrders(const QString &groupId, const QString &accountId,
                                                    qint64 orderStatus, Completion completion) {
    send(QXOminibusTradeEngine::fetchAllocationOrdersWithGroupID(groupId, accountId, orderStatus),
         QStringLiteral("allocation-orders"), std::move(completion));
}

void QXAccountEngineServices::fetchUSBriefs(const QStringList &symbols, Completion completion) {
    send(QXStockEngine::fetchStockBriefAllWithSymbols(symbols, false), QStringLiteral("us-briefs"),
         std::move(completion));
}

void QXAccountEngineServices::fetchFuturesContracts(const QStringList &contractCodes, Completion completion) {
    send(QXContractEngine::fetchContractsInfoWithContractCodes(contractCodes),
         QStringLiteral("futures-contracts"), std::move(completion));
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
