#include "data/accounts/QXAccountServices.h"

#include "core/models/QXBaseModel.h"
#include "core/persistence/QXPreference.h"
#include "net/http/QXAPIManager.h"
#include "net/http/QXRequestHeader.h"
#include "net/push/MQTTManager.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "platform/dispatch.h"

#include <mutex>

namespace {

std::mutex g_servicesMutex;
std::shared_ptr<QXAccountServices> g_services;

// The account gateway's two calls of the account switch.
class QXAccountGatewayEngine : public QXBaseRequestEngine {
public:
    QString className() const override { return QStringLiteral("QXTesseractEngine"); }
    QString businessName() const override { return QStringLiteral("tesseract"); }
    QString baseURLString() const override { return QXAPIManager::shared().tesseractBase(); }
    bool shouldDependenOnAccessToken() const override { return true; }
    std::optional<QXHTTPHeaderMap> defaultHeader() const override {
        return QXRequestHeader::authorizationHeader();
    }
};

void run(const std::shared_ptr<QXBaseRequestEngine> &engine, QXAccountServices::Completion completion) {
    engine->execute(
        [completion = std::move(completion)](const qx::Value &answer, const std::optional<qx::Error> &error) {
            if (completion) completion(answer, error);
        });
}

qx::Error invalidArguments(const char *what) {
    return qx::Error{QStringLiteral("QXAccountServices"), -999, QString::fromLatin1(what), {}};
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
    if (accountType.trimmed().isEmpty()) {
        if (completion) completion({}, invalidArguments("switchTradeAccountWithType:accountID:customerID:"));
        return;
    }
    auto engine = std::make_shared<QXAccountGatewayEngine>();
    engine->setHTTPMethod(QXRequestHTTPMethodPOST);
    engine->setPath(QStringLiteral("/api/v2/account/switch"));
    qx::ValueMap query{{QStringLiteral("account_type"), accountType}};
    if (!accountId.isEmpty()) query.insert(QStringLiteral("account_id"), accountId);
    if (customerId) query.insert(QStringLiteral("customer_id"), *customerId);
    engine->appendQuery(query);
    send(engine, QStringLiteral("switch"), std::move(completion));
}

void QXAccountEngineServices::fetchUserAccountStatusInfo(Completion completion) {
    auto engine = std::make_shared<QXAccountGatewayEngine>();
    engine->setHTTPMethod(QXRequestHTTPMethodGET);
    engine->setPath(QStringLiteral("/api/v4/account/status"));
    send(engine, QStringLiteral("status"), std::move(completion));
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
