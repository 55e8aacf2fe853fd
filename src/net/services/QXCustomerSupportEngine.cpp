#include "net/services/QXCustomerSupportEngine.h"

#include "net/http/QXAPIManager.h"
#include "net/http/QXRequestHeader.h"
#include "net/services/QXServiceEngineKit.h"

namespace {

// A strategy request; it also carries the authorisation header explicitly.
QXCustomerSupportEngine::Ptr supportStrategy(QXCustomerSupportEngine::Maker maker, QXRequestHTTPMethod method,
                                             const qx::ValueMap &params) {
    auto engine = qx_services::endpoint<QXCustomerSupportEngine>(maker, method,
                                                                 QStringLiteral("api/v1/stock/strategy"));
    engine->appendHeader(QXRequestHeader::authorizationHeader());
    engine->appendParams(params);
    return engine;
}

} // namespace

QString QXCustomerSupportEngine::baseURLString() const {
    return QXAPIManager::shared().customerSupportBase();
}

std::optional<QXHTTPHeaderMap> QXCustomerSupportEngine::defaultHeader() const {
    return QXRequestHeader::authorizationHeader();
}

QXCustomerSupportEngine::Ptr QXCustomerSupportEngine::fetchStockStrategyList(Maker maker) {
    return supportStrategy(maker, QXRequestHTTPMethodGET,
                           {{QStringLiteral("page"), 1}, {QStringLiteral("per_page"), 200}});
}

QXCustomerSupportEngine::Ptr QXCustomerSupportEngine::addStockStrategyWithName(const QString &name,
                                                                               const qx::ValueMap &strategy,
                                                                               Maker maker) {
    if (!qx_services::usable(name) || strategy.isEmpty())
        return qx_services::invalid<QXCustomerSupportEngine>(maker, "addStockStrategyWithName:strategy:");
    return supportStrategy(maker, QXRequestHTTPMethodPOST,
                           {{QStringLiteral("name"), name}, {QStringLiteral("strategy"), strategy}});
}

QXCustomerSupportEngine::Ptr
QXCustomerSupportEngine::deleteStockStrategyWithStrategyId(const QString &strategyId, Maker maker) {
    if (!qx_services::usable(strategyId))
        return qx_services::invalid<QXCustomerSupportEngine>(maker, "deleteStockStrategyWithStrategyId:");
    return supportStrategy(maker, QXRequestHTTPMethodDELETE, {{QStringLiteral("id"), strategyId}});
}

QXCustomerSupportEngine::Ptr
QXCustomerSupportEngine::updateStockStrategyWithStrategyId(const QString &strategyId, const QString &name,
                                                           const qx::ValueMap &strategy, Maker maker) {
    if (!qx_services::usable(strategyId) || !qx_services::usable(name) || strategy.isEmpty())
        return qx_services::invalid<QXCustomerSupportEngine>(
            maker, "updateStockStrategyWithStrategyId:name:strategy:");
    return supportStrategy(maker, QXRequestHTTPMethodPUT,
                           {{QStringLiteral("id"), strategyId},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("strategy"), strategy}});
}

QXCustomerSupportEngine::Ptr QXCustomerSupportEngine::fetchExtendProtocol(Maker maker) {
    return qx_services::endpoint<QXCustomerSupportEngine>(maker, QXRequestHTTPMethodGET,
                                                          QStringLiteral("/api/v1/forapp/agreements"));
}
